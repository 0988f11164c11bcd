#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class Application;
class GameManager;

/// A process-wide access point to the scene's game manager: the most recently created one is kept
/// in the Application, and reads empty once its scene is gone.
class GameMangerExtra : public ComponentOf<GameMangerExtra> {
    CITYBUS_COMPONENT(GameMangerExtra)
public:
    static GameMangerExtra* instance(Application& app);

    void Awake() override;
    GameManager* Manager() const { return GM.Get(); }

private:
    struct Slot {
        Ref<GameMangerExtra> instance;
    };

    Ref<GameManager> GM; ///< the game manager on the object tagged "GameController"
};

} // namespace citybus
