#pragma once

#include "platform/Component.h"

#include <memory>

namespace citybus {

class Texture2D;

/// A full-screen black overlay whose opacity moves 0.2 per second toward opaque while
/// `IsFadeOn` is set and toward clear while it is not; a full fade takes 5 s either way.
class FadeCamera : public ComponentOf<FadeCamera> {
    CITYBUS_COMPONENT(FadeCamera)
public:
    static constexpr float kFadeRate = 0.2f; ///< opacity per second of scaled time

    // Run-time state; no component writes it, scene content decides.
    bool IsFadeOn = false; ///< true fades toward opaque

    /// A copy makes its own texture when it starts.
    FadeCamera() = default;
    FadeCamera(const FadeCamera& other)
        : ComponentOf(other), IsFadeOn(other.IsFadeOn), _alpha(other._alpha) {}

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void Paint();

    float _alpha = 0.0f; ///< 0 clear .. 1 opaque
    std::shared_ptr<Texture2D> _texture;
};

} // namespace citybus
