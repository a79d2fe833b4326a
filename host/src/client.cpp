// The functions a module can call by name: the client's "fft" and "ifft" (along the first
// non-singleton dimension, any length, the inverse scaled by 1/n), "zeros" (of two sizes) and
// the toolbox's message functions zarn_err (raises an error) and zarn_wrn (issues a warning).
#include <fftw3.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "state.h"

using namespace mexhost;
using namespace mexhost::detail;

// Builds the text of a char array by taking the low byte of each of its m*n 16-bit units, in
// column order, so characters above 255 lose their high byte; a null or non-char argument gives an
// empty string.
static std::string text_of(const mxArray* a)
{
    std::string s;
    if (a && a->cls == mxCHAR_CLASS)
        for (size_t i = 0; i < a->m * a->n; ++i)
            s += static_cast<char>(static_cast<uint16_t*>(a->re)[i]);
    return s;
}

// FFTW's planner is not thread-safe (its execution is): plans are made and destroyed under a lock.
static std::mutex planner_lock;

// Transforms each column along the first non-singleton dimension: a 4x3 input gives len 4 and
// count 3, while a 1x5 row gives len 5 and count 1; the result is always a new double array.
static mxArray* transform(const mxArray* x, bool inverse)
{
    const size_t m = x->m, n = x->n, total = m * n;
    mxArray* y = new_array(mxDOUBLE_CLASS, m, n, true);
    if (!y) throw Raised{"Out of memory"};
    // An empty input returns before any plan is made, and it skips the narrowing below, so the
    // result stays complex.
    if (total == 0) return y;
    const size_t len = (m != 1) ? m : n;
    const size_t count = total / len;
    fftw_complex* buf = fftw_alloc_complex(len);
    if (!buf) throw Raised{"Out of memory"};
    fftw_plan plan;
    {
        std::lock_guard<std::mutex> hold(planner_lock);
        // One in-place plan on buf serves every column, because each column has the same length.
        plan = fftw_plan_dft_1d(static_cast<int>(len), buf, buf, inverse ? FFTW_BACKWARD : FFTW_FORWARD,
                                FFTW_ESTIMATE);
    }
    double* yr = static_cast<double*>(y->re);
    double* yi = static_cast<double*>(y->im);
    for (size_t c = 0; c < count; ++c) {
        for (size_t i = 0; i < len; ++i) {
            // Column c starts at element c*len, and element_as_double reads any numeric class, so
            // single or integer inputs are widened here.
            buf[i][0] = element_as_double(x, x->re, c * len + i);
            buf[i][1] = x->im ? element_as_double(x, x->im, c * len + i) : 0.0;
        }
        fftw_execute(plan);
        // The inverse divides by the transform length, for example by 4 (a factor of 0.25) when
        // len is 4; the forward transform is left unscaled.
        const double scale = inverse ? 1.0 / static_cast<double>(len) : 1.0;
        for (size_t i = 0; i < len; ++i) {
            yr[c * len + i] = inverse ? buf[i][0] * scale : buf[i][0];
            yi[c * len + i] = inverse ? buf[i][1] * scale : buf[i][1];
        }
    }
    {
        std::lock_guard<std::mutex> hold(planner_lock);
        fftw_destroy_plan(plan);
    }
    fftw_free(buf);

    // With drop, the imaginary block is always removed; with narrow, it is removed only when every
    // imaginary part is exactly zero; any other mode keeps it.
    FftImag mode = state().opt.fft_imag;
    bool all_zero = true;
    for (size_t i = 0; i < total && all_zero; ++i) all_zero = yi[i] == 0.0;
    if (mode == FftImag::drop || (mode == FftImag::narrow && all_zero)) {
        // This is the size new_array counted for the imaginary block, so taking it back keeps live
        // bytes in step with what is held.
        add_bytes(-static_cast<long>(total * sizeof(double)));
        std::free(y->im);
        y->im = nullptr;
        y->complex = false;
    }
    return y;
}

// Every name is recorded before anything else, failed calls included, and each call counts as one
// allocation, so fail_alloc can make a given call fail; it then either raises or returns 1,
// depending on the option.
extern "C" int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name)
{
    CallState& s = state();
    std::string fn = name ? name : "";
    s.calls.push_back(fn);
    if (allocation_fails()) {
        if (s.opt.failed_call_raises) throw Raised{"Out of memory. Type \"help memory\" for your options."};
        return 1;
    }
    if (fn == "fft" || fn == "ifft") {
        if (nrhs < 1 || !prhs[0]) throw Raised{"Invalid call to " + fn};
        mxArray* y = transform(prhs[0], fn == "ifft");
        // With nlhs 0, the result is not stored in a slot but is still tracked, so end reclaims
        // it.
        if (nlhs >= 1) plhs[0] = y;
        return 0;
    }
    if (fn == "zeros") {
        if (nrhs != 2 || !prhs[0] || !prhs[1]) throw Raised{"Invalid call to zeros"};
        // Only the first element of each size argument is read, and the casts truncate, so 2.7
        // becomes 2; a NaN fails the test because its comparisons are false.
        const double m = element_as_double(prhs[0], prhs[0]->re, 0), n = element_as_double(prhs[1], prhs[1]->re, 0);
        if (!(m >= 0 && n >= 0)) throw Raised{"Invalid call to zeros"};
        mxArray* y = new_array(mxDOUBLE_CLASS, static_cast<size_t>(m), static_cast<size_t>(n), false);
        if (!y) throw Raised{"Out of memory"};
        if (nlhs >= 1) plhs[0] = y;
        return 0;
    }
    if (fn == "zarn_err" || fn == "zarn_wrn") {
        std::string msg = nrhs >= 1 ? text_of(prhs[0]) : "";
        bool err = fn == "zarn_err";
        // The message is logged with its kind before an error is raised, so the log keeps errors
        // as well as warnings.
        s.zarn.push_back((err ? "err: " : "wrn: ") + msg);
        if (err) throw Raised{msg};
        return 0;
    }
    // Any other name raises, so a module cannot reach functions the host does not provide.
    throw Raised{"'" + fn + "' undefined"};
}
