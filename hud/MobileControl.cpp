/*
 * Stores the chosen steering scheme as a preference and switches the marks to match it. Buttons
 * reach the handler by name through the invoke table.
 */
#include "hud/MobileControl.h"

#include "platform/Assert.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace citybus {

void MobileControl::ChangeController(int index) {
    if (index < 0 || index >= kSchemeCount) return;
    CITYBUS_ASSERT(SelectImages.size() >= static_cast<std::size_t>(kSchemeCount),
                   "MobileControl: SelectImages needs the marks of all three schemes");
    GetPrefs().SetInt(keys::kController, index);
    // Each mark is set either way, so one stays lit: index 1 turns off 0 and 2.
    for (int mark = 0; mark < kSchemeCount; ++mark)
        SelectImages[static_cast<std::size_t>(mark)]->SetActive(mark == index);
}

const InvokeTable& MobileControl::Invokables() const {
    static const InvokeTable table{
        InvokableOf<MobileControl>::Of("ChangeController", &MobileControl::ChangeController)};
    return table;
}

} // namespace citybus
