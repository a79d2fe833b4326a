// Compact kernels over the P-by-N table of lag bins (rows) by Doppler bins (columns). Each row
// is reached through its own row reference, and a builder only stores values inside the
// kernel's support. A compact support leaves most lag rows empty, so every row starts as a
// reference to one shared zero row, and only a row that receives a value gets its place in the
// block (zeroed first): the rest of the block is never touched, and reading the table gives
// the same numbers as a table zeroed in full. The lags are split over the context's threads;
// each value is the same arithmetic on any of them.
#ifndef TOOLBOX_HALVOR_KERNELS_H
#define TOOLBOX_HALVOR_KERNELS_H

#include <cstddef>

#include "context.h"

struct KernelTable {
    double** rows;  // P references, each to `zero` until its row receives a value
    const double* zero;  // N zeros
    double* block;  // P * N doubles, row j at j * N; need not be initialised
    int P, N;
};

// Square support |u| < |D|, |v| < |D|, decay c.
void csk_kernel(const Context& ctx, KernelTable* table, double c, double D);

// Elliptic support, lag width D and Doppler width E, decay c.
void ckd_kernel(const Context& ctx, KernelTable* table, double c, double D, double E);

// K rotated elliptic terms (angles theta in degrees, widths D and E), each overwriting the
// earlier ones inside its own support. When the call's settings ask for it, also writes the
// non-negative quadrant of the table to their dump path ("check.txt" in the current folder).
void mfk_kernel(const Context& ctx, KernelTable* table, double c, const double* theta, const double* D, const double* E,
                size_t K);

#endif
