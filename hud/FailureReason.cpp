#include "hud/FailureReason.h"

#include "bus/PlayerController.h"
#include "platform/Scene.h"
#include "platform/widgets/Text.h"

namespace citybus {

void FailureReason::Explain() {
    Text* label = reason.Get();
    if (!label) return;
    GameObject* bus = GetScene().FindWithTag("Player");
    const PlayerController* player = bus ? bus->GetComponent<PlayerController>() : nullptr;
    // The comfort failure is the only one that is not the clock's.
    label->text =
        player && player->pessengerComfort <= 0.0f ? "The passengers' comfort ran out" : "Time is up";
}

} // namespace citybus
