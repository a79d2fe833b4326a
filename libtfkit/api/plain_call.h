// What a face outside a MEX client needs to run a module call: arguments described from plain
// blocks of doubles and texts, and outputs made from an allocator and held until the call is
// over. The C++ API and the Python extension share them.
#ifndef TFKIT_PLAIN_CALL_H
#define TFKIT_PLAIN_CALL_H

#include "arguments.h"

// One argument: a block of doubles (re, and im for a complex one) or a text.
struct PlainArg {
    const double* re;
    const double* im;
    const char* text;
    double value;  // where re points for a single number
};

// A rows-by-cols double argument over arg's blocks (complex when arg->im is set).
Value double_value(const PlainArg* arg, size_t rows, size_t cols);
// A 1-by-len char argument over arg->text (0-by-0 when empty).
Value text_value(const PlainArg* arg);

// The outputs of one call: matrices taken from alloc, listed until the call is over. They are
// zero-filled on `threads` threads (as the settings count them).
struct HeldOutputs {
    Allocator alloc;
    int threads = 1;
    tfkit::Matrix made[4];
    bool used[4];
    void* slot;  // what is in output slot 0
};
Outputs held_outputs(HeldOutputs* h);

// When the call is over: the matrix in slot 0 when keep is set (its blocks are then the
// caller's), and every other matrix given back; null when there is none.
tfkit::Matrix* held_result(HeldOutputs* h, bool keep);

// Gives back a matrix's blocks.
void give_matrix(const Allocator& alloc, tfkit::Matrix* m);

#endif
