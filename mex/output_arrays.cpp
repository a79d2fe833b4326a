// A call's outputs as the client's arrays in plhs.
#include "gateway.h"

namespace {

mxArray** slots(void* self)
{
    return static_cast<MexOutputs*>(self)->plhs;
}

// A P-by-N real double matrix from the client's "zeros", which the client hands back as it is
// (a matrix of the module's own is copied once more on its way out), or, where "zeros" gives
// something else, one of the module's own. Null when no matrix could be made.
mxArray* client_zeros(size_t rows, size_t cols)
{
    mxArray* size[2] = {mxCreateDoubleMatrix(1, 1, mxREAL), mxCreateDoubleMatrix(1, 1, mxREAL)};
    mxArray* made = nullptr;
    int status = 1;
    if (size[0] && size[1]) {
        *mxGetPr(size[0]) = static_cast<double>(rows);
        *mxGetPr(size[1]) = static_cast<double>(cols);
        status = mexCallMATLAB(1, &made, 2, size, "zeros");
    }
    for (mxArray* a : size)
        if (a) mxDestroyArray(a);
    if (status != 0) return nullptr;
    if (made && mxIsDouble(made) && !mxIsComplex(made) && !mxIsSparse(made) && mxGetM(made) == rows &&
        matrix_columns(made) == cols && mxGetPr(made))
        return made;
    if (made) mxDestroyArray(made);
    return mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
}

void* make(void*, size_t rows, size_t cols, bool complex, bool from_client)
{
    if (from_client && !complex) return client_zeros(rows, cols);
    return mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), complex ? mxCOMPLEX : mxREAL);
}

double* real_part(void*, void* m)
{
    return mxGetPr(static_cast<mxArray*>(m));
}

double* imag_part(void*, void* m)
{
    return mxGetPi(static_cast<mxArray*>(m));
}

void* get(void* self, int slot)
{
    return slots(self)[slot];
}

void put(void* self, int slot, void* m)
{
    slots(self)[slot] = static_cast<mxArray*>(m);
}

void destroy(void*, void* m)
{
    mxDestroyArray(static_cast<mxArray*>(m));
}

}  // namespace

Outputs mex_outputs(MexOutputs* s)
{
    return Outputs{s, make, real_part, imag_part, get, put, destroy};
}
