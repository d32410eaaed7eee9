#pragma once
// The Database Manager's help: a fixed text about company databases, the
// data folder tree and the manager, with Print and Copy.

#include "platform/ui/dialog.h"

#include <string>

namespace lw {

inline constexpr int kHelpDialog = 104;
inline constexpr int kHelpIcon = 2296;
inline constexpr int kHelpHeading = 2205;
inline constexpr int kHelpText = 2203;
inline constexpr int kHelpPrint = 1040;
inline constexpr int kHelpCopy = 2234;

// The help text, every line ended by "\r\n", the last one included.
std::string DatabaseHelpText();

class DBManagerHelpDlg : public lw::ui::Dialog {
public:
    DBManagerHelpDlg();
    bool OnInitDialog() override;
};

} // namespace lw
