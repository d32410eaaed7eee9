#pragma once
// The stamp of what the open company database holds (content_stamp.h of the records).

#include "library/records/content_stamp.h"
#include "library/records/lw_export.h"

LW_API CompanyContentStamp GetCompanyContentStamp();
