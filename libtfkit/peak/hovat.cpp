// hovat: f = hovat(x, W, T [, F]), IF estimates every T samples from the peak power of a
// rectangular-window spectrogram with F-point (at least W) transforms.
#include <atomic>
#include <cmath>
#include <cstring>

#include "messages.h"
#include "peak_args.h"
#include "slice.h"

static const PeakRules kRules = {"hovat", "Smoothing window length must be a scalar", 0, "hovat",
                                 "Memory allocation\tfailed"};

// out[i] = IF estimate at sample (i+1)*t from the segment of up to w samples around it. The last
// instant lies at or past the end of the signal: its segment is empty and its estimate 0.
static int hovat_estimate(const Context& ctx, const double* re, const double* im, int n, double* out, int h, int t, int w,
                          int nfft, int p)
{
    Complex* z = working_array(ctx, n, "hovat", "Memory allocation\tfailed");
    if (!z) return 1;
    alert_slices(ctx, static_cast<size_t>(h), nfft);
    SliceBuffers buffers;
    if (!slice_buffers(ctx, static_cast<size_t>(h), nfft, "hovat", "Memory allocation\tfailed", &buffers)) return 1;
    if (load_signal(ctx, z, re, im, n)) return kTransformFailed;
    bool failed;
    const long* bad = nonfinite_counts(ctx, z, n, "hovat", "Memory allocation\tfailed", &failed);
    if (failed) return 1;
    const double nan = std::nan("");
    std::atomic<long> nans{0};
    const long reach = w / 2;
    const int status = run_slices(ctx, buffers, static_cast<size_t>(h), "hovat", "Memory allocation\tfailed",
                                  [&](Complex* buf, size_t s) {
        const long i = static_cast<long>(s);
        const long at = (i + 1) * t;
        long half = reach < at ? reach : at;
        if (at >= n - half) half = n - at;
        if (half > 0 && !finite_span(bad, at - half, at + half)) {
            out[i] = nan;
            ++nans;
            return true;
        }
        std::memset(buf, 0, sizeof(Complex) * static_cast<size_t>(nfft));
        if (half > 0) std::memcpy(buf, z + at - half, sizeof(Complex) * static_cast<size_t>(2 * half));
        if (fft(buf, p, 1) != 0) return false;
        const long peak = peak_index(nfft, [buf](long k) { return buf[k].re * buf[k].re + buf[k].im * buf[k].im; });
        out[i] = static_cast<double>(peak) / static_cast<double>(nfft);
        return true;
    });
    if (status) return status;
    warn_nan_estimates(ctx, "hovat", nans, h);
    return 0;
}

void hovat_call(const Call& c)
{
    PeakArgs a;
    if (peak_args(kRules, c, &a)) return;
    void* out = make_output(c, static_cast<size_t>(a.count), 1, false);
    c.out->put(c.out->self, 0, out);
    if (!out) return error_exit(c, "hovat", "Memory allocation failed");
    finish_transform_call(c, hovat_estimate(*c.ctx, a.re, a.im, a.n, output_real(c, out), a.count, a.step, a.window,
                                            a.nfft, a.log2n));
}
