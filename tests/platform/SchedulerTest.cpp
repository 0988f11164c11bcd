/*
 * Checks delayed calls, made by name or by member pointer, and coroutines that wait for seconds or
 * frames. Caller notes what ran together with the frame number in the fixture's journal, so a test
 * can see both order and timing. The tests queue work, step frames of a known length and compare
 * the journal. A coroutine started before the first step notes its beginning at frame 0.
 */
#include "tests/support/TestApp.h"

#include <string>
#include <vector>

namespace citybus::test {
namespace {

/// Calls and routines that note what ran, at which frame.
class Caller : public ComponentOf<Caller> {
    CITYBUS_COMPONENT(Caller)
public:
    // Must be set before anything runs, as Note uses it without a check.
    std::vector<std::string>* journal = nullptr;

    void A() { Note("A"); }
    void B() { Note("B"); }
    // Left out of Invokables on purpose, so that invoking it by pointer fails.
    void NotInTheTable() { Note("NotInTheTable"); }
    void Chain() {
        Note("Chain");
        Invoke("A", 0.0f); // issued during the pass: must wait for a later pass
    }

    const InvokeTable& Invokables() const override {
        // Built on the first call and shared by all Callers. The names given here are the ones
        // Invoke accepts.
        static const InvokeTable table{InvokableOf<Caller>::Of("A", &Caller::A),
                                       InvokableOf<Caller>::Of("B", &Caller::B),
                                       InvokableOf<Caller>::Of("Chain", &Caller::Chain)};
        return table;
    }

    // label is taken by value so that the coroutine keeps its own copy; a reference could dangle
    // by the time the wait is over.
    Routine Wait(float seconds, std::string label) {
        Note(label + ":begin");
        co_await WaitForSeconds(seconds);
        Note(label + ":end");
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            Note("tick");
            // The third tick is followed by a wait as well, so the routine ends only on the frame
            // after it.
            co_await NextFrame();
        }
    }

    void Note(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(GetApp().GetTime().GetFrameCount()));
    }
};

class SchedulerTest : public TestApp {
protected:
    Caller& MakeCaller(const std::string& name = "caller") {
        Caller& caller = Spawn(name).AddComponent<Caller>();
        caller.journal = &journal;
        return caller;
    }
    std::vector<std::string> journal;
};

TEST_F(SchedulerTest, DelayedCallsFireOnTheFrameTheirTimeComesInIssueOrder) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    // Frames of 0.1 s: frame n ends at n × 0.1 s.
    caller.Invoke("B", 0.25f);
    // Due on frame 3, the first to end at or after 0.25 s, where B runs first because it was
    // issued first. The 0.1 s call, issued last, is already due on frame 1.
    caller.Invoke("A", 0.25f);
    caller.Invoke("A", 0.1f);
    StepFrames(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A@1", "B@3", "A@3"}));
}

TEST_F(SchedulerTest, CallIssuedDuringThePassRunsOnALaterPass) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    caller.Invoke("Chain", 0.0f);
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Chain@1", "A@2"}));
}

TEST_F(SchedulerTest, UnknownNameIsAnErrorLineAndNothingRuns) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    caller.Invoke("FadeCameraOn", 0.0f);
    StepFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Logged("Invoke: Caller has no operation FadeCameraOn"));
    EXPECT_FALSE(caller.IsInvoking("FadeCameraOn"));
}

TEST_F(SchedulerTest, CancelAndIsInvoking) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    caller.Invoke("A", 1.0f);
    caller.Invoke("B", 1.0f);
    EXPECT_TRUE(caller.IsInvoking("A"));
    caller.CancelInvoke("A");
    EXPECT_FALSE(caller.IsInvoking("A"));
    EXPECT_TRUE(caller.IsInvoking("B"));
    // Goes past the 1 s given to both calls, so an A that was not cancelled would be in the
    // journal too.
    StepSeconds(1.1f);
    EXPECT_EQ(journal.size(), 1u);
    // Compares only the name and leaves the exact frame open.
    EXPECT_EQ(journal[0].substr(0, 2), "B@");
    EXPECT_FALSE(caller.IsInvoking("B"));
}

TEST_F(SchedulerTest, ACallByMemberPointerIsTheCallByItsRegisteredName) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    caller.Invoke(&Caller::B, 0.2f);
    // Would fire on frame 1 if the cancel below had no effect.
    caller.Invoke(&Caller::A, 0.1f);
    EXPECT_TRUE(caller.IsInvoking("B")) << "pending under the name B is registered under";
    EXPECT_TRUE(caller.IsInvoking(&Caller::A));
    caller.CancelInvoke(&Caller::A);
    EXPECT_FALSE(caller.IsInvoking("A"));
    StepFrames(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"B@2"}));
}

TEST_F(SchedulerTest, ACallByMemberPointerToAnUnregisteredMethodIsABrokenInvariant) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    EXPECT_DEATH(caller.Invoke(&Caller::NotInTheTable, 0.1f), "missing from its Invokables table");
}

TEST_F(SchedulerTest, PendingCallSurvivesDeactivationButNotDestruction) {
    BuildEmpty();
    Caller& sleeper = MakeCaller("sleeper");
    Caller& doomed = MakeCaller("doomed");
    sleeper.Invoke("A", 0.05f);
    doomed.Invoke("B", 0.05f);
    // Runs up to its first wait at once, which is why w:begin is noted at frame 0, before the
    // destroy.
    doomed.StartCoroutine(doomed.Wait(0.05f, "w"));
    sleeper.GetGameObject().SetActive(false);
    scene().Destroy(doomed.GetGameObject());
    // At 60 frames a second 0.05 s is 3 frames, so A runs on frame 3 although its object is
    // inactive. doomed goes at the end of frame 1, before B or the end of w is due.
    StepFrames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"w:begin@0", "A@3"}));
}

TEST_F(SchedulerTest, RoutineWaitingZeroResumesOnTheNextFrame) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    StepFrames(1);
    // Started on frame 1; even a wait of zero seconds lasts until the next frame.
    caller.StartCoroutine(caller.Wait(0.0f, "zero"));
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"zero:begin@1", "zero:end@2"}));
}

TEST_F(SchedulerTest, NextFrameRoutineTicksOncePerFrame) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    caller.StartCoroutine(caller.Frames());
    // More frames than the routine needs, so a fourth tick would show and the finished routine is
    // no longer counted as running.
    StepFrames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
    EXPECT_EQ(app.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, StopByNameAndByDeactivation) {
    BuildEmpty();
    Caller& caller = MakeCaller();
    caller.StartCoroutine(caller.Wait(0.1f, "named"), "Loading");
    caller.StartCoroutine(caller.Wait(0.1f, "other"), "Other");
    // Goes by the name given to StartCoroutine, not by the label. The other routine ends on frame
    // 6, which is 0.1 s at 60 frames a second.
    caller.StopCoroutine("Loading");
    StepSeconds(0.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"named:begin@0", "other:begin@0", "other:end@6"}));

    journal.clear();
    caller.StartCoroutine(caller.Wait(0.1f, "cut"));
    // Switched off and on again before a frame passes, yet the routine does not resume; the one
    // entry left is cut:begin.
    caller.GetGameObject().SetActive(false);
    caller.GetGameObject().SetActive(true);
    StepSeconds(0.2f);
    EXPECT_EQ(journal.size(), 1u) << "a deactivated object's routines are stopped for good";
}

} // namespace
} // namespace citybus::test
