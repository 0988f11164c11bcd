/*
 * Darkens the screen with one black pixel stretched over it: Update moves the opacity, Paint
 * writes it to the texture and OnGUI draws that. Start has to come first, as it creates the
 * texture.
 */
#include "bus/FadeCamera.h"

#include "platform/Application.h"
#include "platform/GameTime.h"
#include "platform/GuiOverlay.h"
#include "platform/Input.h"
#include "platform/Logger.h"
#include "platform/TextFormat.h"
#include "platform/Texture2D.h"

#include <algorithm>
#include <glm/vec4.hpp>
#include <string>

namespace citybus {

void FadeCamera::Start() {
    _texture = std::make_shared<Texture2D>(1, 1);
    // Shows the current opacity from the start, which for a copy may be above 0.
    Paint();
}

void FadeCamera::Update() {
    const float frameTime = GetApp().GetTime().GetDeltaTime();
    if (!IsFadeOn && _alpha > 0.0f) {
        GetLog().Info("FalseIsFade + _alpha" + FormatBool(IsFadeOn) + FormatGeneral(_alpha));
        // A 0.02 s frame takes off 0.004. Clamping to exactly 0 ends this branch, so a finished
        // fade stops logging and repainting.
        _alpha = std::max(_alpha - kFadeRate * frameTime, 0.0f);
        Paint();
    } else if (IsFadeOn && _alpha < 1.0f) {
        GetLog().Info("TrueIsFade + _alpha" + FormatBool(IsFadeOn) + FormatGeneral(_alpha));
        _alpha = std::min(_alpha + kFadeRate * frameTime, 1.0f);
        Paint();
    }
}

void FadeCamera::OnGUI() {
    const Input& input = GetApp().GetInput();
    GetApp().GetOverlay().DrawTexture(
        {0.0f, 0.0f, static_cast<float>(input.GetScreenWidth()), static_cast<float>(input.GetScreenHeight())},
        _texture);
}

void FadeCamera::Paint() {
    _texture->SetPixel(0, 0, glm::vec4(0.0f, 0.0f, 0.0f, _alpha));
    _texture->Apply();
}

} // namespace citybus
