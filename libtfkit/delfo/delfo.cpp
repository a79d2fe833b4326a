// delfo: the ambiguity function of a signal.
//   A = delfo(x, R, W)    R: step between lags; W: number of lag rows
#include "ambiguity.h"
#include "arguments.h"
#include "messages.h"

static const char* const kName = "Amb";
static const char* const kNotVector = "Input signal must\tbe a vector";

void delfo_call(const Call& c)
{
    const int nlhs = c.nlhs, nrhs = c.nrhs;
    const Value* prhs = c.in;
    if (nrhs != 3) return error_exit(c, kName, "Three input arguments must exist");
    if (nlhs > 1) return error_exit(c, kName, "Only one output argument must exist.");
    const int N = signal_length(prhs[0]);
    if (N == 0) return error_exit(c, kName, kNotVector);
    if (!is_scalar(prhs[1])) return error_exit(c, kName, "Lag resolution must be an integer");
    const int R = param_int(prhs[1]);
    if (R < 1) return error_exit(c, kName, "lag resolution must be greater than zero");
    if (!is_scalar(prhs[2])) return error_exit(c, kName, "window length must be an integer");
    const int W = param_int(prhs[2]);
    if (W < 1) return error_exit(c, kName, "window length  must be greater than zero");

    // A signal too long for a power-of-two length is an output too large to make.
    int P, log2P;
    if (next_pow2(N, &P, &log2P) != 0)
        return error_exit(c, kName, "Internal memory allocation failure");
    void* out = make_output(c, static_cast<size_t>(W), static_cast<size_t>(P), true);
    c.out->put(c.out->self, 0, out);
    if (!out) return error_exit(c, kName, "Internal memory allocation failure");

    const double *re, *im;
    if (read_doubles(*c.ctx, prhs[0], &re, &im) != 0) {
        // Converting a single or integer signal is part of getting it into working memory.
        report_error(*c.ctx, kName, "Memory allocation failed");
        return;
    }
    warn_nonfinite(*c.ctx, kName, re, im, static_cast<size_t>(N));
    finish_transform_call(
        c, ambiguity_function(*c.ctx, re, im, N, P, log2P, output_real(c, out), output_imag(c, out), R, W));
}
