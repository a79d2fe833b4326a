/*
 * Helpers shared by the peak modules. load_signal fills a complex work array, passing a real
 * signal through analyt. nonfinite_counts builds prefix counts of non-finite samples, so any
 * window's count is one subtraction. warn_nan_estimates reports how many estimates came out NaN.
 * working_array takes zeroed memory and reports when none is left.
 */
#include "slice.h"

#include <cmath>
#include <cstdio>

#include "analyt.h"
#include "frame.h"

int load_signal(Complex* z, const double* re, const double* im, int n)
{
    if (im) {
        for (int i = 0; i < n; ++i) z[i] = Complex{re[i], im[i]};
        return 0;
    }
    for (int i = 0; i < n; ++i) z[i] = Complex{re[i], 0.0};
    // Only a failed transform stops the caller; without its buffer analyt leaves the samples real.
    return analyt(z, static_cast<unsigned>(n)) == kTransformFailed ? kTransformFailed : 0;
}

long* nonfinite_counts(const Complex* z, long n, const char* routine, const char* msg, bool* failed)
{
    *failed = false;
    long k = 0;
    while (k < n && std::isfinite(z[k].re) && std::isfinite(z[k].im)) ++k;
    // Every sample is finite: no array is taken, so a null return means "all finite" unless
    // *failed was set.
    if (k == n) return nullptr;
    // n + 1 entries: bad[i] counts non-finite samples before i, so samples [a, b) hold bad[b] -
    // bad[a]. For example, {1, NaN, 2} gives {0, 0, 1, 1}.
    long* bad = static_cast<long*>(mxCalloc(static_cast<mwSize>(n) + 1, sizeof(long)));
    if (!bad) {
        mex_error(routine, msg);
        *failed = true;
        return nullptr;
    }
    for (long i = 0; i < n; ++i) bad[i + 1] = bad[i] + !(std::isfinite(z[i].re) && std::isfinite(z[i].im));
    return bad;
}

void warn_nan_estimates(const char* routine, long count, long h)
{
    if (count == 0) return;
    char msg[160];
    std::snprintf(msg, sizeof msg, "%ld of %ld estimates have a NaN or Inf sample in their window and are NaN",
                  count, h);
    mex_warning_as(routine, "nonFiniteEstimates", msg);
}

Complex* working_array(long count, const char* routine, const char* msg)
{
    Complex* a = static_cast<Complex*>(mxCalloc(static_cast<mwSize>(count), sizeof(Complex)));
    if (!a) mex_error(routine, msg);
    return a;
}
