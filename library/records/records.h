#pragma once
// Every record class of the library.

#include "library/records/company_ale_info.h"
#include "library/records/company_gen_info.h"
#include "library/records/company_list.h"
#include "library/records/database_info.h"
#include "library/records/efile_info.h"
#include "library/records/efile_totals.h"
#include "library/records/recipient_ale_info.h"
#include "library/records/recipient_gen_info.h"
#include "library/records/user_info.h"
