/*
 * Each block goes through malloc or free, and an installed watcher is asked before every
 * allocation and told of each block obtained and released.
 */
#include "heap.h"

#include <atomic>
#include <cstdlib>

static std::atomic<HeapWatcher> watcher{nullptr};

void heap_watch(HeapWatcher w)
{
    watcher.store(w, std::memory_order_release);
}

void* heap_alloc(size_t bytes, HeapUse use)
{
    const HeapWatcher w = watcher.load(std::memory_order_acquire);
    // A nonzero answer fails the allocation without calling malloc.
    if (w && w(0, nullptr, bytes, use)) return nullptr;
    void* p = std::malloc(bytes);
    if (p && w) w(1, p, bytes, use);
    return p;
}

void heap_free(void* p, HeapUse use)
{
    if (!p) return;
    if (const HeapWatcher w = watcher.load(std::memory_order_acquire)) w(2, p, 0, use);
    std::free(p);
}
