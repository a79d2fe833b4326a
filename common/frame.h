// The module frame: how every module reports errors and warnings, fills its outputs on failure,
// tests and reads its arguments, and moves data between the client's blocks and Complex arrays.
#ifndef TOOLBOX_FRAME_H
#define TOOLBOX_FRAME_H

#include "fourier.h"
#include "mex.h"

// Messages of a call. In the default 'print' mode they are printed at once in the formats below;
// in 'raise' mode (call_settings) the first error is held and raised through the client with an
// identifier tfkit:<module>:<what> when the entry point returns, after the module has released
// what it holds, and warnings are issued through the client the same way, before that error.
void mex_error(const char* name, const char* msg);
void mex_warning(const char* name, const char* msg);
// A warning whose text is made for the call (a count in it): what is its identifier part.
void mex_warning_as(const char* name, const char* what, const char* msg);
int matlab_error(const char* msg);
// An error whose default form is not mex_error's: text is what print mode prints as it is; msg
// is the message raised in raise mode.
void printed_error(const char* text, const char* msg);
// A notice printed as text in print mode and issued as the warning msg in raise mode.
void printed_warning(const char* text, const char* msg);
// The client error of the default behaviour (mexErrMsgTxt, which does not return); in raise mode
// the error is held like any other and the caller goes on to its error exit.
void client_error(const char* msg);
int matlab_warning(const char* msg);
void empty_outputs(int nlhs, mxArray* plhs[]);
void zero_outputs(int nlhs, mxArray* plhs[]);
int is_scalar(const mxArray* arr);

// The column count of an array, as mxGetN gives it. Octave 7.3 loses a size block it caches
// when mxGetN reads an array it made (an input, or a result of mexCallMATLAB) that is later
// converted for mxGetPr/mxGetPi: 80 bytes a call with a complex signal. The count comes from
// the element count wherever the rows allow, and modules use this instead of mxGetN.
size_t matrix_columns(const mxArray* arr);

void pack_complex(Complex* out, const double* re, const double* im, int n);
void real_to_complex(Complex* out, const double* re, int n);
void unpack_complex(const Complex* in, double* re, double* im, int n);

// Settings every module reads at the start of a call. They live in the process environment,
// because the modules are separate shared objects that share nothing else: TFKIT_ERRORS ('print'
// or 'raise') and TFKIT_KERNEL_DUMP ('1' or '0'), set by tfkit_config.m with setenv.
struct CallSettings {
    bool raise_errors;  // 'raise': errors and warnings go through the client with identifiers
    bool kernel_dump;   // halvor's mfk kernel writes check.txt
};
const CallSettings& call_settings();

// The entry point of every module: reads the settings, runs body, and in raise mode hands the
// held warnings and error to the client once body has returned. module names the identifiers.
typedef void (*ModuleBody)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
void run_module(const char* module, ModuleBody body, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// The identifier part <what> of a message text: one per distinct text; "error" for a text the
// table does not know.
const char* message_id(const char* msg);

// One warning per call when a signal of n samples (im null for a real one) holds NaN or Inf
// values: how many, under the routine name. Returns that number.
long warn_nonfinite(const char* name, const double* re, const double* im, size_t n);

// The error exit of every entry point: the message under the routine name, then empty outputs.
void report_error(const char* name, const char* msg, int nlhs, mxArray* plhs[]);

// Status of a computation routine that could not get the memory of a transform (after reporting
// it): a partial result must not reach the user, so the entry point ends with discard_outputs.
// Other failures (status 1) leave the output as written.
constexpr int kTransformFailed = 2;

// fft that reports msg under routine when the transform cannot get its memory: 0, or
// kTransformFailed.
int checked_fft(Complex* x, int log2n, double dir, const char* routine, const char* msg);

// Releases the output made in slot 0 and makes every requested output empty.
void discard_outputs(int nlhs, mxArray* plhs[]);

// What every entry point whose computation used fft does when its call is done: deep twiddle
// tables released, and the outputs discarded after a failed transform.
void finish_transform_call(int status, int nlhs, mxArray* plhs[]);

// Length of a signal argument: numeric, not sparse, exactly one dimension equal to 1. Returns 0
// when the test fails, and also for an empty vector (1x0, 0x1) and for lengths an int cannot hold.
int signal_length(const mxArray* arr);

// A numeric scalar parameter truncated toward zero to 32 bits; NaN, infinities and values out of
// range become INT32_MIN, which fails every test for a positive value.
int param_int(const mxArray* arr);
int truncate_int(double v);

// The value of a numeric scalar parameter as a double, whatever its class (real part only).
double param_double(const mxArray* arr);

// The real and imaginary blocks of a numeric array as doubles: the array's own blocks for double
// arrays, converted copies (from mxCalloc) for single and integer arrays. im is null for a real
// array. Returns 0, or 1 when a copy could not be allocated.
int read_doubles(const mxArray* arr, const double** re, const double** im);

// A text argument (a law, window or kernel name): the char array's text in a zero-filled buffer
// of (columns + 1) bytes from mxCalloc, left for the client to reclaim. Returns the message of the
// first failed step (not text, buffer not obtained, text does not fit the buffer as for an array
// of several rows), or null with *text set.
struct TextMessages {
    const char* not_text;
    const char* no_memory;
    const char* does_not_fit;
};
const char* read_text(const mxArray* arr, const TextMessages& msgs, char** text);

// Index of the first of count names equal to text (whole and case-sensitive), or -1.
int match_name(const char* text, const char* const names[], int count);

// The error for a requested transform length that has no power of two within range.
inline constexpr const char* kFftLengthTooLarge = "FFT length must be no greater than 1073741824";

// Smallest power of two not below len (len >= 1): *nfft and its base-2 logarithm *log2n.
// Returns 0, or 1 when len is below 1 or above 2^30 (no such power fits an int).
int next_pow2(int len, int* nfft, int* log2n);

#endif
