#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/widgets/Button.h"

#include <functional>

namespace citybus {

/// Whether menu keys (the back key included) do their usual work; the settings screen stops them
/// while it waits for a key.
struct MenuNavigation {
    bool suspended = false;
};

/// Moves a focus over the buttons of the canvas's top layer with the menu commands (arrows, the
/// D-pad, the left stick) and presses the focused one with Enter or the pad's A; the pad's B is the
/// back key here. The top layer is
/// the last child of the canvas that has an interactable button showing, so an open dialog keeps
/// the focus to itself. A frame of four bars shows where the focus is; a click hides it.
class MenuNavigator : public ComponentOf<MenuNavigator> {
    CITYBUS_COMPONENT(MenuNavigator)
public:
    unsigned FramePhases() const override { return kUpdatePhase; }

    // Scene contract.
    Ref<GameObject> Canvas; ///< its children are the layers
    Ref<GameObject> Frame;  ///< the highlight: four bar children (bottom, top, left, right)
    /// In "GamePlay" the arrows drive: while this layer (the driving HUD) is the top one, the
    /// focus stays away; a panel over it (pause, toll, route board, results) takes the keys.
    Ref<GameObject> DrivingLayer;
    /// Asked first on Enter / A: true when it closed something over the menus (a full-screen ad),
    /// which takes the press. Unset: nothing to close.
    std::function<bool()> closeOverlay;

    // Run-time state.
    Ref<Button> focused;

    void Update() override;
    void RemapReferences(const ReferenceMap& map) override {
        Canvas.Remap(map);
        Frame.Remap(map);
        DrivingLayer.Remap(map);
        focused.Remap(map);
    }
    /// The buttons the focus may go to now, in scene order; none while the driving layer is on top.
    std::vector<Button*> Candidates() const;

private:
    void Move(MenuCommand direction, const std::vector<Button*>& candidates);
    void ShowFrame();
};

} // namespace citybus
