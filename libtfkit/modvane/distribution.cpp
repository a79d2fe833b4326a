// modvane_distribution: the analytic signal over NFFT points, its spectrum (the whole-signal
// transform, or the short-time spectrum of spec when smoothing), and the product
// z(t) * conj(S(k, t)) * exp(-j*theta) for every kept bin and time.
#include "distribution.h"

#include <cmath>
#include <cstring>

#include "analyt.h"
#include "messages.h"
#include "parallel.h"
#include "spec.h"

static const char* const kName = "modvane";
static const double kTwoPi = 6.283185307179586;

// One sine and one cosine per element, no table: the bits of every element depend on it.
// spectrum(k, c) gives S(k, c); columns first .. end-1 are written, split over threads (each
// column is the same arithmetic on any of them). Returns true when the caller's interrupt check
// stopped it.
template <typename Spectrum>
static bool write_distribution(const Context& ctx, const Complex* X, double* out_re, double* out_im, int first,
                               int end, int T, int NFFT, Spectrum spectrum)
{
    const size_t R = static_cast<size_t>(NFFT / 2) + 1;
    const double n = NFFT;
    // A sine and a cosine outweigh starting a thread after a few thousand elements.
    const size_t min_columns = (size_t(1) << 14) / R + 1;
    return parallel_steps(ctx, static_cast<size_t>(end - first), min_columns, [&](size_t, size_t step) {
        const int c = first + static_cast<int>(step);
        const long t = static_cast<long>(c) * T;
        const double two_pi_t = kTwoPi * static_cast<double>(t);  // formed once per column
        const Complex z = X[t];
        double* col_re = out_re + static_cast<size_t>(c) * R;
        double* col_im = out_im ? out_im + static_cast<size_t>(c) * R : nullptr;
        for (size_t k = 0; k < R; ++k) {
            const double theta = (static_cast<double>(k) * two_pi_t) / n;
            const Complex e = complex_make(std::cos(theta), -std::sin(theta));
            const Complex q = complex_mul(z, complex_conj(spectrum(k, c)));
            const Complex d = complex_mul(q, e);
            col_re[k] = d.re;
            if (col_im) col_im[k] = d.im;
        }
    });
}

// The smoothed distribution, one block of spec's columns at a time: each block is written into
// the output as soon as the client has transformed it. If a block fails (spec has reported),
// the distribution is formed with S = 0 throughout, as when the whole matrix fails. Returns true
// when the caller's interrupt check stopped it.
static bool write_smoothed(const Context& ctx, const Complex* X, double* out_re, double* out_im, int C, int T, int NFFT, int W,
                           int wtype)
{
    SpecBlocks blocks;
    int failed = spec_open(ctx, X, NFFT, C, T, W, wtype, &blocks);
    bool stopped = false;
    int columns = 0;
    for (int first = 0; !failed && !stopped && first < C; first += columns) {
        ShortTimeSpectrum S;
        failed = spec_block(&blocks, first, &S);
        if (failed) break;
        columns = S.columns;
        const size_t n = static_cast<size_t>(NFFT);
        stopped = write_distribution(ctx, X, out_re, out_im, first, first + S.columns, T, NFFT,
                                     [&S, n](size_t k, int c) {
                                         const size_t i = static_cast<size_t>(c - S.first) * n + k;
                                         return complex_make(S.re[i], S.im ? S.im[i] : 0.0);
                                     });
        spec_release(&blocks, &S);
    }
    spec_close(&blocks);
    if (failed && !stopped)
        stopped = write_distribution(ctx, X, out_re, out_im, 0, C, T, NFFT,
                                     [](size_t, int) { return complex_make(0.0, 0.0); });
    return stopped;
}

int modvane_distribution(const Context& ctx, const double* re, const double* im, int N, double* out_re, double* out_im,
                         int C, int T, int NFFT, int P, int W, int wtype)
{
    const bool smoothed = W >= 1;
    Complex* X = static_cast<Complex*>(ctx_calloc(ctx, static_cast<size_t>(NFFT), sizeof(Complex)));
    if (!X) {
        report_error(ctx, kName, "Memory allocation failed");
        return 1;
    }
    // The whole-signal spectrum is needed only without smoothing.
    Complex* Y = nullptr;
    if (!smoothed) {
        Y = static_cast<Complex*>(ctx_calloc(ctx, static_cast<size_t>(NFFT), sizeof(Complex)));
        if (!Y) {
            report_error(ctx, kName, "Memory allocation failed");
            return 1;
        }
    }

    // A real signal becomes analytic over all NFFT points, its zero padding included.
    const int M = NFFT < N ? NFFT : N;
    if (im) {
        for (int i = 0; i < M; ++i) X[i] = complex_make(re[i], im[i]);
    } else {
        for (int i = 0; i < M; ++i) X[i] = complex_make(re[i], 0.0);
        if (analyt(ctx, X, static_cast<unsigned>(NFFT)) == kTransformFailed) return kTransformFailed;
    }

    if (!smoothed) {
        std::memcpy(Y, X, static_cast<size_t>(NFFT) * sizeof(Complex));
        if (checked_fft(ctx, Y, P, 1, kName, "Memory allocation failed")) return kTransformFailed;
        const bool stopped =
            write_distribution(ctx, X, out_re, out_im, 0, C, T, NFFT, [Y](size_t k, int) { return Y[k]; });
        ctx_free(ctx, Y);
        if (stopped) return report_interrupt(ctx);
    } else if (write_smoothed(ctx, X, out_re, out_im, C, T, NFFT, W, wtype)) {
        return report_interrupt(ctx);
    }
    ctx_free(ctx, X);
    return 0;
}
