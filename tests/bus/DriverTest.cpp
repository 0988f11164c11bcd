#include "bus/FadeCamera.h"
#include "platform/GuiOverlay.h"
#include "platform/TextFormat.h"
#include "tests/bus/BusRouteScene.h"

#include <string>

namespace citybus::test {
namespace {

class DriverTest : public BusRouteScene {};

TEST_F(DriverTest, IntroWalksTheDriverToTheDoorAndHandsTheBusOver) {
    BuildRoute();
    // Route setup switched the bus on this frame; the intro takes it over on the next.
    EXPECT_FALSE(bus->iSCutScene);
    Step();
    EXPECT_TRUE(bus->iSCutScene);
    EXPECT_FALSE(driving->IsActiveSelf());

    // The walk itself carries the driver into the "DriverPoint" volume by the door.
    ASSERT_TRUE(StepUntil([this] { return intro->IsInvoking("FadeCameraOff"); }, 10.0f));
    const double arrival = Now();
    EXPECT_TRUE(driverObject->GetComponent<Animator>()->IsInState("DoorOpen"));

    struct Moment {
        double at; ///< s after the frame of the arrival
        bool doorOpen, faded, seated, walkerShown, cutScene, engine, engineSign;
    };
    const Moment moments[] = {
        {0.875, false, false, false, true, true, false, true},
        {1.0, true, false, false, true, true, false, true}, // the bus door opens
        {1.25, true, true, false, true, true, false, true}, // fade on at 1.2
        {4.875, true, true, false, true, true, false, true},
        {5.0, false, false, true, false, true, false,
         true}, // seated driver, fade off; the bus shuts its door
        {8.625, false, false, true, false, true, false, true},
        {8.75, false, false, true, false, false, false, true}, // controls back at 8.7
        {9.0, false, false, true, false, false, true, true},   // engine at 8.9; the sign goes a frame later
        {9.125, false, false, true, false, false, true, false},
    };
    for (const Moment& m : moments) {
        StepTo(arrival + m.at);
        SCOPED_TRACE(m.at);
        EXPECT_EQ(DoorOpen(), m.doorOpen);
        EXPECT_EQ(FadedOut(), m.faded);
        EXPECT_EQ(seatedDriver->IsActiveSelf(), m.seated);
        EXPECT_EQ(driverObject->IsActiveSelf(), m.walkerShown);
        EXPECT_EQ(bus->iSCutScene, m.cutScene);
        EXPECT_EQ(vehicle->IsEnabled(), !m.cutScene);
        EXPECT_EQ(chase->IsActiveSelf(), !m.cutScene);
        EXPECT_EQ(vehicle->IsEngineRunning(), m.engine);
        EXPECT_EQ(engineOff->IsActiveSelf(), m.engineSign);
    }
    EXPECT_FALSE(fade->GetGameObject().IsActiveSelf()); // the fade image is put away with the walker
    EXPECT_FALSE(busBody->isKinematic);
}

TEST_F(DriverTest, OnlyTheDriverPointEndsTheWalk) {
    BuildRoute();
    // A volume of another name on the driver's way.
    GameObject& other = scene().CreateObject("Kerb");
    other.GetTransform().SetPosition({2.5f, 0, 2.0f});
    BoxCollider& volume = other.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1, 2, 0.5f};
    ASSERT_TRUE(StepUntil([this] { return driverObject->GetTransform().GetPosition().z > 2.5f; }, 5.0f));
    EXPECT_FALSE(intro->IsInvoking("DoorOpen"));
    EXPECT_FALSE(intro->iSDoorClose);
    EXPECT_TRUE(intro->CallByName("fadeImg_true"));
    EXPECT_TRUE(intro->CallByName("fadeImg_false"));
    EXPECT_FALSE(FadedOut());
}

class FadeCameraTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        overlay = &Spawn("ScreenFade").AddComponent<FadeCamera>();
    }
    /// The overlay's opacity as last drawn.
    float Drawn() {
        const auto& draws = app.GetOverlay().Draws();
        EXPECT_EQ(draws.size(), 1u);
        return draws.empty() ? -1.0f : draws.front().tint.a;
    }

    FadeCamera* overlay = nullptr;
};

TEST_F(FadeCameraTest, FadesAtAFifthPerSecondBothWaysThenFallsSilent) {
    app.GetInput().SetScreenSize(800, 600);
    app.Step(0.1f);
    EXPECT_EQ(Drawn(), 0.0f); // clear and quiet while nothing asks for a fade
    EXPECT_EQ(app.GetOverlay().Draws().front().rect, glm::vec4(0, 0, 800, 600));
    EXPECT_EQ(app.GetLog().CountStartingWith("FalseIsFade"), 0);

    overlay->IsFadeOn = true;
    app.Step(0.1f);
    EXPECT_TRUE(Logged("TrueIsFade + _alphaTrue0"));
    EXPECT_NEAR(Drawn(), 0.02f, 1e-6f);
    app.Step(0.1f);
    EXPECT_TRUE(Logged("TrueIsFade + _alphaTrue" + FormatGeneral(0.02f)));
    EXPECT_NEAR(Drawn(), 0.04f, 1e-6f);
    int frames = 2;
    while (Drawn() < 1.0f && frames < 60) {
        app.Step(0.1f);
        ++frames;
    }
    EXPECT_NEAR(frames, 50, 1);
    EXPECT_EQ(Drawn(), 1.0f); // clamped
    const int lines = app.GetLog().CountStartingWith("TrueIsFade");
    for (int i = 0; i < 5; ++i)
        app.Step(0.1f);
    EXPECT_EQ(app.GetLog().CountStartingWith("TrueIsFade"), lines);

    overlay->IsFadeOn = false;
    app.Step(0.1f);
    EXPECT_TRUE(Logged("FalseIsFade + _alphaFalse1"));
    EXPECT_NEAR(Drawn(), 0.98f, 1e-6f);
}

} // namespace
} // namespace citybus::test
