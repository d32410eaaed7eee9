// The error dialog and the validation-error list: texts, buttons, headings and
// results, with a PNG of each for people to look at.
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_lines.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <cstdlib>
#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Puts every picture under the "error-dialogs" name through lw::test::PngPath, so the PNGs of all
// tests here end up side by side.
QString PngPath(const QString& name)
{
    return lw::test::PngPath("error-dialogs", name);
}

// Each Then step of the script answers the next box shown, in order. The first DoModal gets the
// checks and Escape, and the second gets the plain IDOK answer.
TEST(ErrorDialogTest, OkOnlyShowsOneFocusedButtonAndEscStillAnswersTwo)
{
    // Mode 0 asks for the one-button form. The text, with its leading newlines and spaces, must
    // come back from kErrorText exactly as set.
    setMessage(nullptr, "Error",
               "\n\n\n           You must enter a Employee's Name between 1 and 17 characters to save this "
               "employee.",
               0);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), errorText);
        EXPECT_EQ(run.Text(IDOK), "OK");
        // Only OK shows, yet Cancel's id still exists, and the Escape below still returns its 2.
        EXPECT_FALSE(run.IsVisible(IDCANCEL));
        // The lone button is centred under the text.
        const QRect ok = errorDialog.ControlRect(IDOK);
        EXPECT_EQ(ok.size(), QSize(80, 25));
        EXPECT_EQ(ok.top(), 190);
        // Centring allows one pixel either way, since half of an odd client width cannot be hit
        // exactly.
        EXPECT_LE(std::abs(ok.center().x() - errorDialog.ClientSize().width() / 2), 1);
        EXPECT_EQ(errorDialog.GetFocusId(), IDOK);
        EXPECT_TRUE(run.SavePng(PngPath("error_ok")));
        // Escape on a box with no visible Cancel still ends it with 2, as the first EXPECT below
        // shows.
        run.PressKey(Qt::Key_Escape);
    });
    script.Answer(IDOK);
    EXPECT_EQ(errorDialog.DoModal(), 2);
    EXPECT_EQ(errorDialog.DoModal(), 1);
    // Checked only after every DoModal has run, so it covers all steps of the script.
    EXPECT_TRUE(script.Problems().empty());
}

TEST(ErrorDialogTest, AnyNonZeroModeAsksYesOrNo)
{
    // Mode 5 is just some nonzero value. Any nonzero mode turns the two buttons into Yes and No.
    setMessage(nullptr, "Duplicate Company Warning", "A company with the same Name is already created.", 5);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(IDOK), "Yes");
        EXPECT_EQ(run.Text(IDCANCEL), "No");
        EXPECT_TRUE(run.IsVisible(IDCANCEL));
        // The Yes button keeps the template's place, given in dialog units (147, 114, 50 by 14)
        // and turned into pixels by DluToPixels.
        EXPECT_EQ(errorDialog.ControlRect(IDOK), errorDialog.DluToPixels(QRect(147, 114, 50, 14)));
        EXPECT_TRUE(run.SavePng(PngPath("error_yes_no")));
        run.Click(IDCANCEL);
    });
    script.Answer(IDOK);
    // The third box is closed by its window's close box. The third DoModal returns 2, the same
    // answer as No.
    script.Then([](ModalRun& run) { run.Window().close(); }); // the close box
    EXPECT_EQ(errorDialog.DoModal(), 2);
    EXPECT_EQ(errorDialog.DoModal(), 1);
    EXPECT_EQ(errorDialog.DoModal(), 2);
    EXPECT_TRUE(script.Problems().empty());
}

// The library's longest messages, which the text area once cut: the address a
// question asks about, the path it could not write.
TEST(ErrorDialogTest, ALongerTextGrowsTheDialogUpToTheScreenThenScrolls)
{
    QString manyLines;
    // 120 lines are more than any screen holds, so this case must reach the screen's height and
    // scroll.
    for (int line = 1; line <= 120; ++line) {
        manyLines += QStringLiteral("Line %1 of a message longer than any screen.\n").arg(line);
    }
    const QString page = QStringLiteral("https://www.larchwell.example/support/patches/2025/"
                                        "larchwell-1095-25.0.2-patch-installation-instructions");
    const QString path = QStringLiteral("/home/office-manager/.cache/tmp/larchwell-patch-Qx81Zk/"
                                        "larchwell-1095-25.0.2-patch-setup.run");
    struct Case {
        const char* name;
        const char* caption;
        QString text;
        int yesNo;
        bool scrolls;
    };
    // Mode 4 is nonzero, so the first case gets Yes and No while the others get a lone OK. Only
    // the last case is long enough to scroll.
    const Case cases[] = {
        {"error_unverified_question", "Unable to verify patch installer.",
         "The downloaded patch installer could not be verified and was not run.\n\nThe patch installer does "
         "not match its signature.\n\nDo you want to open the patch page to download and install the patch "
         "yourself?\n\n" +
             page,
         4, false},
        {"error_save_installer", "Unable to save patch installer.",
         "Unable to overwrite file.\n\nTo resolve this issue, please have a system administrator provide you "
         "with Read & Write access for the following file:\n\n" +
             path,
         0, false},
        {"error_longer_than_the_screen", "Larchwell 1095", manyLines, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMessage(nullptr, c.caption, c.text, c.yesNo);
        ModalScript script;
        // c is captured by reference. This is sound because the step runs inside this iteration's
        // DoModal, before c goes out of scope.
        script.Then([&c](ModalRun& run) {
            EXPECT_EQ(run.Text(kErrorText), c.text);
            auto* text = errorDialog.ControlAs<QPlainTextEdit>(kErrorText);
            ASSERT_NE(text, nullptr);
            // Lets the dialog finish its layout before any geometry is read.
            QApplication::processEvents();
            const QRect place = errorDialog.ControlRect(kErrorText);
            const QRect ok = errorDialog.ControlRect(IDOK);
            const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
            // The client height plus the frame gives the whole window's height, which is then
            // compared with the screen's available height.
            const int window = errorDialog.ClientSize().height() + lw::ui::Dialog::kFrameHeight;
            // The text area must have grown past the template's 40 dialog units of height.
            EXPECT_GT(place.height(), errorDialog.DluToPixels(QRect(0, 0, 336, 40)).height());
            // The buttons are moved down below the grown text and must still lie inside the client
            // area.
            EXPECT_GE(ok.top(), place.bottom());
            EXPECT_LE(ok.bottom(), errorDialog.ClientSize().height());
            EXPECT_LE(window, screen);
            EXPECT_EQ(text->geometry(), place);
            lw::test::ExpectLinesInside(text); // no line runs off
            if (c.scrolls) {
                // A text too long for the screen makes the window exactly as tall as the screen,
                // and only the scroll bar reaches the rest.
                EXPECT_EQ(window, screen);
                EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
            } else {
                // Every line shows in the text's own place.
                EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
            }
            // A lone OK is centred. With Yes and No, both buttons share one row.
            if (c.yesNo == 0) {
                EXPECT_LE(std::abs(ok.center().x() - errorDialog.ClientSize().width() / 2), 1);
            } else {
                EXPECT_EQ(errorDialog.ControlRect(IDCANCEL).top(), ok.top());
            }
            EXPECT_TRUE(run.SavePng(PngPath(QString::fromUtf8(c.name))));
            run.Click(IDOK);
        });
        EXPECT_EQ(errorDialog.DoModal(), 1);
        EXPECT_TRUE(script.Problems().empty());
    }
    // The next, short text has the template's place again.
    setMessage(nullptr, "Error", "Short.", 0);
    // The growth of the last case must not stay with the dialog: a short text gets the template's
    // rectangle (21, 65, 336, 40) back.
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(errorDialog.ControlRect(kErrorText), errorDialog.DluToPixels(QRect(21, 65, 336, 40)));
        run.Click(IDOK);
    });
    EXPECT_EQ(errorDialog.DoModal(), 1);
}

// A failure of several paragraphs, each line indented with tabs: a line too
// long for the text wraps, and its rest starts under its own first word, not
// at the text's left edge; the whole text is given back as it was set.
TEST(ErrorDialogTest, AWrappedTabIndentedLineKeepsItsIndent)
{
    // Every text line opens with two tabs. The first line of the first paragraph is long enough to
    // wrap.
    const QString text = QStringLiteral(
        "\n\n\t\tAnother user converted the employer \"Empty Shell Holdings of the Greater Cincinnati "
        "Tri-State Area\" to a General (Form 1094-B) employer\n\t\twhile the import waited.\n\t\tNothing of "
        "the file was stored.\n\n\t\tThe import file was changed while the import waited, so what it holds "
        "now was not checked.\n\t\tNothing was imported. Import the file again.");
    setMessage(nullptr, "Import Failed", text, 0);
    ModalScript script;
    script.Then([&text](ModalRun& run) {
        QApplication::processEvents();
        EXPECT_EQ(run.Text(kErrorText), text);
        // Passes 2, matching the two tabs that open each line, so that a wrapped rest must start
        // under its line's first word.
        lw::test::ExpectWrappedRestsAtTheirIndent(errorDialog.Control(kErrorText), 2);
        lw::test::ExpectEndInView(errorDialog.Control(kErrorText));
        EXPECT_TRUE(run.SavePng(PngPath("error_indented_paragraphs")));
        run.Click(IDOK);
    });
    EXPECT_EQ(errorDialog.DoModal(), 1);
    EXPECT_TRUE(script.Problems().empty());
}

// An error list of thousands of lines: Ctrl+End and End on the focused OK,
// and Ctrl+End in the text itself, bring the last line into view at once.
TEST(ErrorDialogTest, CtrlEndAndEndMoveALongListToItsLastLine)
{
    QString text = QStringLiteral("The file was not imported:\n\n");
    for (int n = 0; n < 3000; ++n) {
        // 3000 tab-indented lines make the list far taller than any window.
        text += QStringLiteral("\t\tLine %1: the SSN of Lastname%1, Firstname is not nine digits long and "
                               "the employee was not imported\n")
                    .arg(n);
    }
    // The closing line has no newline after it, so the true end of the text is this line.
    text += QStringLiteral("\t\tThe last of them");
    // In the text, End keeps its meaning of the end of the line.
    const struct {
        int focus;
        QKeyCombination key;
    } presses[] = {
        {IDOK, Qt::ControlModifier | Qt::Key_End},
        {IDOK, QKeyCombination(Qt::Key_End)},
        {kErrorText, Qt::ControlModifier | Qt::Key_End},
    };
    // Limits the screen to 1024x768, so the dialog cannot grow tall enough to show all lines
    // without scrolling.
    lw::ui::SetScreenRoom(QSize(1024, 768));
    for (const auto& [focus, key] : presses) {
        SCOPED_TRACE(::testing::Message() << focus << " " << QKeySequence(key).toString().toStdString());
        setMessage(nullptr, "Import Failed", text, 0);
        ModalScript script;
        // The bound focus and key are copied into the lambda by init-captures.
        script.Then([&, focus = focus, key = key](ModalRun& run) {
            QApplication::processEvents();
            // Focus is set before the key, so the key goes to OK or to the text as the case says.
            run.Target()->SetFocus(focus);
            run.PressKey(key);
            QApplication::processEvents();
            lw::test::ExpectEndInView(errorDialog.Control(kErrorText));
            // The focus id is in the name, so each press keeps a picture of its own.
            EXPECT_TRUE(run.SavePng(PngPath(QStringLiteral("error_list_end_%1").arg(focus))));
            run.Click(IDOK);
        });
        EXPECT_EQ(errorDialog.DoModal(), 1);
        EXPECT_TRUE(script.Problems().empty());
    }
    // An empty size gives the screen back its full room for the tests that follow.
    lw::ui::SetScreenRoom(QSize());
}

// The two flags of each kind are copied into the FormErrorEmployeesHeading and
// FormErrorEmployersHeading arrays. When arial is set, the heading must be 10 points.
struct HeadingCase {
    const char* name;
    int employees[2];
    int employers[2];
    const char* heading;
    bool arial;
};

TEST(FormErrorDialogTest, HeadingFollowsTheFlagsEmployeesFirst)
{
    // Only a value of 1 counts as set: the last case has a 2 and gets the general heading. When
    // both kinds are set, employees win.
    const HeadingCase cases[] = {
        {"none", {0, 0}, {0, 0}, kGeneralErrorsHeading, false},
        {"first employees", {1, 0}, {0, 0}, kEmployeesHeading, true},
        {"second employees", {0, 1}, {0, 0}, kEmployeesHeading, true},
        {"second employers", {0, 0}, {0, 1}, kEmployersHeading, true},
        {"both kinds", {0, 1}, {1, 0}, kEmployeesHeading, true},
        {"flag 2 is not set", {2, 0}, {0, 0}, kGeneralErrorsHeading, false},
    };
    // One message, so the list is not empty while the heading is checked.
    validationMessages = {"Employee's SSN is invalid"};
    for (const HeadingCase& heading : cases) {
        SCOPED_TRACE(heading.name);
        // The flags are in place before the dialog is built.
        std::copy(std::begin(heading.employees), std::end(heading.employees), FormErrorEmployeesHeading);
        std::copy(std::begin(heading.employers), std::end(heading.employers), FormErrorEmployersHeading);
        FormErrorDialog dialog;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Text(kErrorListHeading), heading.heading);
            const QFont font = dialog.Control(kErrorListHeading)->font();
            // The headings of set flags are 10 points. The general heading keeps the dialog's own
            // font size.
            EXPECT_EQ(font.pointSize(), heading.arial ? 10 : dialog.DialogFont().pointSize());
            run.Click(kContinueAnyway);
        });
        // DoModal returns kErrorListEnded whatever the answer; the answer itself is read with
        // GetResult.
        EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
        EXPECT_TRUE(script.Problems().empty());
    }
    // Clears both flag arrays, so the later tests see no heading flags.
    std::fill(std::begin(FormErrorEmployeesHeading), std::end(FormErrorEmployeesHeading), 0);
    std::fill(std::begin(FormErrorEmployersHeading), std::end(FormErrorEmployersHeading), 0);
}

TEST(FormErrorDialogTest, ListsEveryMessageInOrderWithoutSelectionAndTellsTheAnswers)
{
    validationMessages.clear();
    for (int line = 1; line <= 300; ++line) {
        validationMessages.push_back(QStringLiteral("Line %1: Employee's ZIP code is invalid").arg(line));
    }
    // The 301st message is 400 characters wide, to show that a line wider than the list brings no
    // horizontal scroll bar.
    validationMessages.push_back(QString(400, QLatin1Char('W'))); // wider than the list
    FormErrorDialog dialog;
    ModalScript script;
    script.Then([&dialog](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        ASSERT_EQ(dialog.GetCount(kErrorList), 301);
        for (int row = 0; row < 300; ++row) {
            ASSERT_EQ(dialog.GetItemText(kErrorList, row), validationMessages[static_cast<std::size_t>(row)]);
        }
        // Rows cannot be selected: Select fails and the selection count stays 0.
        EXPECT_FALSE(run.Select(kErrorList, 3));
        EXPECT_EQ(dialog.GetSelCount(kErrorList), 0);
        const auto* list = dialog.ControlAs<QListWidget>(kErrorList);
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_TRUE(run.SavePng(PngPath("error_list")));
        run.Click(kContinueAnyway);
    });
    // The four runs end by Continue Anyway, IDCANCEL, Escape and the close box, in that order.
    script.Answer(IDCANCEL);
    script.Press(Qt::Key_Escape);
    script.Then([](ModalRun& run) { run.Window().close(); });
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 0);
    // resultCode is set to 1 before each of the last two runs. A 0 afterwards shows that Escape
    // and the close box each set 0 themselves, rather than keeping the earlier result.
    dialog.resultCode = 1;
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 0);
    dialog.resultCode = 1;
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 0);
    // The dialog leaves validationMessages as they were: 300 lines plus the wide one.
    EXPECT_EQ(validationMessages.size(), 301u); // the lines stay for the caller
    EXPECT_TRUE(script.Problems().empty());
}

// The longest messages the list shows (a name the filing cannot take, with
// how to correct it) wrap inside the list at 1024x768, each row as tall as
// its wrapped text, and the list scrolls to the rest: every line is read
// whole, none is cut at the right edge.
TEST(FormErrorDialogTest, LongMessagesWrapWholeAndTheListScrollsAt1024x768)
{
    validationMessages.clear();
    const QString advice = QStringLiteral(
        "Employer's Name: The character \u201C<U+043E>\u201D (character 8 of 28, \u201CBirch W[<U+043E>]rks "
        "Coope\u2026\u201D) cannot be written on the IRS filing. Close this list and correct the name in the "
        "editor's name box (field 1), which opens for an employer's name the IRS filing cannot take; the "
        "employees stay with the employer.");
    validationMessages.push_back(advice);
    for (int line = 36; line <= 65; ++line) {
        validationMessages.push_back(
            QStringLiteral(
                "Aggregated ALE Name%1: The character \u201C?\u201D (character 5 of 12, "
                "\u201CNguy[?]n Farms\u201D) cannot be written on the IRS filing. A \u201C?\u201D in a "
                "name stands for a letter a file saved without it could not hold: type the letter "
                "itself.")
                .arg(line));
    }
    FormErrorDialog dialog;
    ModalScript script;
    script.Then([&dialog](ModalRun& run) {
        QApplication::processEvents();
        // The whole window, frame included, must fit the 1024x768 screen.
        EXPECT_LE(run.Window().frameGeometry().width(), 1024);
        EXPECT_LE(run.Window().frameGeometry().height(), 768);
        auto* list = dialog.ControlAs<QListWidget>(kErrorList);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->wordWrap());
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the rest is reached by scrolling";
        const QFontMetrics metrics(list->font());
        const int viewport = list->viewport()->width();
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const QRect place = list->visualItemRect(item);
            EXPECT_LE(place.width(), viewport);
            // The text wrapped to the row's width (less its margins) fits the row.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, place.width() - 8, 100000), Qt::TextWordWrap, item->text());
            EXPECT_LE(needed.width(), viewport) << row;
            EXPECT_GE(place.height(), needed.height()) << row << ": " << item->text().toStdString();
            // Every row is longer than one line, so each must wrap to more than a line's height.
            EXPECT_GT(needed.height(), metrics.height()) << "row " << row << " wraps";
        }
        EXPECT_TRUE(run.SavePng(PngPath("error_list_wrapped")));
        // Continue Anyway ends the box, so the DoModal below returns.
        run.Click(kContinueAnyway);
    });
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw
