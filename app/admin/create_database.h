#pragma once
// The Create Database dialog: asks for the name and folder of a new company
// database, creates the file "<name> 2025.db" in the year folder of a data
// folder tree, catalogues it and leaves its entry in `newDatabaseInfo`. The
// caller reads `resultCode` (2 after Cancel) before it uses that entry.

#include "platform/ui/dialog.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr int kCreateDialog = 146;
inline constexpr int kCreateName = 1061;
inline constexpr int kCreateYear = 1062;
inline constexpr int kCreateDirectory = 1063;
inline constexpr int kCreatePath = 1064;
inline constexpr int kCreateChooseDirectory = 1066;
inline constexpr int kCreateButton = 1060;
inline constexpr int kCreateNameLimit = 60;

// The names the New Employer commands use.
namespace create_database {
inline constexpr int kDialogId = kCreateDialog;
inline constexpr int kName = kCreateName;
inline constexpr int kCreate = kCreateButton;
inline constexpr int kNameLimit = kCreateNameLimit;
// The result code after Cancel.
inline constexpr int kCancelled = 2;
} // namespace create_database

inline constexpr const char* kCreateCaption = "Create Database";
inline constexpr const char* kProposedDatabaseName = "Larchwell 1095 Database";

class CreateDatabase : public lw::ui::Dialog {
public:
    CreateDatabase();
    bool OnInitDialog() override;
    void OnCancel() override;

    // -1 while the dialog runs and after Create, 2 after Cancel.
    int resultCode = -1;

    void InitFields();

private:
    void NameChanged();
    // Every command first shows the path of the name as typed.
    QString TypedName();
    void OnChooseDirectory();
    void OnCreate();
    bool CreateChecked(const std::string& name, const std::string& path);

    std::string directory_; // the year folder, ending with "/"
    bool chooserOpen_ = false;
};

} // namespace lw
