/*
 * Provides the shared support for the host tests: the exact printed error and warning texts, a
 * seeded complex signal, bitwise comparison, checks on a failed call's outputs, and the
 * allocation-failure sweep. run_sweep counts the allocations of one cleared call, then repeats the
 * cleared call failing allocation k for each k up to that count, and hands each result to the
 * case's check. A gtest listener gathers leaks after every test and ends the program with status 1
 * if any remain.
 */
#include "sweep.h"

#include "heap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

std::string error_text(const std::string& routine, const std::string& msg)
{
    return "??? Error using ==> " + routine + "\a\n" + msg + ".\n\n";
}

std::string warning_text(const std::string& routine, const std::string& msg)
{
    return "??? Warning ==> " + routine + "\n" + msg + ".\n\n";
}

mexhost::Array random_complex(size_t m, size_t n, unsigned seed)
{
    const double pi = 3.141592653589793;
    std::mt19937 gen(seed);
    // Magnitudes come from [0.2, 1), so no sample is zero; one magnitude and then one phase is
    // drawn per element, so a seed and shape always give the same array.
    std::uniform_real_distribution<double> u(0.2, 1.0), ph(-pi, pi);
    std::vector<double> re(m * n), im(m * n);
    for (size_t k = 0; k < m * n; ++k) {
        const double a = u(gen), p = ph(gen);
        re[k] = a * std::cos(p);
        im[k] = a * std::sin(p);
    }
    return mexhost::cplx(m, n, re, im);
}

bool same_bits(double a, double b)
{
    // Compares the stored bytes: a NaN matches a NaN with the same payload, and 0.0 differs from
    // -0.0, the opposite of what == answers in both cases.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult is_empty_output(const mexhost::Result& r, size_t slot)
{
    if (slot >= r.assigned.size() || !r.assigned[slot])
        return ::testing::AssertionFailure() << "output " << slot << " not assigned";
    const mexhost::Array& a = r.outputs[slot];
    // Only an exact 0x0 real double passes; a 1x0 or a complex empty array fails.
    if (a.m != 0 || a.n != 0 || a.complex || a.cls != mxDOUBLE_CLASS)
        return ::testing::AssertionFailure() << "output " << slot << " is " << a.m << "x" << a.n
                                             << (a.complex ? " complex" : "") << " class " << a.cls;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult is_error_exit(const mexhost::Result& r, const std::string& routine,
                                         const std::string& msg, int nlhs)
{
    if (r.printed != error_text(routine, msg))
        return ::testing::AssertionFailure() << "printed \"" << r.printed << "\"";
    if (r.raised) return ::testing::AssertionFailure() << "raised " << r.error;
    if (!r.misuse.empty()) return ::testing::AssertionFailure() << "misuse: " << r.misuse;
    for (int i = 0; i < nlhs; ++i)
        if (::testing::AssertionResult e = is_empty_output(r, static_cast<size_t>(i)); !e) return e;
    if (nlhs == 0 && r.assigned.at(0)) return ::testing::AssertionFailure() << "slot 0 assigned";
    return ::testing::AssertionSuccess();
}

static bool same_outputs(const mexhost::Result& a, const mexhost::Result& b)
{
    if (a.assigned != b.assigned || a.printed != b.printed || a.raised != b.raised) return false;
    for (size_t i = 0; i < a.outputs.size(); ++i) {
        const mexhost::Array &x = a.outputs[i], &y = b.outputs[i];
        if (x.m != y.m || x.n != y.n || x.complex != y.complex || x.cls != y.cls) return false;
        if (x.re.size() != y.re.size() || x.im.size() != y.im.size()) return false;
        for (size_t k = 0; k < x.re.size(); ++k)
            if (!same_bits(x.re[k], y.re[k])) return false;
        for (size_t k = 0; k < x.im.size(); ++k)
            if (!same_bits(x.im[k], y.im[k])) return false;
    }
    return true;
}

// Every call in the sweep starts from a cleared module, so the twiddle tables are built again
// and their allocations are failed too.
static mexhost::Result cold_call(const mexhost::Module& mod, const SweepCase& c, const mexhost::Options& opt)
{
    // The module is cleared inside the same helper as the call, so the counting run and each
    // failing run make the same sequence of requests, and number k names the same allocation in
    // every run.
    mexhost::clear(mod);
    return mexhost::call(mod, c.nlhs, c.args, opt);
}

void run_sweep(const SweepCase& c)
{
    const mexhost::Module& mod = mexhost::load(c.module);
    const mexhost::Result clean = cold_call(mod, c, c.base);
    ASSERT_EQ(clean.misuse, "");
    // With no allocations the loop below never runs, and the test would pass having checked
    // nothing.
    ASSERT_GT(clean.allocations, 0) << c.module << " allocated nothing: the sweep tests nothing";
    for (long k = 1; k <= clean.allocations; ++k) {
        SCOPED_TRACE(c.module + ": failing allocation " + std::to_string(k) + " of " +
                     std::to_string(clean.allocations));
        mexhost::Options opt = c.base;
        opt.fail_alloc = k;
        const mexhost::Result r = cold_call(mod, c, opt);
        EXPECT_EQ(r.misuse, "");
        c.check(r, k);
    }
    mexhost::Options opt = c.base;
    // One past the count fails nothing, so this run must match the clean one bit for bit, showing
    // that the failed runs before it left nothing behind that changes a later call.
    opt.fail_alloc = clean.allocations + 1;
    EXPECT_TRUE(same_outputs(clean, cold_call(mod, c, opt)));
}

// Every test of every suite fails when a call it made leaked (see mexhost::take_leaks).
namespace {
class NoLeaks : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { pending += mexhost::take_leaks(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        if (pending.empty()) return;
        std::fprintf(stderr, "calls leaked memory:\n%s", pending.c_str());
        // _Exit ends the process with status 1, so a run whose tests all passed still fails.
        std::_Exit(1);
    }
    std::string pending;
};
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoLeaks);
    return true;
}();
}  // namespace

Context mex_test_context()
{
    // The context gets the address of held, so held must outlive the calls; static thread_local
    // gives each thread one that lasts as long as the thread.
    static thread_local HeldMessages held;
    return mex_context("test", &held);
}

Context settings_context()
{
    Context c{};
    c.settings = default_settings();
    return c;
}

// The library's own heap (the FFT's work blocks and tables) is watched by the host in every
// suite, as in the modules the host loads, also where a suite calls fft directly.
static const bool heap_watched = (heap_watch(mexhost_heap_event), true);

// Width is raised to 3 first. The loop then adds a call while at least width + 3 columns remain
// from its start, so the last call takes 3 to width + 2 columns unless total is smaller. For total
// 11 and width 4: 11 >= 7 and 7 >= 7 but 3 < 7, so there are 3 calls of 4, 4 and 3 columns.
size_t client_calls(size_t total, size_t width)
{
    if (total == 0) return 0;
    width = std::max<size_t>(width, 3);
    size_t calls = 1;
    for (size_t first = 0; total - first >= width + 3; first += width) ++calls;
    return calls;
}
