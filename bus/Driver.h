#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace citybus {

class Animator;
class FadeCamera;
class PlayerController;

/// The intro of a drive: puts the bus into cut-scene mode and walks the driver to it. At the
/// "DriverPoint" volume by the door it opens the door, fades the screen, swaps the walking driver
/// for the seated one (child 0 of "DriverPoint") and raises `iSDoorClose`, on which the bus hands
/// the controls back.
class Driver : public ComponentOf<Driver> {
    CITYBUS_COMPONENT(Driver)
public:
    static constexpr float kWalkDelay = 1.0f;    ///< s from finding the bus to the first step
    static constexpr float kDoorDelay = 1.0f;    ///< s from the arrival to the bus door opening
    static constexpr float kFadeOnDelay = 1.2f;  ///< s from the arrival to the fade
    static constexpr float kFadeOffDelay = 5.0f; ///< s from the arrival to the end of the intro

    // Scene contract.
    Ref<Animator> driverAnim;     ///< the walking driver's; triggers "Walking" and "DoorOpen"
    Ref<Animator> camFade;        ///< the fade's; bool "isTrue"
    Ref<GameObject> buttonCanvus; ///< hidden for the intro
    Ref<GameObject> FadeImg;      ///< hidden when the intro ends

    // Run-time state.
    bool iSDoorClose = false; ///< raised at the bus; the bus lowers it
    Ref<Transform> driver;    ///< the seated driver, shown when the intro ends
    Ref<PlayerController> pController;
    Ref<FadeCamera> cam;

    const InvokeTable& Invokables() const override;
    void RemapReferences(const ReferenceMap& map) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    Routine CutSceneDelay();
    void Walking();
    void DoorOpen();
    void FadeCameraOn();
    void FadeCameraOff();
    // Scene content may call these by name; they change nothing.
    void fadeImg_true() {}
    void fadeImg_false() {}
};

} // namespace citybus
