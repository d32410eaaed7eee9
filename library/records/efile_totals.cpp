#include "library/records/efile_totals.h"

EFileTotals::EFileTotals() = default;
