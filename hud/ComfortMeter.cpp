/*
 * Compares the comfort of the object tagged "Player" with the previous frame's value. A drop
 * starts or extends a flash, and the time left of that flash decides the bar's colour and whether
 * the loss label has text.
 */
#include "hud/ComfortMeter.h"

#include "bus/PlayerController.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {
const glm::vec4 kCalm{0.3f, 0.85f, 0.4f, 1.0f};
const glm::vec4 kLow{0.95f, 0.6f, 0.15f, 1.0f};
const glm::vec4 kHit{1.0f, 0.2f, 0.15f, 1.0f};
} // namespace

void ComfortMeter::RemapReferences(const ReferenceMap& map) {
    fill.Remap(map);
    loss.Remap(map);
}

void ComfortMeter::LateUpdate() {
    GameObject* bus = GetScene().FindWithTag("Player");
    const PlayerController* player = bus ? bus->GetComponent<PlayerController>() : nullptr;
    if (!player) return;
    const float comfort = player->pessengerComfort;
    // Unscaled time lets a flash run out even while the time scale is near zero.
    const float seconds = GetApp().GetTime().GetUnscaledDeltaTime();
    // A negative `m_last` means there is nothing to compare with, so the first reading cannot
    // count as a loss.
    if (m_last >= 0.0f && comfort < m_last) {
        // Hits close together add up into one flash.
        m_lost = (m_flashLeft > 0.0f ? m_lost : 0.0f) + (m_last - comfort);
        m_flashLeft = kFlashSeconds;
    } else {
        m_flashLeft = std::max(0.0f, m_flashLeft - seconds);
    }
    m_last = comfort;

    const float level = std::clamp(comfort / PlayerController::kFullComfort, 0.0f, 1.0f);
    if (Image* bar = fill.Get()) {
        bar->fillAmount = level;
        // Blinks red four times a second while a loss shows.
        const bool blink = m_flashLeft > 0.0f && std::fmod(m_flashLeft * 4.0f, 1.0f) > 0.5f;
        bar->color = blink ? kHit : (level < 0.35f ? kLow : kCalm);
    }
    // Rounded up, so a loss of 0.2 reads "-1", not "-0".
    if (Text* label = loss.Get())
        label->text = m_flashLeft > 0.0f ? "-" + std::to_string(static_cast<int>(std::ceil(m_lost))) : "";
}

} // namespace citybus
