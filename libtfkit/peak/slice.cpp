/*
 * Puts the signal into a complex working array, finds where it holds NaN or Inf values, and
 * reports those values' effect on the estimates; every failure is reported under the caller's
 * routine name with the caller's message. A module loads the signal with load_signal, builds a
 * count table with nonfinite_counts, tests each estimate's span with finite_span, and ends with a
 * single warn_nan_estimates.
 */
#include "slice.h"

#include <cmath>
#include <cstdio>

#include "analyt.h"
#include "messages.h"

int load_signal(const Context& ctx, Complex* z, const double* re, const double* im, int n)
{
    // A complex signal goes in unchanged; only a real signal is made analytic below.
    if (im) {
        for (int i = 0; i < n; ++i) z[i] = Complex{re[i], im[i]};
        return 0;
    }
    for (int i = 0; i < n; ++i) z[i] = Complex{re[i], 0.0};
    // Only a failed transform stops the caller; without its buffer analyt leaves the samples real.
    return analyt(ctx, z, static_cast<unsigned>(n)) == kTransformFailed ? kTransformFailed : 0;
}

long* nonfinite_counts(const Context& ctx, const Complex* z, long n, const char* routine, const char* msg, bool* failed)
{
    *failed = false;
    // The first pass stops at the first non-finite value, so an all-finite signal needs no table.
    long k = 0;
    while (k < n && std::isfinite(z[k].re) && std::isfinite(z[k].im)) ++k;
    if (k == n) return nullptr;
    // bad[0] stays 0 from the zero fill, and each entry adds one per non-finite sample; for z =
    // {1, NaN, 2} the table is {0, 0, 1, 1}, so finite_span(bad, 0, 1) is true and
    // finite_span(bad, 0, 2) is false.
    long* bad = static_cast<long*>(ctx_calloc(ctx, static_cast<size_t>(n) + 1, sizeof(long)));
    if (!bad) {
        report_error(ctx, routine, msg);
        *failed = true;
        return nullptr;
    }
    for (long i = 0; i < n; ++i) bad[i + 1] = bad[i] + !(std::isfinite(z[i].re) && std::isfinite(z[i].im));
    return bad;
}

void warn_nan_estimates(const Context& ctx, const char* routine, long count, long h)
{
    if (count == 0) return;
    char msg[160];
    std::snprintf(msg, sizeof msg, "%ld of %ld estimates have a NaN or Inf sample in their window and are NaN",
                  count, h);
    report_warning(ctx, routine, msg, "nonFiniteEstimates");
}

Complex* working_array(const Context& ctx, long count, const char* routine, const char* msg)
{
    Complex* a = static_cast<Complex*>(ctx_calloc(ctx, static_cast<size_t>(count), sizeof(Complex)));
    if (!a) report_error(ctx, routine, msg);
    return a;
}
