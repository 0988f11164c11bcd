/*
 * Polls keys and pad each frame and passes presses on: pause and resume as queued button presses,
 * the camera view as an application-wide choice, horn and reset to the object tagged "Player".
 * Pause and camera are handled first because they need no bus. The horn keeps state between
 * frames, so its step also runs when no key is down.
 */
#include "hud/DrivingKeys.h"

#include "bus/BusRecovery.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/CameraView.h"

#include <string>

namespace citybus {

namespace {
constexpr const char* kPausePanel = "GameCanvas/Pause";
constexpr const char* kPauseButton = "GameCanvas/Driving/Pause";

/// The bus's own horn: the sound source among its children that plays the horn clip.
AudioSource* HornOf(GameObject& bus) {
    for (AudioSource* source : bus.GetComponentsInChildren<AudioSource>())
        if (source->clip == AudioClipLibrary::kHorn) return source;
    return nullptr;
}
} // namespace

void DrivingKeys::Update() {
    const Input& input = GetApp().GetInput();
    const bool pad = input.HasGamepad();
    // Escape (or the pad's Start) pauses the drive, and again resumes it, as the buttons would.
    if (input.GetBackKeyDown() || (pad && input.GetGamepadButtonDown(GamepadButton::Start))) {
        GameObject* pause = GetScene().FindByPath(kPausePanel);
        // An open pause panel is tested first, so one press queues either Resume or Pause, never
        // both.
        if (pause && pause->IsActiveInHierarchy())
            GetApp().QueueButtonPress(std::string(kPausePanel) + "/Resume");
        else if (GetApp().HasButton(kPauseButton))
            GetApp().QueueButtonPress(kPauseButton);
    }
    auto pressed = [&](Key key, GamepadButton button) {
        return input.GetKeyDown(key) || (pad && input.GetGamepadButtonDown(button));
    };
    if (pressed(Key::Camera, GamepadButton::North)) GetApp().Slot<CameraViewChoice>().Next();
    GameObject* bus = GetScene().FindWithTag("Player");
    if (!bus) return;
    SoundHorn(*bus, pressed(Key::Horn, GamepadButton::West),
              input.GetKey(Key::Horn) || (pad && input.GetGamepadButton(GamepadButton::West)));
    if (pressed(Key::Reset, GamepadButton::LeftShoulder))
        if (BusRecovery* recovery = bus->GetComponent<BusRecovery>()) recovery->Recover();
}

void DrivingKeys::SoundHorn(GameObject& bus, bool pressed, bool held) {
    AudioSource* horn = HornOf(bus);
    if (!horn) return;
    // A new press during a blast plays again and restores the full minimum time.
    if (pressed) {
        horn->loop = true;
        horn->Play();
        m_horning = true;
        m_hornLeft = kShortestHorn;
        return;
    }
    // Without this check a horn started elsewhere would be stopped here.
    if (!m_horning) return;
    // Counts down during a hold too: a 0.1 s tap sounds for about 0.25 s, while a 2 s hold ends on
    // release.
    m_hornLeft -= GetApp().GetTime().GetUnscaledDeltaTime();
    if (held || m_hornLeft > 0.0f) return;
    horn->Stop();
    m_horning = false;
}

} // namespace citybus
