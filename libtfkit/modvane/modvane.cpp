// modvane: the modvane distribution of a signal, or its real part (the Levin distribution),
// optionally smoothed through a rect, hann, hamm or bart window.
//   D = modvane(x, T, F, L, W, wtype)    trailing inputs optional; a seventh is not read
#include <cmath>

#include "distribution.h"
#include "arguments.h"
#include "messages.h"

static const char* const kName = "modvane";

// The output is made before the window checks. A later failure with an output requested
// replaces it by the empty matrix; with none requested the zero matrix stays in slot 1.
static void fail_after_output(const Call& c, const char* msg)
{
    if (c.nlhs > 0) {
        c.out->destroy(c.out->self, c.out->get(c.out->self, 0));
        c.out->put(c.out->self, 0, nullptr);
    }
    error_exit(c, kName, msg);
}

// The window type, matched whole and case-sensitively. Returns the message of the failed
// check, or null with *wtype set.
static const char* read_window_type(const Context& ctx, const Value& arg, int* wtype)
{
    static const TextMessages messages = {"Smoothing window type must be a string",
                                          "Internal memory allocation failure",
                                          "Could not get smoothing window type"};
    static const char* const names[] = {"rect", "RECT", "hann", "HANN", "hamm", "HAMM", "bart", "BART"};
    char* text = nullptr;
    if (const char* msg = read_text(ctx, arg, messages, &text)) return msg;
    const int index = match_name(text, names, 8);
    ctx_free(ctx, text);
    if (index < 0) return "Unknown smoothing window type";
    *wtype = index / 2 + 1;
    return nullptr;
}

void modvane_call(const Call& c)
{
    const int nrhs = c.nrhs;
    const Value* prhs = c.in;
    if (const char* msg = count_error(c, 1, 7, 1)) return error_exit(c, kName, msg);
    const int N = signal_length(prhs[0]);
    if (N == 0) return error_exit(c, kName, "Input must be a vector");

    int T = 1;
    if (nrhs >= 2) {
        if (!is_scalar(prhs[1])) return error_exit(c, kName, "Time resolution must be a scalar");
        T = param_int(prhs[1]);
        if (T < 1) return error_exit(c, kName, "Time resolution length must be greater than zero");
    }
    int F = N;
    if (nrhs >= 3) {
        if (!is_scalar(prhs[2])) return error_exit(c, kName, "FFT length must be a scalar");
        F = param_int(prhs[2]);
    }
    if (F < 1) return error_exit(c, kName, "FFT length must be greater than zero");
    int NFFT, P;
    if (next_pow2(F, &NFFT, &P) != 0)
        return error_exit(c, kName, kFftLengthTooLarge);
    int L = 0;
    if (nrhs >= 4) {
        if (!is_scalar(prhs[3])) return error_exit(c, kName, "Modvane or Levin option must be a scalar");
        L = param_int(prhs[3]);
        if (L != 0 && L != 1)
            return error_exit(c, kName, "1 or 0 required for Modvane = 0 and Levin = 1");
    }

    // Only the first min(NFFT, N) samples are analysed; every time c*T stays below that.
    const int M = NFFT < N ? NFFT : N;
    const int C = static_cast<int>(std::ceil(static_cast<double>(M) / static_cast<double>(T)));
    const size_t R = static_cast<size_t>(NFFT / 2) + 1;
    void* out = make_output(c, R, static_cast<size_t>(C), L == 0);
    c.out->put(c.out->self, 0, out);
    if (!out) return error_exit(c, kName, "Memory allocation failed");

    int W = 0;
    if (nrhs >= 5) {
        if (!is_scalar(prhs[4])) return fail_after_output(c, "Smoothing window length must be a scalar");
        W = param_int(prhs[4]);
        if (W < 1) return fail_after_output(c, "Window length must be greater than zero");
        if (W > N) {
            report_warning(*c.ctx, kName, "Window length has been truncated to signal length");
            W = N;
        }
        if (std::fmod(W, 2.0) == 0) {
            report_warning(*c.ctx, kName, "Window length is not odd, truncating to odd value.");
            W = W - 1;
        }
    }
    int wtype = 0;
    if (nrhs >= 6) {
        if (const char* msg = read_window_type(*c.ctx, prhs[5], &wtype)) return fail_after_output(c, msg);
    }
    if (nrhs == 5) return fail_after_output(c, "Need to specify window type");

    const double *re, *im;
    if (read_doubles(*c.ctx, prhs[0], &re, &im) != 0) {
        // Converting a single or integer signal is part of getting it into working memory.
        report_error(*c.ctx, kName, "Memory allocation failed");
        return;
    }
    warn_nonfinite(*c.ctx, kName, re, im, static_cast<size_t>(N));
    finish_transform_call(c, modvane_distribution(*c.ctx, re, im, N, output_real(c, out),
                                                  L == 0 ? output_imag(c, out) : nullptr, C, T, NFFT, P, W, wtype));
}
