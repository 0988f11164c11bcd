#include "tests/support/Probe.h"
#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

struct Tally {
    int value = 0;
};

class Marker : public ComponentOf<Marker> {
    CITYBUS_COMPONENT(Marker)
};

class SceneTest : public TestApp {
protected:
    std::vector<std::string> journal;
};

TEST_F(SceneTest, AsyncLoadSwapsAtFrameEndAndSlotsSurvive) {
    app.GetSceneManager().Register(
        "First", [&](Scene& s) { s.CreateObject("old").AddComponent<Probe>().journal = &journal; });
    app.GetSceneManager().Register(
        "Second", [&](Scene& s) { s.CreateObject("new").AddComponent<Probe>().journal = &journal; });
    ASSERT_TRUE(app.LoadScene("First"));
    app.Slot<Tally>().value = 7;
    StepFrames(1);
    journal.clear();

    auto operation = app.LoadSceneAsync("Second");
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(app.GetScene().GetName(), "First") << "the call only asks";
    StepFrames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(app.GetScene().GetName(), "Second");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old:OnDisable", "old:OnDestroy", "new:Awake", "new:OnEnable"}));
    EXPECT_EQ(app.Slot<Tally>().value, 7);
}

TEST_F(SceneTest, UnknownSceneFailsWithALogLine) {
    BuildEmpty();
    auto operation = app.LoadSceneAsync("Nowhere");
    StepFrames(1);
    EXPECT_TRUE(operation->failed);
    EXPECT_FALSE(operation->isDone);
    EXPECT_TRUE(Logged("scene \"Nowhere\" is not registered"));
}

TEST_F(SceneTest, LookupsSeeActiveObjectsOnly) {
    BuildEmpty();
    GameObject& root = Spawn("root");
    GameObject& hidden = Spawn("hidden", &root.GetTransform());
    hidden.SetTag("Player");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    GameObject& shown = Spawn("shown", &root.GetTransform());
    shown.AddComponent<Marker>();

    EXPECT_EQ(scene().FindWithTag("Player"), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Marker>(), shown.GetComponent<Marker>());
    EXPECT_EQ(scene().FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(scene().FindByPath("root/shown"), &shown);
    EXPECT_EQ(scene().FindByPath("root/hidden"), nullptr);
    EXPECT_EQ(scene().FindByPath("root/hidden", true), &hidden);

    hidden.SetActive(true);
    EXPECT_EQ(scene().FindWithTag("Player"), &hidden);
    EXPECT_EQ(scene().FindObjectOfType<Marker>(), hidden.GetComponent<Marker>())
        << "creation order, depth first";
    EXPECT_TRUE(hidden.IsActiveInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(hidden.IsActiveInHierarchy());
    EXPECT_TRUE(hidden.IsActiveSelf());
}

} // namespace
} // namespace citybus::test
