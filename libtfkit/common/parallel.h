// Splitting a loop of independent steps over a few threads of one pool, started once. Each step writes its own elements
// with the same arithmetic whatever the split, so the results are the same bits on one thread
// or several. The threads run only module arithmetic: never a call into the client, which is
// not safe from a second thread, and all of them have finished when parallel_for returns.
//
// The threads are as the call's settings say (1: everything on the caller's thread; 0: as many
// as the processors), at most four.
#ifndef TFKIT_PARALLEL_H
#define TFKIT_PARALLEL_H

#include <atomic>
#include <cstddef>

#include "context.h"
#include "messages.h"

// Steps [begin, end) of a loop, run by the thread of the given slot (below the loop's thread
// count; 0 is the caller's); ctx is the caller's.
typedef void (*StepRange)(void* ctx, size_t begin, size_t end, unsigned slot);

// Runs steps 0 .. count-1 in contiguous ranges, up to four a thread, each range at least
// min_steps long (so that a short loop stays on the caller's thread); the threads take the
// ranges in turn, so one that runs slower takes fewer. A thread that cannot be started leaves
// its ranges to the others. threads as the settings' (0: the processors).
void parallel_ranges(int threads, size_t count, size_t min_steps, StepRange run, void* ctx);

// The same for a callable body(begin, end), on `threads` threads or the context's.
template <typename Body>
void parallel_for(int threads, size_t count, size_t min_steps, const Body& body)
{
    parallel_ranges(threads, count, min_steps,
                    [](void* ctx, size_t begin, size_t end, unsigned) { (*static_cast<const Body*>(ctx))(begin, end); },
                    const_cast<Body*>(&body));
}
template <typename Body>
void parallel_for(const Context& ctx, size_t count, size_t min_steps, const Body& body)
{
    parallel_for(ctx.settings.threads, count, min_steps, body);
}

// body(from, to) over the elements 0 .. n-1 in pieces of `each` (the last may be shorter), a
// range of at least min_pieces pieces a thread.
template <typename Body>
void parallel_pieces(int threads, size_t n, size_t each, size_t min_pieces, const Body& body)
{
    parallel_for(threads, (n + each - 1) / each, min_pieces, [&](size_t begin, size_t end) {
        body(begin * each, end * each < n ? end * each : n);
    });
}

// Wakes the helper threads that a loop of count steps would use, so that they are watching
// when it comes: a call that has serial work to do first (loading and transforming the signal)
// calls it before that work. Nothing when the loop would stay on the calling thread.
void parallel_alert(const Context& ctx, size_t count, size_t min_steps);

// How many threads parallel_steps runs count steps on (at least 1), each with a slot of its
// own: a caller that needs working memory for each thread takes it for this many before the loop.
size_t parallel_slots(const Context& ctx, size_t count, size_t min_steps);

// Steps 0 .. count-1 one by one (step(slot, i), slot that of the thread running it, below
// parallel_slots), in up to four ranges a thread, taken in turn as parallel_for's, stopping
// early when the caller's interrupt check says so: the calling thread asks between the steps it
// runs, the other threads see its answer. Returns true when stopped (steps may be left undone).
template <typename Step>
bool parallel_steps(const Context& ctx, size_t count, size_t min_steps, const Step& step)
{
    std::atomic<bool> stop{false};
    const auto body = [&](size_t begin, size_t end, unsigned slot) {
        const bool asks = slot == 0;
        for (size_t i = begin; i < end; ++i) {
            if (asks && interrupt_pending(ctx)) stop.store(true, std::memory_order_relaxed);
            if (stop.load(std::memory_order_relaxed)) return;
            step(static_cast<size_t>(slot), i);
        }
    };
    parallel_ranges(ctx.settings.threads, count, min_steps,
                    [](void* b, size_t begin, size_t end, unsigned slot) {
                        (*static_cast<decltype(body)*>(b))(begin, end, slot);
                    },
                    const_cast<void*>(static_cast<const void*>(&body)));
    return stop.load();
}

// Ends the helper threads (they start again when a loop needs them): the gateway calls it when
// its client unloads the library.
void parallel_stop();
#endif
