#pragma once
// The business names an employer holds that the filing writes without a "?"
// ending a word ("Caf? Bistro" as "Caf Bistro"), told before an e-file files
// them, for the clerk may never have seen them written so.

#include "library/records/company_ale_info.h"
#include "library/records/company_gen_info.h"

#include <QString>
#include <vector>

namespace lw {

// One line for each such name, as the employer editor's list words it: the
// field's name and the name as it will be filed.
std::vector<QString> NamesFiledAs(const CompanyGENInfo& filer);
std::vector<QString> NamesFiledAs(const CompanyALEInfo& employer);

} // namespace lw
