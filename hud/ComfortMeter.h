#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class Image;
class Text;

/// The passengers' comfort as a bar: it follows the bus's comfort, and at each loss it flashes and
/// shows the amount lost ("-12") for a moment.
class ComfortMeter : public ComponentOf<ComfortMeter> {
    CITYBUS_COMPONENT(ComfortMeter)
public:
    static constexpr float kFlashSeconds = 1.5f; ///< s a loss stays on screen

    // Scene contract.
    Ref<Image> fill; ///< its fill amount is comfort / 100
    Ref<Text> loss;  ///< the last loss while it flashes, empty otherwise

    void RemapReferences(const ReferenceMap& map) override;
    void LateUpdate() override;

    /// s left of the current flash (0 when none).
    float FlashLeft() const { return m_flashLeft; }

private:
    float m_last = -1.0f; ///< comfort seen last frame; negative before the first
    float m_flashLeft = 0.0f;
    float m_lost = 0.0f; ///< comfort lost since the flash began
};

} // namespace citybus
