// nupe: instantaneous frequency at every sample by a recursive-least-squares linear predictor.
//   f = nupe(s, alpha)    alpha: forgetting factor, held in single precision
#include "estimator.h"

static const AdaptiveModule kNupe = {
    "nupe",
    "Forgetting factor 'alpha' must be a real scalar",
    "Forgetting factor 'alpha' must be a non-negative scalar",
    true,
    update_rls,
};

void nupe_call(const Call& c)
{
    adaptive_entry(kNupe, c);
}
