// parallel_for and parallel_steps: every step runs exactly once, in contiguous ranges of at least
// the minimum, on as many threads as asked for and never more than the steps allow.
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "parallel.h"
#include "sweep.h"

TEST(Parallel, EveryStepOnceInRangesOfAtLeastTheMinimum)
{
    // Both cut up to four ranges a thread, which the threads take in turn; parallel_steps tells
    // each step the slot of its thread, below parallel_slots (its callers' working memory).
    const struct {
        size_t count, min_steps;
        const char* threads;
        size_t threads_used;  // at most
        size_t ranges;
    } cases[] = {
        {0, 1, "4", 0, 0},    {1, 1, "4", 1, 1},   {10, 3, "4", 3, 3}, {10, 3, "2", 2, 3}, {10, 11, "4", 1, 1},
        {1000, 1, "3", 3, 12}, {1000, 0, "1", 1, 1}, {7, 1, "99", 4, 7}, {5, 2, "4", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", min " + std::to_string(c.min_steps) + ", threads " +
                     c.threads);
        Context ctx = settings_context();
        ctx.settings.threads = std::stoi(c.threads);
        for (const bool steps : {false, true}) {
            SCOPED_TRACE(steps ? "parallel_steps" : "parallel_for");
            std::vector<std::atomic<int>> seen(c.count);
            std::mutex m;
            std::vector<std::pair<size_t, size_t>> ranges;
            std::set<std::thread::id> threads;
            const auto note = [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) ++seen[i];
                std::lock_guard<std::mutex> lock(m);
                ranges.emplace_back(begin, end);
                threads.insert(std::this_thread::get_id());
            };
            if (steps) {
                // A slot belongs to one thread, so that what a caller keeps for it is never shared.
                std::vector<std::pair<size_t, std::thread::id>> slot_of(c.count);
                parallel_steps(ctx, c.count, c.min_steps, [&](size_t slot, size_t i) {
                    ++seen[i];
                    std::lock_guard<std::mutex> lock(m);
                    slot_of[i] = {slot, std::this_thread::get_id()};
                    threads.insert(std::this_thread::get_id());
                });
                std::map<size_t, std::thread::id> owner;
                for (const auto& [slot, thread] : slot_of) {
                    EXPECT_LT(slot, parallel_slots(ctx, c.count, c.min_steps));
                    EXPECT_EQ(owner.emplace(slot, thread).first->second, thread) << "slot " << slot;
                }
                EXPECT_LE(parallel_slots(ctx, c.count, c.min_steps), std::max<size_t>(c.threads_used, 1));
            } else {
                parallel_for(ctx, c.count, c.min_steps, note);
                EXPECT_EQ(ranges.size(), c.ranges);
                std::sort(ranges.begin(), ranges.end());
                for (size_t r = 0; r < ranges.size(); ++r) {
                    EXPECT_EQ(ranges[r].first, r == 0 ? 0 : ranges[r - 1].second);
                    if (ranges.size() > 1) {
                        EXPECT_GE(ranges[r].second - ranges[r].first, c.min_steps);
                    }
                }
            }
            for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(seen[i], 1) << "step " << i;
            EXPECT_LE(threads.size(), c.threads_used);  // the caller may take a helper's range
            EXPECT_GE(threads.size(), c.count ? 1u : 0u);
        }
    }
}
