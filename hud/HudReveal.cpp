#include "hud/HudReveal.h"

namespace citybus {

void HudReveal::RemapReferences(const ReferenceMap& map) {
    controls.Remap(map);
    for (Ref<GameObject>& piece : pieces)
        piece.Remap(map);
}

void HudReveal::LateUpdate() {
    // The controls' own switch: the pause panel hides the whole screen, not just the controls.
    const bool shown = controls && controls->IsActiveSelf();
    for (Ref<GameObject>& piece : pieces)
        if (GameObject* object = piece.Get(); object && object->IsActiveSelf() != shown)
            object->SetActive(shown);
}

} // namespace citybus
