#include "app/FreedHeap.h"

#include <malloc.h>

namespace citybus {

void FreedHeap::Tick() {
    if (++m_frames < kFramesBetweenLooks) return;
    m_frames = 0;
    // Free bytes count the same before and after a return (the pages go, the chunks stay): only
    // what was freed since is worth a walk of the heap.
    const std::size_t free = mallinfo2().fordblks;
    if (free < m_freeAfterReturn) m_freeAfterReturn = free;
    if (free - m_freeAfterReturn < kWorthReturning) return;
    malloc_trim(0);
    m_freeAfterReturn = free;
}

} // namespace citybus
