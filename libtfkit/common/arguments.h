// The arguments and outputs of a module call as the client gives them: arrays of a class, a
// size and real and imaginary blocks. The gateways describe their own arrays (the client's
// mxArray, a numpy array, a C++ value) as Values without copying them, and make the outputs
// through Outputs; the argument checks of every module are written once, over these.
#ifndef TFKIT_ARGUMENTS_H
#define TFKIT_ARGUMENTS_H

#include <cstddef>

#include "context.h"

enum ValueClass {
    kDoubleValue, kSingleValue, kInt8Value, kUint8Value, kInt16Value, kUint16Value,
    kInt32Value, kUint32Value, kInt64Value, kUint64Value,
    kCharValue, kLogicalValue, kOtherValue  // other: a cell, a structure, a function handle
};

// What a Value's blocks are read through. The gateway answers only what is asked, in the order
// it is asked, so that the client converts an array only when a module reads it.
struct ValueOps {
    const void* (*real)(const void* self);  // the real block, elements of the value's class
    const void* (*imag)(const void* self);  // the imaginary block (complex values)
    double (*scalar)(const void* self);     // the first real element as a double
    // The text of a char value in buf (len bytes with the terminating zero): 0, or nonzero when
    // it does not fit (several rows, or too long).
    int (*text)(const void* self, char* buf, size_t len);
};

struct Value {
    ValueClass cls;
    size_t rows, cols;  // cols: elements / rows (the client's column count for 0 rows)
    size_t count;       // elements
    bool sparse, complex;
    const void* self;
    const ValueOps* ops;
};

inline bool is_numeric(const Value& v) { return v.cls <= kUint64Value; }

// The outputs of a call: a gateway makes matrices its client can take, and puts them in slots.
struct Outputs {
    void* self;
    // A zero-filled rows-by-cols double matrix, complex or real; null when it cannot be made.
    // client_zeros: made by the client's own "zeros" where the client hands such a matrix back
    // without a copy (the gateway makes its own otherwise).
    void* (*make)(void* self, size_t rows, size_t cols, bool complex, bool client_zeros);
    double* (*real)(void* self, void* m);
    double* (*imag)(void* self, void* m);
    void* (*get)(void* self, int slot);
    void (*put)(void* self, int slot, void* m);
    void (*destroy)(void* self, void* m);
};

// A module call: nlhs outputs requested, nrhs arguments.
struct Call {
    const Context* ctx;
    const Outputs* out;
    int nlhs, nrhs;
    const Value* in;
};
typedef void (*ModuleCall)(const Call& call);

// The nine modules.
void fenwid_call(const Call& call);
void nupe_call(const Call& call);
void yeskel_call(const Call& call);
void tarsel_call(const Call& call);
void hovat_call(const Call& call);
void gindle4_call(const Call& call);
void delfo_call(const Call& call);
void modvane_call(const Call& call);
void halvor_call(const Call& call);

// ---- outputs
void* make_output(const Call& c, size_t rows, size_t cols, bool complex, bool client_zeros = false);
double* output_real(const Call& c, void* m);
double* output_imag(const Call& c, void* m);
// Every requested output (slots 0 .. nlhs-1) becomes the 0x0 real matrix.
void empty_outputs(const Call& c);
// Every requested output becomes the 1x1 zero.
void zero_outputs(const Call& c);
// Releases the output made in slot 0 and makes every requested output empty.
void discard_outputs(const Call& c);
// The error exit of every module: the message under the routine name, then empty outputs.
void error_exit(const Call& c, const char* routine, const char* msg);
// What every module whose computation used fft does when its call is done: deep twiddle
// tables released, and the outputs discarded after a failed transform or an interrupt.
void finish_transform_call(const Call& c, int status);

// ---- argument tests and readers
// The message of the first count a call gets wrong, in the order users see them: fewer inputs
// than least, more than most (no limit when most < 0), more outputs than outputs (not checked
// when outputs < 0); null when the counts are right.
const char* count_error(const Call& c, int least, int most, int outputs);

// A numeric, dense 1x1 array.
int is_scalar(const Value& v);

// Length of a signal argument: numeric, not sparse, exactly one dimension equal to 1. Returns 0
// when the test fails, and also for an empty vector (1x0, 0x1) and for lengths an int cannot hold.
int signal_length(const Value& v);

// A numeric scalar parameter truncated toward zero to 32 bits; NaN, infinities and values out of
// range become INT32_MIN, which fails every test for a positive value.
int param_int(const Value& v);
int truncate_int(double v);

// The value of a numeric scalar parameter as a double, whatever its class (real part only).
double param_double(const Value& v);

// The real and imaginary blocks of a numeric array as doubles: the array's own blocks for double
// arrays, converted copies (from the context's allocator) for single and integer arrays. im is
// null for a real array. Returns 0, or 1 when a copy could not be allocated.
int read_doubles(const Context& ctx, const Value& v, const double** re, const double** im);

// A text argument (a law, window or kernel name): the char array's text in a zero-filled buffer
// of (columns + 1) bytes from the context's allocator, left for the caller's allocator to
// reclaim. Returns the message of the first failed step (not text, buffer not obtained, text
// does not fit the buffer as for an array of several rows), or null with *text set.
struct TextMessages {
    const char* not_text;
    const char* no_memory;
    const char* does_not_fit;
};
const char* read_text(const Context& ctx, const Value& v, const TextMessages& msgs, char** text);

// Index of the first of count names equal to text (whole and case-sensitive), or -1.
int match_name(const char* text, const char* const names[], int count);

// Smallest power of two not below len (len >= 1): *nfft and its base-2 logarithm *log2n.
// Returns 0, or 1 when len is below 1 or above 2^30 (no such power fits an int).
int next_pow2(int len, int* nfft, int* log2n);

#endif
