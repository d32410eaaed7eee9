#pragma once
// The search of every catalogued company database for an employer's name,
// which the main window's New Employer check and the employer imports share.

#include <string>

namespace lw {

// Looks for an employer of exactly that name (same bytes) in every catalogued
// database that is not a test-file database, reading each file on its own;
// the open company database is not touched. True with the database's name
// when found; false with an empty name otherwise, and false with the name
// untouched when the application database is closed.
bool FindCompanyAcrossDatabases(const std::string& companyName, std::string& databaseName);

} // namespace lw
