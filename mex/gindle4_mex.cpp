// The MEX entry point of gindle4.
#include "gateway.h"

MEX_ENTRY(gindle4)
