#include "fftw_transforms.h"

#include "recycled.h"

#include <fftw3.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
struct KeptPlan {
    int len, howmany, align_re, align_im;
    std::ptrdiff_t apart;
    fftw_plan plan;
};
const int kKeptPlans = 16;
KeptPlan kept_plans[kKeptPlans];
int kept_count = 0, kept_next = 0;

// A plan for `howmany` in-place transforms of `len` points over split arrays like re and im;
// null when FFTW cannot make one. Called with the planner lock held.
fftw_plan plan_for(int len, int howmany, double* re, double* im)
{
    const int align_re = fftw_alignment_of(re), align_im = fftw_alignment_of(im);
    const std::ptrdiff_t apart = im - re;
    for (int i = 0; i < kept_count; ++i) {
        const KeptPlan& k = kept_plans[i];
        if (k.len == len && k.howmany == howmany && k.align_re == align_re && k.align_im == align_im &&
            k.apart == apart)
            return k.plan;
    }
    fftw_iodim dim = {len, 1, 1};
    fftw_iodim many = {howmany, len, len};
    const fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 1, &many, re, im, re, im, FFTW_ESTIMATE);
    if (!plan) return nullptr;
    // The oldest kept plan makes room.
    if (kept_count == kKeptPlans) fftw_destroy_plan(kept_plans[kept_next].plan);
    else ++kept_count;
    kept_plans[kept_next] = KeptPlan{len, howmany, align_re, align_im, apart, plan};
    kept_next = (kept_next + 1) % kKeptPlans;
    return plan;
}

int reserve(void*, size_t)
{
    return 0;
}

int create(void*, size_t rows, size_t cols, TransformMatrix* m)
{
    const size_t n = rows * cols;
    if (cols != 0 && rows > SIZE_MAX / 16 / cols) return 1;
    double* block = static_cast<double*>(recycled_take(2 * n * sizeof(double), true));
    if (!block) return 1;
    *m = TransformMatrix{block, rows, cols, block, block + n};
    return 0;
}

void destroy(void*, TransformMatrix* m)
{
    recycled_give(m->handle);
    m->handle = nullptr;
}

int apply(void* self, const char* name, const TransformMatrix* in, TransformMatrix* out)
{
    const bool inverse = std::strcmp(name, "ifft") == 0;
    if (!inverse && std::strcmp(name, "fft") != 0) return 1;
    if (create(self, in->rows, in->cols, out) != 0) return 1;
    const size_t total = in->rows * in->cols;
    if (total == 0) return 0;
    std::memcpy(out->re, in->re, total * sizeof(double));
    if (in->im) std::memcpy(out->im, in->im, total * sizeof(double));
    const size_t len = in->rows != 1 ? in->rows : in->cols;
    // The backward transform of split arrays is the forward one with the parts exchanged.
    double* re = inverse ? out->im : out->re;
    double* im = inverse ? out->re : out->im;
    fftw_plan plan;
    {
        std::lock_guard<std::mutex> hold(planner);
        plan = plan_for(static_cast<int>(len), static_cast<int>(total / len), re, im);
    }
    if (!plan) {
        destroy(self, out);
        return 1;
    }
    fftw_execute_split_dft(plan, re, im, re, im);
    if (inverse) {
        const double scale = 1.0 / static_cast<double>(len);
        for (size_t i = 0; i < total; ++i) {
            out->re[i] *= scale;
            out->im[i] *= scale;
        }
    }
    bool zero = true;
    for (size_t i = 0; i < total && zero; ++i) zero = out->im[i] == 0.0;
    if (zero) out->im = nullptr;
    return 0;
}

}  // namespace

void fftw_transforms_release()
{
    std::lock_guard<std::mutex> hold(planner);
    for (int i = 0; i < kept_count; ++i) fftw_destroy_plan(kept_plans[i].plan);
    kept_count = kept_next = 0;
}

ColumnTransforms fftw_transforms()
{
    (void)fork_safe;
    return ColumnTransforms{nullptr, reserve, create, apply, destroy};
}
