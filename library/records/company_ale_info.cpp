#include "library/records/company_ale_info.h"

CompanyALEInfo::CompanyALEInfo() = default;
CompanyALEInfo::~CompanyALEInfo() = default;
