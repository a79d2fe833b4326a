// The MEX entry point of modvane.
#include "gateway.h"

MEX_ENTRY(modvane)
