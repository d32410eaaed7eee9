#include "library/records/database_info.h"

DatabaseInfo::DatabaseInfo(std::string newName, std::string newPath, int newYear, bool newImported,
                           std::string newFedId, std::string newCompanyName, int newTestFile)
    : name(std::move(newName)), path(std::move(newPath)), fedId(std::move(newFedId)),
      companyName(std::move(newCompanyName)), testFile(newTestFile), year(newYear), imported(newImported)
{
}
