/*
 * Writes a dump whole or not at all. On POSIX, dump_open creates a uniquely named file next to the
 * dump path and the caller writes through d->file. dump_close then renames that file over the
 * path, or removes it and warns. On other systems the path itself is opened. Every failure goes
 * through failed.
 */
#include "kernel_dump.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define TFKIT_POSIX_DUMP 1
#endif

#include "messages.h"

namespace {

// Warns only in kDumpOn; kDumpQuiet drops the failure silently.
void failed(const Context& ctx, int err)
{
    if (ctx.settings.kernel_dump != tfkit::kDumpOn) return;
    char msg[512];
    std::snprintf(msg, sizeof msg, "The kernel dump %s could not be written (%s)", ctx.settings.dump_path,
                  std::strerror(err));
    report_warning(ctx, "Compacttfd", msg, "kernelDumpFailed");
}

}  // namespace

void dump_open(const Context& ctx, KernelDump* d)
{
    d->file = nullptr;
    d->temp[0] = '\0';
    if (ctx.settings.kernel_dump == tfkit::kDumpOff) return;
    const char* path = ctx.settings.dump_path;
#if TFKIT_POSIX_DUMP
    // The new file in the path's own folder, so that the rename stays within one file system.
    const char* slash = std::strrchr(path, '/');
    // Length of the folder prefix, slash included: "out/check.txt" gives 4 and the name
    // "out/.check.txt.XXXXXX", while a bare name gives 0 and the current folder.
    const int folder = slash ? static_cast<int>(slash - path + 1) : 0;
    // A truncated name is refused rather than handed to mkstemp.
    if (std::snprintf(d->temp, sizeof d->temp, "%.*s.check.txt.XXXXXX", folder, path) >= static_cast<int>(sizeof d->temp)) {
        d->temp[0] = '\0';
        return failed(ctx, ENAMETOOLONG);
    }
    const int fd = mkstemp(d->temp);
    if (fd < 0) {
        const int err = errno;
        d->temp[0] = '\0';
        return failed(ctx, err);
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fchmod(fd, 0644);  // as a file the user writes: readable by all, writable by the owner
    d->file = fdopen(fd, "w");
    if (!d->file) {
        const int err = errno;
        close(fd);
        unlink(d->temp);
        d->temp[0] = '\0';
        failed(ctx, err);
    }
#else
    d->file = std::fopen(path, "w");
    if (!d->file) failed(ctx, errno);
#endif
}

void dump_close(const Context& ctx, KernelDump* d)
{
    if (!d->file) return;
    // ferror is read before fclose, after which the stream is gone.
    const bool written = std::ferror(d->file) == 0;
    const int err = written ? 0 : EIO;
    const bool closed = std::fclose(d->file) == 0;
    d->file = nullptr;
#if TFKIT_POSIX_DUMP
    if (written && closed && std::rename(d->temp, ctx.settings.dump_path) == 0) return;
    // errno belongs to rename only when writing and closing both succeeded.
    const int why = !written ? err : !closed ? EIO : errno;
    unlink(d->temp);
    failed(ctx, why);
#else
    if (!written || !closed) failed(ctx, EIO);
#endif
}
