// tfkit: time-frequency analysis of non-stationary signals, as a C++ library.
//
// The nine computations of the toolbox (test signals, four instantaneous-frequency estimators,
// a fourth-order distribution, the ambiguity function, the modvane and compact-kernel
// distributions) as plain functions. Each takes a Context, which says where memory comes from,
// where messages go, how column transforms are made and how the call is cut (threads, blocks),
// and returns a status: kDone, or kFailed after its error has gone to the context's reporter.
// No exception leaves the library.
//
// Units: time in samples (sample n at time n/fs), frequency in cycles per sample (0.5 is half
// the sampling rate: multiply by fs for Hz). Matrices are in column order: element (r, c) at
// r + c*rows. The results are those of the toolbox's MATLAB/Octave modules for the same
// arguments, bit for bit (modvane's smoothed path and halvor, whose transforms come from the
// context, within 1e-12 relative when FFTW makes them).
//
// Messages carry the routine they come from, their text and an identifier
// "tfkit:<module>:<what>" (for example "tfkit:tarsel:windowTruncated"). Warnings let the call
// go on; an error ends it with kFailed and no result.
//
//     #include <tfkit/tfkit.h>
//     tfkit::Context ctx = tfkit::heap_context();
//     tfkit::Matrix x{}, f{};
//     tfkit::fenwid(ctx, tfkit::Law::lin, 0.05, 0.45, 1024, true, 0, &x);
//     if (tfkit::tarsel(ctx, tfkit::signal(x), 127, 4, 0, &f) == tfkit::kDone) { ... }
//     tfkit::release(ctx, &x);
//     tfkit::release(ctx, &f);
#ifndef TFKIT_TFKIT_H
#define TFKIT_TFKIT_H

#include <cstddef>

namespace tfkit {

// ---- the context of a call

// Working memory. take returns count * size bytes (zero-filled when zeroed is set), or null;
// give returns a block take handed out. Results are taken from it too, and given back by
// release.
struct Allocator {
    void* self;
    void* (*take)(void* self, size_t count, size_t size, int zeroed);
    void (*give)(void* self, void* p);
};

// How a message reaches the user. The toolbox's MATLAB/Octave modules have a printed form for
// each; a reporter of your own may treat the error channels alike and the warning channels alike.
enum MessageChannel {
    kFramedError,    // an error, under its routine's name
    kFramedWarning,  // a warning, under its routine's name
    kHandedError,    // an error the toolbox hands to its own error function
    kHandedWarning,  // a warning the toolbox hands to its own warning function
    kPlainError,     // an error whose printed form is `text` as it stands
    kPlainNotice,    // a notice whose printed form is `text` as it stands; the call goes on
    kClientError,    // an error the client itself raises
    kInterrupted     // the call stopped because its interrupt check said so (Ctrl-C)
};

// True for the channels that end a call with kFailed.
inline bool is_error(MessageChannel c)
{
    return c != kFramedWarning && c != kHandedWarning && c != kPlainNotice;
}

struct Message {
    MessageChannel channel;
    const char* routine;  // the routine's name (framed channels), else null
    const char* text;     // the printed form of a plain channel; msg otherwise
    const char* msg;      // the message
    const char* id;       // tfkit:<module>:<what>
};

struct Reporter {
    void* self;
    void (*report)(void* self, const Message* m);  // null: messages are dropped
};

// A complex matrix of a column transform: rows-by-cols in column order, real and imaginary
// blocks apart. im is null in a result whose imaginary part is all zero.
struct TransformMatrix {
    void* handle;
    size_t rows, cols;
    double* re;
    double* im;
};

// The transforms "fft" and "ifft" of every column of a matrix (of the row, for a 1-by-n
// matrix), the inverse scaled by 1/n, for modvane's smoothing and halvor. Each function returns
// 0, or nonzero when it could not do its part. heap_context's use FFTW.
struct ColumnTransforms {
    void* self;
    // Room for the copies a transform takes of a block of `bytes` (may do nothing).
    int (*reserve)(void* self, size_t bytes);
    // A new zero-filled complex matrix.
    int (*create)(void* self, size_t rows, size_t cols, TransformMatrix* m);
    // out = name(in), a new matrix of in's size; in stays as it was.
    int (*apply)(void* self, const char* name, const TransformMatrix* in, TransformMatrix* out);
    void (*destroy)(void* self, TransformMatrix* m);
};

// Whether halvor's mfk kernel writes its table to the settings' dump path.
enum DumpMode {
    kDumpOff,    // no dump
    kDumpQuiet,  // a dump; one that cannot be written is left out without a word
    kDumpOn      // a dump; one that cannot be written is warned about (tfkit:halvor:kernelDumpFailed)
};

// How a call is carried out. None of these changes a result's bits.
struct Settings {
    bool raise_errors;      // (MEX gateways) errors and warnings raised instead of printed
    DumpMode kernel_dump;   // halvor's mfk kernel table, written whole to dump_path or not at all
    const char* dump_path;  // "check.txt": the current folder
    int threads;            // threads for the parallel loops: 0 as many as the processors, 1 none
    size_t block_columns;   // columns per column transform (0: blocks of about 2 MiB)
    bool whole_matrix;      // every column transform on the whole matrix at once
};

// Whether the user asked the call to stop (Ctrl-C, say): polled on the calling thread between
// slices of the work (instants, columns, lag rows, blocks), so that a long call stops within a
// fraction of a second. A call that stops reports "Interrupted" (tfkit:<module>:interrupted) on
// the channel kInterrupted, gives back what it took and returns kFailed.
struct Interrupt {
    void* self;
    int (*pending)(void* self);  // nonzero: stop; null: the call always runs to its end
};

struct Context {
    const char* module;  // names the identifiers; set by each function below
    Allocator alloc;
    Reporter reporter;
    ColumnTransforms transforms;
    Settings settings;
    Interrupt interrupt;
};

// Print mode, the quiet kernel dump in the current folder, threads as the processors, blocks by
// size.
Settings default_settings();

// A context over the C heap and FFTW, with the given reporter (none by default) and
// default_settings() with the kernel dump off. Working memory a call takes is released when it
// returns, whatever its status. Its transforms split the columns of a matrix over the call's
// threads (the same bits for any number); a wrapper of them that calls them itself does so by
// setting their self to the Context whose settings.threads they are to follow.
Context heap_context(Reporter reporter = Reporter{nullptr, nullptr});

// Releases the FFT's cached twiddle tables (up to 64 MiB), the large working blocks that
// heap_context keeps for the next call (up to 64 MiB) and the FFTW plans kept for the column
// transforms of the last sizes used: all are made again when next needed.
void release_caches();

// ---- arguments and results

// A signal of n samples; im null for a real signal. A real signal is made analytic by the
// functions that need it; a complex one is taken to be analytic already.
struct Signal {
    const double* re;
    const double* im;
    size_t n;
};

// A result: rows-by-cols doubles in column order, im null for a real result. Made by the
// functions below from the context's allocator; give it back with release.
struct Matrix {
    size_t rows, cols;
    double* re;
    double* im;
};

// The samples of a vector result (for example fenwid's) as a signal.
inline Signal signal(const Matrix& m)
{
    return Signal{m.re, m.im, m.rows * m.cols};
}

void release(const Context& ctx, Matrix* m);

enum Status { kDone = 0, kFailed = 1 };

// ---- the computations

enum class Law { lin, quad, cubic, hyp, sin, step };

// Test signal of n samples (sample k at k = 0 .. n-1) of unit amplitude: cos(phi(k)) when real,
// else exp(j*phi(k)), with the instantaneous frequency (cycles per sample) following
//   lin    a + (b-a)*k/n              quad   a at both ends, b at k = n/2
//   cubic  a, (a+b)/2 at n/3, b at n  hyp    1/f linear in k from a to b (a = +-b gives NaN)
//   sin    a + pi*b*param*cos(2*pi*b*k)      (carrier a, modulation frequency b, depth param)
//   step   int(param) >= 2 equal steps from a to b, each n/param samples, smoothed over 3
// *out is n-by-1, real or complex.
Status fenwid(const Context& ctx, Law law, double a, double b, int n, bool real, double param, Matrix* out);

// Instantaneous frequency at every sample from a one-coefficient complex predictor adapted by
// recursive least squares (forgetting factor alpha >= 0, held in single precision) or least
// mean squares (step size mu >= 0). *out is n-by-1: element k is the estimate at sample k from
// the samples up to it, in [0, 0.5]; element 0 is 0. On a chirp nupe lags the true IF by about
// 0.5 + alpha/(1-alpha) samples. n >= 2.
Status nupe(const Context& ctx, Signal s, double alpha, Matrix* out);
Status yeskel(const Context& ctx, Signal s, double mu, Matrix* out);

// Instantaneous frequency every `step` samples (1 <= step <= n) from the peaks of a pseudo
// Wigner-Ville distribution over the lags |m| <= window/2 (a window longer than the signal is
// cut to the largest odd length not above n, with a warning), transformed in NFFT points, NFFT
// the power of two not below max(nfft, window) (nfft 0: window). *out is ceil(n/step)-by-1:
// element i is the estimate at sample i*step, on the grid k/(2*NFFT) in [0, 0.5). An estimate
// whose lags reach a NaN or Inf sample is NaN (one warning counts them).
Status tarsel(const Context& ctx, Signal x, int window, int step, int nfft, Matrix* out);

// Instantaneous frequency every `step` samples from the peak power of a rectangular-window
// spectrogram: element i of the ceil(n/step)-by-1 result comes from the samples t - window/2 ..
// t + window/2 - 1 (fewer near the ends), t = (i+1)*step, so it belongs to time t - 1/2, on the
// grid k/NFFT. The last segment lies past the end of the signal: its estimate is 0. A window
// longer than the signal is cut to n, with a warning.
Status hovat(const Context& ctx, Signal x, int window, int step, int nfft, Matrix* out);

// Fourth-order Wigner-type distribution of the twice-interpolated analytic signal every `step`
// samples, lags up to window/2 in samples of the interpolated signal: *out is real,
// 2*NFFT-by-ceil(n/step); column i is sample i*step, row k frequency k/(4*NFFT) cycles per
// sample (rows cover [0, 0.5)).
Status gindle4(const Context& ctx, Signal x, int window, int step, int nfft, Matrix* out);

// Ambiguity function: *out is complex, rows-by-P, P the power of two not below n. With
// B = (rows+1)/2, row B+m holds lag m and row B-m lag -m for m = 0, lag_step, 2*lag_step, ...
// below (rows-1)/2, a delay of 2*m samples; column c holds Doppler (c - P/2)/P cycles per
// sample. Rows 0 and 1 (and rows-1 for an even count) stay zero. n >= 2.
Status delfo(const Context& ctx, Signal x, int lag_step, int rows, Matrix* out);

enum class Window { none, rect, hann, hamm, bart };

// The modvane distribution z(t)*conj(Z(k))*exp(-j*2*pi*k*t/NFFT), or its real part (levin),
// for t = c*step and k = 0 .. NFFT/2, NFFT the power of two not below nfft (0: n). Only the
// first min(NFFT, n) samples are analysed: *out is (NFFT/2+1)-by-ceil(min(NFFT, n)/step),
// complex (real for levin); column c is sample c*step, row k frequency k/NFFT. With a window
// type other than none, Z is the short-time spectrum through `window` points (cut to n and made
// odd, with warnings).
Status modvane(const Context& ctx, Signal x, int step, int nfft, bool levin, int window, Window type,
               Matrix* out);

// Compact-kernel distributions of a real signal (im is ignored): *out is real, P-by-n, P the
// power of two not below n; row k is frequency k/(2P), column j is centred on sample j-1 (the
// first on the last sample). The kernels over lag u and Doppler v:
//   csk  square support |u| < D, |v| < D          ckd  elliptic support, widths D (lag), E
//   mfk  `terms` rotated elliptic terms (angles theta in degrees, widths D and E), each
//        replacing the earlier ones in its support; writes its table to settings.dump_path
//        unless settings.kernel_dump is kDumpOff. No term (terms = 0) gives a zero table, with the
//        notice "Invalid Dimensions" for each empty list.
// A single sample is taken too, with the same notice: the result is 1-by-1.
Status halvor_csk(const Context& ctx, Signal x, double c, double D, Matrix* out);
Status halvor_ckd(const Context& ctx, Signal x, double c, double D, double E, Matrix* out);
Status halvor_mfk(const Context& ctx, Signal x, double c, const double* theta, const double* D, const double* E,
                  size_t terms, Matrix* out);

}  // namespace tfkit

#endif
