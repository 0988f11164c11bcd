/*
 * Smooths drawing between fixed physics steps by blending each transform's poses from the last two
 * steps. A draw request creates or refreshes a record; BeforeFixedSteps flags what moved between
 * steps, and AfterFixedStep shifts the newest pose to index 0 and stores the current one at index
 * 1. Change is detected by comparing chain stamps, so a transform whose stamp differs from its
 * record is drawn at its live pose.
 */
#include "platform/PoseHistory.h"

#include "platform/Application.h"
#include "platform/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {
/// Records unused for this many frames go: the object is gone or no longer drawn.
constexpr std::int64_t kForgetAfterFrames = 120;
/// m in one step (500 m/s): farther is a reset done in a fixed step, shown at once, not swept.
constexpr float kJump = 10.0f;
} // namespace

PoseHistory::PoseHistory(Scene& scene) : m_scene(&scene) {}

float PoseHistory::Fraction() const { return m_scene->GetApp().GetTime().GetFixedStepFraction(); }

// The returned reference points into the map and stays valid until AfterFixedStep erases the
// record.
PoseHistory::Record& PoseHistory::RecordFor(const Transform& transform) {
    auto [it, added] = m_records.try_emplace(&transform);
    Record& record = it->second;
    // A new object, or a new one where a destroyed one was: start from where it is.
    if (added || record.transform.Get() != &transform) {
        record = Record{};
        record.transform = Ref<Transform>(const_cast<Transform*>(&transform));
        record.stamp = transform.ChainStamp();
        record.matrix = transform.LocalToWorld();
        // Only index 1 is filled: moving is false in a fresh record, so index 0 is not read before
        // a step has shifted a pose into it.
        record.position[1] = transform.GetPosition();
        record.rotation[1] = transform.GetRotation();
        record.scale[1] = transform.LossyScale();
    }
    // Each draw request renews the record, which keeps AfterFixedStep from dropping it.
    record.lastUsedFrame = m_scene->GetApp().GetTime().GetFrameCount();
    return record;
}

void PoseHistory::BeforeFixedSteps() {
    for (auto& [key, record] : m_records) {
        const Transform* transform = record.transform.Get();
        // A stamp that changed since the last step, before new steps run, means that something
        // other than a step moved the transform.
        if (transform && transform->ChainStamp() != record.stamp) record.movedOutside = true;
    }
}

void PoseHistory::AfterFixedStep() {
    const std::int64_t frame = m_scene->GetApp().GetTime().GetFrameCount();
    for (auto it = m_records.begin(); it != m_records.end();) {
        Record& record = it->second;
        const Transform* transform = record.transform.Get();
        if (!transform || frame - record.lastUsedFrame > kForgetAfterFrames) {
            // erase returns the next element, so the iterator is advanced by hand only for records
            // that stay.
            it = m_records.erase(it);
            continue;
        }
        ++it;
        const std::uint64_t stamp = transform->ChainStamp();
        // Moved before this step by something outside the steps: no sweep from the old place.
        const bool jumped = record.movedOutside;
        // The flag covers one step only; the next step may blend again from the pose stored now.
        record.movedOutside = false;
        if (stamp == record.stamp && !jumped) {
            // The first step at rest makes both poses equal; later resting steps have nothing to
            // copy.
            if (record.moving) {
                record.position[0] = record.position[1];
                record.rotation[0] = record.rotation[1];
                record.scale[0] = record.scale[1];
            }
            record.moving = false;
            continue;
        }
        record.stamp = stamp;
        record.position[0] = record.position[1];
        record.rotation[0] = record.rotation[1];
        record.scale[0] = record.scale[1];
        record.matrix = transform->LocalToWorld();
        record.position[1] = transform->GetPosition();
        record.rotation[1] = transform->GetRotation();
        record.scale[1] = transform->LossyScale();
        // Only distance decides, so a pure rotation has distance 0 and still blends. After a jump
        // the flag stays false, and the new pose is drawn without a sweep.
        record.moving = !jumped && glm::distance(record.position[0], record.position[1]) < kJump;
    }
}

bool PoseHistory::Blends(Record& record, const Transform& transform) {
    if (transform.ChainStamp() == record.stamp) return true;
    // Remembers the outside move, so the next fixed step does not sweep from the stale pose.
    record.movedOutside = true;
    return false;
}

glm::mat4 PoseHistory::DrawnMatrix(const Transform& transform) {
    Record& record = RecordFor(transform);
    if (!Blends(record, transform)) return transform.LocalToWorld();
    const float t = Fraction();
    if (!record.moving || t <= 0.0f) return record.matrix;
    // Position, rotation and scale are blended separately because mixing whole matrices would
    // distort a turning object. With t = 0.25, x going from 2 to 4 is drawn at 2.5.
    const glm::vec3 position = glm::mix(record.position[0], record.position[1], t);
    const glm::quat rotation = glm::slerp(record.rotation[0], record.rotation[1], t);
    const glm::vec3 scale = glm::mix(record.scale[0], record.scale[1], t);
    // Applied to a point from right to left: scale, then rotation, then translation.
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// Follows the same choices as DrawnMatrix, so a camera and the objects it watches are blended by
// the same fraction.
Pose PoseHistory::DrawnPose(const Transform& transform) {
    Record& record = RecordFor(transform);
    if (!Blends(record, transform)) return {transform.GetPosition(), transform.GetRotation()};
    const float t = Fraction();
    if (!record.moving || t <= 0.0f) return {record.position[1], record.rotation[1]};
    return {glm::mix(record.position[0], record.position[1], t),
            glm::slerp(record.rotation[0], record.rotation[1], t)};
}

} // namespace citybus
