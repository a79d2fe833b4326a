// Entry checks and the estimator loop shared by nupe and yeskel.
#include "estimator.h"

#include <cmath>

#include "analyt.h"
#include "arguments.h"
#include "messages.h"

// The tabs are part of the text.
static const char* const kSignalFailure = "Internal\tmemory failure:\tsig";

void adaptive_entry(const AdaptiveModule& mod, const Call& c)
{
    const int nlhs = c.nlhs;
    const Value* prhs = c.in;
    // The output count is checked after the parameter.
    if (const char* msg = count_error(c, 2, 2, -1)) return error_exit(c, mod.name, msg);
    const int L = signal_length(prhs[0]);
    if (L == 0) return error_exit(c, mod.name, "Input must be a vector");
    if (!is_scalar(prhs[1])) return error_exit(c, mod.name, mod.not_scalar);
    double param = param_double(prhs[1]);
    // Rounded before the test, so a tiny negative alpha becomes -0 and passes.
    if (mod.single_param) param = static_cast<double>(static_cast<float>(param));
    if (param < 0) return error_exit(c, mod.name, mod.negative);  // NaN passes
    if (nlhs > 1) return error_exit(c, mod.name, "Too many output arguments");

    // The output goes to slot 0 even when no output was requested.
    void* out = make_output(c, static_cast<size_t>(L), 1, false);
    c.out->put(c.out->self, 0, out);
    if (!out) return error_exit(c, mod.name, "Internal memory allocation failure");
    const double *re, *im;
    if (read_doubles(*c.ctx, prhs[0], &re, &im) != 0) {
        // Converting a single or integer signal is part of getting it into working memory.
        report_error(*c.ctx, mod.name, kSignalFailure);
        return;
    }
    warn_nonfinite(*c.ctx, mod.name, re, im, static_cast<size_t>(L));
    finish_transform_call(c, adaptive_estimate(*c.ctx, mod, re, im, L, output_real(c, out), param));
}

int adaptive_estimate(const Context& ctx, const AdaptiveModule& mod, const double* re, const double* im, int L, double* out,
                      double param)
{
    Complex* z = static_cast<Complex*>(ctx_calloc(ctx, static_cast<size_t>(L), sizeof(Complex)));
    if (!z) {
        report_error(ctx, mod.name, kSignalFailure);
        return 1;
    }
    if (im) {
        pack_complex(z, re, im, L);  // complex input is taken as analytic already
    } else {
        real_to_complex(z, re, L);   // imaginary parts stay the zeros of the allocator
        if (analyt(ctx, z, static_cast<unsigned>(L)) == kTransformFailed) return kTransformFailed;
    }

    const double pi = 3.141592653589793, two_pi = 6.283185307179586;
    const double g = param + param;
    Complex w = z[0];  // the first sample, not zero
    double P = 1.0;
    for (int i = 1; i < L; ++i) {
        if ((i & 0xFFFF) == 0 && interrupt_pending(ctx)) return report_interrupt(ctx);
        const Complex x = z[i - 1], y = z[i];
        // Prediction error with the weight from before this step; the model is y ~ -w x.
        const Complex e = {(x.re * w.re - x.im * w.im) + y.re, (x.im * w.re + x.re * w.im) + y.im};
        if (mod.update == update_rls) {
            P = 1.0 / (x.im * x.im + (x.re * x.re + param / P));
            w.re = w.re - (P * x.im * e.im + x.re * P * e.re);
            w.im = w.im - (e.im * x.re * P - e.re * P * x.im);
        } else {
            w.re = w.re - (x.im * e.im + x.re * e.re) * g;
            w.im = w.im - g * (e.im * x.re - e.re * x.im);
        }
        // The one-argument arctangent folds the weight's phase into half a turn.
        double theta = std::atan(w.im / w.re);
        if (theta < 0) theta += pi;
        out[i] = theta / two_pi;
    }
    ctx_free(ctx, z);
    return 0;
}
