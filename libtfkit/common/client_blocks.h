// How many columns of a matrix go to a column transform in one call, and the matrix that
// carries them.
//
// A client converts every argument and every result of a call as a whole, so one call on an
// N-by-P matrix holds several N-by-P copies at once and touches that much fresh memory. In
// blocks of columns the copies stay small and the same memory serves block after block. The
// call's settings may ask for the whole matrix at once, or for blocks of a given width (tests
// use small widths to exercise many blocks).
#ifndef TFKIT_CLIENT_BLOCKS_H
#define TFKIT_CLIENT_BLOCKS_H

#include <cstddef>

#include "context.h"

// Complex data of one block: 2 MiB. The client's copies of a block and of its result stay a
// few times that, small beside the matrices, and the calls are few enough that the client's
// fixed cost per call (it wakes its transform threads for each one) stays small: measured in
// Octave, halvor at N = 2048 and smoothed modvane at NFFT = 1024 ran fastest between 2 and
// 4 MiB, and slower at 512 KiB and at 16 MiB.
const size_t kClientBlockBytes = size_t(2) << 20;

// Octave's fft (7.3, over FFTW 3.3.10) gives a column the same bits whatever the other columns of
// its call only when the call holds at least this many columns: it transforms a call of one or
// two columns its own way, a few units in the last place apart. So no call holds fewer, unless
// the whole matrix does, and the blocks give the bits of one whole-matrix call.
const size_t kFewestColumns = 3;

// Columns per call for a rows-by-cols complex matrix: between kFewestColumns and cols (all of
// them when there are fewer; 0 when cols is 0). The last call takes what is left, up to
// kFewestColumns - 1 columns more than the others, rather than leave a narrower call behind.
inline size_t client_block_columns(const Settings& s, size_t rows, size_t cols)
{
    if (cols == 0) return 0;
    if (s.whole_matrix) return cols;
    size_t width = kClientBlockBytes / (16 * (rows > 0 ? rows : 1));
    if (s.block_columns >= 1) width = s.block_columns;
    if (width < kFewestColumns) width = kFewestColumns;
    return width < cols ? width : cols;
}

// The matrix that carries the blocks of a rows-by-total complex matrix to the transforms: made
// once at the block width and reused block after block; a last block of another width gets a
// matrix of its own, made once the full one is released. A new matrix comes zero-filled; a reused one
// holds what the previous block left in it.
struct ClientBlocks {
    const ColumnTransforms* transforms;
    size_t rows, total, width;
    TransformMatrix matrix;  // handle null after a failed creation
};

// Makes the first block matrix; false when it or room for the copies cannot be made (the caller
// reports).
//
// The client's copies of a block and of its result are each about a block's size. A C library
// that maps every block above a threshold afresh (and unmaps it when freed) would fault each
// call's copies in again, page by page, block after block. The GNU C library raises that
// threshold to the size of any mapped block freed (up to 32 MiB), so room for two blocks is
// taken and given back first: the copies then come from, and return to, the client's heap.
inline bool client_blocks_open(const Context& ctx, ClientBlocks* b, size_t rows, size_t total)
{
    const ColumnTransforms& t = ctx.transforms;
    b->transforms = &t;
    b->rows = rows;
    b->total = total;
    b->width = client_block_columns(ctx.settings, rows, total);
    b->matrix = TransformMatrix{nullptr, 0, 0, nullptr, nullptr};
    if (const size_t bytes = 2 * 16 * rows * b->width) {
        if (t.reserve(t.self, bytes) != 0) return false;
    }
    if (t.create(t.self, rows, b->width, &b->matrix) != 0) b->matrix.handle = nullptr;
    return b->matrix.handle != nullptr;
}

// The matrix for the block of columns first .. first + *cols - 1 (first a multiple of the
// width); null when the last block's matrix cannot be made (the caller reports).
inline TransformMatrix* client_block(ClientBlocks* b, size_t first, size_t* cols)
{
    const ColumnTransforms& t = *b->transforms;
    const size_t rest = b->total - first;
    *cols = rest < b->width + kFewestColumns ? rest : b->width;
    if (*cols != b->width && b->matrix.handle && b->matrix.cols == b->width) {
        t.destroy(t.self, &b->matrix);
        b->matrix.handle = nullptr;
        if (t.create(t.self, b->rows, *cols, &b->matrix) != 0) b->matrix.handle = nullptr;
    }
    return b->matrix.handle ? &b->matrix : nullptr;
}

inline void client_blocks_close(ClientBlocks* b)
{
    if (b->matrix.handle) b->transforms->destroy(b->transforms->self, &b->matrix);
    b->matrix.handle = nullptr;
}

#endif
