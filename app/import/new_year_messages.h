#pragma once
// The messages of Start New Year: its dialog's (P1 to P7) and its
// procedure's (S0 to S7), one table each, shown through the program's
// message boxes with the caption of the dialog. A text's "%1".."%9" take the
// arguments given when it is shown, in one pass, so that an argument (a
// path) is never read as a placeholder itself.

#include <QString>
#include <QStringList>

namespace lw {

inline constexpr const char* kNewYearCaption = "Start New Year (Import from Prior Year)";

// How a message box lays out its buttons.
enum class NewYearLayout {
    Plain,     // the kind's own buttons: OK, or Yes and No for a question
    Warning,   // the error warning with OK only
    YesNo,     // the tall box with Yes and No
    YesNoWide, // the same, wider
    LargeOk,   // the largest box with OK only
    Box1YesNo, // the second box's error question: Yes (1) and No (7)
};

struct NewYearMessage {
    int kind;
    NewYearLayout layout;
    const char* heading;
    const char* detail;
    // No is the default button: a question whose Yes deletes a database, or
    // starts the new year (which may delete them), is not answered by Enter.
    bool defaultNo = false;
};

// The dialog's messages.
enum class PriorYearMessageId { P1, P2, P3, P4, P5, P6, P7 };
const NewYearMessage& PriorYearMessage(PriorYearMessageId id);

// The procedure's messages; S4's detail is built by StartConfirmationText.
// The next two say that the user cancelled the start: before any database
// was made, or after some were; the last that a staging copy (the start's,
// or the dialog's of a file added to the list) failed on a full disk.
// clang-format off
enum class StartMessageId {
    S0, S1, S2, S3, S4, S5, S6, S7, CancelledBeforeAny, CancelledPartway, StagingDiskFull
};
// clang-format on
const NewYearMessage& StartMessage(StartMessageId id);

// The text with each "%N" replaced by argument N (from 1); a placeholder
// without an argument stays as it is.
QString FillPlaceholders(const QString& text, const QStringList& arguments);

// Shows the message and returns the box's answer: 1 for OK or Yes, 2 for
// No on the general box, 7 for No on the second box.
int ShowNewYearMessage(const NewYearMessage& message, const QStringList& arguments = {});
// The same with a detail built by the caller.
int ShowNewYearMessage(const NewYearMessage& message, const QStringList& arguments, const QString& detail);

} // namespace lw
