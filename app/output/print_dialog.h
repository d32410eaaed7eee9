#pragma once
// The notice shown before the forms print: the form pages are landscape
// sheets and the printer is not turned by the program, so the user is asked
// to set the printer to landscape and told how. However it is closed, the
// printing goes on.

#include "platform/ui/dialog.h"

namespace lw {

inline constexpr int kPrintNoticeHeading = 2292;
inline constexpr int kPrintNoticeText = 2293;
inline constexpr int kPrintNoticeIcon = 2294;
inline constexpr int kPrintNoticePrint = 1040;
inline constexpr int kPrintNoticeCopy = 2234;

inline constexpr const char* kPrintNoticeHeadingText =
    "Please Save/Print the document in Landscape Orientation.";

// The instructions, paragraphs separated by a blank line.
QString PrintNoticeInstructions();

class PrintDialog : public lw::ui::Dialog {
public:
    PrintDialog();
    bool OnInitDialog() override;
};

} // namespace lw
