#pragma once
// The prompt in which the user types a database's new name. The Database
// Manager sets renameCurrentName, runs the prompt and reads resultCode and
// renameNewName; checking the name and renaming belong to the manager.

#include "platform/ui/dialog.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr int kRenameDialog = 226;
inline constexpr int kRenameNewName = 2175;
inline constexpr int kRenameMaxLength = 60;

// The text the prompt opens with.
extern QString renameCurrentName;
// The edit's text when the prompt ended, as typed (UTF-8, not trimmed);
// emptied each time the prompt opens.
extern std::string renameNewName;

class RenameDatabase : public lw::ui::Dialog {
public:
    RenameDatabase();
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int resultCode = 0; // 1 after OK, 2 after Cancel

private:
    void NameChanged();
};

} // namespace lw
