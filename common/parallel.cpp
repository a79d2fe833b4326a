#include "parallel.h"

#include <cstdlib>
#include <exception>
#include <thread>

namespace {

// At most this many threads: the loops split here are bound by memory traffic past a few cores.
const unsigned kMaxThreads = 4;

// The processor count (at most kMaxThreads), or TFKIT_THREADS=n (1 .. kMaxThreads) when set, so
// that tests can compare one thread with several on any machine.
unsigned thread_count()
{
    if (const char* forced = std::getenv("TFKIT_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(forced, &end, 10);
        if (end != forced && *end == '\0' && v >= 1)
            return v < static_cast<long>(kMaxThreads) ? static_cast<unsigned>(v) : kMaxThreads;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : (n < kMaxThreads ? n : kMaxThreads);
}

}  // namespace

void parallel_ranges(size_t count, size_t min_steps, StepRange run, void* ctx)
{
    if (count == 0) return;
    if (min_steps < 1) min_steps = 1;
    size_t parts = count / min_steps;
    const unsigned threads = thread_count();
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
