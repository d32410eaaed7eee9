#pragma once
// The Create Database dialog as far as the New Employer commands need it: a
// name, checked like every database name, becomes "<name> 2025.db" in the
// year folder, catalogued and left in newDatabaseInfo. The choice of folder
// comes with the full dialog.

#include "platform/ui/dialog.h"

namespace lw {

namespace create_database {
inline constexpr int kDialogId = 146;
inline constexpr int kName = 1061;
inline constexpr int kCreate = 1060;
inline constexpr int kNameLimit = 60;
// The result code after Cancel.
inline constexpr int kCancelled = 2;
} // namespace create_database

class CreateDatabase : public ui::Dialog {
public:
    CreateDatabase();

    bool OnInitDialog() override;

    // -1 while the dialog runs and after Create, 2 after Cancel.
    int resultCode = -1;

private:
    void OnCreate();
    void OnCancelButton();
};

} // namespace lw
