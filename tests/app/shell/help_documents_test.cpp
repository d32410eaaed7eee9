// The help documents of docs/ against the program: the Quick Start Guide
// names the captions of each step as the windows and menus show them, the
// Manual names every command of the main window's menus, the E-File
// Requirements give the season's dates and every answer the IRS gives, and
// no sentence of the README, of docs/ or of the benchmarks' notes is longer
// than a clerk reads in one breath.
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
#include "app/output/efile_small_dialogs.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_commands.h"
#include "app/shell/new_company_frame.h"
#include "app/state/menus.h"
#include "source_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace cmd = command;

using test::SourceText;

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
    // Checking and correcting: the error list before Print and E File
    // names records under these headings, and the guide says so.
    const FormErrorDialog errors;
    captions.push_back(ControlText(errors, kContinueAnyway));
    for (const char* heading : {kGeneralErrorsHeading, kEmployerWithErrors, kEmployeeWithErrors}) {
        captions.push_back(QString::fromUtf8(heading));
    }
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

// --- the season -------------------------------------------------------------

// The answers the IRS gives for a transmission, as its schema of the tax
// year lists them.
const char* const kStatuses[] = {"Accepted", "Accepted with Errors", "Partially Accepted",
                                 "Rejected", "Processing",           "Not Found"};

TEST(HelpDocumentsTest, TheStatusesAreTheSchemasOwn)
{
    const std::filesystem::path schema =
        std::filesystem::path(LW_SCHEMA_DIR) / "EXT" / "IRS-EXT-ACA-AIR-1094BC.xsd";
    QFile file(QString::fromStdString(schema.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "no IRS schemas at " << schema;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype type = text.indexOf(QStringLiteral("name=\"TransmissionStatusCodeType\""));
    ASSERT_GE(type, 0);
    const QString body = text.mid(type, text.indexOf(QStringLiteral("</xsd:simpleType>"), type) - type);
    QStringList listed;
    static const QRegularExpression value(QStringLiteral("<xsd:enumeration value=\"([^\"]+)\"/>"));
    for (auto it = value.globalMatch(body); it.hasNext();) {
        listed << it.next().captured(1);
    }
    QStringList ours;
    for (const char* status : kStatuses) {
        ours << QString::fromUtf8(status);
    }
    EXPECT_EQ(listed, ours);
}

TEST(HelpDocumentsTest, TheGuidesGiveTheSeasonsDatesAndEveryStatus)
{
    const QString requirements = SourceText(QStringLiteral("docs/e-file-requirements.md")).simplified();
    // The dates of tax year 2025, each in its row.
    for (const char* row :
         {"| Forms 1095-B and 1095-C furnished to employees and other recipients | March 2, 2026 |",
          "| Forms filed with the IRS on paper | March 2, 2026 |",
          "| Forms filed with the IRS electronically, through AIR | March 31, 2026 |"}) {
        EXPECT_TRUE(requirements.contains(QString::fromUtf8(row))) << row;
    }
    // The dates come before anything else the document explains.
    EXPECT_LT(requirements.indexOf(QStringLiteral("## The 2025 season's dates")),
              requirements.indexOf(QStringLiteral("## Who must file electronically")));
    EXPECT_TRUE(requirements.contains(QStringLiteral("ACA Application for TCC")));
    // The How to E-File window is described as it shows its steps.
    const QString manual = SourceText(QStringLiteral("docs/manual.md"));
    for (const EFileStepLink& link : EFileStepLinks()) {
        ExpectNames(requirements, QString::fromUtf8(link.text), "The E-File Requirements");
        ExpectNames(manual, QString::fromUtf8(link.text), "The 1095 Manual");
    }
    const QString guide = SourceText(QStringLiteral("docs/quick-start-guide.md")).simplified();
    for (const char* status : kStatuses) {
        EXPECT_TRUE(
            requirements.contains(QStringLiteral("- **") + QString::fromUtf8(status) + QStringLiteral("**:")))
            << "The E-File Requirements do not explain " << status;
        ExpectNames(guide, QString::fromUtf8(status), "The Quick Start Guide");
    }
    // The Quick Start Guide spells out TCC and AIR where it first uses them.
    EXPECT_EQ(guide.indexOf(QStringLiteral("TCC")),
              guide.indexOf(QStringLiteral("Transmitter Control Code (TCC)")) + 26);
    EXPECT_EQ(guide.indexOf(QStringLiteral("AIR")),
              guide.indexOf(QStringLiteral("AIR system (Affordable Care Act Information Returns)")));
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

// The sentences of a block as a reader reads them: a sentence ends at ".",
// "!" or "?" that closes a word, with any closing quote, bracket or emphasis
// after it, where the next one starts: at a capital, a digit, an opening
// quote, bracket or emphasis, or the block's end. So the text goes on past a
// quotation that ends in a full stop inside the sentence ("... file." with
// the seconds) and past a full stop that stands as a sign of its own, as in
// a list of the signs a box takes (". , &").
QStringList Sentences(const QString& block)
{
    static const QRegularExpression end(
        QStringLiteral("(?<=\\S[.!?])[\"'\u201D\u2019)\\]*_`]*\\s+(?=[A-Z0-9\"'\u201C\u2018(\\[*_`])"));
    return block.split(end);
}

TEST(HelpDocumentsTest, ASentenceGoesOnPastAQuotationsFullStop)
{
    const struct {
        const char* block;
        std::vector<int> words;
    } cases[] = {
        {"It says \"Another program is using this company's file.\" with the seconds waited. Then it stops.",
         {13, 3}},
        {"The box says \"Done.\" Then it closes.", {4, 3}},
        {"Press **OK**. The list fills (as before.) Next comes the end!", {2, 5, 4}},
        // A sign list, quoted or not, goes on to the sentence's end.
        {"It takes the signs - / \\ . , & : ; # and apostrophes: \u201C(\u201D is not taken. Then it stops.",
         {9, 3}},
        {"The box takes \"A . B\" as typed; \"1 ? 2\" too. \u201CNo.\u201D The end.", {10, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        std::vector<int> words;
        for (const QString& sentence : Sentences(QString::fromUtf8(c.block))) {
            words.push_back(Words(sentence));
        }
        EXPECT_EQ(words, c.words);
    }
}

TEST(HelpDocumentsTest, NoSentenceOfTheReadmeOrTheDocsIsLongerThan60Words)
{
    constexpr int kMostWords = 60;
    QStringList files = {QStringLiteral("README.md"), QStringLiteral("bench/README.md")};
    for (const QString& name :
         QDir(QStringLiteral(LW_SOURCE_DIR "/docs")).entryList({QStringLiteral("*.md")})) {
        files << QStringLiteral("docs/") + name;
    }
    ASSERT_GT(files.size(), 4);
    for (const QString& file : files) {
        for (const QString& block : Blocks(SourceText(file))) {
            for (const QString& sentence : Sentences(block)) {
                const int words = Words(sentence);
                EXPECT_LE(words, kMostWords) << file.toStdString() << ": " << words << " words: \""
                                             << sentence.left(80).toStdString() << "...\"";
            }
        }
    }
}

} // namespace
} // namespace lw
