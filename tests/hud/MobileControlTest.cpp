/*
 * Checks how a control scheme is chosen and taken up. The chooser stores the pick as a preference
 * and shows one mark for it; the touch controls read that preference when they are enabled and
 * write the result into steering settings shared through the application. The preference is the
 * only link between the two, so a pick made while the controls are showing has no effect until
 * they are switched off and on.
 */
#include "hud/MobileControl.h"
#include "platform/PreferenceStore.h"
#include "platform/vehicle/SteeringSettings.h"
#include "platform/vehicle/VehicleTouchControls.h"
#include "platform/widgets/Button.h"
#include "state/PrefKeys.h"

#include "tests/support/TestApp.h"

#include <string>
#include <vector>

namespace citybus::test {
namespace {

class MobileControlTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        chooser = &Spawn("Controls").AddComponent<MobileControl>();
        for (int i = 0; i < MobileControl::kSchemeCount; ++i)
            chooser->SelectImages.emplace_back(&Spawn("Mark" + std::to_string(i)));
        StepFrames(1);
    }
    std::vector<bool> Marks() const {
        std::vector<bool> shown;
        for (const Ref<GameObject>& mark : chooser->SelectImages)
            shown.push_back(mark->IsActiveSelf());
        return shown;
    }
    PreferenceStore& prefs() { return app.GetPrefs(); }

    MobileControl* chooser = nullptr;
};

TEST_F(MobileControlTest, EachSchemeButtonStoresItsSchemeAndShowsOnlyItsMark) {
    // Scheme 0 comes after 1, so it has to overwrite a stored 1 and cannot pass just because the
    // key is unset.
    for (int scheme : {1, 0, 2}) {
        SCOPED_TRACE(scheme);
        Button& button = Spawn("Scheme" + std::to_string(scheme)).AddComponent<Button>();
        // The click reaches the chooser through the method's name with the scheme as its argument,
        // so the binding is tested too.
        button.Bind(*chooser, "ChangeController", scheme);
        button.Click();
        EXPECT_EQ(prefs().GetInt(keys::kController), scheme);
        std::vector<bool> expected(MobileControl::kSchemeCount, false);
        expected[static_cast<std::size_t>(scheme)] = true;
        EXPECT_EQ(Marks(), expected);
    }
}

TEST_F(MobileControlTest, AnIndexOutsideTheSchemesChangesNothing) {
    // Gives a mixed pattern that neither showing all marks nor showing a single one would leave
    // intact.
    chooser->SelectImages[1]->SetActive(false);
    // 3 is the first index past the end and -1 the last one before the start.
    for (int index : {3, -1}) {
        SCOPED_TRACE(index);
        chooser->ChangeController(index);
        EXPECT_FALSE(prefs().HasKey(keys::kController));
        EXPECT_EQ(Marks(), (std::vector<bool>{true, false, true}));
    }
}

TEST_F(MobileControlTest, TheOnScreenControlsTakeAChoiceAtTheirNextEnable) {
    SteeringSettings& steering = app.Slot<SteeringSettings>();
    // Both flags start on, so the controls have to clear them when no key is stored.
    steering = {true, true};
    // Adding the component enables it, so the settings can be read without stepping a frame.
    VehicleTouchControls& controls =
        Spawn("TouchControls").AddComponent<VehicleTouchControls>(keys::kController);
    EXPECT_FALSE(steering.tiltSteering) << "no key: steering buttons";
    EXPECT_FALSE(steering.wheelSteering);

    chooser->ChangeController(1);
    EXPECT_FALSE(steering.tiltSteering) << "not while they are showing";
    steering.wheelSteering = true; // as a wheel scheme would have left it
    controls.SetEnabled(false);
    controls.SetEnabled(true);
    EXPECT_TRUE(steering.tiltSteering);
    EXPECT_FALSE(steering.wheelSteering);
}

} // namespace
} // namespace citybus::test
