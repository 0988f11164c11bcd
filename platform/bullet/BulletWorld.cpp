#include "platform/bullet/BulletWorld.h"

#include "platform/Assert.h"
#include "platform/bullet/BulletAllocator.h"
#include "platform/bullet/BulletMath.h"
#include "platform/bullet/BulletWheelSet.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

namespace citybus {

namespace {

// Still scenery boxes are not Bullet objects of their own: each is a child of the compound of the
// cell of ground it stands in, so the broadphase and the per-step passes over every object see one
// object per cell instead of one per building.
constexpr float kDefaultCellSize = 200.0f; ///< m, along X and Z

struct Slot {
    std::uint32_t generation = 0;
    bool used = false;
    bool hasShapes = false;
    bool compound = false;
    bool keepAwake = false;   ///< a wheeled chassis must never fall asleep under its wheels
    bool driven = false;      ///< a dynamic body stood in for by a kinematic one (`SetDriven`)
    bool boxStale = true;     ///< a kinematic body placed since the step last boxed it
    bool dormant = false;     ///< a trigger with nothing near: pairs with nothing, its box left be
    bool posePending = false; ///< a dormant trigger placed at `pose`, not yet given to its body
    BulletWorld::ObjectSettings settings;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> children;
    std::unique_ptr<btRigidBody> body;
    btTransform placed; ///< the body's pose as last created or placed
    // A cell: the member of each child of its compound, in child order. Still scenery needs no body:
    // its object is a bare collision object, half a body's size.
    bool cell = false;
    std::unique_ptr<btCollisionObject> still;
    bool grown = false; ///< gained children since its arrays were last fitted to them
    std::int64_t cellKey = 0;
    std::vector<std::uint32_t> childMembers;
    /// Where it was last placed: a static object's exactly, a dormant trigger's until its body has it.
    Pose pose;
};

// Scenery repeats its sizes (ground tiles, tree trunks): one box shape per size serves them all.
struct SharedBox {
    std::unique_ptr<btBoxShape> shape;
    std::size_t users = 0;
};
using SharedBoxes = std::map<std::array<float, 3>, SharedBox>;

/// A still box in its cell's compound. The city has thousands, so each keeps only what it needs,
/// apart from the slots of objects with a body of their own.
struct Member {
    // One word: the city has thousands of members, and a record of 56 bytes packs nine to a block.
    std::uint32_t generation : 31 = 0;
    std::uint32_t used : 1 = 0;
    std::uint32_t user = 0;
    std::uint32_t cellSlot = BulletWorld::kNoIndex;
    int child = -1;
    /// The slot of the body it was rebuilt into, which its id then stands for.
    std::uint32_t slot = BulletWorld::kNoIndex;
    Pose pose;
    SharedBoxes::iterator box; ///< while in a cell

    btBoxShape& Box() const { return *box->second.shape; }
};

// A member's id is its index with this bit, so the two kinds of id never meet.
constexpr std::uint32_t kMemberBit = 0x80000000u;

std::uint32_t MemberIndexOf(BulletWorld::Id id) { return id.index & ~kMemberBit; }

/// A cell's compound, whose arrays can be fitted to its children once they stop coming: Bullet's
/// arrays grow by doubling and never give back.
class CellShape : public btCompoundShape {
public:
    CellShape() : btCompoundShape(true) {}
    void Fit() {
        if (m_children.capacity() == m_children.size()) return;
        btAlignedObjectArray<btCompoundShapeChild> kept;
        kept.reserve(m_children.size());
        for (int i = 0; i < m_children.size(); ++i)
            kept.push_back(m_children[i]);
        m_children.clear(); // frees the old storage
        m_children.reserve(kept.size());
        for (int i = 0; i < kept.size(); ++i)
            m_children.push_back(kept[i]);
    }
};

struct WheelSlot {
    std::uint32_t generation = 0;
    bool used = false;
    BulletWorld::Id chassis;
    std::unique_ptr<BulletWheelSet> wheels;
};

const Slot* SlotOf(const btCollisionObject* object) {
    return static_cast<const Slot*>(object->getUserPointer());
}

/// How Bullet moves the object: a driven dynamic body goes as a kinematic one.
BulletWorld::Motion MotionOf(const Slot& slot) {
    return slot.driven && slot.settings.motion == BulletWorld::Motion::Dynamic
               ? BulletWorld::Motion::Kinematic
               : slot.settings.motion;
}

// Replaces the group and mask test: the rules need to know what each side is.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const Slot* a = SlotOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const Slot* b = SlotOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (!a || !b || !a->hasShapes || !b->hasShapes || a->dormant || b->dormant) return false;
        // Static against static, and a body against its own colliders, never meet.
        if (a->settings.owner == b->settings.owner) return false;
        // A sensor for moving things spends nothing on scenery.
        if ((!a->settings.meetsStill && b->settings.motion == BulletWorld::Motion::Static) ||
            (!b->settings.meetsStill && a->settings.motion == BulletWorld::Motion::Static))
            return false;
        // Kinematic or static solids only matter to each other as trigger volumes.
        return a->settings.trigger || b->settings.trigger || MotionOf(*a) == BulletWorld::Motion::Dynamic ||
               MotionOf(*b) == BulletWorld::Motion::Dynamic;
    }
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), m_hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Slot* slot = SlotOf(object);
        if (!slot || !slot->hasShapes) return false;
        if (!m_hitTriggers && slot->settings.trigger) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound the child index arrives as the triangle index.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int child = 0;

private:
    bool m_hitTriggers;
};

int GroupOf(const Slot& slot) {
    if (slot.settings.trigger) return btBroadphaseProxy::SensorTrigger;
    switch (MotionOf(slot)) {
    case BulletWorld::Motion::Static: return btBroadphaseProxy::StaticFilter;
    case BulletWorld::Motion::Kinematic: return btBroadphaseProxy::KinematicFilter;
    case BulletWorld::Motion::Dynamic: break;
    }
    return btBroadphaseProxy::DefaultFilter;
}

// Bullet's boxes keep their collision margin inside the box; a margin larger than the box breaks it.
std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& halfExtents) {
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    box->setMargin(std::min(0.04f, 0.2f * smallest));
    return box;
}

glm::vec3 HalfExtentsOf(const btBoxShape& box) { return ToGlm(box.getHalfExtentsWithMargin()); }

bool IsIdentity(const BulletWorld::Box& box) {
    return box.center == glm::vec3(0.0f) && box.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// A still solid box small enough to share its cell's object (the ground, say, stays on its own).
bool GoesInCell(const BulletWorld::ObjectSettings& settings, std::span<const BulletWorld::Box> boxes,
                float cellSize) {
    return settings.motion == BulletWorld::Motion::Static && !settings.trigger && settings.owner == 0 &&
           boxes.size() == 1 && IsIdentity(boxes[0]) &&
           std::max(boxes[0].halfExtents.x, boxes[0].halfExtents.z) <= 0.25f * cellSize;
}

} // namespace

namespace {

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, about 4.4 MB written
// at start; past the pool Bullet allocates each one, which costs nothing a step can measure.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 32;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32;
    return info;
}

/// Bullet's islands number the bodies it integrates, looking through every object twice a step to
/// find them; the world hands it its own list of those instead. The others keep the marks a still
/// object ends each step with, given when they join or stop moving.
class MovingIslands : public btSimulationIslandManager {
public:
    explicit MovingIslands(const std::vector<btRigidBody*>& moving) : m_moving(&moving) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btRigidBody* body : *m_moving) {
            body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btRigidBody* body : *m_moving) {
            body->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
            body->setCompanionId(-1);
            ++index;
        }
    }

private:
    const std::vector<btRigidBody*>* m_moving;
};

/// Bullet walks every body (or every object) several times a step to find the few it integrates:
/// the world keeps the list of those it moves itself, in the order of its objects, and of the
/// solid kinematic ones whose motion it saves (a trigger's velocity pushes nothing). A kinematic
/// body needs none of those walks: it never sleeps, carries no force and is not integrated.
class CityDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    CityDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                      btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
        // The base frees the manager it owns, this one as well.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands(m_movingBodies);
    }

    void AddKinematicSolid(btRigidBody* body) { m_kinematicSolids.push_back(body); }
    void Forget(btRigidBody* body) {
        std::erase(m_kinematicSolids, body);
        std::erase(m_movingBodies, body);
    }
    /// After a body in the world joined or changed between moving and not.
    void Classify(btRigidBody* body) {
        const bool moving = !body->isStaticOrKinematicObject();
        const auto found = std::find(m_movingBodies.begin(), m_movingBodies.end(), body);
        if (moving) {
            if (found == m_movingBodies.end()) m_movingBodies.push_back(body);
            return;
        }
        if (found != m_movingBodies.end()) m_movingBodies.erase(found);
        // What the islands leave on every object they do not number.
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        body->setHitFraction(1.0f);
    }

    void synchronizeMotionStates() override {
        for (btRigidBody* body : m_movingBodies)
            synchronizeSingleMotionState(body);
    }
    void applyGravity() override {
        for (btRigidBody* body : m_movingBodies)
            if (body->isActive()) body->applyGravity();
    }
    void clearForces() override {
        for (btRigidBody* body : m_movingBodies)
            body->clearForces();
    }

protected:
    void internalSingleStepSimulation(btScalar timeStep) override {
        // Removing an object moves the last one into its place: the islands number bodies in the
        // order of the objects.
        for (std::size_t i = 1; i < m_movingBodies.size(); ++i)
            for (std::size_t j = i; j > 0 && m_movingBodies[j]->getWorldArrayIndex() <
                                                 m_movingBodies[j - 1]->getWorldArrayIndex();
                 --j)
                std::swap(m_movingBodies[j], m_movingBodies[j - 1]);
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    }

    void saveKinematicState(btScalar timeStep) override {
        for (btRigidBody* body : m_kinematicSolids)
            if (body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
    }

    // A dynamic body standing exactly still (scenery traffic placed by its path, say) stays where
    // it is: integrating zero motion costs as much as any other and only rounds its pose.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (btRigidBody* body : m_movingBodies) {
            body->applyDamping(timeStep);
            if (AtRest(*body))
                body->setInterpolationWorldTransform(body->getWorldTransform());
            else
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

    // The base predicts every awake body's next pose only to compare its motion with the body's
    // sweep threshold; a body with none set (every body here) just has its hit fraction reset.
    void createPredictiveContacts(btScalar timeStep) override {
        releasePredictiveContacts();
        m_sweeping.clear();
        for (btRigidBody* body : m_movingBodies) {
            if (body->getCcdSquareMotionThreshold() != 0.0f)
                m_sweeping.push_back(body);
            else
                body->setHitFraction(1.0f);
        }
        if (!m_sweeping.empty())
            createPredictiveContactsInternal(m_sweeping.data(), static_cast<int>(m_sweeping.size()),
                                             timeStep);
    }

    // As the base, for the bodies it moves: a kinematic one never sleeps.
    void updateActivationState(btScalar timeStep) override {
        for (btRigidBody* body : m_movingBodies) {
            body->updateDeactivation(timeStep);
            if (!body->wantsSleeping()) {
                if (body->getActivationState() != DISABLE_DEACTIVATION) body->setActivationState(ACTIVE_TAG);
                continue;
            }
            if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
            if (body->getActivationState() == ISLAND_SLEEPING) {
                body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
                body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            }
        }
    }

    // Only a moving body can be awake (every static object sleeps, and one moved is boxed where it
    // is placed): the base looks at every object, each of the scenery's cells too, to find them.
    // A kinematic body moves only where it is placed: one standing still (a car waiting behind
    // another, its sensor) keeps its box.
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive()) continue;
            if (body->isKinematicObject()) {
                auto* slot = static_cast<Slot*>(body->getUserPointer());
                if (!slot->boxStale || slot->dormant) continue;
                slot->boxStale = false;
            }
            updateSingleAabb(body);
        }
    }

    void integrateTransforms(btScalar timeStep) override {
        m_integrating.clear();
        for (btRigidBody* body : m_movingBodies) {
            if (!body->isActive() || !AtRest(*body)) {
                m_integrating.push_back(body);
                continue;
            }
            body->setHitFraction(1.0f);
            body->setInterpolationWorldTransform(body->getWorldTransform());
            body->setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body->setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        // Speculative contact restitution, the base's other work here, stays off in this world.
        if (!m_integrating.empty())
            integrateTransformsInternal(m_integrating.data(), static_cast<int>(m_integrating.size()),
                                        timeStep);
    }

private:
    static bool AtRest(const btRigidBody& body) {
        return body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero();
    }

    std::vector<btRigidBody*> m_kinematicSolids;
    std::vector<btRigidBody*> m_movingBodies; ///< not static nor kinematic, in the order of the objects
    std::vector<btRigidBody*> m_integrating;  ///< scratch for integrateTransforms
    std::vector<btRigidBody*> m_sweeping;     ///< scratch for createPredictiveContacts
};

} // namespace

struct BulletWorld::State {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    CityDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    // Declared before the slots, so it outlives the cells' shapes that point at them.
    SharedBoxes sharedBoxes;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<std::uint32_t> freeSlots;
    std::deque<Member> members; ///< a deque: no spare room doubled, and records stay put
    std::vector<std::uint32_t> freeMembers;
    std::vector<std::uint32_t> grownCells; ///< cell slots to fit before the next step
    std::vector<WheelSlot> wheelSets;
    std::unordered_map<std::int64_t, std::uint32_t> cells; ///< cell key → slot
    glm::vec2 cellOrigin{0.0f};
    float cellSize = kDefaultCellSize;
    // Scratch for `Refilter`.
    std::vector<btBroadphaseProxy*> overlapping;
    btNodeStack treeStack;
    std::size_t liveObjects = 0;
    std::size_t dormantObjects = 0;
    /// Kinematic bodies placed since the last step: a ray before the next one boxes them first.
    std::vector<std::uint32_t> unboxed;

    ~State() {
        wheelSets.clear();
        for (auto& slot : slots)
            if (slot->used && slot->body)
                world.removeRigidBody(slot->body.get());
            else if (slot->used && slot->still)
                world.removeCollisionObject(slot->still.get());
    }

    std::uint32_t TakeSlot() {
        if (!freeSlots.empty()) {
            const std::uint32_t index = freeSlots.back();
            freeSlots.pop_back();
            return index;
        }
        slots.push_back(std::make_unique<Slot>());
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    std::uint32_t TakeMember() {
        if (!freeMembers.empty()) {
            const std::uint32_t index = freeMembers.back();
            freeMembers.pop_back();
            return index;
        }
        members.emplace_back();
        return static_cast<std::uint32_t>(members.size() - 1);
    }
    void FreeMember(std::uint32_t index) {
        Member& member = members[index];
        member.used = false;
        member.slot = kNoIndex;
        ++member.generation;
        freeMembers.push_back(index);
    }
    SharedBoxes::iterator AcquireBox(const glm::vec3& halfExtents) {
        const auto found = sharedBoxes.try_emplace({halfExtents.x, halfExtents.y, halfExtents.z}).first;
        SharedBox& shared = found->second;
        if (!shared.shape) shared.shape = MakeBox(halfExtents);
        ++shared.users;
        return found;
    }
    void ReleaseBox(Member& member) {
        if (--member.box->second.users == 0) sharedBoxes.erase(member.box);
        member.box = {};
    }

    void FreeSlot(std::uint32_t index) {
        Slot& slot = *slots[index];
        slot.body.reset();
        slot.still.reset();
        slot.shape.reset();
        slot.children.clear();
        slot.childMembers = {};
        slot.cell = false;
        slot.grown = false;
        if (slot.dormant) --dormantObjects;
        slot.dormant = false;
        slot.posePending = false;
        slot.used = false;
        ++slot.generation;
        freeSlots.push_back(index);
    }
    /// Nothing in a step reads a dormant trigger's pose: it is given to the body when asked for.
    void PlacePending(Slot& slot) {
        if (!slot.posePending) return;
        slot.posePending = false;
        slot.body->setWorldTransform(ToBullet(slot.pose));
        slot.placed = slot.body->getWorldTransform();
    }

    /// A live object with a Bullet body of its own (not a member of a cell).
    Slot* FindBody(Id id) {
        Slot* slot = Find(id);
        return slot && slot->body ? slot : nullptr;
    }

    /// A fresh slot made an object with a body of its own.
    void MakeBody(Slot& slot, const ObjectSettings& settings, std::span<const Box> boxes, const Pose& pose) {
        slot.used = true;
        slot.keepAwake = false;
        slot.settings = ObjectSettings{};
        BuildShape(slot, boxes);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, slot.shape.get());
        slot.body = std::make_unique<btRigidBody>(info);
        slot.body->setUserPointer(&slot);
        slot.body->setWorldTransform(ToBullet(pose));
        slot.body->setInterpolationWorldTransform(slot.body->getWorldTransform());
        slot.placed = slot.body->getWorldTransform();
        slot.pose = pose;
        Configure(slot, settings);
        AddToWorld(slot);
    }

    /// Flat pieces of ground and upright scenery keep to cells of their own, so what drives over
    /// the ground does not meet the buildings' object on the way.
    std::int64_t CellKeyOf(const Pose& pose, const glm::vec3& halfExtents) const {
        const auto x = static_cast<std::int64_t>(std::floor((pose.position.x - cellOrigin.x) / cellSize));
        const auto z = static_cast<std::int64_t>(std::floor((pose.position.z - cellOrigin.y) / cellSize));
        const bool flat = 4.0f * halfExtents.y < std::min(halfExtents.x, halfExtents.z);
        return ((x & 0x7FFFFFFFll) << 32 | (z & 0x7FFFFFFFll)) << 1 | (flat ? 1 : 0);
    }

    void AddMember(std::uint32_t index) {
        Member& member = members[index];
        const std::int64_t key = CellKeyOf(member.pose, HalfExtentsOf(member.Box()));
        auto found = cells.find(key);
        if (found == cells.end()) {
            const std::uint32_t cellIndex = TakeSlot();
            Slot& cell = *slots[cellIndex];
            cell.used = true;
            cell.cell = true;
            cell.cellKey = key;
            cell.hasShapes = true;
            cell.compound = true;
            cell.settings = ObjectSettings{};
            cell.shape = std::make_unique<CellShape>();
            cell.still = std::make_unique<btCollisionObject>();
            btCollisionObject& object = *cell.still;
            object.setCollisionShape(cell.shape.get());
            object.setUserPointer(&cell);
            object.setUserIndex(static_cast<int>(cell.settings.owner));
            // As a still body joins: static, asleep, and left out of the islands.
            object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            object.setActivationState(ISLAND_SLEEPING);
            object.setIslandTag(-1);
            object.setCompanionId(-2);
            world.addCollisionObject(&object, GroupOf(cell), btBroadphaseProxy::AllFilter);
            cell.boxStale = true;
            world.updateSingleAabb(&object);
            found = cells.emplace(key, cellIndex).first;
        }
        Slot& cell = *slots[found->second];
        auto& compound = static_cast<btCompoundShape&>(*cell.shape);
        member.cellSlot = found->second;
        member.child = compound.getNumChildShapes();
        compound.addChildShape(ToBullet(member.pose), &member.Box());
        cell.childMembers.push_back(index);
        if (!cell.grown) {
            cell.grown = true;
            grownCells.push_back(found->second);
        }
        world.updateSingleAabb(cell.still.get());
    }

    void RemoveMember(std::uint32_t index) {
        Member& member = members[index];
        const std::uint32_t cellIndex = member.cellSlot;
        Slot& cell = *slots[cellIndex];
        auto& compound = static_cast<btCompoundShape&>(*cell.shape);
        // Bullet moves the last child into the gap; the member list follows it.
        const auto child = static_cast<std::size_t>(member.child);
        compound.removeChildShapeByIndex(member.child);
        cell.childMembers[child] = cell.childMembers.back();
        cell.childMembers.pop_back();
        if (child < cell.childMembers.size()) members[cell.childMembers[child]].child = member.child;
        member.cellSlot = kNoIndex;
        member.child = -1;
        if (!cell.childMembers.empty()) {
            world.updateSingleAabb(cell.still.get());
            return;
        }
        world.removeCollisionObject(cell.still.get());
        cells.erase(cell.cellKey);
        FreeSlot(cellIndex);
    }

    /// Once a step's worth of scenery has joined, its cells' arrays hold no spare room.
    void FitGrownCells() {
        for (const std::uint32_t index : grownCells) {
            Slot& cell = *slots[index];
            if (!cell.used || !cell.cell || !cell.grown) continue;
            cell.grown = false;
            static_cast<CellShape&>(*cell.shape).Fit();
            cell.childMembers.shrink_to_fit();
        }
        grownCells.clear();
    }

    void PlaceMember(std::uint32_t index, const Pose& pose) {
        Member& member = members[index];
        if (member.pose == pose) return;
        member.pose = pose;
        Slot& cell = *slots[member.cellSlot];
        if (CellKeyOf(pose, HalfExtentsOf(member.Box())) != cell.cellKey) {
            RemoveMember(index);
            AddMember(index);
            return;
        }
        static_cast<btCompoundShape&>(*cell.shape).updateChildTransform(member.child, ToBullet(pose));
        world.updateSingleAabb(cell.still.get());
    }

    /// The collider's user value and child index behind a child of an object's shape.
    void UserOf(const Slot& slot, int child, std::uint32_t& user, int& childOut) const {
        if (slot.cell) {
            const auto index = static_cast<std::size_t>(child);
            user = index < slot.childMembers.size() ? members[slot.childMembers[index]].user : 0;
            childOut = 0;
            return;
        }
        user = slot.settings.user;
        childOut = slot.compound ? child : 0;
    }

    /// A member of a cell, not one rebuilt into a body of its own.
    Member* FindMember(Id id) {
        Member* member = FindMemberId(id);
        return member && member->slot == kNoIndex ? member : nullptr;
    }
    Member* FindMemberId(Id id) {
        if (!(id.index & kMemberBit) || id.index == kNoIndex) return nullptr;
        const std::uint32_t index = MemberIndexOf(id);
        if (index >= members.size()) return nullptr;
        Member& member = members[index];
        return member.used && member.generation == id.generation ? &member : nullptr;
    }
    /// The slot of an object with a body of its own, kNoIndex for none.
    std::uint32_t SlotIndexOf(Id id) {
        if (id.index < slots.size()) {
            const Slot& slot = *slots[id.index];
            return slot.used && slot.generation == id.generation ? id.index : kNoIndex;
        }
        return RebuiltSlotOf(id);
    }
    Slot* Find(Id id) {
        const std::uint32_t index = SlotIndexOf(id);
        return index != kNoIndex ? slots[index].get() : nullptr;
    }
    /// Kept out of the lookups above, which every body's calls go through.
    std::uint32_t RebuiltSlotOf(Id id);
    WheelSlot* FindWheels(Id id) {
        if (id.index >= wheelSets.size()) return nullptr;
        WheelSlot& slot = wheelSets[id.index];
        return slot.used && slot.generation == id.generation ? &slot : nullptr;
    }

    void BuildShape(Slot& slot, std::span<const Box> boxes) {
        slot.children.clear();
        slot.hasShapes = !boxes.empty();
        slot.compound = false;
        if (boxes.empty()) {
            slot.shape = std::make_unique<btEmptyShape>();
        } else if (boxes.size() == 1 && IsIdentity(boxes[0])) {
            slot.shape = MakeBox(boxes[0].halfExtents);
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(boxes.size()));
            for (const Box& box : boxes) {
                slot.children.push_back(MakeBox(box.halfExtents));
                compound->addChildShape(ToBullet(Pose{box.center, box.rotation}), slot.children.back().get());
            }
            slot.shape = std::move(compound);
            slot.compound = true;
        }
    }

    void Configure(Slot& slot, const ObjectSettings& settings) {
        btRigidBody& body = *slot.body;
        const bool wasDynamic = slot.settings.motion == Motion::Dynamic;
        const bool motionChanged = slot.settings.motion != settings.motion;
        slot.settings = settings;
        // A body that stops or starts being dynamic is no longer stood in for.
        if (motionChanged) slot.driven = false;
        body.setCollisionShape(slot.shape.get());
        body.setUserIndex(static_cast<int>(settings.owner));
        ApplyMotion(slot);
        int bodyFlags = body.getFlags();
        // A body that cannot turn has no gyroscopic torque to work out each step.
        if (settings.angularFactor == glm::vec3(0.0f))
            bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        else
            bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        body.setFlags(bodyFlags);
        body.setDamping(settings.linearDamping, settings.angularDamping);
        body.setLinearFactor(ToBullet(settings.linearFactor));
        body.setAngularFactor(ToBullet(settings.angularFactor));
        if (motionChanged && (wasDynamic || settings.motion == Motion::Dynamic)) {
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        body.clearForces();
    }

    /// Mass, kind, gravity and waking as Bullet is to move the object; velocities and forces stay.
    void ApplyMotion(Slot& slot) {
        btRigidBody& body = *slot.body;
        const ObjectSettings& settings = slot.settings;
        const Motion motion = MotionOf(slot);
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (settings.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (motion == Motion::Dynamic) {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            if (slot.hasShapes)
                slot.shape->calculateLocalInertia(settings.mass, inertia);
            else
                inertia = btVector3(1.0f, 1.0f, 1.0f) * (settings.mass / 6.0f); // a unit cube's
            body.setMassProps(settings.mass, inertia);
        } else {
            body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
            flags &= ~btCollisionObject::CF_STATIC_OBJECT; // setMassProps sets it; choose below
            flags |= motion == Motion::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                 : btCollisionObject::CF_STATIC_OBJECT;
        }
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();

        int bodyFlags = body.getFlags();
        if (settings.gravity)
            bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
        else
            bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(bodyFlags);
        body.setGravity(settings.gravity && motion == Motion::Dynamic ? world.getGravity()
                                                                      : btVector3(0.0f, 0.0f, 0.0f));

        // Kinematic bodies must stay awake: the dispatcher skips pairs where neither side is active,
        // and every static object sleeps.
        if (motion == Motion::Kinematic || slot.keepAwake)
            body.forceActivationState(DISABLE_DEACTIVATION);
        else if (motion == Motion::Dynamic)
            body.forceActivationState(ACTIVE_TAG);
        if (body.isInWorld()) world.Classify(&body);
    }

    void RemoveFromWorld(Slot& slot) {
        world.Forget(slot.body.get());
        world.removeRigidBody(slot.body.get());
    }
    void AddToWorld(Slot& slot) {
        world.addRigidBody(slot.body.get(), GroupOf(slot), btBroadphaseProxy::AllFilter);
        world.Classify(slot.body.get());
        slot.boxStale = true;
        // A driven body keeps the still velocity it was driven with: nothing to save for it.
        if (slot.settings.motion == Motion::Kinematic && !slot.settings.trigger)
            world.AddKinematicSolid(slot.body.get());
        if (slot.settings.motion == Motion::Static) world.updateSingleAabb(slot.body.get());
    }

    /// A velocity or force given to a dynamic body: it wakes, and is no longer one a kinematic body
    /// can stand in for.
    void GaveMotion(Slot& slot) {
        slot.body->activate(true);
        if (slot.driven) Drive(slot, true);
    }

    /// Drives the body as a kinematic one, or stops, as far as it may be: see `SetDriven`.
    bool Drive(Slot& slot, bool driven) {
        const btRigidBody& body = *slot.body;
        // Only a body with nothing to integrate moves the same as a kinematic one.
        driven = driven && slot.settings.motion == Motion::Dynamic && !slot.keepAwake &&
                 body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero() &&
                 body.getTotalForce().isZero() && body.getTotalTorque().isZero() && !slot.settings.gravity;
        if (driven == slot.driven) return driven;
        // Switched in place: taking the body out and back would walk the whole pair cache twice.
        slot.driven = driven;
        slot.boxStale = true;
        ApplyMotion(slot);
        Refilter(slot);
        return driven;
    }

    /// Brings the pairs of a body's broadphase box up to what the filter says of it now: the boxes
    /// it overlaps gain the pairs now wanted and lose the ones no longer wanted.
    void Refilter(Slot& slot) {
        auto* proxy = static_cast<btDbvtProxy*>(slot.body->getBroadphaseHandle());
        proxy->m_collisionFilterGroup = GroupOf(slot);
        struct Overlaps : btDbvt::ICollide {
            std::vector<btBroadphaseProxy*>* found = nullptr;
            void Process(const btDbvtNode* leaf) override {
                found->push_back(static_cast<btBroadphaseProxy*>(leaf->data));
            }
        } overlaps;
        overlapping.clear();
        overlaps.found = &overlapping;
        for (const btDbvt& set : broadphase.m_sets)
            set.collideTVNoStackAlloc(set.m_root, proxy->leaf->volume, treeStack, overlaps);
        btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
        // The cache asks the same filter: a pair it turns down is one no longer wanted, if it was there.
        for (btBroadphaseProxy* other : overlapping)
            if (other != proxy && !pairs.addOverlappingPair(proxy, other))
                pairs.removeOverlappingPair(proxy, other, &dispatcher);
    }
};

std::uint32_t BulletWorld::State::RebuiltSlotOf(Id id) {
    const Member* member = FindMemberId(id);
    return member ? member->slot : kNoIndex;
}

// Set before the first world allocates anything: nothing outside a world makes Bullet objects.
BulletWorld::BulletWorld(const glm::vec3& gravity)
    : m_state((UseSnugBulletAllocator(), std::make_unique<State>())) {
    m_state->world.setGravity(ToBullet(gravity));
    m_state->world.getPairCache()->setOverlapFilterCallback(&m_state->filter);
    // Static boxes are refreshed when they move; the rest refresh themselves while awake.
    m_state->world.setForceUpdateAllAabbs(false);
    // Moving objects' broadphase boxes stretch ahead of them, so one that moves a little each step
    // is not re-inserted and tested against the whole tree every step.
    m_state->broadphase.m_prediction = 1.0f;
}

BulletWorld::~BulletWorld() = default;

BulletWorld::Id BulletWorld::CreateObject(const ObjectSettings& settings, std::span<const Box> boxes,
                                          const Pose& pose) {
    State& s = *m_state;
    ++s.liveObjects;
    if (GoesInCell(settings, boxes, s.cellSize)) {
        const std::uint32_t index = s.TakeMember();
        Member& member = s.members[index];
        member.used = true;
        member.user = settings.user;
        member.pose = pose;
        member.box = s.AcquireBox(boxes[0].halfExtents);
        s.AddMember(index);
        return {index | kMemberBit, member.generation};
    }
    const std::uint32_t index = s.TakeSlot();
    s.MakeBody(*s.slots[index], settings, boxes, pose);
    return {index, s.slots[index]->generation};
}

void BulletWorld::DestroyObject(Id id) {
    State& s = *m_state;
    if (s.FindMember(id)) {
        const std::uint32_t index = MemberIndexOf(id);
        s.RemoveMember(index);
        s.ReleaseBox(s.members[index]);
        s.FreeMember(index);
        --s.liveObjects;
        return;
    }
    const std::uint32_t index = s.SlotIndexOf(id);
    if (index == kNoIndex) return;
    for (std::uint32_t i = 0; i < s.wheelSets.size(); ++i)
        if (s.wheelSets[i].used && s.wheelSets[i].chassis == id)
            DestroyWheelSet({i, s.wheelSets[i].generation});
    s.RemoveFromWorld(*s.slots[index]);
    s.FreeSlot(index);
    // A member rebuilt into a body goes with it.
    if (index != id.index) s.FreeMember(MemberIndexOf(id));
    --s.liveObjects;
}

void BulletWorld::RebuildObject(Id id, const ObjectSettings& settings, std::span<const Box> boxes) {
    State& s = *m_state;
    // Simplest kept the same object: a member leaves its cell and takes a body of its own, which
    // its id stands for from then on.
    if (Member* member = s.FindMember(id)) {
        const std::uint32_t index = MemberIndexOf(id);
        s.RemoveMember(index);
        s.ReleaseBox(*member);
        const std::uint32_t slotIndex = s.TakeSlot();
        member->slot = slotIndex;
        s.MakeBody(*s.slots[slotIndex], settings, boxes, member->pose);
        return;
    }
    Slot* slot = s.Find(id);
    if (!slot) return;
    // Still from now on: where Bullet has it is where it stays.
    if (settings.motion == Motion::Static && slot->settings.motion != Motion::Static) {
        s.PlacePending(*slot);
        slot->pose = ToPose(slot->body->getWorldTransform());
    }
    s.RemoveFromWorld(*slot);
    s.BuildShape(*slot, boxes);
    s.Configure(*slot, settings);
    s.AddToWorld(*slot);
    // Gravity, say, may have come with the new settings.
    if (slot->driven) s.Drive(*slot, true);
}

bool BulletWorld::SetDriven(Id id, bool driven) {
    State& s = *m_state;
    Slot* slot = s.FindBody(id);
    if (!slot) return false;
    // Whatever could give a driven body motion of its own ends the drive there and then, so one
    // still driven needs no second look.
    if (driven && slot->driven) return true;
    return s.Drive(*slot, driven);
}

void BulletWorld::SetDormant(Id id, bool dormant) {
    State& s = *m_state;
    Slot* slot = s.FindBody(id);
    if (!slot || !slot->settings.trigger || slot->settings.motion != Motion::Kinematic ||
        slot->dormant == dormant)
        return;
    slot->dormant = dormant;
    if (dormant) {
        ++s.dormantObjects;
        // Its box stays where it is: the pairs it has go now, and it gains none.
        s.Refilter(*slot);
        return;
    }
    --s.dormantObjects;
    // Boxed where it stands, then paired with every box it overlaps.
    s.PlacePending(*slot);
    slot->boxStale = false;
    s.world.updateSingleAabb(slot->body.get());
    s.Refilter(*slot);
}

bool BulletWorld::IsDormant(Id id) const {
    const Slot* slot = m_state->FindBody(id);
    return slot && slot->dormant;
}

bool BulletWorld::IsDriven(Id id) const {
    const Slot* slot = m_state->FindBody(id);
    return slot && slot->driven;
}

bool BulletWorld::IsAlive(Id id) const { return m_state->Find(id) || m_state->FindMemberId(id); }

void BulletWorld::SetPose(Id id, const Pose& pose) {
    State& s = *m_state;
    const std::uint32_t index = s.SlotIndexOf(id);
    if (index == kNoIndex) {
        if (s.FindMember(id)) s.PlaceMember(MemberIndexOf(id), pose);
        return;
    }
    Slot* slot = s.slots[index].get();
    slot->pose = pose;
    if (slot->dormant) {
        slot->posePending = true;
        slot->boxStale = true;
        return;
    }
    btRigidBody& body = *slot->body;
    body.setWorldTransform(ToBullet(pose));
    slot->placed = body.getWorldTransform();
    // A driven body is boxed by the step, as every awake kinematic one is.
    switch (MotionOf(*slot)) {
    case Motion::Static: s.world.updateSingleAabb(&body); break;
    case Motion::Kinematic: // boxed by the step, its velocity coming from the last pose
        slot->boxStale = true;
        s.unboxed.push_back(index);
        break;
    case Motion::Dynamic:
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
        s.world.updateSingleAabb(&body);
        break;
    }
}

Pose BulletWorld::GetPose(Id id) const {
    Slot* slot = m_state->Find(id);
    if (!slot) {
        const Member* member = m_state->FindMember(id);
        return member ? member->pose : Pose{};
    }
    if (slot->settings.motion == Motion::Static) return slot->pose;
    m_state->PlacePending(*slot);
    return ToPose(slot->body->getWorldTransform());
}

bool BulletWorld::MovedSincePlaced(Id id) const {
    const Slot* slot = m_state->FindBody(id);
    return slot && !(slot->body->getWorldTransform() == slot->placed);
}

glm::vec3 BulletWorld::GetLinearVelocity(Id id) const {
    const Slot* slot = m_state->FindBody(id);
    return slot ? ToGlm(slot->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetLinearVelocity(Id id, const glm::vec3& velocity) {
    Slot* slot = m_state->FindBody(id);
    if (!slot || slot->settings.motion != Motion::Dynamic) return;
    slot->body->setLinearVelocity(ToBullet(velocity));
    m_state->GaveMotion(*slot);
}

glm::vec3 BulletWorld::GetAngularVelocity(Id id) const {
    const Slot* slot = m_state->FindBody(id);
    return slot ? ToGlm(slot->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetAngularVelocity(Id id, const glm::vec3& velocity) {
    Slot* slot = m_state->FindBody(id);
    if (!slot || slot->settings.motion != Motion::Dynamic) return;
    slot->body->setAngularVelocity(ToBullet(velocity));
    m_state->GaveMotion(*slot);
}

void BulletWorld::ApplyCentralForce(Id id, const glm::vec3& force) {
    Slot* slot = m_state->FindBody(id);
    if (!slot || slot->settings.motion != Motion::Dynamic) return;
    slot->body->applyCentralForce(ToBullet(force));
    m_state->GaveMotion(*slot);
}

void BulletWorld::Step(float seconds) {
    for (WheelSlot& wheels : m_state->wheelSets)
        if (wheels.used) wheels.wheels->Update(seconds);
    m_state->unboxed.clear(); // the step boxes them
    if (!m_state->grownCells.empty()) m_state->FitGrownCells();
    // One exact step: no sub-stepping and no interpolation left over.
    m_state->world.stepSimulation(seconds, 1, seconds);
}

void BulletWorld::CollectTouches(std::vector<Touch>& out) const {
    btCollisionDispatcher& dispatcher = m_state->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const Slot* a = SlotOf(manifold->getBody0());
        const Slot* b = SlotOf(manifold->getBody1());
        if (!a || !b) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > 0.0f) continue;
            Touch touch;
            m_state->UserOf(*a, point.m_index0, touch.userA, touch.childA);
            m_state->UserOf(*b, point.m_index1, touch.userB, touch.childB);
            touch.pointOnB = ToGlm(point.getPositionWorldOnB());
            touch.normalOnB = ToGlm(point.m_normalWorldOnB);
            touch.distance = point.getDistance();
            out.push_back(touch);
        }
    }
}

bool BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          bool hitTriggers, RayHit& hit) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * maxDistance);
    RayCallback callback(from, to, hitTriggers);
    // A dormant trigger is only boxed where it stands when a ray may meet it.
    if (hitTriggers && m_state->dormantObjects > 0)
        for (auto& slot : m_state->slots)
            if (slot->used && slot->dormant && slot->boxStale) {
                m_state->PlacePending(*slot);
                slot->boxStale = false;
                m_state->world.updateSingleAabb(slot->body.get());
            }
    // So is a kinematic body placed since the last step, or the ray would meet it where it was.
    for (const std::uint32_t index : m_state->unboxed) {
        Slot& slot = *m_state->slots[index];
        if (!slot.used || !slot.body || slot.dormant || !slot.boxStale) continue;
        slot.boxStale = false;
        m_state->world.updateSingleAabb(slot.body.get());
    }
    m_state->unboxed.clear();
    m_state->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    m_state->UserOf(*SlotOf(callback.m_collisionObject), callback.child, hit.user, hit.child);
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

BulletWorld::Id BulletWorld::CreateWheelSet(Id chassis, std::span<const WheelSetup> wheels) {
    State& s = *m_state;
    Slot* slot = s.FindBody(chassis);
    if (!slot || wheels.empty()) return {};
    std::uint32_t index = 0;
    while (index < s.wheelSets.size() && s.wheelSets[index].used)
        ++index;
    if (index == s.wheelSets.size()) s.wheelSets.emplace_back();
    WheelSlot& entry = s.wheelSets[index];
    entry.used = true;
    entry.chassis = chassis;
    // Wheels push the chassis about: it moves itself from now on.
    s.Drive(*slot, false);
    entry.wheels = std::make_unique<BulletWheelSet>(s.world, *slot->body, wheels);
    slot->keepAwake = true;
    if (slot->settings.motion == Motion::Dynamic) slot->body->forceActivationState(DISABLE_DEACTIVATION);
    return {index, entry.generation};
}

void BulletWorld::DestroyWheelSet(Id id) {
    State& s = *m_state;
    WheelSlot* entry = s.FindWheels(id);
    if (!entry) return;
    if (Slot* chassis = s.FindBody(entry->chassis)) {
        chassis->keepAwake = false;
        if (chassis->settings.motion == Motion::Dynamic) chassis->body->forceActivationState(ACTIVE_TAG);
    }
    entry->wheels.reset();
    entry->used = false;
    ++entry->generation;
}

bool BulletWorld::IsWheelSetAlive(Id id) const { return m_state->FindWheels(id) != nullptr; }

void BulletWorld::SetWheelControl(Id id, std::size_t wheel, const WheelControl& control) {
    if (WheelSlot* entry = m_state->FindWheels(id)) entry->wheels->SetControl(wheel, control);
}

WheelState BulletWorld::GetWheelState(Id id, std::size_t wheel) const {
    const WheelSlot* entry = m_state->FindWheels(id);
    return entry ? entry->wheels->GetState(wheel) : WheelState{};
}

void BulletWorld::SetCells(const glm::vec2& origin, float size) {
    State& s = *m_state;
    if (!(size > 0.0f) || !std::isfinite(size) || (origin == s.cellOrigin && size == s.cellSize)) return;
    std::vector<std::uint32_t> members;
    for (std::uint32_t i = 0; i < s.members.size(); ++i)
        if (s.members[i].used && s.members[i].slot == kNoIndex) members.push_back(i);
    for (std::uint32_t index : members)
        s.RemoveMember(index);
    s.cellOrigin = origin;
    s.cellSize = size;
    for (std::uint32_t index : members)
        s.AddMember(index);
}

std::size_t BulletWorld::ObjectCount() const { return m_state->liveObjects; }

} // namespace citybus
