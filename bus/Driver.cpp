/*
 * Plays the intro as a chain of delayed calls. The coroutine begun in Start finds the bus, sets
 * its cut-scene flag and schedules the walk; reaching the driver point then schedules the door and
 * both fade steps, all timed from that contact. FadeCameraOff switches this object off, so it has
 * to be the last step.
 */
#include "bus/Driver.h"

#include "bus/FadeCamera.h"
#include "bus/PlayerController.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"

#include <string_view>

namespace citybus {

namespace {

constexpr std::string_view kDriverPointName = "DriverPoint";
constexpr std::string_view kWalkingTrigger = "Walking";
constexpr std::string_view kDoorOpenTrigger = "DoorOpen";
constexpr std::string_view kIsTrue = "isTrue";

} // namespace

const InvokeTable& Driver::Invokables() const {
    using Of = InvokableOf<Driver>;
    static const InvokeTable table{
        Of::Of("Walking", &Driver::Walking),           Of::Of("DoorOpen", &Driver::DoorOpen),
        Of::Of("FadeCameraOn", &Driver::FadeCameraOn), Of::Of("FadeCameraOff", &Driver::FadeCameraOff),
        Of::Of("fadeImg_true", &Driver::fadeImg_true), Of::Of("fadeImg_false", &Driver::fadeImg_false)};
    return table;
}

void Driver::RemapReferences(const ReferenceMap& map) { driverAnim.Remap(map); }

void Driver::Start() { StartCoroutine(CutSceneDelay(), "CutSceneDelay"); }

Routine Driver::CutSceneDelay() {
    // A frame later, once route setup has switched the chosen bus on.
    co_await WaitForSeconds(0.0f);
    pController = GetScene().FindObjectOfType<PlayerController>();
    if (pController) pController->iSCutScene = true;
    cam = GetScene().FindObjectOfType<FadeCamera>();
    iSDoorClose = false;
    Invoke(&Driver::Walking, kWalkDelay);
    if (buttonCanvus) buttonCanvus->SetActive(false);
}

void Driver::OnTriggerEnter(Collider& other) {
    GameObject& point = other.GetGameObject();
    if (point.GetName() != kDriverPointName) return;
    // The point must have the seated driver as its first child.
    driver = &point.GetTransform().GetChild(0);
    if (driverAnim) driverAnim->SetTrigger(kDoorOpenTrigger);
    Invoke(&Driver::DoorOpen, kDoorDelay);
    Invoke(&Driver::FadeCameraOn, kFadeOnDelay);
    // Raised on contact, 1 s before the door call and 5 s before the intro ends.
    iSDoorClose = true;
    Invoke(&Driver::FadeCameraOff, kFadeOffDelay);
}

void Driver::Walking() {
    if (driverAnim) driverAnim->SetTrigger(kWalkingTrigger);
}

void Driver::DoorOpen() {
    if (pController) pController->BusDoorOpen();
}

void Driver::FadeCameraOn() {
    if (camFade) camFade->SetBool(kIsTrue, true);
}

void Driver::FadeCameraOff() {
    // Runs 3.8 s after FadeCameraOn (5.0 - 1.2), so the seated driver appears and the walking one
    // goes just as the fade is told to lift.
    if (driver) driver->GetGameObject().SetActive(true);
    if (camFade) camFade->SetBool(kIsTrue, false);
    GetGameObject().SetActive(false);
    if (FadeImg) FadeImg->SetActive(false);
}

} // namespace citybus
