// The MEX gateway of every module: the client's arrays described as Values, outputs made with
// the client's allocator, messages printed (or raised) in the toolbox's forms, client transforms
// called by name, and the settings read from the environment once per call.
#ifndef TFKIT_MEX_GATEWAY_H
#define TFKIT_MEX_GATEWAY_H

#include "arguments.h"
#include "mex.h"

// Runs a module's call for mexFunction.
void mex_run(const char* module, ModuleCall call, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// The entry point of module NAME, whose call is NAME_call.
#define MEX_ENTRY(NAME)                                                                     \
    extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) \
    {                                                                                       \
        mex_run(#NAME, NAME##_call, nlhs, plhs, nrhs, prhs);                                \
    }

// ---- the parts mex_run puts together (mex/*.cpp)

// The column count of an array, as mxGetN gives it. Octave 7.3 loses a size block it caches
// when mxGetN reads an array it made (an input, or a result of mexCallMATLAB) that is later
// converted for mxGetPr/mxGetPi: 80 bytes a call with a complex signal. The count comes from
// the element count wherever the rows allow.
size_t matrix_columns(const mxArray* arr);

// A client array as a Value; its blocks are read only when the module asks.
Value mex_value(const mxArray* arr);

// Outputs over the client's arrays in plhs.
struct MexOutputs {
    mxArray** plhs;
};
Outputs mex_outputs(MexOutputs* slots);

// The client's allocator, and its "fft"/"ifft" called by name.
Allocator mex_allocator();
ColumnTransforms mex_transforms();

// Print mode: every message printed at once in the toolbox's forms. Raise mode: the first error
// and the warnings are held, then issued through the client with their identifiers by
// mex_release_messages once the module has returned and released what it holds. An interrupted
// call (Ctrl-C) is raised so in either mode: it must stop the user's script.
const int kHeldWarnings = 8;
struct HeldMessages {
    bool raise;
    bool interrupted;  // the call stopped at the user's request: its error is raised in either mode
    bool error;
    char error_id[128], error_msg[256];
    int warnings;
    char warning_id[kHeldWarnings][128], warning_msg[kHeldWarnings][256];
};
Reporter mex_reporter(HeldMessages* held);
void mex_release_messages(HeldMessages* held);

// The settings of a call from the environment (tfkit_config.m sets them with setenv, because
// the modules are separate shared objects that share nothing else): TFKIT_ERRORS=raise,
// TFKIT_KERNEL_DUMP=0, TFKIT_THREADS=n, TFKIT_BLOCK_COLUMNS=n, TFKIT_WHOLE_MATRIX=1.
Settings mex_settings();

// The context of one call of module: the client's allocator and transforms, messages through
// held, the settings from the environment. The twiddle tables are released when the client
// clears the module.
Context mex_context(const char* module, HeldMessages* held);

#endif
