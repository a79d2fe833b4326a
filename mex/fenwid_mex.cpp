// The MEX entry point of fenwid.
#include "gateway.h"

MEX_ENTRY(fenwid)
