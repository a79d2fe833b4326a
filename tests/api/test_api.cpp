// The public C++ API on its own, as a program built against the installed library sees it:
// errors and warnings through the reporter, values and shapes, the caller's allocator, the
// halvor kernel dump and calls from several threads at once.
#include <tfkit/tfkit.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using tfkit::Context;
using tfkit::Law;
using tfkit::Matrix;
using tfkit::Signal;
using tfkit::Status;
using tfkit::Window;
using tfkit::kDone;
using tfkit::kFailed;

const double kPi = 3.141592653589793;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- fixtures

// Every message of a call, copied (the Message's strings live only during the report).
struct Note {
    tfkit::MessageChannel channel;
    // Kept apart from routine because a null routine is stored as an empty string, which alone
    // could not tell the two cases apart.
    bool has_routine;
    std::string routine, msg, id;
};

struct Log {
    std::vector<Note> notes;

    // Copies each message into a Note at once: a null routine becomes "" with has_routine false.
    static void report(void* self, const tfkit::Message* m)
    {
        static_cast<Log*>(self)->notes.push_back(
            Note{m->channel, m->routine != nullptr, m->routine ? m->routine : "", m->msg, m->id});
    }
    // The reporter holds this Log's address, so the Log must outlive every call made through it.
    tfkit::Reporter reporter() { return tfkit::Reporter{this, report}; }
    // Counts the notes on error channels as tfkit::is_error classes them; warnings are not
    // counted.
    int errors() const
    {
        int n = 0;
        for (const Note& note : notes) n += tfkit::is_error(note.channel);
        return n;
    }
    // One line per note, "[id] routine: msg", appended to test failures so the whole message
    // history is visible.
    std::string dump() const
    {
        std::string s;
        for (const Note& n : notes) s += "[" + n.id + "] " + n.routine + ": " + n.msg + "\n";
        return s;
    }
};

// A result given back when it goes out of scope.
struct Owned {
    // Keeps a copy of the context so that release goes through the same allocator that made the
    // result. Copying is deleted so each result is released once.
    explicit Owned(const Context& c) : ctx(c) {}
    Owned(const Owned&) = delete;
    ~Owned() { tfkit::release(ctx, &m); }
    Context ctx;
    // Starts all zero, the state is_empty checks for.
    Matrix m{};
};

using Call = std::function<Status(const Context&, Matrix*)>;
// A call of the tables below: expr in terms of the context c and the result o.
#define CALL(expr) [=](const Context& c, Matrix* o) { return expr; }

// n values uniform in [-1, 1) from a Mersenne twister seeded with seed, so each seed gives the
// same samples on every run.
std::vector<double> noise(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v) x = u(gen);
    return v;
}

// Wraps the vector's data without copying, so v must outlive the Signal; a null imaginary part
// marks the signal real.
Signal real(const std::vector<double>& v) { return Signal{v.data(), nullptr, v.size()}; }
// The length comes from re alone; im must hold at least as many values.
Signal cplx(const std::vector<double>& re, const std::vector<double>& im)
{
    return Signal{re.data(), im.data(), re.size()};
}
// No samples and null pointers; the error cases expect it to be rejected as notVector.
const Signal kEmpty = {nullptr, nullptr, 0};

// Signals shared by the tables below (built once, never changed).
const std::vector<double>& noise16() { static const auto v = noise(16, 7); return v; }
// Built on first use and never changed, so every table can share them. noise40 and noise40i use
// different seeds and differ.
const std::vector<double>& noise40() { static const auto v = noise(40, 11); return v; }
const std::vector<double>& noise40i() { static const auto v = noise(40, 12); return v; }
const std::vector<double>& noise100() { static const auto v = noise(100, 13); return v; }

// The complex tone exp(j 2 pi 0.2 n), 64 samples, with a NaN in the imaginary part of sample 40.
struct NaNTone {
    std::vector<double> re, im;
    // Each sample lies on the unit circle at 0.2 cycles per sample. The warning cases also use im
    // alone as a real signal with its NaN at sample 40.
    NaNTone() : re(64), im(64)
    {
        for (size_t i = 0; i < 64; ++i) {
            re[i] = std::cos(2 * kPi * 0.2 * static_cast<double>(i));
            im[i] = std::sin(2 * kPi * 0.2 * static_cast<double>(i));
        }
        im[40] = kNaN;
    }
};
const NaNTone& nan_tone() { static const NaNTone t; return t; }

::testing::AssertionResult same_bits(const Matrix& a, const Matrix& b)
{
    // Shape and realness are compared first, so the memcmp calls below read the same extent of
    // both matrices.
    if (a.rows != b.rows || a.cols != b.cols || (a.im == nullptr) != (b.im == nullptr))
        return ::testing::AssertionFailure() << a.rows << "x" << a.cols << (a.im ? " complex" : " real") << " vs "
                                             << b.rows << "x" << b.cols << (b.im ? " complex" : " real");
    // memcmp compares bit patterns, not values: NaNs in the same places compare equal and 0
    // against -0 does not. With no elements it is skipped, so null pointers in an empty matrix are
    // never passed to it.
    const size_t bytes = a.rows * a.cols * sizeof(double);
    if (bytes && std::memcmp(a.re, b.re, bytes) != 0) return ::testing::AssertionFailure() << "real parts differ";
    if (bytes && a.im && std::memcmp(a.im, b.im, bytes) != 0)
        return ::testing::AssertionFailure() << "imaginary parts differ";
    return ::testing::AssertionSuccess();
}

// All four fields must be cleared: what a failed call must leave, even when the caller's variable
// held something else.
bool is_empty(const Matrix& m) { return m.rows == 0 && m.cols == 0 && m.re == nullptr && m.im == nullptr; }

// An allocator that keeps account of its blocks and can refuse its k-th take.
struct CountingAllocator {
    // Guards every field, since a call may take and give blocks from several threads.
    std::mutex lock;
    // Every take is counted, refused or not, so the k-th take is refused whatever its size.
    long takes = 0;
    long fail_at = 0;  // 0: never
    bool refused = false;
    // Blocks taken and not yet given; a leak shows as an entry left here after release.
    std::set<void*> live;
    long bad_gives = 0;  // blocks given that were not live: double or foreign gives

    // Leaves live untouched: the tests check that it is empty and clear it themselves.
    void reset(long k)
    {
        takes = 0;
        fail_at = k;
        refused = false;
        bad_gives = 0;
    }
    // With fail_at 3, the third take returns null and sets refused, and the later takes succeed.
    // An overflowing count * size also returns null but does not set refused. A zero-byte take
    // asks for one byte, so it still gets a distinct pointer that can be tracked.
    static void* take(void* self, size_t count, size_t size, int zeroed)
    {
        CountingAllocator* a = static_cast<CountingAllocator*>(self);
        std::lock_guard<std::mutex> hold(a->lock);
        if (++a->takes == a->fail_at) {
            a->refused = true;
            return nullptr;
        }
        if (size != 0 && count > SIZE_MAX / size) return nullptr;
        const size_t bytes = count * size != 0 ? count * size : 1;
        void* p = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
        if (p) a->live.insert(p);
        return p;
    }
    // A pointer not in live is counted as a bad give and not freed. A null pointer counts too,
    // because erasing it finds nothing.
    static void give(void* self, void* p)
    {
        CountingAllocator* a = static_cast<CountingAllocator*>(self);
        std::lock_guard<std::mutex> hold(a->lock);
        if (a->live.erase(p) == 0) {
            ++a->bad_gives;
            return;
        }
        std::free(p);
    }
    // The returned allocator holds this struct's address, so the struct must outlive any context
    // using it.
    tfkit::Allocator allocator() { return tfkit::Allocator{this, take, give}; }
};

// ---- errors

struct ErrorCase {
    const char* what;
    Call call;
    const char* id;
    const char* msg;
    const char* routine;
};

std::vector<ErrorCase> error_cases()
{
    // 16 samples, so a step of 17 lies past the end. one below is the first sample alone, which
    // hovat and nupe reject as not a vector.
    const Signal x = real(noise16());
    const Signal one = {noise16().data(), nullptr, 1};
    // One angle and one value each, matching the count of 1 that the halvor_mfk case passes.
    const double theta[] = {0}, D[] = {0.1}, E[] = {0.1};
    using namespace tfkit;
    return {
        {"tarsel, empty signal", CALL(tarsel(c, kEmpty, 5, 1, 0, o)),
         "tfkit:tarsel:notVector", "Input must be a vector", "tarsel"},
        {"tarsel, window 0", CALL(tarsel(c, x, 0, 1, 0, o)),
         "tfkit:tarsel:windowNotPositive", "Window length must be greater than zero", "tarsel"},
        {"tarsel, step 0", CALL(tarsel(c, x, 5, 0, 0, o)),
         "tfkit:tarsel:stepNotPositive", "Time resolution must be greater than zero", "tarsel"},
        {"tarsel, step past the end", CALL(tarsel(c, x, 5, 17, 0, o)),
         "tfkit:tarsel:stepTooLarge", "Time resolution must be no greater than signal length", "tarsel"},
        {"tarsel, negative nfft", CALL(tarsel(c, x, 5, 1, -8, o)),
         "tfkit:tarsel:fftLengthNotPositive", "FFT length must be greater than zero", "tarsel"},
        {"tarsel, nfft beyond 2^30", CALL(tarsel(c, x, 5, 1, INT_MAX, o)),
         "tfkit:tarsel:fftLengthTooLarge", "FFT length must be no greater than 1073741824", "tarsel"},
        {"hovat, negative window", CALL(hovat(c, x, -3, 1, 0, o)),
         "tfkit:hovat:windowNotPositive", "Window length must be greater than zero", "hovat"},
        {"hovat, one sample", CALL(hovat(c, one, 1, 1, 0, o)),
         "tfkit:hovat:notVector", "Input must be a vector", "hovat"},
        {"gindle4, negative step", CALL(gindle4(c, x, 5, -1, 0, o)),
         "tfkit:gindle4:stepNotPositive", "Time resolution must be greater than zero", "gindle4"},
        {"gindle4, negative nfft", CALL(gindle4(c, x, 5, 1, -1, o)),
         "tfkit:gindle4:fftLengthNotPositive", "FFT length must be greater than zero", "gindle4"},
        {"nupe, negative alpha", CALL(nupe(c, x, -0.5, o)),
         "tfkit:nupe:alphaNegative", "Forgetting factor 'alpha' must be a non-negative scalar", "nupe"},
        {"nupe, one sample", CALL(nupe(c, one, 0.5, o)),
         "tfkit:nupe:notVector", "Input must be a vector", "nupe"},
        {"yeskel, negative mu", CALL(yeskel(c, x, -1, o)),
         "tfkit:yeskel:muNegative", "Forgetting factor 'mu' must be a non-negative scalar", "yeskel"},
        {"yeskel, empty signal", CALL(yeskel(c, kEmpty, 0.1, o)),
         "tfkit:yeskel:notVector", "Input must be a vector", "yeskel"},
        {"fenwid, no samples", CALL(fenwid(c, Law::lin, 0.1, 0.2, 0, true, 0, o)),
         "tfkit:fenwid:lengthNotPositive", "Number of samples must be greater than zero", "fenwid"},
        {"fenwid, negative length", CALL(fenwid(c, Law::quad, 0.1, 0.2, -5, false, 0, o)),
         "tfkit:fenwid:lengthNotPositive", "Number of samples must be greater than zero", "fenwid"},
        {"fenwid, one step", CALL(fenwid(c, Law::step, 0.1, 0.2, 64, true, 1, o)),
         "tfkit:fenwid:stepCountTooSmall", "Number of frequency steps must be greater than or equal to two", "fenwid"},
        // delfo reports under the routine name Amb, with texts of its own.
        {"delfo, empty signal", CALL(delfo(c, kEmpty, 1, 5, o)),
         "tfkit:delfo:signalNotVector", "Input signal must\tbe a vector", "Amb"},
        {"delfo, lag step 0", CALL(delfo(c, x, 0, 5, o)),
         "tfkit:delfo:lagStepNotPositive", "lag resolution must be greater than zero", "Amb"},
        {"delfo, no rows", CALL(delfo(c, x, 1, 0, o)),
         "tfkit:delfo:windowRowsNotPositive", "window length  must be greater than zero", "Amb"},
        {"modvane, empty signal", CALL(modvane(c, kEmpty, 1, 0, false, 0, Window::none, o)),
         "tfkit:modvane:notVector", "Input must be a vector", "modvane"},
        {"modvane, step 0", CALL(modvane(c, x, 0, 16, false, 0, Window::none, o)),
         "tfkit:modvane:stepLengthNotPositive", "Time resolution length must be greater than zero", "modvane"},
        {"modvane, negative nfft", CALL(modvane(c, x, 1, -4, true, 0, Window::none, o)),
         "tfkit:modvane:fftLengthNotPositive", "FFT length must be greater than zero", "modvane"},
        {"modvane, nfft beyond 2^30", CALL(modvane(c, x, 1, INT_MAX, true, 0, Window::none, o)),
         "tfkit:modvane:fftLengthTooLarge", "FFT length must be no greater than 1073741824", "modvane"},
        // The output exists by the time the smoothing window is read: it must not leak.
        {"modvane, smoothing window 0", CALL(modvane(c, x, 1, 16, false, 0, Window::rect, o)),
         "tfkit:modvane:windowNotPositive", "Window length must be greater than zero", "modvane"},
        // halvor reports under the routine name Compacttfd.
        {"halvor csk, empty signal", CALL(halvor_csk(c, kEmpty, 1, 0.1, o)),
         "tfkit:halvor:notVector", "Input must be a vector", "Compacttfd"},
        {"halvor mfk, empty signal", CALL(halvor_mfk(c, kEmpty, 1, theta, D, E, 1, o)),
         "tfkit:halvor:notVector", "Input must be a vector", "Compacttfd"},
    };
}

// Each case ends with kFailed, no result, nothing left of the memory it took, and one error.
TEST(ApiErrors, EachEndsTheCallWithOneErrorAndNoResult)
{
    // Two doubles whose addresses seed out, so is_empty can prove that the failed call cleared
    // pointers it never owned. Nothing frees them.
    double junk[2] = {1, 2};
    for (const ErrorCase& c : error_cases()) {
        SCOPED_TRACE(c.what);
        Log log;
        CountingAllocator alloc;
        Context ctx = tfkit::heap_context(log.reporter());
        ctx.alloc = alloc.allocator();
        Matrix out = {3, 4, junk, junk + 1};  // whatever the caller's variable held
        // A failed call must give back every block it took from alloc, and must never give a block
        // twice or give one it did not take.
        EXPECT_EQ(c.call(ctx, &out), kFailed);
        EXPECT_TRUE(is_empty(out)) << out.rows << "x" << out.cols;
        EXPECT_EQ(alloc.live.size(), 0u) << "blocks left by a failed call";
        EXPECT_EQ(alloc.bad_gives, 0);
        // Exactly one message is wanted. Otherwise every message is dumped and the test moves on
        // to the next case, so notes[0] is never read from an empty list.
        if (log.notes.size() != 1) {
            ADD_FAILURE() << "want one message, got:\n" << log.dump();
            continue;
        }
        const Note& n = log.notes[0];
        EXPECT_TRUE(tfkit::is_error(n.channel)) << n.channel;
        EXPECT_EQ(n.id, c.id);
        EXPECT_EQ(n.msg, c.msg);
        EXPECT_TRUE(n.has_routine);
        EXPECT_EQ(n.routine, c.routine);
    }
}

// Without a reporter the call still fails cleanly.
TEST(ApiErrors, NoReporterStillFails)
{
    // A context with no reporter. Window 0 still fails and still clears out, with no one to tell.
    const Context ctx = tfkit::heap_context();
    Matrix out{};
    EXPECT_EQ(tfkit::tarsel(ctx, real(noise16()), 0, 1, 0, &out), kFailed);
    EXPECT_TRUE(is_empty(out));
}

// ---- warnings

struct WarningCase {
    const char* what;
    Call call;
    std::vector<const char*> ids;  // in order
    const char* routine;
    const char* msg;  // of the last warning; null: not checked
    Call same_as;     // a call with the argument as cut, which must give the same bits silently
};

std::vector<WarningCase> warning_cases()
{
    using namespace tfkit;
    const Signal x = real(noise16());  // 16 samples: an even length
    const Signal z = cplx(nan_tone().re, nan_tone().im);
    const Signal zr = {nan_tone().im.data(), nullptr, 64};  // real, NaN at 40
    // The texts are compared exactly, as the modules report them.
    const char* const kTruncated = "Window length has been truncated to signal length";
    const char* const kOdd = "Window length is not odd, truncating to odd value.";
    // z has a single NaN, at sample 40, so the count in this text is 1.
    const char* const kNanSignal = "Signal holds 1 NaN or Inf samples; the result may hold NaN";
    // The rows below work out as follows. tarsel cuts a window of 40 over 16 samples to 15; hovat
    // and gindle4 cut it to 16. modvane makes 8 into 7, and makes 40 into 16 and then 15, with two
    // warnings in that order. For tarsel with step 4 over 64 samples there are 16 estimates at 0,
    // 4, ..., 60. A window of 9 reaches 4 samples each way, so the estimates at 36, 40 and 44
    // touch sample 40: 3 of 16.
    return {
        // tarsel cuts a window longer than an even signal to the largest odd length below it.
        {"tarsel, window longer than the signal", CALL(tarsel(c, x, 40, 1, 0, o)),
         {"tfkit:tarsel:windowTruncated"}, "tarsel", kTruncated,
         CALL(tarsel(c, x, 15, 1, 0, o))},
        {"hovat, window longer than the signal", CALL(hovat(c, x, 40, 2, 0, o)),
         {"tfkit:hovat:windowTruncated"}, "hovat", kTruncated,
         CALL(hovat(c, x, 16, 2, 0, o))},
        {"gindle4, window longer than the signal", CALL(gindle4(c, x, 40, 2, 0, o)), {"tfkit:gindle4:windowTruncated"},
         "gindle4", kTruncated, CALL(gindle4(c, x, 16, 2, 0, o))},
        {"modvane, even window", CALL(modvane(c, x, 1, 16, false, 8, Window::rect, o)),
         {"tfkit:modvane:windowMadeOdd"}, "modvane", kOdd,
         CALL(modvane(c, x, 1, 16, false, 7, Window::rect, o))},
        {"modvane, window cut to an even signal, then made odd", CALL(modvane(c, x, 2, 0, true, 40, Window::hann, o)),
         {"tfkit:modvane:windowTruncated", "tfkit:modvane:windowMadeOdd"}, "modvane", kOdd,
         CALL(modvane(c, x, 2, 0, true, 15, Window::hann, o))},
        // A NaN sample: the peak estimators count their NaN estimates, the others the samples.
        {"tarsel, NaN sample", CALL(tarsel(c, z, 9, 4, 0, o)),
         {"tfkit:tarsel:nonFiniteEstimates"}, "tarsel",
         "3 of 16 estimates have a NaN or Inf sample in their window and are NaN", nullptr},
        {"hovat, NaN sample", CALL(hovat(c, z, 9, 4, 0, o)),
         {"tfkit:hovat:nonFiniteEstimates"}, "hovat", nullptr, nullptr},
        {"gindle4, NaN sample", CALL(gindle4(c, z, 9, 4, 0, o)),
         {"tfkit:gindle4:nonFiniteSignal"}, "gindle4", kNanSignal, nullptr},
        {"nupe, NaN sample", CALL(nupe(c, z, 0.5, o)),
         {"tfkit:nupe:nonFiniteSignal"}, "nupe", kNanSignal, nullptr},
        {"yeskel, NaN sample of a real signal", CALL(yeskel(c, zr, 0.1, o)),
         {"tfkit:yeskel:nonFiniteSignal"}, "yeskel", kNanSignal, nullptr},
        {"delfo, NaN sample", CALL(delfo(c, z, 1, 9, o)),
         {"tfkit:delfo:nonFiniteSignal"}, "Amb", kNanSignal, nullptr},
        {"modvane, NaN sample", CALL(modvane(c, z, 4, 0, false, 0, Window::none, o)),
         {"tfkit:modvane:nonFiniteSignal"}, "modvane", kNanSignal, nullptr},
        {"halvor, NaN sample", CALL(halvor_ckd(c, zr, 1, 0.1, 0.1, o)),
         {"tfkit:halvor:nonFiniteSignal"}, "Compacttfd", kNanSignal, nullptr},
    };
}

// Each call must finish kDone with exactly the listed warnings, none of them on an error channel,
// all from the expected routine.
TEST(ApiWarnings, ReachTheReporterAndTheCallGoesOn)
{
    for (const WarningCase& c : warning_cases()) {
        SCOPED_TRACE(c.what);
        Log log;
        const Context ctx = tfkit::heap_context(log.reporter());
        Owned out(ctx);
        // Both conditions are checked before notes is indexed, so a missing warning cannot lead to
        // reading past the end.
        if (c.call(ctx, &out.m) != kDone || log.notes.size() != c.ids.size()) {
            ADD_FAILURE() << "want kDone and " << c.ids.size() << " warnings, got:\n" << log.dump();
            continue;
        }
        EXPECT_NE(out.m.re, nullptr);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const Note& n = log.notes[i];
            EXPECT_FALSE(tfkit::is_error(n.channel)) << n.id;
            EXPECT_EQ(n.id, c.ids[i]);
            EXPECT_EQ(n.routine, c.routine);
        }
        // Only the last warning's text is checked; for the two-warning modvane case, that is the
        // windowMadeOdd text.
        if (c.msg) {
            EXPECT_EQ(log.notes.back().msg, c.msg);
        }
        // The cut arguments run under a fresh Log, so any warning they raised would show in quiet.
        // Identical bits show the warned call computed exactly the cut call.
        if (c.same_as) {
            Log quiet;
            const Context qctx = tfkit::heap_context(quiet.reporter());
            Owned want(qctx);
            ASSERT_EQ(c.same_as(qctx, &want.m), kDone);
            EXPECT_EQ(quiet.notes.size(), 0u) << quiet.dump();
            EXPECT_TRUE(same_bits(out.m, want.m));
        }
    }
}

// Estimates whose lags reach the NaN sample are NaN; the others still find the tone.
TEST(ApiWarnings, NaNSampleSparesTheEstimatesThatDoNotReachIt)
{
    const Context ctx = tfkit::heap_context();
    Owned f(ctx);
    // 64 samples with step 4 give 16 estimates; the window of 9 reaches 4 samples each way.
    ASSERT_EQ(tfkit::tarsel(ctx, cplx(nan_tone().re, nan_tone().im), 9, 4, 0, &f.m), kDone);
    ASSERT_EQ(f.m.rows, 16u);
    for (size_t i = 1; i < 16; ++i) {
        const long t = 4 * static_cast<long>(i);
        // Only the estimates at 36, 40 and 44 have the NaN sample in their window. All the others
        // must still find the tone's 0.2 within 1/32.
        if (std::labs(t - 40) <= 4) {
            EXPECT_TRUE(std::isnan(f.m.re[i])) << "sample " << t;
        } else {
            EXPECT_NEAR(f.m.re[i], 0.2, 1.0 / 32) << "sample " << t;
        }
    }
}

// ---- values and shapes

// fenwid's samples are cos and sin of 2 pi times the integral of the documented law.
TEST(ApiValues, FenwidFollowsThePhaseOfItsLaw)
{
    struct LawCase {
        const char* what;
        Law law;
        double a, b, param;
        // The expected phase in cycles at sample k of an n-sample signal.
        std::function<double(double k, double n)> cycles;  // phase / (2 pi) at sample k
    };
    const double a = 0.05, b = 0.45;
    // lin's phase has derivative a + (b - a) k / n, running from a to b. quad's derivative is a +
    // 4(b - a)k/n - 4(b - a)k²/n²: a at both ends and b at k = n/2, where the two terms make 2(b -
    // a) - (b - a).
    const LawCase cases[] = {
        {"lin", Law::lin, a, b, 0, [=](double k, double n) { return a * k + (b - a) * k * k / (2 * n); }},
        {"quad", Law::quad, a, b, 0,
         [=](double k, double n) { return a * k + 2 * (b - a) * k * k / n - 4 * (b - a) * k * k * k / (3 * n * n); }},
        // a + pi*b*c*cos(2 pi b k): carrier 0.2, modulation 0.01, depth 3
        {"sin", Law::sin, 0.2, 0.01, 3,
         [](double k, double) { return 0.2 * k + 1.5 * std::sin(2 * kPi * 0.01 * k); }},
    };
    const int n = 1000;
    const Context ctx = tfkit::heap_context();
    for (const LawCase& c : cases) {
        // The real form must give the cosine with no imaginary part; the complex form must also
        // give the sine.
        for (bool is_real : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (is_real ? ", real" : ", complex"));
            Owned x(ctx);
            ASSERT_EQ(tfkit::fenwid(ctx, c.law, c.a, c.b, n, is_real, c.param, &x.m), kDone);
            ASSERT_EQ(x.m.rows, static_cast<size_t>(n));
            ASSERT_EQ(x.m.cols, 1u);
            ASSERT_EQ(x.m.im == nullptr, is_real);
            double worst = 0;
            // worst is the largest absolute error over all samples, on the cosine and, for the
            // complex form, on the sine.
            for (int k = 0; k < n; ++k) {
                const double phi = 2 * kPi * c.cycles(k, n);
                worst = std::fmax(worst, std::fabs(x.m.re[k] - std::cos(phi)));
                if (!is_real) worst = std::fmax(worst, std::fabs(x.m.im[k] - std::sin(phi)));
            }
            EXPECT_LT(worst, 1e-10);
        }
    }
}

// On a clean linear chirp the estimators follow the law: tarsel and hovat within half their
// frequency grid where the window lies inside the signal, nupe with its documented lag.
TEST(ApiValues, EstimatorsTrackALinearChirp)
{
    const int n = 512;
    const double a = 0.05, b = 0.45;
    // The instantaneous frequency at sample t of the chirp from a to b over n samples.
    auto law = [=](double t) { return a + (b - a) * t / n; };
    const Context ctx = tfkit::heap_context();
    Owned xr(ctx), xc(ctx);
    ASSERT_EQ(tfkit::fenwid(ctx, Law::lin, a, b, n, true, 0, &xr.m), kDone);
    ASSERT_EQ(tfkit::fenwid(ctx, Law::lin, a, b, n, false, 0, &xc.m), kDone);
    const Signal real_chirp = tfkit::signal(xr.m), analytic_chirp = tfkit::signal(xc.m);
    // Keeps only the times at least 32 samples from either end, so a window of 63 or 64 samples
    // lies wholly within the signal.
    auto inside = [=](double t) { return t >= 32 && t <= n - 33; };
    {
        SCOPED_TRACE("tarsel, window 63, NFFT 64: grid 1/128");
        Owned f(ctx);
        // 512 samples with step 4 give 128 estimates. The tolerance of 1/256 is half the 1/128
        // grid.
        ASSERT_EQ(tfkit::tarsel(ctx, real_chirp, 63, 4, 0, &f.m), kDone);
        ASSERT_EQ(f.m.rows, 128u);
        for (size_t i = 0; i < f.m.rows; ++i) {
            const double t = 4.0 * static_cast<double>(i);
            if (inside(t)) {
                EXPECT_NEAR(f.m.re[i], law(t), 1.0 / 256) << "sample " << t;
            }
        }
    }
    {
        SCOPED_TRACE("hovat, window 64, NFFT 64: grid 1/64, estimate i at (i+1)*step - 1/2");
        Owned f(ctx);
        // Also 128 estimates, with estimate i compared at 4(i + 1) - 0.5 (3.5 for i = 0). The
        // tolerance of 1/128 is half the 1/64 grid.
        ASSERT_EQ(tfkit::hovat(ctx, real_chirp, 64, 4, 0, &f.m), kDone);
        ASSERT_EQ(f.m.rows, 128u);
        EXPECT_EQ(f.m.re[127], 0.0);  // the last segment lies past the end
        for (size_t i = 0; i + 1 < f.m.rows; ++i) {
            const double t = 4.0 * static_cast<double>(i + 1) - 0.5;
            if (inside(t)) {
                EXPECT_NEAR(f.m.re[i], law(t), 1.0 / 128) << "sample " << t;
            }
        }
    }
    // On the analytic chirp nupe's estimate is the law 0.5 + alpha/(1-alpha) samples late.
    for (const auto& [alpha, tol] : {std::pair<double, double>{0.0, 1e-12}, {0.5, 1e-6}}) {
        SCOPED_TRACE("nupe, alpha " + std::to_string(alpha));
        Owned f(ctx);
        ASSERT_EQ(tfkit::nupe(ctx, analytic_chirp, alpha, &f.m), kDone);
        ASSERT_EQ(f.m.rows, static_cast<size_t>(n));
        EXPECT_EQ(f.m.re[0], 0.0);
        // alpha 0 gives a delay of 0.5 sample; alpha 0.5 gives 0.5 + 1 = 1.5 samples. Samples are
        // checked from 20 on.
        const double lag = 0.5 + alpha / (1 - alpha);
        for (int k = 20; k < n; ++k) EXPECT_NEAR(f.m.re[k], law(k - lag), tol) << "sample " << k;
    }
}

TEST(ApiValues, ShapesAreAsDocumented)
{
    struct ShapeCase {
        const char* what;
        Call call;
        size_t rows, cols;
        bool complex;
    };
    using namespace tfkit;
    // In the table below, tarsel and hovat give ceil(100/7) = 15 rows. gindle4's window of 20
    // gives NFFT 32, so 64 rows, and nfft 40 gives NFFT 64, so 128 rows. modvane's 33 and 65 are
    // NFFT/2 + 1 for NFFT 64 and 128. halvor gives 128 rows, one column per sample.
    const Signal x = real(noise100());  // n = 100, P = 128
    const Signal z = cplx(noise100(), noise100());
    const double theta[] = {0, 45}, D[] = {0.1, 0.2}, E[] = {0.05, 0.1};
    const ShapeCase cases[] = {
        {"fenwid real", CALL(fenwid(c, Law::cubic, 0.1, 0.3, 100, true, 0, o)), 100, 1, false},
        {"fenwid analytic", CALL(fenwid(c, Law::step, 0.1, 0.3, 100, false, 4, o)), 100, 1, true},
        {"nupe", CALL(nupe(c, x, 0.9, o)), 100, 1, false},
        {"yeskel", CALL(yeskel(c, z, 0.01, o)), 100, 1, false},
        {"tarsel, ceil(100/7)", CALL(tarsel(c, x, 20, 7, 0, o)), 15, 1, false},
        {"hovat, ceil(100/7)", CALL(hovat(c, z, 20, 7, 0, o)), 15, 1, false},
        {"gindle4, NFFT 32 from the window", CALL(gindle4(c, x, 20, 7, 0, o)), 64, 15, false},
        {"gindle4, NFFT 64 from nfft 40", CALL(gindle4(c, z, 20, 7, 40, o)), 128, 15, false},
        {"delfo", CALL(delfo(c, x, 2, 9, o)), 9, 128, true},
        {"modvane levin, NFFT 64 of 100 samples", CALL(modvane(c, x, 3, 64, true, 0, Window::none, o)), 33, 22, false},
        {"modvane, NFFT 128 from n", CALL(modvane(c, z, 3, 0, false, 0, Window::none, o)), 65, 34, true},
        {"modvane smoothed", CALL(modvane(c, x, 4, 64, false, 15, Window::hamm, o)), 33, 16, true},
        {"modvane levin smoothed", CALL(modvane(c, x, 4, 64, true, 15, Window::bart, o)), 33, 16, false},
        {"halvor csk", CALL(halvor_csk(c, x, 1, 0.2, o)), 128, 100, false},
        {"halvor ckd of a complex signal", CALL(halvor_ckd(c, z, 1, 0.1, 0.05, o)), 128, 100, false},
        {"halvor mfk", CALL(halvor_mfk(c, x, 1, theta, D, E, 2, o)), 128, 100, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        const Context ctx = tfkit::heap_context(log.reporter());
        Owned out(ctx);
        EXPECT_EQ(c.call(ctx, &out.m), kDone);
        // No message at all: none of these argument sets may trigger a warning.
        EXPECT_EQ(log.notes.size(), 0u) << log.dump();
        EXPECT_EQ(out.m.rows, c.rows);
        EXPECT_EQ(out.m.cols, c.cols);
        EXPECT_NE(out.m.re, nullptr);
        EXPECT_EQ(out.m.im != nullptr, c.complex);
    }
}

// halvor's imaginary part of the signal is ignored.
TEST(ApiValues, HalvorReadsTheRealPartOnly)
{
    const Context ctx = tfkit::heap_context();
    Owned a(ctx), b(ctx);
    // The same real part with two different imaginary parts. Identical bits show the imaginary
    // part is never read.
    ASSERT_EQ(tfkit::halvor_ckd(ctx, real(noise40()), 1, 0.1, 0.05, &a.m), kDone);
    ASSERT_EQ(tfkit::halvor_ckd(ctx, cplx(noise40(), noise40i()), 1, 0.1, 0.05, &b.m), kDone);
    EXPECT_TRUE(same_bits(a.m, b.m));
}

// ---- memory

struct NamedCall {
    const char* what;
    Call call;
};

// Calls that reach every module's working memory (real signals pass through the analytic
// signal, modvane and halvor through the column transforms).
std::vector<NamedCall> module_calls()
{
    using namespace tfkit;
    // The lambdas copy these Signals, but their data lives in the function-local statics, so it
    // stays valid whenever the calls run.
    const Signal x = real(noise40());
    const Signal z = cplx(noise40(), noise40i());
    // Static, so the lambdas refer to them directly rather than to locals that end with this
    // function.
    static const double theta[] = {0, 30}, D[] = {0.1, 0.2}, E[] = {0.2, 0.05};
    return {
        {"fenwid", CALL(fenwid(c, Law::hyp, 0.1, 0.3, 40, false, 0, o))},
        {"nupe", CALL(nupe(c, x, 0.7, o))},
        {"yeskel", CALL(yeskel(c, x, 0.05, o))},
        {"tarsel", CALL(tarsel(c, x, 9, 3, 0, o))},
        {"hovat", CALL(hovat(c, x, 9, 3, 16, o))},
        {"gindle4", CALL(gindle4(c, x, 9, 3, 0, o))},
        {"delfo", CALL(delfo(c, z, 1, 9, o))},
        {"modvane", CALL(modvane(c, x, 2, 0, false, 0, Window::none, o))},
        {"modvane smoothed", CALL(modvane(c, z, 2, 32, true, 9, Window::hann, o))},
        {"halvor csk", CALL(halvor_csk(c, x, 1, 0.2, o))},
        {"halvor ckd", CALL(halvor_ckd(c, x, 1, 0.1, 0.05, o))},
        {"halvor mfk", CALL(halvor_mfk(c, x, 1, theta, D, E, 2, o))},
    };
}

// The column transforms of heap_context, refusing their k-th operation, with an account of the
// matrices they made and destroyed.
struct FailingTransforms {
    // The transforms of heap_context, to which every operation not refused is passed on.
    tfkit::ColumnTransforms base;
    std::mutex lock;
    // reserve, create and apply all count alike, so the k-th operation is refused whatever its
    // kind.
    long ops = 0;
    long fail_at = 0;
    bool refused = false;
    // Handles made by successful create and apply calls and not yet destroyed.
    std::set<void*> live;
    long bad_destroys = 0;

    // Leaves live untouched: sweep_transforms destroys and clears what is left after each call.
    void reset(long k)
    {
        ops = 0;
        fail_at = k;
        refused = false;
        bad_destroys = 0;
    }
    // True only for the fail_at-th operation; refused stays set once it is reached.
    bool refuse()
    {
        std::lock_guard<std::mutex> hold(lock);
        const bool now = ++ops == fail_at;
        refused = refused || now;
        return now;
    }
    void made(void* handle)
    {
        std::lock_guard<std::mutex> hold(lock);
        live.insert(handle);
    }
    // A refused reserve never reaches base.
    static int reserve(void* self, size_t bytes)
    {
        FailingTransforms* t = static_cast<FailingTransforms*>(self);
        return t->refuse() ? 1 : t->base.reserve(t->base.self, bytes);
    }
    static int create(void* self, size_t rows, size_t cols, tfkit::TransformMatrix* m)
    {
        FailingTransforms* t = static_cast<FailingTransforms*>(self);
        if (t->refuse()) return 1;
        // A handle is recorded only when base succeeds, so a refused or failed create leaves
        // nothing live.
        const int r = t->base.create(t->base.self, rows, cols, m);
        if (r == 0) t->made(m->handle);
        return r;
    }
    static int apply(void* self, const char* name, const tfkit::TransformMatrix* in, tfkit::TransformMatrix* out)
    {
        FailingTransforms* t = static_cast<FailingTransforms*>(self);
        if (t->refuse()) return 1;
        const int r = t->base.apply(t->base.self, name, in, out);
        if (r == 0) t->made(out->handle);
        return r;
    }
    // An unknown handle is counted and not passed on, so base never destroys a handle twice or one
    // it did not make.
    static void destroy(void* self, tfkit::TransformMatrix* m)
    {
        FailingTransforms* t = static_cast<FailingTransforms*>(self);
        {
            std::lock_guard<std::mutex> hold(t->lock);
            if (t->live.erase(m->handle) == 0) {
                ++t->bad_destroys;
                return;
            }
        }
        t->base.destroy(t->base.self, m);
    }
    tfkit::ColumnTransforms transforms() { return tfkit::ColumnTransforms{this, reserve, create, apply, destroy}; }
};

// A call with a refusal armed: a failure must come from the refusal, with an error and no
// result; a success (the refusal not reached, or absorbed) must give the reference bits.
void expect_clean_outcome(Status s, const Matrix& out, const Log& log, bool refused, const Matrix& want)
{
    // A refusal may be absorbed: only a kFailed outcome must coincide with one. A success must
    // carry no error and match the reference bits exactly.
    if (s == kFailed) {
        EXPECT_TRUE(refused) << "failed without a refusal: " << log.dump();
        EXPECT_TRUE(is_empty(out));
        EXPECT_GE(log.errors(), 1) << "a failed call must say why";
    } else {
        EXPECT_EQ(s, kDone);
        EXPECT_EQ(log.errors(), 0) << log.dump();
        EXPECT_TRUE(same_bits(out, want));
    }
}

// Refusing each take in turn, from the first until the call needs no more: whatever the
// outcome, every block taken is given back once (the result's by release).
TEST(ApiMemory, EveryRefusedTakeEndsCleanAndNothingLeaks)
{
    for (const NamedCall& c : module_calls()) {
        SCOPED_TRACE(c.what);
        // A single thread gives a reference that the refused runs, also single-threaded, must
        // match bit for bit.
        Context ref_ctx = tfkit::heap_context();
        ref_ctx.settings.threads = 1;
        Owned want(ref_ctx);
        ASSERT_EQ(c.call(ref_ctx, &want.m), kDone);

        CountingAllocator alloc;
        bool refused = true;
        // k counts from 1. The loop stops after the first run whose call never reached its k-th
        // take.
        long k = 1;
        for (; refused && k < 10000; ++k) {
            SCOPED_TRACE("take " + std::to_string(k) + " refused");
            Log log;
            Context ctx = tfkit::heap_context(log.reporter());
            ctx.alloc = alloc.allocator();
            ctx.settings.threads = 1;  // the takes in one order
            alloc.reset(k);
            Matrix out{};
            const Status s = c.call(ctx, &out);
            // Read before release, whose gives are not takes and cannot change it.
            refused = alloc.refused;
            expect_clean_outcome(s, out, log, refused, want.m);
            // Released whether or not the call failed; a failed call's out is already empty.
            tfkit::release(ctx, &out);
            EXPECT_TRUE(is_empty(out));
            EXPECT_EQ(alloc.live.size(), 0u) << "blocks left after release";
            EXPECT_EQ(alloc.bad_gives, 0) << "blocks given twice or never taken";
            // Cleared so that a leak found at one k is not counted again at the next.
            alloc.live.clear();
            // The first failure ends the test rather than repeating it for thousands of k.
            if (::testing::Test::HasFailure()) return;
        }
        // A call that takes no memory stops at k = 1 and leaves k = 2. One that takes a single
        // block is refused at 1, not at 2, and leaves k = 3.
        EXPECT_GT(k, 2) << "the call took no memory from the context";
        EXPECT_LT(k, 10000);
    }
}

// Refusing each operation of the column transforms in turn: the outcome is clean as above, and
// every block the allocator lent is back. The refusals after which a transform matrix was left
// undestroyed are listed in *left.
void sweep_transforms(const NamedCall& c, std::vector<std::string>* left)
{
    SCOPED_TRACE(c.what);
    Context ref_ctx = tfkit::heap_context();
    ref_ctx.settings.threads = 1;
    // Column blocks of 16 split each stage into several blocks, so there are more operations to
    // refuse.
    ref_ctx.settings.block_columns = 16;  // several blocks per stage
    Owned want(ref_ctx);
    ASSERT_EQ(c.call(ref_ctx, &want.m), kDone);

    CountingAllocator alloc;
    FailingTransforms transforms;
    transforms.base = ref_ctx.transforms;
    std::string undestroyed;
    bool refused = true;
    long k = 1;
    for (; refused && k < 10000; ++k) {
        SCOPED_TRACE("transform operation " + std::to_string(k) + " refused");
        Log log;
        // A copy of the reference context, so every run has the same settings; only the reporter,
        // the allocator and the transforms are replaced.
        Context ctx = ref_ctx;
        ctx.reporter = log.reporter();
        ctx.alloc = alloc.allocator();
        ctx.transforms = transforms.transforms();
        transforms.reset(k);
        // The allocator never refuses here; it only keeps account of the blocks.
        alloc.reset(0);
        Matrix out{};
        const Status s = c.call(ctx, &out);
        refused = transforms.refused;
        expect_clean_outcome(s, out, log, refused, want.m);
        tfkit::release(ctx, &out);
        EXPECT_EQ(alloc.live.size(), 0u) << "blocks left after release";
        EXPECT_EQ(alloc.bad_gives, 0) << "blocks given twice or never taken";
        EXPECT_EQ(transforms.bad_destroys, 0) << "transform matrices destroyed twice or never made";
        // Handles left undestroyed are noted against this k rather than failing at once; the
        // caller reports the whole list.
        if (!transforms.live.empty()) undestroyed += " " + std::to_string(k);
        // Destroyed through base so that a handle left by one run does not stay alive through the
        // runs after it.
        for (void* h : transforms.live) {
            tfkit::TransformMatrix m = {h, 0, 0, nullptr, nullptr};
            transforms.base.destroy(transforms.base.self, &m);
        }
        transforms.live.clear();
        alloc.live.clear();
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(k, 2) << "the call made no transform";
    EXPECT_LT(k, 10000);
    if (!undestroyed.empty()) left->push_back(std::string(c.what) + ", operations refused:" + undestroyed);
}

std::string lines(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

TEST(ApiMemory, EveryRefusedTransformEndsCleanInModvane)
{
    std::vector<std::string> left;
    for (const NamedCall& c : module_calls())
        if (std::string(c.what) == "modvane smoothed") sweep_transforms(c, &left);
    EXPECT_TRUE(left.empty()) << lines(left);
}

// halvor's stages close their block matrix on a failed transform too.
TEST(ApiMemory, EveryRefusedTransformEndsCleanInHalvor)
{
    std::vector<std::string> left;
    for (const NamedCall& c : module_calls())
        if (std::string(c.what).rfind("halvor", 0) == 0) sweep_transforms(c, &left);
    EXPECT_TRUE(left.empty()) << lines(left);
}

// ---- the kernel dump

std::string read_text(const std::filesystem::path& p)
{
    // Read as binary, so the text is returned exactly as written.
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A new empty folder, removed with what it holds.
struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "test_api.XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern then names the folder it made. On
        // failure path stays empty, which the test asserts against.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload, so cleanup failures are ignored instead of thrown from the
        // destructor.
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

TEST(ApiKernelDump, WrittenOnlyWhenAsked)
{
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::filesystem::path& dir = folder.path;
    const std::string path = (dir / "kernel.txt").string();

    const double theta[] = {0, 45}, D[] = {0.1, 0.2}, E[] = {0.2, 0.05};
    const Signal x = real(noise40());  // P = 64, N = 40: 32 lines of 20 values
    Context ctx = tfkit::heap_context();
    // The path is set for both calls; only kernel_dump decides whether a file is written.
    ctx.settings.dump_path = path.c_str();

    ctx.settings.kernel_dump = tfkit::kDumpOff;
    Owned quiet(ctx);
    ASSERT_EQ(tfkit::halvor_mfk(ctx, x, 1, theta, D, E, 2, &quiet.m), kDone);
    // The folder was new and empty, so any file in it would have come from the call with the dump
    // off.
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing written without kernel_dump";

    ctx.settings.kernel_dump = tfkit::kDumpOn;
    Owned dumped(ctx);
    ASSERT_EQ(tfkit::halvor_mfk(ctx, x, 1, theta, D, E, 2, &dumped.m), kDone);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::istringstream lines(read_text(path));
    std::string line;
    size_t rows = 0, nonzero = 0;
    // Every line must hold exactly 20 values, and at least one value in the file must be nonzero.
    while (std::getline(lines, line)) {
        std::istringstream values(line);
        double v;
        size_t cols = 0;
        while (values >> v) {
            ++cols;
            nonzero += v != 0.0;
        }
        EXPECT_EQ(cols, 20u) << "line " << rows;
        ++rows;
    }
    EXPECT_EQ(rows, 32u);
    EXPECT_GT(nonzero, 0u);
    EXPECT_TRUE(same_bits(dumped.m, quiet.m));  // the dump changes nothing in the result
}

// ---- threads

// Calls running at once in several threads, each with its own parallel loops, give the bits of
// the same calls made one after another without threads.
TEST(ApiThreads, ConcurrentCallsGiveTheSerialBits)
{
    // The small calls of every module, and larger ones whose loops and transforms are split.
    std::vector<NamedCall> calls = module_calls();
    // Static, so the Signal that the lambda copies keeps pointing at live samples when the threads
    // run.
    static const std::vector<double> long_noise = noise(1024, 21);
    const Signal x = real(long_noise);
    calls.push_back({"tarsel, 1024 samples", CALL(tfkit::tarsel(c, x, 127, 2, 0, o))});
    calls.push_back({"gindle4, 1024 samples", CALL(tfkit::gindle4(c, x, 63, 8, 0, o))});
    calls.push_back({"modvane smoothed, 1024 samples", CALL(tfkit::modvane(c, x, 4, 0, false, 63, Window::hann, o))});
    calls.push_back({"halvor ckd, 1024 samples", CALL(tfkit::halvor_ckd(c, x, 1, 0.1, 0.05, o))});
    // Blocks whose columns do not fill the transforms' last chunk.
    static const std::vector<double> odd_noise = noise(1000, 22);
    const Signal y = real(odd_noise);
    calls.push_back({"halvor ckd, 1000 samples", CALL(tfkit::halvor_ckd(c, y, 1, 0.1, 0.05, o))});
    // One thread per call, with its outputs kept as the reference bits.
    Context serial = tfkit::heap_context();
    serial.settings.threads = 1;
    std::vector<std::unique_ptr<Owned>> want;
    for (const NamedCall& c : calls) {
        want.push_back(std::make_unique<Owned>(serial));
        ASSERT_EQ(c.call(serial, &want.back()->m), kDone) << c.what;
    }

    // 4 threads, each running the whole list 3 times.
    const int kThreads = 4, kRounds = 3;
    // One list per thread, so no lock is needed; the failures are reported from the main thread
    // after join.
    std::vector<std::vector<std::string>> mismatches(kThreads);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t) {
        pool.emplace_back([&, t] {
            const Context ctx = tfkit::heap_context();  // default settings: threads as the processors
            for (int r = 0; r < kRounds; ++r) {
                for (size_t i = 0; i < calls.size(); ++i) {
                    // Each thread starts at its own place in the list, so different modules overlap.
                    const size_t j = (i + static_cast<size_t>(t)) % calls.size();
                    Matrix out{};
                    // A failed call and a result with different bits are both recorded by name.
                    if (calls[j].call(ctx, &out) != kDone || !same_bits(out, want[j]->m))
                        mismatches[t].push_back(calls[j].what);
                    // Released in every case, so that no round keeps the previous round's memory.
                    tfkit::release(ctx, &out);
                }
            }
        });
    }
    for (std::thread& th : pool) th.join();
    for (int t = 0; t < kThreads; ++t)
        for (const std::string& what : mismatches[t]) ADD_FAILURE() << "thread " << t << ": " << what;
}

}  // namespace

// ---- the interrupt check

// A check that says "stop" from its n-th poll on (never, for a negative n), and the messages
// of the call.
struct Countdown {
    // With stop_at 2, polls 0 and 1 say go and every poll from 2 on says stop.
    int stop_at;  // the first poll (from 0) that says stop; negative: none
    int polls;
    std::vector<tfkit::Message> said;
    std::vector<std::string> ids;
};

int countdown_pending(void* self)
{
    Countdown* c = static_cast<Countdown*>(self);
    // With a negative stop_at the test short-circuits, polls is never counted, and the answer is
    // always 0.
    return c->stop_at >= 0 && c->polls++ >= c->stop_at;
}

void countdown_report(void* self, const tfkit::Message* m)
{
    Countdown* c = static_cast<Countdown*>(self);
    // ids keeps its own copy of the id text as a std::string.
    c->said.push_back(*m);
    c->ids.push_back(m->id);
}

// Every module polls between slices of its work: a call asked to stop at its first poll, or a
// few polls later, ends with one error on the kInterrupted channel and no result, and a check
// that never asks changes nothing.
TEST(ApiInterrupt, EveryModuleStopsWhenAsked)
{
    // A 4096-sample chirp for the transform modules, and 200000 samples of a slow cosine for nupe.
    std::vector<double> x(4096), long_x(200000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::cos(0.0004 * static_cast<double>(i * i) / 8);
    for (size_t i = 0; i < long_x.size(); ++i) long_x[i] = std::cos(0.001 * static_cast<double>(i));
    const tfkit::Signal s = {x.data(), nullptr, x.size()};
    const tfkit::Signal ls = {long_x.data(), nullptr, long_x.size()};
    const struct {
        const char* module;
        std::function<Status(const Context&, Matrix*)> call;
    } cases[] = {
        {"tarsel", [&](const Context& c, Matrix* o) { return tfkit::tarsel(c, s, 255, 1, 0, o); }},
        {"hovat", [&](const Context& c, Matrix* o) { return tfkit::hovat(c, s, 255, 1, 0, o); }},
        {"gindle4", [&](const Context& c, Matrix* o) { return tfkit::gindle4(c, s, 127, 1, 0, o); }},
        {"delfo", [&](const Context& c, Matrix* o) { return tfkit::delfo(c, s, 1, 257, o); }},
        {"modvane", [&](const Context& c, Matrix* o) {
             return tfkit::modvane(c, s, 1, 0, false, 0, tfkit::Window::none, o);
         }},
        {"modvane", [&](const Context& c, Matrix* o) {
             return tfkit::modvane(c, s, 1, 0, true, 31, tfkit::Window::hann, o);
         }},
        {"halvor", [&](const Context& c, Matrix* o) { return tfkit::halvor_ckd(c, s, 1, 0.1, 0.05, o); }},
        {"nupe", [&](const Context& c, Matrix* o) { return tfkit::nupe(c, ls, 0.9, o); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        Context plain = tfkit::heap_context();
        Matrix want{};
        // The reference result, made with no interrupt check.
        ASSERT_EQ(c.call(plain, &want), tfkit::kDone);
        // The check stops at the first poll, at the third poll, or never.
        for (int after : {0, 2, -1}) {
            SCOPED_TRACE("stop at poll " + std::to_string(after));
            Countdown count = {after, 0, {}, {}};
            Context ctx = tfkit::heap_context(tfkit::Reporter{&count, countdown_report});
            ctx.interrupt = tfkit::Interrupt{&count, countdown_pending};
            Matrix got{};
            const Status status = c.call(ctx, &got);
            // Never asked to stop: the call must finish and match the reference's real part bit
            // for bit.
            if (after < 0) {
                ASSERT_EQ(status, tfkit::kDone);
                EXPECT_EQ(std::memcmp(got.re, want.re, want.rows * want.cols * sizeof(double)), 0);
                tfkit::release(ctx, &got);
                continue;
            }
            // Asked to stop: kFailed, no result, and exactly one message, on the kInterrupted
            // channel, with the module's interrupted id and the text "Interrupted".
            EXPECT_EQ(status, tfkit::kFailed);
            EXPECT_EQ(got.re, nullptr);
            ASSERT_EQ(count.said.size(), 1u);
            EXPECT_EQ(count.said[0].channel, tfkit::kInterrupted);
            EXPECT_EQ(count.ids[0], std::string("tfkit:") + c.module + ":interrupted");
            EXPECT_STREQ(count.said[0].msg, "Interrupted");
        }
        tfkit::release(plain, &want);
    }
}
