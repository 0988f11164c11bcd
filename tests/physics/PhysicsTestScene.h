/*
 * Gives physics tests a scene to build in and a text record of the events their objects hear. A
 * test spawns objects with the fixture's helpers, attaches a ContactLog through Log, advances with
 * Steps, then checks the journal, the collisions or the PhysicsWorld. All logs write to the
 * fixture's two lists, so lines stand in the order the callbacks came.
 */
#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Ground.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <string>
#include <vector>

namespace citybus::test {

/// Notes physics events as "self:Event:other@step", the step counted on the fixed clock.
class ContactLog : public ComponentOf<ContactLog> {
    CITYBUS_COMPONENT(ContactLog)
public:
    // Neither list is owned, and a null one is skipped; Log points both at the fixture's.
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision>* collisions = nullptr;

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        Note("Hit", *collision.collider);
        if (collisions) collisions->push_back(collision);
    }

private:
    void Note(const char* event, Collider& other) {
        // Rounded, not truncated: a quotient of 2.9999 must still name step 3.
        const long step = std::lround(GetApp().GetTime().Now() / GameTime::kFixedDeltaTime);
        if (journal)
            journal->push_back(GetGameObject().GetName() + ":" + event + ":" +
                               other.GetGameObject().GetName() + "@" + std::to_string(step));
    }
};

/// A scene with helpers for boxes, bodies and triggers; frames of exactly one fixed step.
class PhysicsTest : public TestApp {
protected:
    static constexpr float kStep = GameTime::kFixedDeltaTime;

    void SetUp() override { BuildEmpty(); }

    GameObject& Box(const std::string& name, const glm::vec3& position,
                    const glm::vec3& size = glm::vec3(1.0f), Transform* parent = nullptr) {
        GameObject& object = Spawn(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }
    // Turned into a trigger before any step runs, so it never makes a solid contact first.
    GameObject& Trigger(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        GameObject& object = Box(name, position, size);
        object.GetComponent<BoxCollider>()->isTrigger = true;
        return object;
    }
    /// Rigidbody first, so the collider rides on it from its first step.
    GameObject& Body(const std::string& name, const glm::vec3& position, bool kinematic = false,
                     const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject& object = Spawn(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Rigidbody>().isKinematic = kinematic;
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }
    ContactLog& Log(GameObject& object) {
        ContactLog& log = object.AddComponent<ContactLog>();
        log.journal = &journal;
        log.collisions = &collisions;
        return log;
    }
    void Steps(int steps) { StepFrames(steps, kStep); }
    // Matches only at the start of a line, so the step can be left off; "Car:Enter:Other" would
    // also count "Car:Enter:Other sensor@12".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : journal)
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    PhysicsWorld& world() { return scene().GetSystem<PhysicsWorld>(); }

    // SetUp does not empty these, so a test looping over cases clears the journal itself before
    // counting.
    std::vector<std::string> journal;
    std::vector<Collision> collisions;
};

} // namespace citybus::test
