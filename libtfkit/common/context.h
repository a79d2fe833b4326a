// What a computation needs from whoever calls it, in one record the caller hands in: memory,
// a place for its messages, the column transforms of halvor and of modvane's smoothing, and
// the settings of the call. The library itself knows no client: the MEX gateways fill this
// record over the client's allocator, printer and "fft", the Python and C++ faces over the
// heap, exceptions and FFTW. The records are those of the public header.
#ifndef TFKIT_CONTEXT_H
#define TFKIT_CONTEXT_H

#include <cstddef>

#include "../include/tfkit/tfkit.h"  // the records are the public ones

using tfkit::Allocator;
using tfkit::ColumnTransforms;
using tfkit::Context;
using tfkit::default_settings;
using tfkit::Message;
using tfkit::MessageChannel;
using tfkit::Reporter;
using tfkit::Settings;
using tfkit::TransformMatrix;
using tfkit::kClientError;
using tfkit::kFramedError;
using tfkit::kFramedWarning;
using tfkit::kHandedError;
using tfkit::kHandedWarning;
using tfkit::kInterrupted;
using tfkit::kPlainError;
using tfkit::kPlainNotice;

// count * size bytes from the context's allocator, zero-filled (ctx_calloc) or not; null when
// the memory cannot be had.
inline void* ctx_calloc(const Context& ctx, size_t count, size_t size)
{
    return ctx.alloc.take(ctx.alloc.self, count, size, 1);
}
inline void* ctx_malloc(const Context& ctx, size_t bytes)
{
    return ctx.alloc.take(ctx.alloc.self, bytes, 1, 0);
}
inline void ctx_free(const Context& ctx, void* p)
{
    ctx.alloc.give(ctx.alloc.self, p);
}

#endif
