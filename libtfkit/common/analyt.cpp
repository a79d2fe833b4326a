// Analytic signal through two FFTs of the zero-padded sequence.
#include "analyt.h"

#include <cstddef>

#include "messages.h"

// The transforms' memory is part of the buffer's: one message for both.
static const char* const kNoMemory = "Memory allocation failed: Y";

int analyt(const Context& ctx, Complex* x, unsigned n)
{
    size_t big = 1;
    int k = 0;
    while (big < n) {
        big *= 2;
        ++k;
    }
    Complex* buf = static_cast<Complex*>(ctx_calloc(ctx, big, sizeof(Complex)));
    if (!buf) {
        report_error(ctx, "analyt", kNoMemory);
        return 1;
    }
    for (unsigned i = 0; i < n; ++i) buf[i] = x[i];
    if (checked_fft(ctx, buf, k, 1, "analyt", kNoMemory)) return kTransformFailed;
    const size_t h = big / 2;
    for (size_t i = h + 1; i < big; ++i) buf[i] = Complex{0.0, 0.0};
    for (size_t i = 1; i < h; ++i) {
        buf[i].re *= 2;
        buf[i].im *= 2;
    }
    if (checked_fft(ctx, buf, k, -1, "analyt", kNoMemory)) return kTransformFailed;
    for (unsigned i = 0; i < n; ++i) x[i] = buf[i];
    // buf stays allocated: the caller's allocator reclaims it when the call returns.
    return 0;
}
