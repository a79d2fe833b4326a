// The MEX entry point of tarsel.
#include "gateway.h"

MEX_ENTRY(tarsel)
