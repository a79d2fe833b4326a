// One thread against the default number for the modules that split their work, through the C++
// library: wall time of each call, the time its column transforms took (modvane's smoothing and
// halvor hand them to the context, which in MATLAB and Octave is the client's fft), and the
// rest, the library's own part. The minimum over interleaved runs. Figures only.
//
//     bench_own_part [runs [name]]     (7 runs by default; name: only the calls of that module)
#include <tfkit/tfkit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// heap_context's transforms, with the seconds spent in them added up.
struct TimedTransforms {
    tfkit::ColumnTransforms inner;
    double seconds = 0;
};

int timed_reserve(void* self, size_t bytes)
{
    auto* t = static_cast<TimedTransforms*>(self);
    return t->inner.reserve(t->inner.self, bytes);
}

int timed_create(void* self, size_t rows, size_t cols, tfkit::TransformMatrix* m)
{
    auto* t = static_cast<TimedTransforms*>(self);
    return t->inner.create(t->inner.self, rows, cols, m);
}

int timed_apply(void* self, const char* name, const tfkit::TransformMatrix* in, tfkit::TransformMatrix* out)
{
    auto* t = static_cast<TimedTransforms*>(self);
    const double t0 = now();
    const int status = t->inner.apply(t->inner.self, name, in, out);
    t->seconds += now() - t0;
    return status;
}

void timed_destroy(void* self, tfkit::TransformMatrix* m)
{
    auto* t = static_cast<TimedTransforms*>(self);
    t->inner.destroy(t->inner.self, m);
}

struct Case {
    const char* label;
    int n;
    std::function<tfkit::Status(const tfkit::Context&, tfkit::Signal, tfkit::Matrix*)> call;
};

struct Best {
    double total = INFINITY, own = INFINITY, transforms = INFINITY;
};

void run_once(const Case& c, const tfkit::Signal& x, int threads, Best* best)
{
    TimedTransforms timed;
    tfkit::Context ctx = tfkit::heap_context();
    timed.inner = ctx.transforms;
    ctx.transforms = tfkit::ColumnTransforms{&timed, timed_reserve, timed_create, timed_apply, timed_destroy};
    ctx.settings.threads = threads;
    timed.inner.self = &ctx;  // heap_context's transforms split their columns over ctx's threads
    tfkit::Matrix out{};
    const double t0 = now();
    if (c.call(ctx, x, &out) != tfkit::kDone) {
        std::fprintf(stderr, "%s failed\n", c.label);
        std::exit(1);
    }
    const double total = now() - t0;
    tfkit::release(ctx, &out);
    best->total = std::min(best->total, total);
    best->own = std::min(best->own, total - timed.seconds);
    best->transforms = std::min(best->transforms, timed.seconds);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    using tfkit::Context;
    using tfkit::Matrix;
    using tfkit::Signal;
    const std::vector<Case> cases = {
        {"tarsel(x,255,1)", 16384, [](const Context& c, Signal x, Matrix* o) { return tfkit::tarsel(c, x, 255, 1, 0, o); }},
        {"hovat(x,255,1,256)", 16384, [](const Context& c, Signal x, Matrix* o) { return tfkit::hovat(c, x, 255, 1, 256, o); }},
        {"gindle4(x,127,1)", 4096, [](const Context& c, Signal x, Matrix* o) { return tfkit::gindle4(c, x, 127, 1, 0, o); }},
        {"delfo(x,1,1025)", 2048, [](const Context& c, Signal x, Matrix* o) { return tfkit::delfo(c, x, 1, 1025, o); }},
        {"modvane(x,1,1024,1,255,'hamm')", 1024,
         [](const Context& c, Signal x, Matrix* o) { return tfkit::modvane(c, x, 1, 1024, true, 255, tfkit::Window::hamm, o); }},
        {"halvor(x,'ckd',1,0.1,0.05)", 2048,
         [](const Context& c, Signal x, Matrix* o) { return tfkit::halvor_ckd(c, x, 1, 0.1, 0.05, o); }},
        {"tarsel(x,127,1), N=256", 256, [](const Context& c, Signal x, Matrix* o) { return tfkit::tarsel(c, x, 127, 1, 0, o); }},
    };
    std::printf("%-32s %10s %10s %6s   %10s %10s %6s   %9s\n", "call (own part: all but transforms)", "own 1 thr",
                "own dflt", "ratio", "all 1 thr", "all dflt", "ratio", "transf.");
    const tfkit::Context plain = tfkit::heap_context();
    const char* only = argc > 2 ? argv[2] : nullptr;
    for (const Case& c : cases) {
        if (only && std::strncmp(c.label, only, std::strlen(only)) != 0) continue;
        Matrix signal{};
        if (tfkit::fenwid(plain, tfkit::Law::lin, 0.05, 0.45, c.n, true, 0, &signal) != tfkit::kDone) return 1;
        const Signal x = tfkit::signal(signal);
        Best one, dflt;
        run_once(c, x, 1, &one);  // warm: plans, tables, the pool's threads
        run_once(c, x, 0, &dflt);
        one = dflt = Best();
        for (int r = 0; r < runs; ++r) {
            run_once(c, x, 1, &one);
            run_once(c, x, 0, &dflt);
        }
        std::printf("%-32s %8.2fms %8.2fms %6.2f   %8.2fms %8.2fms %6.2f   %7.2fms\n", c.label, one.own * 1e3,
                    dflt.own * 1e3, one.own / dflt.own, one.total * 1e3, dflt.total * 1e3, one.total / dflt.total,
                    dflt.transforms * 1e3);
        tfkit::release(plain, &signal);
    }
    return 0;
}
