#include "parallel.h"

#include <exception>
#include <thread>

namespace {

// At most this many threads: the loops split here are bound by memory traffic past a few cores.
const unsigned kMaxThreads = 4;

// The threads asked for (1 .. kMaxThreads), or the processor count (at most kMaxThreads) for 0.
unsigned thread_count(int asked)
{
    if (asked >= 1) return asked < static_cast<int>(kMaxThreads) ? static_cast<unsigned>(asked) : kMaxThreads;
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : (n < kMaxThreads ? n : kMaxThreads);
}

}  // namespace

void parallel_ranges(int asked, size_t count, size_t min_steps, StepRange run, void* ctx)
{
    if (count == 0) return;
    if (min_steps < 1) min_steps = 1;
    size_t parts = count / min_steps;
    const unsigned threads = thread_count(asked);
    if (parts > threads) parts = threads;
    if (parts <= 1) {
        run(ctx, 0, count);
        return;
    }
    std::thread helpers[kMaxThreads];
    size_t begin[kMaxThreads + 1];
    for (size_t p = 0; p <= parts; ++p) begin[p] = count * p / parts;
    for (size_t p = 1; p < parts; ++p) {
        try {
            helpers[p] = std::thread(run, ctx, begin[p], begin[p + 1]);
        } catch (const std::exception&) {
            // No thread (no resources for one): its range runs on this thread below.
        }
    }
    run(ctx, begin[0], begin[1]);
    for (size_t p = 1; p < parts; ++p) {
        if (helpers[p].joinable())
            helpers[p].join();
        else
            run(ctx, begin[p], begin[p + 1]);
    }
}
