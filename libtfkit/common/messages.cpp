// The report functions and the table of every message text with its identifier part.
#include "messages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Builds the identifier and hands one Message to the client's reporter; with no report function
// set, the message is dropped without a sound. text is what is shown, msg is what the identifier
// is looked up from, and what, when given, replaces that lookup.
void send(const Context& ctx, MessageChannel channel, const char* routine, const char* text, const char* msg,
          const char* what)
{
    // The identifier is written into this frame's buffer, cut at 127 characters, and lives only
    // while report runs, so a reporter that keeps it must copy it.
    char id[128];
    // Module "delfo" with "Unknown kernel type" gives tfkit:delfo:kernelTypeUnknown; a null module
    // gives tfkit:tfkit:..., and a text not in the table ends in :error.
    std::snprintf(id, sizeof id, "tfkit:%s:%s", ctx.module ? ctx.module : "tfkit", what ? what : message_id(msg));
    const Message m = {channel, routine, text, msg, id};
    if (ctx.reporter.report) ctx.reporter.report(ctx.reporter.self, &m);
}

}  // namespace

void report_error(const Context& ctx, const char* routine, const char* msg)
{
    // A framed error passes one string as both the shown text and the lookup key, so a text not in
    // the table is raised under :error.
    send(ctx, kFramedError, routine, msg, msg, nullptr);
}

void report_warning(const Context& ctx, const char* routine, const char* msg, const char* what)
{
    send(ctx, kFramedWarning, routine, msg, msg, what);
}

void hand_error(const Context& ctx, const char* msg)
{
    send(ctx, kHandedError, nullptr, msg, msg, nullptr);
}

void hand_warning(const Context& ctx, const char* msg)
{
    send(ctx, kHandedWarning, nullptr, msg, msg, nullptr);
}

void plain_error(const Context& ctx, const char* text, const char* msg)
{
    // Here the printed text and the raised message may differ: the identifier follows msg, not
    // text.
    send(ctx, kPlainError, nullptr, text, msg, nullptr);
}

void plain_notice(const Context& ctx, const char* text, const char* msg)
{
    send(ctx, kPlainNotice, nullptr, text, msg, nullptr);
}

int report_interrupt(const Context& ctx)
{
    // "Interrupted" is in the table, so the identifier ends in :interrupted; returning
    // kInterruptedCall lets a routine write return report_interrupt(ctx).
    send(ctx, kInterrupted, nullptr, "Interrupted", "Interrupted", nullptr);
    return kInterruptedCall;
}

void client_error(const Context& ctx, const char* msg)
{
    send(ctx, kClientError, nullptr, msg, msg, nullptr);
}

long warn_nonfinite(const Context& ctx, const char* routine, const double* re, const double* im, size_t n)
{
    // A sample counts once even when both its parts are NaN or Inf: re {1, NaN, 2} with im {Inf,
    // Inf, 0} gives 2.
    long count = 0;
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(re[i]) || (im && !std::isfinite(im[i]))) ++count;
    // Nothing is reported when every sample is finite.
    if (count > 0) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "Signal holds %ld NaN or Inf samples; the result may hold NaN", count);
        // Naming the identifier keeps it stable, since looking up the counted text would give
        // :error.
        report_warning(ctx, routine, msg, "nonFiniteSignal");
    }
    return count;
}

int checked_fft(const Context& ctx, Complex* x, int log2n, double dir, const char* routine, const char* msg)
{
    // A nonzero fft result means its memory could not be had and x is left as it was; the report
    // goes out before kTransformFailed, so the caller only has to discard its outputs.
    if (fft(x, log2n, dir) == 0) return 0;
    report_error(ctx, routine, msg);
    return kTransformFailed;
}

namespace {

// Every message text the modules report, with the identifier part it is raised under. Texts that
// differ only in case, blanks or a tab are different messages and keep different identifiers.
struct MessageId {
    // The exact text as raised, compared byte for byte.
    const char* msg;
    // The part placed after tfkit:<module>: in the identifier.
    const char* what;
};
// kFftLengthTooLarge is the same constant the modules raise, so that text and its entry cannot
// drift apart.
const MessageId kMessageIds[] = {
    {"Not enough input arguments", "notEnoughInputs"},
    {"Not enough input arguments for type 'sin'", "notEnoughInputsSin"},
    {"Too many input arguments", "tooManyInputs"},
    {"Too many output arguments", "tooManyOutputs"},
    {"Three input arguments must exist", "inputCount"},
    {"Only one output argument must exist.", "outputCount"},
    {"Input must be a vector", "notVector"},
    {"Input signal must\tbe a vector", "signalNotVector"},
    {"Inputs must be a scalar.", "notScalar"},
    {"Internal memory allocation failure", "internalMemory"},
    {"Memory allocation failed", "noMemory"},
    {"Memory allocation\tfailed", "noWorkingMemory"},
    {"Memory allocation failure", "noOutputMemory"},
    {"Memory allocation failed: Y", "noAnalyticMemory"},
    {"Memory allocation failed: window", "noWindowMemory"},
    {"Internal\tmemory failure:\tsig", "noSignalMemory"},
    {"tarsel_m/mexFunction/plhs[0]: Memory allocation failed", "noOutput"},
    {"Unable to call FFT MATLAB function", "fftCallFailed"},
    {"Window length must be a scalar", "windowNotScalar"},
    {"Smoothing window length must be a scalar", "smoothingWindowNotScalar"},
    {"Window length must be greater than zero", "windowNotPositive"},
    {"window length must be an integer", "windowNotInteger"},
    {"window length  must be greater than zero", "windowRowsNotPositive"},
    {"Window length has been truncated to signal length", "windowTruncated"},
    {"Window length is not odd, truncating to odd value.", "windowMadeOdd"},
    {"Time resolution must be a scalar", "stepNotScalar"},
    {"Time resolution must be greater than zero", "stepNotPositive"},
    {"Time resolution length must be greater than zero", "stepLengthNotPositive"},
    {"Time resolution must be no greater than signal length", "stepTooLarge"},
    {"FFT length must be a scalar", "fftLengthNotScalar"},
    {"FFT length must be greater than zero", "fftLengthNotPositive"},
    {kFftLengthTooLarge, "fftLengthTooLarge"},
    {"Modvane or Levin option must be a scalar", "optionNotScalar"},
    {"1 or 0 required for Modvane = 0 and Levin = 1", "optionNotBinary"},
    {"Need to specify window type", "windowTypeMissing"},
    {"Smoothing window type must be a string", "windowTypeNotText"},
    {"Could not get smoothing window type", "windowTypeUnreadable"},
    {"Unknown smoothing window type", "windowTypeUnknown"},
    {"Could not get kernel type", "kernelTypeUnreadable"},
    {"Unknown kernel type", "kernelTypeUnknown"},
    {" length of all the parameters should be same", "termLengthsDiffer"},
    {"Invalid Dimensions", "invalidDimensions"},
    {"Lag resolution must be an integer", "lagStepNotInteger"},
    {"lag resolution must be greater than zero", "lagStepNotPositive"},
    {"Forgetting factor 'alpha' must be a real scalar", "alphaNotScalar"},
    {"Forgetting factor 'alpha' must be a non-negative scalar", "alphaNegative"},
    {"Forgetting factor 'mu' must be a real scalar", "muNotScalar"},
    {"Forgetting factor 'mu' must be a non-negative scalar", "muNegative"},
    {"Data type must be a string", "lawNotText"},
    {"Could not get data type", "lawUnreadable"},
    {"Unknown data type", "lawUnknown"},
    {"Second input parameter must be a scalar", "lawParameterNotScalar"},
    {"Fourth input parameter must be a scalar", "lengthNotScalar"},
    {"Fifth input parameter must be a scalar", "stepCountNotScalar"},
    {"Number of samples must be greater than zero", "lengthNotPositive"},
    {"sig_type flag must be 0 (analytic) or 1 (real)", "signalTypeNotScalar"},
    {"Number of frequency steps must be greater than or equal to two", "stepCountTooSmall"},
    {"result_r is NULL!", "noRealBlock"},
    {"result_i is NULL!", "noImaginaryBlock"},
    {"Interrupted", "interrupted"},
};

}  // namespace

const char* message_id(const char* msg)
{
    // A linear strcmp scan in which the first equal text wins; msg must not be null.
    for (const MessageId& m : kMessageIds)
        if (std::strcmp(m.msg, msg) == 0) return m.what;
    // Every unlisted text shares this one part, so such texts cannot be told apart by identifier.
    return "error";
}
