#include "menu/ShowcaseSpin.h"

#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace citybus::test {
namespace {

class ShowcaseSpinTest : public TestApp {};

// The store's bus turns while the store is shown and stands still while it is not, so a still
// menu draws nothing new.
TEST_F(ShowcaseSpinTest, TurnsOnlyWhileItsPanelIsShown) {
    BuildEmpty();
    GameObject& panel = Spawn("Store");
    ShowcaseSpin& spin = Spawn("Bus").AddComponent<ShowcaseSpin>();
    spin.shownWith = &panel;
    const glm::quat start = spin.GetGameObject().GetTransform().GetLocalRotation();

    panel.SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(spin.GetGameObject().GetTransform().GetLocalRotation(), start) << "hidden store: still";

    panel.SetActive(true);
    StepSeconds(1.0f);
    const float turned = glm::degrees(
        glm::angle(spin.GetGameObject().GetTransform().GetLocalRotation() * glm::inverse(start)));
    EXPECT_NEAR(turned, spin.degreesPerSecond, 1.0f) << "shown: turns at its rate";
}

} // namespace
} // namespace citybus::test
