/*
 * Checks scene loading and object lookups. The loading tests ask for scenes by name and step a
 * frame to see the outcome, with probes logging how the old scene goes and the new one wakes. The
 * lookup tests build small trees and search them by tag, path or component type, comparing the
 * results before and after objects are added or switched on and off.
 */
#include "tests/support/Probe.h"
#include "tests/support/TestApp.h"

#include <string_view>

namespace citybus::test {
namespace {

// Kept in an app slot to show that slots outlast the scene that was loaded when they were filled.
struct Tally {
    int value = 0;
};

class Marker : public ComponentOf<Marker> {
    CITYBUS_COMPONENT(Marker)
};

// A base class found through its kinds: lookups by a base match every class derived from it.
class Shape : public Component {};
class Round : public ComponentOf<Round, Shape> {
    CITYBUS_COMPONENT(Round)
};
class Square : public ComponentOf<Square, Shape> {
    CITYBUS_COMPONENT(Square)
};

class SceneTest : public TestApp {
protected:
    std::vector<std::string> journal;
};

TEST_F(SceneTest, AsyncLoadSwapsAtFrameEndAndSlotsSurvive) {
    // The builder runs when the scene is loaded, not here, so what it captures must live until
    // then.
    app.GetSceneManager().Register(
        "First", [&](Scene& s) { s.CreateObject("old").AddComponent<Probe>().journal = &journal; });
    app.GetSceneManager().Register(
        "Second", [&](Scene& s) { s.CreateObject("new").AddComponent<Probe>().journal = &journal; });
    ASSERT_TRUE(app.LoadScene("First"));
    app.Slot<Tally>().value = 7;
    // Gets the old scene's start-up over, so that after the clear only the swap is in the journal.
    StepFrames(1);
    journal.clear();

    auto operation = app.LoadSceneAsync("Second");
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(app.GetScene().GetName(), "First") << "the call only asks";
    StepFrames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(app.GetScene().GetName(), "Second");
    // The old scene is gone completely before the new one wakes. There is no Start line, as the
    // new scene has not yet had a frame of its own.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old:OnDisable", "old:OnDestroy", "new:Awake", "new:OnEnable"}));
    EXPECT_EQ(app.Slot<Tally>().value, 7);
}

TEST_F(SceneTest, UnknownSceneFailsWithALogLine) {
    BuildEmpty();
    auto operation = app.LoadSceneAsync("Nowhere");
    StepFrames(1);
    EXPECT_TRUE(operation->failed);
    // isDone stays false on failure, so code that waits for it has to look at failed too.
    EXPECT_FALSE(operation->isDone);
    EXPECT_TRUE(Logged("scene \"Nowhere\" is not registered"));
}

TEST_F(SceneTest, LookupsSeeActiveObjectsOnly) {
    BuildEmpty();
    GameObject& root = Spawn("root");
    GameObject& hidden = Spawn("hidden", &root.GetTransform());
    hidden.SetTag("Player");
    hidden.AddComponent<Marker>();
    // The lookups below must skip this object unless they are passed true.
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
    // hidden was created before shown under the same parent, so once active it is found first.
    EXPECT_EQ(scene().FindObjectOfType<Marker>(), hidden.GetComponent<Marker>())
        << "creation order, depth first";
    EXPECT_TRUE(hidden.IsActiveInHierarchy());
    // Switching off the parent changes the child's state in the hierarchy but not the child's own
    // flag.
    root.SetActive(false);
    EXPECT_FALSE(hidden.IsActiveInHierarchy());
    EXPECT_TRUE(hidden.IsActiveSelf());
}

// The lists of a type are kept between hierarchy changes and rebuilt after one; each time every
// kind of component is judged as its class is, whatever met the lookup first.
TEST_F(SceneTest, LookupsByTypeFindEveryKindOfItAfterEveryChange) {
    BuildEmpty();
    GameObject& first = Spawn("first");
    first.AddComponent<Marker>();
    first.AddComponent<Round>();
    EXPECT_EQ(scene().FindObjectsOfType<Shape>().size(), 1u);
    // A list found empty must be rebuilt too, once a Square appears below.
    EXPECT_EQ(scene().FindObjectsOfType<Square>().size(), 0u);
    struct Step {
        const char* add;
        std::size_t shapes, rounds, squares, markers;
    };
    // Totals after each addition, including the Marker and the Round on first. After the second
    // row there are 3 shapes: two Rounds and one Square.
    const Step steps[] = {
        {"Square", 2, 1, 1, 1},
        {"Round", 3, 2, 1, 1},
        {"Marker", 3, 2, 1, 2},
        {"Square", 4, 2, 2, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.add);
        GameObject& object = Spawn(step.add);
        // Wrapped in string_view to compare the text; == on plain C strings would compare
        // addresses.
        if (std::string_view(step.add) == "Square") object.AddComponent<Square>();
        if (std::string_view(step.add) == "Round") object.AddComponent<Round>();
        if (std::string_view(step.add) == "Marker") object.AddComponent<Marker>();
        EXPECT_EQ(scene().FindObjectsOfType<Shape>().size(), step.shapes);
        EXPECT_EQ(scene().FindObjectsOfType<Round>().size(), step.rounds);
        EXPECT_EQ(scene().FindObjectsOfType<Square>().size(), step.squares);
        EXPECT_EQ(scene().FindObjectsOfType<Marker>().size(), step.markers);
    }
    // Takes its Round and its Marker out of the results: shapes fall from 4 to 3, markers from 2
    // to 1.
    first.SetActive(false);
    EXPECT_EQ(scene().FindObjectsOfType<Shape>().size(), 3u);
    EXPECT_EQ(scene().FindObjectsOfType<Marker>().size(), 1u);
}

} // namespace
} // namespace citybus::test
