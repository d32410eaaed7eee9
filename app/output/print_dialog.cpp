#include "app/output/print_dialog.h"

#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/common/text_preview.h"

namespace lw {

using lw::ui::ControlKind;
namespace style = lw::ui::style;

namespace {

const lw::ui::DialogTemplate kPrintNoticeTemplate = {
    280,
    "Larchwell Message",
    403,
    169,
    {
        {lw::ui::IDOK, ControlKind::PushButton, "OK", 333, 148, 50, 14, style::kDefault},
        {kPrintNoticeHeading, ControlKind::Static, kPrintNoticeHeadingText, 74, 12, 278, 16},
        {kPrintNoticeText, ControlKind::Edit, "", 74, 31, 308, 108,
         style::kMultiLine | style::kReadOnly | style::kVScroll | style::kBorder},
        {kPrintNoticeIcon, ControlKind::Icon, "260", 12, 14, 21, 20},
        {kPrintNoticePrint, ControlKind::PushButton, "Print", 10, 58, 50, 14},
        {kPrintNoticeCopy, ControlKind::PushButton, "Copy", 10, 77, 50, 14},
    },
};

constexpr const char* kParagraphs[] = {
    "The orientation must be set before the document is saved. Select the desired orientation in the "
    "printer options for the printer you are using for Reports.",
    " 1. From the Printer, select document type.",
    " 2. Click the Properties button then go to the Layout tab and change the Orientation to Landscape.",
    " 3. Click OK.",
};

// Ends one paragraph and leaves a blank line before the next.
constexpr const char* kParagraphBreak = "\t\r\n \t\r\n";

} // namespace

QString PrintNoticeInstructions()
{
    QString text;
    for (const char* paragraph : kParagraphs) {
        if (!text.isEmpty()) {
            text += QString::fromLatin1(kParagraphBreak);
        }
        text += QString::fromUtf8(paragraph);
    }
    return text;
}

PrintDialog::PrintDialog() : Dialog(kPrintNoticeTemplate)
{
    InstallProgramIcons();
    OnCommand(kPrintNoticePrint, [this] { OnPrintMessage(*this, kPrintNoticeHeading, kPrintNoticeText); });
    OnCommand(kPrintNoticeCopy, [this] { OnCopyMessage(*this, kPrintNoticeHeading, kPrintNoticeText); });
}

bool PrintDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    SetControlFont(kPrintNoticeHeading, lw::ui::MakeFont(QStringLiteral("Arial"), 12));
    SetText(kPrintNoticeText, PrintNoticeInstructions());
    SetIcon(kPrintNoticeIcon, ProgramIcon(kIconInformation, kBoxIconSize));
    SetBackgroundColor(kPrintNoticeText, Qt::white);
    SetTextColor(kPrintNoticePrint, kSideButtonColor);
    SetTextColor(kPrintNoticeCopy, kSideButtonColor);
    return true;
}

} // namespace lw
