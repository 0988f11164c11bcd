#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

#include <string>
#include <vector>

namespace citybus {

/// The settings screen: each setting's value with buttons to step it down and up, and the key
/// bindings with a button per key that waits for the next key pressed. Every change goes to the
/// GameSettings slot and the preference store at once; the frontends apply it the same frame.
class SettingsScreen : public ComponentOf<SettingsScreen> {
    CITYBUS_COMPONENT(SettingsScreen)
public:
    enum Row {
        kMusic,
        kEffects,
        kFullscreen,
        kVsync,
        kFrameCap,
        kRenderScale,
        kSteering,
        kDeadZone,
        kUnits,
        kRows
    };

    unsigned FramePhases() const override { return kUpdatePhase; }
    const InvokeTable& Invokables() const override;

    // Scene contract.
    std::vector<Ref<Text>> Values; ///< one per Row
    /// One per key binding: action × KeyBindings::kSlots + slot (the button's caption).
    std::vector<Ref<Text>> KeyLabels;
    Ref<Text> Hint; ///< what the screen waits for, or what went wrong
    /// Pressed by the back key (Escape, the pad's B) when the scene has no other way back; unset
    /// where the menu handles the key itself.
    Ref<Button> BackByKey;

    // Run-time state.
    int capturing = -1; ///< the binding waiting for a key, or -1

    static std::string RowName(Row row);

    void Decrease(int row);
    void Increase(int row);
    /// Waits for a key for binding `index`; Escape cancels.
    void Rebind(int index);
    /// Every setting and key back to its default.
    void RestoreDefaults();

    void OnDisable() override;
    void RemapReferences(const ReferenceMap& map) override {
        for (Ref<Text>& value : Values)
            value.Remap(map);
        for (Ref<Text>& label : KeyLabels)
            label.Remap(map);
        Hint.Remap(map);
        BackByKey.Remap(map);
    }
    void Update() override;

private:
    void Step(int row, int direction);
    void Changed();
    void StopCapture();
    bool m_releaseNavigation = false;
};

} // namespace citybus
