// The help documents of docs/ against the program: the Quick Start Guide
// names the captions of each step as the windows and menus show them, the
// Manual names every command of the main window's menus, and no sentence of
// the README or of docs/ is longer than a clerk reads in one breath.
#include "app/admin/backup_database.h"
#include "app/admin/create_database.h"
#include "app/common/error_dialog.h"
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_ale_instructions.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/import/employee_import_dialogs.h"
#include "app/output/efile_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/new_company_frame.h"
#include "app/state/menus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace cmd = command;

QString SourceText(const QString& relative)
{
    const QString path = QStringLiteral(LW_SOURCE_DIR "/") + relative;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A caption as the reader sees it: without its shortcut and its "&".
QString Shown(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    text = text.left(text.indexOf(QLatin1Char('\t')));
    return text.remove(QLatin1Char('&'));
}

// Whether the document names the caption, wherever its lines break.
void ExpectNames(const QString& document, const QString& caption, const char* where)
{
    EXPECT_TRUE(document.simplified().contains(caption.simplified()))
        << where << " does not name \"" << caption.toStdString() << "\"";
}

const ui::MenuItem* FindCommand(const std::vector<ui::MenuItem>& items, int command)
{
    for (const ui::MenuItem& item : items) {
        if (item.command == command && item.items.empty()) {
            return &item;
        }
        if (const ui::MenuItem* inner = FindCommand(item.items, command)) {
            return inner;
        }
    }
    return nullptr;
}

QString MenuCaption(int command)
{
    const ui::MenuItem* item = FindCommand(MainMenu(), command);
    EXPECT_NE(item, nullptr) << command;
    return item != nullptr ? Shown(item->caption) : QString();
}

QString ControlText(const ui::Dialog& dialog, int id)
{
    for (const ui::ControlTemplate& control : dialog.Template().controls) {
        if (control.id == id) {
            return QString::fromUtf8(control.text);
        }
    }
    ADD_FAILURE() << "no control " << id << " in dialog " << dialog.Template().id;
    return {};
}

// The employee editor's tab titles, which the frame keeps to itself.
class EditorTabs : public RecipientALEFrame {
public:
    using RecipientALEFrame::TabTitles;
};

TEST(HelpDocumentsTest, TheQuickStartGuideNamesTheCaptionsOfEachStep)
{
    const QString guide = SourceText(QStringLiteral("docs/quick-start-guide.md"));
    std::vector<QString> captions;
    // The menu commands of the first day.
    for (const int command : {cmd::kNewEmployer, cmd::kImportEmployee, cmd::kEFile, cmd::kPrintEmployerForms,
                              cmd::kPrintEmployeeForms, cmd::kBackupDatabase}) {
        captions.push_back(MenuCaption(command));
    }
    // A company database and its employer.
    const CreateDatabase create;
    captions.push_back(QString::fromUtf8(create.Template().caption));
    captions.push_back(ControlText(create, kCreateButton));
    captions.push_back(ControlText(create, kCreateChooseDirectory));
    const NewCompanyFrame employer;
    captions.push_back(QString::fromUtf8(employer.Template().caption));
    // The main window's buttons and the employee editor's tabs and buttons.
    const CLarchwell1095Dlg window;
    for (const int id :
         {main_window::kNewEmployee, main_window::kUpdateEmployee, main_window::kUpdateEmployer}) {
        captions.push_back(ControlText(window, id));
    }
    const EditorTabs editor;
    for (const QString& tab : editor.TabTitles()) {
        captions.push_back(tab);
    }
    captions.push_back(QString::fromUtf8(editor.Template().caption));
    captions.push_back(QString::fromUtf8(kGenEditorCaption));
    // Import Employee's window.
    const ImportALEEmployee import;
    const import::ImportDialogIds& ids = import::kAleEmployeeIds;
    for (const int id : {ids.add, ids.addAll, ids.importTxt, ids.importCsv, ids.payroll}) {
        captions.push_back(ControlText(import, id));
    }
    // Checking and correcting.
    const FormErrorDialog errors;
    captions.push_back(ControlText(errors, kContinueAnyway));
    // The e-file window.
    const EFile efile;
    captions.push_back(QString::fromUtf8(kEFileCaption));
    for (const int id : {efile::kCreateEFile, efile::kHowToEFile}) {
        captions.push_back(ControlText(efile, id));
    }
    // Backup Database's first window.
    const BackupDatabase backup;
    captions.push_back(ControlText(backup, kCloudBackupCheck));
    captions.push_back(ControlText(backup, ui::IDOK));

    for (const QString& caption : captions) {
        EXPECT_FALSE(caption.isEmpty());
        ExpectNames(guide, caption, "The Quick Start Guide");
    }
}

void ExpectManualNames(const QString& manual, const std::vector<ui::MenuItem>& items)
{
    for (const ui::MenuItem& item : items) {
        if (item.caption != nullptr) {
            ExpectNames(manual, Shown(item.caption), "The 1095 Manual");
        }
        ExpectManualNames(manual, item.items);
    }
}

TEST(HelpDocumentsTest, TheManualNamesEveryMenuAndCommandOfTheMainWindow)
{
    ExpectManualNames(SourceText(QStringLiteral("docs/manual.md")), MainMenu());
}

// --- sentences ---------------------------------------------------------------

// The blocks of a markdown text that sentences do not run across: paragraphs,
// list items, headings and table rows. Code (fenced, or indented four
// blanks after a blank line) holds no sentences.
std::vector<QString> Blocks(const QString& text)
{
    std::vector<QString> blocks;
    QStringList current;
    bool fenced = false;
    const auto close = [&] {
        if (!current.isEmpty()) {
            blocks.push_back(current.join(QLatin1Char(' ')));
            current.clear();
        }
    };
    static const QRegularExpression opensBlock(QStringLiteral("^(#|[-*+] |\\d+[.)] |\\|)"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("```"))) {
            fenced = !fenced;
            close();
            continue;
        }
        const bool indentedCode = current.isEmpty() && (line.startsWith(QLatin1String("    ")) ||
                                                        line.startsWith(QLatin1Char('\t')));
        if (fenced || indentedCode) {
            continue;
        }
        if (trimmed.isEmpty()) {
            close();
            continue;
        }
        if (trimmed.contains(opensBlock)) {
            close();
        }
        current << trimmed;
    }
    close();
    return blocks;
}

int Words(const QString& sentence)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]"));
    int words = 0;
    for (const QString& token : sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        words += token.contains(word) ? 1 : 0;
    }
    return words;
}

TEST(HelpDocumentsTest, NoSentenceOfTheReadmeOrTheDocsIsLongerThan60Words)
{
    constexpr int kMostWords = 60;
    QStringList files = {QStringLiteral("README.md")};
    for (const QString& name :
         QDir(QStringLiteral(LW_SOURCE_DIR "/docs")).entryList({QStringLiteral("*.md")})) {
        files << QStringLiteral("docs/") + name;
    }
    ASSERT_GT(files.size(), 4);
    // A sentence ends at ".", "!" or "?" before a blank, with any closing
    // quote, bracket or emphasis between.
    static const QRegularExpression end(QStringLiteral("(?<=[.!?])[\"')\\]*_`]*\\s+"));
    for (const QString& file : files) {
        for (const QString& block : Blocks(SourceText(file))) {
            for (const QString& sentence : block.split(end)) {
                const int words = Words(sentence);
                EXPECT_LE(words, kMostWords) << file.toStdString() << ": " << words << " words: \""
                                             << sentence.left(80).toStdString() << "...\"";
            }
        }
    }
}

} // namespace
} // namespace lw
