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

// Complex data of one block: 512 KiB keeps the client's copies of a block and its result (a few
// times the block) within a typical cache and small enough for the C library to reuse the
// memory from block to block instead of mapping it afresh.
const size_t kClientBlockBytes = size_t(512) << 10;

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

#endif
