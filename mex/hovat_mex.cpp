// The MEX entry point of hovat.
#include "gateway.h"

MEX_ENTRY(hovat)
