// Making, emptying and discarding a call's outputs through the gateway's Outputs.
#include "arguments.h"
#include "fourier.h"
#include "messages.h"

void* make_output(const Call& c, size_t rows, size_t cols, bool complex, bool client_zeros)
{
    return c.out->make(c.out->self, rows, cols, complex, client_zeros);
}

double* output_real(const Call& c, void* m)
{
    return c.out->real(c.out->self, m);
}

double* output_imag(const Call& c, void* m)
{
    return c.out->imag(c.out->self, m);
}

void empty_outputs(const Call& c)
{
    // Each of the nlhs slots gets a fresh 0-by-0 real matrix.
    for (int i = 0; i < c.nlhs; ++i) c.out->put(c.out->self, i, make_output(c, 0, 0, false));
}

void zero_outputs(const Call& c)
{
    for (int i = 0; i < c.nlhs; ++i) c.out->put(c.out->self, i, make_output(c, 1, 1, false));
}

void discard_outputs(const Call& c)
{
    // The matrix in slot 0 is destroyed and the slot cleared before empty_outputs refills every
    // slot.
    if (void* m = c.out->get(c.out->self, 0)) c.out->destroy(c.out->self, m);
    c.out->put(c.out->self, 0, nullptr);
    empty_outputs(c);
}

void error_exit(const Call& c, const char* routine, const char* msg)
{
    report_error(*c.ctx, routine, msg);
    empty_outputs(c);
}

void finish_transform_call(const Call& c, int status)
{
    // Deeper twiddle tables are released after every transform call, whether it succeeded or
    // failed.
    fft_trim_cache();
    // Only statuses 2 and 3 discard; 0 and 1 keep what was written.
    if (status == kTransformFailed || status == kInterruptedCall) discard_outputs(c);
}
