// The dialog base driven through a sample dialog that holds every kind of
// control, offscreen, with the modal runs scripted.
#include "platform/ui/dialog.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace lw::ui {
namespace {

using testing::ModalRun;
using testing::ModalScript;

enum : int {
    kName = 101,
    kNotes = 102,
    kPassword = 103,
    kShown = 104,
    kApply = 105,
    kCheck = 106,
    kRadioA = 107,
    kRadioB = 108,
    kKind = 109,
    kCombo = 110,
    kList = 111,
    kSorted = 112,
    kTabs = 113,
    kRich = 114,
    kLink = 115,
    kGroup = 116,
    kIcon = 117,
    kLabel = 118,
    kNested = 119,
    kPane = 120,
    kMenuSave = 40001,
    kMenuSort = 40002,
    kOwnerOnly = 40003,
};

const DialogTemplate kSample = {
    500,
    "Sample",
    320,
    240,
    {
        {kGroup, ControlKind::GroupBox, "Person", 4, 4, 150, 80},
        {kLabel, ControlKind::Static, "Name", 10, 16, 40, 8},
        {kName, ControlKind::Edit, "", 50, 14, 100, 12},
        {kNotes, ControlKind::Edit, "", 10, 30, 140, 30, style::kMultiLine | style::kVScroll},
        {kPassword, ControlKind::Edit, "", 10, 64, 60, 12, style::kPassword},
        {kShown, ControlKind::Edit, "fixed", 80, 64, 60, 12, style::kReadOnly},
        {kCheck, ControlKind::CheckBox, "Test File", 160, 10, 60, 10},
        {kRadioA, ControlKind::RadioButton, "A", 160, 24, 30, 10, style::kGroup},
        {kRadioB, ControlKind::RadioButton, "B", 200, 24, 30, 10},
        {kKind, ControlKind::DropDownList, "1094-B\n1094-C", 160, 40, 60, 30},
        {kCombo, ControlKind::DropDownCombo, "", 230, 40, 60, 30},
        {kList, ControlKind::ListBox, "", 10, 90, 140, 60, style::kExtendedSel | style::kVScroll},
        {kSorted, ControlKind::ListBox, "pear\nApple\nbanana\napple", 160, 90, 60, 60, style::kSorted},
        {kTabs, ControlKind::Tab, "", 10, 155, 200, 60},
        {kRich, ControlKind::RichText, "", 230, 90, 80, 60, style::kVScroll},
        {kLink, ControlKind::Link, "Read more", 230, 155, 60, 10},
        {kIcon, ControlKind::Icon, "7", 230, 170, 20, 20},
        {kApply, ControlKind::PushButton, "Apply", 150, 220, 50, 14},
        {kNested, ControlKind::PushButton, "Nested", 90, 220, 50, 14},
        {IDOK, ControlKind::PushButton, "OK", 210, 220, 50, 14, style::kDefault},
        {IDCANCEL, ControlKind::PushButton, "Cancel", 265, 220, 50, 14},
    },
};

const DialogTemplate kPage = {
    501, "", 100, 30, {{kName, ControlKind::Edit, "", 4, 4, 80, 12}}, 0,
};

class SampleDialog : public Dialog {
public:
    explicit SampleDialog(Dialog* owner = nullptr) : Dialog(kSample, owner)
    {
        for (int id : {kName, kNotes, kCombo}) {
            OnChange(id, [this, id] {
                ++changes[id];
                seenText[id] = GetText(id);
            });
        }
        for (int id : {kKind, kList, kSorted, kTabs}) {
            OnSelChange(id, [this, id] { ++selChanges[id]; });
        }
        for (int id : {kApply, kCheck, kRadioA, kLink, kMenuSave}) {
            OnCommand(id, [this, id] { ++commands[id]; });
        }
    }

    bool OnInitDialog() override
    {
        ++inits;
        SetMenu({{"File", 0, {{"Save\tCtrl+S", kMenuSave}, {"", 0}, {"Sort", kMenuSort}}}});
        LoadAccelerators({{Qt::CTRL | Qt::Key_S, kMenuSave}, {QKeyCombination(Qt::Key_Return), 40099}});
        return true;
    }

    bool PreTranslateKey(QKeyEvent& key) override
    {
        keysSeen.push_back(key.key());
        if (eatEnter && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
            return true;
        }
        return useAccelerators && Dialog::PreTranslateKey(key);
    }

    std::map<int, int> changes, selChanges, commands;
    std::map<int, QString> seenText;
    std::vector<int> keysSeen;
    bool eatEnter = false;
    bool useAccelerators = false;
    int inits = 0;
};

// Runs the dialog with one scripted step and returns DoModal's code.
int RunWith(Dialog& dialog, ModalScript::Step step)
{
    ModalScript script;
    script.Then(std::move(step));
    const int code = dialog.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    return code;
}

TEST(DialogTest, BuildsEveryKindFromTheTemplateInDialogUnits)
{
    SampleDialog dialog;
    RunWith(dialog, [](ModalRun& run) {
        Dialog& d = *run.Target();
        EXPECT_EQ(run.Caption(), "Sample");
        EXPECT_NE(d.ControlAs<QLineEdit>(kName), nullptr);
        EXPECT_NE(d.ControlAs<QPlainTextEdit>(kNotes), nullptr);
        EXPECT_EQ(d.ControlAs<QLineEdit>(kPassword)->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(d.ControlAs<QLineEdit>(kShown)->isReadOnly());
        EXPECT_FALSE(d.ControlAs<QComboBox>(kKind)->isEditable());
        EXPECT_TRUE(d.ControlAs<QComboBox>(kCombo)->isEditable());
        EXPECT_NE(d.ControlAs<QTabWidget>(kTabs), nullptr);
        EXPECT_NE(d.ControlAs<QTextEdit>(kRich), nullptr);
        EXPECT_EQ(d.GetText(kLink), "Read more");
        EXPECT_EQ(d.GetText(kGroup), "Person");
        EXPECT_EQ(d.GetText(kLabel), "Name");
        // Dialog units follow the font: 4 horizontal units are one average
        // character, 8 vertical units one line.
        const QFontMetrics metrics(d.DialogFont());
        const QRect apply = d.ControlRect(kApply);
        const QRect expected = d.DluToPixels(QRect(150, 220, 50, 14));
        EXPECT_EQ(apply, expected);
        EXPECT_NEAR(d.DluToPixels(QRect(0, 0, 0, 8)).height(), metrics.height(), 1);
        EXPECT_EQ(d.ClientSize(), d.DluToPixels(QRect(0, 0, 320, 240)).size());
        // The drop-down's height is its edit field's, not the dropped list's.
        EXPECT_LT(d.ControlRect(kKind).height(), d.DluToPixels(QRect(0, 0, 0, 30)).height());
        EXPECT_EQ(d.GetCurSel(kKind), -1);
        EXPECT_EQ(d.GetDefaultButton(), IDOK);
        run.Click(IDOK);
    });
}

// A pane holds the controls after it whose corner lies inside it, at their
// template places less its own; a control outside stays on the client. A
// pane made smaller scrolls, one made larger fills with its inside.
TEST(DialogTest, APaneHoldsItsControlsAndScrollsWhenMadeSmaller)
{
    const DialogTemplate paned = {
        502,
        "Paned",
        200,
        100,
        {
            {kApply, ControlKind::PushButton, "Apply", 4, 4, 50, 14},
            {kPane, ControlKind::Pane, "", 4, 24, 150, 70},
            {kName, ControlKind::Edit, "", 10, 30, 100, 12},
            {kKind, ControlKind::DropDownList, "1094-B\n1094-C", 10, 50, 60, 60},
            {kShown, ControlKind::Edit, "outside", 160, 30, 30, 12},
        },
    };
    Dialog dialog(paned);
    RunWith(dialog, [](ModalRun& run) {
        Dialog& d = *run.Target();
        auto* pane = d.ControlAs<QScrollArea>(kPane);
        ASSERT_NE(pane, nullptr);
        const QPoint origin = d.DluToPixels(QRect(4, 24, 150, 70)).topLeft();
        for (const int id : {kName, kKind}) {
            EXPECT_EQ(d.Control(id)->parentWidget(), pane->widget()) << id;
        }
        EXPECT_EQ(d.ControlRect(kName), d.DluToPixels(QRect(10, 30, 100, 12)).translated(-origin));
        EXPECT_EQ(d.ControlRect(kShown), d.DluToPixels(QRect(160, 30, 30, 12)));
        EXPECT_EQ(d.Control(kShown)->parentWidget(), d.Client());
        // A control of the pane is one of the dialog's like any other.
        d.SetText(kName, "Ann");
        EXPECT_EQ(d.GetText(kName), "Ann");
        d.Show(kName, false);
        EXPECT_FALSE(d.IsVisible(kName));
        EXPECT_FALSE(pane->isHidden());
        d.Show(kName, true);

        d.MoveControl(kPane, QRect(origin, QSize(60, 30)));
        QApplication::processEvents();
        EXPECT_TRUE(pane->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(pane->verticalScrollBar()->isVisible());
        pane->horizontalScrollBar()->setValue(pane->horizontalScrollBar()->maximum());
        EXPECT_EQ(pane->widget()->x() + pane->widget()->width(), pane->viewport()->width());
        d.MoveControl(kPane, QRect(origin, d.ClientSize() - QSize(origin.x(), origin.y())));
        QApplication::processEvents();
        EXPECT_FALSE(pane->horizontalScrollBar()->isVisible());
        EXPECT_EQ(pane->widget()->size(), pane->viewport()->size());
        d.EndDialog(IDCANCEL);
    });
}

TEST(DialogTest, EditChangeHandlerRunsForCodeEvenWithTheSameTextAndForTyping)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        dialog.SetText(kName, "Acme");
        EXPECT_EQ(dialog.changes[kName], 1);
        EXPECT_EQ(dialog.seenText[kName], "Acme"); // synchronous: the handler saw the new text
        dialog.SetText(kName, "Acme");
        EXPECT_EQ(dialog.changes[kName], 2);
        dialog.SetText(kNotes, "line 1\nline 2");
        EXPECT_EQ(dialog.changes[kNotes], 1);
        run.Type(kName, "X");
        EXPECT_EQ(dialog.changes[kName], 3);
        EXPECT_EQ(dialog.GetText(kName), "AcmeX");
        run.Type(kNotes, "!");
        EXPECT_EQ(dialog.changes[kNotes], 2);
        EXPECT_EQ(dialog.GetText(kNotes), "line 1\nline 2!");
        run.Click(IDOK);
    });
}

TEST(DialogTest, ChecksAndSelectionsFromCodeRunNothingWhileUserInputRunsTheHandlers)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        dialog.SetCheck(kCheck, 1);
        dialog.SetCheck(kRadioA, 1);
        dialog.SetCurSel(kKind, 1);
        dialog.SetCurSel(kSorted, 2);
        dialog.AddString(kList, "one");
        dialog.SetCurSel(kList, 0);
        dialog.SetSel(kList, -1, true);
        EXPECT_TRUE(dialog.commands.empty());
        EXPECT_TRUE(dialog.selChanges.empty());
        EXPECT_EQ(dialog.GetCheck(kCheck), 1);
        EXPECT_EQ(dialog.GetCurSel(kKind), 1);

        run.Click(kCheck);
        EXPECT_EQ(dialog.commands[kCheck], 1);
        EXPECT_EQ(dialog.GetCheck(kCheck), 0); // the box toggles itself
        run.Click(kRadioB);
        EXPECT_EQ(dialog.GetCheck(kRadioA), 0); // radio buttons of a group exclude each other
        run.Select(kKind, 0);
        EXPECT_EQ(dialog.selChanges[kKind], 1);
        run.Select(kSorted, 1);
        EXPECT_EQ(dialog.selChanges[kSorted], 1);
        run.Type(kCombo, "free text");
        EXPECT_EQ(dialog.changes[kCombo], 9); // one per key
        run.Click(IDOK);
    });
}

TEST(DialogTest, TypingLimitBindsTypingOnly)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        dialog.LimitText(kName, 5);
        run.Type(kName, "abcdefg");
        EXPECT_EQ(dialog.GetText(kName), "abcde");
        EXPECT_EQ(dialog.changes[kName], 5); // refused keys change nothing
        dialog.SetText(kName, "longer than five");
        EXPECT_EQ(dialog.GetText(kName), "longer than five");
        run.Type(kName, "x");
        EXPECT_EQ(dialog.GetText(kName), "longer than five");
        run.PressKey(Qt::Key_Backspace);
        EXPECT_EQ(dialog.GetText(kName), "longer than fiv"); // shortening is still allowed
        dialog.LimitText(kNotes, 3);
        run.Type(kNotes, "1234");
        EXPECT_EQ(dialog.GetText(kNotes), "123");
        run.Click(IDOK);
    });
}

TEST(DialogTest, APastePastTheLimitInsertsWhatFitsAndTheBoxSaysSo)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        dialog.LimitText(kName, 8);
        run.Type(kName, "ab");
        const int typed = dialog.changes[kName];
        QApplication::clipboard()->setText(QStringLiteral("123456789"));
        dialog.SetFocus(kName);
        ASSERT_TRUE(Dialog::EditFocused(EditAction::Paste));
        EXPECT_EQ(dialog.GetText(kName), "ab123456");
        EXPECT_EQ(dialog.changes[kName], typed + 1);
        EXPECT_EQ(QToolTip::text(), "This box takes at most 8 characters.");
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible()) {
                window->grab().save(QStringLiteral(LW_BINARY_DIR "/png/dialog-text-cut-tip.png"));
            }
        }
        // A selection the paste replaces makes room: "12" gives way to "XY".
        auto* line = dialog.ControlAs<QLineEdit>(kName);
        line->setSelection(2, 2);
        QApplication::clipboard()->setText(QStringLiteral("XYZW"));
        Dialog::EditFocused(EditAction::Paste);
        EXPECT_EQ(dialog.GetText(kName), "abXY3456");
        EXPECT_EQ(line->cursorPosition(), 4);
        // A multi-line box alike; nothing fits into a full box.
        dialog.LimitText(kNotes, 3);
        dialog.SetFocus(kNotes);
        QApplication::clipboard()->setText(QStringLiteral("1\n2345"));
        Dialog::EditFocused(EditAction::Paste);
        EXPECT_EQ(dialog.GetText(kNotes), "1\n2");
        Dialog::EditFocused(EditAction::Paste);
        EXPECT_EQ(dialog.GetText(kNotes), "1\n2");
        run.Click(IDOK);
    });
}

// A limit that keeps what goes past it: typing and pasting past it are taken
// whole and told, for the box's checks to judge.
TEST(DialogTest, ALimitKeptWholeNeverCutsAndSaysSo)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        dialog.LimitTextKeepingWhole(kName, 4);
        run.Type(kName, "abcdef");
        EXPECT_EQ(dialog.GetText(kName), "abcdef");
        EXPECT_EQ(dialog.changes[kName], 6);
        EXPECT_EQ(QToolTip::text(), "This box takes at most 4 characters; it holds 6.");
        QApplication::clipboard()->setText(QStringLiteral("123456789"));
        dialog.SetFocus(kName);
        ASSERT_TRUE(Dialog::EditFocused(EditAction::Paste));
        EXPECT_EQ(dialog.GetText(kName), "abcdef123456789");
        // A limit set again the usual way cuts again.
        dialog.LimitText(kName, 16);
        run.Type(kName, "xyz");
        EXPECT_EQ(dialog.GetText(kName), "abcdef123456789x");
        run.Click(IDOK);
    });
}

// A limit kept whole may count the text its own way (here its letters only,
// as a filing leaves out an apostrophe): the tip comes only past the limit
// as counted, and says how it counts.
TEST(DialogTest, AWholeLimitCountsTheTextAsItIsToldTo)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        const auto letters = [](const QString& text) {
            return static_cast<qsizetype>(
                std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
        };
        dialog.LimitTextKeepingWhole(kName, 4, letters, QStringLiteral("as filed"));
        QToolTip::showText(QPoint(0, 0), QStringLiteral("nothing said"), dialog.Control(kName));
        run.Type(kName, "a'b'c'd");
        EXPECT_EQ(dialog.GetText(kName), "a'b'c'd");
        EXPECT_EQ(QToolTip::text(), "nothing said"); // 7 typed, 4 as counted
        run.Type(kName, "e");
        EXPECT_EQ(dialog.GetText(kName), "a'b'c'de");
        EXPECT_EQ(QToolTip::text(), "This box takes at most 4 characters as filed; it holds 5.");
        run.Click(IDOK);
    });
}

// A limit that fits the text: past it the box keeps what the fit makes of
// its whole text (here its first letter, as a filing takes an initial), and
// cuts as usual when even that does not fit.
TEST(DialogTest, AFittingLimitKeepsWhatTheFitMakesOfTheText)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        const auto firstLetter = [](const QString& text) {
            for (const QChar c : text) {
                if (c.isLetter()) {
                    return QString(c);
                }
            }
            return text;
        };
        dialog.LimitTextFitting(kName, 1, firstLetter, QStringLiteral("An initial only."));
        dialog.SetFocus(kName);
        for (const auto& [pasted, kept] : std::vector<std::pair<QString, QString>>{
                 {QStringLiteral(" Ann"), QStringLiteral("A")},
                 {QStringLiteral("J."), QStringLiteral("J")},
                 {QStringLiteral("3"), QStringLiteral("3")},     // within the limit: as typed
                 {QStringLiteral("37"), QStringLiteral("3")}}) { // no letter: cut as LimitText cuts
            dialog.ControlAs<QLineEdit>(kName)->selectAll();
            QApplication::clipboard()->setText(pasted);
            ASSERT_TRUE(Dialog::EditFocused(EditAction::Paste));
            EXPECT_EQ(dialog.GetText(kName), kept) << pasted.toStdString();
        }
        EXPECT_EQ(QToolTip::text(), "This box takes at most 1 characters.");
        // Typed letter by letter, the box keeps the first, as a one-character box does.
        dialog.SetText(kName, QString());
        const int before = dialog.changes[kName];
        run.Type(kName, "Jo");
        EXPECT_EQ(dialog.GetText(kName), "J");
        EXPECT_EQ(dialog.changes[kName], before + 1);
        EXPECT_EQ(QToolTip::text(), "An initial only.");
        // One typed before it gives what the fit makes of "KJ".
        dialog.ControlAs<QLineEdit>(kName)->setCursorPosition(0);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::ShiftModifier, QStringLiteral("K"));
        QApplication::sendEvent(dialog.Control(kName), &key);
        EXPECT_EQ(dialog.GetText(kName), "K");
        run.Click(IDOK);
    });
}

TEST(DialogTest, UndoHasOneLevelAndASecondUndoRestores)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        dialog.SetText(kName, "base");
        EXPECT_FALSE(dialog.CanUndo(kName)); // text from code empties the undo
        run.Type(kName, "123");
        const int before = dialog.changes[kName];
        dialog.Undo(kName);
        EXPECT_EQ(dialog.GetText(kName), "base");
        EXPECT_EQ(dialog.changes[kName], before + 1);
        dialog.Undo(kName);
        EXPECT_EQ(dialog.GetText(kName), "base123");
        // Ctrl+Z in the edit is the same undo.
        run.PressKey(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(dialog.GetText(kName), "base");
        // The focused control's undo, as the Edit menu sends it.
        EXPECT_TRUE(Dialog::EditFocused(EditAction::Undo));
        EXPECT_EQ(dialog.GetText(kName), "base123");
        run.Click(IDOK);
    });
}

TEST(DialogTest, KeyHookSeesKeysFirstAndEnterPressesTheDefaultButton)
{
    SampleDialog dialog;
    int okPresses = 0;
    dialog.OnCommand(IDOK, [&] { ++okPresses; });
    dialog.OnCommand(40099, [&] { dialog.EndDialog(40099); });
    const int code = RunWith(dialog, [&dialog, &okPresses](ModalRun& run) {
        dialog.SetFocus(kName);
        EXPECT_EQ(dialog.GetFocusId(), kName);
        dialog.eatEnter = true;
        run.PressKey(Qt::Key_Return);
        EXPECT_EQ(dialog.keysSeen.back(), Qt::Key_Return);
        EXPECT_EQ(okPresses, 0);
        dialog.eatEnter = false;
        run.PressKey(Qt::Key_Return);
        EXPECT_EQ(okPresses, 1); // the default button
        // A push button with the focus is the default while it has it.
        dialog.SetFocus(kNested);
        EXPECT_EQ(dialog.GetFocusId(), kNested);
        EXPECT_EQ(dialog.GetDefaultButton(), kNested);
        dialog.SetFocus(kName);
        EXPECT_EQ(dialog.GetDefaultButton(), IDOK);
        dialog.SetDefaultButton(kApply);
        EXPECT_EQ(dialog.GetDefaultButton(), kApply);
        run.PressKey(Qt::Key_Return);
        EXPECT_EQ(dialog.commands[kApply], 1);
        dialog.Enable(kApply, false);
        run.PressKey(Qt::Key_Return); // a disabled default button does nothing
        EXPECT_EQ(dialog.commands[kApply], 1);
        EXPECT_EQ(okPresses, 1);
        // Accelerators translate before the dialog's own keys: Enter becomes a command.
        dialog.useAccelerators = true;
        run.PressKey(Qt::CTRL | Qt::Key_S);
        EXPECT_EQ(dialog.commands[kMenuSave], 1);
        run.PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(code, 40099);
}

TEST(DialogTest, EscapeAndTheCloseBoxCancel)
{
    SampleDialog dialog;
    EXPECT_EQ(RunWith(dialog, [](ModalRun& run) { run.PressKey(Qt::Key_Escape); }), IDCANCEL);
    EXPECT_EQ(RunWith(dialog, [](ModalRun& run) { run.Window().close(); }), IDCANCEL);
    EXPECT_EQ(dialog.inits, 2); // one window per run, one object
    EXPECT_FALSE(dialog.HasWindow());
}

TEST(DialogTest, EndDialogFinishesTheRunningHandlerAndModalsNest)
{
    SampleDialog outer;
    bool handlerFinished = false;
    int innerCode = 0;
    outer.OnCommand(kApply, [&] {
        outer.EndDialog(42);
        handlerFinished = true;
    });
    outer.OnCommand(kNested, [&] {
        SampleDialog inner(&outer);
        inner.OnCommand(kApply, [&inner] { inner.EndDialog(7); });
        innerCode = inner.DoModal();
    });
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Click(kNested);
        run.Click(kApply);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Sample");
        run.Click(kApply);
    });
    EXPECT_EQ(outer.DoModal(), 42);
    EXPECT_TRUE(handlerFinished);
    EXPECT_EQ(innerCode, 7);
    EXPECT_EQ(script.Captions().size(), 2u);
    EXPECT_TRUE(script.Problems().empty());
}

TEST(DialogTest, EndDialogDuringInitialisationNeverShowsTheWindow)
{
    class Refusing : public Dialog {
    public:
        Refusing() : Dialog(kSample) {}
        bool OnInitDialog() override
        {
            EndDialog(9);
            return false;
        }
    } dialog;
    ModalScript script;
    EXPECT_EQ(dialog.DoModal(), 9);
    EXPECT_TRUE(script.Captions().empty());
}

TEST(DialogTest, UnhandledCommandsGoToTheOwner)
{
    SampleDialog owner;
    int ownerCommands = 0;
    owner.OnCommand(kOwnerOnly, [&] { ++ownerCommands; });
    SampleDialog editor(&owner);
    EXPECT_TRUE(editor.SendCommand(kOwnerOnly));
    EXPECT_EQ(ownerCommands, 1);
    EXPECT_FALSE(editor.SendCommand(49999));
}

TEST(DialogTest, ListBoxesKeepSortOrderExtendedSelectionAndACaretOfTheirOwn)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        // Case-insensitive order, equal texts by exact text, a new row after its equals.
        std::vector<QString> rows;
        for (int row = 0; row < dialog.GetCount(kSorted); ++row) {
            rows.push_back(dialog.GetItemText(kSorted, row));
        }
        EXPECT_EQ(rows, (std::vector<QString>{"Apple", "apple", "banana", "pear"}));
        EXPECT_EQ(dialog.AddString(kSorted, "Banana"), 2);
        EXPECT_EQ(dialog.FindStringExact(kSorted, "PEAR"), 4);

        for (const char* name : {"d", "a", "c", "b"}) {
            dialog.AddString(kList, name); // unsorted: appended
        }
        dialog.SetItemData(kList, 2, 1234);
        EXPECT_EQ(dialog.GetItemData(kList, 2), 1234);
        EXPECT_TRUE(testing::SelectRows(dialog, kList, {0, 2, 3}));
        EXPECT_GE(dialog.selChanges[kList], 1);
        EXPECT_EQ(dialog.GetSelItems(kList), (std::vector<int>{0, 2, 3}));
        EXPECT_EQ(dialog.GetCaretIndex(kList), 3);
        dialog.SetCaretIndex(kList, 1);
        EXPECT_EQ(dialog.GetCaretIndex(kList), 1);
        EXPECT_EQ(dialog.GetSelItems(kList), (std::vector<int>{0, 2, 3})); // the caret selects nothing
        dialog.SetSel(kList, 2, false);
        EXPECT_EQ(dialog.GetSelCount(kList), 2);
        dialog.DeleteString(kList, 0);
        EXPECT_EQ(dialog.GetItemText(kList, 0), "a");
        dialog.ResetContent(kList);
        EXPECT_EQ(dialog.GetCount(kList), 0);
        run.Click(IDOK);
    });
}

// Texts filled into an empty sorted list at once take the rows that adding
// them one at a time gives them.
TEST(DialogTest, ASortedListFilledAtOnceOrdersAsRowByRow)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        const QStringList texts = {"pear", "Apple", "banana", "apple", "Banana", "pear", "", "apple"};
        const auto rows = [&dialog] {
            QStringList shown;
            for (int row = 0; row < dialog.GetCount(kSorted); ++row) {
                shown << dialog.GetItemText(kSorted, row);
            }
            return shown;
        };
        dialog.ResetContent(kSorted);
        for (const QString& text : texts) {
            dialog.AddString(kSorted, text);
        }
        const QStringList oneByOne = rows();
        dialog.ResetContent(kSorted);
        EXPECT_EQ(dialog.AddStrings(kSorted, texts), 0);
        EXPECT_EQ(rows(), oneByOne);
        EXPECT_EQ(oneByOne, (QStringList{"", "Apple", "apple", "apple", "Banana", "banana", "pear", "pear"}));
        EXPECT_EQ(dialog.AddStrings(kSorted, {"Cherry", "avocado"}), 6) << "into a filled list: row by row";
        EXPECT_EQ(dialog.GetItemText(kSorted, 7), "Cherry");
        run.Click(IDOK);
    });
}

// Rows marked from code join the selection in one change of the list's
// selection, as runs, whatever their order; nothing fires and the caret stays.
TEST(DialogTest, ManyRowsAreMarkedInOneStep)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        for (int row = 0; row < 10; ++row) {
            dialog.AddString(kList, QString::number(row));
        }
        dialog.SetCaretIndex(kList, 6);
        dialog.SetSel(kList, 7, true);
        auto* list = dialog.ControlAs<QListWidget>(kList);
        int selectionChanges = 0;
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [&selectionChanges] { ++selectionChanges; });
        const int firedBefore = dialog.selChanges[kList];
        dialog.SetSelItems(kList, {9, 3, 4, 4, 5, -2, 12, 0, 8});
        EXPECT_EQ(dialog.GetSelItems(kList), (std::vector<int>{0, 3, 4, 5, 7, 8, 9}));
        EXPECT_EQ(selectionChanges, 1);
        EXPECT_EQ(dialog.selChanges[kList], firedBefore);
        EXPECT_EQ(dialog.GetCaretIndex(kList), 6);
        dialog.SetSelItems(kList, {});
        dialog.SetSelItems(kList, {-1, 10});
        EXPECT_EQ(dialog.GetSelCount(kList), 7);
        EXPECT_EQ(selectionChanges, 1) << "nothing to mark";
        run.Click(IDOK);
    });
}

TEST(DialogTest, AListWithAHorizontalScrollBarScrollsToItsWidestRow)
{
    const DialogTemplate narrow = {
        502,
        "Narrow",
        100,
        80,
        {{kList, ControlKind::ListBox, "", 4, 4, 60, 50, style::kVScroll | style::kHScroll}}};
    Dialog dialog(narrow);
    RunWith(dialog, [&dialog](ModalRun&) {
        auto* list = dialog.ControlAs<QListWidget>(kList);
        ASSERT_NE(list, nullptr);
        // Only a row above the last one needs the scroll bar.
        dialog.AddString(kList, "a");
        dialog.AddString(kList, "a row far too long to be seen whole in this narrow list");
        dialog.AddString(kList, "b");
        list->doItemsLayout();
        EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
        dialog.EndDialog(IDCANCEL);
    });
}

TEST(DialogTest, MenusTabsPagesFontsAndColours)
{
    SampleDialog dialog;
    RunWith(dialog, [&dialog](ModalRun& run) {
        ASSERT_NE(dialog.MenuBar(), nullptr);
        dialog.EnableMenuItem(kMenuSort, false);
        dialog.CheckMenuItem(kMenuSave, true);
        EXPECT_FALSE(dialog.IsMenuItemEnabled(kMenuSort));
        EXPECT_TRUE(dialog.IsMenuItemChecked(kMenuSave));
        // The menu bar sits above the client area; controls keep their places.
        EXPECT_GE(dialog.Client()->y(), dialog.MenuBar()->height() - 1);

        for (const char* label : {"Instructions", "General"}) {
            dialog.AddString(kTabs, label);
        }
        Dialog page(kPage, &dialog);
        ASSERT_TRUE(page.Create(dialog.Control(kTabs)));
        page.MoveWindow(QRect(0, 22, 200, 60));
        page.Window()->show();
        EXPECT_EQ(page.Window()->parentWidget(), dialog.Control(kTabs));
        page.SetText(kName, "on the page");
        EXPECT_EQ(Dialog::FromWidget(page.Control(kName)), &page);
        dialog.SetCurSel(kTabs, 1);
        EXPECT_EQ(dialog.selChanges[kTabs], 0);
        run.Select(kTabs, 0);
        EXPECT_EQ(dialog.selChanges[kTabs], 1);

        dialog.SetTextColor(kLabel, QColor(255, 0, 0));
        EXPECT_EQ(dialog.Control(kLabel)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        const QFont courier = MakeFont("Courier New", 8);
        dialog.SetControlFont(kName, courier);
        EXPECT_TRUE(QFontInfo(dialog.Control(kName)->font()).fixedPitch());
        dialog.Show(kApply, false);
        EXPECT_FALSE(dialog.IsVisible(kApply));
        EXPECT_FALSE(run.Click(kApply)); // a hidden button cannot be pressed
        run.Click(kLink);
        EXPECT_EQ(dialog.commands[kLink], 1);
        run.Click(IDOK);
    });
}

// A page of two columns given less width than both need sets the second
// column under the first, each control keeping its place within its column,
// and then scrolls down only; given the width again, it takes its template
// places back.
TEST(DialogTest, APageWrapsItsSecondColumnUnderTheFirstWhenNarrow)
{
    const DialogTemplate twoColumns{500,
                                    "",
                                    200,
                                    60,
                                    {
                                        {kNoId, ControlKind::Static, "Left", 4, 4, 40, 10},
                                        {101, ControlKind::Edit, "", 50, 4, 40, 12},
                                        {kNoId, ControlKind::Static, "Right", 104, 4, 40, 10},
                                        {102, ControlKind::Edit, "", 150, 4, 40, 12},
                                        {103, ControlKind::Edit, "", 150, 40, 40, 12},
                                    },
                                    window_style::kNoCaption};
    QWidget host;
    host.resize(800, 600);
    Dialog page(twoColumns);
    page.WrapSecondColumnAt(100);
    ASSERT_TRUE(page.Create(&host));
    const QSize natural = page.DluToPixels(QRect(0, 0, 200, 60)).size();
    const QRect left = page.ControlRect(101);
    const QRect right = page.ControlRect(102);
    const QRect lower = page.ControlRect(103);
    const auto label = [&page](const char* text) {
        for (const QLabel* found : page.Client()->findChildren<const QLabel*>()) {
            if (found->text() == QString::fromUtf8(text)) {
                return found->geometry();
            }
        }
        return QRect();
    };
    auto* area = qobject_cast<QScrollArea*>(page.Window());
    ASSERT_NE(area, nullptr);

    page.MoveWindow(QRect(0, 0, natural.width() * 2 / 3, natural.height()));
    EXPECT_EQ(page.ControlRect(101), left);
    const QRect wrapped = page.ControlRect(102);
    EXPECT_GT(wrapped.top(), left.bottom());
    EXPECT_LE(page.Client()->width(), area->width() - area->verticalScrollBar()->sizeHint().width());
    EXPECT_GT(page.Client()->height(), natural.height());
    EXPECT_EQ(page.ControlRect(103).topLeft() - wrapped.topLeft(), lower.topLeft() - right.topLeft());
    EXPECT_LT(label("Right").right(), wrapped.left());
    EXPECT_EQ(label("Right").top() - wrapped.top(), label("Left").top() - left.top());

    page.MoveWindow(QRect(QPoint(0, 0), natural));
    EXPECT_EQ(page.ControlRect(102), right);
    EXPECT_EQ(page.ControlRect(103), lower);
    EXPECT_EQ(page.Client()->size(), natural);
}

TEST(DialogTest, PagesSeeKeysBeforeTheirFrameAndCommandsTravelUpToTheMainWindow)
{
    std::vector<std::string> order;
    class Page : public Dialog {
    public:
        Page(Dialog* frame, std::vector<std::string>& log) : Dialog(kPage, frame), log_(log)
        {
            LoadAccelerators({{Qt::CTRL | Qt::Key_W, kOwnerOnly}});
        }
        bool PreTranslateKey(QKeyEvent& key) override
        {
            log_.push_back("page");
            return Dialog::PreTranslateKey(key);
        }

    private:
        std::vector<std::string>& log_;
    };
    class Frame : public SampleDialog {
    public:
        Frame(Dialog* owner, std::vector<std::string>& log) : SampleDialog(owner), log_(log) {}
        bool PreTranslateKey(QKeyEvent& key) override
        {
            log_.push_back("frame");
            return SampleDialog::PreTranslateKey(key);
        }

    private:
        std::vector<std::string>& log_;
    };

    SampleDialog mainWindow;
    int mainCommands = 0;
    mainWindow.OnCommand(kOwnerOnly, [&] { ++mainCommands; });
    mainWindow.OnCommand(kMenuSort, [&] { ++mainCommands; });
    Frame editor(&mainWindow, order);
    RunWith(editor, [&](ModalRun& run) {
        Page page(&editor, order);
        ASSERT_TRUE(page.Create(editor.Control(kTabs)));
        page.Window()->show();
        testing::Type(page, kName, "a");
        EXPECT_EQ(order, (std::vector<std::string>{"page", "frame"}));
        EXPECT_EQ(page.GetText(kName), "a");
        // The page's accelerator sends a command that neither page nor editor handles.
        testing::PressKey(page, Qt::CTRL | Qt::Key_W);
        EXPECT_EQ(mainCommands, 1);
        // So does the editor's menu item.
        editor.MenuBar()->actions().front()->menu()->actions().back()->trigger();
        EXPECT_EQ(mainCommands, 2);
        run.Click(IDOK);
    });
}

TEST(ModalScriptTest, AnUnscriptedRunIsReportedAndCancelled)
{
    SampleDialog dialog;
    ModalScript script;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Problems().size(), 1u);
    EXPECT_NE(script.Problems().front().find("Sample"), std::string::npos);
}

// A window the test scripted and the program never showed fails the test,
// whatever the test itself asserted; a script played out reports nothing.
TEST(ModalScriptTest, AStepThatNeverRanFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            SampleDialog dialog;
            ModalScript script;
            script.Answer(IDOK).Answer(IDCANCEL);
            dialog.OnCommand(IDOK, [&] { dialog.EndDialog(IDOK); });
            dialog.DoModal();
        },
        "1 scripted step(s) never ran; the windows that ran: \"Sample");
    // A step for a window that may not show is no fault when it does not.
    SampleDialog dialog;
    ModalScript script;
    script.Dismiss().ThenIfShown([](ModalRun& run) { run.End(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 1u);
}

TEST(ModalScriptTest, FillAndAcceptTypesOverTheFields)
{
    SampleDialog dialog;
    QString name;
    dialog.OnCommand(IDOK, [&] {
        name = dialog.GetText(kName);
        dialog.EndDialog(IDOK);
    });
    ModalScript script;
    script.FillAndAccept({{kName, "Larch Co"}});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(name, "Larch Co");
    EXPECT_EQ(dialog.changes[kName], 8);
}

// What a person starts runs through the command hook, once for each
// command: a handler that sends another command joins the one under way, a
// button of a window the command opened starts a command of its own, and
// the hook learns whether that command ended the window it was started in.
TEST(DialogTest, TheCommandHookRunsEachCommandAPersonStartsOnce)
{
    std::vector<std::string> commands;
    Dialog::SetCommandHook([&commands](Dialog& dialog, const Dialog::Handler& command) {
        const std::string caption = dialog.Caption().toStdString();
        command();
        commands.push_back(caption + (Dialog::CommandEndedItsWindow() ? " ended its window" : ""));
    });
    struct Unhook {
        ~Unhook() { Dialog::SetCommandHook(nullptr); }
    } unhook;
    const DialogTemplate question = {
        501, "Question", 120, 60, {{kApply, ControlKind::PushButton, "Yes", 10, 10, 40, 14}}};
    Dialog outer(kSample);
    Dialog inner(question, &outer);
    int sorted = 0;
    outer.OnCommand(kMenuSort, [&sorted] { ++sorted; });
    outer.OnCommand(kApply, [&] {
        outer.SendCommand(kMenuSort); // part of this command
        inner.DoModal();
    });
    inner.OnCommand(kApply, [&inner] { inner.EndDialog(IDOK); });
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Click(kApply));
        run.End(IDCANCEL);
    });
    script.Then([](ModalRun& run) { EXPECT_TRUE(run.Click(kApply)); });
    outer.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(sorted, 1);
    EXPECT_EQ(commands,
              (std::vector<std::string>{"Question ended its window", "Sample", "Sample ended its window"}));
}

} // namespace
} // namespace lw::ui
