/*
 * Stores each pose relative to its parent and works out world values on demand by walking up the
 * parent chain, so no world pose is cached. World setters convert into the parent's space, store
 * the local result and end in Touch, which takes a new stamp from the scene and reports watched
 * transforms to it. SetParent moves a transform between child lists and the scene's roots, then
 * tells the scene.
 */
#include "platform/Transform.h"

#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace citybus {

namespace {
// Since fmod keeps the sign, -90 first stays -90 and then becomes 270. A tiny negative such as
// -1e-6 rounds to 360 when 360 is added; the last test turns that into 0 and so keeps the result
// below 360.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}
} // namespace

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.26 degrees of straight up or down, Y and Z turn about the same axis and only
    // their combination is known. Z is then left at 0 and Y takes the whole turn: (90, 30, 10)
    // comes back as about (90, 20, 0).
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    return m_parent ? m_parent->LocalToWorld() * local : local;
}

glm::vec3 Transform::GetPosition() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

// Children are not touched when a parent moves; ChainStamp finds the change by looking upwards.
void Transform::Touch() {
    Scene& scene = m_owner->GetScene();
    m_stamp = scene.NextTransformStamp();
    if (m_watched && !m_changeNoted) {
        m_changeNoted = true;
        scene.m_watchedChanges.emplace_back(this);
    }
}

void Transform::Watch() {
    // The climb ends at the first marked transform, taking those above it as marked too. SetParent
    // keeps this so by marking the new ancestors.
    for (Transform* t = this; t && !t->m_watched; t = t->m_parent)
        t->m_watched = true;
}

void Transform::SetPosition(const glm::vec3& world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Touch();
}

glm::quat Transform::GetRotation() const {
    return m_parent ? glm::normalize(m_parent->GetRotation() * m_localRotation) : m_localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // World is parent times local, so the parent's turn is taken off on the left: 90 degrees about
    // Y under a parent at 30 is stored as 60.
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->GetRotation()) * world : world);
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // Both from the parent as it stands, so one change mark covers them.
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->GetRotation()) * rotation : rotation);
    Touch();
}

void Transform::Rotate(const glm::vec3& localAxis, float degrees) {
    Rotate(glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis)));
}

void Transform::Rotate(const glm::quat& localTurn) {
    // Multiplying on the right turns about the transform's own axes; on the left it would use the
    // parent's. Normalizing keeps rounding from building up over many small turns.
    m_localRotation = glm::normalize(m_localRotation * localTurn);
    Touch();
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    m_localRotation = glm::normalize(m_localRotation * QuatFromEuler(eulerDegrees));
    Touch();
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - GetPosition();
    // At the point itself there is no direction to face, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

glm::quat Transform::LookRotation(const glm::vec3& direction, const glm::vec3& worldUp) {
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // With forward almost along up, the sideways axis cannot be derived from the two, so +Z
    // replaces up, as when looking straight down with the default +Y.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(forward, up);
}

// Point by point up the chain, as the matrices would do it, without building or inverting them.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 inParent = m_localPosition + m_localRotation * (m_localScale * local);
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, ancestors first. With position (10, 0, 0), scale 2
    // and no rotation, (14, 0, 0) gives (2, 0, 0). The conjugate equals the inverse only for unit
    // quaternions, and no scale component may be zero.
    return (glm::conjugate(m_localRotation) * (inParent - m_localPosition)) / m_localScale;
}

glm::vec3 Transform::LossyScale() const {
    // Multiplies per axis and ignores rotations between levels, so it is inexact for a rotated
    // child under a non-uniform scale.
    return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
}

Transform& Transform::GetChild(std::size_t index) const {
    CITYBUS_ASSERT(index < m_children.size(), "child index out of range");
    return *m_children[index];
}

// The walk starts at this transform, so it counts as its own child; the assert in SetParent
// thereby also refuses a transform as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChild(Transform* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    CITYBUS_ASSERT(!parent || !parent->IsChildOf(*this),
                   "a transform cannot become a child of its own child");
    // Read before any link changes, while the old parent chain still gives the old pose.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const bool wasActive = m_owner->IsActiveInHierarchy();

    Scene& scene = m_owner->GetScene();
    if (m_parent)
        m_parent->DetachChild(this);
    else
        scene.RemoveRoot(m_owner);
    m_parent = parent;
    ++scene.m_hierarchyVersion;
    if (m_parent)
        m_parent->m_children.push_back(this);
    else
        scene.AddRoot(m_owner);

    // Only position and rotation are restored; the local scale is kept, so the world size can
    // change with the parent.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    // Watched colliders below are now under new ancestors, whose moves they must hear too.
    if (m_watched && m_parent) m_parent->Watch();
    // Needed even when the local pose is kept, since a new parent gives it another world pose. The
    // new stamp also keeps ChainStamp growing if the new ancestors have lower stamps than the old
    // ones.
    Touch();
    scene.OnHierarchyChanged(*m_owner, wasActive);
}

} // namespace citybus
