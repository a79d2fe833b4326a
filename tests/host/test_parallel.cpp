// parallel_for: every step runs exactly once, in contiguous ranges of at least the minimum,
// on as many threads as asked for and never more than the steps allow.
#include <algorithm>
#include <atomic>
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
    const struct {
        size_t count, min_steps;
        const char* threads;
        size_t ranges;  // expected number of ranges
    } cases[] = {
        {0, 1, "4", 0},   {1, 1, "4", 1},     {10, 3, "4", 3},  {10, 3, "2", 2},  {10, 11, "4", 1},
        {1000, 1, "3", 3}, {1000, 0, "1", 1}, {7, 1, "99", 4},  {5, 2, "4", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", min " + std::to_string(c.min_steps) + ", threads " +
                     c.threads);
        Context ctx = settings_context();
        ctx.settings.threads = std::stoi(c.threads);
        std::vector<std::atomic<int>> seen(c.count);
        std::mutex m;
        std::vector<std::pair<size_t, size_t>> ranges;
        std::set<std::thread::id> threads;
        parallel_for(ctx, c.count, c.min_steps, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) ++seen[i];
            std::lock_guard<std::mutex> lock(m);
            ranges.emplace_back(begin, end);
            threads.insert(std::this_thread::get_id());
        });
        for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(seen[i], 1) << "step " << i;
        EXPECT_EQ(ranges.size(), c.ranges);
        EXPECT_LE(threads.size(), c.ranges);  // the caller may take a helper's range
        EXPECT_GE(threads.size(), c.ranges ? 1u : 0u);
        std::sort(ranges.begin(), ranges.end());
        for (size_t r = 0; r < ranges.size(); ++r) {
            EXPECT_EQ(ranges[r].first, r == 0 ? 0 : ranges[r - 1].second);
            if (ranges.size() > 1) {
                EXPECT_GE(ranges[r].second - ranges[r].first, c.min_steps);
            }
        }
    }
}
