#pragma once

#include "platform/Component.h"

#include <glm/vec3.hpp>
#include <vector>

namespace citybus {

/// One driving lane, a straight piece of the street the bus may be put back on, driven from `from`
/// towards `to`.
struct LaneSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

/// Keeps the bus out of dead ends: a bus upside down, on its side or below the ground for
/// `kStuckSeconds` is put back on the nearest lane, facing along it, at rest. `Recover` does the
/// same on demand (the R key, the pause panel's "Reset bus").
class BusRecovery : public ComponentOf<BusRecovery> {
    CITYBUS_COMPONENT(BusRecovery)
public:
    static constexpr float kStuckSeconds = 3.0f; ///< s of scaled time in a bad pose
    static constexpr float kTippedBelow = 0.5f;  ///< the roof's up component; lower is on its side
    static constexpr float kFallenBelow = -2.0f; ///< m; lower than this the bus is under the ground

    // Scene contract.
    std::vector<LaneSegment> lanes;
    float laneHeight = 0.0f; ///< m, the height of the bus's origin standing on the road

    const InvokeTable& Invokables() const override;
    void Update() override;

    /// Puts the bus on the nearest lane at rest; nothing while a cut-scene holds the bus.
    void Recover();
    /// Whether the bus is tipped over or below the ground now.
    bool InBadPose() const;

private:
    float m_badFor = 0.0f; ///< s in a bad pose
};

} // namespace citybus
