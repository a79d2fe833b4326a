// The mfk kernel's dump, written whole or not at all. It goes into a new file beside its path,
// created for this call alone (never through a link, never a FIFO or device that could block),
// and is renamed over the path when complete: a reader sees the old file or the new one, never
// a mixture, and whatever stood at the path (a link, a file linked elsewhere, a FIFO) is
// replaced, not written through.
#ifndef TFKIT_HALVOR_KERNEL_DUMP_H
#define TFKIT_HALVOR_KERNEL_DUMP_H

#include <cstdio>

#include "context.h"

struct KernelDump {
    FILE* file;  // null: no dump
    char temp[4096];
};

// Starts the dump the settings ask for; d->file is null when there is none (or it cannot be
// made: a warning when the dump was asked for, silence otherwise).
void dump_open(const Context& ctx, KernelDump* d);

// Puts a complete dump in place (or, when that fails, removes it, with the same warning rule).
void dump_close(const Context& ctx, KernelDump* d);

#endif
