// Ordinary-heap memory of the shared library: the FFT's work blocks and twiddle tables, the
// only memory that does not come from the client. Our test host sees every block through a
// weak hook (absent in a real client), so it can fail any of them and report blocks still held
// after a call.
#ifndef TOOLBOX_HEAP_H
#define TOOLBOX_HEAP_H

#include <cstddef>

enum HeapUse {
    kHeapWork = 0,  // released before the routine that took it returns
    kHeapCache = 1  // a twiddle table, kept between calls within the cache's bound
};

// Null when the memory cannot be had.
void* heap_alloc(size_t bytes, HeapUse use);
void heap_free(void* p, HeapUse use);

#endif
