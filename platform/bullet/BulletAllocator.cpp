#include "platform/bullet/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace citybus {

namespace {

// Bullet's default pads every block by its alignment and a pointer to the real start, so a 56-byte
// tree node (two per child of a compound) takes a 96-byte malloc chunk; malloc's blocks are
// already aligned for all but the rare larger alignment, and then take 64.
void* AllocateSnug(std::size_t size, int alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Zeroed, as Bullet's own blocks are: nothing may read differently.
    if (align <= alignof(std::max_align_t)) return std::calloc(1, size);
    void* block = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (block) std::memset(block, 0, size);
    return block;
}

void FreeSnug(void* block) { std::free(block); }

} // namespace

void UseSnugBulletAllocator() { btAlignedAllocSetCustomAligned(AllocateSnug, FreeSnug); }

} // namespace citybus
