/*
 * Default settings: errors not raised, quiet dump, and block_columns 0, so the block width comes
 * from kClientBlockBytes.
 */
#include "context.h"

tfkit::Settings tfkit::default_settings()
{
    Settings s;
    s.raise_errors = false;
    s.kernel_dump = tfkit::kDumpQuiet;
    s.dump_path = "check.txt";
    s.threads = 0;
    s.block_columns = 0;
    s.whole_matrix = false;
    return s;
}
