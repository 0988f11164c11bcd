/*
 * Times how long the bus stays tipped over or too low and, at the limit, moves it to the nearest
 * point on a lane. Update runs the timer and calls Recover, which can also be invoked by name
 * through the table. Recover needs lanes and laneHeight filled in beforehand.
 */
#include "bus/BusRecovery.h"

#include "bus/PlayerController.h"
#include "platform/Application.h"
#include "platform/Logger.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace citybus {

const InvokeTable& BusRecovery::Invokables() const {
    using Of = InvokableOf<BusRecovery>;
    static const InvokeTable table{Of::Of("Recover", &BusRecovery::Recover)};
    return table;
}

bool BusRecovery::InBadPose() const {
    const Transform& own = GetTransform();
    // The up component is the cosine of the tilt, so 0.5 means leaning more than 60 degrees.
    return own.Up().y < kTippedBelow || own.GetPosition().y < laneHeight + kFallenBelow;
}

void BusRecovery::Update() {
    // A single good frame resets the timer, so only an unbroken bad spell counts.
    m_badFor = InBadPose() ? m_badFor + GetApp().GetTime().GetDeltaTime() : 0.0f;
    if (m_badFor >= kStuckSeconds) Recover();
}

void BusRecovery::Recover() {
    // Cleared before the early returns, so a refused recovery waits another full kStuckSeconds
    // instead of retrying every frame.
    m_badFor = 0.0f;
    const PlayerController* player = GetComponent<PlayerController>();
    if (player && player->iSCutScene) return;
    const glm::vec3 at = GetTransform().GetPosition();
    const LaneSegment* best = nullptr;
    glm::vec3 bestPoint{0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    for (const LaneSegment& lane : lanes) {
        const glm::vec3 along = lane.to - lane.from;
        const float length2 = glm::dot(along, along);
        // A zero-length lane would divide by zero below and has no heading to normalise.
        if (length2 < 1e-6f) continue;
        // Not right at an end: a bus put on a junction's edge faces the kerb.
        const float t = std::clamp(glm::dot(at - lane.from, along) / length2, 0.1f, 0.9f);
        const glm::vec3 point = lane.from + along * t;
        // Height is left out, so a deep fall does not affect which lane is nearest.
        const glm::vec3 apart{point.x - at.x, 0.0f, point.z - at.z};
        const float distance = glm::length(apart);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &lane;
            bestPoint = point;
        }
    }
    if (!best) return;
    const glm::vec3 heading = glm::normalize(best->to - best->from);
    Transform& own = GetTransform();
    own.SetPosition({bestPoint.x, laneHeight, bestPoint.z});
    // Yaw is measured from +z towards +x: a lane along +x gives 90 degrees.
    own.SetEulerAngles({0.0f, glm::degrees(std::atan2(heading.x, heading.z)), 0.0f});
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    GetLog().Info("Bus put back on the lane");
}

} // namespace citybus
