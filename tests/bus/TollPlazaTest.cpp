/*
 * Puts a vehicle into a toll plaza, presses the pay button and checks what happens to the cash,
 * the panel, the barrier, the lane block and the bus body. The two plazas share one panel, one pay
 * button and one game manager, so a hold or listener left over from one would show at the other. A
 * test sets the cash in the prefs, places a vehicle with MoveTo() and pays with Press(). Both
 * helpers run one frame, so their effect can be checked as soon as they return.
 */
#include "bus/TollPlaza.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BarrierGraph.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/widgets/Button.h"
#include "play/GameManager.h"
#include "state/PrefKeys.h"
#include "tests/support/TestApp.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

// Has to match the names and nesting spawned in SetUp(), since a press is queued by this path.
constexpr const char* kPayPath = "Canvas/TollPanel/Pay";
// Outside both plazas: the bus then spans z -42 to -38, while the first trigger volume starts at z
// -4.
const glm::vec3 kAway{0.0f, 0.0f, -40.0f};

/// Two plazas 100 m apart on one road, the game manager's toll panel with its pay button, the bus
/// (a dynamic box named "Bus", no gravity, so it stands where it is put) and a traffic car. Frames
/// are one physics step each.
class TollPlazaTest : public TestApp {
protected:
    static constexpr float kStep = GameTime::kFixedDeltaTime;

    // The button and the manager must exist before MakePlaza() runs, because it copies both
    // pointers into each plaza. The closing step gives the new objects one frame before a test
    // moves anything.
    void SetUp() override {
        BuildEmpty();
        GameObject& canvas = Spawn("Canvas");
        panel = &Spawn("TollPanel", &canvas.GetTransform());
        pay = &Spawn("Pay", &panel->GetTransform()).AddComponent<Button>();
        // Starts hidden, so a panel found active later was opened by a plaza.
        panel->SetActive(false);
        manager = &Spawn("GameController").AddComponent<GameManager>();
        manager->TollPlazaPanel = panel;

        plazaA = &MakePlaza("PlazaA", {0, 0, 0});
        plazaB = &MakePlaza("PlazaB", {0, 0, 100});

        GameObject& bus = Spawn("Bus");
        bus.GetTransform().SetPosition(kAway);
        busBody = &bus.AddComponent<Rigidbody>();
        busBody->useGravity = false;
        bus.AddComponent<BoxCollider>().size = {2, 2, 4};

        GameObject& car = Spawn("TrafficCar");
        car.GetTransform().SetPosition({20, 0, 0});
        car.AddComponent<Rigidbody>().isKinematic = true;
        car.AddComponent<BoxCollider>().size = {2, 2, 4};
        Step(1);
    }

    // The trigger reaches 4 m either side of the plaza's centre and the lane block starts 5.5 m
    // past it. A 4 m long bus placed at the centre is therefore inside the volume and clear of the
    // block. The trigger must be added first, because Lane() picks the block by its index.
    TollPlaza& MakePlaza(const std::string& name, const glm::vec3& at) {
        GameObject& plaza = Spawn(name);
        plaza.GetTransform().SetPosition(at);
        BoxCollider& volume = plaza.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {8, 4, 8};
        // The lane's block, past the volume's far end.
        BoxCollider& lane = plaza.AddComponent<BoxCollider>();
        lane.center = {0, 0, 6};
        lane.size = {8, 4, 1};
        Spawn("Arm", &plaza.GetTransform());
        plaza.AddComponent<Animator>().SetGraph(std::make_unique<BarrierGraph>());
        TollPlaza& toll = plaza.AddComponent<TollPlaza>();
        toll.gameManager = manager;
        toll.Paytoll = pay;
        toll.chimeSound = &Spawn("Chime", &plaza.GetTransform()).AddComponent<AudioSource>();
        toll.barrierSound = &Spawn("BarrierSound", &plaza.GetTransform()).AddComponent<AudioSource>();
        return toll;
    }

    void Step(int frames) { StepFrames(frames, kStep); }
    void StepFor(float seconds) { StepSeconds(seconds, kStep); }
    /// Puts an object somewhere and runs the step that reports it.
    void MoveTo(const std::string& name, const glm::vec3& at) {
        scene().FindByPath(name)->GetTransform().SetPosition(at);
        Step(1);
    }
    // Queuing alone does nothing yet; the frame after it delivers the press to the button's
    // listeners.
    void Press() {
        app.QueueButtonPress(kPayPath);
        Step(1);
    }

    int Cash() { return app.GetPrefs().GetInt(keys::kTotalCash); }
    void SetCash(int cash) { app.GetPrefs().SetInt(keys::kTotalCash, cash); }
    // Counts whole-line matches among the lines captured so far, so earlier presses in the same
    // test count too.
    int LinesEqual(const std::string& text) {
        int n = 0;
        for (const Logger::Line& line : app.GetLog().Captured())
            if (line.text == text) ++n;
        return n;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const Logger::Line& line : app.GetLog().Captured())
            lines.push_back(line.text);
        return lines;
    }
    static Animator& Barrier(TollPlaza& plaza) { return *plaza.GetComponent<Animator>(); }
    static BoxCollider& Lane(TollPlaza& plaza) {
        return *plaza.GetGameObject().GetComponents<BoxCollider>()[1];
    }
    // True only with both halves in place: the bus body kinematic and the panel showing.
    bool Held() { return busBody->isKinematic && panel->IsActiveSelf(); }

    GameObject* panel = nullptr;
    Button* pay = nullptr;
    GameManager* manager = nullptr;
    TollPlaza* plazaA = nullptr;
    TollPlaza* plazaB = nullptr;
    Rigidbody* busBody = nullptr;
};

// The cases sit on either side of the fare: 50 pays and leaves 0, 49 is refused and stays 49.
struct PaymentCase {
    const char* name;
    int cash;
    bool pays;
    int cashAfter;
};
// Stable test names in CTest: the case's name, not its bytes.
void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }

class TollPaymentTest : public TollPlazaTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(TollPaymentTest, BusIsHeldUntilFiftyArePaid) {
    const PaymentCase c = GetParam();
    SetCash(c.cash);
    MoveTo("Bus", {0, 0, 0});
    ASSERT_TRUE(Held());
    EXPECT_EQ(app.Slot<TollPlazaHold>().rigidbody, busBody);
    EXPECT_EQ(pay->RuntimeListenerCount(), 1u);

    // Drops what the arrival logged, so the exact comparison below sees only the lines of this
    // press.
    app.GetLog().ClearCaptured();
    Press();
    EXPECT_EQ(Cash(), c.cashAfter);
    std::vector<std::string> expected{"Button Pressed"};
    // A refused press still logs the button line first; the order matters in the comparison.
    if (!c.pays) expected.push_back("Don't have Enough Cash");
    EXPECT_EQ(Lines(), expected);

    EXPECT_EQ(Held(), !c.pays);
    // Held() turns false as soon as either half is undone, so the body is also checked by itself.
    EXPECT_EQ(busBody->isKinematic, !c.pays);
    EXPECT_EQ(Lane(*plazaA).IsEnabled(), !c.pays);
    EXPECT_EQ(Barrier(*plazaA).GetCurrentStateName(), c.pays ? "Raising" : "Closed");
    EXPECT_EQ(plazaA->chimeSound->IsPlaying(), c.pays) << "the payment chime";
    EXPECT_EQ(plazaA->barrierSound->IsPlaying(), c.pays) << "the arm's motor";
    if (c.pays) {
        EXPECT_EQ(plazaA->currentcash, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cash, TollPaymentTest,
                         ::testing::Values(PaymentCase{"Fifty", 50, true, 0},
                                           PaymentCase{"FortyNine", 49, false, 49}),
                         [](const auto& info) { return std::string(info.param.name); });

// The arm and the lane block run separately: the arm comes down when the bus leaves, while the
// block stays off until its 20 s from the payment are over.
TEST_F(TollPlazaTest, LeavingLowersTheBarrierAndTheLaneClosesTwentySecondsAfterPaying) {
    SetCash(50);
    MoveTo("Bus", {0, 0, 0});
    Press();
    StepFor(1.5f);
    ASSERT_EQ(Barrier(*plazaA).GetCurrentStateName(), "Raised");

    MoveTo("Bus", kAway);
    EXPECT_TRUE(Logged("InExitTrigger"));
    EXPECT_EQ(Barrier(*plazaA).GetCurrentStateName(), "Lowering");
    StepFor(1.5f);
    EXPECT_EQ(Barrier(*plazaA).GetCurrentStateName(), "Closed");

    StepFor(20.0f - 3.2f); // a little short of 20 s since the payment
    EXPECT_FALSE(Lane(*plazaA).IsEnabled());
    // The waits so far add up to 1.5 + 1.5 + 16.8 = 19.8 s plus the step that moved the bus; this
    // one carries the clock past 20 s.
    StepFor(0.5f);
    EXPECT_TRUE(Lane(*plazaA).IsEnabled());
}

// Leaving while held changes neither the hold nor the panel; coming back adds no second listener.
TEST_F(TollPlazaTest, OnePressPaysOnceAfterTheHeldBusLeftAndCameBack) {
    // Enough for two tolls, so a doubled listener would leave 0 instead of 50.
    SetCash(100);
    MoveTo("Bus", {0, 0, 0});
    MoveTo("Bus", kAway);
    EXPECT_EQ(LinesEqual("InExitTrigger"), 1);
    EXPECT_TRUE(Held());
    MoveTo("Bus", {0, 0, 0});
    EXPECT_EQ(pay->RuntimeListenerCount(), 1u);

    Press();
    EXPECT_EQ(Cash(), 50);
    EXPECT_EQ(LinesEqual("Button Pressed"), 1);
    EXPECT_FALSE(Held());
}

TEST_F(TollPlazaTest, TrafficCarPlaysTheBarrierWithoutTouchingCashPanelOrBus) {
    // Enough for a toll, so a wrong charge to the car would show in the balance.
    SetCash(50);
    MoveTo("TrafficCar", {0, 0, 0});
    EXPECT_EQ(Barrier(*plazaA).GetCurrentStateName(), BarrierGraph::kPassState);
    EXPECT_EQ(Cash(), 50);
    EXPECT_FALSE(panel->IsActiveSelf());
    EXPECT_FALSE(busBody->isKinematic);
    EXPECT_EQ(pay->RuntimeListenerCount(), 0u);
    EXPECT_FALSE(app.Slot<TollPlazaHold>().rigidbody);
}

// The second plaza pays on one press whether the first plaza's 20 s have run out or not.
class TwoPlazasTest : public TollPlazaTest, public ::testing::WithParamInterface<float> {};

TEST_P(TwoPlazasTest, BothPayWithinTwentySeconds) {
    SetCash(100);
    MoveTo("Bus", {0, 0, 0});
    Press();
    ASSERT_EQ(Cash(), 50);
    StepFor(2.0f);
    // Goes from one volume straight into the other, so the first plaza's exit and the second's
    // entry fall in the same step.
    MoveTo("Bus", {0, 0, 100});
    ASSERT_TRUE(Held());

    // With the 2 s above, the second press comes about 3 s or 21 s after the first payment, before
    // or after plaza A's 20 s end.
    StepFor(GetParam());
    Press();
    EXPECT_EQ(Cash(), 0);
    EXPECT_FALSE(Held());
    // One line per press: plaza A still listening would add a third.
    EXPECT_EQ(LinesEqual("Button Pressed"), 2);
    EXPECT_EQ(LinesEqual("Don't have Enough Cash"), 0);
    EXPECT_EQ(plazaB->currentcash, 0);
    EXPECT_EQ(Barrier(*plazaB).GetCurrentStateName(), "Raising");
}

INSTANTIATE_TEST_SUITE_P(PressAfter, TwoPlazasTest, ::testing::Values(1.0f, 19.0f), [](const auto& info) {
    // The 2 s already spent make 18 the value at which the first plaza's 20 s would be up.
    return info.param < 18.0f ? std::string("FirstStillWaiting") : std::string("FirstDone");
});

} // namespace
} // namespace citybus::test

namespace citybus::test {
namespace {

TEST_F(TollPlazaTest, ARestartWhileHeldLetsTheBusGoAndLeavesNoPayListener) {
    SetCash(100);
    MoveTo("Bus", {0, 0, 0});
    ASSERT_TRUE(Held());
    // Called directly, without a restart through the manager, so the checks below show the effect
    // of this call alone.
    plazaA->ReleaseHold();
    EXPECT_FALSE(busBody->isKinematic);
    EXPECT_FALSE(panel->IsActiveSelf());
    EXPECT_EQ(pay->RuntimeListenerCount(), 0u);
    EXPECT_FALSE(app.Slot<TollPlazaHold>().rigidbody);
    EXPECT_EQ(Cash(), 100) << "nothing is charged";
}

} // namespace
} // namespace citybus::test
