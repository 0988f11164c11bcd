#include "hud/SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"

namespace citybus {

void SaveNotice::Update() {
    GameObject* shown = notice.Get();
    if (!shown) return;
    // A store without storage (tests, tools) is memory-only on purpose: nothing to warn about.
    const PreferenceStore& prefs = GetPrefs();
    const bool failing = prefs.IsAttached() && !prefs.IsPersistent();
    if (shown->IsActiveSelf() != failing) shown->SetActive(failing);
}

} // namespace citybus
