#pragma once

#include <cstddef>

namespace citybus {

/// Gives the heap's free pages back to the system once a good deal has been freed since the last
/// time. A scene's start frees much at once (the driver's compiles for its first draws, the
/// build's scratch); left alone, those pages stay resident until the heap grows into them again,
/// and what the scene allocates next lands beside them instead of in them.
class FreedHeap {
public:
    /// Cheap enough for every frame: the heap is looked at every `kFramesBetweenLooks` calls.
    void Tick();

    static constexpr int kFramesBetweenLooks = 60;
    static constexpr std::size_t kWorthReturning = 1u << 20; ///< bytes freed since the last return

private:
    int m_frames = 0;
    std::size_t m_freeAfterReturn = 0; ///< free bytes the heap kept after the last return
};

} // namespace citybus
