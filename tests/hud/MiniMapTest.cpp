/*
 * Checks the mini map: placing icons on the panel, keeping the registry of owners, timing the
 * passes, and moving the map camera with the bus. Owners enter the registry either through a
 * component that registers them during a stepped frame or through a direct call. DrawMapIcons then
 * runs one pass on demand, while the timing tests leave the controller to its own delay. A derived
 * fixture adds a tagged bus and puts the follower on the same camera.
 */
#include "hud/MiniMap.h"
#include "hud/MakeMapObject.h"
#include "hud/MiniMapController.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

#include "tests/support/TestApp.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

namespace citybus::test {
namespace {

constexpr float kMapFrame = 0.2f; // s

/// A square screen, a map camera 50 m above the origin looking down with a 90° view (so at
/// ground level the view spans −50..50 m in x and z), and a 200 × 100 px panel centred at
/// (300, 200): corners from (200, 150) to (400, 250).
class MiniMapTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        // Equal sides give an aspect of 1, so the view spans as far in x as in z.
        app.GetInput().SetScreenSize(800, 800);
        GameObject& cameraObject = Spawn("MapCamera");
        cameraObject.GetTransform().SetPosition({0, 50, 0});
        cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<Camera>();
        // From 50 m up, half the view at ground level is 50 × tan 45° = 50 m.
        camera->fieldOfView = 90.0f;

        GameObject& panelObject = Spawn("MiniMapPanel");
        panelObject.GetTransform().SetPosition({300, 200, 0});
        panel = &panelObject.AddComponent<RectTransform>();
        panel->size = {200, 100};
        controller = &panelObject.AddComponent<MiniMapController>();
        controller->mapCamera = camera;

        GameObject& iconObject = Spawn("Icon");
        iconObject.GetTransform().SetPosition({0, 0, 7}); // a pass must flatten it to z = 0
        iconTemplate = &iconObject.AddComponent<Image>();
    }

    // The record appears only after a frame has been stepped. Tests then address records by index
    // in the order the owners were spawned.
    GameObject& Owner(const glm::vec3& position) {
        GameObject& owner = Spawn("Owner");
        owner.GetTransform().SetPosition(position);
        owner.AddComponent<MakeMapObject>().iconImage = iconTemplate;
        return owner;
    }
    std::vector<MapObject>& Registry() { return MiniMapController::mapObjects(app); }
    // Uses at(), so a record that was never registered throws instead of reading past the end.
    glm::vec3 IconPosition(std::size_t record) {
        return Registry().at(record).icon->GetTransform().GetPosition();
    }

    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_LT(glm::distance(actual, expected), 1e-3f) << actual.x << ", " << actual.y << ", " << actual.z;
    }

    Camera* camera = nullptr;
    RectTransform* panel = nullptr;
    MiniMapController* controller = nullptr;
    Image* iconTemplate = nullptr;
};

TEST_F(MiniMapTest, IconsLieAtTheirOwnersViewPositionKeptTenInsideThePanel) {
    struct Row {
        const char* what;
        glm::vec3 owner;
        glm::vec3 icon;
    };
    // An owner at x = 25 lies at (25 + 50) / 100 = 0.75 of the view, so its icon goes to 0.75 ×
    // 200 + 200 = 350. The lower-left corner maps to (200, 150) and is pushed in by 10 to (210,
    // 160). An owner far to the right stops at 400 - 10 = 390.
    const Row rows[] = {
        {"lower-left view corner", {-50, 0, -50}, {210, 160, 0}},
        {"view centre", {0, 0, 0}, {300, 200, 0}},
        {"three quarters across", {25, 0, 0}, {350, 200, 0}},
        {"far right", {1000, 0, 0}, {390, 200, 0}},
        {"far up the map", {0, 0, 1000}, {300, 240, 0}},
        {"far left and down", {-1000, 0, -1000}, {210, 160, 0}},
    };
    for (const Row& row : rows)
        Owner(row.owner);
    StepFrames(1); // the owners register as they start
    ASSERT_EQ(Registry().size(), std::size(rows));
    // Called directly, so the test does not wait for the controller's delay to run out.
    controller->DrawMapIcons();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        ExpectNear(IconPosition(i), rows[i].icon);
        EXPECT_EQ(Registry()[i].icon->GetTransform().GetParent(), &controller->GetTransform());
    }
}

TEST_F(MiniMapTest, OwnersBehindOrAboveTheViewArePinnedInsideThePanel) {
    // The camera looks down from y = 50, so heights 60, 200 and 51 are behind it. The last owner
    // is only 0.01 m in front, where the perspective divide turns an offset of 10 into 10 / 0.01 =
    // 1000 half-views. Only the bounds are checked, not the exact place.
    const glm::vec3 owners[] = {{500, 60, 0}, {-30, 200, 40}, {0, 51, -300}, {10, 49.99f, 10}};
    for (const glm::vec3& position : owners)
        Owner(position);
    StepFrames(1);
    controller->DrawMapIcons();
    for (std::size_t i = 0; i < std::size(owners); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 icon = IconPosition(i);
        EXPECT_GE(icon.x, 210.0f);
        EXPECT_LE(icon.x, 390.0f);
        EXPECT_GE(icon.y, 160.0f);
        EXPECT_LE(icon.y, 240.0f);
        EXPECT_EQ(icon.z, 0.0f);
    }
}

TEST_F(MiniMapTest, PlacementScalesByOwnSizeOffsetsByWorldCornersAndClampsLowerBoundFirst) {
    // Scale 2: world corners (100, 100)..(500, 300), own size still 200 × 100.
    panel->GetTransform().SetLocalScale({2, 2, 1});
    Owner({0, 0, 0});
    StepFrames(1);
    controller->DrawMapIcons();
    // Own size gives 0.5 × 200 + 100 = 200 across; the scaled width of 400 would give 300, so the
    // two ways of measuring cannot be confused.
    ExpectNear(IconPosition(0), {0.5f * 200 + 100, 0.5f * 100 + 100, 0});

    // Narrower than both margins: the lower bound wins, (300, 200) ± 5 → (305, 205).
    panel->GetTransform().SetLocalScale({1, 1, 1});
    panel->size = {10, 10};
    controller->DrawMapIcons();
    // The panel now reaches from 295 to 305 across, so the lower bound is 305 and the upper one
    // 295. The unclamped 300 is below the lower bound and is raised to 305; applying the upper
    // bound afterwards would give 295.
    ExpectNear(IconPosition(0), {305, 205, 0});
}

TEST_F(MiniMapTest, OneOwnerRegisteredTwiceHasTwoIconsAndRemovalDropsBothKeepingTheRestInOrder) {
    GameObject& a = Spawn("A");
    GameObject& b = Spawn("B");
    GameObject& c = Spawn("C");
    // Owner a takes places 1 and 3, so its removal has to drop two records that are not
    // neighbours.
    for (GameObject* owner : {&b, &a, &c, &a})
        MiniMapController::RegisterMapObject(*owner, *iconTemplate);
    ASSERT_EQ(Registry().size(), 4u);
    EXPECT_NE(Registry()[1].icon.Get(), Registry()[3].icon.Get());
    EXPECT_EQ(Registry()[1].icon->GetTransform().GetParent(), nullptr) << "unparented until the first pass";
    // Held before the removal because the indexes shift: c moves from 2 to 1. A Ref tests false
    // once its object is gone, which is how the later checks tell destroyed icons from kept ones.
    const Ref<Image> bIcon = Registry()[0].icon;
    const Ref<Image> cIcon = Registry()[2].icon;
    const Ref<GameObject> aIconObjects[] = {&Registry()[1].icon->GetGameObject(),
                                            &Registry()[3].icon->GetGameObject()};

    MiniMapController::RemoveMapObject(a);
    ASSERT_EQ(Registry().size(), 2u);
    EXPECT_EQ(Registry()[0].owner.Get(), &b);
    EXPECT_EQ(Registry()[0].icon, bIcon);
    EXPECT_EQ(Registry()[1].owner.Get(), &c);
    EXPECT_EQ(Registry()[1].icon, cIcon);
    StepFrames(1); // destruction takes effect at the frame end
    for (const Ref<GameObject>& iconObject : aIconObjects)
        EXPECT_FALSE(iconObject) << "the icon's clone object goes with its image";
    EXPECT_TRUE(bIcon);
    EXPECT_TRUE(cIcon);
}

TEST_F(MiniMapTest, RecordsLiveWhileTheOwnerDoesDeactivatedOrNot) {
    GameObject& parked = Owner({0, 0, 0});
    GameObject& leaving = Owner({10, 0, 0});
    StepFrames(1);
    ASSERT_EQ(Registry().size(), 2u);
    // Hidden before it is moved, so the pass has to read a new position from an inactive owner.
    parked.SetActive(false);
    parked.GetTransform().SetPosition({25, 0, 0});
    controller->DrawMapIcons();
    ExpectNear(IconPosition(0), {350, 200, 0}); // still placed

    const Ref<Image> leavingIcon = Registry()[1].icon;
    // The owner is gone only after the following frame, and its record and icon must go with it.
    scene().Destroy(leaving);
    StepFrames(1);
    ASSERT_EQ(Registry().size(), 1u);
    EXPECT_EQ(Registry()[0].owner.Get(), &parked);
    EXPECT_FALSE(leavingIcon);

    // A fresh process starts with an empty registry.
    Application other(ApplicationOptions{1, false, true});
    // The first application still holds the parked owner's record, so an empty result shows that
    // registries are kept per application.
    EXPECT_TRUE(MiniMapController::mapObjects(other).empty());
}

TEST_F(MiniMapTest, PassesComeEveryHalfSecondOfScaledTime) {
    GameObject& owner = Owner({-50, 0, 0});
    std::vector<int> passFrames;
    // Starts at the template's position, where a new clone stays until its first pass; frames
    // without a pass therefore show no change.
    glm::vec3 last = iconTemplate->GetTransform().GetPosition();
    for (int frame = 1; frame <= 9; ++frame) {
        // The owner moves 5 m a frame, so each pass puts the icon somewhere new: x is 230 on frame
        // 3, 260 on frame 6 and 290 on frame 9. A pass that left the icon in place would go
        // unseen.
        owner.GetTransform().SetPosition({-50.0f + 5.0f * static_cast<float>(frame), 0, 0});
        StepFrames(1, kMapFrame);
        const glm::vec3 now = IconPosition(0);
        if (now != last) {
            passFrames.push_back(frame);
            // The delay goes 0.5, 0.3, 0.1, then about -0.1. Carrying that overshoot would restart
            // it near 0.4.
            EXPECT_EQ(controller->updateDelay, 0.5f) << "overshoot is dropped, not carried";
        }
        last = now;
    }
    EXPECT_EQ(passFrames, (std::vector<int>{3, 6, 9})) << "0.3, 0.1, below 0: overshoot is dropped";
}

class MiniMapCameraTest : public MiniMapTest {
protected:
    void SetUp() override {
        // The base set-up must run first, because the follower is added to the camera it creates.
        MiniMapTest::SetUp();
        bus = &Spawn("Bus");
        bus->SetTag("Player");
        // A height unlike the camera's 50, so a camera that copied the bus's y would be noticed.
        bus->GetTransform().SetPosition({10, 3, 20});
        follow = &camera->GetGameObject().AddComponent<MiniMap>();
    }
    GameObject* bus = nullptr;
    MiniMap* follow = nullptr;
};

TEST_F(MiniMapCameraTest, CameraSitsAboveTheBusAtItsOwnHeightAndTurnsWithIt) {
    StepFrames(1);
    const Transform& view = camera->GetTransform();
    ExpectNear(view.GetPosition(), {10, 50, 20});
    ExpectNear(view.Forward(), {0, -1, 0});
    ExpectNear(view.Up(), bus->GetTransform().Forward());
    const glm::vec3 upBefore = view.Up();

    bus->GetTransform().SetPositionAndRotation({-5, 8, 2}, Transform::QuatFromEuler({0, 90, 0}));
    StepFrames(1);
    ExpectNear(view.GetPosition(), {-5, 50, 2});
    ExpectNear(view.Forward(), {0, -1, 0});
    ExpectNear(view.Up(), bus->GetTransform().Forward()); // the bus's forward points up the map
    // The angle between the old and new up vectors must equal the bus's quarter turn.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(upBefore, view.Up()))), 90.0f, 1e-3f);
}

TEST_F(MiniMapCameraTest, FrozenTimeKeepsIconsStillWhileTheCameraFollows) {
    Owner({-50, 0, 0});
    // Three frames of 0.2 s use up the 0.5 s delay, so the icon has been placed once before time
    // is slowed.
    StepFrames(3, kMapFrame); // first pass
    const glm::vec3 icon = IconPosition(0);
    // Ten frames now add only 10 × 0.2 × 0.000001 = 0.000002 s of scaled time, so no further pass
    // falls due. The camera must still reach the bus, so its movement cannot depend on scaled
    // time.
    app.GetTime().SetTimeScale(0.000001f);
    bus->GetTransform().SetPosition({30, 3, -40});
    Registry()[0].owner->GetTransform().SetPosition({20, 0, 20});
    StepFrames(10, kMapFrame);
    EXPECT_EQ(IconPosition(0), icon);
    ExpectNear(camera->GetTransform().GetPosition(), {30, 50, -40});
}

} // namespace
} // namespace citybus::test
