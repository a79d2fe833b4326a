// client_transforms(N): the client calls that halvor makes for an N-point signal (N a power of
// two), and nothing else: its blocks of lag columns sent to "fft", each result's parts read and
// sent to "ifft", that result's parts read; then its blocks of time columns sent to "fft" and
// each result's real part read. The blocks are halvor's (client_blocks.h), filled with a fixed
// pattern instead of lag products. octave_client_floor.m times it against halvor itself.
#include <cstddef>

#include "client_blocks.h"
#include "mex.h"

static mxArray* call(const char* name, mxArray* arg)
{
    mxArray* out = nullptr;
    mexCallMATLAB(1, &out, 1, &arg, name);
    return out;
}

static void fill(mxArray* a)
{
    double *re = mxGetPr(a), *im = mxGetPi(a);
    const size_t n = mxGetM(a) * mxGetN(a);
    for (size_t i = 0; i < n; ++i) {
        re[i] = static_cast<double>(i % 7) - 3;
        im[i] = static_cast<double>(i % 5) - 2;
    }
}

void mexFunction(int, mxArray*[], int nrhs, const mxArray* prhs[])
{
    if (nrhs < 1) mexErrMsgTxt("client_transforms(N)");
    const size_t n = static_cast<size_t>(mxGetScalar(prhs[0]));
    for (int stage = 1; stage <= 2; ++stage) {
        ClientBlocks blocks;
        if (!client_blocks_open(&blocks, n, n)) mexErrMsgTxt("out of memory");
        size_t cols = 0;
        for (size_t first = 0; first < n; first += cols) {
            mxArray* in = client_block(&blocks, first, &cols);
            fill(in);
            mxArray* a = call("fft", in);
            volatile double* re = mxGetPr(a);
            volatile double* im = mxGetPi(a);
            if (stage == 1) {
                mxArray* b = call("ifft", a);
                re = mxGetPr(b);
                im = mxGetPi(b);
                mxDestroyArray(b);
            }
            (void)re;
            (void)im;
            mxDestroyArray(a);
        }
        client_blocks_close(&blocks);
    }
}
