// The instantaneous frequency (IF) of a noisy linear chirp, estimated with tarsel and read off
// a compact-kernel distribution (halvor_ckd). tfkit's frequencies are in cycles per sample:
// times fs for Hz.
#include <tfkit/tfkit.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Errors and warnings go to stderr.
void print_message(void*, const tfkit::Message* m)
{
    std::fprintf(stderr, "%s: %s (%s)\n", tfkit::is_error(m->channel) ? "error" : "warning", m->msg, m->id);
}

// A result that gives its memory back when it goes out of scope.
struct Result {
    const tfkit::Context& ctx;
    tfkit::Matrix m{};
    ~Result() { tfkit::release(ctx, &m); }
};

}  // namespace

int main()
{
    const double fs = 8000;             // Hz
    const int n = 1024;                 // samples
    const double f0 = 0.05, f1 = 0.35;  // cycles per sample: 400 Hz up to 2800 Hz
    auto true_if = [&](double k) { return f0 + (f1 - f0) * k / n; };

    const tfkit::Context ctx = tfkit::heap_context(tfkit::Reporter{nullptr, print_message});

    // The signal: a real linear chirp plus white noise from a fixed seed.
    Result x{ctx};
    if (tfkit::fenwid(ctx, tfkit::Law::lin, f0, f1, n, true, 0, &x.m) != tfkit::kDone) return 1;
    std::mt19937 gen(2024);
    std::normal_distribution<double> noise(0.0, 0.3);
    for (int k = 0; k < n; ++k) x.m.re[k] += noise(gen);

    // One IF estimate every `step` samples: element i belongs to sample i*step. Near the ends
    // the lag window runs off the signal, so the error is measured away from them.
    const int window = 127, step = 4;
    Result f{ctx};
    if (tfkit::tarsel(ctx, tfkit::signal(x.m), window, step, 0, &f.m) != tfkit::kDone) return 1;
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < f.m.rows; ++i) {
        const double k = static_cast<double>(i) * step;
        if (k < window / 2 || k >= n - window / 2) continue;
        const double err_hz = (f.m.re[i] - true_if(k)) * fs;
        sum += err_hz * err_hz;
        ++count;
    }
    std::printf("tarsel: %zu estimates, RMS error %.1f Hz over %d of them\n", f.m.rows, std::sqrt(sum / count),
                count);

    // The distribution of 256 samples from the middle: P-by-256 (P = 256), row r is frequency
    // r/(2P), column j is centred on sample j-1 of the piece.
    const int start = 384, len = 256;
    const tfkit::Signal piece = {x.m.re + start, nullptr, static_cast<size_t>(len)};
    Result tfd{ctx};
    if (tfkit::halvor_ckd(ctx, piece, 1.0, 0.1, 0.05, &tfd.m) != tfkit::kDone) return 1;
    const size_t col = tfd.m.cols / 2;
    const double* column = tfd.m.re + col * tfd.m.rows;
    size_t peak = 0;
    for (size_t r = 1; r < tfd.m.rows; ++r)
        if (column[r] > column[peak]) peak = r;
    const double peak_hz = static_cast<double>(peak) / (2.0 * static_cast<double>(tfd.m.rows)) * fs;
    const double centre = start + static_cast<double>(col) - 1;
    std::printf("halvor_ckd: %zu x %zu, column %zu peaks at %.1f Hz (true IF %.1f Hz)\n", tfd.m.rows, tfd.m.cols, col,
                peak_hz, true_if(centre) * fs);
    return 0;
}
