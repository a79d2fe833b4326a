// The client's arrays as Values, read through the standard interface only when asked.
#include "gateway.h"

// Columns come from the element count divided by the rows, so 12 elements in 3 rows give 4, and a
// 2-by-3-by-4 array gives 12, the same count mxGetN reports; with zero rows the division is
// skipped and mxGetN answers.
size_t matrix_columns(const mxArray* arr)
{
    const size_t rows = mxGetM(arr);
    return rows ? mxGetNumberOfElements(arr) / rows : mxGetN(arr);
}

namespace {

const mxArray* array(const void* self)
{
    return static_cast<const mxArray*>(self);
}

// A double array's block comes through mxGetPr, any other class's through mxGetData; the caller
// must read it in the type given by the Value's cls.
const void* real_block(const void* self)
{
    return mxIsDouble(array(self)) ? static_cast<const void*>(mxGetPr(array(self))) : mxGetData(array(self));
}

const void* imag_block(const void* self)
{
    return mxIsDouble(array(self)) ? static_cast<const void*>(mxGetPi(array(self))) : mxGetImagData(array(self));
}

double scalar(const void* self)
{
    return mxGetScalar(array(self));
}

int text(const void* self, char* buf, size_t len)
{
    return mxGetString(array(self), buf, static_cast<mwSize>(len));
}

const ValueOps kOps = {real_block, imag_block, scalar, text};

// Cell, struct and any other class not listed become kOtherValue.
ValueClass value_class(const mxArray* a)
{
    switch (mxGetClassID(a)) {
    case mxDOUBLE_CLASS: return kDoubleValue;
    case mxSINGLE_CLASS: return kSingleValue;
    case mxINT8_CLASS: return kInt8Value;
    case mxUINT8_CLASS: return kUint8Value;
    case mxINT16_CLASS: return kInt16Value;
    case mxUINT16_CLASS: return kUint16Value;
    case mxINT32_CLASS: return kInt32Value;
    case mxUINT32_CLASS: return kUint32Value;
    case mxINT64_CLASS: return kInt64Value;
    case mxUINT64_CLASS: return kUint64Value;
    case mxCHAR_CLASS: return kCharValue;
    case mxLOGICAL_CLASS: return kLogicalValue;
    default: return kOtherValue;
    }
}

}  // namespace

// Only sizes and flags are read here; self keeps arr itself, so arr must outlive the Value for
// kOps to read its blocks.
Value mex_value(const mxArray* arr)
{
    Value v;
    v.cls = value_class(arr);
    v.rows = mxGetM(arr);
    v.cols = matrix_columns(arr);
    v.count = mxGetNumberOfElements(arr);
    v.sparse = mxIsSparse(arr);
    v.complex = mxIsComplex(arr);
    v.self = arr;
    v.ops = &kOps;
    return v;
}
