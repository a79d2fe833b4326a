#include "recycled.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Each block carries its capacity in front, padded to keep the alignment of max_align_t.
const size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);
// Smaller blocks come from the C library's own pools, where they are cheap already.
const size_t kSmallest = size_t(64) << 10;
const size_t kKeptBytes = size_t(64) << 20;
const int kKeptBlocks = 16;

struct Kept {
    std::mutex lock;
    void* block[kKeptBlocks] = {};  // most recently kept last
    int count = 0;
    size_t bytes = 0;
};
Kept kept;

// A process forked while another thread keeps or takes a block starts with the lock free.
void hold() { kept.lock.lock(); }
void free_lock() { kept.lock.unlock(); }
void renew() { new (&kept.lock) std::mutex; }

const bool fork_safe = [] {
    pthread_atfork(hold, free_lock, renew);
    return true;
}();

size_t& capacity(void* block) { return *static_cast<size_t*>(block); }
void* user(void* block) { return static_cast<char*>(block) + kHeader; }
void* block_of(void* p) { return static_cast<char*>(p) - kHeader; }

// Takes block i off the list; returns it.
void* drop(int i)
{
    void* block = kept.block[i];
    kept.bytes -= capacity(block);
    for (int k = i + 1; k < kept.count; ++k) kept.block[k - 1] = kept.block[k];
    --kept.count;
    return block;
}

}  // namespace

void* recycled_take(size_t bytes, bool zeroed)
{
    (void)fork_safe;
    if (bytes > SIZE_MAX - kHeader) return nullptr;
    if (bytes >= kSmallest) {
        void* found = nullptr;
        {
            std::lock_guard<std::mutex> g(kept.lock);
            // The most recent block that fits without wasting more than half of it.
            for (int i = kept.count - 1; i >= 0 && !found; --i) {
                const size_t cap = capacity(kept.block[i]);
                if (cap >= bytes && cap / 2 <= bytes) found = drop(i);
            }
        }
        if (found) {
            if (zeroed) std::memset(user(found), 0, bytes);
            return user(found);
        }
    }
    void* block = zeroed ? std::calloc(1, kHeader + bytes) : std::malloc(kHeader + bytes);
    if (!block) return nullptr;
    capacity(block) = bytes;
    return user(block);
}

void recycled_give(void* p)
{
    if (!p) return;
    void* block = block_of(p);
    const size_t cap = capacity(block);
    if (recycled_keeps(cap)) {
        std::lock_guard<std::mutex> g(kept.lock);
        while (kept.count > 0 && (kept.count == kKeptBlocks || kept.bytes + cap > kKeptBytes)) std::free(drop(0));
        kept.block[kept.count++] = block;
        kept.bytes += cap;
        return;
    }
    std::free(block);
}

bool recycled_keeps(size_t bytes)
{
    return bytes >= kSmallest && bytes <= kKeptBytes;
}

void recycled_release()
{
    std::lock_guard<std::mutex> g(kept.lock);
    while (kept.count > 0) std::free(drop(0));
}
