#pragma once
// The Open Database dialog: the catalogued databases by name, the open one
// marked "* ", the recent one (else the marked one) selected when it opens.
// Open (or a double click on a row) ends it with IDOK and a selected entry
// whose file exists; Cancel, Escape and the close box end it with IDCANCEL
// and an empty entry, and the main window then opens nothing.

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

    // The chosen entry; empty after Cancel.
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
