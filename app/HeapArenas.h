#pragma once

namespace citybus {

/// Keeps every thread's allocations in the one heap. Left alone, the C library gives each thread
/// that allocates its own heap arena, and what a worker frees (the content's parse, a scene's
/// build, the font's rasterising) stays resident beside the main heap instead of being reused:
/// several MB in all. The game's threads allocate little once it runs, so sharing costs nothing.
/// Call first thing in main, before any thread starts.
void UseOneHeapArena();

} // namespace citybus
