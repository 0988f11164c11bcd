/*
 * Checks how touch controls turn a stored scheme number into the shared SteeringSettings flags,
 * and how those flags decide which steering widgets are visible. The stored preference is read
 * when the controls are enabled, while the flags are followed from frame to frame. The tests
 * therefore write the preference before an enable, but write the flags directly and step a frame.
 */
#include "platform/vehicle/VehicleTouchControls.h"
#include "platform/vehicle/SteeringSettings.h"
#include "state/PrefKeys.h"
#include "tests/support/TestApp.h"

#include <optional>

namespace citybus::test {
namespace {

using TouchControlsTest = TestApp;

TEST_F(TouchControlsTest, EachEnableAppliesTheStoredControllerScheme) {
    struct Case {
        const char* name;
        std::optional<int> stored; ///< nothing: the key is missing
        SteeringSettings before;
        SteeringSettings after;
    };
    // In the rows for 0 to 2 and the missing key, the flags before differ from those after, so an
    // enable that wrote nothing would fail. The rows for 3 and -1 expect the flags unchanged.
    const Case cases[] = {
        {"missing key reads 0: buttons", std::nullopt, {true, false}, {false, false}},
        {"0: buttons", 0, {false, true}, {false, false}},
        {"1: tilt", 1, {false, true}, {true, false}},
        {"2: wheel", 2, {true, false}, {false, true}},
        {"3 leaves them as they are", 3, {true, false}, {true, false}},
        {"-1 leaves them as they are", -1, {false, true}, {false, true}},
    };
    BuildEmpty();
    VehicleTouchControls& controls = Spawn("Controls").AddComponent<VehicleTouchControls>(keys::kController);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store per row, so "missing" really is missing.
        Application fresh(ApplicationOptions{1, false, true});
        fresh.GetSceneManager().Register("Drive", [&](Scene& scene) {
            // Created disabled, so that the preference and the starting flags can be set before
            // the enable under test.
            scene.CreateObject("Controls")
                .AddComponent<VehicleTouchControls>(keys::kController)
                .SetEnabled(false);
        });
        ASSERT_TRUE(fresh.LoadScene("Drive"));
        // This tests whether a value is present, not whether it is nonzero, so a stored 0 is
        // written and stays distinct from the missing key.
        if (c.stored) fresh.GetPrefs().SetInt(keys::kController, *c.stored);
        fresh.Slot<SteeringSettings>() = c.before;
        fresh.GetScene().FindByPath("Controls")->GetComponent<VehicleTouchControls>()->SetEnabled(true);
        EXPECT_EQ(fresh.Slot<SteeringSettings>().tiltSteering, c.after.tiltSteering);
        EXPECT_EQ(fresh.Slot<SteeringSettings>().wheelSteering, c.after.wheelSteering);
    }
    // A choice made while the controls are showing waits for their next enable.
    app.GetPrefs().SetInt(keys::kController, 1);
    EXPECT_FALSE(app.Slot<SteeringSettings>().tiltSteering);
    // Switched off first, since the component is already enabled and needs a new enable to read
    // the stored 1.
    controls.SetEnabled(false);
    controls.SetEnabled(true);
    EXPECT_TRUE(app.Slot<SteeringSettings>().tiltSteering);
}

TEST_F(TouchControlsTest, OnlyTheSchemesSteeringControlsShowAndTheyFollowTheSettings) {
    VehicleTouchControls* controls = nullptr;
    Build([&](Scene& s) {
        controls = &Add<VehicleTouchControls>(s, "Controls", nullptr);
        controls->schemeKey = keys::kController;
        controls->steerButtons = {&Object(s, "SteerLeft", &controls->GetGameObject()),
                                  &Object(s, "SteerRight", &controls->GetGameObject())};
        controls->steeringWheel = &Object(s, "SteeringWheel", &controls->GetGameObject());
    });
    struct Case {
        const char* name;
        SteeringSettings settings;
        bool buttons;
        bool wheel;
    };
    // Buttons need both flags clear, and the wheel flag wins over tilt.
    const Case cases[] = {
        {"buttons", {false, false}, true, false},
        {"tilt: neither", {true, false}, false, false},
        {"wheel", {false, true}, false, true},
        {"both set: the wheel", {true, true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set from outside while showing: the next frame follows.
        app.Slot<SteeringSettings>() = c.settings;
        StepFrames(1);
        // The lookup passes true because a row may expect the object to be hidden, and the result
        // is dereferenced without a null check.
        for (const char* button : {"Controls/SteerLeft", "Controls/SteerRight"})
            EXPECT_EQ(scene().FindByPath(button, true)->IsActiveSelf(), c.buttons) << button;
        EXPECT_EQ(scene().FindByPath("Controls/SteeringWheel", true)->IsActiveSelf(), c.wheel);
    }
    // Enabled again, the stored scheme shows at once, before any frame.
    app.GetPrefs().SetInt(keys::kController, 0);
    // The last row left both flags set, so the wheel is showing. The stored 0 must clear both
    // flags and swap the widgets during SetActive itself, as no frame is stepped before the
    // checks.
    controls->GetGameObject().SetActive(false);
    controls->GetGameObject().SetActive(true);
    EXPECT_TRUE(scene().FindByPath("Controls/SteerLeft", true)->IsActiveSelf());
    EXPECT_FALSE(scene().FindByPath("Controls/SteeringWheel", true)->IsActiveSelf());
}

} // namespace
} // namespace citybus::test
