// mex_run: one call of a module from the client, everything the library needs handed in.
#include "gateway.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "fourier.h"
#include "heap.h"
#include "parallel.h"

#ifdef octave_mex_h
// Octave sets this when a signal (Ctrl-C) has come and not been handled yet; it handles it once
// the module has returned.
extern "C" volatile sig_atomic_t octave_signal_caught;
#endif

namespace {

// Whether the user has asked the client to stop (Ctrl-C). Only Octave's flag is known here; in
// another client a call runs to its end.
int client_interrupt(void*)
{
#ifdef octave_mex_h
    return octave_signal_caught != 0;
#else
    return 0;
#endif
}

bool setting_is(const char* name, const char* value)
{
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

// A positive count, or 0 when the variable is unset or not one.
long setting_count(const char* name)
{
    const char* v = std::getenv(name);
    if (!v) return 0;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (end != v && *end == '\0' && n >= 1) ? n : 0;
}

// The twiddle tables are process memory, and the helper threads run the module's code: both
// end when the client clears the module.
void release_library()
{
    fft_release_cache();
    parallel_stop();
}

// Arguments past the last that any module reads are not described.
const int kDescribed = 16;

}  // namespace

Settings mex_settings()
{
    Settings s = default_settings();
    s.raise_errors = setting_is("TFKIT_ERRORS", "raise");
    // Off with 0; asked for with 1 (a dump that cannot be written is then warned about).
    s.kernel_dump = setting_is("TFKIT_KERNEL_DUMP", "0")   ? tfkit::kDumpOff
                    : setting_is("TFKIT_KERNEL_DUMP", "1") ? tfkit::kDumpOn
                                                           : tfkit::kDumpQuiet;
    const long threads = setting_count("TFKIT_THREADS");
    s.threads = threads > 64 ? 64 : static_cast<int>(threads);
    s.block_columns = static_cast<size_t>(setting_count("TFKIT_BLOCK_COLUMNS"));
    s.whole_matrix = setting_is("TFKIT_WHOLE_MATRIX", "1");
    return s;
}

Context mex_context(const char* module, HeldMessages* held)
{
    mexAtExit(release_library);
#ifdef TOOLBOX_HOST_MEX_H
    heap_watch(mexhost_heap_event);  // our test host watches the library's heap too
#endif
    Context ctx;
    ctx.module = module;
    ctx.alloc = mex_allocator();
    ctx.transforms = mex_transforms();
    ctx.settings = mex_settings();
    held->raise = ctx.settings.raise_errors;
    held->interrupted = false;
    held->error = false;
    held->warnings = 0;
    ctx.reporter = mex_reporter(held);
    ctx.interrupt = tfkit::Interrupt{nullptr, client_interrupt};
    return ctx;
}

void mex_run(const char* module, ModuleCall call, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    HeldMessages held;
    const Context ctx = mex_context(module, &held);
    Value in[kDescribed];
    const int described = nrhs < kDescribed ? nrhs : kDescribed;
    for (int i = 0; i < described; ++i) in[i] = mex_value(prhs[i]);
    MexOutputs slots = {plhs};
    const Outputs out = mex_outputs(&slots);
    call(Call{&ctx, &out, nlhs, nrhs, in});
    // A Ctrl-C that came after the module's last look would end the script once the module has
    // returned, with an interrupt no try/catch can hold; it ends the call here instead, as one
    // that came earlier does.
    if (client_interrupt(nullptr) && !held.interrupted) report_interrupt(ctx);
    mex_release_messages(&held);
}
