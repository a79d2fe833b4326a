// The public C++ functions: each describes its typed arguments as the values a module call
// reads, runs the module's call over an arena of the caller's allocator, and hands over its
// result. The argument checks and messages are those of every other face of the toolbox.
#include <cstring>

#include "arena.h"
#include "arguments.h"
#include "fftw_transforms.h"
#include "fourier.h"
#include "plain_call.h"
#include "recycled.h"

namespace tfkit {
namespace {

// The arguments of one call, kept where their values point (so never copied).
struct Args {
    PlainArg arg[6];
    Value value[6];
    int count = 0;

    Args() = default;
    Args(const Args&) = delete;

    void signal(Signal s)
    {
        arg[count] = PlainArg{s.re, s.im, nullptr, 0.0};
        value[count] = double_value(&arg[count], s.n, 1);
        ++count;
    }
    void real_signal(Signal s) { signal(Signal{s.re, nullptr, s.n}); }
    void number(double v)
    {
        arg[count] = PlainArg{nullptr, nullptr, nullptr, v};
        arg[count].re = &arg[count].value;
        value[count] = double_value(&arg[count], 1, 1);
        ++count;
    }
    // A list of values: a column, or 0x0 when empty.
    void list(const double* v, size_t n)
    {
        arg[count] = PlainArg{v, nullptr, nullptr, 0.0};
        value[count] = double_value(&arg[count], n, n ? 1 : 0);
        ++count;
    }
    void text(const char* t)
    {
        arg[count] = PlainArg{nullptr, nullptr, t, 0.0};
        value[count] = text_value(&arg[count]);
        ++count;
    }
};

// Counts the errors of a call on their way to the caller's reporter.
struct Counted {
    Reporter to;
    int errors;
};

void count(void* self, const Message* m)
{
    Counted* c = static_cast<Counted*>(self);
    if (is_error(m->channel)) ++c->errors;
    if (c->to.report) c->to.report(c->to.self, m);
}

Status run(const Context& caller, const char* module, ModuleCall call, const Args& args, Matrix* out)
{
    *out = Matrix{0, 0, nullptr, nullptr};
    Arena arena = {caller.alloc, nullptr};
    Counted counted = {caller.reporter, 0};
    Context ctx = caller;
    ctx.module = module;
    ctx.alloc = arena_allocator(&arena);
    ctx.reporter = Reporter{&counted, count};
    fftw_transforms_follow(&ctx);
    // Results come from the caller's allocator itself, so that they outlive the arena.
    HeldOutputs results;
    results.alloc = caller.alloc;
    results.threads = ctx.settings.threads;
    const Outputs outputs = held_outputs(&results);
    call(Call{&ctx, &outputs, 1, args.count, args.value});
    arena_release(&arena);
    if (const Matrix* result = held_result(&results, counted.errors == 0)) {
        *out = *result;
        return kDone;
    }
    return kFailed;
}

// A name the module knows, or one it refuses (a value outside the enumeration).
const char* law_name(Law law)
{
    static const char* const names[] = {"lin", "quad", "cubic", "hyp", "sin", "step"};
    const unsigned i = static_cast<unsigned>(law);
    return i < 6 ? names[i] : "";
}

const char* window_name(Window type)
{
    static const char* const names[] = {"", "rect", "hann", "hamm", "bart"};
    const unsigned i = static_cast<unsigned>(type);
    return i < 5 ? names[i] : "";
}

}  // namespace

Context heap_context(Reporter reporter)
{
    Context ctx;
    ctx.module = "tfkit";
    ctx.alloc = heap_allocator();
    ctx.reporter = reporter;
    ctx.transforms = fftw_transforms();
    ctx.settings = default_settings();
    ctx.settings.kernel_dump = kDumpOff;
    ctx.interrupt = Interrupt{nullptr, nullptr};
    return ctx;
}

void release_caches()
{
    fft_release_cache();
    recycled_release();
    fftw_transforms_release();
}

void release(const Context& ctx, Matrix* m)
{
    give_matrix(ctx.alloc, m);
}

Status fenwid(const Context& ctx, Law law, double a, double b, int n, bool real, double param, Matrix* out)
{
    Args args;
    args.text(law_name(law));
    args.number(a);
    args.number(b);
    args.number(n);
    args.number(real ? 1 : 0);
    if (law == Law::sin || law == Law::step) args.number(param);
    return run(ctx, "fenwid", fenwid_call, args, out);
}

Status nupe(const Context& ctx, Signal s, double alpha, Matrix* out)
{
    Args args;
    args.signal(s);
    args.number(alpha);
    return run(ctx, "nupe", nupe_call, args, out);
}

Status yeskel(const Context& ctx, Signal s, double mu, Matrix* out)
{
    Args args;
    args.signal(s);
    args.number(mu);
    return run(ctx, "yeskel", yeskel_call, args, out);
}

// The arguments of the peak modules: the FFT length only when one is asked for.
static void peak_args(Args& args, Signal x, int window, int step, int nfft)
{
    args.signal(x);
    args.number(window);
    args.number(step);
    if (nfft != 0) args.number(nfft);
}

Status tarsel(const Context& ctx, Signal x, int window, int step, int nfft, Matrix* out)
{
    Args args;
    peak_args(args, x, window, step, nfft);
    return run(ctx, "tarsel", tarsel_call, args, out);
}

Status hovat(const Context& ctx, Signal x, int window, int step, int nfft, Matrix* out)
{
    Args args;
    peak_args(args, x, window, step, nfft);
    return run(ctx, "hovat", hovat_call, args, out);
}

Status gindle4(const Context& ctx, Signal x, int window, int step, int nfft, Matrix* out)
{
    Args args;
    peak_args(args, x, window, step, nfft);
    return run(ctx, "gindle4", gindle4_call, args, out);
}

Status delfo(const Context& ctx, Signal x, int lag_step, int rows, Matrix* out)
{
    Args args;
    args.signal(x);
    args.number(lag_step);
    args.number(rows);
    return run(ctx, "delfo", delfo_call, args, out);
}

Status modvane(const Context& ctx, Signal x, int step, int nfft, bool levin, int window, Window type, Matrix* out)
{
    Args args;
    args.signal(x);
    args.number(step);
    args.number(nfft != 0 ? static_cast<double>(nfft) : static_cast<double>(x.n));
    args.number(levin ? 1 : 0);
    if (type != Window::none) {
        args.number(window);
        args.text(window_name(type));
    }
    return run(ctx, "modvane", modvane_call, args, out);
}

Status halvor_csk(const Context& ctx, Signal x, double c, double D, Matrix* out)
{
    Args args;
    args.real_signal(x);
    args.text("csk");
    args.number(c);
    args.number(D);
    return run(ctx, "halvor", halvor_call, args, out);
}

Status halvor_ckd(const Context& ctx, Signal x, double c, double D, double E, Matrix* out)
{
    Args args;
    args.real_signal(x);
    args.text("ckd");
    args.number(c);
    args.number(D);
    args.number(E);
    return run(ctx, "halvor", halvor_call, args, out);
}

Status halvor_mfk(const Context& ctx, Signal x, double c, const double* theta, const double* D, const double* E,
                  size_t terms, Matrix* out)
{
    Args args;
    args.real_signal(x);
    args.text("mfk");
    args.number(c);
    args.list(theta, terms);
    args.list(D, terms);
    args.list(E, terms);
    return run(ctx, "halvor", halvor_call, args, out);
}

}  // namespace tfkit
