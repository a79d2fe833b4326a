// What the library takes from the client: its allocator, and its own "fft" and "ifft" called by
// name (a user's fft.m earlier on the path is the one called).
#include "gateway.h"

namespace {

void* take(void*, size_t count, size_t size, int zeroed)
{
    return zeroed ? mxCalloc(static_cast<mwSize>(count), static_cast<mwSize>(size))
                  : mxMalloc(static_cast<mwSize>(count * size));
}

void give(void*, void* p)
{
    mxFree(p);
}

int reserve(void*, size_t bytes)
{
    void* room = mxMalloc(bytes);
    if (!room) return 1;
    mxFree(room);
    return 0;
}

int create(void*, size_t rows, size_t cols, TransformMatrix* m)
{
    mxArray* a = mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxCOMPLEX);
    if (!a) return 1;
    *m = TransformMatrix{a, rows, cols, mxGetPr(a), mxGetPi(a)};
    return 0;
}

// Whatever answers to the name must hand back a dense double matrix of the argument's size
// before its blocks are read; a missing imaginary part reads as zero.
int apply(void*, const char* name, const TransformMatrix* in, TransformMatrix* out)
{
    mxArray* arg[1] = {static_cast<mxArray*>(in->handle)};
    mxArray* res[1] = {nullptr};
    if (mexCallMATLAB(1, res, 1, arg, name) != 0) return 1;
    mxArray* r = res[0];
    if (!(r && mxIsDouble(r) && !mxIsSparse(r) && mxGetM(r) == in->rows && matrix_columns(r) == in->cols &&
          mxGetPr(r))) {
        if (r) mxDestroyArray(r);
        return 1;
    }
    *out = TransformMatrix{r, in->rows, in->cols, mxGetPr(r), mxIsComplex(r) ? mxGetPi(r) : nullptr};
    return 0;
}

void destroy(void*, TransformMatrix* m)
{
    mxDestroyArray(static_cast<mxArray*>(m->handle));
    m->handle = nullptr;
}

}  // namespace

Allocator mex_allocator()
{
    return Allocator{nullptr, take, give};
}

ColumnTransforms mex_transforms()
{
    return ColumnTransforms{nullptr, reserve, create, apply, destroy};
}
