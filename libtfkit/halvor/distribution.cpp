// The compact-kernel distribution: lag products of the analytic signal, their Doppler transform,
// the kernel weighting, and the transforms back to time and on to frequency.
//
// The matrix transforms go to the client in blocks of columns (client_blocks.h): a block of lag
// columns is formed, taken to Doppler, weighted and brought back to time, and lands transposed
// in the one N-by-P intermediate, the lag-by-time matrix H, whose real part is kept in the
// output block itself and its imaginary part beside it. Blocks of H's time columns then go to
// the last transform, and the real part of each result overwrites the columns it came from.
// The block matrices are reused from block to block.
#include "distribution.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "client_blocks.h"
#include "messages.h"
#include "parallel.h"

namespace {

const char* const kName = "Compacttfd";

void memory_failed(const Context& ctx)
{
    plain_error(ctx, "\nMemory allocation\tfailed\n", "Memory allocation\tfailed");
}

// A new zero-filled complex matrix for the transforms; false after reporting.
bool new_matrix(const Context& ctx, size_t rows, size_t cols, TransformMatrix* m)
{
    if (ctx.transforms.create(ctx.transforms.self, rows, cols, m) == 0) return true;
    memory_failed(ctx);
    return false;
}

// The transform `name` of arg into *out (its imaginary part may be missing: it then reads as
// zero); false after reporting.
bool transform(const Context& ctx, const char* name, const TransformMatrix* arg, TransformMatrix* out)
{
    if (ctx.transforms.apply(ctx.transforms.self, name, arg, out) == 0) return true;
    report_error(ctx, kName, "Unable to call FFT MATLAB function");
    return false;
}

void release(const Context& ctx, TransformMatrix* m)
{
    ctx.transforms.destroy(ctx.transforms.self, m);
}

// One-sided spectrum of a 2N-point transform: bins 0 and N kept, 1 .. N-1 doubled, the rest 0.
void one_sided(double* y, size_t N)
{
    for (size_t k = 1; k < N; ++k) y[k] = y[k] * 2.0;
    for (size_t k = N + 1; k < 2 * N; ++k) y[k] = 0.0;
}

// Lag bin j of the time-lag matrix, column by column: z[n+m-1] * conj(z[n-m-1]) (indices mod
// 2N) in bin m for the lags m = 0 .. ceil(N/2)-1, its conjugate in bin P-m; the other bins are
// zero. Columns first .. first+cols-1 are written into the N-by-cols block (tr, ti).
// The columns of a block go to the library's threads a range each (every element is the same
// arithmetic on any of them), a range at least a few thousand elements long.
size_t columns_each(int N)
{
    return (size_t(1) << 14) / static_cast<size_t>(N) + 1;
}

void lag_columns(const Context& ctx, const double* zr, const double* zi, int N, int P, int first, int cols,
                 double* tr, double* ti)
{
    const long n2 = 2L * N;
    const int L = (N + 1) / 2 - 1;
    parallel_for(ctx, static_cast<size_t>(cols), columns_each(N), [&](size_t begin, size_t end) {
        for (int c = static_cast<int>(begin); c < static_cast<int>(end); ++c) {
            const int j = first + c;
            double* cr = tr + static_cast<size_t>(c) * N;
            double* ci = ti + static_cast<size_t>(c) * N;
            const bool mirror = j > L;
            const int m = mirror ? P - j : j;
            if (m > L) {
                std::memset(cr, 0, static_cast<size_t>(N) * sizeof(double));
                std::memset(ci, 0, static_cast<size_t>(N) * sizeof(double));
                continue;
            }
            for (int n = 0; n < N; ++n) {
                long ia = static_cast<long>(n) + m - 1, ib = static_cast<long>(n) - m - 1;
                if (ia < 0) ia += n2;
                if (ib < 0) ib += n2;
                const double im = zi[ia] * zr[ib] - zr[ia] * zi[ib];
                cr[n] = zr[ia] * zr[ib] + zi[ia] * zi[ib];
                ci[n] = mirror ? -im : im;
            }
        }
    });
}

// G(k, j) = F(k, j) * kernel[j][k] over an N-by-cols block of lag columns first .., in place,
// in both parts of F (fi may be null: a part the client left out).
void weight(const Context& ctx, double* fr, double* fi, int N, int first, int cols, const double* const* kernel)
{
    const size_t n = static_cast<size_t>(N);
    parallel_for(ctx, static_cast<size_t>(cols), columns_each(N), [&](size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            const double* row = kernel[first + static_cast<int>(c)];
            double* re = fr + c * n;
            for (size_t k = 0; k < n; ++k) re[k] = re[k] * row[k];
            if (!fi) continue;
            double* im = fi + c * n;
            for (size_t k = 0; k < n; ++k) im[k] = im[k] * row[k];
        }
    });
}

// d[0 .. w-1] = s[0 .. w-1], written past the caches where the processor allows it: the
// transposed rows land all over H, and reading each destination line in before overwriting it
// whole would triple the memory traffic.
void store_run(double* d, const double* s, size_t w)
{
    size_t c = 0;
#if defined(__SSE2__)
    if (reinterpret_cast<uintptr_t>(d) % 16 != 0 && w > 0) {
        d[0] = s[0];
        c = 1;
    }
    if (reinterpret_cast<uintptr_t>(d + c) % 16 == 0)
        for (; c + 2 <= w; c += 2) _mm_stream_pd(d + c, _mm_loadu_pd(s + c));
#endif
    for (; c < w; ++c) d[c] = s[c];
}

// dst[c + r*ld] = src[r + c*rows] for a rows-by-cols src, and the same from src2 to dst2 when
// src2 is not null. Rows of src go through a small tile a few at a time, so that each column
// gives a whole cache line and each row of dst is written as one run. The library's threads
// take ranges of tiles (of both parts at once): rows of dst of their own.
void transpose_into(const Context& ctx, const double* src, const double* src2, size_t rows, size_t cols, double* dst,
                    double* dst2, size_t ld)
{
    const size_t kRows = 8, kCols = 128;
    const size_t tiles = (rows + kRows - 1) / kRows;
    const size_t tiles_each = (size_t(1) << 14) / (kRows * (cols ? cols : 1)) + 1;
    parallel_for(ctx, src2 ? 2 * tiles : tiles, tiles_each, [&](size_t first, size_t end) {
        double tile[kRows * kCols];
        for (size_t part = first / tiles; part * tiles < end; ++part) {
            const double* from = part ? src2 : src;
            double* to = part ? dst2 : dst;
            const size_t lo = first > part * tiles ? first - part * tiles : 0;
            const size_t hi = end - part * tiles < tiles ? end - part * tiles : tiles;
            for (size_t c0 = 0; c0 < cols; c0 += kCols) {
                const size_t w = cols - c0 < kCols ? cols - c0 : kCols;
                for (size_t r0 = lo * kRows; r0 < rows && r0 < hi * kRows; r0 += kRows) {
                    const size_t h = rows - r0 < kRows ? rows - r0 : kRows;
                    for (size_t c = 0; c < w; ++c) {
                        const double* s = from + r0 + (c0 + c) * rows;
                        for (size_t k = 0; k < h; ++k) tile[k * kCols + c] = s[k];
                    }
                    for (size_t k = 0; k < h; ++k) store_run(to + c0 + (r0 + k) * ld, tile + k * kCols, w);
                }
            }
        }
#if defined(__SSE2__)
        _mm_sfence();  // this thread's stores past the caches are visible before the loop ends
#endif
    });
}

// A stage's blocks of a rows-by-total matrix; false after reporting.
bool open_blocks(const Context& ctx, ClientBlocks* b, size_t rows, size_t total)
{
    if (client_blocks_open(ctx, b, rows, total)) return true;
    memory_failed(ctx);
    return false;
}

TransformMatrix* next_block(const Context& ctx, ClientBlocks* b, size_t first, size_t* cols)
{
    TransformMatrix* in = client_block(b, first, cols);
    if (!in) memory_failed(ctx);
    return in;
}

// Doppler transform, kernel weighting and the way back to time, block by block of lag columns;
// H(n, j) lands at j + n*P, its real part in hr and imaginary part in hi. A block that comes
// back from the client with no imaginary part (a compact kernel leaves most lags at zero) is
// marked in real_lags instead, and hi keeps nothing of it: most of hi then stays untouched.
// One block of lag_time_stage: columns first .. first+cols-1.
int lag_time_block(const Context& ctx, const double* zr, const double* zi, int N, int P, const double* const* kernel,
                   TransformMatrix* in, size_t first, size_t cols, double* hr, double* hi, unsigned char* real_lags)
{
    const size_t n = static_cast<size_t>(N), p = static_cast<size_t>(P);
    const int j = static_cast<int>(first), c = static_cast<int>(cols);
    lag_columns(ctx, zr, zi, N, P, j, c, in->re, in->im);
    TransformMatrix ambiguity, smoothed;
    if (!transform(ctx, "fft", in, &ambiguity)) return 1;
    weight(ctx, ambiguity.re, ambiguity.im, N, j, c, kernel);
    const bool back = transform(ctx, "ifft", &ambiguity, &smoothed);
    release(ctx, &ambiguity);
    if (!back) return 1;
    transpose_into(ctx, smoothed.re, smoothed.im, n, cols, hr + first, hi + first, p);
    if (!smoothed.im) std::memset(real_lags + first, 1, cols);
    release(ctx, &smoothed);
    return 0;
}

// Runs block(in, first, cols) over the blocks of a rows-by-total matrix, looking for Ctrl-C
// between them; the first nonzero status ends the loop and is returned.
template <typename Block>
int each_block(const Context& ctx, size_t rows, size_t total, const Block& block)
{
    ClientBlocks blocks;
    if (!open_blocks(ctx, &blocks, rows, total)) return 1;
    int status = 0;
    size_t cols = 0;
    for (size_t first = 0; status == 0 && first < total; first += cols) {
        if (interrupt_pending(ctx)) {
            status = report_interrupt(ctx);
            break;
        }
        TransformMatrix* in = next_block(ctx, &blocks, first, &cols);
        status = in ? block(in, first, cols) : 1;
    }
    client_blocks_close(&blocks);
    return status;
}

int lag_time_stage(const Context& ctx, const double* zr, const double* zi, int N, int P, const double* const* kernel,
                   double* hr, double* hi, unsigned char* real_lags)
{
    return each_block(ctx, static_cast<size_t>(N), static_cast<size_t>(P), [&](TransformMatrix* in, size_t first,
                                                                                size_t cols) {
        return lag_time_block(ctx, zr, zi, N, P, kernel, in, first, cols, hr, hi, real_lags);
    });
}

// dst = the imaginary parts of cols columns of H from hi, zeros at the lags marked real. The
// runs of marked and unmarked lags are the same in every column: each is found once.
void imaginary_columns(double* dst, const double* hi, size_t p, size_t cols, const unsigned char* real_lags)
{
    for (size_t j = 0; j < p;) {
        const unsigned char real = real_lags[j];
        size_t end = j + 1;
        while (end < p && real_lags[end] == real) ++end;
        const size_t bytes = (end - j) * sizeof(double);
        for (size_t c = 0; c < cols; ++c) {
            if (real)
                std::memset(dst + c * p + j, 0, bytes);
            else
                std::memcpy(dst + c * p + j, hi + c * p + j, bytes);
        }
        j = end;
    }
}

// The frequency transform of H's time columns, block by block; the real part of each result
// replaces the columns of hr it was formed from.
int frequency_stage(const Context& ctx, double* hr, const double* hi, const unsigned char* real_lags, int N, int P)
{
    const size_t p = static_cast<size_t>(P);
    return each_block(ctx, p, static_cast<size_t>(N), [&](TransformMatrix* in, size_t first, size_t cols) {
        parallel_for(ctx, cols, columns_each(P), [&](size_t begin, size_t end) {
            std::memcpy(in->re + begin * p, hr + (first + begin) * p, (end - begin) * p * sizeof(double));
            imaginary_columns(in->im + begin * p, hi + (first + begin) * p, p, end - begin, real_lags);
        });
        TransformMatrix tfd;
        if (!transform(ctx, "fft", in, &tfd)) return 1;
        parallel_for(ctx, cols, columns_each(P), [&](size_t begin, size_t end) {
            std::memcpy(hr + (first + begin) * p, tfd.re + begin * p, (end - begin) * p * sizeof(double));
        });
        release(ctx, &tfd);
        return 0;
    });
}

}  // namespace

int matlab_analytic_signal(const Context& ctx, const double* x, double* zr, double* zi, int N)
{
    const size_t n = static_cast<size_t>(N), n2 = 2 * n;
    TransformMatrix padded, spectrum, z;
    if (!new_matrix(ctx, 1, n2, &padded)) return 1;
    std::memcpy(padded.re, x, n * sizeof(double));
    const bool forward = transform(ctx, "fft", &padded, &spectrum);
    release(ctx, &padded);
    if (!forward) return 1;
    one_sided(spectrum.re, n);
    if (spectrum.im) one_sided(spectrum.im, n);
    const bool back = transform(ctx, "ifft", &spectrum, &z);
    release(ctx, &spectrum);
    if (!back) return 1;
    std::memcpy(zr, z.re, n2 * sizeof(double));
    if (z.im)
        std::memcpy(zi, z.im, n2 * sizeof(double));
    else
        std::memset(zi, 0, n2 * sizeof(double));
    release(ctx, &z);
    return 0;
}

int kernel_distribution(const Context& ctx, const double* x, int N, int P, const double* const* kernel, double* out)
{
    const size_t n = static_cast<size_t>(N), p = static_cast<size_t>(P);
    double* zr = static_cast<double*>(ctx_calloc(ctx, 2 * n, sizeof(double)));
    double* zi = zr ? static_cast<double*>(ctx_calloc(ctx, 2 * n, sizeof(double))) : nullptr;
    if (!zi) {
        memory_failed(ctx);
        return 1;
    }
    if (matlab_analytic_signal(ctx, x, zr, zi, N)) return 1;

    // H's imaginary part, and the lags where it is zero; its real part goes to out.
    double* hi = static_cast<double*>(ctx_malloc(ctx, n * p * sizeof(double)));
    unsigned char* real_lags = hi ? static_cast<unsigned char*>(ctx_calloc(ctx, p, 1)) : nullptr;
    if (!real_lags) {
        memory_failed(ctx);
        return 1;
    }
    if (lag_time_stage(ctx, zr, zi, N, P, kernel, out, hi, real_lags)) return 1;
    ctx_free(ctx, zr);
    ctx_free(ctx, zi);
    if (frequency_stage(ctx, out, hi, real_lags, N, P)) return 1;
    ctx_free(ctx, real_lags);
    ctx_free(ctx, hi);
    return 0;
}
