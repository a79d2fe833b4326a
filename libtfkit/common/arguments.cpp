// The argument tests and readers every module shares.
#include "arguments.h"

#include <climits>
#include <cstdint>
#include <cstring>

// Checks run in a fixed order, so a call with both too few inputs and too many outputs gets the
// input message.
const char* count_error(const Call& c, int least, int most, int outputs)
{
    if (c.nrhs < least) return "Not enough input arguments";
    if (most >= 0 && c.nrhs > most) return "Too many input arguments";
    if (outputs >= 0 && c.nlhs > outputs) return "Too many output arguments";
    return nullptr;
}

int is_scalar(const Value& v)
{
    if (!is_numeric(v)) return 0;
    if (v.sparse) return 0;
    if (v.rows != 1 || v.cols != 1) return 0;
    return 1;
}

int signal_length(const Value& v)
{
    if (!is_numeric(v) || v.sparse) return 0;
    const size_t r = v.rows, k = v.cols;
    // Exactly one dimension must be 1. A 1x1 or 3x4 array fails here, and so does 1x0, which the
    // next line rejects as well.
    if (!((r == 1 && k != 1) || (r != 1 && k == 1))) return 0;
    if (r == 0 || k == 0) return 0;  // an empty vector has no sample to read
    const size_t n = r > k ? r : k;
    // An int must hold the length, because it is the return value.
    if (n > static_cast<size_t>(INT_MAX)) return 0;
    return static_cast<int>(n);
}

int truncate_int(double v)
{
    // Anything that has no 32-bit value (NaN, infinities, out of range) maps to INT_MIN.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT_MIN;
    // Every value that reaches this line truncates toward zero into int range, e.g. -2147483648.9
    // becomes -2147483648.
    return static_cast<int>(v);
}

double param_double(const Value& v)
{
    return v.ops->scalar(v.self);
}

int param_int(const Value& v)
{
    return truncate_int(param_double(v));
}

// Converts one block of a non-double numeric array to doubles.
static const double* widen(const Context& ctx, ValueClass cls, const void* block, size_t n, int* failed)
{
    // Asks for at least one element, so an empty array never makes a zero-size request.
    double* out = static_cast<double*>(ctx_calloc(ctx, n ? n : 1, sizeof(double)));
    if (!out) {
        *failed = 1;
        return nullptr;
    }
    // Classes without a case here leave the block as it was allocated.
    switch (cls) {
#define WIDEN(c, type) \
    case c: for (size_t i = 0; i < n; ++i) out[i] = static_cast<double>(static_cast<const type*>(block)[i]); break;
        WIDEN(kSingleValue, float)
        WIDEN(kInt8Value, int8_t)
        WIDEN(kUint8Value, uint8_t)
        WIDEN(kInt16Value, int16_t)
        WIDEN(kUint16Value, uint16_t)
        WIDEN(kInt32Value, int32_t)
        WIDEN(kUint32Value, uint32_t)
        WIDEN(kInt64Value, int64_t)
        WIDEN(kUint64Value, uint64_t)
#undef WIDEN
    default: break;
    }
    return out;
}

int read_doubles(const Context& ctx, const Value& v, const double** re, const double** im)
{
    if (v.cls == kDoubleValue) {
        *re = static_cast<const double*>(v.ops->real(v.self));
        *im = v.complex ? static_cast<const double*>(v.ops->imag(v.self)) : nullptr;
        return 0;
    }
    int failed = 0;
    *re = widen(ctx, v.cls, v.ops->real(v.self), v.count, &failed);
    *im = (v.complex && !failed) ? widen(ctx, v.cls, v.ops->imag(v.self), v.count, &failed) : nullptr;
    return failed;
}

const char* read_text(const Context& ctx, const Value& v, const TextMessages& msgs, char** text)
{
    if (v.cls != kCharValue) return msgs.not_text;
    // One extra byte holds the terminating zero that the text callback writes.
    const size_t len = v.cols + 1;
    *text = static_cast<char*>(ctx_calloc(ctx, len, 1));
    if (!*text) return msgs.no_memory;
    // The buffer is still set in *text when this message is returned.
    if (v.ops->text(v.self, *text, len) != 0) return msgs.does_not_fit;
    return nullptr;
}

int match_name(const char* text, const char* const names[], int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(text, names[i]) == 0) return i;
    return -1;
}

int next_pow2(int len, int* nfft, int* log2n)
{
    // The upper bound keeps n from doubling past 2^30, since 2^31 does not fit an int. For len 5
    // the loop gives nfft 8 and log2n 3.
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
