#pragma once
// The error dialog (one text, OK or Yes/No) and the validation-error list
// (Continue Anyway or Cancel). Both read globals that the caller fills just
// before running them.

#include "library/records/edited_record.h"
#include "platform/ui/dialog.h"

#include <QFont>
#include <QString>
#include <vector>

namespace lw {

inline constexpr int kErrorText = 2236;
inline constexpr int kErrorListHeading = 2372;
inline constexpr int kErrorList = 2182;
inline constexpr int kContinueAnyway = 2183;
// What DoModal of the error list returns for both of its buttons.
inline constexpr int kErrorListEnded = 230;

inline constexpr const char* kEmployeesHeading = "Errors were discovered with the following Employees:";
inline constexpr const char* kEmployersHeading = "Errors were discovered with the following Employers:";
inline constexpr const char* kGeneralErrorsHeading = "The following errors were discovered:";
// A list that holds only names filed without a "?" (by E File or an
// editor): a note, not an error.
inline constexpr const char* kNamesFiledAsCaption = "Names as Filed";
inline constexpr const char* kNamesFiledAsLead = "The e-file writes these names other than they are stored:";

// --- ErrorDialog ---------------------------------------------------------------
extern QString errorCaption;
extern QString errorText;
extern int errorYesNo; // 0: OK only; otherwise Yes and No

// Stores the caption, text and mode of the next errorDialog run; the first
// argument is not used.
void setMessage(const void* ignored, const QString& caption, const QString& text, int yesNo);

// DoModal returns 1 for OK or Yes, 2 for No, Esc or the close box.
class ErrorDialog : public lw::ui::Dialog {
public:
    ErrorDialog();
    bool OnInitDialog() override;
};

extern ErrorDialog errorDialog;

// A save refused because another user saved the record after this editor
// read it: the text names the record (`kind` "employee" or "employer", and
// its name) and says that the editor keeps what was typed. Report shows it
// in the error dialog.
QString ChangedByAnotherUserText(const char* kind, const QString& name);
void ReportChangedByAnotherUser(const char* kind, const QString& name);

// The same for every refusal of a save: changed or deleted by another user,
// or not compared because the stored record could not be read when the
// editor opened it. Empty for a save that was not refused.
QString RefusedSaveText(EditedSave refusal, const char* kind, const QString& name);
void ReportRefusedSave(EditedSave refusal, const char* kind, const QString& name);

// --- FormErrorDialog -------------------------------------------------------------
extern std::vector<QString> validationMessages;
// One flag per import family; 1 heads the list with the Employees or
// Employers heading (Employees first).
extern int FormErrorEmployeesHeading[2];
extern int FormErrorEmployersHeading[2];

// DoModal returns 230 for both buttons; GetResult tells them apart.
class FormErrorDialog : public lw::ui::Dialog {
public:
    FormErrorDialog();
    bool OnInitDialog() override;
    void OnCancel() override;
    // 1 after Continue Anyway, 0 after Cancel.
    int GetResult() const { return resultCode; }
    // A list that tells the clerk something rather than an error (names the
    // e-file writes other than stored, without a "?") opens under the note's
    // caption and lead line; a list with any error in it keeps the error
    // list's. Holds for the next run only: a list kept for the program's
    // life (an editor's) shows its errors as errors again the run after.
    void ShowAsNamesFiledNote() { asNote_ = true; }
    // A list of what nothing may go on with: Continue Anyway is greyed.
    void RefuseContinue() { refuseContinue_ = true; }

    int resultCode = 0;

private:
    bool asNote_ = false;
    bool refuseContinue_ = false;
};

// One line of a message of the error list as it is drawn: where it starts
// and the text it holds.
struct ListedLine {
    qreal left;
    QString text;
};

// The lines of one message of the error list laid out `width` pixels wide
// in `font`, wrapped at word breaks. Each line after the first starts a
// hanging indent right of the message's own first word, so that the rest of
// a wrapped message never reads as a message of its own.
std::vector<ListedLine> ErrorListLines(const QString& message, const QFont& font, qreal width);

} // namespace lw
