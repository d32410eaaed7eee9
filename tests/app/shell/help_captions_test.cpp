// The clerk's guides against the program's own words: every caption the
// Manual and the Quick Start Guide name in bold (a window, a button, a menu
// item, a box, a tab) is a text the program shows, so that renaming a
// window or a button in the program fails here until the guides follow; the
// questions the guides quote are the program's; every backslash of a page
// reaches its PDF; and what the guides say of the test-file database and
// the employee filter is what the program does.
#include "app/common/error_dialog.h"
#include "app/import/import_prior_year.h"
#include "app/output/efile_small_dialogs.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_commands.h"
#include "app/state/menus.h"
#include "main_window_fixture.h"
#include "platform/ui/file_dialog.h"
#include "source_files.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace lw {
namespace {

namespace cmd = command;

using test::SourceText;

// The pages of the Manual and the Quick Start Guide, the clerk's guides.
QStringList GuidePages()
{
    return {QStringLiteral("docs/manual.md"), QStringLiteral("docs/manual-e-file.md"),
            QStringLiteral("docs/manual-names-and-values.md"),
            QStringLiteral("docs/manual-other-programs.md"), QStringLiteral("docs/quick-start-guide.md")};
}

// The chapters of the guides: a bold chapter title names a part of the
// Manual, not a window.
std::set<QString> Chapters()
{
    std::set<QString> chapters;
    for (const QString& page : GuidePages()) {
        for (const QString& line : SourceText(page).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("# "))) {
                chapters.insert(line.mid(2).trimmed());
            }
        }
    }
    return chapters;
}

// What the guides set in bold that names no text of the program's own, and why.
const std::map<QString, const char*>& NotCaptions()
{
    static const std::map<QString, const char*> words = {
        {QStringLiteral("Company database"), "a word the Manual defines"},
        {QStringLiteral("Employer"), "a word the Manual defines (also the main window's label)"},
        {QStringLiteral("Employee"), "a word the Manual defines"},
        {QStringLiteral("Highlighted"), "a word the Manual defines"},
        {QStringLiteral("Year folder"), "a word the Manual defines"},
        {QStringLiteral("TXT"), "a kind of import file"},
        {QStringLiteral("CSV"), "a kind of import file"},
        {QStringLiteral("Print to File (PDF)"), "the printer entry of Qt's own print dialog"},
    };
    return words;
}

// --- the program's texts -------------------------------------------------------

// Every text the program's windows, menus, buttons and message boxes show,
// as the clerk reads it: items of a list one by one, a menu item without its
// shortcut, a caption without its "&".
const std::set<QString>& ProgramTexts()
{
    static const std::set<QString> texts = [] {
        std::set<QString> found;
        for (const char* folder : {"app", "platform/ui"}) {
            QDirIterator files(QStringLiteral(LW_SOURCE_DIR "/") + QString::fromUtf8(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                for (const std::string& literal : test::StringLiterals(file.readAll().toStdString())) {
                    // The literal's escapes stand as written: "\n" parts the
                    // items of a list, "\t" a menu item from its shortcut.
                    for (QString item : QString::fromStdString(literal).split(QStringLiteral("\\n"))) {
                        item = item.left(item.indexOf(QStringLiteral("\\t")));
                        item.remove(QLatin1Char('&'));
                        found.insert(item.simplified());
                    }
                }
            }
        }
        return found;
    }();
    return texts;
}

// Every caption in bold is the program's: a window, button, menu item, box
// or tab renamed in the program, and the guides not, fails here.
TEST(HelpCaptionsTest, EveryBoldCaptionOfTheGuidesIsAProgramText)
{
    // The texts are read as the clerk reads them: the menus' titles without
    // their "&".
    for (const ui::MenuItem& menu : MainMenu()) {
        ASSERT_TRUE(ProgramTexts().count(QString::fromUtf8(menu.caption).remove(QLatin1Char('&'))));
    }
    const std::set<QString> chapters = Chapters();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    int named = 0;
    for (const QString& page : GuidePages()) {
        // A caption may run over a line's end; their code (an example file)
        // holds no "**".
        for (const QRegularExpressionMatch& match : bold.globalMatch(SourceText(page).simplified())) {
            const QString caption = match.captured(1);
            if (chapters.count(caption) || NotCaptions().count(caption)) {
                continue;
            }
            ++named;
            EXPECT_TRUE(ProgramTexts().count(caption))
                << page.toStdString() << " names \"" << caption.toStdString()
                << "\", which no window, button, menu or box of the program shows";
        }
    }
    EXPECT_GT(named, 100) << "the guides' captions were read";
}

// A window the Manual introduces by its caption is named as the program
// captions it, its steps in the order it shows them, and each button by the
// words on it.
TEST(HelpCaptionsTest, TheManualNamesWindowsStepsAndButtonsAsTheyStand)
{
    const QString manual = SourceText(QStringLiteral("docs/manual.md")).simplified();
    const ImportPriorYear newYear;
    EXPECT_TRUE(manual.contains(QStringLiteral("The **") + QString::fromUtf8(newYear.Template().caption) +
                                QStringLiteral("** window then opens")));

    const HowtoEFile howTo;
    std::map<int, QString> links; // by their place, top to bottom
    QStringList buttons;
    for (const ui::ControlTemplate& control : howTo.Template().controls) {
        if (control.kind == ui::ControlKind::Link) {
            links[control.y] = QString::fromUtf8(control.text);
        } else if (control.kind == ui::ControlKind::PushButton) {
            buttons << QString::fromUtf8(control.text);
        }
    }
    const qsizetype from = manual.indexOf(QStringLiteral("**") + QString::fromUtf8(howTo.Template().caption) +
                                          QStringLiteral("** opens"));
    ASSERT_GE(from, 0);
    const QString section = manual.mid(from, manual.indexOf(QStringLiteral("###"), from) - from);
    QString steps;
    int number = 0;
    for (const auto& [y, text] : links) {
        steps += QStringLiteral(" %1. ").arg(++number) + text;
    }
    EXPECT_TRUE(section.contains(steps.trimmed())) << steps.toStdString();
    ASSERT_EQ(buttons, QStringList{QStringLiteral("Close")});
    EXPECT_TRUE(section.contains(QStringLiteral("**") + buttons.front() + QStringLiteral("** closes it.")));
}

// The Save As questions of the e-file, as the guides quote them: the file's
// name stands for "%1" and the line break is a blank.
TEST(HelpCaptionsTest, TheGuidesQuoteTheSaveAsQuestionsAsTheProgramAsks)
{
    for (const char* page : {"docs/quick-start-guide.md", "docs/manual-e-file.md"}) {
        SCOPED_TRACE(page);
        const QString text = SourceText(QString::fromUtf8(page)).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("**") + QString::fromUtf8(ui::kConfirmSaveAs) +
                                  QStringLiteral("**")));
        for (const char* question : {ui::kCreateQuestion, ui::kReplaceQuestion}) {
            const QString quoted = QStringLiteral("\"") +
                                   QString::fromUtf8(question).arg(QStringLiteral("*name*")).simplified() +
                                   QStringLiteral("\"");
            EXPECT_TRUE(text.contains(quoted)) << quoted.toStdString();
        }
    }
}

// The names filed without a "?" are listed by E File's first window, before
// the e-file window opens, under the program's heading and caption; not by
// Create E-File Now.
TEST(HelpCaptionsTest, TheGuidesSayWhichWindowListsTheNamesFiledWithoutAQuestionMark)
{
    const QString names = SourceText(QStringLiteral("docs/manual-names-and-values.md")).simplified();
    EXPECT_TRUE(names.contains(QStringLiteral("E File's first window lists every such name under \"") +
                               QString::fromUtf8(kNamesFiledAsHeading) + QStringLiteral("\"")));
    EXPECT_FALSE(names.contains(QStringLiteral("**Create E-File Now** lists every such name")));
    const QString manual = SourceText(QStringLiteral("docs/manual.md")).simplified();
    EXPECT_TRUE(manual.contains(QStringLiteral("**") + QString::fromUtf8(kNamesFiledAsCaption) +
                                QStringLiteral("**, under \"") + QString::fromUtf8(kNamesFiledAsLead) +
                                QStringLiteral("\"")));
}

// A backslash of a page is a sign the clerk is to read: none may be eaten
// as markdown (a line break at a line's end, an escape before a sign).
TEST(HelpCaptionsTest, EveryBackslashOfAPageReachesItsDocument)
{
    QDirIterator pages(QStringLiteral(LW_SOURCE_DIR "/docs"), {QStringLiteral("*.md")}, QDir::Files);
    int checked = 0;
    while (pages.hasNext()) {
        const QString path = pages.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        QTextDocument document;
        // Read as the Help menu's documents are made: the pages hold no HTML.
        document.setMarkdown(source, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                     QTextDocument::MarkdownNoHTML));
        // A doubled backslash shows one.
        const qsizetype typed = source.count(QLatin1Char('\\')) - source.count(QStringLiteral("\\\\"));
        EXPECT_EQ(document.toPlainText().count(QLatin1Char('\\')), typed) << path.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// What the guides say of the main window is what it does.
class GuidesOnTheMainWindowTest : public test::MainWindowTest {
protected:
    static QString Page(const char* page) { return SourceText(QString::fromUtf8(page)).simplified(); }
};

// A test-file database greys both print commands, and the guides name both.
TEST_F(GuidesOnTheMainWindowTest, ATestFileDatabaseGreysEachPrintCommandTheGuidesName)
{
    CreateDatabase("Acme", true);
    AddEmployer(test::kGeneral, "Acme Payroll");
    QStringList greyed;
    RunWindow([&](ui::testing::ModalRun& run) {
        ChooseEmployer(run, test::kGeneral);
        EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kEFile)) << "the employer's commands are live";
        for (const ui::MenuItem& item : MainMenu().front().items) {
            const QString caption = QString::fromUtf8(item.caption != nullptr ? item.caption : "");
            if (caption.startsWith(QStringLiteral("Print Forms")) &&
                !window_.IsMenuItemEnabled(item.command)) {
                greyed << caption;
            }
        }
        run.End(ui::IDCANCEL);
    });
    ASSERT_EQ(greyed, (QStringList{"Print Forms for Employer", "Print Forms for Employee"}));
    for (const char* page : {"docs/quick-start-guide.md", "docs/e-file-requirements.md", "docs/manual.md"}) {
        const QString text = Page(page);
        EXPECT_FALSE(text.contains(QStringLiteral("never prints employer forms"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("prints no forms"))) << page;
    }
    for (const char* page : {"docs/quick-start-guide.md", "docs/e-file-requirements.md"}) {
        for (const QString& caption : greyed) {
            EXPECT_TRUE(Page(page).contains(caption)) << page << ": " << caption.toStdString();
        }
    }
}

// The employee filter matches the last, first or middle name: anywhere in
// it on a Form 1095-C list, at its start on a Form 1095-B list; the Manual
// says so.
TEST_F(GuidesOnTheMainWindowTest, TheEmployeeFilterMatchesAsTheManualSays)
{
    CreateDatabase("Acme Payroll");
    const std::vector<test::Person> people = {{"Garcia", "Ana", "Lee"}, {"Lopez", "Marco"}, {"Kim", "Arlo"}};
    for (const int family : {test::kGeneral, test::kAle}) {
        AddEmployees(family, AddEmployer(family, "Acme Payroll"), people);
    }
    const struct {
        const char* filter;
        QStringList general;
        QStringList ale;
    } cases[] = {
        {"Gar", {"Garcia, Ana Lee"}, {"Garcia, Ana Lee"}},
        {"ar", {"Kim, Arlo"}, {"Garcia, Ana Lee", "Kim, Arlo", "Lopez, Marco"}},
        {"L", {"Garcia, Ana Lee", "Lopez, Marco"}, {"Garcia, Ana Lee", "Kim, Arlo", "Lopez, Marco"}},
    };
    RunWindow([&](ui::testing::ModalRun& run) {
        for (const int family : {test::kGeneral, test::kAle}) {
            ChooseEmployer(run, family);
            for (const auto& c : cases) {
                run.Type(main_window::kEmployeeFilter, QString::fromUtf8(c.filter), true);
                ASSERT_TRUE(run.Click(main_window::kEmployeeFilterButton));
                EXPECT_EQ(Rows(main_window::kEmployeeList), family == test::kGeneral ? c.general : c.ale)
                    << family << " " << c.filter;
            }
        }
        run.End(ui::IDCANCEL);
    });
    const QString manual = Page("docs/manual.md");
    EXPECT_TRUE(manual.contains(QStringLiteral("whose last, first or middle name matches the text typed")));
    EXPECT_TRUE(manual.contains(QStringLiteral(
        "A Form 1095-C list matches a name that holds the text anywhere, a Form 1095-B list one that starts "
        "with it.")));
}

} // namespace
} // namespace lw
