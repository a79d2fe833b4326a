/*
 * Hands out blocks from a base allocator, each with a hidden header in front that links it into a
 * doubly linked list headed at the arena, most recent first, so that arena_release can give back
 * every block still held. arena_take enlarges each request by the header and returns the address
 * just past it. arena_give steps back over the header to unlink the block before passing it to the
 * base allocator. heap_allocator keeps no list and draws from the recycled heap.
 */
#include "arena.h"

#include "recycled.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Each block is preceded by its links, padded so that the block keeps the alignment of max_align_t.
struct ArenaBlock {
    ArenaBlock* prev;
    ArenaBlock* next;
};

namespace {

// Rounds the links up to a multiple of max_align_t's alignment, e.g. 16 bytes of links at
// alignment 16 give (16 + 15) / 16 * 16 = 16.
const size_t kHeader = (sizeof(ArenaBlock) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                       alignof(std::max_align_t);

void* arena_take(void* self, size_t count, size_t size, int zeroed)
{
    Arena* a = static_cast<Arena*>(self);
    // Rejects a count whose bytes plus the header would wrap around size_t.
    if (size != 0 && count > (SIZE_MAX - kHeader) / size) return nullptr;
    const size_t bytes = count * size + kHeader;
    void* raw = a->base.take(a->base.self, bytes, 1, zeroed);
    if (!raw) return nullptr;
    ArenaBlock* b = static_cast<ArenaBlock*>(raw);
    b->prev = nullptr;
    b->next = a->head;
    if (a->head) a->head->prev = b;
    a->head = b;
    return static_cast<char*>(raw) + kHeader;
}

void arena_give(void* self, void* p)
{
    if (!p) return;
    Arena* a = static_cast<Arena*>(self);
    // Only valid for a pointer that arena_take of this same arena returned.
    ArenaBlock* b = reinterpret_cast<ArenaBlock*>(static_cast<char*>(p) - kHeader);
    if (b->prev)
        b->prev->next = b->next;
    else
        a->head = b->next;
    if (b->next) b->next->prev = b->prev;
    a->base.give(a->base.self, b);
}

void* heap_take(void*, size_t count, size_t size, int zeroed)
{
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    // A zero-byte request still gets a block of its own, as the clients' allocators give.
    return recycled_take(count * size, zeroed != 0);
}

void heap_give(void*, void* p)
{
    recycled_give(p);
}

}  // namespace

Allocator arena_allocator(Arena* arena)
{
    return Allocator{arena, arena_take, arena_give};
}

void arena_release(Arena* arena)
{
    while (arena->head) {
        ArenaBlock* b = arena->head;
        arena->head = b->next;
        arena->base.give(arena->base.self, b);
    }
}

Allocator heap_allocator()
{
    return Allocator{nullptr, heap_take, heap_give};
}
