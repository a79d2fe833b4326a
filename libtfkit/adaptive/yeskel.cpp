// yeskel: instantaneous frequency at every sample by a least-mean-squares linear predictor.
//   f = yeskel(s, mu)    mu: step size
#include "estimator.h"

static const AdaptiveModule kYeskel = {
    "yeskel",
    "Forgetting factor 'mu' must be a real scalar",
    "Forgetting factor 'mu' must be a non-negative scalar",
    false,
    update_lms,
};

void yeskel_call(const Call& c)
{
    adaptive_entry(kYeskel, c);
}
