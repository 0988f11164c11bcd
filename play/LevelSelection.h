#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"
#include "state/RoutesSelection.h"

#include <string>
#include <string_view>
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
    /// What the picker asks of the main menu on its object; the menu component provides it, so
    /// this folder needs nothing from the menu's.
    class MenuPanels {
    public:
        virtual void PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit,
                                   bool isLoading, bool isStore) = 0;
        virtual void LoadGamePlay() = 0;

    protected:
        ~MenuPanels() = default;
    };
    /// The component on the `CountrySelector` object that shows one country group per continent.
    class ContinentGroups {
    public:
        virtual void ActiveContinent(int number) = 0;

    protected:
        ~ContinentGroups() = default;
    };

    // Scene contract of the route board; row i shows route i + 1 of the stored city.
    std::vector<RoutesSelection> routes;
    std::vector<std::string> titleImages; ///< title sprite of city number n at n − 1
    Ref<Image> showImage;                 ///< the board's title picture
    Ref<GameController> gameController;
    // Scene contract of the menu's picker.
    std::vector<Ref<Image>> citySelector;          ///< mark of continent number n at n − 1
    std::vector<Ref<Image>> CountrySelectorImages; ///< mark of country number k at k
    Ref<GameObject> LevelSelectionPanel;           ///< the continent panel
    Ref<GameObject> CountryPanel;
    Ref<GameObject> CountrySelector; ///< carries the country groups

    void Start() override;
    void Update() override;
    const InvokeTable& Invokables() const override;

    void FillAll();
    /// Converts `gameTime` less the time since start into `hours` and `minutes`.
    void TimeConversion();
    /// A row's button: picks route `path` (one-based) of the stored city.
    void OnClickSelect(int path);

    // The picker.
    static constexpr std::string_view kFirstPickLog = "First country picked: progress begins";
    /// A continent button: stores the continent and shows its country group.
    void onContinentSelect(int Level_NO);
    /// Marks the stored continent.
    void Selector();
    /// A country button: stores the country and, from it, the city number.
    void onClickLevel(int Country_number);
    /// Marks the stored country.
    void CountrySelectorSprities();
    void onClickBack();
    void OnClickNext();

private:
    MenuPanels& Menu() const;

    float t = 0.0f;             ///< the game clock when the component started
    float elapsed = 0.0f;       ///< s since then, at the last conversion
    float gameTime = 0.0f;      ///< s, the duration being converted
    float RemainingTime = 0.0f; ///< s, never below 0
    int hours = 0;
    int minutes = 0;
    Ref<GameManager> m_gameManager; ///< on the same object in the driving scene; none in the menu
    Ref<Component> m_menu;          ///< the menu's panels on the same object; none while driving
};

} // namespace citybus
