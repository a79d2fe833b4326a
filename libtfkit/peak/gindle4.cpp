// gindle4: tfd = gindle4(x, W, T [, F]), the fourth-order distribution of the twice-interpolated
// analytic signal every T samples, with a W-sample lag window: a real 2*NFFT-by-ceil(N/T) matrix,
// NFFT the power of two not below max(F, W).
#include "fft_interpolate.h"
#include "messages.h"
#include "peak_args.h"
#include "slice.h"

static const PeakRules kRules = {"gindle4", "Smoothing window length must be a scalar", 0, "gindle",
                                 "Memory allocation failed"};

// Column i of out (2*nfft values) = the distribution at sample i*t. Two columns per transform of
// 2*nfft points, as in tarsel. Lags count samples of the interpolated signal y, which has half the
// amplitude of the signal: every value is scaled by 2^4.
static int gindle(const Context& ctx, const double* re, const double* im, int n, double* out, int h, int t, int w,
                  int nfft, int p)
{
    int e, log2e;
    // A signal too long for a power-of-two length cannot have its double-length array either.
    Complex* x = next_pow2(n, &e, &log2e)
                     ? nullptr
                     : static_cast<Complex*>(ctx_calloc(ctx, 2 * static_cast<size_t>(e), sizeof(Complex)));
    if (!x) {
        report_error(ctx, "gindle", "Memory allocation failed");
        return 1;
    }
    const long q = 2L * nfft;
    const size_t pairs = static_cast<size_t>(h + 1) / 2;
    alert_slices(ctx, pairs, q);
    if (load_signal(ctx, x, re, im, n) || fft_interpolate(ctx, e, n, x, 2, log2e)) return kTransformFailed;
    SliceBuffers buffers;
    if (!slice_buffers(ctx, pairs, q, "gindle", "Memory allocation failed", &buffers)) return 1;
    const long reach = w / 2, len = 2L * n;
    const int status = run_slices(ctx, buffers, pairs, "gindle", "Memory allocation failed", [&](Complex* buf, size_t s) {
        const long i = 2 * static_cast<long>(s);
        const bool pair = i + 1 < h;
        pair_lags(buf, q, x, len, reach, 2 * i * t, pair ? 2 * (i + 1) * t : -1, FourthOrder());
        if (fft(buf, p + 1, 1) != 0) return false;
        double* col = out + i * q;
        for (long k = 0; k < q; ++k) col[k] = 16 * buf[k].re;
        if (!pair) return true;
        col += q;
        for (long k = 0; k < q; ++k) col[k] = 16 * buf[k].im;
        return true;
    });
    if (status) return status;
    return 0;
}

void gindle4_call(const Call& c)
{
    PeakArgs a;
    if (peak_args(kRules, c, &a)) return;
    warn_nonfinite(*c.ctx, "gindle4", a.re, a.im, static_cast<size_t>(a.n));
    void* out = make_output(c, 2 * static_cast<size_t>(a.nfft), static_cast<size_t>(a.count), false);
    c.out->put(c.out->self, 0, out);
    if (!out) return error_exit(c, "gindle", "Memory allocation failed");
    finish_transform_call(
        c, gindle(*c.ctx, a.re, a.im, a.n, output_real(c, out), a.count, a.step, a.window, a.nfft, a.log2n));
}
