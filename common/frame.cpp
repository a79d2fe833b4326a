// The module frame: messages, failure outputs, argument tests and readers shared by all modules.
#include "frame.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// kIdLength bounds each "tfkit:<module>:<what>" identifier and kMessageLength each message text;
// snprintf cuts longer ones to fit, still null-terminated.
const size_t kIdLength = 96, kMessageLength = 256;
// At most this many warnings are held per call in raise mode; hold_warning drops any after the
// eighth.
const int kHeldWarnings = 8;

// What raise mode holds during one call. Reset when a call starts and before anything is handed
// to the client, so that a call the client ends early leaves nothing behind.
struct HeldMessages {
    // The defaults a fresh HeldMessages carries; run_module overwrites both fields from the
    // environment at the start of every call.
    CallSettings settings = {false, true};
    // A non-null module is what marks a call as inside run_module, so raising() is false and
    // messages print directly outside a module body.
    const char* module = nullptr;  // set inside run_module only
    bool error = false;
    char error_id[kIdLength], error_msg[kMessageLength];
    // Counts the filled slots of warning_id and warning_msg, from 0 to kHeldWarnings.
    int warnings = 0;
    char warning_id[kHeldWarnings][kIdLength], warning_msg[kHeldWarnings][kMessageLength];
};
// One per thread: our host (and the Python package over it) runs calls on several threads.
thread_local HeldMessages held;

// True only inside run_module when TFKIT_ERRORS is exactly "raise".
bool raising()
{
    return held.module && held.settings.raise_errors;
}

// The identifier joins module and part, e.g. module "nupe" with what "alphaNegative" gives
// "tfkit:nupe:alphaNegative"; msg is copied through "%s", so a percent sign in it is kept as text.
void hold(char* id, char* text, const char* what, const char* msg)
{
    std::snprintf(id, kIdLength, "tfkit:%s:%s", held.module, what);
    std::snprintf(text, kMessageLength, "%s", msg);
}

// The identifier part comes from message_id, so a text missing from kMessageIds is held under
// "error".
void hold_error(const char* msg)
{
    if (held.error) return;  // the first error is the one the user needs
    held.error = true;
    hold(held.error_id, held.error_msg, message_id(msg), msg);
}

void hold_warning(const char* what, const char* msg)
{
    if (held.warnings == kHeldWarnings) return;
    hold(held.warning_id[held.warnings], held.warning_msg[held.warnings], what, msg);
    ++held.warnings;
}

// An unset variable counts as false, and the match is exact: "Raise" or "raise " does not select
// raise mode.
bool setting_is(const char* name, const char* value)
{
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

}  // namespace

// The settings of the current thread's call; they are read fresh by run_module each time.
const CallSettings& call_settings()
{
    return held.settings;
}

// Order matters: the held state is reset and the settings read before module is set, so nothing
// from an earlier call on this thread leaks into this one.
void run_module(const char* module, ModuleBody body, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    held = HeldMessages();
    held.settings.raise_errors = setting_is("TFKIT_ERRORS", "raise");
    held.settings.kernel_dump = !setting_is("TFKIT_KERNEL_DUMP", "0");
    held.module = module;
    body(nlhs, plhs, nrhs, prhs);
    // Without raise mode raising() was false for the whole body, so nothing was held; clearing
    // module makes later messages print.
    if (!held.settings.raise_errors) {
        held.module = nullptr;
        return;
    }
    // The client may end the call at any of these (a warning turned into an error), so they are
    // handed over from a copy, with the held state already cleared.
    const HeldMessages out = held;
    held = HeldMessages();
    // Warnings go out before the error because mexErrMsgIdAndTxt ends the call and does not
    // return.
    for (int i = 0; i < out.warnings; ++i) mexWarnMsgIdAndTxt(out.warning_id[i], "%s", out.warning_msg[i]);
    if (out.error) mexErrMsgIdAndTxt(out.error_id, "%s", out.error_msg);
}

// Prints the module name followed by character 7 (the bell), then the message with a full stop
// appended.
void mex_error(const char* name, const char* msg)
{
    if (raising()) return hold_error(msg);
    mexPrintf("??? Error using ==> %s%c\n", name, 7);
    mexPrintf("%s.\n\n", msg);
}

void mex_warning(const char* name, const char* msg)
{
    mex_warning_as(name, message_id(msg), msg);
}

// what is the identifier part used only in raise mode; outside it the message is printed under the
// module name.
void mex_warning_as(const char* name, const char* what, const char* msg)
{
    if (raising()) return hold_warning(what, msg);
    mexPrintf("??? Warning ==> %s\n", name);
    mexPrintf("%s.\n\n", msg);
}

// text is printed exactly as the caller formatted it; msg is used only in raise mode, for the
// identifier lookup and the held text.
void printed_error(const char* text, const char* msg)
{
    if (raising()) return hold_error(msg);
    mexPrintf("%s", text);
}

void printed_warning(const char* text, const char* msg)
{
    if (raising()) return hold_warning(message_id(msg), msg);
    mexPrintf("%s", text);
}

// Outside raise mode mexErrMsgTxt ends the call; in raise mode this returns, so the caller must
// return on its own after it.
void client_error(const char* msg)
{
    if (raising()) return hold_error(msg);
    mexErrMsgTxt(msg);
}

// A sample counts once if its real part or, when im is non-null, its imaginary part is NaN or
// infinite; e.g. three such samples give one warning "Signal holds 3 NaN or Inf samples..." under
// nonFiniteSignal.
long warn_nonfinite(const char* name, const double* re, const double* im, size_t n)
{
    long count = 0;
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(re[i]) || (im && !std::isfinite(im[i]))) ++count;
    if (count > 0) {
        char msg[kMessageLength];
        std::snprintf(msg, sizeof msg, "Signal holds %ld NaN or Inf samples; the result may hold NaN", count);
        mex_warning_as(name, "nonFiniteSignal", msg);
    }
    return count;
}

// The message arrays stay in these slots until the next message replaces them.
static thread_local mxArray* error_arg[1];
static thread_local mxArray* error_out[1];
static thread_local mxArray* warning_arg[1];
static thread_local mxArray* warning_out[1];

// In raise mode the error is held and 0 returned; otherwise the text goes as a string to the
// client function zarn_err and mexCallMATLAB's status is returned.
int matlab_error(const char* msg)
{
    if (raising()) {
        hold_error(msg);
        return 0;
    }
    error_arg[0] = mxCreateString(msg);
    return mexCallMATLAB(0, error_out, 1, error_arg, "zarn_err");
}

int matlab_warning(const char* msg)
{
    warning_arg[0] = mxCreateString(msg);
    return mexCallMATLAB(0, warning_out, 1, warning_arg, "zarn_wrn");
}

// Each requested output becomes a 0-by-0 double; with nlhs 0 nothing is written.
void empty_outputs(int nlhs, mxArray* plhs[])
{
    for (int i = 0; i < nlhs; ++i) plhs[i] = mxCreateDoubleMatrix(0, 0, mxREAL);
}

// Each requested output becomes a 1-by-1 real matrix, which mxCreateDoubleMatrix fills with zero.
void zero_outputs(int nlhs, mxArray* plhs[])
{
    for (int i = 0; i < nlhs; ++i) plhs[i] = mxCreateDoubleMatrix(1, 1, mxREAL);
}

// Elements over rows, so trailing dimensions count as columns: a 2x3x4 array gives 12; with zero
// rows it falls back to mxGetN.
size_t matrix_columns(const mxArray* arr)
{
    const size_t rows = mxGetM(arr);
    return rows ? mxGetNumberOfElements(arr) / rows : mxGetN(arr);
}

// Passes only a numeric, non-sparse array with exactly one element across all dimensions; char and
// logical arrays are not numeric and fail.
int is_scalar(const mxArray* arr)
{
    if (!mxIsNumeric(arr)) return 0;
    if (mxIsSparse(arr)) return 0;
    if (mxGetM(arr) != 1 || matrix_columns(arr) != 1) return 0;
    return 1;
}

void pack_complex(Complex* out, const double* re, const double* im, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i].re = re[i];
        out[i].im = im[i];
    }
}

// Only real parts are written; the imaginary parts must already be zero, as mxCalloc leaves them
// in adaptive_estimate.
void real_to_complex(Complex* out, const double* re, int n)
{
    for (int i = 0; i < n; ++i) out[i].re = re[i];
}

void unpack_complex(const Complex* in, double* re, double* im, int n)
{
    for (int i = 0; i < n; ++i) {
        re[i] = in[i].re;
        im[i] = in[i].im;
    }
}

// On a nonzero fft status the message is reported under routine and kTransformFailed returned for
// the caller to pass up.
int checked_fft(Complex* x, int log2n, double dir, const char* routine, const char* msg)
{
    if (fft(x, log2n, dir) == 0) return 0;
    mex_error(routine, msg);
    return kTransformFailed;
}

// Slot 0 is freed even when nlhs is 0, since entries such as adaptive_entry fill it whatever nlhs
// is.
void discard_outputs(int nlhs, mxArray* plhs[])
{
    if (plhs[0]) mxDestroyArray(plhs[0]);
    plhs[0] = nullptr;
    empty_outputs(nlhs, plhs);
}

// The fft cache is trimmed on every path; only a failed transform replaces the output with empty
// ones.
void finish_transform_call(int status, int nlhs, mxArray* plhs[])
{
    fft_trim_cache();
    if (status == kTransformFailed) discard_outputs(nlhs, plhs);
}

void report_error(const char* name, const char* msg, int nlhs, mxArray* plhs[])
{
    mex_error(name, msg);
    empty_outputs(nlhs, plhs);
}

// Accepts a vector with exactly one dimension of 1: 1x5 and 5x1 give 5, while 1x1, 3x4, 0x1 or a
// length above INT_MAX give 0, so 0 always means rejected.
int signal_length(const mxArray* arr)
{
    if (!mxIsNumeric(arr) || mxIsSparse(arr)) return 0;
    size_t r = mxGetM(arr), k = matrix_columns(arr);
    if (!((r == 1 && k != 1) || (r != 1 && k == 1))) return 0;
    if (r == 0 || k == 0) return 0;  // an empty vector has no sample to read
    size_t n = r > k ? r : k;
    if (n > static_cast<size_t>(INT_MAX)) return 0;
    return static_cast<int>(n);
}

// The bounds lie one past the int range so truncation toward zero still fits: 2147483647.9 gives
// INT_MAX and -2.7 gives -2; NaN fails both comparisons.
int truncate_int(double v)
{
    // Anything that has no 32-bit value (NaN, infinities, out of range) maps to INT_MIN.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT_MIN;
    return static_cast<int>(v);
}

double param_double(const mxArray* arr)
{
    return mxGetScalar(arr);
}

int param_int(const mxArray* arr)
{
    return truncate_int(param_double(arr));
}

// Converts one block of a non-double numeric array to doubles.
static const double* widen(const mxArray* arr, const void* block, size_t n, int* failed)
{
    // At least one double is allocated, so a zero-element array still yields a non-null block.
    double* out = static_cast<double*>(mxCalloc(n ? n : 1, sizeof(double)));
    if (!out) {
        *failed = 1;
        return nullptr;
    }
    switch (mxGetClassID(arr)) {
#define WIDEN(cls, type) \
    case cls: for (size_t i = 0; i < n; ++i) out[i] = static_cast<double>(static_cast<const type*>(block)[i]); break;
        WIDEN(mxSINGLE_CLASS, float)
        WIDEN(mxINT8_CLASS, int8_t)
        WIDEN(mxUINT8_CLASS, uint8_t)
        WIDEN(mxINT16_CLASS, int16_t)
        WIDEN(mxUINT16_CLASS, uint16_t)
        WIDEN(mxINT32_CLASS, int32_t)
        WIDEN(mxUINT32_CLASS, uint32_t)
        WIDEN(mxINT64_CLASS, int64_t)
        WIDEN(mxUINT64_CLASS, uint64_t)
#undef WIDEN
    default: break;
    }
    return out;
}

// Double arrays are read in place; other classes get widened copies, the imaginary part only if
// the real copy succeeded; returns 1 when an allocation failed.
int read_doubles(const mxArray* arr, const double** re, const double** im)
{
    const bool cplx = mxIsComplex(arr);
    if (mxIsDouble(arr)) {
        *re = mxGetPr(arr);
        *im = cplx ? mxGetPi(arr) : nullptr;
        return 0;
    }
    const size_t n = mxGetNumberOfElements(arr);
    int failed = 0;
    *re = widen(arr, mxGetData(arr), n, &failed);
    *im = (cplx && !failed) ? widen(arr, mxGetImagData(arr), n, &failed) : nullptr;
    return failed;
}

// Returns null on success or one of msgs' texts; the buffer holds the columns plus a terminator,
// e.g. 5 bytes for 'hann'.
const char* read_text(const mxArray* arr, const TextMessages& msgs, char** text)
{
    if (!mxIsChar(arr)) return msgs.not_text;
    const mwSize len = matrix_columns(arr) + 1;
    *text = static_cast<char*>(mxCalloc(len, 1));
    if (!*text) return msgs.no_memory;
    if (mxGetString(arr, *text, len) != 0) return msgs.does_not_fit;
    return nullptr;
}

// Exact, case-sensitive comparison; the first matching index wins and -1 means no match.
int match_name(const char* text, const char* const names[], int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(text, names[i]) == 0) return i;
    return -1;
}

// Smallest power of two not below len and its exponent: 255 gives 256 and 8, 256 gives 256 and 8,
// 1 gives 1 and 0; outside 1..2^30 it returns 1 and leaves both outputs untouched, keeping n*2
// within int.
int next_pow2(int len, int* nfft, int* log2n)
{
    if (len < 1 || len > (1 << 30)) return 1;
    int n = 1, p = 0;
    while (n < len) {
        n *= 2;
        ++p;
    }
    *nfft = n;
    *log2n = p;
    return 0;
}

namespace {

// Every message text the modules report, with the identifier part it is raised under. Texts that
// differ only in case, blanks or a tab are different messages and keep different identifiers.
struct MessageId {
    // msg is compared byte for byte, so the tab inside a text is part of the key.
    const char* msg;
    const char* what;
};
const MessageId kMessageIds[] = {
    {"Not enough input arguments", "notEnoughInputs"},
    {"Not enough input arguments for type 'sin'", "notEnoughInputsSin"},
    {"Too many input arguments", "tooManyInputs"},
    {"Too many output arguments", "tooManyOutputs"},
    {"Three input arguments must exist", "inputCount"},
    {"Only one output argument must exist.", "outputCount"},
    {"Input must be a vector", "notVector"},
    {"Input signal must\tbe a vector", "signalNotVector"},
    {"Inputs must be a scalar.", "notScalar"},
    {"Internal memory allocation failure", "internalMemory"},
    {"Memory allocation failed", "noMemory"},
    {"Memory allocation\tfailed", "noWorkingMemory"},
    {"Memory allocation failure", "noOutputMemory"},
    {"Memory allocation failed: Y", "noAnalyticMemory"},
    {"Memory allocation failed: window", "noWindowMemory"},
    {"Internal\tmemory failure:\tsig", "noSignalMemory"},
    {"tarsel_m/mexFunction/plhs[0]: Memory allocation failed", "noOutput"},
    {"Unable to call FFT MATLAB function", "fftCallFailed"},
    {"Window length must be a scalar", "windowNotScalar"},
    {"Smoothing window length must be a scalar", "smoothingWindowNotScalar"},
    {"Window length must be greater than zero", "windowNotPositive"},
    {"window length must be an integer", "windowNotInteger"},
    {"window length  must be greater than zero", "windowRowsNotPositive"},
    {"Window length has been truncated to signal length", "windowTruncated"},
    {"Window length is not odd, truncating to odd value.", "windowMadeOdd"},
    {"Time resolution must be a scalar", "stepNotScalar"},
    {"Time resolution must be greater than zero", "stepNotPositive"},
    {"Time resolution length must be greater than zero", "stepLengthNotPositive"},
    {"Time resolution must be no greater than signal length", "stepTooLarge"},
    {"FFT length must be a scalar", "fftLengthNotScalar"},
    {"FFT length must be greater than zero", "fftLengthNotPositive"},
    {kFftLengthTooLarge, "fftLengthTooLarge"},
    {"Modvane or Levin option must be a scalar", "optionNotScalar"},
    {"1 or 0 required for Modvane = 0 and Levin = 1", "optionNotBinary"},
    {"Need to specify window type", "windowTypeMissing"},
    {"Smoothing window type must be a string", "windowTypeNotText"},
    {"Could not get smoothing window type", "windowTypeUnreadable"},
    {"Unknown smoothing window type", "windowTypeUnknown"},
    {"Could not get kernel type", "kernelTypeUnreadable"},
    {"Unknown kernel type", "kernelTypeUnknown"},
    {" length of all the parameters should be same", "termLengthsDiffer"},
    {"Invalid Dimensions", "invalidDimensions"},
    {"Lag resolution must be an integer", "lagStepNotInteger"},
    {"lag resolution must be greater than zero", "lagStepNotPositive"},
    {"Forgetting factor 'alpha' must be a real scalar", "alphaNotScalar"},
    {"Forgetting factor 'alpha' must be a non-negative scalar", "alphaNegative"},
    {"Forgetting factor 'mu' must be a real scalar", "muNotScalar"},
    {"Forgetting factor 'mu' must be a non-negative scalar", "muNegative"},
    {"Data type must be a string", "lawNotText"},
    {"Could not get data type", "lawUnreadable"},
    {"Unknown data type", "lawUnknown"},
    {"Second input parameter must be a scalar", "lawParameterNotScalar"},
    {"Fourth input parameter must be a scalar", "lengthNotScalar"},
    {"Fifth input parameter must be a scalar", "stepCountNotScalar"},
    {"Number of samples must be greater than zero", "lengthNotPositive"},
    {"sig_type flag must be 0 (analytic) or 1 (real)", "signalTypeNotScalar"},
    {"Number of frequency steps must be greater than or equal to two", "stepCountTooSmall"},
    {"result_r is NULL!", "noRealBlock"},
    {"result_i is NULL!", "noImaginaryBlock"},
};

}  // namespace

// Linear search by exact text; the first match wins and an unlisted text gets "error".
const char* message_id(const char* msg)
{
    for (const MessageId& m : kMessageIds)
        if (std::strcmp(m.msg, msg) == 0) return m.what;
    return "error";
}
