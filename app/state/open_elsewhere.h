#pragma once
// What the program says about a company file that another copy of it has
// open: before it replaces the file, and when a save fails because the file
// it has open was replaced.

#include <QString>
#include <string>

namespace lw {

inline constexpr const char* kOpenElsewhereHeading = "Another program has this database open.";
inline constexpr const char* kReplacedFileHeading = "This database's file was replaced.";

// Before the company file at `path` is replaced or removed: when another
// program has it open, the user is told and asked whether to go on anyway,
// No being the default. True when nobody else has it open or the user chose
// Yes.
bool ReplaceGoesOn(const std::string& path, const QString& caption);

// What a refused save or import says when the open company database's file
// was replaced or removed meanwhile; empty when it was not.
QString ReplacedFileText();

// `generic`, or the text above in its place when the file was replaced.
QString StoreRefusalText(const char* generic);

} // namespace lw
