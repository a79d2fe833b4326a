#include "fftw_transforms.h"

#include "recycled.h"

#include <fftw3.h>
#include <pthread.h>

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
    fftw_iodim dim = {static_cast<int>(len), 1, 1};
    fftw_iodim many = {static_cast<int>(total / len), static_cast<int>(len), static_cast<int>(len)};
    // The backward transform of split arrays is the forward one with the parts exchanged.
    double* re = inverse ? out->im : out->re;
    double* im = inverse ? out->re : out->im;
    fftw_plan plan;
    {
        std::lock_guard<std::mutex> hold(planner);
        plan = fftw_plan_guru_split_dft(1, &dim, 1, &many, re, im, re, im, FFTW_ESTIMATE);
    }
    if (!plan) {
        destroy(self, out);
        return 1;
    }
    fftw_execute(plan);
    {
        std::lock_guard<std::mutex> hold(planner);
        fftw_destroy_plan(plan);
    }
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

ColumnTransforms fftw_transforms()
{
    (void)fork_safe;
    return ColumnTransforms{nullptr, reserve, create, apply, destroy};
}
