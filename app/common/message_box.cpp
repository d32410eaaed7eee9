/*
 * Builds the program's message boxes from globals rather than arguments: a caller sets texts with
 * a SetMessageBoxText function and any flags, then runs a long-lived box with DoModal.
 * MessageBoxBase wires buttons 1, 2 and 7 and Print and Copy in its constructor, and in
 * OnInitDialog fills the texts, takes a MessageBoxLayout from the subclass's TakeLayout, applies
 * it and then handles messageDefaultNo. Each TakeLayout picks a row from its kind and one-shot
 * flags and clears those flags, so they count for one showing only. LWMessage is a separate fixed
 * note box that reads only yesNoCaption and yesNoText.
 */
#include "app/common/message_box.h"

#include "app/common/program_icons.h"
#include "app/common/text_preview.h"

#include <algorithm>
#include <utility>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;
namespace window_style = lw::ui::window_style;

// SetMessageBoxText and SetMessageBoxText1 both write these three, so lwMessageBoxDialog and
// lwMessageBoxDialog1 show whichever texts either setter wrote last.
QString messageHeading;
QString messageDetail;
QString messageCaption;
int messageKind = kMessageInformation;
int messageKind1 = kMessageInformation;
// Read only by lwMessageBoxDialog::TakeLayout and never cleared there, so a wide layout stays
// asked for until SetMessageBoxText is called again.
bool messageWideLayout = false;
bool messageLargeInfo = false;
bool messageAltButtons = false;
bool messageErrorPrompt = false;
bool messageErrorYesNo = false;
bool messageRetryPrompt = false;
bool messageTallLayout = false;
bool messageTallOkOnly = false;
bool messageTickIcon = false;
// OnInitDialog clears it on every showing of any MessageBoxBase box, even when neither No nor
// Cancel is visible to take the default.
bool messageDefaultNo = false;
bool message1YesNoCancel = false;
bool message1ErrorPrompt = false;
bool message1ErrorYesNo = false;
bool message1AltButtons = false;
QString messageHeading2;
QString messageDetail2;
QString messageCaption2;
int messageKind2 = kMessageInformation;
bool message2LargeInfo = false;
bool message2AltButtons = false;
// Cleared only by the plain information branch of lwMessageBoxDialog2::TakeLayout; a box of
// another kind or layout leaves it set for a later one.
int message2OkLabel = 0;
QString yesNoCaption;
QString yesNoText;

namespace {

constexpr unsigned kDetailStyle = style::kMultiLine | style::kReadOnly | style::kVScroll | style::kBorder;
// Sizing border and caption, no close box: a box ends through its buttons.
constexpr unsigned kBoxWindow = window_style::kSizing;

// Buttons 7, 1 and 2 stand left to right with button 1 the default; Keep rows leave them there, At
// rows move them.
const DialogTemplate kGeneralBox = {
    105,
    "",
    419,
    134,
    {
        {kBoxButton1, ControlKind::PushButton, "OK", 289, 100, 50, 14, style::kDefault},
        {kBoxButton2, ControlKind::PushButton, "No", 348, 100, 50, 14},
        {kBoxButton7, ControlKind::PushButton, "No", 230, 100, 50, 14},
        {kBoxDetail, ControlKind::Edit, "", 79, 32, 320, 64, kDetailStyle},
        {kBoxHeading, ControlKind::Static, "", 79, 13, 326, 15},
        {kBoxIcon, ControlKind::Icon, "", 15, 14, 21, 20},
        {kBoxPrint, ControlKind::PushButton, "Print", 16, 65, 50, 14},
        {kBoxCopy, ControlKind::PushButton, "Copy", 16, 84, 50, 14},
    },
    kBoxWindow,
};

// Here button 7 is the default and button 2 reads "Cancel", so Question() in this box shows Yes
// and Cancel where kGeneralBox shows Yes and No.
const DialogTemplate kQuestionBox = {
    272,
    "",
    423,
    132,
    {
        {kBoxButton7, ControlKind::PushButton, "No", 301, 100, 50, 14, style::kDefault},
        {kBoxButton1, ControlKind::PushButton, "Yes", 244, 100, 50, 14},
        {kBoxButton2, ControlKind::PushButton, "Cancel", 356, 100, 50, 14},
        {kBoxDetail, ControlKind::Edit, "", 79, 32, 325, 64, kDetailStyle},
        {kBoxHeading, ControlKind::Static, "", 79, 13, 329, 15},
        {kBoxIcon, ControlKind::Icon, "", 15, 14, 20, 20},
        {kBoxPrint, ControlKind::PushButton, "Print", 17, 67, 50, 14},
        {kBoxCopy, ControlKind::PushButton, "Copy", 17, 85, 50, 14},
    },
    kBoxWindow,
};

// The same controls as kQuestionBox, but button 1 is the default and the heading and detail have
// their own ids, which lwMessageBoxDialog2 hands to MessageBoxBase.
const DialogTemplate kSaveQuestionBox = {
    274,
    "",
    425,
    131,
    {
        {kBoxButton1, ControlKind::PushButton, "Yes", 251, 100, 50, 14, style::kDefault},
        {kBoxButton7, ControlKind::PushButton, "No", 303, 100, 50, 14},
        {kBoxButton2, ControlKind::PushButton, "Cancel", 356, 100, 50, 14},
        {kBox2Detail, ControlKind::Edit, "", 77, 32, 325, 64, kDetailStyle},
        {kBox2Heading, ControlKind::Static, "", 77, 13, 329, 15},
        {kBoxIcon, ControlKind::Icon, "", 13, 14, 20, 20},
        {kBoxPrint, ControlKind::PushButton, "Print", 17, 66, 50, 14},
        {kBoxCopy, ControlKind::PushButton, "Copy", 17, 86, 50, 14},
    },
    kBoxWindow,
};

// No sizing style, Print or Copy; its icon has no id, so nothing changes it, and LWMessage moves
// button 1 and hides button 2.
const DialogTemplate kNoteBox = {
    264,
    "",
    371,
    109,
    {
        {kBoxButton1, ControlKind::PushButton, "OK", 184, 78, 50, 14, style::kDefault},
        {kBoxButton2, ControlKind::PushButton, "No", 247, 77, 50, 14},
        {kNoteText, ControlKind::Static, "", 85, 20, 279, 46},
        {lw::ui::kNoId, ControlKind::Icon, "128", 17, 23, 20, 20},
    },
};

// Every button placed by At gets this size; the heading's right edge stays kHeadingMargin inside
// the client area.
constexpr QSize kButtonSize(70, 25);
constexpr int kHeadingMargin = 12;

// --- the rows of the layout tables -----------------------------------------

using Mode = ButtonPlace::Mode;
constexpr ButtonPlace kHide{};
constexpr ButtonPlace At(const char* label, int x, int y)
{
    return {Mode::At, label, x, y};
}
constexpr ButtonPlace Keep(const char* label = nullptr)
{
    return {Mode::Template, label, 0, 0};
}

MessageBoxLayout LargeInfoAlt(const char* label1)
{
    return {kIconInformation, {580, 370}, {}, {120, 50, 405, 210}, false, At(label1, 460, 280), kHide, kHide};
}

MessageBoxLayout LargeInfo(const char* label1)
{
    return {kIconInformation,       {630, 300}, {}, {120, 50, 455, 155}, false, At(label1, 415, 220),
            At("Cancel", 500, 220), kHide};
}

// The one row with detailHidden set: detail, Print and Copy go, and only the heading and button 1
// remain.
MessageBoxLayout ShortInfo(const char* label1)
{
    return {kIconInformation, {430, 170}, {130, 35, 300, 25}, {}, true, At(label1, 290, 85), kHide, kHide};
}

MessageBoxLayout WideInfo(int icon)
{
    return {icon,  {755, 250}, {120, 18, 600, 30}, {120, 50, 600, 100}, false, At("OK", 640, 170),
            kHide, kHide};
}

MessageBoxLayout Plain(int icon, const char* label1)
{
    return {icon, {}, {}, {}, false, At(label1, 495, 170), kHide, kHide};
}

// Traced: (false, false, any) gives OK alone at 460; (true, false, true) Yes on button 1 and No on
// button 7; (true, false, false) Yes and No on button 2; (any, true, any) button 1 and Cancel on
// button 2, noOnButton7 then having no effect.
MessageBoxLayout ErrorPrompt(bool yesNo, bool altButtons, bool noOnButton7)
{
    MessageBoxLayout layout{kIconError, {580, 280}, {}, {120, 50, 415, 130}, false, kHide, kHide, kHide};
    if (yesNo || altButtons) {
        layout.button1 = At(yesNo ? "Yes" : "OK", 380, 200);
        if (noOnButton7 && !altButtons) {
            layout.button7 = At("No", 460, 200);
        } else {
            layout.button2 = At(altButtons ? "Cancel" : "No", 460, 200);
        }
    } else {
        layout.button1 = At("OK", 460, 200);
    }
    return layout;
}

// OK and Cancel from ErrorPrompt with button 1 relabelled, so Retry answers 1 and Cancel 2.
MessageBoxLayout RetryPrompt()
{
    MessageBoxLayout layout = ErrorPrompt(false, true, false);
    layout.button1.label = "Retry";
    return layout;
}

MessageBoxLayout TallOkOnly()
{
    return {kIconError, {630, 330}, {}, {120, 50, 470, 180}, false, At("OK", 520, 250), kHide, kHide};
}

// No stands on button 2 in both tall rows, so it returns 2, not 105.
MessageBoxLayout TallWide(int icon)
{
    return {icon,  {730, 400},          {120, 18, 570, 30}, {120, 50, 580, 240},
            false, At("Yes", 550, 300), At("No", 630, 300), kHide};
}

MessageBoxLayout Tall(int icon)
{
    return {icon, {630, 400}, {}, {120, 50, 470, 240}, false, At("Yes", 420, 300), At("No", 500, 300), kHide};
}

// No sits on button 7 between Yes and Cancel, so DoModal gives 1, 105 or 2 from left to right.
MessageBoxLayout ThreeButtons(int icon)
{
    return {icon, {}, {}, {}, false, At("Yes", 330, 165), At("Cancel", 490, 165), At("No", 410, 165)};
}

MessageBoxLayout Question()
{
    return {kIconQuestion, {}, {}, {}, false, Keep("Yes"), Keep(), kHide};
}

// The rows that may show the tick; the box clears the flag whichever row it took.
int TickOr(int otherwise)
{
    return messageTickIcon ? kIconTick : otherwise;
}

} // namespace

// Only wide == 1 asks for the wide layout; any other value clears it.
void SetMessageBoxText(const QString& caption, const QString& heading, const QString& detail, int kind,
                       int wide)
{
    messageKind = kind;
    messageHeading = heading;
    messageDetail = detail;
    messageCaption = caption;
    messageWideLayout = wide == 1;
}

void SetMessageBoxText1(const QString& caption, const QString& heading, const QString& detail, int kind)
{
    messageKind1 = kind;
    messageHeading = heading;
    messageDetail = detail;
    messageCaption = caption;
}

void SetMessageBoxText2(const QString& caption, const QString& heading, const QString& detail, int kind)
{
    messageKind2 = kind;
    messageHeading2 = heading;
    messageDetail2 = detail;
    messageCaption2 = caption;
}

// --- the shared box ------------------------------------------------------------

MessageBoxBase::MessageBoxBase(const DialogTemplate& dialogTemplate, int headingId, int detailId)
    : Dialog(dialogTemplate), headingId_(headingId), detailId_(detailId)
{
    InstallProgramIcons();
    // resultCode is written before the dialog ends and nothing here resets it, so after a run it
    // holds the last button pressed.
    OnCommand(kBoxButton1, [this] {
        resultCode = kAnswerButton1;
        OnOK();
    });
    OnCommand(kBoxButton2, [this] {
        resultCode = kAnswerButton2;
        EndDialog(lw::ui::IDCANCEL);
    });
    OnCommand(kBoxButton7, [this] {
        resultCode = kAnswerButton7;
        EndDialog(kModalResultButton7);
    });
    OnCommand(kBoxPrint, [this] { Print(); });
    OnCommand(kBoxCopy, [this] { Copy(); });
}

bool MessageBoxBase::OnInitDialog()
{
    SetControlFont(headingId_, lw::ui::MakeFont(QStringLiteral("Arial"), 14));
    SetText(headingId_, Heading());
    SetText(detailId_, Detail());
    SetCaption(WindowCaption());
    SetProgramWindowIcon(*this);
    // TakeLayout runs once per showing and clears the flags it read, so flags must be set before
    // each DoModal, not once for several.
    const MessageBoxLayout layout = TakeLayout();
    ApplyLayout(layout);
    ShowAsMessage(detailId_);
    if (!layout.detailHidden) {
        // The whole text shows above the buttons, the question a text ends
        // with included, as far as the screen has room.
        GrowToText(detailId_);
    }
    SetBackgroundColor(detailId_, Qt::white);
    SetTextColor(kBoxPrint, kSideButtonColor);
    SetTextColor(kBoxCopy, kSideButtonColor);
    // Every layout that asks has its No on button 7 when it shows it, else on
    // button 2.
    if (std::exchange(messageDefaultNo, false)) {
        // ThreeButtons thus gets No (button 7) as the default and Question() in kQuestionBox gets
        // Cancel (button 2); when neither is visible, as with OK alone, the template's default
        // stays.
        const int no = IsVisible(kBoxButton7) ? kBoxButton7 : kBoxButton2;
        if (IsVisible(no)) {
            SetDefaultButton(no);
            SetFocus(no);
            return false;
        }
    }
    return true;
}

void MessageBoxBase::ApplyLayout(const MessageBoxLayout& layout)
{
    SetIcon(kBoxIcon, ProgramIcon(layout.icon, kBoxIconSize));
    // The window is resized before the heading is clamped, because the clamp reads ClientSize.
    if (!layout.box.isEmpty()) {
        SetWindowSize(layout.box.width(), layout.box.height());
    }
    if (!layout.heading.isEmpty()) {
        // The short box is narrower than its heading's place; the heading
        // wraps inside the box instead of running off its edge.
        QRect heading = layout.heading;
        // QRect::right() is left + width - 1: ShortInfo's heading (130, 35, 300, 25) ends at 429,
        // and in a client area 400 wide it is cut to 388, leaving it 259 pixels wide.
        heading.setRight(std::min(heading.right(), ClientSize().width() - kHeadingMargin));
        MoveControl(headingId_, heading);
    }
    if (!layout.detail.isEmpty()) {
        MoveControl(detailId_, layout.detail);
    }
    if (layout.detailHidden) {
        for (const int id : {detailId_, kBoxPrint, kBoxCopy}) {
            Show(id, false);
        }
    }
    // Every row sets all three buttons, so a long-lived box shows or hides each one anew on every
    // showing.
    PlaceButton(kBoxButton1, layout.button1);
    PlaceButton(kBoxButton2, layout.button2);
    PlaceButton(kBoxButton7, layout.button7);
    // A heading too long for its line wraps onto more lines, and what stands
    // below it moves down rather than cover them.
    GrowToText(headingId_);
}

void MessageBoxBase::PlaceButton(int id, const ButtonPlace& place)
{
    Show(id, place.mode != Mode::Hidden);
    if (place.mode == Mode::At) {
        MoveControl(id, QRect(QPoint(place.x, place.y), kButtonSize));
    }
    if (place.label != nullptr) {
        SetText(id, QString::fromUtf8(place.label));
    }
}

QString MessageBoxBase::ControlsText(const char* separator) const
{
    // Reads the controls, not the globals, so Copy takes exactly what the box shows.
    return GetText(headingId_) + QString::fromLatin1(separator) + GetText(detailId_);
}

void MessageBoxBase::Print()
{
    OnPrintMessage(*this, headingId_, detailId_);
}

void MessageBoxBase::Copy()
{
    const bool copied = CopyTextToClipboard(ControlsText("\r\n\r\n"));
    // The confirmation is told whether the clipboard took the text and runs modally over this box
    // under the same caption.
    CSuccessfullMessage confirmation(WindowCaption(), this, copied);
    confirmation.DoModal();
}

// --- the three boxes -------------------------------------------------------------

lwMessageBoxDialog::lwMessageBoxDialog() : MessageBoxBase(kGeneralBox, kBoxHeading, kBoxDetail) {}

// Checks run in order and the first match wins: an information box with messageLargeInfo set gets
// a large row even with an empty detail, and messageRetryPrompt beats messageErrorPrompt and the
// tall flags.
MessageBoxLayout lwMessageBoxDialog::TakeLayout()
{
    MessageBoxLayout layout;
    const bool wide = messageWideLayout;
    switch (messageKind) {
    case kMessageInformation:
        if (messageLargeInfo && messageAltButtons) {
            layout = LargeInfoAlt("OK");
        } else if (messageLargeInfo) {
            layout = LargeInfo("OK");
        } else if (messageDetail.isEmpty()) {
            layout = ShortInfo("OK");
        } else if (wide) {
            // messageTickIcon is read only by the WideInfo and Plain rows; other rows ignore it,
            // but it is still cleared below.
            layout = WideInfo(TickOr(kIconInformation));
        } else {
            layout = Plain(TickOr(kIconInformation), "OK");
        }
        break;
    case kMessageError:
        if (messageRetryPrompt) {
            layout = RetryPrompt();
        } else if (messageErrorPrompt) {
            layout = ErrorPrompt(messageErrorYesNo, messageAltButtons, false);
        } else if (messageTallLayout && messageTallOkOnly) {
            layout = TallOkOnly();
        } else if (messageTallLayout && wide) {
            layout = TallWide(kIconError);
        } else if (messageTallLayout) {
            layout = Tall(kIconError);
        } else {
            layout = Plain(TickOr(kIconError), "OK");
        }
        break;
    case kMessageQuestion:
        if (messageTallLayout && wide) {
            layout = TallWide(kIconQuestion);
        } else if (messageTallLayout) {
            layout = Tall(kIconQuestion);
        } else if (messageAltButtons) {
            layout = ThreeButtons(kIconQuestion);
        } else {
            layout = Question();
        }
        break;
    default:
        layout = Question();
        break;
    }
    messageLargeInfo = false;
    messageAltButtons = false;
    messageErrorPrompt = false;
    messageErrorYesNo = false;
    messageRetryPrompt = false;
    messageTallLayout = false;
    messageTallOkOnly = false;
    // A tick asked for a box that has no place for it must not turn up in a
    // later, unrelated box.
    messageTickIcon = false;
    return layout;
}

lwMessageBoxDialog1::lwMessageBoxDialog1() : MessageBoxBase(kQuestionBox, kBoxHeading, kBoxDetail) {}

// Unlike lwMessageBoxDialog, an error Yes/No prompt here puts No on button 7, so No returns 105
// rather than 2; information rows pass a null label and leave button 1's text.
MessageBoxLayout lwMessageBoxDialog1::TakeLayout()
{
    MessageBoxLayout layout;
    switch (messageKind1) {
    case kMessageInformation:
        // messageDetail is shared with lwMessageBoxDialog, so its emptiness here is that of
        // whichever setter ran last.
        layout = messageDetail.isEmpty() ? ShortInfo(nullptr) : Plain(kIconInformation, nullptr);
        break;
    case kMessageError:
        if (message1YesNoCancel) {
            layout = ThreeButtons(kIconError);
        } else if (message1ErrorPrompt) {
            layout = ErrorPrompt(message1ErrorYesNo, message1AltButtons, true);
        } else {
            layout = Plain(kIconError, nullptr);
        }
        break;
    case kMessageQuestion:
        layout = message1AltButtons ? ThreeButtons(kIconQuestion) : Question();
        break;
    default:
        layout = Question();
        break;
    }
    message1YesNoCancel = false;
    message1ErrorPrompt = false;
    message1ErrorYesNo = false;
    message1AltButtons = false;
    return layout;
}

lwMessageBoxDialog2::lwMessageBoxDialog2() : MessageBoxBase(kSaveQuestionBox, kBox2Heading, kBox2Detail) {}

MessageBoxLayout lwMessageBoxDialog2::TakeLayout()
{
    MessageBoxLayout layout;
    switch (messageKind2) {
    case kMessageInformation:
        if (message2LargeInfo) {
            layout = message2AltButtons ? LargeInfoAlt(nullptr) : LargeInfo("OK");
        } else if (messageDetail2.isEmpty()) {
            layout = ShortInfo(nullptr);
        } else {
            // Button 1 reads OK only when message2OkLabel is 1; otherwise it keeps its label,
            // "Yes" in this template.
            layout = Plain(kIconInformation, message2OkLabel == 1 ? "OK" : nullptr);
            message2OkLabel = 0;
        }
        break;
    case kMessageError:
        layout = Plain(kIconError, nullptr);
        break;
    case kMessageQuestion:
        layout = message2AltButtons ? ThreeButtons(kIconQuestion) : Question();
        break;
    default:
        layout = Question();
        break;
    }
    message2LargeInfo = false;
    message2AltButtons = false;
    return layout;
}

// --- the note box ------------------------------------------------------------------

LWMessage::LWMessage() : Dialog(kNoteBox)
{
    InstallProgramIcons();
}

bool LWMessage::OnInitDialog()
{
    // The note always shows OK alone, wider than the boxes' 70 x 25 buttons; it reads no flags and
    // clears none.
    MoveControl(kBoxButton1, QRect(QPoint(300, 110), QSize(90, 25)));
    Show(kBoxButton2, false);
    SetCaption(yesNoCaption);
    SetText(kNoteText, yesNoText);
    SetProgramWindowIcon(*this);
    return true;
}

// messageBox and updateMessageBox are two objects of one class reading the same globals, so flags
// set for one are taken by whichever of them runs first.
lwMessageBoxDialog messageBox;
lwMessageBoxDialog updateMessageBox;
lwMessageBoxDialog1 messageBox1;
lwMessageBoxDialog2 messageBox2;
LWMessage yesNoMessage;

} // namespace lw
