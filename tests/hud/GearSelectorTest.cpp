/*
 * Checks the gear indicator beside a bus, without one, and as a plain scrollbar toggle. The
 * fixture builds only the indicator; a test that needs a vehicle adds a physical one, feeds it
 * pedal input one physics step at a time, and asserts the drive direction before looking at the
 * images. That order separates a vehicle that did not change direction from an indicator that did
 * not follow it.
 */
#include "hud/GearSelector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Scrollbar.h"

#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

constexpr float kStep = GameTime::kFixedDeltaTime; // one physics step per frame

/// The gear images and the scrollbar on the indicator's object; both images start shown.
class GearSelectorTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        GameObject& indicator = Spawn("Gear");
        // Sits on the same object as the selector and is never assigned to it; a later test
        // expects the selector to have found it by itself.
        bar = &indicator.AddComponent<Scrollbar>();
        gear = &indicator.AddComponent<GearSelector>();
        gear->GearUpwards = &Spawn("GearUp", &indicator.GetTransform()).AddComponent<Image>();
        gear->GearDownwards = &Spawn("GearDown", &indicator.GetTransform()).AddComponent<Image>();
    }
    /// A bus standing on flat ground with its engine running.
    VehicleController& Bus() {
        GroundSettings ground;
        ground.extent = glm::vec2(200.0f);
        CreateGround(scene(), ground);
        GameObject& bus = Spawn("Bus");
        // The selector looks for its vehicle on an active object with this tag.
        bus.SetTag("Player");
        bus.AddComponent<Rigidbody>();
        BoxCollider& body = bus.AddComponent<BoxCollider>();
        // With a height of 2.9 the box reaches from 1.75 - 1.45 = 0.3 to 3.2 above the bus's
        // origin, which keeps its underside off the ground.
        body.center = {0.0f, 1.75f, 0.0f};
        body.size = {2.55f, 2.9f, 12.0f};
        VehicleController& controller = bus.AddComponent<VehicleController>();
        controller.KillOrStartEngine();
        StepSeconds(1.0f, kStep); // settled on its springs
        return controller;
    }
    // Holds the pedals for one step and releases them for the next, so that a following call
    // counts as a fresh push and not as a pedal still held.
    void Press(VehicleController& controller, const VehicleInput& pedals) {
        controller.input = pedals;
        StepFrames(1, kStep);
        controller.input = {};
        StepFrames(1, kStep);
    }
    bool UpShown() const { return gear->GearUpwards->GetGameObject().IsActiveSelf(); }
    bool DownShown() const { return gear->GearDownwards->GetGameObject().IsActiveSelf(); }

    Scrollbar* bar = nullptr;
    GearSelector* gear = nullptr;
};

TEST_F(GearSelectorTest, TheImageFollowsTheBusDriveDirection) {
    // The bus is spawned before the first frame is stepped, so the selector can find it from its
    // start.
    VehicleController& bus = Bus();
    ASSERT_EQ(bus.GetDriveDirection(), 1);
    EXPECT_TRUE(UpShown());
    EXPECT_FALSE(DownShown());

    Press(bus, {0.0f, 1.0f, 0.0f, false}); // a fresh brake at a standstill selects reverse
    ASSERT_EQ(bus.GetDriveDirection(), -1);
    EXPECT_FALSE(UpShown());
    EXPECT_TRUE(DownShown());

    Press(bus, {1.0f, 0.0f, 0.0f, false});
    ASSERT_EQ(bus.GetDriveDirection(), 1);
    EXPECT_TRUE(UpShown());
    EXPECT_FALSE(DownShown());
}

TEST_F(GearSelectorTest, WithoutABusBothImagesStayAsTheSceneSetThem) {
    StepFrames(3);
    EXPECT_TRUE(UpShown());
    EXPECT_TRUE(DownShown());
    EXPECT_TRUE(Logged("GearSelector: no VehicleController on an active object tagged \"Player\"; the gear "
                       "images stay as they are"));
}

TEST_F(GearSelectorTest, TheScrollbarFlipsBetweenItsEnds) {
    StepFrames(1);
    ASSERT_EQ(gear->GearBar.Get(), bar);
    struct Row {
        float before;
        float after;
    };
    // Values below 0.5 go to 1, and 0.5 or more goes to 0; 0.49 and 0.5 sit on either side of that
    // limit.
    for (const Row row : {Row{0.49f, 1.0f}, Row{0.5f, 0.0f}, Row{1.0f, 0.0f}, Row{0.0f, 1.0f}}) {
        SCOPED_TRACE(row.before);
        bar->value = row.before;
        gear->CallByName("ChangeSliderValue");
        EXPECT_EQ(bar->value, row.after);
    }
}

} // namespace
} // namespace citybus::test
