#pragma once

#include "platform/Object.h"

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent.
/// Y up, +Z forward, +X right; Euler angles in degrees, applied Z, then X, then Y.
class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_owner; }

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 GetEulerAngles() const { return EulerFromQuat(GetRotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    glm::vec3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& local) {
        m_localPosition = local;
        Touch();
    }
    glm::quat GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& local) {
        m_localRotation = glm::normalize(local);
        Touch();
    }
    glm::vec3 GetLocalEulerAngles() const { return EulerFromQuat(m_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        m_localRotation = QuatFromEuler(degrees);
        Touch();
    }
    glm::vec3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        m_localScale = scale;
        Touch();
    }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

    /// Rotates about an axis given in local space, by degrees.
    void Rotate(const glm::vec3& localAxis, float degrees);
    /// Rotates by Euler angles (degrees) in local space.
    void Rotate(const glm::vec3& eulerDegrees);
    /// Rotates by a turn given in local space, for a caller that turns by the same amount often.
    void Rotate(const glm::quat& localTurn);
    /// Turns +Z towards a world point, keeping `worldUp` as near to up as it can.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    /// The world rotation that `LookAt` gives for a direction (not zero), for a caller that keeps it.
    static glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 LossyScale() const;

    Transform* GetParent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return m_children.size(); }
    Transform& GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    bool IsChildOf(const Transform& ancestor) const;

    /// Grows whenever this transform or one above it changed: equal stamps mean the same world pose.
    std::uint64_t ChainStamp() const {
        std::uint64_t stamp = m_stamp;
        for (const Transform* t = m_parent; t; t = t->m_parent)
            stamp = stamp > t->m_stamp ? stamp : t->m_stamp;
        return stamp;
    }

    /// Grows whenever this transform itself changed.
    std::uint64_t Stamp() const { return m_stamp; }
    /// Marks this transform and those above it, so that a change to any of them is noted in the scene
    /// (`Scene::TakeWatchedChanges`): how static physics colliders hear they moved without being
    /// polled. Marks stay until the watcher clears them with `Unwatch`.
    void Watch();
    void Unwatch() { m_watched = false; }
    bool IsWatched() const { return m_watched; }

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    /// Euler angles in [0, 360), the inverse of `QuatFromEuler` up to equivalence.
    static glm::vec3 EulerFromQuat(const glm::quat& rotation);

private:
    friend class Scene;
    void DetachChild(Transform* child);
    void Touch();

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    std::uint64_t m_stamp = 0;
    bool m_watched = false;
    bool m_changeNoted = false; ///< already in the scene's list of watched changes
};

} // namespace citybus
