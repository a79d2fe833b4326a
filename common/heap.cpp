#include "heap.h"

#include <cstdlib>

// Defined by our test host only; op 0 asks whether an allocation of `bytes` may go ahead (nonzero:
// fail it), op 1 reports the block p obtained, op 2 the block p about to be released.
extern "C" int mexhost_heap_event(int op, void* p, size_t bytes, int use) __attribute__((weak));

void* heap_alloc(size_t bytes, HeapUse use)
{
    if (mexhost_heap_event && mexhost_heap_event(0, nullptr, bytes, use)) return nullptr;
    void* p = std::malloc(bytes);
    if (p && mexhost_heap_event) mexhost_heap_event(1, p, bytes, use);
    return p;
}

void heap_free(void* p, HeapUse use)
{
    if (!p) return;
    if (mexhost_heap_event) mexhost_heap_event(2, p, 0, use);
    std::free(p);
}
