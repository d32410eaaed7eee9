#pragma once
// The files no save of the program may take the place of, one list for
// every Save As that writes a file the clerk names (Backup, the e-file's two
// files).

#include <string>

namespace lw {

// Why a save may not take the place of `chosen`, however the path is written
// (a link, "./", a doubled separator); empty when it may. Such a file is the
// company file `companyFile` (the open one; empty: none) or a journal SQLite
// keeps beside it, one of the program's own databases (the application
// databases of this year and the prior one), a copy the program is staging,
// or a company database of the list of databases or of the prior year's
// list (another company's).
std::string ProtectedFileReason(const std::string& chosen, const std::string& companyFile);

inline bool IsProtectedFile(const std::string& chosen, const std::string& companyFile)
{
    return !ProtectedFileReason(chosen, companyFile).empty();
}

} // namespace lw
