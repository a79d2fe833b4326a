// The MEX entry point of halvor.
#include "gateway.h"

MEX_ENTRY(halvor)
