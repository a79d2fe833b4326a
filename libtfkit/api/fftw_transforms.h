// Column transforms made by FFTW, for contexts outside a MEX client.
#ifndef TFKIT_FFTW_TRANSFORMS_H
#define TFKIT_FFTW_TRANSFORMS_H

#include "context.h"

// "fft" and "ifft" along the first non-singleton dimension, the inverse scaled by 1/n; matrices
// from the C heap. A result whose imaginary part is all zero comes back without one, as a
// client's does. The columns of a transform are split over the threads of *threads_of's settings
// (none: the calling thread alone); the results are the same bits for any number.
ColumnTransforms fftw_transforms(const Context* threads_of = nullptr);
// Points ctx's transforms, if they are these, at ctx itself, so that they follow its threads.
void fftw_transforms_follow(Context* ctx);
// Destroys the plans kept for the next transforms of the same sizes.
void fftw_transforms_release();

#endif
