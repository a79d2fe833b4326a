// The toolbox's message forms in the client's command window, or, in raise mode, the client's
// errors and warnings with identifiers.
#include <cstdio>

#include "gateway.h"

namespace {

// The message arrays of the toolbox's own error and warning functions stay in these slots
// until the next message replaces them.
thread_local mxArray* error_arg[1];
thread_local mxArray* error_out[1];
thread_local mxArray* warning_arg[1];
thread_local mxArray* warning_out[1];

void hold(char* id, char* text, const Message& m)
{
    std::snprintf(id, 128, "%s", m.id);
    std::snprintf(text, 256, "%s", m.msg);
}

void hold_error(HeldMessages* h, const Message& m)
{
    if (h->error) return;  // the first error is the one the user needs
    h->error = true;
    hold(h->error_id, h->error_msg, m);
}

void hold_warning(HeldMessages* h, const Message& m)
{
    if (h->warnings == kHeldWarnings) return;
    hold(h->warning_id[h->warnings], h->warning_msg[h->warnings], m);
    ++h->warnings;
}

void report(void* self, const Message* m)
{
    HeldMessages* h = static_cast<HeldMessages*>(self);
    if (m->channel == kHandedWarning) {
        warning_arg[0] = mxCreateString(m->msg);
        mexCallMATLAB(0, warning_out, 1, warning_arg, "zarn_wrn");
        return;
    }
    if (m->channel == kInterrupted) {
        h->interrupted = true;
        h->error = false;  // the interrupt is what the user needs to see
        return hold_error(h, *m);
    }
    if (h->raise) {
        if (m->channel == kFramedWarning || m->channel == kPlainNotice)
            hold_warning(h, *m);
        else
            hold_error(h, *m);
        return;
    }
    switch (m->channel) {
    case kFramedError:
        mexPrintf("??? Error using ==> %s%c\n", m->routine, 7);
        mexPrintf("%s.\n\n", m->msg);
        break;
    case kFramedWarning:
        mexPrintf("??? Warning ==> %s\n", m->routine);
        mexPrintf("%s.\n\n", m->msg);
        break;
    case kHandedError:
        error_arg[0] = mxCreateString(m->msg);
        mexCallMATLAB(0, error_out, 1, error_arg, "zarn_err");
        break;
    case kPlainError:
    case kPlainNotice: mexPrintf("%s", m->text); break;
    case kClientError: mexErrMsgTxt(m->msg); break;
    case kHandedWarning:
    case kInterrupted: break;
    }
}

}  // namespace

Reporter mex_reporter(HeldMessages* held)
{
    return Reporter{held, report};
}

void mex_release_messages(HeldMessages* held)
{
    if (!held->raise && !held->interrupted) return;
    // The client may end the call at any of these (a warning turned into an error), so they are
    // handed over from a copy, with the held state already cleared.
    const HeldMessages out = *held;
    held->error = false;
    held->interrupted = false;
    held->warnings = 0;
    for (int i = 0; i < out.warnings; ++i) mexWarnMsgIdAndTxt(out.warning_id[i], "%s", out.warning_msg[i]);
    if (out.error) mexErrMsgIdAndTxt(out.error_id, "%s", out.error_msg);
}
