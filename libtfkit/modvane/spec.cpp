// spec: the windowed columns go straight into the matrix handed to the client's fft, one block
// of columns per call, and the caller reads S from the client's result block by block. The
// block matrix is reused: before a column slot takes a new column, the positions its previous
// column wrote are cleared, so every call sees zeros outside the window.
#include "spec.h"

#include "messages.h"
#include "parallel.h"
#include "windows.h"

static const char* const kName = "spec";

static int fail(const SpecBlocks& b, const char* msg)
{
    report_error(*b.ctx, kName, msg);
    return 1;
}

static void fill_window(double* win, int W, int wtype)
{
    switch (wtype) {
    case 1:
        for (int i = 0; i < W; ++i) win[i] = 1.0 / W;  // weights summing to 1
        break;
    case 2: window_hann(win, W); break;
    case 3: window_hamming(win, W); break;
    case 4: window_bartlett(win, W); break;
    default: break;
    }
}

// Writes the weighted lags of column c into one column of a block (or zeros, to clear it).
// Lags wrap around the signal's ends. When W > NFFT several lags land on one position and the
// latest one wins, so only the last NFFT lags can show: earlier ones are not written.
static void place_lags(const SpecBlocks& b, int c, bool clear, double* col_re, double* col_im)
{
    const long n = b.NFFT, t = static_cast<long>(c) * b.T;
    for (long tau = b.first_lag; tau <= b.last_lag; ++tau) {
        long idx = (t + tau) % n;
        if (idx < 0) idx += n;
        const double w = b.win[tau + b.last_lag];
        col_re[idx] = clear ? 0.0 : b.x[idx].re * w;
        col_im[idx] = clear ? 0.0 : b.x[idx].im * w;
    }
}

int spec_open(const Context& ctx, const Complex* x, int NFFT, int C, int T, int W, int wtype, SpecBlocks* b)
{
    const long n = NFFT, h = W / 2;
    b->ctx = &ctx;
    b->x = x;
    b->NFFT = NFFT;
    b->C = C;
    b->T = T;
    b->first_lag = (h - n + 1 > -h) ? h - n + 1 : -h;
    b->last_lag = h;
    b->blocks.matrix.handle = nullptr;
    b->held = -1;

    b->win = static_cast<double*>(ctx_calloc(ctx, static_cast<size_t>(W), sizeof(double)));
    if (!b->win) return fail(*b, "Memory allocation failed: window");
    fill_window(b->win, W, wtype);

    if (!client_blocks_open(ctx, &b->blocks, static_cast<size_t>(NFFT), static_cast<size_t>(C)))
        return fail(*b, "Memory allocation failed");
    b->width = static_cast<int>(b->blocks.width);
    return 0;
}

int spec_block(SpecBlocks* b, int first, ShortTimeSpectrum* s)
{
    s->matrix.handle = nullptr;
    s->re = s->im = nullptr;
    s->first = first;

    size_t cols = 0;
    TransformMatrix* in = client_block(&b->blocks, static_cast<size_t>(first), &cols);
    if (!in) return fail(*b, "Memory allocation failed");
    s->columns = static_cast<int>(cols);
    // A last block of another width has a fresh matrix; the full-width one is cleared of the previous
    // block's lags as it is refilled.
    const bool reused = s->columns == b->width && b->held >= 0;
    double* g_re = in->re;
    double* g_im = in->im;
    const size_t n = static_cast<size_t>(b->NFFT);
    // Each column is its own: the columns go to the library's threads, a range each of at least
    // a few thousand lags.
    const size_t lags = static_cast<size_t>(b->last_lag - b->first_lag + 1);
    const int held = b->held;
    parallel_for(*b->ctx, static_cast<size_t>(s->columns), (size_t(1) << 13) / lags + 1, [&](size_t begin, size_t end) {
        for (int i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
            double* col_re = g_re + static_cast<size_t>(i) * n;
            double* col_im = g_im + static_cast<size_t>(i) * n;
            if (reused) place_lags(*b, held + i, true, col_re, col_im);
            place_lags(*b, first + i, false, col_re, col_im);
        }
    });
    b->held = first;

    const ColumnTransforms& t = b->ctx->transforms;
    if (t.apply(t.self, "fft", in, &s->matrix) != 0) {
        s->matrix.handle = nullptr;
        return fail(*b, "Unable to call FFT MATLAB function");
    }
    s->re = s->matrix.re;
    // A real client narrows an all-zero imaginary part away: read it as zero, never as a block.
    s->im = s->matrix.im;
    return 0;
}

void spec_release(SpecBlocks* b, ShortTimeSpectrum* s)
{
    const ColumnTransforms& t = b->ctx->transforms;
    if (s->matrix.handle) t.destroy(t.self, &s->matrix);
}

void spec_close(SpecBlocks* b)
{
    client_blocks_close(&b->blocks);
    if (b->win) ctx_free(*b->ctx, b->win);
    b->win = nullptr;
}
