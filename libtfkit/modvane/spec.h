// Short-time spectra of a signal around each column's time, through the client's fft, in
// blocks of columns.
#ifndef MODVANE_SPEC_H
#define MODVANE_SPEC_H

#include <cstddef>

#include "client_blocks.h"
#include "context.h"
#include "fourier.h"

// What the blocks of one call share: the signal, the window, and the matrix that carries a
// block's windowed columns to the client.
struct SpecBlocks {
    const Context* ctx;
    const Complex* x;
    int NFFT, C, T;
    long first_lag, last_lag;  // the lags that can show in a column
    double* win;               // indexed by lag + last_lag
    ClientBlocks blocks;       // NFFT-by-C in blocks
    int width;                 // columns per call of the client's fft
    int held;                  // first column whose lags the reused block matrix holds, or -1
};

// The client's transform of one block: S(k, c) for first <= c < first + columns is at
// (c - first)*NFFT + k of the two blocks. im is null when the client handed back no imaginary
// part (all of it zero).
struct ShortTimeSpectrum {
    TransformMatrix matrix;  // released by spec_release once S has been read
    const double* re;
    const double* im;
    int first, columns;
};

// Column c holds the lags t-h .. t+h (t = c*T, W = 2h+1) of the NFFT-point signal x, weighted
// by the window of type wtype (1 rect, 2 hann, 3 hamm, 4 bart) and placed at (t + lag) mod NFFT.
// spec_open prepares the blocks, spec_block transforms the block that starts at column first
// (a multiple of b->width), spec_release releases a block's result and spec_close what the
// blocks held. spec_open and spec_block return 0, or 1 after a failure they have reported under
// "spec" (s->matrix.handle is then null); spec_close is called in either case.
int spec_open(const Context& ctx, const Complex* x, int NFFT, int C, int T, int W, int wtype, SpecBlocks* b);
int spec_block(SpecBlocks* b, int first, ShortTimeSpectrum* s);
void spec_release(SpecBlocks* b, ShortTimeSpectrum* s);
void spec_close(SpecBlocks* b);

#endif
