#include "play/Timer.h"

#include "platform/Application.h"
#include "platform/TextFormat.h"
#include "play/GameManager.h"

#include <cmath>

namespace citybus {

void Timer::Start() { t = GetApp().GetTime().GetTime(); }

void Timer::LateUpdate() {
    const float now = GetApp().GetTime().GetTime();
    if (!isTimeStart) {
        mins->text = FormatTwoDigits(0);
        secs->text = FormatTwoDigits(0);
        // A count begins from the clock of the last idle frame.
        t = now;
        // Idle between routes: the next armed route may run out and be reported again.
        isLevelFailed = false;
        return;
    }
    elapsed = now - t;
    RemainingTime = gameTime - elapsed;
    if (RemainingTime <= 0.0f) RemainingTime = 0.0f;
    const int minutes = static_cast<int>(std::floor(RemainingTime / 60.0f));
    const int seconds = static_cast<int>(std::floor(RemainingTime - static_cast<float>(minutes * 60)));
    mins->text = FormatTwoDigits(minutes);
    secs->text = FormatTwoDigits(seconds);
    if (RemainingTime <= 0.0f && !isLevelFailed) {
        gameManager->showLevelFailed();
        GetLog().Info("GameTime :" + FormatGeneral(gameTime));
        GetLog().Info("LevelFailed");
        isLevelFailed = true;
    }
}

} // namespace citybus
