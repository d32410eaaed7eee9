#pragma once
// The program's message boxes. Callers pass nothing to a box: they fill the
// globals below (texts, kind, layout flags), run one of the long-lived box
// objects with DoModal and read the answer.
//
// DoModal returns 1 for button 1 ("OK" or "Yes"), 2 for button 2 (and Esc)
// and 105 for button 7 ("No"); the box's resultCode holds 1, 2 or 7 for the
// same buttons. The one-shot flags are cleared by the box that reads them;
// kinds, texts and messageWideLayout stay as last set.

#include "platform/ui/dialog.h"

#include <QColor>
#include <QSize>
#include <QString>

namespace lw {

// Kinds of box.
inline constexpr int kMessageInformation = 64;
inline constexpr int kMessageError = 16;
inline constexpr int kMessageQuestion = 32;

// Answers.
inline constexpr int kAnswerButton1 = 1;
inline constexpr int kAnswerButton2 = 2;
inline constexpr int kAnswerButton7 = 7;        // resultCode of "No"
inline constexpr int kModalResultButton7 = 105; // DoModal's code for "No"

// Control ids of the boxes.
inline constexpr int kBoxButton1 = 1;
inline constexpr int kBoxButton2 = 2;
inline constexpr int kBoxButton7 = 7;
inline constexpr int kBoxPrint = 1040;
inline constexpr int kBoxCopy = 2234;
inline constexpr int kBoxIcon = 2235;
inline constexpr int kBoxHeading = 2208;
inline constexpr int kBoxDetail = 2209;
inline constexpr int kBox2Heading = 2288;
inline constexpr int kBox2Detail = 2289;
inline constexpr int kNoteText = 2244;

// Looks shared by the dialogs with a heading, a text, Print and Copy.
inline const QColor kSideButtonColor{0, 146, 224}; // Print and Copy
inline constexpr QSize kBoxIconSize{60, 64};

// --- globals of lwMessageBoxDialog and lwMessageBoxDialog1 -------------------
extern QString messageHeading;
extern QString messageDetail; // empty: the short information layout
extern QString messageCaption;
extern int messageKind;  // 64 information, 16 error, 32 question, else a Yes/No question
extern int messageKind1; // the same for lwMessageBoxDialog1
extern bool messageWideLayout;
// One-shot flags of lwMessageBoxDialog.
extern bool messageLargeInfo;
extern bool messageAltButtons;
extern bool messageErrorPrompt;
extern bool messageErrorYesNo;
extern bool messageTallLayout;
extern bool messageTallOkOnly;
extern bool messageTickIcon;    // shown by plain information and error boxes
extern bool messageRetryPrompt; // an error box with Retry (button 1) and Cancel
// One-shot flag of whichever of the three boxes runs next: its No button (or
// Cancel, in a box without No) is the default and has the focus, so that
// Enter or Space never answers Yes to a question whose Yes deletes a file.
extern bool messageDefaultNo;
// One-shot flags of lwMessageBoxDialog1.
extern bool message1YesNoCancel;
extern bool message1ErrorPrompt;
extern bool message1ErrorYesNo;
extern bool message1AltButtons;

// --- globals of lwMessageBoxDialog2 --------------------------------------------
extern QString messageHeading2;
extern QString messageDetail2;
extern QString messageCaption2;
extern int messageKind2;
extern bool message2LargeInfo;
extern bool message2AltButtons; // Yes, No and Cancel
extern int message2OkLabel;     // 1: button 1 reads "OK" in the plain information box

// --- globals of LWMessage ------------------------------------------------------
extern QString yesNoCaption;
extern QString yesNoText;

void SetMessageBoxText(const QString& caption, const QString& heading, const QString& detail, int kind,
                       int wide);
void SetMessageBoxText1(const QString& caption, const QString& heading, const QString& detail, int kind);
void SetMessageBoxText2(const QString& caption, const QString& heading, const QString& detail, int kind);

// Where a box puts a button: kept where the template has it, hidden, or
// moved to client pixels (70 x 25). A null label keeps the template's.
struct ButtonPlace {
    enum class Mode { Template, Hidden, At };
    Mode mode = Mode::Hidden;
    const char* label = nullptr;
    int x = 0;
    int y = 0;
};

// What a box looks like for one kind and set of flags. Sizes and places are
// pixels; an empty size or rectangle keeps the template's.
struct MessageBoxLayout {
    int icon = 0;
    QSize box;
    QRect heading;
    QRect detail;
    bool detailHidden = false; // also hides Print and Copy
    ButtonPlace button1;
    ButtonPlace button2;
    ButtonPlace button7;
};

// The three box classes share their controls, handlers and layout steps.
class MessageBoxBase : public lw::ui::Dialog {
public:
    int resultCode = 0; // 1, 2 or 7: the last button pressed

    bool OnInitDialog() override;

protected:
    MessageBoxBase(const lw::ui::DialogTemplate& dialogTemplate, int headingId, int detailId);
    // The texts of this class's globals.
    virtual QString Heading() const = 0;
    virtual QString Detail() const = 0;
    virtual QString WindowCaption() const = 0;
    // Chooses the layout and clears the one-shot flags it read.
    virtual MessageBoxLayout TakeLayout() = 0;

private:
    void ApplyLayout(const MessageBoxLayout& layout);
    void PlaceButton(int id, const ButtonPlace& place);
    void Print();
    void Copy();
    QString ControlsText(const char* separator) const;

    int headingId_;
    int detailId_;
};

class lwMessageBoxDialog : public MessageBoxBase {
public:
    lwMessageBoxDialog();

protected:
    QString Heading() const override { return messageHeading; }
    QString Detail() const override { return messageDetail; }
    QString WindowCaption() const override { return messageCaption; }
    MessageBoxLayout TakeLayout() override;
};

class lwMessageBoxDialog1 : public MessageBoxBase {
public:
    lwMessageBoxDialog1();

protected:
    QString Heading() const override { return messageHeading; }
    QString Detail() const override { return messageDetail; }
    QString WindowCaption() const override { return messageCaption; }
    MessageBoxLayout TakeLayout() override;
};

class lwMessageBoxDialog2 : public MessageBoxBase {
public:
    lwMessageBoxDialog2();

protected:
    QString Heading() const override { return messageHeading2; }
    QString Detail() const override { return messageDetail2; }
    QString WindowCaption() const override { return messageCaption2; }
    MessageBoxLayout TakeLayout() override;
};

// The small note box: yesNoCaption and yesNoText, "OK" only; 1 for OK, 2 for Esc.
class LWMessage : public lw::ui::Dialog {
public:
    LWMessage();
    bool OnInitDialog() override;
};

// The long-lived boxes.
extern lwMessageBoxDialog messageBox;       // the general box of all windows
extern lwMessageBoxDialog updateMessageBox; // the update checks
extern lwMessageBoxDialog1 messageBox1;     // database list and start-new-year questions
extern lwMessageBoxDialog2 messageBox2;     // save-before-closing, search and open-database questions
extern LWMessage yesNoMessage;              // the small note box

} // namespace lw
