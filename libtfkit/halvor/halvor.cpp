// halvor: compact-kernel time-frequency distribution of a real signal.
//   tfd = halvor(x, 'csk', c, D)
//   tfd = halvor(x, 'ckd', c, D, E)
//   tfd = halvor(x, 'mfk', c, theta, D, E)      theta, D, E: one entry per elliptic term
// tfd is P-by-N (P the smallest power of two not below N = length(x)): row f is frequency
// f/(2P) cycles per sample, column n is time. Errors print under the name "Compacttfd".
#include <climits>

#include "distribution.h"
#include "arguments.h"
#include "messages.h"
#include "kernels.h"

namespace {

const char* const kName = "Compacttfd";
const char* const kScalar = "Inputs must be a scalar.";

enum Kernel { kCsk, kCkd, kMfk };

// How reading the kernel parameters ended.
enum Outcome {
    kBuilt,       // the table is filled
    kEmpty,       // an error was reported: outputs emptied
    kUnassigned   // a message was printed: the call ends with no output assigned
};

void memory_failed(const Context& ctx)
{
    plain_error(ctx, "\nMemory allocation\tfailed\n", "Memory allocation\tfailed");
}

void invalid_dimensions(const Context& ctx)
{
    plain_notice(ctx, "\n Invalid Dimensions ", "Invalid Dimensions");
}

// Data that can be read as numbers at all: numeric (not char or logical), dense, not empty.
bool readable(const Value& a)
{
    return is_numeric(a) && !a.sparse && a.count > 0;
}

size_t longer_side(const Value& a)
{
    return a.rows > a.cols ? a.rows : a.cols;
}

// An mfk vector: numbers, dense, and as many of them as its longer side says (a 1x0 array has
// a longer side of 1 but nothing to read; a 0x0 array is an empty list of terms).
bool term_vector(const Value& a)
{
    return is_numeric(a) && !a.sparse && a.count >= longer_side(a);
}

// The test csk and ckd make of each parameter: a real double 1x1 array.
bool real_double_scalar(const Value& a)
{
    return a.cls == kDoubleValue && !a.complex && a.rows * a.cols == 1;
}

// An empty P-by-N kernel table: every row refers to the shared zero row, and the block is left
// as allocated (a row is zeroed when it first receives a value); false after reporting.
bool new_table(const Context& ctx, int P, int N, KernelTable* t)
{
    t->P = P;
    t->N = N;
    t->rows = static_cast<double**>(ctx_calloc(ctx, static_cast<size_t>(P), sizeof(double*)));
    double* zero = t->rows ? static_cast<double*>(ctx_calloc(ctx, static_cast<size_t>(N), sizeof(double))) : nullptr;
    t->zero = zero;
    t->block = zero ? static_cast<double*>(ctx_malloc(ctx, static_cast<size_t>(P) * N * sizeof(double))) : nullptr;
    if (!t->block) {
        memory_failed(ctx);
        return false;
    }
    for (int j = 0; j < P; ++j) t->rows[j] = zero;
    return true;
}

// Angles, widths D and widths E of the mfk terms (inputs 4 to 6): each must hold numbers, and
// all three must be equally long (the longer side of each counts, the rest of a matrix is
// ignored).
Outcome build_mfk(const Call& c, KernelTable* table)
{
    const Context& ctx = *c.ctx;
    const int nrhs = c.nrhs;
    const Value* prhs = c.in;
    if (nrhs < 6) {
        report_error(ctx, kName, "Not enough input arguments");
        return kEmpty;
    }
    // The decay is the first value of input 3, whatever its shape.
    if (!readable(prhs[2])) {
        report_error(ctx, kName, kScalar);
        return kEmpty;
    }
    size_t len[3];
    for (int t = 0; t < 3; ++t) {
        const Value& v = prhs[3 + t];
        if (!term_vector(v)) {
            report_error(ctx, kName, "Input must be a vector");
            return kEmpty;
        }
        if (v.rows != 1 && v.cols != 1) invalid_dimensions(ctx);
        len[t] = longer_side(v);
    }
    if (len[0] != len[1] || len[0] != len[2]) {
        report_error(ctx, kName, " length of all the parameters should be same");
        return kUnassigned;
    }
    const double* values[3];
    for (int t = 0; t < 3; ++t) {
        const double* im;
        if (read_doubles(ctx, prhs[3 + t], &values[t], &im)) {
            report_error(ctx, kName, "Memory allocation failed");
            return kEmpty;
        }
    }
    mfk_kernel(ctx, table, param_double(prhs[2]), values[0], values[1], values[2], len[0]);
    return kBuilt;
}

Outcome build_kernel(Kernel type, const Call& c, KernelTable* table)
{
    const Context& ctx = *c.ctx;
    const int nrhs = c.nrhs;
    const Value* prhs = c.in;
    switch (type) {
    case kCsk:
        // A bad parameter prints a notice and ends the call with nothing assigned.
        for (int i = 2; i <= 3; ++i)
            if (!real_double_scalar(prhs[i])) {
                plain_error(ctx, kScalar, kScalar);
                return kUnassigned;
            }
        csk_kernel(ctx, table, param_double(prhs[2]), param_double(prhs[3]));
        return kBuilt;
    case kCkd:
        if (nrhs < 5) {
            report_error(ctx, kName, "Not enough input arguments");
            return kEmpty;
        }
        // A bad parameter ends the call with an error in the client.
        for (int i = 2; i <= 4; ++i)
            if (!real_double_scalar(prhs[i])) {
                client_error(ctx, kScalar);
                return kUnassigned;
            }
        ckd_kernel(ctx, table, param_double(prhs[2]), param_double(prhs[3]), param_double(prhs[4]));
        return kBuilt;
    case kMfk:
        break;
    }
    return build_mfk(c, table);
}

}  // namespace

void halvor_call(const Call& c)
{
    const Context& ctx = *c.ctx;
    const Value* prhs = c.in;
    if (const char* msg = count_error(c, 4, -1, 1)) return error_exit(c, kName, msg);

    // Any numeric array with samples is taken; a matrix only draws a notice and gives its first
    // max(rows, columns) values in column order.
    const Value& signal = prhs[0];
    if (!readable(signal)) return error_exit(c, kName, "Input must be a vector");
    const size_t rows = signal.rows, cols = signal.cols;
    if ((rows == 1 && cols == 1) || (rows != 1 && cols != 1)) invalid_dimensions(ctx);
    const size_t len = longer_side(signal);
    int P = 0, log2p = 0;
    if (len > INT_MAX || next_pow2(static_cast<int>(len), &P, &log2p))
        return error_exit(c, kName, "Internal memory allocation failure");
    const int N = static_cast<int>(len);
    // Made before the distribution, so that the distribution is formed in its data: by the
    // client's "zeros" where the client hands such a matrix back without a copy.
    void* result = make_output(c, static_cast<size_t>(P), static_cast<size_t>(N), false, true);
    if (!result) return error_exit(c, kName, "Internal memory allocation failure");
    double* out = output_real(c, result);

    static const TextMessages kTypeText = {"Smoothing window type must be a string",
                                           "Internal memory allocation failure", "Could not get kernel type"};
    static const char* const kTypeNames[] = {"csk", "CSK", "ckd", "CKD", "mfk", "MFK"};
    char* text = nullptr;
    if (const char* msg = read_text(ctx, prhs[1], kTypeText, &text)) return error_exit(c, kName, msg);
    const int index = match_name(text, kTypeNames, 6);
    if (index < 0) return error_exit(c, kName, "Unknown kernel type");
    const Kernel type = static_cast<Kernel>(index / 2);

    KernelTable table;
    if (!new_table(ctx, P, N, &table)) return empty_outputs(c);
    switch (build_kernel(type, c, &table)) {
    case kBuilt: break;
    case kEmpty: return empty_outputs(c);
    case kUnassigned: return;
    }

    // Only the real part of the signal is used; other numeric classes are converted first.
    const double *x, *xi;
    if (read_doubles(ctx, signal, &x, &xi)) return error_exit(c, kName, "Memory allocation failed");
    warn_nonfinite(ctx, kName, x, nullptr, static_cast<size_t>(N));
    if (kernel_distribution(ctx, x, N, P, table.rows, out)) return empty_outputs(c);

    c.out->put(c.out->self, 0, result);
}
