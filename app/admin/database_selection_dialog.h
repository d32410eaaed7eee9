#pragma once
// The Open Database dialog: the catalogued databases by name, the open one
// marked "* ", the recent one (else the marked one) selected when it opens.
// The main window reads selectedDatabase after the run and opens it; an empty
// entry sends it to the Database Manager.

#include "library/records/database_info.h"
#include "platform/ui/dialog.h"

#include <vector>

class QObject;

namespace lw {

inline constexpr int kOpenDatabaseDialog = 150;
inline constexpr int kOpenDatabaseTitle = 2265;
inline constexpr int kOpenDatabaseList = 2167;
inline constexpr int kOpenDatabasePath = 1074;

inline constexpr const char* kOpenDatabaseMissingHeading = "Unable to locate the selected database.";

class DatabaseSelectionDialog : public lw::ui::Dialog {
public:
    DatabaseSelectionDialog();
    ~DatabaseSelectionDialog() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The chosen entry; empty when no row is selected and after Cancel.
    DatabaseInfo selectedDatabase;

    // The two-character marker and the name, as a row shows an entry.
    static QString RowText(const DatabaseInfo& entry, bool marked);

private:

    void FillList();
    void UpdateSelection(int index);
    void Clicked(int index);

    std::vector<DatabaseInfo> entries_;
    int selectedIndex_ = -1;
    bool selectedFileExists_ = false;
    bool userHasClicked_ = false;
};

} // namespace lw
