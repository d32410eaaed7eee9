// Every layout of the three message boxes and the note box: labels, visible
// buttons, places, icons and answers; a PNG of each layout is saved under the
// build folder for people to look at.
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/message_lines.h"
#include "app/common/program_icons.h"
#include "app/common/text_preview.h"
#include "app/state/open_elsewhere.h"
#include "platform/ui/modal_script.h"
#include "support/company_db_fixture.h"
#include "support/other_program.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Which global box a case opens: General is messageBox, Question is messageBox1 and Save is
// messageBox2, as BoxOf maps them.
enum class Box { General, Question, Save };

// A button as a layout leaves it: hidden, or showing a label at a place.
struct Button {
    const char* label; // nullptr: hidden
    QPoint at;         // (-1,-1): the template's place
};
// Marker for Button::at: the control must keep the rect its dialog template gives it, converted
// from dialog units to pixels.
constexpr QPoint kTemplatePlace(-1, -1);
// A button the layout must hide.
constexpr Button kHidden{nullptr, {}};

// One layout. set runs after ResetGlobals to choose it, and icon is the program icon the box must
// show. window is the outer size, frame included, so the client size checked is window minus the
// frame. button1, button2 and button7 are the controls kBoxButton1, kBoxButton2 and kBoxButton7.
// detailShown also governs the Print and Copy buttons.
struct LayoutCase {
    const char* name;
    Box box;
    std::function<void()> set;
    int icon;
    QSize window; // empty: the template's
    Button button1, button2, button7;
    bool detailShown = true;
};

// The layout flags, texts and kinds are globals shared by all three boxes, so every case starts
// from here. Every flag is off, the general and save boxes get an information text with a two-line
// detail, and box 1 is set to information. Without this reset, a flag left by one case would
// change the next case's layout.
void ResetGlobals()
{
    for (bool* flag : {&messageWideLayout, &messageLargeInfo, &messageAltButtons, &messageErrorPrompt,
                       &messageErrorYesNo, &messageTallLayout, &messageTallOkOnly, &messageTickIcon,
                       &message1YesNoCancel, &message1ErrorPrompt, &message1ErrorYesNo, &message1AltButtons,
                       &message2LargeInfo, &message2AltButtons}) {
        *flag = false;
    }
    // Zero keeps the save box's first button labelled Yes; box2_info_ok sets 1 to show OK.
    message2OkLabel = 0;
    SetMessageBoxText("Larchwell 1095", "Employer saved", "The employer was saved.\nLine two.", 64, 0);
    SetMessageBoxText2("ALE Employee Details", "Save before closing?",
                       "You may have unsaved changes. Would you like to save before closing?", 64);
    messageKind1 = 64;
}

// General, and any value the switch does not list, falls through to messageBox.
MessageBoxBase& BoxOf(Box box)
{
    switch (box) {
    case Box::Question:
        return messageBox1;
    case Box::Save:
        return messageBox2;
    case Box::General:
        break;
    }
    return messageBox;
}

// The save box has its own detail control id; the other two boxes share kBoxDetail.
int DetailId(Box box)
{
    return box == Box::Save ? kBox2Detail : kBoxDetail;
}

QString PngPath(const QString& name)
{
    return lw::test::PngPath("message-boxes", name);
}

// QPixmap offers no comparison of content, so both are converted to QImage, whose == compares
// size, format and pixels.
bool SameImage(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

// A hidden button is only checked for being invisible. A shown one must carry its label and stand
// either at its template rect, or at the given point with the fixed size 70 by 25. The template
// rect is found by id among the template's controls and converted from dialog units. A failed
// ASSERT ends only this helper, not the calling step.
void ExpectButton(lw::ui::Dialog& dialog, int id, const Button& expected, const char* name)
{
    SCOPED_TRACE(testing::Message() << name << ", button " << id);
    if (expected.label == nullptr) {
        EXPECT_FALSE(dialog.IsVisible(id));
        return;
    }
    ASSERT_TRUE(dialog.IsVisible(id));
    EXPECT_EQ(dialog.GetText(id), expected.label);
    if (expected.at == kTemplatePlace) {
        // If the template has no entry with this id, no rect is checked.
        for (const auto& entry : dialog.Template().controls) {
            if (entry.id == id) {
                EXPECT_EQ(dialog.ControlRect(id),
                          dialog.DluToPixels(QRect(entry.x, entry.y, entry.width, entry.height)));
            }
        }
    } else {
        EXPECT_EQ(dialog.ControlRect(id), QRect(expected.at, QSize(70, 25)));
    }
}

// Built once and kept in a static. info, error and question set messageKind to 64, 16 and 32. The
// case lambdas call one of them and then set flags using the comma operator, so the flags are set
// after the kind.
const std::vector<LayoutCase>& LayoutCases()
{
    const auto info = [] { messageKind = 64; };
    const auto error = [] { messageKind = 16; };
    const auto question = [] { messageKind = 32; };
    // Within each box, the cases run from the most specific flags down to the plain kind. Kinds 17
    // and 0 show the question layout with template places. box1_error expects the error icon even
    // though messageTickIcon is set, and box2_info expects the defaults from ResetGlobals alone.
    static const std::vector<LayoutCase> cases = {
        // lwMessageBoxDialog, kind 64
        {"info_large_alt",
         Box::General,
         [=] { info(), messageLargeInfo = messageAltButtons = true; },
         kIconInformation,
         {580, 370},
         {"OK", {460, 280}},
         kHidden,
         kHidden},
        {"info_large",
         Box::General,
         [=] { info(), messageLargeInfo = true; },
         kIconInformation,
         {630, 300},
         {"OK", {415, 220}},
         {"Cancel", {500, 220}},
         kHidden},
        {"info_short",
         Box::General,
         [=] { info(), messageDetail.clear(); },
         kIconInformation,
         {430, 170},
         {"OK", {290, 85}},
         kHidden,
         kHidden,
         false},
        {"info_wide",
         Box::General,
         [=] { info(), messageWideLayout = true; },
         kIconInformation,
         {755, 250},
         {"OK", {640, 170}},
         kHidden,
         kHidden},
        {"info_wide_tick",
         Box::General,
         [=] { info(), messageWideLayout = messageTickIcon = true; },
         kIconTick,
         {755, 250},
         {"OK", {640, 170}},
         kHidden,
         kHidden},
        {"info", Box::General, info, kIconInformation, {}, {"OK", {495, 170}}, kHidden, kHidden},
        {"info_tick",
         Box::General,
         [=] { info(), messageTickIcon = true; },
         kIconTick,
         {},
         {"OK", {495, 170}},
         kHidden,
         kHidden},
        // kind 16
        {"error_prompt",
         Box::General,
         [=] { error(), messageErrorPrompt = true; },
         kIconError,
         {580, 280},
         {"OK", {460, 200}},
         kHidden,
         kHidden},
        {"error_prompt_yes_no",
         Box::General,
         [=] { error(), messageErrorPrompt = messageErrorYesNo = true; },
         kIconError,
         {580, 280},
         {"Yes", {380, 200}},
         {"No", {460, 200}},
         kHidden},
        {"error_prompt_ok_cancel",
         Box::General,
         [=] { error(), messageErrorPrompt = messageAltButtons = true; },
         kIconError,
         {580, 280},
         {"OK", {380, 200}},
         {"Cancel", {460, 200}},
         kHidden},
        {"error_prompt_yes_cancel",
         Box::General,
         [=] { error(), messageErrorPrompt = messageErrorYesNo = messageAltButtons = true; },
         kIconError,
         {580, 280},
         {"Yes", {380, 200}},
         {"Cancel", {460, 200}},
         kHidden},
        {"error_tall_ok",
         Box::General,
         [=] { error(), messageTallLayout = messageTallOkOnly = true; },
         kIconError,
         {630, 330},
         {"OK", {520, 250}},
         kHidden,
         kHidden},
        {"error_tall_wide",
         Box::General,
         [=] { error(), messageTallLayout = messageWideLayout = true; },
         kIconError,
         {730, 400},
         {"Yes", {550, 300}},
         {"No", {630, 300}},
         kHidden},
        {"error_tall",
         Box::General,
         [=] { error(), messageTallLayout = true; },
         kIconError,
         {630, 400},
         {"Yes", {420, 300}},
         {"No", {500, 300}},
         kHidden},
        {"error", Box::General, error, kIconError, {}, {"OK", {495, 170}}, kHidden, kHidden},
        {"error_tick",
         Box::General,
         [=] { error(), messageTickIcon = true; },
         kIconTick,
         {},
         {"OK", {495, 170}},
         kHidden,
         kHidden},
        // kind 32 and the rest
        {"question_tall_wide",
         Box::General,
         [=] { question(), messageTallLayout = messageWideLayout = true; },
         kIconQuestion,
         {730, 400},
         {"Yes", {550, 300}},
         {"No", {630, 300}},
         kHidden},
        {"question_tall",
         Box::General,
         [=] { question(), messageTallLayout = true; },
         kIconQuestion,
         {630, 400},
         {"Yes", {420, 300}},
         {"No", {500, 300}},
         kHidden},
        {"question_three",
         Box::General,
         [=] { question(), messageAltButtons = true; },
         kIconQuestion,
         {},
         {"Yes", {330, 165}},
         {"Cancel", {490, 165}},
         {"No", {410, 165}}},
        {"question",
         Box::General,
         question,
         kIconQuestion,
         {},
         {"Yes", kTemplatePlace},
         {"No", kTemplatePlace},
         kHidden},
        {"kind_17",
         Box::General,
         [] { messageKind = 17; },
         kIconQuestion,
         {},
         {"Yes", kTemplatePlace},
         {"No", kTemplatePlace},
         kHidden},
        {"kind_0_wide",
         Box::General,
         [] { messageKind = 0, messageWideLayout = true; },
         kIconQuestion,
         {},
         {"Yes", kTemplatePlace},
         {"No", kTemplatePlace},
         kHidden},
        // lwMessageBoxDialog1
        {"box1_info_short",
         Box::Question,
         [] { messageKind1 = 64, messageDetail.clear(); },
         kIconInformation,
         {430, 170},
         {"Yes", {290, 85}},
         kHidden,
         kHidden,
         false},
        {"box1_info",
         Box::Question,
         [] { messageKind1 = 64, messageLargeInfo = true; },
         kIconInformation,
         {},
         {"Yes", {495, 170}},
         kHidden,
         kHidden},
        {"box1_error_yes_no_cancel",
         Box::Question,
         [] { messageKind1 = 16, message1YesNoCancel = true; },
         kIconError,
         {},
         {"Yes", {330, 165}},
         {"Cancel", {490, 165}},
         {"No", {410, 165}}},
        {"box1_error_prompt",
         Box::Question,
         [] { messageKind1 = 16, message1ErrorPrompt = true; },
         kIconError,
         {580, 280},
         {"OK", {460, 200}},
         kHidden,
         kHidden},
        {"box1_error_prompt_yes_no",
         Box::Question,
         [] { messageKind1 = 16, message1ErrorPrompt = message1ErrorYesNo = true; },
         kIconError,
         {580, 280},
         {"Yes", {380, 200}},
         kHidden,
         {"No", {460, 200}}},
        {"box1_error_prompt_ok_cancel",
         Box::Question,
         [] { messageKind1 = 16, message1ErrorPrompt = message1AltButtons = true; },
         kIconError,
         {580, 280},
         {"OK", {380, 200}},
         {"Cancel", {460, 200}},
         kHidden},
        {"box1_error",
         Box::Question,
         [] { messageKind1 = 16, messageTickIcon = true; },
         kIconError,
         {},
         {"Yes", {495, 170}},
         kHidden,
         kHidden},
        {"box1_question_three",
         Box::Question,
         [] { messageKind1 = 32, message1AltButtons = true; },
         kIconQuestion,
         {},
         {"Yes", {330, 165}},
         {"Cancel", {490, 165}},
         {"No", {410, 165}}},
        {"box1_question",
         Box::Question,
         [] { messageKind1 = 32; },
         kIconQuestion,
         {},
         {"Yes", kTemplatePlace},
         {"Cancel", kTemplatePlace},
         kHidden},
        {"box1_kind_4",
         Box::Question,
         [] { messageKind1 = 4; },
         kIconQuestion,
         {},
         {"Yes", kTemplatePlace},
         {"Cancel", kTemplatePlace},
         kHidden},
        // lwMessageBoxDialog2
        {"box2_info_large_alt",
         Box::Save,
         [] { message2LargeInfo = message2AltButtons = true; },
         kIconInformation,
         {580, 370},
         {"Yes", {460, 280}},
         kHidden,
         kHidden},
        {"box2_info_large",
         Box::Save,
         [] { message2LargeInfo = true; },
         kIconInformation,
         {630, 300},
         {"OK", {415, 220}},
         {"Cancel", {500, 220}},
         kHidden},
        {"box2_info_short",
         Box::Save,
         [] { messageDetail2.clear(); },
         kIconInformation,
         {430, 170},
         {"Yes", {290, 85}},
         kHidden,
         kHidden,
         false},
        {"box2_info_ok",
         Box::Save,
         [] { message2OkLabel = 1; },
         kIconInformation,
         {},
         {"OK", {495, 170}},
         kHidden,
         kHidden},
        {"box2_info", Box::Save, [] {}, kIconInformation, {}, {"Yes", {495, 170}}, kHidden, kHidden},
        {"box2_error",
         Box::Save,
         [] { messageKind2 = 16; },
         kIconError,
         {},
         {"Yes", {495, 170}},
         kHidden,
         kHidden},
        {"box2_question_three",
         Box::Save,
         [] { messageKind2 = 32, message2AltButtons = true; },
         kIconQuestion,
         {},
         {"Yes", {330, 165}},
         {"Cancel", {490, 165}},
         {"No", {410, 165}}},
        {"box2_question",
         Box::Save,
         [] { messageKind2 = 32; },
         kIconQuestion,
         {},
         {"Yes", kTemplatePlace},
         {"Cancel", kTemplatePlace},
         kHidden},
    };
    return cases;
}

// Each case opens its box modally. One script step checks what the box shows, saves a PNG of it
// and presses Escape, which ends the box with 2.
TEST(MessageBoxTest, EveryLayoutShowsItsButtonsLabelsPlacesAndIcon)
{
    for (const LayoutCase& layout : LayoutCases()) {
        SCOPED_TRACE(layout.name);
        ResetGlobals();
        layout.set();
        MessageBoxBase& box = BoxOf(layout.box);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            ExpectButton(box, kBoxButton1, layout.button1, layout.name);
            ExpectButton(box, kBoxButton2, layout.button2, layout.name);
            ExpectButton(box, kBoxButton7, layout.button7, layout.name);
            EXPECT_EQ(box.IsVisible(DetailId(layout.box)), layout.detailShown);
            EXPECT_EQ(box.IsVisible(kBoxPrint), layout.detailShown);
            EXPECT_EQ(box.IsVisible(kBoxCopy), layout.detailShown);
            // With no window size given, the client is the template's size converted from dialog
            // units. Otherwise the frame is taken off the window size, so info_large_alt's 580 by
            // 370 means a client of 580 minus kFrameWidth by 370 minus kFrameHeight.
            const QSize expectedClient =
                layout.window.isEmpty()
                    ? box.DluToPixels(QRect(0, 0, box.Template().width, box.Template().height)).size()
                    : layout.window - QSize(lw::ui::Dialog::kFrameWidth, lw::ui::Dialog::kFrameHeight);
            EXPECT_EQ(box.ClientSize(), expectedClient);
            const auto* icon = box.ControlAs<QLabel>(kBoxIcon);
            ASSERT_NE(icon, nullptr);
            // The icon must match the program icon at 60 by 64 pixels.
            EXPECT_TRUE(SameImage(icon->pixmap(), ProgramIcon(layout.icon, QSize(60, 64))));
            // The save box takes its caption from messageCaption2, the other two from
            // messageCaption.
            EXPECT_EQ(box.Caption(), layout.box == Box::Save ? messageCaption2 : messageCaption);
            EXPECT_TRUE(run.SavePng(PngPath(QString::fromUtf8(layout.name))));
            run.PressKey(Qt::Key_Escape);
        });
        EXPECT_EQ(box.DoModal(), 2);
        EXPECT_EQ(box.resultCode, 2); // Esc answers 2
        EXPECT_TRUE(script.Problems().empty());
    }
}

TEST(MessageBoxTest, HeadingAndDetailTexts)
{
    ResetGlobals();
    // The last argument 1 selects the wide layout: the heading sits at (120, 18) and the detail
    // below it at (120, 50), both 600 pixels wide.
    SetMessageBoxText("Caption", "Big heading", "first\nsecond", 64, 1);
    EXPECT_TRUE(messageWideLayout);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), "Big heading");
        EXPECT_EQ(run.Text(kBoxDetail), "first\nsecond");
        EXPECT_EQ(messageBox.ControlRect(kBoxHeading), QRect(120, 18, 600, 30));
        EXPECT_EQ(messageBox.ControlRect(kBoxDetail), QRect(120, 50, 600, 100));
        // The heading is set in 14 points, Print's label has a colour of its own and the detail
        // sits on a white field.
        EXPECT_EQ(QFontInfo(messageBox.Control(kBoxHeading)->font()).pointSize(), 14);
        EXPECT_EQ(messageBox.Control(kBoxPrint)->palette().color(QPalette::ButtonText), QColor(0, 146, 224));
        EXPECT_EQ(messageBox.Control(kBoxDetail)->palette().color(QPalette::Base), QColor(Qt::white));
        run.Click(kBoxButton1);
    });
    // Clicking button 1 ends the box with 1.
    EXPECT_EQ(messageBox.DoModal(), 1);
    SetMessageBoxText("Caption", "h", "d", 16, 5);
    EXPECT_FALSE(messageWideLayout); // only 1 means wide
}

// A heading longer than its line wraps, and the detail and the buttons move
// down below it instead of covering its second line.
TEST(MessageBoxTest, ALongHeadingWrapsAndPushesTheDetailDown)
{
    // Long enough not to fit on one heading line in any of the three cases.
    const QString heading = QStringLiteral(
        "The 1095-C employee Alexandria Montgomery-Featherstonehaugh could not be saved to the database");
    struct Case {
        const char* name;
        Box box;
        std::function<void()> set;
    };
    // The second case doubles the heading and has no detail, so only the buttons must clear it.
    // The third uses the save box, which has its own heading id.
    const Case cases[] = {
        {"long_heading_info", Box::General,
         [&] { SetMessageBoxText("Larchwell 1095", heading, "The employee was not saved.", 64, 0); }},
        {"long_heading_short_info", Box::General,
         [&] { SetMessageBoxText("Larchwell 1095", heading + heading, "", 64, 0); }},
        {"long_heading_save", Box::Save,
         [&] { SetMessageBoxText2("ALE Employee Details", heading, "Save before closing?", 32); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobals();
        c.set();
        MessageBoxBase& box = BoxOf(c.box);
        const int headingId = c.box == Box::Save ? kBox2Heading : kBoxHeading;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            const auto* label = box.ControlAs<QLabel>(headingId);
            const QRect place = box.ControlRect(headingId);
            // The place must be at least as tall as the wrapped label needs at its width, and at
            // least two lines tall, so the second line lies inside it.
            EXPECT_GE(place.height(), label->heightForWidth(place.width()));
            EXPECT_GT(place.height(), 2 * QFontMetrics(label->font()).height() - 1);
            // The heading must not run past the right edge of the client area.
            EXPECT_LE(place.right(), box.ClientSize().width());
            if (box.IsVisible(DetailId(c.box))) {
                // A detail, when shown, must start below the heading's last pixel.
                EXPECT_GT(box.ControlRect(DetailId(c.box)).top(), place.bottom());
            }
            // Each visible button must start below the heading and end inside the client area.
            for (const int button : {kBoxButton1, kBoxButton2, kBoxButton7}) {
                if (box.IsVisible(button)) {
                    EXPECT_GT(box.ControlRect(button).top(), place.bottom());
                    EXPECT_LE(box.ControlRect(button).bottom(), box.ClientSize().height());
                }
            }
            EXPECT_TRUE(run.SavePng(PngPath(QString::fromUtf8(c.name))));
            run.PressKey(Qt::Key_Escape);
        });
        // Escape dismisses the box; its answer is not what this test checks.
        box.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
}

// Which button, the code DoModal returns and the resultCode left behind.
struct AnswerCase {
    const char* name;
    Box box;
    std::function<void()> set;
    int button;
    int modalResult;
    int resultCode;
};

// Yes and OK give 1 from DoModal and 1 in resultCode, and Cancel gives 2 and 2. No, on
// kBoxButton7, makes DoModal return 105 yet leaves resultCode 7. Kind 17's No is kBoxButton2, so
// it answers as Cancel does.
TEST(MessageBoxTest, AnswerCodes)
{
    const std::vector<AnswerCase> cases = {
        {"three-button No", Box::General, [] { messageKind = 32, messageAltButtons = true; }, kBoxButton7,
         105, 7},
        {"three-button Cancel", Box::General, [] { messageKind = 32, messageAltButtons = true; }, kBoxButton2,
         2, 2},
        {"three-button Yes", Box::General, [] { messageKind = 32, messageAltButtons = true; }, kBoxButton1, 1,
         1},
        {"kind 17 No", Box::General, [] { messageKind = 17; }, kBoxButton2, 2, 2},
        {"info OK", Box::General, [] { messageKind = 64; }, kBoxButton1, 1, 1},
        {"box1 No", Box::Question, [] { messageKind1 = 32, message1AltButtons = true; }, kBoxButton7, 105, 7},
        {"box1 Yes", Box::Question, [] { messageKind1 = 32; }, kBoxButton1, 1, 1},
        {"box2 No", Box::Save, [] { messageKind2 = 32, message2AltButtons = true; }, kBoxButton7, 105, 7},
        {"box2 Cancel", Box::Save, [] { messageKind2 = 32, message2AltButtons = true; }, kBoxButton2, 2, 2},
    };
    for (const AnswerCase& answer : cases) {
        SCOPED_TRACE(answer.name);
        ResetGlobals();
        answer.set();
        MessageBoxBase& box = BoxOf(answer.box);
        // Zeroed so that a code left by a previous case cannot satisfy the check.
        box.resultCode = 0;
        ModalScript script;
        // Answer presses the given button in the box once it opens.
        script.Answer(answer.button);
        EXPECT_EQ(box.DoModal(), answer.modalResult);
        EXPECT_EQ(box.resultCode, answer.resultCode);
        EXPECT_TRUE(script.Problems().empty());
    }
}

// Shows the general box and reports which labels its buttons 1 and 2 show.
QString ShownButtons(lwMessageBoxDialog& box)
{
    // Labels of the visible buttons in the order 1, 7, 2, joined by "/"; a three-button box would
    // read "Yes/No/Cancel".
    QString shown;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        for (const int id : {kBoxButton1, kBoxButton7, kBoxButton2}) {
            if (run.IsVisible(id)) {
                shown += (shown.isEmpty() ? "" : "/") + run.Text(id);
            }
        }
        run.PressKey(Qt::Key_Escape);
    });
    box.DoModal();
    return shown;
}

// messageTallOkOnly is cleared once the box has read it. The second showing of the tall error box,
// with only messageTallLayout set again, therefore shows Yes and No. messageKind is not cleared
// and keeps 16.
TEST(MessageBoxTest, OneShotFlagsAreClearedByTheBoxThatReadsThem)
{
    ResetGlobals();
    messageKind = 16;
    messageTallLayout = messageTallOkOnly = true;
    EXPECT_EQ(ShownButtons(messageBox), "OK");
    EXPECT_FALSE(messageTallOkOnly);
    messageTallLayout = true;
    EXPECT_EQ(ShownButtons(messageBox), "Yes/No");
    EXPECT_EQ(messageKind, 16); // the kind stays as set

    // A tick is cleared by the box it was set for, even one that has no
    // place for it, so the next plain box shows its own icon.
    messageTickIcon = true;
    messageKind = 32;
    ShownButtons(messageBox);
    EXPECT_FALSE(messageTickIcon);
    messageKind = 64;
    ModalScript plain;
    plain.Then([](ModalRun& run) {
        EXPECT_TRUE(SameImage(messageBox.ControlAs<QLabel>(kBoxIcon)->pixmap(),
                              ProgramIcon(kIconInformation, QSize(60, 64))));
        run.PressKey(Qt::Key_Escape);
    });
    messageBox.DoModal();
    // messageBox1 runs with the tick set and leaves it set; plain's next step dismisses that box.
    messageTickIcon = true;
    messageKind1 = 64;
    plain.Dismiss();
    messageBox1.DoModal();
    EXPECT_TRUE(messageTickIcon); // the other classes leave it alone
    messageTickIcon = false;

    // Each class clears only its own flags.
    messageAltButtons = true;
    message2AltButtons = true;
    messageKind1 = 32;
    ModalScript script;
    script.Dismiss();
    messageBox1.DoModal();
    EXPECT_TRUE(messageAltButtons);
    EXPECT_TRUE(message2AltButtons);
}

TEST(MessageBoxTest, NoteBoxShowsOnlyOk)
{
    // The note box reads its caption and text from yesNoCaption and yesNoText.
    yesNoCaption = "Note";
    yesNoText = "Remember to set the printer to landscape.";
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Note");
        EXPECT_EQ(run.Text(kNoteText), "Remember to set the printer to landscape.");
        EXPECT_FALSE(run.IsVisible(kBoxButton2));
        // Only button 1 shows, in a fixed 90 by 25 rect.
        EXPECT_EQ(yesNoMessage.ControlRect(kBoxButton1), QRect(300, 110, 90, 25));
        EXPECT_TRUE(run.SavePng(PngPath("note")));
        run.Click(kBoxButton1);
    });
    // Steps answer the modals one each, in order: the first showing is ended by the click with 1,
    // the second by Escape with 2.
    script.Press(Qt::Key_Escape);
    EXPECT_EQ(yesNoMessage.DoModal(), 1);
    EXPECT_EQ(yesNoMessage.DoModal(), 2);
    EXPECT_TRUE(script.Problems().empty());
}

TEST(MessageBoxTest, CopyPutsHeadingAndDetailOnTheClipboardAndConfirms)
{
    ResetGlobals();
    // The detail is empty, yet the error box still shows Copy.
    SetMessageBoxText("Import", "Nothing imported", "", 16, 0); // an error box keeps Copy with no detail
    // Steps run in the order the windows open: the box, then the
    // confirmation that its Copy opens.
    ModalScript script;
    // Clicking Copy opens the confirmation, which the second step answers before the click on
    // button 1 ends the box.
    script.Then([](ModalRun& run) {
        run.Click(kBoxCopy);
        run.Click(kBoxButton1);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Import");
        // The confirmation carries the box's caption and the fixed copied message.
        EXPECT_EQ(run.Text(kCopiedText), kCopiedMessage);
        EXPECT_TRUE(run.SavePng(PngPath("copied")));
        run.Click(lw::ui::IDOK);
    });
    EXPECT_EQ(messageBox.DoModal(), 1);
    // The clipboard holds the heading, two CRLF pairs and the empty detail.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Nothing imported\r\n\r\n");
    EXPECT_TRUE(script.Problems().empty());
}

TEST(MessageBoxTest, PrintCopiesTheBoxTextsIntoTheGlobalsAndOpensThePreview)
{
    ResetGlobals();
    // Set to other text, so the check below shows that Print overwrote it with box 2's heading.
    messageHeading = "something else";
    messageKind2 = 32;
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Click(kBoxPrint);
        run.Click(kBoxButton1);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Print Preview");
        // Three empty lines, the heading, an empty line, the detail.
        EXPECT_EQ(run.Text(kPreviewText),
                  "\n\n\nSave before closing?\n\nYou may have unsaved changes. Would you like "
                  "to save before closing?");
        // Print in the preview opens a print dialog, which the Dismiss step below closes; the
        // preview itself stays open.
        run.Click(kPreviewPrint);              // the print dialog opens and is cancelled
        EXPECT_TRUE(run.Window().isVisible()); // the preview stays open
        run.Click(kPreviewClose);
    });
    script.Dismiss();
    EXPECT_EQ(messageBox2.DoModal(), 1);
    EXPECT_EQ(messageHeading, messageHeading2);
    EXPECT_EQ(messageDetail, messageDetail2);
    // previewText uses CRLF line ends: three of them, the heading, two more, then the detail. The
    // preview showed the same text with plain newlines.
    EXPECT_EQ(previewText, "\r\n\r\n\r\n" + messageHeading2 + "\r\n\r\n" + messageDetail2);
    // Print also leaves previewText on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), previewText);
    // Three windows opened in all: the box, the preview and the print dialog.
    EXPECT_EQ(script.Captions().size(), 3u);
    EXPECT_TRUE(script.Problems().empty());
}

// A list of thousands of lines: Ctrl+End pressed on the button that has the
// focus when the box opens brings its last line into view at once, without
// laying out the lines between; Ctrl+Home brings back the first.
TEST(MessageBoxTest, CtrlEndMovesAListOfThousandsToItsLastLine)
{
    ResetGlobals();
    // Each detail line is long enough to wrap, so laying out all 3000 would take long.
    constexpr int kLines = 3000;
    QString text = QStringLiteral("These employees were passed over:\n\n");
    for (int n = 0; n < kLines; ++n) {
        text += QStringLiteral("\t\tLastname%1, Firstname (XXX-XX-1234): the form was not printed because "
                               "another program held the file open\n")
                    .arg(n);
    }
    text += QStringLiteral("\t\tThe last of them");
    SetMessageBoxText(QStringLiteral("Print"), QStringLiteral("Some forms were not printed"), text,
                      kMessageInformation, 0);
    // Screen room of 1024 by 768 makes the box size itself for that screen; an empty size clears
    // it at the end.
    lw::ui::SetScreenRoom(QSize(1024, 768));
    ModalScript script;
    script.Then([](ModalRun& run) {
        QApplication::processEvents();
        QWidget* detail = messageBox.Control(kBoxDetail);
        // Button 1 holds the focus when the box opens, and Ctrl+End pressed there must still move
        // the detail to its end.
        EXPECT_EQ(run.Target()->GetFocusId(), kBoxButton1);
        run.PressKey(Qt::ControlModifier | Qt::Key_End);
        QApplication::processEvents();
        lw::test::ExpectEndInView(detail);
        // Counts the blocks that have been laid out. Fewer than 300 of the 3000 shows that the
        // jump skipped laying out the lines in between.
        int laidOut = 0;
        QTextDocument* document = lw::test::DocumentOf(detail);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            laidOut += block.layout()->lineCount() > 0 ? 1 : 0;
        }
        EXPECT_LT(laidOut, kLines / 10);
        EXPECT_TRUE(run.SavePng(PngPath("list_end_1024")));
        run.PressKey(Qt::ControlModifier | Qt::Key_Home);
        QApplication::processEvents();
        // After Ctrl+Home, the first character lies inside the viewport again.
        const QRect first = lw::test::CharacterRect(detail, 0);
        EXPECT_TRUE(static_cast<QAbstractScrollArea*>(detail)->viewport()->rect().contains(first));
        // Scrolling leaves the detail's text as it was set.
        EXPECT_EQ(run.Text(kBoxDetail), messageDetail);
        run.Click(kBoxButton1);
    });
    EXPECT_EQ(messageBox.DoModal(), 1);
    lw::ui::SetScreenRoom(QSize());
    EXPECT_TRUE(script.Problems().empty());
}

// The question before a file that another program has open is replaced: at
// the box's own size its last line, the question, is seen with Yes, No and
// Cancel under it, and the file's path, too long for one line, wraps under
// its own start.
class OpenElsewhereQuestionTest : public lwtest::CompanyDbTest {};

TEST_F(OpenElsewhereQuestionTest, TheQuestionIsSeenWithItsButtons)
{
    ResetGlobals();
    // A file name too long for one line of the detail.
    const std::string path = pathFor("Northwestern Precision Manufacturing and Assembly of the Upper Ohio "
                                     "Valley 2025 working copy for the payroll office.lwdb");
    // The copy must exist before the other program can open it.
    std::filesystem::copy_file(dbPath(), path);
    lw::test::OtherProgram other(path);
    // The other program holds the file open, so ReplaceGoesOn asks its question in messageBox1.
    ASSERT_TRUE(other.Open());
    ModalScript script;
    script.Then([](ModalRun& run) {
        QApplication::processEvents();
        EXPECT_EQ(run.Text(kBoxHeading), kOpenElsewhereHeading);
        EXPECT_TRUE(run.Text(kBoxDetail).endsWith(QStringLiteral("Replace it anyway?")));
        QWidget* detail = messageBox1.Control(kBoxDetail);
        lw::test::ExpectEndInView(detail);
        lw::test::ExpectWrappedRestsAtTheirIndent(detail, 1);
        const QRect text = messageBox1.ControlRect(kBoxDetail);
        const QRect client(QPoint(0, 0), messageBox1.ClientSize());
        // Yes, No and Cancel each show inside the client area and below the detail text.
        for (const int id : {kBoxButton1, kBoxButton7, kBoxButton2}) {
            EXPECT_TRUE(run.IsVisible(id));
            EXPECT_TRUE(client.contains(messageBox1.ControlRect(id))) << id;
            EXPECT_GT(messageBox1.ControlRect(id).top(), text.bottom()) << id;
        }
        EXPECT_TRUE(run.SavePng(PngPath("open_elsewhere_question")));
        run.Click(kBoxButton7);
    });
    // Clicking No, kBoxButton7, means the replace does not go on.
    EXPECT_FALSE(ReplaceGoesOn(path, QStringLiteral("Restore Database")));
    EXPECT_TRUE(script.Problems().empty());
    // The other program lets go of the copied file.
    other.Close();
}

} // namespace
} // namespace lw
