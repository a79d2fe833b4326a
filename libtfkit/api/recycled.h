// Heap blocks that are kept for the next call instead of going back to the system. The C
// library maps every large block afresh and unmaps it when it is freed, so each call would
// fault its working memory in again, page by page (a delfo call at N = 1024 spent two thirds of
// its time so); a MEX client's allocator keeps such memory for the next call, and so does this.
#ifndef TFKIT_RECYCLED_H
#define TFKIT_RECYCLED_H

#include <cstddef>

// bytes from a kept block when one fits, else from the heap; null when none can be had.
void* recycled_take(size_t bytes, bool zeroed);
// Keeps a block from recycled_take (up to 64 MiB of them in all), or frees it.
void recycled_give(void* p);
// Whether a block of this many bytes may be kept when it is given back.
bool recycled_keeps(size_t bytes);
// Frees every kept block.
void recycled_release();

#endif
