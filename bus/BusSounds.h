#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace citybus {

class Animator;
class AudioSource;
class VehicleController;

/// The bus's own sounds, each from what the bus does: the air brakes sigh when it comes to a
/// stop, the doors hiss open and thump shut with their animation, the alarm beeps in reverse, the
/// tyres squeal in a hard corner, a collision thuds as hard as the bus hit, and the horn.
class BusSounds : public ComponentOf<BusSounds> {
    CITYBUS_COMPONENT(BusSounds)
public:
    static constexpr float kMovingAbove = 2.5f;  ///< m/s; a stop counts once the bus went this fast
    static constexpr float kStoppedBelow = 0.5f; ///< m/s
    static constexpr float kSquealAbove = 3.5f;  ///< m/s² sideways
    static constexpr float kThudAbove = 1.0f;    ///< m/s closing speed

    // Scene contract.
    Ref<VehicleController> vehicle;
    Ref<Animator> doorAnimator; ///< bool "IsDoor": open
    Ref<AudioSource> airBrake;
    Ref<AudioSource> doorOpen;
    Ref<AudioSource> doorClose;
    Ref<AudioSource> reverseBeeper; ///< looping
    Ref<AudioSource> tyreSqueal;    ///< looping
    Ref<AudioSource> thud;
    Ref<AudioSource> horn; ///< looping; sounded by the driving keys while held

    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool m_armed = false; ///< moving since the last stop
    bool m_doorOpen = false;
    float m_squeal = 0.0f; ///< 0..1
};

} // namespace citybus
