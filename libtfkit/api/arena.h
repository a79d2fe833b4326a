// Working memory from another allocator that is all given back when a call ends. The
// computations leave some of their blocks for the client to reclaim, as a MEX client does at
// the end of every call; outside a MEX client the arena does it.
#ifndef TFKIT_ARENA_H
#define TFKIT_ARENA_H

#include "context.h"

struct ArenaBlock;

struct Arena {
    Allocator base;
    ArenaBlock* head;  // the blocks still held, most recent first
};

// An allocator whose blocks come from arena->base and are listed in the arena.
Allocator arena_allocator(Arena* arena);

// Gives back every block still held.
void arena_release(Arena* arena);

// The C heap, its large blocks kept for the next call (recycled.h).
Allocator heap_allocator();

#endif
