#pragma once
// The database manager as far as the main window needs it: the catalogue of
// company databases, one row per entry, and Open Database for the chosen one.
// Renaming, moving, adding and finding databases come with the full manager.

#include "library/records/database_info.h"
#include "platform/ui/dialog.h"

#include <vector>

namespace lw {

namespace database_manager {
inline constexpr int kDialogId = 152;
inline constexpr int kList = 2166;
} // namespace database_manager

class DatabaseManager : public ui::Dialog {
public:
    DatabaseManager();

    bool OnInitDialog() override;

    // 1 after Open Database, -1 otherwise.
    int openRequested = -1;
    // The entry to open; empty when the manager was closed without a choice.
    DatabaseInfo selectedEntry;

private:
    void OnOpen();
    void OnCloseManager();

    std::vector<DatabaseInfo> entries_;
};

} // namespace lw
