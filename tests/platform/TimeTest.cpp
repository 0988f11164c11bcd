/*
 * Checks how the time scale and the frame length drive component updates, fixed steps, delayed
 * calls and coroutine waits. A counting component records what the application ran while the tests
 * step it by hand, so results depend on simulated time and not on the real clock.
 */
#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

/// Counts its Update and FixedUpdate calls and a 1 s call and a 1 s wait.
class Counter : public ComponentOf<Counter> {
    CITYBUS_COMPONENT(Counter)
public:
    int updates = 0;
    int fixedUpdates = 0;
    bool called = false;
    bool waited = false;

    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void Ring() { called = true; }
    Routine Wait() {
        co_await WaitForSeconds(1.0f);
        waited = true;
    }
    const InvokeTable& Invokables() const override {
        static const InvokeTable table{InvokableOf<Counter>::Of("Ring", &Counter::Ring)};
        return table;
    }
};

class TimeTest : public TestApp {
protected:
    // Starts the call and the wait at the same moment, both due after 1 s of scaled time.
    Counter& Arm() {
        BuildEmpty();
        Counter& counter = Spawn("counter").AddComponent<Counter>();
        counter.Invoke("Ring", 1.0f);
        counter.StartCoroutine(counter.Wait());
        return counter;
    }
};

TEST_F(TimeTest, TinyScaleAlmostStopsCallsAndWaits) {
    Counter& counter = Arm();
    app.GetTime().SetTimeScale(0.000001f);
    StepFrames(10000);
    EXPECT_FALSE(counter.called);
    EXPECT_FALSE(counter.waited);
    EXPECT_EQ(counter.updates, 10000);
    EXPECT_GT(app.GetTime().Now(), 0.0) << "the clock still creeps";
}

TEST_F(TimeTest, ZeroScaleStopsClockFixedStepsAndWaitsButNotUpdate) {
    Counter& counter = Arm();
    app.GetTime().SetTimeScale(0.0f);
    StepFrames(600);
    EXPECT_EQ(app.GetTime().Now(), 0.0);
    EXPECT_EQ(counter.fixedUpdates, 0);
    EXPECT_FALSE(counter.called);
    EXPECT_FALSE(counter.waited);
    EXPECT_EQ(counter.updates, 600);

    // The call and the wait were only held up, not dropped: one second at normal scale completes
    // both.
    app.GetTime().SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_TRUE(counter.called);
    EXPECT_TRUE(counter.waited);
}

TEST_F(TimeTest, FixedStepsPerFrame) {
    struct Row {
        float frame;               // s of real time per frame
        std::vector<int> expected; // fixed steps in each of the first frames
    };
    // Time left over carries into the next frame. With steps of 0.02 s, a 0.05 s frame runs 2 and
    // leaves 0.01, so the next has 0.06 and runs 3. At 1/3 s the running totals are 16, 33, 50 and
    // 66, hence 16, 17, 17, 16.
    const Row rows[] = {
        {0.01f, {0, 1, 0, 1}},
        {0.02f, {1, 1, 1, 1}},
        {0.05f, {2, 3, 2, 3}},
        {0.5f, {16, 17, 17, 16}}, // clamped to 1/3 s per frame
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        // A new application per row keeps one row's leftover time out of the next.
        Application fresh(ApplicationOptions{1, false, true});
        fresh.GetSceneManager().Register("s", [](Scene&) {});
        fresh.LoadScene("s");
        Counter& counter = fresh.GetScene().CreateObject("c").AddComponent<Counter>();
        std::vector<int> steps;
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            const int before = counter.fixedUpdates;
            fresh.Step(row.frame);
            steps.push_back(counter.fixedUpdates - before);
        }
        EXPECT_EQ(steps, row.expected);
    }
}

} // namespace
} // namespace citybus::test
