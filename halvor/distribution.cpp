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
#include "frame.h"

namespace {

const char* const kName = "Compacttfd";

void memory_failed()
{
    printed_error("\nMemory allocation\tfailed\n", "Memory allocation\tfailed");
}

mxArray* new_matrix(size_t rows, size_t cols)
{
    mxArray* a = mxCreateDoubleMatrix(rows, cols, mxCOMPLEX);
    if (!a) memory_failed();
    return a;
}

// The client's transform `name` of arg. The result must be a dense double array of arg's size
// (its imaginary part may be missing: it then reads as zero).
mxArray* transform(const char* name, mxArray* arg)
{
    const size_t rows = mxGetM(arg), cols = matrix_columns(arg);
    mxArray* in[1] = {arg};
    mxArray* out[1] = {nullptr};
    const int status = mexCallMATLAB(1, out, 1, in, name);
    if (status == 0 && out[0] && mxIsDouble(out[0]) && !mxIsSparse(out[0]) && mxGetM(out[0]) == rows &&
        matrix_columns(out[0]) == cols)
        return out[0];
    if (status == 0 && out[0]) mxDestroyArray(out[0]);
    mex_error(kName, "Unable to call FFT MATLAB function");
    return nullptr;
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
void lag_columns(const double* zr, const double* zi, int N, int P, int first, int cols, double* tr, double* ti)
{
    const long n2 = 2L * N;
    const int L = (N + 1) / 2 - 1;
    for (int c = 0; c < cols; ++c) {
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
}

// G(k, j) = F(k, j) * kernel[j][k] over an N-by-cols block of lag columns first .., in place,
// in both parts of F (fi may be null: a part the client left out).
void weight(double* fr, double* fi, int N, int first, int cols, const double* const* kernel)
{
    const size_t n = static_cast<size_t>(N);
    for (int c = 0; c < cols; ++c) {
        const double* row = kernel[first + c];
        double* re = fr + c * n;
        for (size_t k = 0; k < n; ++k) re[k] = re[k] * row[k];
        if (!fi) continue;
        double* im = fi + c * n;
        for (size_t k = 0; k < n; ++k) im[k] = im[k] * row[k];
    }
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

// dst[c + r*ld] = src[r + c*rows] for a rows-by-cols src. Rows of src go through a small tile
// a few at a time, so that each column gives a whole cache line and each row of dst is written
// as one run.
void transpose_into(const double* src, size_t rows, size_t cols, double* dst, size_t ld)
{
    const size_t kRows = 8, kCols = 128;
    double tile[kRows * kCols];
    for (size_t c0 = 0; c0 < cols; c0 += kCols) {
        const size_t w = cols - c0 < kCols ? cols - c0 : kCols;
        for (size_t r0 = 0; r0 < rows; r0 += kRows) {
            const size_t h = rows - r0 < kRows ? rows - r0 : kRows;
            for (size_t c = 0; c < w; ++c) {
                const double* s = src + r0 + (c0 + c) * rows;
                for (size_t k = 0; k < h; ++k) tile[k * kCols + c] = s[k];
            }
            for (size_t k = 0; k < h; ++k) store_run(dst + c0 + (r0 + k) * ld, tile + k * kCols, w);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();  // the stores bypassing the caches are visible before the caller goes on
#endif
}

// A stage's blocks of a rows-by-total matrix; false after reporting.
bool open_blocks(ClientBlocks* b, size_t rows, size_t total)
{
    if (client_blocks_open(b, rows, total)) return true;
    memory_failed();
    return false;
}

mxArray* next_block(ClientBlocks* b, size_t first, size_t* cols)
{
    mxArray* in = client_block(b, first, cols);
    if (!in) memory_failed();
    return in;
}

// Doppler transform, kernel weighting and the way back to time, block by block of lag columns;
// H(n, j) lands at j + n*P, its real part in hr and imaginary part in hi. A block that comes
// back from the client with no imaginary part (a compact kernel leaves most lags at zero) is
// marked in real_lags instead, and hi keeps nothing of it: most of hi then stays untouched.
int lag_time_stage(const double* zr, const double* zi, int N, int P, const double* const* kernel, double* hr,
                   double* hi, unsigned char* real_lags)
{
    const size_t n = static_cast<size_t>(N), p = static_cast<size_t>(P);
    ClientBlocks blocks;
    if (!open_blocks(&blocks, n, p)) return 1;
    size_t cols = 0;
    for (size_t first = 0; first < p; first += cols) {
        mxArray* in = next_block(&blocks, first, &cols);
        if (!in) return 1;
        const int j = static_cast<int>(first), c = static_cast<int>(cols);
        lag_columns(zr, zi, N, P, j, c, mxGetPr(in), mxGetPi(in));
        mxArray* ambiguity = transform("fft", in);
        if (!ambiguity) return 1;
        weight(mxGetPr(ambiguity), mxGetPi(ambiguity), N, j, c, kernel);
        mxArray* smoothed = transform("ifft", ambiguity);
        mxDestroyArray(ambiguity);
        if (!smoothed) return 1;
        transpose_into(mxGetPr(smoothed), n, cols, hr + first, p);
        if (const double* si = mxGetPi(smoothed))
            transpose_into(si, n, cols, hi + first, p);
        else
            std::memset(real_lags + first, 1, cols);
        mxDestroyArray(smoothed);
    }
    client_blocks_close(&blocks);
    return 0;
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
int frequency_stage(double* hr, const double* hi, const unsigned char* real_lags, int N, int P)
{
    const size_t n = static_cast<size_t>(N), p = static_cast<size_t>(P);
    ClientBlocks blocks;
    if (!open_blocks(&blocks, p, n)) return 1;
    size_t cols = 0;
    for (size_t first = 0; first < n; first += cols) {
        mxArray* in = next_block(&blocks, first, &cols);
        if (!in) return 1;
        std::memcpy(mxGetPr(in), hr + first * p, cols * p * sizeof(double));
        imaginary_columns(mxGetPi(in), hi + first * p, p, cols, real_lags);
        mxArray* tfd = transform("fft", in);
        if (!tfd) return 1;
        std::memcpy(hr + first * p, mxGetPr(tfd), cols * p * sizeof(double));
        mxDestroyArray(tfd);
    }
    client_blocks_close(&blocks);
    return 0;
}

}  // namespace

int matlab_analytic_signal(const double* x, double* zr, double* zi, int N)
{
    const size_t n = static_cast<size_t>(N), n2 = 2 * n;
    mxArray* padded = new_matrix(1, n2);
    if (!padded) return 1;
    std::memcpy(mxGetPr(padded), x, n * sizeof(double));
    mxArray* spectrum = transform("fft", padded);
    mxDestroyArray(padded);
    if (!spectrum) return 1;
    one_sided(mxGetPr(spectrum), n);
    if (mxGetPi(spectrum)) one_sided(mxGetPi(spectrum), n);
    mxArray* z = transform("ifft", spectrum);
    mxDestroyArray(spectrum);
    if (!z) return 1;
    std::memcpy(zr, mxGetPr(z), n2 * sizeof(double));
    if (mxGetPi(z))
        std::memcpy(zi, mxGetPi(z), n2 * sizeof(double));
    else
        std::memset(zi, 0, n2 * sizeof(double));
    mxDestroyArray(z);
    return 0;
}

int kernel_distribution(const double* x, int N, int P, const double* const* kernel, double* out)
{
    const size_t n = static_cast<size_t>(N), p = static_cast<size_t>(P);
    double* zr = static_cast<double*>(mxCalloc(2 * n, sizeof(double)));
    double* zi = zr ? static_cast<double*>(mxCalloc(2 * n, sizeof(double))) : nullptr;
    if (!zi) {
        memory_failed();
        return 1;
    }
    if (matlab_analytic_signal(x, zr, zi, N)) return 1;

    // H's imaginary part, and the lags where it is zero; its real part goes to out.
    double* hi = static_cast<double*>(mxMalloc(n * p * sizeof(double)));
    unsigned char* real_lags = hi ? static_cast<unsigned char*>(mxCalloc(p, 1)) : nullptr;
    if (!real_lags) {
        memory_failed();
        return 1;
    }
    if (lag_time_stage(zr, zi, N, P, kernel, out, hi, real_lags)) return 1;
    mxFree(zr);
    mxFree(zi);
    if (frequency_stage(out, hi, real_lags, N, P)) return 1;
    mxFree(real_lags);
    mxFree(hi);
    return 0;
}
