/*
 * Turns the tagged object's trigger enter and exit into one inside flag, from which Show sets two
 * paint objects to opposite states.
 */
#include "bus/StopBay.h"

#include "platform/physics/Collider.h"

namespace citybus {

namespace {
bool IsBus(Collider& other) { return other.GetGameObject().CompareTag("Player"); }
} // namespace

void StopBay::RemapReferences(const ReferenceMap& map) {
    lit.Remap(map);
    unlit.Remap(map);
}

void StopBay::OnTriggerEnter(Collider& other) {
    if (IsBus(other)) Show(true);
}

void StopBay::OnTriggerExit(Collider& other) {
    if (IsBus(other)) Show(false);
}

void StopBay::Show(bool inside) {
    // An empty reference is skipped.
    if (lit) lit->SetActive(inside);
    if (unlit) unlit->SetActive(!inside);
}

} // namespace citybus
