// The MEX entry point of yeskel.
#include "gateway.h"

MEX_ENTRY(yeskel)
