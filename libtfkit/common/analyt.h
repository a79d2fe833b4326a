// Analytic signal of a complex sequence with zero imaginary parts, in place.
#ifndef TOOLBOX_ANALYT_H
#define TOOLBOX_ANALYT_H

#include "context.h"
#include "fourier.h"

// Returns 0; 1 when its buffer cannot be had (x untouched, reported); kTransformFailed when a
// transform cannot get its memory (reported).
int analyt(const Context& ctx, Complex* x, unsigned n);

#endif
