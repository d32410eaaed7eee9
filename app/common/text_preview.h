#pragma once
// The read-only preview of a message with its Print button, the box that
// confirms a copy, and the clipboard routine behind every Copy button.

#include "platform/ui/dialog.h"

#include <QString>
#include <functional>

namespace lw {

inline constexpr int kPreviewClose = 2;
inline constexpr int kPreviewPrint = 1;
inline constexpr int kPreviewText = 2300;
inline constexpr int kCopiedIcon = 2301;
inline constexpr int kCopiedText = 2302;

inline constexpr const char* kCopiedMessage = "Message successfully copied.";
inline constexpr const char* kCopyFailedMessage = "The message could not be copied to the clipboard.";

extern QString previewText;   // the text of the open preview
extern QString copiedCaption; // the caption of the open confirmation

// Shows `text`; its Print prints messageHeading and messageDetail, which the
// caller sets beforehand, through the message printer. Close or Esc ends it.
class CPrintPreviewDlg : public lw::ui::Dialog {
public:
    CPrintPreviewDlg(const QString& text, lw::ui::Dialog* parent);
    bool OnInitDialog() override;
};

// Confirms a copy; when the copy failed it says so instead.
class CSuccessfullMessage : public lw::ui::Dialog {
public:
    CSuccessfullMessage(const QString& caption, lw::ui::Dialog* parent, bool copied = true);
    bool OnInitDialog() override;

private:
    bool copied_;
};

// Replaces the clipboard's contents with the text; false when the clipboard
// did not take it.
bool CopyTextToClipboard(const QString& text);

// The Copy command of text dialogs that are not message boxes: heading, an
// empty line and body go to the clipboard, then the confirmation shows with
// the caption "Larchwell Message" (left in messageCaption).
void OnCopyMessage(lw::ui::Dialog& dialog, int headingId, int bodyId);

// The Print command of a dialog with a heading and a text: both become the
// current message, and three line breaks, the heading, two line breaks and
// the text go to the clipboard and to the preview, whose Print prints them.
void OnPrintMessage(lw::ui::Dialog& dialog, int headingId, int bodyId);

// Tests replace the clipboard to see a failed copy; null restores it.
using ClipboardWriter = std::function<bool(const QString&)>;
void SetClipboardWriter(ClipboardWriter writer);

// What the preview's Print does. Printing belongs to the output, above
// these dialogs, which installs it at start; until then Print does nothing.
using MessagePrinter = std::function<void(QWidget* window)>;
void SetMessagePrinter(MessagePrinter printer);

} // namespace lw
