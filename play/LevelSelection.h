#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"
#include "state/RoutesSelection.h"

#include <string>
#include <vector>

namespace citybus {

class GameController;
class GameManager;

/// The route board of the driving scene: one row per route of the stored city, refreshed on the
/// "HitTrigger" message, and the pick that arms a route. The same component type runs the
/// continent and country picker of the main menu, where it has no rows.
class LevelSelection : public ComponentOf<LevelSelection> {
    CITYBUS_COMPONENT(LevelSelection)
public:
    // Scene contract of the route board; row i shows route i + 1 of the stored city.
    std::vector<RoutesSelection> routes;
    std::vector<std::string> titleImages; ///< title sprite of city number n at n − 1
    Ref<Image> showImage;                 ///< the board's title picture
    Ref<GameController> gameController;

    void Start() override;
    void Update() override;
    const InvokeTable& Invokables() const override;

    void FillAll();
    /// Converts `gameTime` less the time since start into `hours` and `minutes`.
    void TimeConversion();
    /// A row's button: picks route `path` (one-based) of the stored city.
    void OnClickSelect(int path);

private:
    float t = 0.0f;             ///< the game clock when the component started
    float elapsed = 0.0f;       ///< s since then, at the last conversion
    float gameTime = 0.0f;      ///< s, the duration being converted
    float RemainingTime = 0.0f; ///< s, never below 0
    int hours = 0;
    int minutes = 0;
    Ref<GameManager> m_gameManager; ///< on the same object in the driving scene; none in the menu
};

} // namespace citybus
