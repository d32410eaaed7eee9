// A message's text box: lines indented with tabs wrap under their own first
// word, a word longer than the line wraps inside the box, and a text of
// thousands of lines is laid out only as far as the box shows it, offscreen
// with real widgets. The pictures are left in the build folder.
#include "app/common/dialog_png.h"
#include "app/common/message_lines.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_text.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace lw::ui {
namespace {

using testing::ModalRun;
using testing::ModalScript;

constexpr int kText = 201;

const DialogTemplate kMessage = {
    600,
    "Message",
    300,
    110,
    {
        {kText, ControlKind::Edit, "", 10, 10, 280, 60,
         style::kMultiLine | style::kReadOnly | style::kVScroll | style::kBorder},
        {IDOK, ControlKind::PushButton, "OK", 240, 80, 50, 14, style::kDefault},
    },
};

// A text of `lines` lines, each too long for one line of the box and
// indented with tabs, after a heading line; `end` follows the last of them.
QString ListText(int lines, const QString& end)
{
    QString text = QStringLiteral("These forms were passed over:\n\n");
    for (int n = 0; n < lines; ++n) {
        text +=
            QStringLiteral("\t\tLastname%1, Firstname (XXX-XX-%2): the form was not printed because another "
                           "program held the file open\n")
                .arg(n)
                .arg(n % 10000, 4, 10, QLatin1Char('0'));
    }
    return text + end;
}

int LaidOutBlocks(QPlainTextEdit* box)
{
    int laidOut = 0;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        laidOut += block.layout()->lineCount() > 0 ? 1 : 0;
    }
    return laidOut;
}

// A message box as the program's boxes show one: the text set in the plain
// text box of the layout, then shown as a message, the box grown to it.
class MessageDialog : public Dialog {
public:
    MessageDialog() : Dialog(kMessage) {}
    QString text;
    int growth = 0;
    int laidOutBlocks = 0; // when the box was ready to show

    bool OnInitDialog() override
    {
        SetText(kText, text);
        ShowAsMessage(kText);
        growth = GrowToText(kText);
        auto* box = qobject_cast<QPlainTextEdit*>(Control(kText));
        laidOutBlocks = box != nullptr ? LaidOutBlocks(box) : 0;
        return true;
    }
};

class MessageTextTest : public ::testing::Test {
protected:
    void SetUp() override { SetScreenRoom(QSize(1024, 768)); }
    void TearDown() override { SetScreenRoom(QSize()); }
};

// Lines of every indent, side by side and alternating, each too long for one
// line of the box: every wrapped rest starts under its line's first word, a
// line indented past half the box included (it starts at half the box), and
// a path longer than the line wraps inside the box instead of running off
// its edge. The text is given back as it was set, tabs and all.
TEST_F(MessageTextTest, EveryWrappedLineStartsUnderItsFirstWordAndALongWordStaysInTheBox)
{
    const QString words = QStringLiteral(
        "Lastname-Doublebarrelled, Firstname (XXX-XX-1234): the form was not printed because another "
        "program held the file open");
    const QString path =
        QStringLiteral("/home/payroll/Documents/Larchwell1095/Exports/2025/"
                       "NorthwesternPrecisionManufacturingAndAssemblyOfTheUpperOhioValley_1095C.pdf");
    QString text = QStringLiteral("These forms were passed over:\n\n");
    for (const char* indent : {"\t", "\t\t", "\t\t", "\t\t", "\t  ", "", "\t\t\t\t\t\t\t", "\t", "\t\t"}) {
        text += QString::fromLatin1(indent) + words + QLatin1Char('\n');
    }
    text += QStringLiteral("\t\tThe copy is kept at ") + path + QStringLiteral(" until you print again.\n");
    text += QStringLiteral("Print them again?");
    MessageDialog dialog;
    dialog.text = text;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        QApplication::processEvents();
        EXPECT_EQ(run.Text(kText), text);
        auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(kText));
        ASSERT_NE(box, nullptr);
        lw::test::ExpectWrappedRestsAtTheirIndent(box, 9);
        lw::test::ExpectLinesInside(box);
        lw::test::ExpectEndInView(box);
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("platform_ui", QStringLiteral("message_indented_lines"))));
        run.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Problems().empty());
}

// A list of 5,000 indented lines: the box grows to the screen's room and
// shows with only the lines it can hold laid out; moving to the end brings
// the last line into view, still wrapped under its first word.
TEST_F(MessageTextTest, AListOfThousandsOfLinesIsLaidOutOnlyAsFarAsTheBoxShows)
{
    constexpr int kLines = 5000;
    const QString text = ListText(
        kLines,
        QStringLiteral("\t\tThe last of them, which wraps like the others do in a box of this width"));
    MessageDialog dialog;
    dialog.text = text;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(kText));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(run.Text(kText), text);
        box->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        const QTextBlock last = box->document()->lastBlock();
        const QTextLayout* layout = last.layout();
        ASSERT_GE(layout->lineCount(), 2);
        const qreal firstWord =
            layout->lineAt(0).cursorToX(static_cast<int>(last.text().indexOf(QLatin1Char('T'))));
        EXPECT_NEAR(layout->lineAt(1).cursorToX(layout->lineAt(1).textStart()), firstWord, 1);
        const QRect end = box->cursorRect();
        EXPECT_TRUE(box->viewport()->rect().contains(end)) << end.y() << " in " << box->viewport()->height();
        EXPECT_LE(run.Window().height(), 768);
        run.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_GT(dialog.growth, 0);
    // The box holds a few dozen lines; the rest waits until it is scrolled to.
    EXPECT_LT(dialog.laidOutBlocks, kLines / 10);
}

// Ctrl+End and End, pressed on the button that has the focus right after the
// box opens, bring the last line of a list of thousands into view at once:
// the lines between are not laid out. Ctrl+Home and Home go back to the top.
TEST_F(MessageTextTest, EndAndCtrlEndReachTheLastLineAtOnceWhereverTheFocusIs)
{
    constexpr int kLines = 5000;
    MessageDialog dialog;
    dialog.text = ListText(kLines, QStringLiteral("\t\tThe last of them"));
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(kText));
        ASSERT_NE(box, nullptr);
        QApplication::processEvents();
        const int count = box->document()->characterCount();
        const struct {
            QKeyCombination key;
            int position; // the character that must be in view
        } steps[] = {
            {Qt::ControlModifier | Qt::Key_End, count - 1},
            {Qt::ControlModifier | Qt::Key_Home, 0},
            {QKeyCombination(Qt::Key_End), count - 1},
            {QKeyCombination(Qt::Key_Home), 0},
        };
        for (const int focus : {IDOK, kText}) {
            for (const auto& step : steps) {
                SCOPED_TRACE(::testing::Message()
                             << QKeySequence(step.key).toString().toStdString() << " on " << focus);
                run.Target()->SetFocus(focus);
                run.PressKey(step.key);
                QApplication::processEvents();
                const QRect at = lw::test::CharacterRect(box, step.position);
                EXPECT_TRUE(box->viewport()->rect().contains(at))
                    << at.y() << " in " << box->viewport()->height();
            }
        }
        EXPECT_LT(LaidOutBlocks(box), kLines / 10);
        run.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Problems().empty());
}

// Whatever its length, a message that ends with a question shows the
// question whole with the buttons under it: a text that fits shows whole
// without a scroll bar, and a longer one scrolls while its question stands
// under it in view. The box's text is still the whole text. Lengths on
// both sides of the screen's room, with the question after blank lines, on
// the last line of a list, and as a last paragraph of two lines.
TEST_F(MessageTextTest, AQuestionIsSeenWholeAboveTheButtonsAtAnyLength)
{
    SetScreenRoom(QSize(1024, 480));
    const QString question = QStringLiteral("Do you want to print the forms of these employees again now?");
    const QString ends[] = {
        QStringLiteral("\n\n") + question + QStringLiteral("\n\n"),
        question,
        QStringLiteral("\nThe forms were kept.\n") + question,
    };
    int pinned = 0;
    int whole = 0;
    for (const QString& end : ends) {
        for (int lines = 4; lines <= 24; ++lines) {
            SCOPED_TRACE(::testing::Message() << lines << " lines, end " << end.size());
            MessageDialog dialog;
            dialog.text = ListText(lines, end);
            ModalScript script;
            script.Then([&](ModalRun& run) {
                QApplication::processEvents();
                EXPECT_EQ(run.Text(kText), dialog.text);
                EXPECT_LE(run.Window().height(), 480);
                QWidget* holder = lw::test::ExpectQuestionInView(run.Window(), question);
                auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(kText));
                ASSERT_NE(box, nullptr);
                if (holder == box) {
                    ++whole;
                    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
                } else {
                    ++pinned;
                    ASSERT_NE(holder, nullptr);
                    EXPECT_EQ(holder->objectName(), kMessageQuestionName);
                    EXPECT_GT(holder->y(), box->geometry().bottom());
                }
                const QRect ok = dialog.ControlRect(IDOK);
                EXPECT_TRUE(QRect(QPoint(0, 0), dialog.ClientSize()).contains(ok));
                EXPECT_GT(ok.top(), holder != nullptr ? holder->geometry().bottom() : 0);
                if (lines == 24) {
                    EXPECT_TRUE(run.SavePng(lw::test::PngPath(
                        "platform_ui", QStringLiteral("message_question_kept_%1").arg(end.size()))));
                }
                run.Click(IDOK);
            });
            EXPECT_EQ(dialog.DoModal(), IDOK);
            EXPECT_TRUE(script.Problems().empty());
        }
    }
    // Both kinds of length were seen.
    EXPECT_GT(whole, 0);
    EXPECT_GT(pinned, 0);
}

// A long message that does not end with a question scrolls whole, as before.
TEST_F(MessageTextTest, ALongMessageWithoutAQuestionScrollsWhole)
{
    MessageDialog dialog;
    dialog.text = ListText(200, QStringLiteral("The forms were kept."));
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Window().findChild<QWidget*>(QString::fromLatin1(kMessageQuestionName)), nullptr);
        auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(kText));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->document()->toPlainText().endsWith(QStringLiteral("The forms were kept.")));
        run.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw::ui
