// The array half of the interface: creating, inspecting and reading arrays.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "state.h"

namespace mexhost {
namespace detail {

// Bytes per element of each class; char takes two bytes because its codes are stored as 16-bit
// values, and cell, struct, void, function and unknown give 0, so arrays of those classes have no
// data bytes.
size_t element_size(mxClassID cls)
{
    switch (cls) {
    case mxDOUBLE_CLASS: case mxINT64_CLASS: case mxUINT64_CLASS: return 8;
    case mxSINGLE_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS: return 4;
    case mxINT16_CLASS: case mxUINT16_CLASS: case mxCHAR_CLASS: return 2;
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxLOGICAL_CLASS: return 1;
    default: return 0;
    }
}

// Relies on the enum order, in which double through uint64 are contiguous, so logical and char
// arrays are not numeric here.
bool is_numeric_class(mxClassID cls)
{
    return cls >= mxDOUBLE_CLASS && cls <= mxUINT64_CLASS;
}

// Reads element i of whichever block is passed (real or imaginary) as a double. Char gives its
// 16-bit code and logical gives 0 or 1. 64-bit integers above 2^53 lose precision, and classes
// with no element size read as 0.0.
double element_as_double(const mxArray* a, const void* block, size_t i)
{
    switch (a->cls) {
    case mxDOUBLE_CLASS: return static_cast<const double*>(block)[i];
    case mxSINGLE_CLASS: return static_cast<const float*>(block)[i];
    case mxINT8_CLASS: return static_cast<const int8_t*>(block)[i];
    case mxUINT8_CLASS: return static_cast<const uint8_t*>(block)[i];
    case mxINT16_CLASS: return static_cast<const int16_t*>(block)[i];
    case mxUINT16_CLASS: return static_cast<const uint16_t*>(block)[i];
    case mxCHAR_CLASS: return static_cast<const uint16_t*>(block)[i];
    case mxINT32_CLASS: return static_cast<const int32_t*>(block)[i];
    case mxUINT32_CLASS: return static_cast<const uint32_t*>(block)[i];
    case mxINT64_CLASS: return static_cast<double>(static_cast<const int64_t*>(block)[i]);
    case mxUINT64_CLASS: return static_cast<double>(static_cast<const uint64_t*>(block)[i]);
    case mxLOGICAL_CLASS: return static_cast<const uint8_t*>(block)[i];
    default: return 0.0;
    }
}

// Integer classes round to nearest and saturate, as the client converts.
template <typename T>
static T to_int(double v)
{
    // NaN becomes 0. Rounding is half away from zero, and the bounds test on the rounded value
    // also catches infinities. For example, to_int<uint8_t>(300.4) rounds to 300 and saturates to
    // 255, and -3.6 rounds to -4 and saturates to 0. Testing >= max before the cast keeps int64
    // values near 2^63 from overflowing.
    if (std::isnan(v)) return 0;
    double r = std::round(v);
    if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// Inverse of element_as_double. Single narrows to float, and logical stores 1 for any nonzero
// value, NaN included, since NaN != 0.0 is true.
void set_element(mxArray* a, void* block, size_t i, double v)
{
    switch (a->cls) {
    case mxDOUBLE_CLASS: static_cast<double*>(block)[i] = v; break;
    case mxSINGLE_CLASS: static_cast<float*>(block)[i] = static_cast<float>(v); break;
    case mxINT8_CLASS: static_cast<int8_t*>(block)[i] = to_int<int8_t>(v); break;
    case mxUINT8_CLASS: static_cast<uint8_t*>(block)[i] = to_int<uint8_t>(v); break;
    case mxINT16_CLASS: static_cast<int16_t*>(block)[i] = to_int<int16_t>(v); break;
    case mxUINT16_CLASS: static_cast<uint16_t*>(block)[i] = to_int<uint16_t>(v); break;
    case mxCHAR_CLASS: static_cast<uint16_t*>(block)[i] = to_int<uint16_t>(v); break;
    case mxINT32_CLASS: static_cast<int32_t*>(block)[i] = to_int<int32_t>(v); break;
    case mxUINT32_CLASS: static_cast<uint32_t*>(block)[i] = to_int<uint32_t>(v); break;
    case mxINT64_CLASS: static_cast<int64_t*>(block)[i] = to_int<int64_t>(v); break;
    case mxUINT64_CLASS: static_cast<uint64_t*>(block)[i] = to_int<uint64_t>(v); break;
    case mxLOGICAL_CLASS: static_cast<uint8_t*>(block)[i] = v != 0.0; break;
    default: break;
    }
}

// Copies an mxArray into a test-side Array with m*n doubles for each block present. im stays empty
// when there is no imaginary block, and sparse arrays are read as dense column-order data.
Array to_value(const mxArray* a)
{
    Array v;
    v.cls = a->cls;
    v.m = a->m;
    v.n = a->n;
    v.complex = a->complex;
    v.sparse = a->sparse;
    if (a->re) {
        v.re.resize(a->m * a->n);
        for (size_t i = 0; i < v.re.size(); ++i) v.re[i] = element_as_double(a, a->re, i);
    }
    if (a->im) {
        v.im.resize(a->m * a->n);
        for (size_t i = 0; i < v.im.size(); ++i) v.im[i] = element_as_double(a, a->im, i);
    }
    return v;
}

}  // namespace detail
}  // namespace mexhost

using namespace mexhost::detail;

extern "C" {

mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID cls, mxComplexity flag)
{
    // The failure check comes before creation, so Options::fail_alloc counts this creation as one
    // allocation and the caller gets null.
    if (allocation_fails()) return nullptr;
    return new_array(cls, m, n, flag == mxCOMPLEX);
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity flag)
{
    return mxCreateNumericMatrix(m, n, mxDOUBLE_CLASS, flag);
}

mxArray* mxCreateString(const char* text)
{
    if (allocation_fails()) return nullptr;
    // Null or empty text gives a 0x0 char array. Each byte is stored as its unsigned code with no
    // multibyte decoding, so byte 0xE9 becomes 233.
    size_t len = text ? std::strlen(text) : 0;
    mxArray* a = new_array(mxCHAR_CLASS, len ? 1 : 0, len, false);
    if (!a) return nullptr;
    for (size_t i = 0; i < len; ++i)
        static_cast<uint16_t*>(a->re)[i] = static_cast<unsigned char>(text[i]);
    return a;
}

void mxDestroyArray(mxArray* a)
{
    // Null is ignored and inputs are refused with a misuse note. During a call, only arrays the
    // host handed out are freed; outside a call the array is freed directly.
    if (!a) return;
    CallState& s = state();
    if (a->input) {
        note_misuse("mxDestroyArray of an input argument");
        return;
    }
    if (s.active) {
        if (!s.arrays.erase(a)) {
            note_misuse("mxDestroyArray of an array the host did not hand out");
            return;
        }
    }
    free_array(a);
}

mwSize mxGetM(const mxArray* a) { return a->m; }
mwSize mxGetN(const mxArray* a) { return a->n; }
mwSize mxGetNumberOfElements(const mxArray* a) { return a->m * a->n; }
mwSize mxGetElementSize(const mxArray* a) { return element_size(a->cls); }
mxClassID mxGetClassID(const mxArray* a) { return a->cls; }

int mxIsNumeric(const mxArray* a) { return is_numeric_class(a->cls); }
int mxIsSparse(const mxArray* a) { return a->sparse; }
int mxIsComplex(const mxArray* a) { return a->complex; }
int mxIsChar(const mxArray* a) { return a->cls == mxCHAR_CLASS; }
int mxIsDouble(const mxArray* a) { return a->cls == mxDOUBLE_CLASS; }
int mxIsLogical(const mxArray* a) { return a->cls == mxLOGICAL_CLASS; }
// Either dimension zero counts as empty, so 1x0 and 0x3 are both empty.
int mxIsEmpty(const mxArray* a) { return a->m == 0 || a->n == 0; }

// As in the client, these hand out the blocks whatever the class: reading a non-double array
// through them as doubles is the caller's fault (and what the sanitizers are there to catch).
double* mxGetPr(const mxArray* a) { return static_cast<double*>(a->re); }
double* mxGetPi(const mxArray* a) { return static_cast<double*>(a->im); }
void* mxGetData(const mxArray* a) { return a->re; }
void* mxGetImagData(const mxArray* a) { return a->im; }

// As the client does, the array takes the block and the block it held is not freed: that one
// stays the module's until it hands it to mxFree, and is reported as a leak if it never does.
static void set_block(mxArray* a, void** slot, size_t* slot_bytes, double* p)
{
    CallState& s = state();
    // During a call the new block must be one the host tracks from mxMalloc/mxCalloc. Its recorded
    // size replaces the computed one, and it leaves the block list because the array now owns it.
    // An old block is kept in displaced with its size, to be reported unless the module frees it;
    // outside a call it is freed at once.
    size_t bytes = p ? a->m * a->n * element_size(a->cls) : 0;
    if (s.active && p) {
        auto it = s.blocks.find(p);
        if (it == s.blocks.end()) {
            note_misuse("mxSetPr/mxSetPi with a block not from mxMalloc/mxCalloc");
            return;
        }
        bytes = it->second;
        if (bytes < a->m * a->n * element_size(a->cls))
            note_misuse("mxSetPr/mxSetPi with a block smaller than the array");
        s.blocks.erase(it);
    }
    if (*slot) {
        if (s.active) s.displaced[*slot] = *slot_bytes;
        else std::free(*slot);
    }
    *slot = p;
    *slot_bytes = bytes;
}

void mxSetPr(mxArray* a, double* pr) { set_block(a, &a->re, &a->re_bytes, pr); }
void mxSetPi(mxArray* a, double* pi)
{
    set_block(a, &a->im, &a->im_bytes, pi);
    // The complex flag follows whether an imaginary block is set, so passing null makes the array
    // real.
    a->complex = a->im != nullptr;
}

// Dimensions only: the blocks must already be large enough when the array is next read.
void mxSetM(mxArray* a, mwSize m) { a->m = m; }
// No reallocation happens here, so shrinking is harmless, while growing past the block size makes
// later reads run past it.
void mxSetN(mxArray* a, mwSize n) { a->n = n; }

double mxGetScalar(const mxArray* a)
{
    // An empty or blockless array gives 0.0. Otherwise the first element is converted whatever the
    // class, so a char array yields the code of its first character.
    if (!a->re || a->m * a->n == 0) return 0.0;
    return element_as_double(a, a->re, 0);
}

int mxGetString(const mxArray* a, char* buf, mwSize buflen)
{
    // Returns 1 without touching buf for a non-char array or a zero-length buffer. It copies at
    // most buflen-1 codes, each truncated to a char, and returns 1 when text was cut. For example,
    // "abc" with buflen 3 gives "ab" and 1, while buflen 4 gives "abc" and 0.
    if (a->cls != mxCHAR_CLASS || buflen == 0) return 1;
    size_t nel = a->m * a->n;
    size_t k = nel < buflen - 1 ? nel : buflen - 1;
    for (size_t i = 0; i < k; ++i) buf[i] = static_cast<char>(static_cast<uint16_t*>(a->re)[i]);
    buf[k] = '\0';
    return nel >= buflen ? 1 : 0;
}

}  // extern "C"
