#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

#include <string_view>

namespace citybus {

class Text;

/// When a web page cannot be opened, shows its address on screen for a while, so the player can
/// still visit it by hand.
class LinkNotice : public ComponentOf<LinkNotice> {
    CITYBUS_COMPONENT(LinkNotice)
public:
    static constexpr float kSeconds = 6.0f; ///< s of real time the notice stays

    // Scene contract.
    Ref<GameObject> panel;
    Ref<Text> label;

    void RemapReferences(const ReferenceMap& map) override;
    void Update() override;

    void Show(std::string_view url);

    /// Opens `url`, or shows the scene's notice with it when it cannot be opened.
    static void OpenOrShow(Component& from, std::string_view url);

private:
    float m_left = 0.0f; ///< s until the notice closes
};

} // namespace citybus
