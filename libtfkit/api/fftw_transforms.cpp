#include "fftw_transforms.h"

#include "parallel.h"
#include "recycled.h"

#include <fftw3.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// FFTW's planner is not thread-safe (its plans' execution is): plans are made and destroyed
// under this lock. A process forked while another thread plans would find it held for ever, so
// fork takes it first; the parent lets it go and the child starts with a new one.
std::mutex planner;

void hold_planner() { planner.lock(); }
void free_planner() { planner.unlock(); }
void renew_planner() { new (&planner) std::mutex; }

const bool fork_safe = [] {
    pthread_atfork(hold_planner, free_planner, renew_planner);
    return true;
}();

// Plans made before, kept for the same transform: planning takes the lock, and a call makes
// the same few transforms many times over (halvor: two a block of columns), so that calls on
// several threads would otherwise wait for each other. A plan is the same for the same problem
// and the same alignment of its arrays, so a kept one computes what a new one would, bit for
// bit; it runs on new arrays of that alignment and of the same distance from the real to the
// imaginary parts (FFTW's conditions for new arrays).
// A kept plan in use by a transform (users > 0) is not the one that makes room; when every one
// is in use, a new plan is made for its transform alone and destroyed after it.
struct KeptPlan {
    int len, howmany, align_re, align_im;
    std::ptrdiff_t apart;
    fftw_plan plan;
    int users;
};
const int kKeptPlans = 16;
KeptPlan kept_plans[kKeptPlans];
int kept_count = 0, kept_next = 0;

// A plan for `howmany` in-place transforms of `len` points over split arrays like re and im, in
// use until given back by done_with; null when FFTW cannot make one. Called with the planner
// lock held.
fftw_plan plan_for(int len, int howmany, double* re, double* im)
{
    const int align_re = fftw_alignment_of(re), align_im = fftw_alignment_of(im);
    const std::ptrdiff_t apart = im - re;
    for (int i = 0; i < kept_count; ++i) {
        KeptPlan& k = kept_plans[i];
        if (k.len == len && k.howmany == howmany && k.align_re == align_re && k.align_im == align_im &&
            k.apart == apart) {
            ++k.users;
            return k.plan;
        }
    }
    fftw_iodim dim = {len, 1, 1};
    fftw_iodim many = {howmany, len, len};
    const fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 1, &many, re, im, re, im, FFTW_ESTIMATE);
    if (!plan) return nullptr;
    // The oldest kept plan not in use makes room.
    int slot = kept_count < kKeptPlans ? kept_count : -1;
    for (int k = 0; slot < 0 && k < kKeptPlans; ++k) {
        const int i = (kept_next + k) % kKeptPlans;
        if (kept_plans[i].users == 0) slot = i;
    }
    if (slot < 0) return plan;  // kept nowhere: done_with destroys it
    if (slot < kept_count) fftw_destroy_plan(kept_plans[slot].plan);
    else ++kept_count;
    kept_plans[slot] = KeptPlan{len, howmany, align_re, align_im, apart, plan, 1};
    kept_next = (slot + 1) % kKeptPlans;
    return plan;
}

// Gives back a plan from plan_for. Called with the planner lock held.
void done_with(fftw_plan plan)
{
    for (int i = 0; i < kept_count; ++i)
        if (kept_plans[i].plan == plan) {
            --kept_plans[i].users;
            return;
        }
    fftw_destroy_plan(plan);
}

int reserve(void*, size_t)
{
    return 0;
}

// A rows-by-cols matrix, zero-filled or not.
int make(size_t rows, size_t cols, bool zeroed, TransformMatrix* m)
{
    const size_t n = rows * cols;
    if (cols != 0 && rows > SIZE_MAX / 16 / cols) return 1;
    double* block = static_cast<double*>(recycled_take(2 * n * sizeof(double), zeroed));
    if (!block) return 1;
    *m = TransformMatrix{block, rows, cols, block, block + n};
    return 0;
}

int create(void*, size_t rows, size_t cols, TransformMatrix* m)
{
    return make(rows, cols, true, m);
}

void destroy(void*, TransformMatrix* m)
{
    recycled_give(m->handle);
    m->handle = nullptr;
}

// Columns go to FFTW in chunks of a number fixed by the length alone (a multiple of 8, so that
// every chunk starts at the alignment of the first), each chunk by one plan for that many, and
// the chunks go to the call's threads: a column is computed by the same plan whatever the
// threads, so the bits do not depend on them.
size_t chunk_columns(size_t len)
{
    const size_t k = ((size_t(1) << 15) / len) & ~size_t(7);
    return k < 8 ? 8 : k;
}

int apply(void* self, const char* name, const TransformMatrix* in, TransformMatrix* out)
{
    const bool inverse = std::strcmp(name, "ifft") == 0;
    if (!inverse && std::strcmp(name, "fft") != 0) return 1;
    // Every value of the result is written below (by the threads).
    if (make(in->rows, in->cols, false, out) != 0) return 1;
    const size_t total = in->rows * in->cols;
    if (total == 0) return 0;
    const size_t len = in->rows != 1 ? in->rows : in->cols, cols = total / len;
    const size_t each = chunk_columns(len), chunks = (cols + each - 1) / each, rest = cols - (chunks - 1) * each;
    // The backward transform of split arrays is the forward one with the parts exchanged.
    double* re = inverse ? out->im : out->re;
    double* im = inverse ? out->re : out->im;
    // A plan for the full chunks and one for the last (the same plan, taken twice, when the last
    // is full too).
    fftw_plan full, last;
    {
        std::lock_guard<std::mutex> hold(planner);
        full = plan_for(static_cast<int>(len), static_cast<int>(each < cols ? each : cols), re, im);
        last = plan_for(static_cast<int>(len), static_cast<int>(rest), re, im);
        if (!full || !last) {
            if (full) done_with(full);
            if (last) done_with(last);
        }
    }
    if (!full || !last) {
        destroy(self, out);
        return 1;
    }
    const Context* ctx = static_cast<const Context*>(self);
    const double scale = 1.0 / static_cast<double>(len);
    std::atomic<bool> nonzero{false};
    parallel_for(ctx ? ctx->settings.threads : 1, chunks, 1, [&](size_t begin, size_t end) {
        const size_t from = begin * each * len, to = end == chunks ? total : end * each * len, n = to - from;
        std::memcpy(out->re + from, in->re + from, n * sizeof(double));
        if (in->im)
            std::memcpy(out->im + from, in->im + from, n * sizeof(double));
        else
            std::memset(out->im + from, 0, n * sizeof(double));
        for (size_t c = begin; c < end; ++c)
            fftw_execute_split_dft(c == chunks - 1 ? last : full, re + c * each * len, im + c * each * len,
                                   re + c * each * len, im + c * each * len);
        if (inverse) {
            for (size_t i = from; i < to; ++i) {
                out->re[i] *= scale;
                out->im[i] *= scale;
            }
        }
        size_t i = from;
        while (i < to && out->im[i] == 0.0) ++i;
        if (i < to) nonzero.store(true, std::memory_order_relaxed);
    });
    {
        std::lock_guard<std::mutex> hold(planner);
        done_with(full);
        done_with(last);
    }
    if (!nonzero.load()) out->im = nullptr;
    return 0;
}

}  // namespace

void fftw_transforms_release()
{
    std::lock_guard<std::mutex> hold(planner);
    // Plans in use stay (a transform on another thread runs them); the rest are destroyed.
    int kept = 0;
    for (int i = 0; i < kept_count; ++i) {
        if (kept_plans[i].users > 0)
            kept_plans[kept++] = kept_plans[i];
        else
            fftw_destroy_plan(kept_plans[i].plan);
    }
    kept_count = kept;
    kept_next = kept % kKeptPlans;
}

ColumnTransforms fftw_transforms(const Context* threads_of)
{
    (void)fork_safe;
    return ColumnTransforms{const_cast<Context*>(threads_of), reserve, create, apply, destroy};
}

void fftw_transforms_follow(Context* ctx)
{
    if (ctx->transforms.apply == apply) ctx->transforms.self = ctx;
}
