// The MEX entry point of delfo.
#include "gateway.h"

MEX_ENTRY(delfo)
