#pragma once
// Searches a folder tree the user chooses for the company database files of
// one tax year and lets the user select some of them. The Database Manager
// (mode 1, this year) and Start New Year (mode 2, the prior year) set the
// globals below, run the dialog and read the selection back.

#include "platform/ui/dialog.h"

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace lw {

inline constexpr int kFindDialog = 228;
inline constexpr int kFindButton = 2176;
inline constexpr int kFindYear = 2177;
inline constexpr int kFindExtension = 2178;
inline constexpr int kFindList = 2179;
inline constexpr int kFindAddToList = 2187;

inline constexpr int kFindModeDatabases = 1;
inline constexpr int kFindModePriorYear = 2;

// The tax year searched for; the year edit writes every change back.
extern int searchYear;
// 1 Find Databases, 2 Find Prior Year Databases; other values keep the
// plain title and leave the message captions empty.
extern int findDatabaseMode;
// The selected rows' full paths (UTF-8) in list order, replaced at every
// selection change.
extern std::vector<std::string> foundDatabasePaths;
// The last of them at the last selection change that left a row selected.
extern std::string lastFoundPath;

// The database files of the year below `root`, full UTF-8 paths in visiting
// order: regular files whose extension is exactly ".db" and whose name holds
// the year followed by ".db" (case-sensitive). Year 0 finds nothing. The walk
// never fails: folders it cannot read are passed over, links to folders are
// not followed, and names that are not valid UTF-8 are left out, since their
// text could not name the file again.
std::vector<std::string> findDatabases(const std::filesystem::path& root, int year);

// The title of the dialog and the caption of its messages in a mode; empty
// for a mode that has none.
QString FindModeCaption(int mode);

class FindDatabaseDialog : public lw::ui::Dialog {
public:
    FindDatabaseDialog();
    bool OnInitDialog() override;

private:
    void YearChanged();
    void FindClicked();
    void searchDatabases();
    void SelectionChanged();
    void UpdateButtons();

    bool searchRunning_ = false;
};

} // namespace lw
