// Ordinary-heap memory of the library: the FFT's work blocks and twiddle tables, the only
// memory that does not come from a call's allocator. A test client may watch every block
// (heap_watch) to fail any of them and to report blocks still held after a call.
#ifndef TFKIT_HEAP_H
#define TFKIT_HEAP_H

#include <cstddef>

enum HeapUse {
    kHeapWork = 0,  // released before the routine that took it returns
    kHeapCache = 1  // a twiddle table, kept between calls within the cache's bound
};

// Null when the memory cannot be had.
void* heap_alloc(size_t bytes, HeapUse use);
void heap_free(void* p, HeapUse use);

// A watcher of the heap blocks: op 0 asks whether an allocation of `bytes` may go ahead
// (nonzero: fail it), op 1 reports the block p obtained, op 2 the block p about to be released.
typedef int (*HeapWatcher)(int op, void* p, size_t bytes, int use);
void heap_watch(HeapWatcher watcher);

#endif
