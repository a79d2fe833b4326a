// How the computations report: one function per channel (context.h), each naming the message's
// identifier tfkit:<module>:<what> from one table of every text the modules report.
#ifndef TFKIT_MESSAGES_H
#define TFKIT_MESSAGES_H

#include <cstddef>

#include "context.h"
#include "fourier.h"

// An error in the toolbox's framed form, under the routine name.
void report_error(const Context& ctx, const char* routine, const char* msg);
// A warning in the framed form; what, when given, is its identifier part (a text made for the
// call, with a count in it, has no entry in the table).
void report_warning(const Context& ctx, const char* routine, const char* msg, const char* what = nullptr);
// An error handed to the toolbox's error function.
void hand_error(const Context& ctx, const char* msg);
// A warning handed to the toolbox's warning function.
void hand_warning(const Context& ctx, const char* msg);
// text printed as it stands: an error (the call ends without output) or a notice (it goes on);
// msg is the message as raised.
void plain_error(const Context& ctx, const char* text, const char* msg);
void plain_notice(const Context& ctx, const char* text, const char* msg);
// The client's own error, which may end the call where it stands.
void client_error(const Context& ctx, const char* msg);

// The identifier part <what> of a message text: one per distinct text; "error" for a text the
// table does not know.
const char* message_id(const char* msg);

// One warning per call when a signal of n samples (im null for a real one) holds NaN or Inf
// values: how many, under the routine name. Returns that number.
long warn_nonfinite(const Context& ctx, const char* routine, const double* re, const double* im, size_t n);

// Status of a computation routine that could not get the memory of a transform (after reporting
// it): a partial result must not reach the user, so the call ends with discard_outputs. Other
// failures (status 1) leave the output as written.
constexpr int kTransformFailed = 2;

// fft that reports msg under routine when the transform cannot get its memory: 0, or
// kTransformFailed.
int checked_fft(const Context& ctx, Complex* x, int log2n, double dir, const char* routine, const char* msg);

// Status of a computation routine that stopped because the caller's interrupt check said so
// (after reporting it): the output is discarded, as after a failed transform.
constexpr int kInterruptedCall = 3;

// Whether the caller asked the call to stop (Context::interrupt); only the calling thread asks.
inline bool interrupt_pending(const Context& ctx)
{
    return ctx.interrupt.pending && ctx.interrupt.pending(ctx.interrupt.self) != 0;
}

// Reports that the call stops: returns kInterruptedCall.
int report_interrupt(const Context& ctx);

// The error for a requested transform length that has no power of two within range.
inline constexpr const char* kFftLengthTooLarge = "FFT length must be no greater than 1073741824";

#endif
