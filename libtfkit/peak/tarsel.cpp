// Two instants per transform: the slice at the even instant comes out in the real part, the
// slice at the following one in the imaginary part.
#include "tarsel.h"

#include <atomic>
#include <cmath>

#include "messages.h"
#include "slice.h"

int tarsel_estimate(const Context& ctx, const double* re, const double* im, int n, double* out, int h, int t, int w,
                    int nfft, int p)
{
    Complex* z = working_array(ctx, n, "tarsel", "Memory allocation\tfailed");
    if (!z) return 1;
    const size_t pairs = static_cast<size_t>(h + 1) / 2;
    alert_slices(ctx, pairs, nfft);
    SliceBuffers buffers;
    if (!slice_buffers(ctx, pairs, nfft, "tarsel", "Memory allocation\tfailed", &buffers)) return 1;
    if (load_signal(ctx, z, re, im, n)) return kTransformFailed;
    bool failed;
    const long* bad = nonfinite_counts(ctx, z, n, "tarsel", "Memory allocation\tfailed", &failed);
    if (failed) return 1;
    const long reach = w / 2;
    // Instant ta reads z[ta - L .. ta + L], L = lag_limit(reach, ta, n).
    auto finite_at = [&](long ta) {
        const long l = lag_limit(reach, ta, n);
        return finite_span(bad, ta - l, ta + l + 1);
    };
    const double nan = std::nan("");
    std::atomic<long> nans{0};
    // Lag j spans 2j samples, so bin k of a slice is the frequency k / (2 nfft).
    const double bins = 2.0 * nfft;
    const int status = run_slices(ctx, buffers, pairs, "tarsel", "Memory allocation\tfailed", [&](Complex* buf, size_t s) {
        const long i = 2 * static_cast<long>(s);
        const bool pair = i + 1 < h;
        const bool a_ok = finite_at(i * t), b_ok = pair && finite_at((i + 1) * t);
        if (!a_ok) out[i] = nan, ++nans;
        if (pair && !b_ok) out[i + 1] = nan, ++nans;
        if (!a_ok && !b_ok) return true;
        // A transform holds a non-finite value in every bin once one lag product is, so an
        // instant whose partner is not finite is transformed alone, like the last of an odd count.
        const long ta = a_ok ? i * t : (i + 1) * t, tb = a_ok && b_ok ? (i + 1) * t : -1;
        pair_lags(buf, nfft, z, n, reach, ta, tb, SecondOrder());
        if (fft(buf, p, 1) != 0) return false;
        long re_peak, im_peak;
        peak_pair(buf, nfft, &re_peak, &im_peak);
        if (a_ok) out[i] = static_cast<double>(re_peak) / bins;
        if (b_ok) out[i + 1] = static_cast<double>(a_ok ? im_peak : re_peak) / bins;
        return true;
    });
    if (status) return status;
    warn_nan_estimates(ctx, "tarsel", nans, h);
    return 0;
}
