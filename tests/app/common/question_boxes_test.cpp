// Every question the program asks in its message boxes, with its longest
// values (paths of 255 characters, names of 40), on screens of 1024x768 and
// 1366x768: the
// question line is seen whole inside the box with the box unscrolled, and
// the buttons stand inside the box under it. The pictures are left in the
// build folder for people to look at.
#include "app/admin/database_manager_internal.h"
#include "app/common/dialog_png.h"
#include "app/common/editor_page.h"
#include "app/common/message_box.h"
#include "app/common/message_lines.h"
#include "app/employees/employee_editor_frame.h"
#include "app/import/new_year_messages.h"
#include "app/import/start_new_year.h"
#include "platform/ui/modal_script.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// A company name of 40 characters and a database path of 255.
const std::string kName = "Northwestern Precision Manufacturing Co.";

std::string LongPath(const std::string& file)
{
    std::string path = "/home/payroll-office-manager/Documents/Larchwell 1095/Databases/";
    while (path.size() + file.size() < 255) {
        path += "Northwestern Precision Manufacturing/";
    }
    path.resize(255 - file.size(), 'x');
    return path + file;
}

// The last line of a text that is not blank: the question a message ends with.
QString LastLine(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

struct QuestionCase {
    const char* name;
    std::function<void()> show;        // shows the box as the program does
    std::function<QString()> question; // the line that must be seen
    MessageBoxBase* box;
};

// The restart question of a database of the prior year whose companies each
// replace a database of 2025.
void ShowStartQuestion(bool restart, int companies)
{
    DatabaseInfo entry(kName, LongPath("Prior Year 2024.lwdb"), 2024, restart, "", kName, 0);
    std::vector<std::string> names;
    QString replaced;
    for (int n = 0; n < companies; ++n) {
        const std::string path = LongPath("Company " + std::to_string(n) + " 2025.lwdb");
        names.push_back(kName + "   (" + path + ")");
        replaced += QStringLiteral("\r\n\t") + QString::fromStdString(path) + QStringLiteral("   (") +
                    QString::fromStdString(kName) + QLatin1Char(')');
    }
    ShowNewYearMessage(StartMessage(StartMessageId::S4),
                       {restart ? QStringLiteral("Restart New Year?") : QStringLiteral("Start New Year?")},
                       StartConfirmationText(entry, names, replaced));
}

// An editor's question before it closes or moves on: Yes, No and Cancel.
void ShowSaveQuestion(const char* heading, const char* detail)
{
    SetMessageBoxText2(QStringLiteral("ALE Employee Details"), QString::fromUtf8(heading),
                       QString::fromUtf8(detail), kMessageQuestion);
    message2AltButtons = true;
    messageBox2.DoModal();
}

class QuestionBoxesTest : public ::testing::Test {
protected:
    void TearDown() override { lw::ui::SetScreenRoom(QSize()); }
};

TEST_F(QuestionBoxesTest, EveryQuestionIsSeenWholeAboveItsButtonsOnALaptopScreen)
{
    const QString path = QString::fromStdString(LongPath("Payroll 2025.lwdb"));
    const QString name = QString::fromStdString(kName);
    const auto detail = [] { return LastLine(messageDetail); };
    const QuestionCase cases[] = {
        {"restart_one_company", [] { ShowStartQuestion(true, 1); }, detail, &messageBox},
        {"restart_four_companies", [] { ShowStartQuestion(true, 4); }, detail, &messageBox},
        {"start_one_company", [] { ShowStartQuestion(false, 1); }, detail, &messageBox},
        {"import_older_year",
         [] { ShowNewYearMessage(StartMessage(StartMessageId::S3), {QStringLiteral("2023")}); },
         [] {
             return QStringLiteral(
                 "Are you sure you want to import prior year information from a 2023 database?");
         },
         &messageBox},
        {"delete_current_year", [] { ShowNewYearMessage(StartMessage(StartMessageId::S5)); },
         [] { return LastLine(messageDetail); }, &messageBox1},
        {"remove_prior_year", [] { ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P2)); },
         [] {
             return QStringLiteral("Are you sure you want to remove the selected database from the list?");
         },
         &messageBox},
        {"prior_year_backup",
         [&] {
             ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P7), {path, name});
         },
         detail, &messageBox},
        {"modify_database", [&] { ShowManagerMessage(ManagerMessage::M3, ModifyWarningDetail(name)); },
         detail, &messageBox},
        {"name_in_use", [] { ShowManagerMessage(ManagerMessage::M7); },
         [] { return QStringLiteral("Continue renaming database anyway?"); }, &messageBox},
        {"manager_backup",
         [&] { ShowManagerMessage(ManagerMessage::M18, BackupWarningDetail(path.toStdString(), kName)); },
         detail, &messageBox},
        {"remove_from_list",
         [&] { ShowManagerMessage(ManagerMessage::RemoveAsk, name + QStringLiteral("\r\n\t") + path); },
         [&] { return path; }, &messageBox},
        {"save_before_closing", [] { ShowSaveQuestion(kSaveBeforeClosingHeading, kSaveBeforeClosingDetail); },
         [] { return LastLine(messageDetail2); }, &messageBox2},
        {"save_before_moving", [] { ShowSaveQuestion(kSaveBeforeMovingHeading, kSaveBeforeMovingDetail); },
         [] { return LastLine(messageDetail2); }, &messageBox2},
    };
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        lw::ui::SetScreenRoom(screen);
        for (const QuestionCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << " at " << screen.width() << "x" << screen.height());
            ModalScript script;
            script.Then([&c, screen](ModalRun& run) {
                QApplication::processEvents();
                MessageBoxBase& box = *c.box;
                const QSize client = box.ClientSize();
                EXPECT_LE(client.height() + lw::ui::Dialog::kFrameHeight, screen.height());
                EXPECT_LE(client.width() + lw::ui::Dialog::kFrameWidth, screen.width());
                const QString question = c.question();
                ASSERT_FALSE(question.isEmpty());
                QWidget* holder = lw::test::ExpectQuestionInView(run.Window(), question);
                ASSERT_NE(holder, nullptr);
                // The text, the question's box included, stands above every
                // button; the buttons stand inside the box.
                int textBottom = 0;
                for (QAbstractScrollArea* text : run.Window().findChildren<QAbstractScrollArea*>()) {
                    if (text->isVisible()) {
                        textBottom = std::max(textBottom, text->geometry().bottom());
                    }
                }
                int buttons = 0;
                for (const int id : {kBoxButton1, kBoxButton2, kBoxButton7}) {
                    if (!box.IsVisible(id)) {
                        continue;
                    }
                    ++buttons;
                    const QRect button = box.ControlRect(id);
                    EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(button)) << id;
                    EXPECT_GT(button.top(), textBottom) << id;
                }
                EXPECT_GE(buttons, 2);
                EXPECT_TRUE(run.SavePng(lw::test::PngPath(
                    "questions",
                    QStringLiteral("%1_%2").arg(QString::fromUtf8(c.name)).arg(screen.width()))));
                run.End(lw::ui::IDCANCEL);
            });
            c.show();
            EXPECT_TRUE(script.Problems().empty());
        }
    }
}

} // namespace
} // namespace lw
