#include "hud/HudReveal.h"

namespace citybus {

namespace {

void Show(GameObject* object, bool shown) {
    if (object && object->IsActiveSelf() != shown) object->SetActive(shown);
}

} // namespace

void HudReveal::RemapReferences(const ReferenceMap& map) {
    controls.Remap(map);
    clock.Remap(map);
    countdown.Remap(map);
    for (Ref<GameObject>& piece : pieces)
        piece.Remap(map);
}

void HudReveal::LateUpdate() {
    // The controls' own switch, and the screen they are on: the pause and end panels hide the whole
    // screen, not just the controls.
    const bool shown = controls && controls->IsActiveInHierarchy();
    for (Ref<GameObject>& piece : pieces)
        Show(piece.Get(), shown);
    Show(clock.Get(), shown && countdown && countdown->isTimeStart);
}

} // namespace citybus
