/*
 * Caps malloc at one arena, which all threads then share.
 */
#include "app/HeapArenas.h"

#include <malloc.h>

namespace citybus {

void UseOneHeapArena() { mallopt(M_ARENA_MAX, 1); }

} // namespace citybus
