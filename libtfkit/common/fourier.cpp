// Complex arithmetic, direct transforms and spectrum shifts (the FFT is in fft.cpp).
#include "fourier.h"

#include <cmath>

double complex_abs(Complex a) { return std::sqrt(a.im * a.im + a.re * a.re); }

// The angle comes from atan of im/re alone, so it always lies within -pi/2 .. pi/2, whatever the
// signs of the two parts.
double complex_arg(Complex a) { return std::atan(a.im / a.re); }

// Magnitudes below 1e-14 become exactly zero: 5e-15 gives 0, while 1e-14 itself is kept.
static double flush_tiny(double v)
{
    double m = std::fabs(v);
    return (m > 0.0 && m < 1e-14) ? 0.0 : v;
}

// Every part of both operands is flushed first, so a divisor such as 1e-15 + 0i counts as zero and
// the quotient is 0 + 0i, not an infinity or NaN.
Complex complex_div(Complex a, Complex b)
{
    a.re = flush_tiny(a.re);
    a.im = flush_tiny(a.im);
    b.re = flush_tiny(b.re);
    b.im = flush_tiny(b.im);
    double d = b.im * b.im + b.re * b.re;
    if (d == 0.0) return Complex{0.0, 0.0};
    // Multiplies a by the conjugate of b and divides by |b|^2.
    return Complex{(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

void complex_swap(Complex* p, Complex* q)
{
    Complex t = *p;
    *p = *q;
    *q = t;
}

void dft(const Complex* x, Complex* X, int n)
{
    for (int k = 0; k < n; ++k) {
        double re = 0.0, im = 0.0;
        for (int j = 0; j < n; ++j) {
            // The sum uses e^{-i phi}, so this is the forward transform with no scaling; idft
            // below flips the sign of the sines and divides by n.
            const double phi = ((j * kTwoPiC) * k) / n;
            const double c = std::cos(phi), s = std::sin(phi);
            re += x[j].re * c + x[j].im * s;
            im += x[j].im * c - x[j].re * s;
        }
        X[k] = Complex{re, im};
    }
}

void idft(const Complex* X, Complex* x, int n)
{
    for (int k = 0; k < n; ++k) {
        double re = 0.0, im = 0.0;
        for (int j = 0; j < n; ++j) {
            const double phi = ((j * kTwoPiC) * k) / n;
            const double c = std::cos(phi), s = std::sin(phi);
            re += X[j].re * c - X[j].im * s;
            im += X[j].im * c + X[j].re * s;
        }
        x[k] = Complex{re / n, im / n};
    }
}

void fftshift(Complex* x, int n)
{
    if (n <= 1) return;
    const int h = n / 2;
    if (n % 2 == 0) {
        for (int i = 0; i < h; ++i) complex_swap(&x[i], &x[i + h]);
        return;
    }
    // Odd n rotates right by h: for n = 5, [a b c d e] becomes [d e a b c].
    const Complex t = x[0];
    for (int i = 0; i < h; ++i) {
        x[i] = x[i + h + 1];
        x[i + h + 1] = x[i + 1];
    }
    x[h] = t;
}

void ifftshift(Complex* x, int n)
{
    if (n <= 1) return;
    const int h = n / 2;
    if (n % 2 == 0) {
        for (int i = 0; i < h; ++i) complex_swap(&x[i], &x[i + h]);
        return;
    }
    // Undoes fftshift for odd n by rotating left by h: [d e a b c] returns to [a b c d e].
    const Complex t = x[n - 1];
    for (int i = h - 1; i >= 0; --i) {
        x[i + h + 1] = x[i];
        x[i] = x[i + h];
    }
    x[h] = t;
}

void pack_complex(Complex* out, const double* re, const double* im, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i].re = re[i];
        out[i].im = im[i];
    }
}

// Only the real parts are written; the imaginary parts keep whatever out already held.
void real_to_complex(Complex* out, const double* re, int n)
{
    for (int i = 0; i < n; ++i) out[i].re = re[i];
}

void unpack_complex(const Complex* in, double* re, double* im, int n)
{
    for (int i = 0; i < n; ++i) {
        re[i] = in[i].re;
        im[i] = in[i].im;
    }
}
