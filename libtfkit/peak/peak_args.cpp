// The argument checks of the peak modules, in the order users see their messages.
#include "peak_args.h"

#include <cmath>

#include "messages.h"

int peak_args(const PeakRules& rules, const Call& c, PeakArgs* a)
{
    const int nrhs = c.nrhs;
    const Value* prhs = c.in;
    // Each check reports its message and returns 1 in a single statement, and the checks run in a
    // fixed order so the first failing one decides the message.
    auto fail = [&](const char* name, const char* msg) {
        error_exit(c, name, msg);
        return 1;
    };
    const char* name = rules.name;
    if (const char* msg = count_error(c, 3, 4, 1)) return fail(name, msg);
    // Not numeric, sparse, not a vector, or empty: nothing to analyse.
    const int n = signal_length(prhs[0]);
    if (n == 0) return fail(name, "Input must be a vector");

    if (!is_scalar(prhs[1])) return fail(name, rules.window_not_scalar);
    int window = param_int(prhs[1]);
    if (window < 1) return fail(name, "Window length must be greater than zero");
    // With odd_window set, an even signal length gives the largest odd length, e.g. n = 10 and W =
    // 12 give 9; otherwise, or for odd n, the window becomes n.
    if (window > n) {
        report_warning(*c.ctx, name, "Window length has been truncated to signal length");
        window = (rules.odd_window && n % 2 == 0) ? n - 1 : n;
    }

    if (!is_scalar(prhs[2])) return fail(name, "Time resolution must be a scalar");
    const int step = param_int(prhs[2]);
    if (step < 1) return fail(name, "Time resolution must be greater than zero");
    if (step > n) return fail(name, "Time resolution must be no greater than signal length");

    // The transform length defaults to the window and is raised to it when given shorter, e.g. F =
    // 64 with W = 100 becomes 100 before rounding up to a power of two.
    int fft_length = window;
    if (nrhs == 4) {
        if (!is_scalar(prhs[3])) return fail(name, "FFT length must be a scalar");
        fft_length = param_int(prhs[3]);
    }
    if (fft_length < 1) return fail(name, "FFT length must be greater than zero");
    if (fft_length < window) fft_length = window;
    // Doubling towards a length beyond 2^30 would overflow an int and never end.
    if (next_pow2(fft_length, &a->nfft, &a->log2n)) return fail(name, kFftLengthTooLarge);

    // The signal is converted only after every check has passed; a failed conversion is reported
    // under the module's own name and message.
    if (read_doubles(*c.ctx, prhs[0], &a->re, &a->im)) return fail(rules.memory_name, rules.memory_msg);
    a->n = n;
    a->window = window;
    a->step = step;
    // The count is taken in double, e.g. n = 10 and step = 3 give ceil(3.33) = 4 instants.
    a->count = static_cast<int>(std::ceil(static_cast<double>(n) / static_cast<double>(step)));
    return 0;
}
