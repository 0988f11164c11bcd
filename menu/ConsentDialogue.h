#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

#include <string>

namespace citybus {

/// The consent dialog: shown as the scene has it until the player accepts it once.
class ConsentDialogue : public ComponentOf<ConsentDialogue> {
    CITYBUS_COMPONENT(ConsentDialogue)
public:
    // Scene contract.
    Ref<GameObject> consentDialogue; ///< the dialog, active as authored
    std::string privacyPolicyUrl;    ///< https, from the content settings

    void Start() override;
    const InvokeTable& Invokables() const override;

    void Accept();
    /// Opens the privacy policy; the dialog stays.
    void Privacy();
};

} // namespace citybus
