// Call-scoped memory: every block and array made during a call is reclaimed when it ends, and
// the k-th allocation can be made to fail.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "state.h"

namespace mexhost {
namespace detail {

// One call state per thread: calls made from several threads at once do not meet.
CallState& state()
{
    static thread_local CallState s;
    return s;
}

void begin(const Options& opt)
{
    CallState& s = state();
    s = CallState();
    s.active = true;
    s.opt = opt;
}

void free_array(mxArray* a)
{
    if (a->re) add_bytes(-static_cast<long>(a->re_bytes));
    if (a->im) add_bytes(-static_cast<long>(a->im_bytes));
    std::free(a->re);
    std::free(a->im);
    delete a;
}

void end()
{
    CallState& s = state();
    for (auto& b : s.blocks) std::free(b.first);
    s.blocks.clear();
    for (auto& b : s.displaced) std::free(b.first);
    s.displaced.clear();
    for (auto& b : s.heap) std::free(b.first);
    s.heap.clear();
    for (mxArray* a : s.arrays) free_array(a);
    s.arrays.clear();
    s.active = false;
}

bool allocation_fails()
{
    CallState& s = state();
    if (!s.active) return false;
    ++s.alloc_count;
    return s.opt.fail_alloc > 0 && s.alloc_count == s.opt.fail_alloc;
}

void add_bytes(long delta)
{
    CallState& s = state();
    s.live_bytes += delta;
    if (s.live_bytes > s.peak_bytes) s.peak_bytes = s.live_bytes;
}

void note_misuse(const std::string& what)
{
    CallState& s = state();
    if (!s.misuse.empty()) s.misuse += "; ";
    s.misuse += what;
}

// The twiddle tables a module keeps between calls (its declared cache), by block: which module
// made it and how large it is. Process-wide, as the tables are.
struct CacheBlock {
    std::string module;
    size_t bytes;
};
static std::mutex cache_lock;
static std::map<void*, CacheBlock>& cache_blocks()
{
    static std::map<void*, CacheBlock> blocks;
    return blocks;
}

static std::mutex leak_lock;
static std::string& leak_log()
{
    static std::string log;
    return log;
}

void check_leaks()
{
    CallState& s = state();
    std::string found;
    auto add = [&found](const std::string& what) { found += (found.empty() ? "" : "; ") + what; };
    for (auto& b : s.displaced)
        add("leak: a block of " + std::to_string(b.second) + " bytes displaced by mxSetPr/mxSetPi was never freed");
    for (auto& b : s.heap)
        add("leak: a heap block of " + std::to_string(b.second) + " bytes is still held after the call");
    size_t cached = 0;
    {
        std::lock_guard<std::mutex> hold(cache_lock);
        for (auto& b : cache_blocks())
            if (b.second.module == s.module) cached += b.second.bytes;
    }
    if (cached > kCacheBound)
        add("leak: the twiddle cache holds " + std::to_string(cached) + " bytes after the call");
    if (found.empty()) return;
    note_misuse(found);
    std::lock_guard<std::mutex> hold(leak_lock);
    leak_log() += (s.module.empty() ? std::string("(library)") : s.module) + ": " + found + "\n";
}

mxArray* new_array(mxClassID cls, size_t m, size_t n, bool complex)
{
    size_t es = element_size(cls);
    size_t count = m * n;
    if (n != 0 && count / n != m) return nullptr;
    if (es != 0 && count > SIZE_MAX / es) return nullptr;
    size_t bytes = count * es;
    mxArray* a = new mxArray{cls, m, n, complex, false, false, nullptr, nullptr};
    if (es != 0) {
        a->re = std::calloc(count ? count : 1, es);
        a->im = complex ? std::calloc(count ? count : 1, es) : nullptr;
        if (!a->re || (complex && !a->im)) {
            std::free(a->re);
            std::free(a->im);
            delete a;
            return nullptr;
        }
        add_bytes(static_cast<long>(bytes) * (complex ? 2 : 1));
        a->re_bytes = bytes;
        a->im_bytes = complex ? bytes : 0;
    }
    if (state().active) state().arrays.insert(a);
    return a;
}

}  // namespace detail

size_t cache_bytes(const Module& mod)
{
    std::lock_guard<std::mutex> hold(detail::cache_lock);
    size_t total = 0;
    for (auto& b : detail::cache_blocks())
        if (b.second.module == mod.name) total += b.second.bytes;
    return total;
}

std::string take_leaks()
{
    std::lock_guard<std::mutex> hold(detail::leak_lock);
    std::string log;
    log.swap(detail::leak_log());
    return log;
}

}  // namespace mexhost

using namespace mexhost::detail;

extern "C" {

void* mxCalloc(mwSize n, mwSize size)
{
    if (allocation_fails()) return nullptr;
    if (size != 0 && n > SIZE_MAX / size) return nullptr;
    size_t bytes = n * size;
    void* p = std::calloc(bytes ? bytes : 1, 1);
    if (p && state().active) {
        state().blocks[p] = bytes;
        add_bytes(static_cast<long>(bytes));
    }
    return p;
}

void* mxMalloc(mwSize n)
{
    if (allocation_fails()) return nullptr;
    void* p = std::malloc(n ? n : 1);
    // The clients hand out whatever the memory held before; all bits set (each double reads as
    // a NaN) makes a module that reads what it never wrote give wrong numbers here too.
    if (p) std::memset(p, 0xFF, n);
    if (p && state().active) {
        state().blocks[p] = n;
        add_bytes(static_cast<long>(n));
    }
    return p;
}

void mxFree(void* p)
{
    if (!p) return;
    CallState& s = state();
    if (s.active) {
        auto it = s.blocks.find(p);
        if (it != s.blocks.end()) {
            add_bytes(-static_cast<long>(it->second));
            s.blocks.erase(it);
        } else if (s.displaced.erase(p) == 0) {
            note_misuse("mxFree of a block the host did not hand out");
            return;
        }
    }
    std::free(p);
}

}  // extern "C"

// The shared library's own heap memory (FFT work blocks and twiddle tables) reaches us through
// this hook: op 0 before an allocation (nonzero fails it, counted like any other allocation),
// op 1 with the block obtained, op 2 with a block about to be freed. use 1 marks the cache.
extern "C" int mexhost_heap_event(int op, void* p, size_t bytes, int use)
{
    CallState& s = state();
    switch (op) {
    case 0:
        return allocation_fails() ? 1 : 0;
    case 1:
        if (use == 1) {
            std::lock_guard<std::mutex> hold(cache_lock);
            cache_blocks()[p] = CacheBlock{s.module, bytes};
        } else if (s.active) {
            s.heap[p] = bytes;
            add_bytes(static_cast<long>(bytes));
        }
        return 0;
    default:
        if (use == 1) {
            std::lock_guard<std::mutex> hold(cache_lock);
            cache_blocks().erase(p);
        } else if (s.active) {
            auto it = s.heap.find(p);
            if (it != s.heap.end()) {
                add_bytes(-static_cast<long>(it->second));
                s.heap.erase(it);
            }
        }
        return 0;
    }
}
