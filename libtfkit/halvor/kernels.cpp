// Compact kernels. The bins are walked lag m = 0 .. P/2-1 (outer), Doppler i = 0 .. N/2-1
// (inner), at u = m/P and v = i/N; a pair on a support boundary gets no value. Expressions are
// written as the kernels are defined: their grouping decides the last bits of the table.
#include "kernels.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel_dump.h"
#include "parallel.h"

namespace {

double square(double v)
{
    return std::pow(v, 2.0);
}

// Row j, given its own zeroed place in the block if it still refers to the shared zero row.
inline double* row_to_write(KernelTable* t, int j)
{
    double*& row = t->rows[j];
    if (row == t->zero) {
        row = t->block + static_cast<size_t>(j) * t->N;
        std::memset(row, 0, static_cast<size_t>(t->N) * sizeof(double));
    }
    return row;
}

// A value computed for (m, i) lands in four places. The lag mirror is row P-1-m and the Doppler
// mirror column N-i, so column N/2 (N even) or the two middle columns (N odd) are never written.
inline void place(KernelTable* t, int m, int i, double w)
{
    double* row = row_to_write(t, m);
    double* mirror = row_to_write(t, t->P - 1 - m);
    row[i] = w;
    mirror[i] = w;
    if (i >= 1) {
        row[t->N - i] = w;
        mirror[t->N - i] = w;
    }
}

// Every (m, i) of the quadrant for which value(i, &w) of lag(m) says so gets w, placed. A lag m
// writes only rows m and P-1-m, so the lags go to the library's threads a range each, and the
// table is the same whatever the split.
template <typename Lag>
void fill_quadrant(const Context& ctx, KernelTable* t, const Lag& lag)
{
    const int N = t->N;
    const size_t lags_each = (size_t(1) << 13) / (static_cast<size_t>(N) / 2 + 1) + 1;
    parallel_for(ctx, static_cast<size_t>(t->P / 2), lags_each, [&](size_t begin, size_t end) {
        for (int m = static_cast<int>(begin); m < static_cast<int>(end); ++m) {
            const auto value = lag(m);
            for (int i = 0; i < N / 2; ++i) {
                double w;
                if (value(i, &w)) place(t, m, i, w);
            }
        }
    });
}

}  // namespace

void csk_kernel(const Context& ctx, KernelTable* table, double c, double D)
{
    const int P = table->P, N = table->N;
    // Only D^2 enters, so a negative D gives the kernel of |D|.
    const double d = square(D);
    const double gain = std::exp(2 * c);
    fill_quadrant(ctx, table, [&](int m) {
        const double u2 = square(static_cast<double>(m) / P);
        return [&, u2](int i, double* w) {
            const double v2 = square(static_cast<double>(i) / N);
            if (!(d > u2 && d > v2)) return false;
            *w = gain * std::exp(c * d * (1 / (u2 - d) + 1 / (v2 - d)));
            return true;
        };
    });
}

void ckd_kernel(const Context& ctx, KernelTable* table, double c, double D, double E)
{
    const int P = table->P, N = table->N;
    const double d = square(D), e = square(E);
    const double gain = std::exp(2 * c);
    fill_quadrant(ctx, table, [&](int m) {
        const double u2 = square(static_cast<double>(m) / P);
        return [&, u2](int i, double* w) {
            const double v2 = square(static_cast<double>(i) / N);
            if (!(u2 / d + v2 / e < 1)) return false;
            *w = gain * std::exp(c * d / (u2 - d) + c * e / (v2 - e));
            return true;
        };
    });
}

void mfk_kernel(const Context& ctx, KernelTable* table, double c, const double* theta, const double* D, const double* E,
                size_t K)
{
    const int P = table->P, N = table->N;
    // Opened before anything is computed: even a call with no term leaves the (empty) dump.
    KernelDump dump;
    dump_open(ctx, &dump);
    const double gain = std::exp(2 * c);
    for (size_t t = 0; t < K; ++t) {
        // Degrees to radians with the constant 3.14159, which users' tables are made with.
        const double phi = theta[t] * 3.14159 / 180;
        const double cphi = std::cos(phi), sphi = std::sin(phi);
        const double d = square(D[t]), e = square(E[t]);
        fill_quadrant(ctx, table, [&](int m) {
            const double u = static_cast<double>(m) / P;
            return [&, u](int i, double* w) {
                const double v = static_cast<double>(i) / N;
                const double A2 = square(u * cphi - v * sphi);
                const double B2 = square(v * cphi + u * sphi);
                if (!(B2 / d + A2 / e < 1)) return false;
                *w = gain * std::exp(c * d / (B2 - d) + c * e / (A2 - e));
                return true;
            };
        });
    }
    if (!dump.file) return;
    for (int m = 0; m < P / 2; ++m) {
        for (int i = 0; i < N / 2; ++i) {
            // Most of the quadrant lies outside the support: its zeros skip the number formatting.
            const double w = table->rows[m][i];
            if (w == 0.0 && !std::signbit(w))
                std::fputs("0.000000 ", dump.file);
            else
                std::fprintf(dump.file, "%5lf ", w);
        }
        std::fputs("\n", dump.file);
    }
    dump_close(ctx, &dump);
}
