#include "app/common/text_preview.h"

#include "app/common/message_box.h"
#include "app/common/program_icons.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

QString previewText;
QString copiedCaption;

namespace {

const DialogTemplate kPreviewTemplate = {
    109,
    "Print Preview",
    461,
    304,
    {
        {kPreviewClose, ControlKind::PushButton, "Close", 17, 13, 50, 14, style::kDefault},
        {kPreviewPrint, ControlKind::PushButton, "Print", 76, 13, 50, 14},
        {kPreviewText, ControlKind::RichText, "", 17, 30, 430, 267,
         style::kVScroll | style::kHScroll | style::kBorder},
    },
};

const DialogTemplate kCopiedTemplate = {
    110,
    "",
    255,
    86,
    {
        {lw::ui::IDOK, ControlKind::PushButton, "OK", 180, 54, 50, 14, style::kDefault},
        {kCopiedIcon, ControlKind::Icon, "", 14, 14, 21, 20},
        {kCopiedText, ControlKind::Static, "", 62, 14, 186, 28},
    },
    0,
};

ClipboardWriter& Writer()
{
    static ClipboardWriter writer;
    return writer;
}

MessagePrinter& Printer()
{
    static MessagePrinter printer;
    return printer;
}

bool WriteSystemClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text);
    return clipboard->text() == text;
}

} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(const QString& text, lw::ui::Dialog* parent)
    : Dialog(kPreviewTemplate, parent)
{
    previewText = text;
    InstallProgramIcons();
    OnCommand(kPreviewPrint, [this] {
        if (Printer()) {
            Printer()(Window());
        }
    });
}

bool CPrintPreviewDlg::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    // The preview shows the lines as lines, whatever their line ends.
    SetText(kPreviewText, QString(previewText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
}

CSuccessfullMessage::CSuccessfullMessage(const QString& caption, lw::ui::Dialog* parent, bool copied)
    : Dialog(kCopiedTemplate, parent), copied_(copied)
{
    copiedCaption = caption;
    InstallProgramIcons();
}

bool CSuccessfullMessage::OnInitDialog()
{
    SetCaption(copiedCaption);
    SetControlFont(kCopiedText, lw::ui::MakeFont(QStringLiteral("Arial"), 12));
    SetText(kCopiedText, QString::fromUtf8(copied_ ? kCopiedMessage : kCopyFailedMessage));
    SetIcon(kCopiedIcon, ProgramIcon(copied_ ? kIconInformation : kIconError, QSize(64, 64)));
    return true;
}

bool CopyTextToClipboard(const QString& text)
{
    return Writer() ? Writer()(text) : WriteSystemClipboard(text);
}

void SetClipboardWriter(ClipboardWriter writer)
{
    Writer() = std::move(writer);
}

void OnCopyMessage(lw::ui::Dialog& dialog, int headingId, int bodyId)
{
    const bool copied =
        CopyTextToClipboard(dialog.GetText(headingId) + QStringLiteral("\r\n\r\n") + dialog.GetText(bodyId));
    messageCaption = QStringLiteral("Larchwell Message");
    CSuccessfullMessage confirmation(messageCaption, &dialog, copied);
    confirmation.DoModal();
}

void OnPrintMessage(lw::ui::Dialog& dialog, int headingId, int bodyId)
{
    // The printout is made from these two globals, whichever dialog asked.
    messageHeading = dialog.GetText(headingId);
    messageDetail = dialog.GetText(bodyId);
    const QString text =
        QStringLiteral("\r\n\r\n\r\n") + messageHeading + QStringLiteral("\r\n\r\n") + messageDetail;
    CopyTextToClipboard(text);
    CPrintPreviewDlg preview(text, &dialog);
    preview.DoModal();
}

void SetMessagePrinter(MessagePrinter printer)
{
    Printer() = std::move(printer);
}

} // namespace lw
