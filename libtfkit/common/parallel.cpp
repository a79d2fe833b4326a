#include "parallel.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// At most this many threads: the loops split here are bound by memory traffic past a few cores.
const unsigned kMaxThreads = 4;
// At most this many ranges a thread: a thread that the machine slows down then leaves more of
// them to the others.
const unsigned kMaxRangesEach = 4;

// The threads asked for (1 .. kMaxThreads), or the processor count (at most kMaxThreads) for 0.
// The count is read once: the C library reads it from a file each time it is asked.
unsigned thread_count(int asked)
{
    if (asked >= 1) return asked < static_cast<int>(kMaxThreads) ? static_cast<unsigned>(asked) : kMaxThreads;
    static const unsigned processors = [] {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : (n < kMaxThreads ? n : kMaxThreads);
    }();
    return processors;
}

// One set of helper threads for the library, started when a loop first needs them and reused by
// every call after. It serves one loop at a time: a loop that finds it busy (another thread's
// call) runs on its own thread. The caller takes ranges too, so a loop never waits on a helper
// that has not started yet.
struct Pool {
    std::mutex lock;
    std::condition_variable wake, idle;
    std::vector<std::thread> helpers;
    bool stopping = false;
    bool busy = false;
    // The loop being served.
    StepRange run = nullptr;
    void* ctx = nullptr;
    size_t bounds[kMaxThreads * kMaxRangesEach + 1] = {};
    size_t parts = 0, next = 0;
    // Threads in the loop (the caller first) and the most it takes: each has its own slot,
    // 0 .. most-1, for the working memory its ranges share.
    unsigned joined = 0, most = 0;
    unsigned long alerts = 0;  // counts parallel_alert's calls
    std::atomic<size_t> finished{0};
    // Counts loops, so that a helper takes part in each once at most; read without the lock by
    // helpers that watch for the next loop.
    std::atomic<unsigned long> loop{0};
};
Pool pool;

// Waking a sleeping thread takes tens to hundreds of microseconds on a virtual machine, as long
// as a slice of many loops. So a helper that has served a loop watches for the next one for a
// while before it sleeps (a module's loops come in runs, a column transform apart), and a caller
// that has run its ranges watches for the helpers' last ones to end. Both give the processor
// away between looks, so that a thread that has work on the same processor is not held up.
const std::chrono::microseconds kHelperWatch(1000);
const std::chrono::microseconds kCallerWatch(2000);

// Whether ready() turned true within `watch`, looking again and again.
template <typename Ready>
bool watch_for(std::chrono::microseconds watch, const Ready& ready)
{
    const auto until = std::chrono::steady_clock::now() + watch;
    for (unsigned k = 0;; ++k) {
        if (ready()) return true;
        if (k % 16 == 15 && std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
}

// Takes the next range of the current loop and runs it; false when none is left.
bool take_range(std::unique_lock<std::mutex>& held, unsigned slot)
{
    if (pool.next >= pool.parts) return false;
    const size_t p = pool.next++;
    const StepRange run = pool.run;
    void* ctx = pool.ctx;
    const size_t begin = pool.bounds[p], end = pool.bounds[p + 1];
    held.unlock();
    run(ctx, begin, end, slot);
    held.lock();
    if (pool.finished.fetch_add(1) + 1 == pool.parts) pool.idle.notify_all();
    return true;
}

void serve()
{
    std::unique_lock<std::mutex> held(pool.lock);
    unsigned long served = 0, seen = 0;
    for (;;) {
        if (pool.loop.load() == served) {
            held.unlock();
            watch_for(kHelperWatch, [&] { return pool.loop.load(std::memory_order_relaxed) != served; });
            held.lock();
        }
        pool.wake.wait(held, [&] { return pool.stopping || pool.loop != served || pool.alerts != seen; });
        if (pool.stopping) return;
        if (pool.loop == served) {  // a call's early call: watch again
            seen = pool.alerts;
            continue;
        }
        served = pool.loop;
        if (!pool.busy || pool.joined >= pool.most) continue;  // over, or it has the threads it asked for
        const unsigned slot = pool.joined++;
        while (take_range(held, slot)) {
        }
    }
}

// Makes sure `wanted` helpers run; fewer when threads cannot be started (their ranges then run
// on the callers' threads).
void start_helpers(size_t wanted)
{
    while (pool.helpers.size() < wanted) {
        try {
            pool.helpers.emplace_back(serve);
        } catch (const std::exception&) {
            return;
        }
    }
}

// A process forked while the pool exists has none of its threads: the child starts afresh, with
// new locks (the parent's may have been held by a thread that does not exist in the child).
void hold_pool() { pool.lock.lock(); }
void free_pool() { pool.lock.unlock(); }
void renew_pool()
{
    // The helpers' thread objects belong to threads the child does not have: left, not joined.
    new (&pool.helpers) std::vector<std::thread>();
    new (&pool.lock) std::mutex();
    new (&pool.wake) std::condition_variable();
    new (&pool.idle) std::condition_variable();
    pool.busy = false;
    pool.stopping = false;
    pool.parts = pool.next = 0;
    pool.finished = 0;
}

const bool fork_safe = [] {
    pthread_atfork(hold_pool, free_pool, renew_pool);
    return true;
}();

// The helpers end with the library (a client clearing a module unloads it).
struct PoolEnd {
    ~PoolEnd() { parallel_stop(); }
} pool_end;

}  // namespace

void parallel_stop()
{
    std::vector<std::thread> ending;
    {
        std::lock_guard<std::mutex> held(pool.lock);
        pool.stopping = true;
        ending.swap(pool.helpers);
    }
    pool.wake.notify_all();
    for (std::thread& t : ending)
        if (t.joinable()) t.join();
    std::lock_guard<std::mutex> held(pool.lock);
    pool.stopping = false;
}

// The ranges of a loop: count / min_steps, at most `each` for every thread asked for, at least 1
// (each = 1: the threads the loop runs on).
static size_t parts_of(int asked, size_t count, size_t min_steps, unsigned each = 1)
{
    if (min_steps < 1) min_steps = 1;
    size_t parts = count / min_steps;
    const size_t most = static_cast<size_t>(thread_count(asked)) * each;
    if (parts > most) parts = most;
    return parts < 1 ? 1 : parts;
}

void parallel_alert(const Context& ctx, size_t count, size_t min_steps)
{
    const size_t threads = parts_of(ctx.settings.threads, count, min_steps);
    if (threads <= 1) return;
    {
        std::lock_guard<std::mutex> held(pool.lock);
        if (pool.busy) return;
        start_helpers(threads - 1);
        ++pool.alerts;
    }
    pool.wake.notify_all();
}

size_t parallel_slots(const Context& ctx, size_t count, size_t min_steps)
{
    return parts_of(ctx.settings.threads, count, min_steps);
}

void parallel_ranges(int asked, size_t count, size_t min_steps, StepRange run, void* ctx)
{
    (void)fork_safe;
    if (count == 0) return;
    const size_t threads = parts_of(asked, count, min_steps);
    const size_t parts = threads <= 1 ? 1 : parts_of(asked, count, min_steps, kMaxRangesEach);
    std::unique_lock<std::mutex> held(pool.lock, std::defer_lock);
    if (threads > 1) held.lock();
    if (threads <= 1 || pool.busy) {
        // One thread, or the pool serves another call: everything on this thread, in the same
        // ranges (each step is the same arithmetic whoever runs it).
        if (held.owns_lock()) held.unlock();
        for (size_t p = 0; p < parts; ++p) run(ctx, count * p / parts, count * (p + 1) / parts, 0);
        return;
    }
    start_helpers(threads - 1);
    pool.busy = true;
    pool.run = run;
    pool.ctx = ctx;
    pool.parts = parts;
    pool.next = 0;
    pool.finished = 0;
    pool.joined = 1;
    pool.most = static_cast<unsigned>(threads);
    ++pool.loop;
    for (size_t p = 0; p <= parts; ++p) pool.bounds[p] = count * p / parts;
    pool.wake.notify_all();
    while (take_range(held, 0)) {
    }
    if (pool.finished.load() != pool.parts) {
        held.unlock();
        watch_for(kCallerWatch, [] { return pool.finished.load(std::memory_order_relaxed) == pool.parts; });
        held.lock();
    }
    pool.idle.wait(held, [] { return pool.finished == pool.parts; });
    pool.busy = false;
    pool.run = nullptr;
    pool.parts = 0;
}
