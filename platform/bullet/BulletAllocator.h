#pragma once

namespace citybus {

/// Points Bullet's aligned allocations at one that asks malloc for no more than each block needs.
/// Process-wide inside Bullet and the same every time, so calling it again changes nothing; it
/// must come before Bullet allocates anything, as every block is freed by the allocator set then.
void UseSnugBulletAllocator();

} // namespace citybus
