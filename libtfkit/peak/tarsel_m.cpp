// tarsel: f = tarsel(x, W, T [, F]), IF estimates every T samples from the peaks of a pseudo
// Wigner-Ville distribution with a W-sample lag window and F-point (at least W) transforms.
#include "messages.h"
#include "peak_args.h"
#include "tarsel.h"

static const PeakRules kRules = {"tarsel", "Window length must be a scalar", 1, "tarsel",
                                 "Memory allocation\tfailed"};

void tarsel_call(const Call& c)
{
    PeakArgs a;
    if (peak_args(kRules, c, &a)) return;
    void* out = make_output(c, static_cast<size_t>(a.count), 1, false);
    c.out->put(c.out->self, 0, out);
    if (!out) {
        // Raised on the client's side by the toolbox's error function, not printed.
        hand_error(*c.ctx, "tarsel_m/mexFunction/plhs[0]: Memory allocation failed");
        return;
    }
    finish_transform_call(c, tarsel_estimate(*c.ctx, a.re, a.im, a.n, output_real(c, out), a.count, a.step, a.window,
                                             a.nfft, a.log2n));
}
