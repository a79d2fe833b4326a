// The modules that split their work over threads give the same bits on one thread and on three,
// for real and complex signals, at sizes whose ranges come out uneven.
#include <cmath>
#include <string>
#include <vector>

#include "sweep.h"

using namespace mexhost;

namespace {

Array chirp(size_t n, bool complex)
{
    std::vector<double> re(n), im(n);
    for (size_t i = 0; i < n; ++i) {
        const double phase = 0.0003 * static_cast<double>(i * i) + 0.1 * static_cast<double>(i);
        re[i] = std::cos(phase);
        im[i] = std::sin(phase);
    }
    if (!complex) return column(re);
    Array a = column(re);
    a.complex = true;
    a.im = im;
    return a;
}

struct ThreadCase {
    const char* module;
    std::vector<Array> rest;  // the arguments after the signal
    size_t n;
};

}  // namespace

TEST(Threads, OneThreadAndThreeGiveTheSameBits)
{
    const ThreadCase cases[] = {
        {"tarsel", {scalar(127), scalar(1)}, 3301},
        {"hovat", {scalar(127), scalar(1)}, 3301},
        {"gindle4", {scalar(63), scalar(1)}, 3301},
        {"delfo", {scalar(1), scalar(201)}, 3301},
        {"delfo", {scalar(3), scalar(61)}, 1000},
        {"modvane", {scalar(1), scalar(1024), scalar(0)}, 1000},
        {"modvane", {scalar(1), scalar(1024), scalar(1), scalar(31), str("hann")}, 1000},
        {"halvor", {str("ckd"), scalar(1), scalar(0.1), scalar(0.05)}, 1301},
        {"halvor", {str("csk"), scalar(1), scalar(0.08)}, 1301},
        // Two terms whose supports overlap: the later one wins there on any split of the lags.
        {"halvor", {str("mfk"), scalar(1), row({0, 30}), row({0.2, 0.12}), row({0.05, 0.1})}, 1301},
    };
    for (const ThreadCase& c : cases)
        for (bool complex : {false, true}) {
            SCOPED_TRACE(std::string(c.module) + (complex ? " complex" : " real") + " N=" + std::to_string(c.n));
            std::vector<Array> args = {chirp(c.n, complex)};
            args.insert(args.end(), c.rest.begin(), c.rest.end());
            Options one, three;
            one.env = {{"TFKIT_THREADS", "1"}, {"TFKIT_KERNEL_DUMP", "0"}};
            three.env = {{"TFKIT_THREADS", "3"}, {"TFKIT_KERNEL_DUMP", "0"}};
            const Result a = call(c.module, 1, args, one), b = call(c.module, 1, args, three);
            ASSERT_TRUE(a.assigned[0] && b.assigned[0]);
            EXPECT_EQ(a.printed, b.printed);
            EXPECT_EQ(b.misuse, "");
            ASSERT_EQ(a.out().re.size(), b.out().re.size());
            for (size_t i = 0; i < a.out().re.size(); ++i) {
                ASSERT_TRUE(same_bits(a.out().re[i], b.out().re[i])) << "element " << i;
                if (a.out().complex) {
                    ASSERT_TRUE(same_bits(a.out().im[i], b.out().im[i])) << "element " << i;
                }
            }
        }
}
