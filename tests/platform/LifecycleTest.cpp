/*
 * Checks the order in which a component's lifecycle methods are called, and what destroying and
 * instantiating do to references. Probes append "name:Method" lines to the fixture's journal,
 * which the sequence tests compare with an expected list. The table-driven test builds a scene,
 * runs one frame, acts on it, runs another frame and then compares; the single tests after it
 * follow their own steps. Where only later calls matter, the journal is cleared first.
 */
#include "tests/support/Probe.h"
#include "tests/support/TestApp.h"

#include <functional>

namespace citybus::test {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public TestApp {
public:
    // The journal pointer is set only after AddComponent returns. Awake lines are expected all the
    // same, because objects laid out in a scene builder wake after the builder has finished.
    Probe& AddProbe(GameObject& object) {
        Probe& probe = object.AddComponent<Probe>();
        probe.journal = &journal;
        return probe;
    }
    Journal journal;
};

struct LifecycleCase {
    const char* name;
    std::function<void(LifecycleTest&, Scene&)> build; ///< lays out objects inside the scene builder
    std::function<void(LifecycleTest&, Scene&)> act;   ///< runs after one frame, then one more frame
    Journal expected;                                  ///< journal after the act and its frame
};

// The parameter is an index into Cases(), not a case itself.
class LifecycleTable : public LifecycleTest, public ::testing::WithParamInterface<int> {};

std::vector<LifecycleCase> Cases() {
    return {
        {"present at load: parent first, then Start before the first update",
         [](LifecycleTest& t, Scene& s) {
             GameObject& root = s.CreateObject("root");
             t.AddProbe(root);
             t.AddProbe(s.CreateObject("child", &root.GetTransform()));
         },
         [](LifecycleTest&, Scene&) {},
         {"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable", "root:Start", "child:Start"}},
        {"inactive at load, activated later: nothing until then",
         [](LifecycleTest& t, Scene& s) {
             GameObject& later = s.CreateObject("later");
             t.AddProbe(later);
             // Switched off before the builder ends, so the load finds it inactive and not even
             // Awake runs.
             later.SetActive(false);
         },
         [](LifecycleTest& t, Scene& s) {
             t.journal.push_back("--");
             // The second argument lets the path lookup find inactive objects.
             s.FindByPath("later", true)->SetActive(true);
         },
         {"--", "later:Awake", "later:OnEnable", "later:Start"}},
        {"instantiated at run time: Awake and OnEnable inside the call, Start on the next frame",
         [](LifecycleTest& t, Scene& s) {
             GameObject& prefab = s.CreateObject("prefab");
             t.AddProbe(prefab);
             prefab.SetActive(false);
         },
         [](LifecycleTest& t, Scene& s) {
             // The prefab stays inactive and logs nothing. The marker pushed after the clone's
             // SetActive separates what ran inside that call from the Start of the following
             // frame.
             GameObject& clone = s.Instantiate(*s.FindByPath("prefab", true));
             clone.SetActive(true);
             t.journal.push_back("--");
         },
         {"prefab(Clone):Awake", "prefab(Clone):OnEnable", "--", "prefab(Clone):Start"}},
        {"deactivated: children first, and again never re-awoken",
         [](LifecycleTest& t, Scene& s) {
             GameObject& root = s.CreateObject("root");
             t.AddProbe(root);
             t.AddProbe(s.CreateObject("child", &root.GetTransform()));
         },
         [](LifecycleTest& t, Scene& s) {
             t.journal.clear();
             GameObject* root = s.FindByPath("root");
             // Off and on again within one frame: disabling goes child before parent, enabling
             // parent before child, and the frame that follows adds no second Awake or Start.
             root->SetActive(false);
             root->SetActive(true);
         },
         {"child:OnDisable", "root:OnDisable", "root:OnEnable", "child:OnEnable"}},
        {"destroyed: at frame end, children first, disable before destroy",
         [](LifecycleTest& t, Scene& s) {
             GameObject& root = s.CreateObject("root");
             t.AddProbe(root);
             t.AddProbe(s.CreateObject("child", &root.GetTransform()));
         },
         [](LifecycleTest& t, Scene& s) {
             t.journal.clear();
             s.Destroy(*s.FindByPath("root"));
             // Pushed after Destroy returns, so as the first expected line it shows that Destroy
             // itself calls nothing. The whole tree is then disabled before anything in it gets
             // OnDestroy.
             t.journal.push_back("-- queued");
         },
         {"-- queued", "child:OnDisable", "root:OnDisable", "child:OnDestroy", "root:OnDestroy"}},
    };
}

TEST_P(LifecycleTable, CallSequence) {
    // Copied by value: Cases() returns a temporary vector, so a reference to its element would
    // dangle after this line.
    const LifecycleCase c = Cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    Build([&](Scene& s) { c.build(*this, s); });
    StepFrames(1);
    c.act(*this, scene());
    StepFrames(1);
    EXPECT_EQ(journal, c.expected);
}

// Range excludes its end, so the indices run from 0 to size - 1 and a case added to Cases() is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleTable, ::testing::Range(0, static_cast<int>(Cases().size())));

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    Build([&](Scene& s) { AddProbe(s.CreateObject("obj")).SetEnabled(false); });
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"obj:Awake"}));
    // Enabling brings OnEnable and the held-back Start, but no second Awake.
    scene().FindByPath("obj")->GetComponent<Probe>()->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"obj:Awake", "obj:OnEnable", "obj:Start"}));
}

TEST_F(LifecycleTest, FramePhasesRunInOrderAndStartPrecedesFixedUpdate) {
    Build([&](Scene& s) { AddProbe(s.CreateObject("obj")).logFrames = true; });
    // Drops the Awake and OnEnable lines of the build; Start is still to come with the first
    // frame.
    journal.clear();
    // One frame as long as one fixed step, so FixedUpdate is expected exactly once.
    StepFrames(1, 0.02f);
    EXPECT_EQ(journal, (Journal{"obj:Start", "obj:FixedUpdate", "obj:Update", "obj:LateUpdate"}));
}

TEST_F(LifecycleTest, ReferencesReadEmptyAfterDestroyAndAssertWhenUsed) {
    BuildEmpty();
    GameObject& object = Spawn("doomed");
    Ref<GameObject> ref(&object);
    Ref<Probe> probe(&AddProbe(object));
    scene().Destroy(object);
    EXPECT_TRUE(ref) << "destroy takes effect at frame end";
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.Get(), nullptr);
    // EXPECT_DEATH runs the statement in a child process, so the abort does not end this test run.
    EXPECT_DEATH((void)ref->GetName(), "empty or destroyed reference");
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    BuildEmpty();
    GameObject& original = Spawn("bus");
    original.SetTag("Player");
    GameObject& door = Spawn("door", &original.GetTransform());
    Probe& probe = AddProbe(original);
    probe.logFrames = true;
    // This reference leads to a child that is copied along, while the door's own leads outside the
    // copied tree. The clone must redirect the first and keep the second.
    probe.partner = &door;
    GameObject& outsider = Spawn("outsider");
    AddProbe(door).partner = &outsider;
    // Differs from the position passed to Instantiate, so the 10 checked below has to come from
    // that argument.
    original.GetTransform().SetPosition({1, 2, 3});

    GameObject& clone = scene().Instantiate(original, {10, 0, 0}, Transform::QuatFromEuler({0, 90, 0}));
    EXPECT_EQ(clone.GetName(), "bus(Clone)");
    EXPECT_EQ(clone.GetTag(), "Player");
    ASSERT_EQ(clone.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(clone.GetTransform().GetChild(0).GetGameObject().GetName(), "door");
    EXPECT_NE(&clone.GetTransform().GetChild(0).GetGameObject(), &door);
    EXPECT_TRUE(clone.GetComponent<Probe>()->logFrames);
    GameObject& clonedDoor = clone.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(clone.GetComponent<Probe>()->partner.Get(), &clonedDoor)
        << "inside the copy: points at the copy";
    EXPECT_EQ(clonedDoor.GetComponent<Probe>()->partner.Get(), &outsider) << "outside the copy: unchanged";
    EXPECT_NEAR(clone.GetTransform().GetPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(clone.GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
}

} // namespace
} // namespace citybus::test
