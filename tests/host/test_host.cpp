// Our MEX host itself: the client functions modules call by name, and the fault injection the
// other suites rely on.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <thread>

#include "sweep.h"

using namespace mexhost;

extern "C" int mexhost_heap_event(int op, void* p, size_t bytes, int use);

namespace {

// Naive transform of one sequence, for checking the client's fft/ifft.
std::vector<std::complex<double>> naive(const std::vector<std::complex<double>>& x, bool inverse)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> y(n);
    for (size_t k = 0; k < n; ++k) {
        std::complex<double> s = 0;
        for (size_t j = 0; j < n; ++j)
            s += x[j] * std::polar(1.0, (inverse ? 2 : -2) * M_PI * double(j * k % n) / double(n));
        y[k] = inverse ? s / double(n) : s;
    }
    return y;
}

mxArray* call_client(const char* name, mxArray* x)
{
    mxArray* out[1] = {nullptr};
    mxArray* in[1] = {x};
    EXPECT_EQ(mexCallMATLAB(1, out, 1, in, name), 0);
    return out[0];
}

}  // namespace

TEST(Host, ClientFftWorksAlongTheFirstNonSingletonDimension)
{
    // A 3x2 matrix is transformed column by column, a 1x5 row along the row; ifft scales by 1/n.
    const struct {
        size_t m, n;
        const char* fn;
    } cases[] = {{3, 2, "fft"}, {1, 5, "fft"}, {5, 1, "ifft"}, {4, 3, "ifft"}};
    for (const auto& c : cases) {
        std::vector<double> re, im;
        for (size_t i = 0; i < c.m * c.n; ++i) {
            re.push_back(std::sin(1.0 + i));
            im.push_back(std::cos(2.0 * i));
        }
        Result r = run([&] {
            mxArray* y = call_client(c.fn, make(cplx(c.m, c.n, re, im)));
            ASSERT_NE(y, nullptr);
            ASSERT_TRUE(mxIsComplex(y));
            const size_t len = c.m != 1 ? c.m : c.n;
            for (size_t col = 0; col < c.m * c.n / len; ++col) {
                std::vector<std::complex<double>> x;
                for (size_t i = 0; i < len; ++i) x.emplace_back(re[col * len + i], im[col * len + i]);
                auto want = naive(x, std::string(c.fn) == "ifft");
                for (size_t i = 0; i < len; ++i) {
                    EXPECT_NEAR(mxGetPr(y)[col * len + i], want[i].real(), 1e-12) << c.fn << c.m << "x" << c.n;
                    EXPECT_NEAR(mxGetPi(y)[col * len + i], want[i].imag(), 1e-12);
                }
            }
        });
        EXPECT_EQ(r.misuse, "");
        EXPECT_EQ(r.calls, std::vector<std::string>{c.fn});
    }
}

TEST(Host, ClientFftImaginaryPartModes)
{
    // An impulse transforms to all ones: zero imaginary parts everywhere.
    const Array impulse = cplx(4, 1, {1, 0, 0, 0}, {0, 0, 0, 0});
    const Array ramp = cplx(4, 1, {1, 2, 0, 0}, {0, 0, 0, 0});  // X[1] = 1 - 2i
    const struct {
        FftImag mode;
        bool impulse_complex, ramp_complex;
    } cases[] = {{FftImag::keep, true, true}, {FftImag::narrow, false, true}, {FftImag::drop, false, false}};
    for (const auto& c : cases) {
        Options opt;
        opt.fft_imag = c.mode;
        run([&] {
            EXPECT_EQ(mxIsComplex(call_client("fft", make(impulse))) != 0, c.impulse_complex);
            mxArray* y = call_client("fft", make(ramp));
            EXPECT_EQ(mxIsComplex(y) != 0, c.ramp_complex);
            EXPECT_EQ(mxGetPi(y) != nullptr, c.ramp_complex);
            EXPECT_NEAR(mxGetPr(y)[1], 1.0, 1e-12);
        }, opt);
    }
}

TEST(Host, FailsTheRequestedAllocationOnly)
{
    for (long k = 1; k <= 4; ++k) {
        Options opt;
        opt.fail_alloc = k;
        opt.failed_call_raises = false;
        Result r = run([&] {
            void* a = mxCalloc(4, 8);
            void* b = mxMalloc(16);
            mxArray* c = mxCreateDoubleMatrix(2, 2, mxCOMPLEX);
            mxArray* out[1] = {nullptr};
            mxArray* in[1] = {make(scalar(1))};
            int status = mexCallMATLAB(1, out, 1, in, "fft");
            EXPECT_EQ(a == nullptr, k == 1);
            EXPECT_EQ(b == nullptr, k == 2);
            EXPECT_EQ(c == nullptr, k == 3);
            EXPECT_EQ(status != 0, k == 4);
            mxFree(a);
            mxFree(b);
        }, opt);
        EXPECT_EQ(r.allocations, 4);
        EXPECT_EQ(r.misuse, "");
    }
    // By default a called function that runs out of memory raises, as the client does.
    Options opt;
    opt.fail_alloc = 1;
    Result r = run([] {
        mxArray* out[1];
        mxArray* in[1] = {make(scalar(1))};
        mexCallMATLAB(1, out, 1, in, "ifft");
        ADD_FAILURE() << "not reached";
    }, opt);
    EXPECT_TRUE(r.raised);
}

TEST(Host, ReportsInterfaceMisuseAndReclaimsMemory)
{
    Result r = run([] {
        double local = 0;
        mxFree(&local);
        mxDestroyArray(make(scalar(1)));
        double* small = static_cast<double*>(mxMalloc(8));
        mxSetPr(mxCreateDoubleMatrix(2, 2, mxREAL), small);
        mxCalloc(1000, 8);  // never freed: reclaimed when the run ends
    });
    EXPECT_NE(r.misuse.find("mxFree of a block"), std::string::npos) << r.misuse;
    EXPECT_NE(r.misuse.find("input argument"), std::string::npos) << r.misuse;
    EXPECT_NE(r.misuse.find("smaller than the array"), std::string::npos) << r.misuse;
    EXPECT_GE(r.allocated_bytes_peak, 8000);
    EXPECT_NE(take_leaks(), "");  // the 2x2 block displaced by mxSetPr (see below)
}

// As in the real clients, mxSetPr/mxSetPi leave the displaced block to the module: freed with
// mxFree it is fine, left alone it is a leak. Heap blocks of the shared library still held
// after a call are leaks too. Each shows in the call's misuse and in take_leaks.
TEST(Host, ReportsLeaks)
{
    struct Case {
        const char* what;
        std::function<void()> body;
        const char* leak;  // null: none
    };
    const Case cases[] = {
        {"displaced block freed", [] {
             mxArray* a = mxCreateDoubleMatrix(0, 0, mxREAL);
             double* own = mxGetPr(a);
             mxSetPr(a, static_cast<double*>(mxMalloc(4 * sizeof(double))));
             mxSetM(a, 2);
             mxSetN(a, 2);
             mxFree(own);
         }, nullptr},
        {"displaced block kept", [] {
             mxSetPr(mxCreateDoubleMatrix(3, 1, mxREAL), static_cast<double*>(mxMalloc(3 * sizeof(double))));
         }, "a block of 24 bytes displaced by mxSetPr/mxSetPi was never freed"},
        {"imaginary block kept", [] {
             mxSetPi(mxCreateDoubleMatrix(1, 2, mxCOMPLEX), static_cast<double*>(mxCalloc(2, sizeof(double))));
         }, "a block of 16 bytes displaced"},
        {"heap block kept", [] {
             static char block[40];
             mexhost_heap_event(1, block, sizeof block, 0);
             mexhost_heap_event(2, block, 0, 0);  // released: no leak so far
             void* p = std::malloc(64);
             mexhost_heap_event(1, p, 64, 0);
         }, "a heap block of 64 bytes is still held after the call"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.body);
        const std::string log = take_leaks();
        if (!c.leak) {
            EXPECT_EQ(r.misuse, "") << c.what;
            EXPECT_EQ(log, "") << c.what;
        } else {
            EXPECT_NE(r.misuse.find(c.leak), std::string::npos) << c.what << ": " << r.misuse;
            EXPECT_NE(log.find(c.leak), std::string::npos) << c.what << ": " << log;
        }
    }
}

// A module's cache: what it keeps between calls is released when the module is cleared.
TEST(Host, ClearRunsTheExitFunction)
{
    const Module& nupe = load("nupe");
    std::vector<double> x(5000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::cos(0.3 * static_cast<double>(i));
    const Result first = call(nupe, 1, {column(x), scalar(0.9)});
    EXPECT_EQ(first.misuse, "");
    EXPECT_GT(cache_bytes(nupe), 0u);
    EXPECT_LE(cache_bytes(nupe), size_t(64) << 20);
    clear(nupe);
    EXPECT_EQ(cache_bytes(nupe), 0u);
    const Result again = call(nupe, 1, {column(x), scalar(0.9)});
    EXPECT_EQ(again.out().re, first.out().re);
}

TEST(Host, GetStringFailsWhenTheTextDoesNotFit)
{
    run([] {
        char buf[8];
        EXPECT_EQ(mxGetString(make(str("lin")), buf, 4), 0);
        EXPECT_STREQ(buf, "lin");
        EXPECT_EQ(mxGetString(make(chars({"ab", "cd"})), buf, 3), 1);
        EXPECT_EQ(mxGetString(make(str("")), buf, 1), 0);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(mxGetString(make(scalar(1)), buf, 8), 1);
    });
}

TEST(Host, CallsFromSeveralThreadsKeepTheirOwnState)
{
    // Each thread's calls print, allocate, fail and call the client's fft while the others do:
    // every result must be the one the same call gives alone.
    const Array x = random_complex(300, 1, 14);
    const struct {
        const char* module;
        std::vector<Array> args;
    } calls[] = {
        {"modvane", {x, scalar(1), scalar(256), scalar(0), scalar(30), str("hann")}},  // warns
        {"tarsel", {x, scalar(64), scalar(0)}},                                         // error
        {"halvor", {x, str("ckd"), scalar(1), scalar(0.1), scalar(0.05)}},
        {"delfo", {x, scalar(1), scalar(31)}},
    };
    // The second call of each is the reference: a first call may also fill caches kept between
    // calls (twiddle tables), which later calls do not allocate again.
    std::vector<Result> alone;
    for (const auto& c : calls) {
        call(c.module, 1, c.args);
        alone.push_back(call(c.module, 1, c.args));
    }
    const int threads = 4, rounds = 5;
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r)
                for (size_t k = 0; k < alone.size(); ++k) {  // the same module on every thread
                    Result got = call(calls[k].module, 1, calls[k].args);
                    const Result& want = alone[k];
                    if (got.printed != want.printed || got.raised != want.raised ||
                        got.out().re != want.out().re || got.out().im != want.out().im ||
                        got.allocations != want.allocations || !got.misuse.empty())
                        ++mismatches[t];
                }
        });
    for (auto& th : pool) th.join();
    EXPECT_FALSE(alone[0].printed.empty());
    EXPECT_NE(alone[1].printed.find("Error"), std::string::npos);
    for (int t = 0; t < threads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}
