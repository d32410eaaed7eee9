#pragma once
// Starting the tax year from a prior-year database: for each chosen company
// a company database of the year is created in the year's data folder,
// catalogued, and filled with the company, its employees or recipients, the
// e-file transmitter row and the logins of the prior-year database.
//
// Everything is read from a staging copy of the prior-year file, kept until
// the end and deleted on every way out; the prior-year file itself is never
// opened. The copy must pass SQLite's integrity check before anything is
// created or deleted. The confirmation names every existing database of the
// year that will be replaced, and nothing else is replaced; a new database is
// catalogued only once it is filled.

#include "library/records/database_info.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace lw {

class ImportPriorYear;

// The detail of the confirmation before the start, for the entry, the lines
// of the companies to start (each company with its new file) and the lines
// naming the databases of the year that will be replaced (each "\r\n\t",
// the file and its company).
QString StartConfirmationText(const DatabaseInfo& entry, const std::vector<std::string>& companies,
                              const QString& replacedLines = {});

// Starts the year for the dialog's chosen companies (every company when none
// is chosen). True when every one was started and the last new database
// could be opened again.
bool StartNewYear(ImportPriorYear& dialog, DatabaseInfo entry);

// What tests put in place of the file system's delete, and what runs once a
// new database has been created and opened, before it is filled.
struct StartNewYearHooks {
    std::function<bool(const std::string& path)> removeFile;
    std::function<void(const std::string& path)> newDatabaseOpened;
};
// Empty members restore the defaults.
void SetStartNewYearHooks(StartNewYearHooks hooks);

} // namespace lw
