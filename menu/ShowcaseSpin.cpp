/*
 * Adds a small turn to the object's rotation on each Update, in step with real elapsed time.
 */
#include "menu/ShowcaseSpin.h"

#include "platform/Application.h"
#include "platform/GameObject.h"

#include <glm/gtc/quaternion.hpp>

namespace citybus {

void ShowcaseSpin::Update() {
    // With shownWith unset there is no such condition and the object keeps turning.
    if (shownWith && !shownWith->IsActiveInHierarchy()) return;
    Transform& transform = GetGameObject().GetTransform();
    // At 12 degrees a second, a frame of 0.05 s gives 0.6 degrees.
    const float step = degreesPerSecond * GetApp().GetTime().GetUnscaledDeltaTime();
    transform.SetLocalRotation(transform.GetLocalRotation() *
                               glm::angleAxis(glm::radians(step), glm::vec3(0, 1, 0)));
}

} // namespace citybus
