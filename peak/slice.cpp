#include "slice.h"

#include "analyt.h"
#include "frame.h"

int load_signal(Complex* z, const double* re, const double* im, int n)
{
    if (im) {
        for (int i = 0; i < n; ++i) z[i] = Complex{re[i], im[i]};
        return 0;
    }
    for (int i = 0; i < n; ++i) z[i] = Complex{re[i], 0.0};
    // Only a failed transform stops the caller; without its buffer analyt leaves the samples real.
    return analyt(z, static_cast<unsigned>(n)) == kTransformFailed ? kTransformFailed : 0;
}

Complex* working_array(long count, const char* routine, const char* msg)
{
    Complex* a = static_cast<Complex*>(mxCalloc(static_cast<mwSize>(count), sizeof(Complex)));
    if (!a) mex_error(routine, msg);
    return a;
}
