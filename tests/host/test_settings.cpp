// The settings every module reads at the start of a call (TFKIT_ERRORS, TFKIT_KERNEL_DUMP): errors
// and warnings raised with identifiers, the kernel dump turned off, and the default untouched.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "messages.h"
#include "sweep.h"

using namespace mexhost;

namespace {

Options raising(long fail_alloc = 0)
{
    Options o;
    o.fail_alloc = fail_alloc;
    o.env = {{"TFKIT_ERRORS", "raise"}};
    return o;
}

Array chirp(size_t n)
{
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = std::cos(0.002 * static_cast<double>(i * i));
    return column(x);
}

struct RaiseCase {
    const char* what;
    std::string module;
    std::vector<Array> args;
    long fail_alloc;
    std::string id, msg;
};

}  // namespace

// In raise mode every error a call would print (or hand to zarn_err, or raise untagged) is raised
// once, with its identifier and its text, and nothing is printed; the same call in print mode
// prints (or raises) exactly that text.
TEST(Settings, ErrorsAreRaisedWithIdentifiers)
{
    const std::vector<RaiseCase> cases = {
        {"argument count", "delfo", {chirp(8)}, 0, "tfkit:delfo:inputCount", "Three input arguments must exist"},
        {"unknown law", "fenwid", {str("sawtooth"), scalar(0.1), scalar(0.2), scalar(8), scalar(1)}, 0,
         "tfkit:fenwid:lawUnknown", "Unknown data type"},
        {"negative alpha", "nupe", {chirp(8), scalar(-1)}, 0, "tfkit:nupe:alphaNegative",
         "Forgetting factor 'alpha' must be a non-negative scalar"},
        {"mu not a scalar", "yeskel", {chirp(8), row({1, 2})}, 0, "tfkit:yeskel:muNotScalar",
         "Forgetting factor 'mu' must be a real scalar"},
        {"step beyond the signal", "hovat", {chirp(8), scalar(3), scalar(9)}, 0, "tfkit:hovat:stepTooLarge",
         "Time resolution must be no greater than signal length"},
        {"window not a scalar", "gindle4", {chirp(8), str("w"), scalar(1)}, 0,
         "tfkit:gindle4:smoothingWindowNotScalar", "Smoothing window length must be a scalar"},
        {"unknown smoothing window", "modvane", {chirp(8), scalar(1), scalar(8), scalar(1), scalar(3), str("tri")},
         0, "tfkit:modvane:windowTypeUnknown", "Unknown smoothing window type"},
        {"output creation (zarn_err)", "tarsel", {chirp(40), scalar(9), scalar(3)}, 1, "tfkit:tarsel:noOutput",
         "tarsel_m/mexFunction/plhs[0]: Memory allocation failed"},
        {"analytic step inside the computation", "tarsel", {chirp(40), scalar(9), scalar(3)}, 4,
         "tfkit:tarsel:noAnalyticMemory", "Memory allocation failed: Y"},
        {"csk parameter (no output assigned)", "halvor", {chirp(8), str("csk"), str("c"), scalar(0.1)}, 0,
         "tfkit:halvor:notScalar", "Inputs must be a scalar."},
        {"ckd parameter (raised by default too)", "halvor",
         {chirp(8), str("ckd"), scalar(1), row({1, 2}), scalar(0.1)}, 0, "tfkit:halvor:notScalar",
         "Inputs must be a scalar."},
        {"mfk term lengths (no output assigned)", "halvor",
         {chirp(8), str("mfk"), scalar(1), row({0, 10}), row({0.1, 0.1}), scalar(0.1)}, 0,
         "tfkit:halvor:termLengthsDiffer", " length of all the parameters should be same"},
        {"kernel table memory", "halvor", {chirp(8), str("csk"), scalar(1), scalar(0.1)}, 5,
         "tfkit:halvor:noWorkingMemory", "Memory allocation\tfailed"},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = call(c.module, 1, c.args, raising(c.fail_alloc));
        EXPECT_TRUE(r.raised);
        EXPECT_EQ(r.error_id, c.id);
        EXPECT_EQ(r.error, c.msg);
        EXPECT_EQ(r.printed, "");
        EXPECT_EQ(r.zarn, std::vector<std::string>{});
        EXPECT_EQ(r.misuse, "");

        Options printing;
        printing.fail_alloc = c.fail_alloc;
        const Result d = call(c.module, 1, c.args, printing);
        EXPECT_EQ(d.error_id, "");
        if (d.raised) {  // the two paths that raise by default keep their untagged error
            EXPECT_EQ(d.error, c.msg);
        } else {
            EXPECT_NE(d.printed.find(c.msg), std::string::npos) << d.printed;
        }
    }
}

// Every message of the table has its own identifier, and a text it does not know gets the
// generic one rather than another message's.
TEST(Settings, OneIdentifierPerMessage)
{
    const char* const texts[] = {"Memory allocation failed", "Memory allocation\tfailed", "Memory allocation failure",
                                 "window length  must be greater than zero", "Window length must be greater than zero",
                                 "Not enough input arguments", "Not enough input arguments for type 'sin'"};
    std::vector<std::string> ids;
    for (const char* t : texts) {
        const std::string id = message_id(t);
        EXPECT_NE(id, "error") << t;
        for (const std::string& seen : ids) EXPECT_NE(id, seen) << t;
        ids.push_back(id);
    }
    EXPECT_STREQ(message_id("no such message"), "error");
}

// Warnings go through the client with identifiers, before the call's error if it has one; the
// result of a call that goes on is the same bits as in print mode.
TEST(Settings, WarningsAreIssuedWithIdentifiers)
{
    const std::vector<Array> truncated = {chirp(20), scalar(31), scalar(4)};
    const Result r = call("tarsel", 1, truncated, raising());
    const Result d = call("tarsel", 1, truncated);
    EXPECT_FALSE(r.raised);
    EXPECT_EQ(r.printed, "");
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].id, "tfkit:tarsel:windowTruncated");
    EXPECT_EQ(r.warnings[0].msg, "Window length has been truncated to signal length");
    EXPECT_EQ(d.printed, warning_text("tarsel", "Window length has been truncated to signal length"));
    EXPECT_TRUE(d.warnings.empty());
    ASSERT_EQ(r.out().re.size(), d.out().re.size());
    for (size_t i = 0; i < d.out().re.size(); ++i) EXPECT_TRUE(same_bits(r.out()[i], d.out()[i]));

    // Two warnings, then the error they lead up to.
    const Result m = call("modvane", 1, {chirp(8), scalar(1), scalar(8), scalar(1), scalar(12), str("tri")}, raising());
    ASSERT_EQ(m.warnings.size(), 2u);
    EXPECT_EQ(m.warnings[0].id, "tfkit:modvane:windowTruncated");
    EXPECT_EQ(m.warnings[1].id, "tfkit:modvane:windowMadeOdd");
    EXPECT_EQ(m.warnings[1].msg, "Window length is not odd, truncating to odd value.");
    EXPECT_TRUE(m.raised);
    EXPECT_EQ(m.error_id, "tfkit:modvane:windowTypeUnknown");

    // halvor's notice about a matrix signal.
    const Result h = call("halvor", 1, {real(2, 4), str("csk"), scalar(1), scalar(0.1)}, raising());
    EXPECT_FALSE(h.raised);
    EXPECT_EQ(h.printed, "");
    ASSERT_EQ(h.warnings.size(), 1u);
    EXPECT_EQ(h.warnings[0].id, "tfkit:halvor:invalidDimensions");
    EXPECT_EQ(h.warnings[0].msg, "Invalid Dimensions");
}

// A signal with NaN or Inf samples draws one warning per call from the modules that keep their
// arithmetic, under the name they print with, and its identifier in raise mode.
TEST(Settings, NonFiniteSignalWarning)
{
    std::vector<double> x(16, 0.5);
    x[3] = NAN;
    x[9] = -INFINITY;
    const Array s = column(x);
    struct Case {
        std::string module, routine;
        std::vector<Array> args;
    };
    const std::vector<Case> cases = {
        {"nupe", "nupe", {s, scalar(0.9)}},
        {"yeskel", "yeskel", {s, scalar(0.1)}},
        {"delfo", "Amb", {s, scalar(1), scalar(7)}},
        {"gindle4", "gindle4", {s, scalar(7), scalar(2)}},
        {"modvane", "modvane", {s}},
        {"halvor", "Compacttfd", {s, str("csk"), scalar(1), scalar(0.1)}},
    };
    const std::string msg = "Signal holds 2 NaN or Inf samples; the result may hold NaN";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(call(c.module, 1, c.args).printed, warning_text(c.routine, msg));
        const Result r = call(c.module, 1, c.args, raising());
        EXPECT_EQ(r.printed, "");
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_EQ(r.warnings[0].id, "tfkit:" + c.module + ":nonFiniteSignal");
        EXPECT_EQ(r.warnings[0].msg, msg);
    }
}

// TFKIT_KERNEL_DUMP=0: an mfk call writes no check.txt; by default it does.
TEST(Settings, KernelDumpOff)
{
    char pattern[] = "/tmp/test_settings.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    const std::vector<Array> mfk = {chirp(16), str("mfk"), scalar(1), scalar(10), scalar(0.2), scalar(0.2)};
    struct stat st;
    Options off;
    off.env = {{"TFKIT_KERNEL_DUMP", "0"}};
    const Result r = call("halvor", 1, mfk, off);
    EXPECT_FALSE(r.raised);
    EXPECT_NE(stat("check.txt", &st), 0);
    const Result d = call("halvor", 1, mfk);
    EXPECT_EQ(stat("check.txt", &st), 0);
    ASSERT_EQ(r.out().re.size(), d.out().re.size());
    for (size_t i = 0; i < d.out().re.size(); ++i) EXPECT_TRUE(same_bits(r.out()[i], d.out()[i]));
    std::remove("check.txt");
    EXPECT_EQ(chdir(here), 0);
    rmdir(pattern);
}

// Every failure a call can meet (each of its allocations failing in turn): in raise mode nothing
// is printed, and whatever print mode printed or handed to zarn_err is raised with an identifier
// of the module that the message table knows; a failure the client itself raised stays as it is.
TEST(Settings, EveryFailureIsRaisedWithAKnownIdentifier)
{
    struct Call {
        std::string module;
        std::vector<Array> args;
    };
    const std::vector<Call> calls = {
        {"fenwid", {str("lin"), scalar(0.1), scalar(0.3), scalar(16), scalar(0)}},
        {"nupe", {chirp(16), scalar(0.9)}},
        {"yeskel", {of_class(mxSINGLE_CLASS, 16, 1, std::vector<double>(16, 0.5)), scalar(0.1)}},
        {"tarsel", {chirp(40), scalar(9), scalar(3)}},
        {"hovat", {chirp(40), scalar(9), scalar(3)}},
        {"gindle4", {chirp(40), scalar(9), scalar(3)}},
        {"delfo", {chirp(16), scalar(1), scalar(7)}},
        {"modvane", {chirp(16), scalar(2), scalar(16), scalar(0), scalar(5), str("hann")}},
        {"halvor", {chirp(16), str("ckd"), scalar(1), scalar(0.2), scalar(0.2)}},
    };
    for (const Call& c : calls) {
        const long count = call(c.module, 1, c.args).allocations;
        ASSERT_GT(count, 0) << c.module;
        for (long k = 1; k <= count; ++k) {
            SCOPED_TRACE(c.module + ", allocation " + std::to_string(k));
            Options printing;
            printing.fail_alloc = k;
            const Result d = call(c.module, 1, c.args, printing);
            const Result r = call(c.module, 1, c.args, raising(k));
            EXPECT_EQ(r.printed, "");
            EXPECT_EQ(r.misuse, "");
            EXPECT_TRUE(r.warnings.empty());
            const bool client_raised = d.raised && d.printed.empty() && d.zarn.empty();
            if (client_raised) {
                EXPECT_TRUE(r.raised);
                EXPECT_EQ(r.error, d.error);
                EXPECT_EQ(r.error_id, "");
            } else if (!d.printed.empty() || d.raised) {
                EXPECT_TRUE(r.raised);
                EXPECT_EQ(r.error_id.rfind("tfkit:" + c.module + ":", 0), 0u) << r.error_id;
                EXPECT_NE(message_id(r.error.c_str()), std::string("error")) << r.error;
                EXPECT_TRUE(d.printed.find(r.error) != std::string::npos || d.error == r.error)
                    << d.printed << " / " << r.error;
            } else {
                EXPECT_FALSE(r.raised) << r.error;
            }
        }
    }
}
