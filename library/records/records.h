#pragma once
// Every record class of the library.

#include "library/records/company_gen_info.h"
#include "library/records/company_list.h"
#include "library/records/database_info.h"
#include "library/records/user_info.h"
