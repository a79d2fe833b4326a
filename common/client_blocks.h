// How many columns of a matrix go to the client's "fft" or "ifft" in one call.
//
// The client converts every argument and every result of a call as a whole, so one call on an
// N-by-P matrix holds several N-by-P copies at once and touches that much fresh memory. In
// blocks of columns the copies stay small and the same memory serves block after block. The
// client's transform gives every column the same bits whatever the number of columns in the
// call, so the blocks give the results of the whole matrix.
//
// Read at the start of every call, from the environment:
//   TFKIT_WHOLE_MATRIX=1   every matrix in one call (the suites compare the two ways);
//   TFKIT_BLOCK_COLUMNS=n  blocks of n columns (n >= 1), for tests of many small blocks.
#ifndef TOOLBOX_CLIENT_BLOCKS_H
#define TOOLBOX_CLIENT_BLOCKS_H

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "mex.h"

// Complex data of one block: 2 MiB. The client's copies of a block and of its result stay a
// few times that, small beside the matrices, and the calls are few enough that the client's
// fixed cost per call (it wakes its transform threads for each one) stays small: measured in
// Octave, halvor at N = 2048 and smoothed modvane at NFFT = 1024 ran fastest between 2 and
// 4 MiB, and slower at 512 KiB and at 16 MiB.
const size_t kClientBlockBytes = size_t(2) << 20;

// Columns per call for a rows-by-cols complex matrix: between 1 and cols (0 when cols is 0).
inline size_t client_block_columns(size_t rows, size_t cols)
{
    if (cols == 0) return 0;
    const char* whole = std::getenv("TFKIT_WHOLE_MATRIX");
    if (whole && std::strcmp(whole, "1") == 0) return cols;
    size_t width = kClientBlockBytes / (16 * (rows > 0 ? rows : 1));
    if (const char* forced = std::getenv("TFKIT_BLOCK_COLUMNS")) {
        char* end = nullptr;
        const long n = std::strtol(forced, &end, 10);
        if (end != forced && *end == '\0' && n >= 1) width = static_cast<size_t>(n);
    }
    if (width < 1) width = 1;
    return width < cols ? width : cols;
}

// The matrix that carries the blocks of a rows-by-total complex matrix to the client: made once
// at the block width and reused block after block; a narrower last block gets a matrix of its
// own, made once the full one is released. A new matrix comes zero-filled; a reused one holds
// what the previous block left in it.
struct ClientBlocks {
    size_t rows, total, width;
    mxArray* matrix;  // null after a failed creation
};

// Makes the first block matrix; false when it or room for the client's copies cannot be made
// (the caller reports).
//
// The client's copies of a block and of its result are each about a block's size. A C library
// that maps every block above a threshold afresh (and unmaps it when freed) would fault each
// call's copies in again, page by page, block after block. The GNU C library raises that
// threshold to the size of any mapped block freed (up to 32 MiB), so room for two blocks is
// taken and given back first: the copies then come from, and return to, the client's heap.
inline bool client_blocks_open(ClientBlocks* b, size_t rows, size_t total)
{
    b->rows = rows;
    b->total = total;
    b->width = client_block_columns(rows, total);
    b->matrix = nullptr;
    if (const size_t bytes = 2 * 16 * rows * b->width) {
        void* room = mxMalloc(bytes);
        if (!room) return false;
        mxFree(room);
    }
    b->matrix = mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(b->width), mxCOMPLEX);
    return b->matrix != nullptr;
}

// The matrix for the block of columns first .. first + *cols - 1 (first a multiple of the
// width); null when the last block's matrix cannot be made (the caller reports).
inline mxArray* client_block(ClientBlocks* b, size_t first, size_t* cols)
{
    *cols = b->total - first < b->width ? b->total - first : b->width;
    if (*cols < b->width && b->matrix && mxGetN(b->matrix) == b->width) {
        mxDestroyArray(b->matrix);
        b->matrix = mxCreateDoubleMatrix(static_cast<mwSize>(b->rows), static_cast<mwSize>(*cols), mxCOMPLEX);
    }
    return b->matrix;
}

inline void client_blocks_close(ClientBlocks* b)
{
    if (b->matrix) mxDestroyArray(b->matrix);
    b->matrix = nullptr;
}

#endif
