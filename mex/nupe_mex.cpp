// The MEX entry point of nupe.
#include "gateway.h"

MEX_ENTRY(nupe)
