#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace citybus {

class GameManager;

/// The countdown of the route being driven, in game-clock seconds: route setup arms it, it shows
/// the time left in minutes and seconds, and it reports a route that ran out of time once.
class Timer : public ComponentOf<Timer> {
    CITYBUS_COMPONENT(Timer)
public:
    // Scene contract.
    Ref<Text> mins;
    Ref<Text> secs;
    Ref<GameManager> gameManager; ///< told when the time has run out

    // Run-time state that neighbours write and read.
    float gameTime = 0.0f;      ///< s, the armed route's time limit (route setup)
    bool isTimeStart = false;   ///< counting (set by route setup, cleared by the game manager)
    float RemainingTime = 0.0f; ///< s left, never below 0; kept while idle (the payout reads it)

    void Start() override;
    /// After every other per-frame step, so a countdown armed this frame shows at once.
    void LateUpdate() override;

private:
    float elapsed = 0.0f;       ///< s of game clock since the count began
    float t = 0.0f;             ///< the game clock when the count began
    bool isLevelFailed = false; ///< the run-out of the current count has been reported
};

} // namespace citybus
