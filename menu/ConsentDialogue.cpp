/*
 * Hides the consent dialog at start when acceptance is already stored, and stores it when the
 * player accepts. Opening the privacy page changes neither.
 */
#include "menu/ConsentDialogue.h"

#include "menu/LinkNotice.h"
#include "platform/Application.h"
#include "platform/WebOpener.h"
#include "state/PrefKeys.h"

namespace citybus {

const InvokeTable& ConsentDialogue::Invokables() const {
    using Of = InvokableOf<ConsentDialogue>;
    static const InvokeTable table{Of::Of("Accept", &ConsentDialogue::Accept),
                                   Of::Of("Privacy", &ConsentDialogue::Privacy)};
    return table;
}

void ConsentDialogue::Start() {
    // A missing key or any value but 1 leaves the dialog alone.
    if (GetPrefs().GetInt(keys::kDialogue) == 1) consentDialogue->SetActive(false);
}

void ConsentDialogue::Accept() {
    consentDialogue->SetActive(false);
    GetPrefs().SetInt(keys::kDialogue, 1);
}

void ConsentDialogue::Privacy() { LinkNotice::OpenOrShow(*this, privacyPolicyUrl); }

} // namespace citybus
