// The Quick Start Guide against the employee imports: it names every field
// of both tables; its example files, where the build puts them beside the
// guides, import cleanly through the import dialogs with the fields it tells
// the clerk to select; and its rule for a first line of column headings is
// the rule the import follows.
#include "app/import/employee_import_dialogs.h"
#include "app/import/import_reader.h"
#include "import_fixture.h"
#include "library/records/record_fields.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace lw::test {
namespace {

const QString kGuidePath = QStringLiteral(LW_SOURCE_DIR "/docs/quick-start-guide.md");
// Where the build puts the example files: help/examples/ beside the program,
// whose folder the test binary shares.
const QString kBuiltExamples = QStringLiteral(LW_BINARY_DIR "/bin/help/examples/");

QString GuideText()
{
    QFile file(kGuidePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kGuidePath.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The text with every run of white space one blank, as a reader reads it
// whatever the line breaks.
QString OneLine(const QString& text)
{
    return text.simplified();
}

// The caption of the first field of each repeated group: months become
// January and a covered individual's number 1, as the guide names each
// group once.
QString FirstOfGroup(QString caption)
{
    static const QRegularExpression month(
        QStringLiteral("\\b(Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
    static const QRegularExpression upperMonth(
        QStringLiteral("^(FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)(?=ZIP|\\d)"));
    static const QRegularExpression number(QStringLiteral("\\d+$"));
    caption.replace(month, QStringLiteral("Jan"));
    caption.replace(upperMonth, QStringLiteral("JAN"));
    // Only the covered individuals' captions end in their number.
    if (caption.contains(number)) {
        caption.replace(number, QStringLiteral("1"));
    }
    return caption;
}

template <class Record> void ExpectGuideNamesEveryField(const lw::import::FieldTable<Record>& table)
{
    const QString guide = OneLine(GuideText());
    for (const lw::import::ImportField<Record>& field : table) {
        const QString named = FirstOfGroup(QString::fromStdString(field.caption));
        EXPECT_TRUE(guide.contains(named)) << field.caption << " (as " << named.toStdString() << ")";
    }
}

// The numbered list under the guide's heading: the fields to select.
std::vector<std::string> GuideList(const QString& heading)
{
    std::vector<std::string> items;
    bool inside = false;
    static const QRegularExpression item(QStringLiteral("^\\d+\\. (.+)$"));
    for (const QString& line : GuideText().split(QLatin1Char('\n'))) {
        if (line.trimmed() == heading) {
            inside = true;
            continue;
        }
        if (!inside) {
            continue;
        }
        const QRegularExpressionMatch match = item.match(line.trimmed());
        if (match.hasMatch()) {
            items.push_back(match.captured(1).toStdString());
        } else if (!items.empty()) {
            break;
        }
    }
    return items;
}

// The fields' numbers in the table, in the list's order.
template <class Record>
std::vector<int> Columns(const lw::import::FieldTable<Record>& table,
                         const std::vector<std::string>& captions)
{
    std::vector<int> columns;
    for (const std::string& caption : captions) {
        const auto found =
            std::find_if(table.begin(), table.end(), [&](const auto& f) { return f.caption == caption; });
        EXPECT_NE(found, table.end()) << "not a field of the table: " << caption;
        if (found != table.end()) {
            columns.push_back(static_cast<int>(found - table.begin()));
        }
    }
    return columns;
}

TEST(GuideImportFieldsTest, TheGuideNamesEveryFieldOfBothTables)
{
    ExpectGuideNamesEveryField(lw::import::AleEmployeeFields());
    ExpectGuideNamesEveryField(lw::import::GenEmployeeFields());
}

class GuideExamplesTest : public ImportTest {
protected:
    // Imports the example through the dialog's button: the next window must
    // be Import Complete, with no error list or question before it.
    template <class Dialog> void ImportExample(Dialog& dialog, int button, const char* example)
    {
        SCOPED_TRACE(example);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_TRUE(Press(dialog, button));
            if (run.Window().isVisible()) {
                run.Window().close();
            }
        });
        script.ChooseFile(kBuiltExamples + QString::fromUtf8(example));
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Import Complete") << lw::errorText.toStdString();
            for (const QString& listed : lw::validationMessages) {
                ADD_FAILURE() << "listed: " << listed.toStdString();
            }
            run.Click(lw::ui::IDOK);
        });
        dialog.DoModal();
        ExpectNoProblems(script);
    }

    // Imports the family's example as a text file and as a comma-separated
    // one, each after `reset` has emptied the employer, and runs `check`
    // on what each stored.
    template <class Dialog, class Ids>
    void ImportBothKinds(const std::string& stem, const Ids& ids, const std::function<void()>& reset,
                         const std::function<void()>& check)
    {
        for (const bool csv : {false, true}) {
            const std::string example = stem + (csv ? ".csv" : ".txt");
            SCOPED_TRACE(example);
            reset();
            Dialog dialog;
            ImportExample(dialog, csv ? ids.importCsv : ids.importTxt, example.c_str());
            check();
        }
    }
};

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GuideExampleFilesTest, TheBuildPutsEachExampleWhereTheGuideSaysWhole)
{
    // The guide names the folder as the clerk finds it on the machine.
    const QString guide = OneLine(GuideText());
    EXPECT_TRUE(guide.contains(QStringLiteral("`help/examples` beside the program's file")));
    EXPECT_TRUE(guide.contains(QStringLiteral("`build/run/bin/help/examples`")));
    const std::filesystem::path source = LW_SOURCE_DIR "/docs/examples";
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::filesystem::path built = kBuiltExamples.toStdString() + entry.path().filename().string();
        ASSERT_TRUE(std::filesystem::is_regular_file(built));
        EXPECT_EQ(Bytes(built), Bytes(entry.path()));
        // The guide names each file it ships.
        EXPECT_TRUE(guide.contains(QString::fromStdString(entry.path().filename().string())));
        ++examples;
    }
    EXPECT_EQ(examples, 4);
}

TEST_F(GuideExamplesTest, TheExampleFilesImportCleanlyWithTheGuidesFields)
{
    // The lines the guide shows are the file's own.
    QFile shown(kBuiltExamples + QStringLiteral("employees-1095c.csv"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QStringList fileLines = QString::fromUtf8(shown.readAll()).split(QStringLiteral("\r\n"));
    const QString guide = GuideText();
    const qsizetype fence = guide.indexOf(QStringLiteral("```\n"));
    ASSERT_GE(fence, 0);
    const QString block = guide.mid(fence + 4, guide.indexOf(QStringLiteral("```"), fence + 4) - fence - 4);
    for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(fileLines.contains(line)) << line.toStdString();
    }

    const std::vector<int> aleColumns = Columns(lw::import::AleEmployeeFields(),
                                                GuideList(QStringLiteral("#### Form 1095-C example fields")));
    const std::vector<int> genColumns = Columns(lw::import::GenEmployeeFields(),
                                                GuideList(QStringLiteral("#### Form 1095-B example fields")));
    ASSERT_FALSE(aleColumns.empty());
    ASSERT_FALSE(genColumns.empty());

    ImportBothKinds<ImportALEEmployee>(
        "employees-1095c", lw::import::kAleEmployeeIds,
        [&] {
            for (const RecipientALEInfo& e : StoredAle()) {
                recipientALEFacade.DeleteRecipientInfo(e);
            }
            importRecALEFacade.InsertcompImportList3(aleColumns);
        },
        [&] {
            const auto stored = StoredAle();
            ASSERT_EQ(stored.size(), 3u);
            const RecipientALEInfo first = recipientALEFacade.GetRecipientInfoToView(stored[0].getPK());
            EXPECT_EQ(first.getLName(), "Garcia");
            EXPECT_EQ(first.getState(), "Ohio-OH");
            EXPECT_EQ(first.getOffCov(0), "1E");
            EXPECT_EQ(first.getEmpShare(0), 9500);
        });

    SelectGen();
    ImportBothKinds<ImportGeneralEmployee>(
        "employees-1095b", lw::import::kGenEmployeeIds,
        [&] {
            for (const RecipientGENInfo& r : StoredGen()) {
                recipientGENFacade.DeleteRecipientInfo(r);
            }
            importRecGENFacade.InsertcompImportList2(genColumns);
        },
        [&] {
            const auto stored = StoredGen();
            ASSERT_EQ(stored.size(), 2u);
            const RecipientGENInfo first = recipientGENFacade.GetRecipientInfoToView(stored[0].getPK());
            EXPECT_EQ(first.getLName(), "Chen");
            EXPECT_EQ(first.getPolicyOrigin(), "B");
            EXPECT_TRUE(first.getCovered(0, 1));
        });
}

// --- the heading line --------------------------------------------------------

// What the reader handed on: each record's first name.
struct FirstNames : lw::import::RecordSink<RecipientALEInfo> {
    RecipientALEInfo& Slot() override
    {
        scratch = RecipientALEInfo();
        return scratch;
    }
    bool Keep(int, const std::string&, const std::string&) override
    {
        names.push_back(scratch.getName());
        return true;
    }
    RecipientALEInfo scratch;
    std::vector<std::string> names;
};

struct GoOn : lw::import::ReadPrompts {
    bool Continue(std::uint64_t, std::uint64_t, int) override { return true; }
    bool CancelAtEmptyName(int) override { return false; }
};

// The heading words the guide lists, as written there.
std::vector<QString> GuideHeadingWords()
{
    std::vector<QString> words;
    static const QRegularExpression group(
        QStringLiteral("^- (Names|Addresses|Numbers and others): (.+)\\.$"));
    // List items run over several lines: read the text with each item on one.
    QString text = GuideText();
    text.replace(QRegularExpression(QStringLiteral("\n  (?=\\S)")), QStringLiteral(" "));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = group.match(line);
        for (const QString& word :
             match.hasMatch() ? match.captured(2).split(QStringLiteral(", ")) : QStringList()) {
            words.push_back(word);
        }
    }
    return words;
}

TEST_F(GuideExamplesTest, TheGuidesHeadingRuleIsTheImports)
{
    const QString guide = OneLine(GuideText());
    for (const char* rule :
         {"The import skips it when its SSN column holds no nine-digit number, and one of these is true:",
          "at least two of its items are heading words from the list below;",
          "the item in its SSN column is a heading word;",
          "an item is the name of the field selected for its column"}) {
        EXPECT_TRUE(guide.contains(QString::fromUtf8(rule))) << rule;
    }
    const std::vector<QString> words = GuideHeadingWords();
    ASSERT_EQ(words.size(), 44u) << "the three groups of heading words";

    // The guide's example fields: first, middle and last name, street, city,
    // state, ZIP code, SSN, offer, share and safe harbor.
    const std::vector<int> columns = Columns(lw::import::AleEmployeeFields(),
                                             GuideList(QStringLiteral("#### Form 1095-C example fields")));
    ASSERT_EQ(columns.size(), 11u);
    const std::string employee = "Maria,L,Garcia,118 Birch Rd,Dayton,OH,45402,512-34-6789,1E,95.00,2C\r\n";
    struct Case {
        std::string line;
        bool skipped; // as the guide's rule says
    };
    std::vector<Case> cases = {
        // Two heading words; no digit.
        {"First Name,Middle,Last Name,Street,City,State,ZIP,SSN,Offer,Share,Harbor", true},
        // One heading word ("Post Code"): an employee, as the guide says.
        {"Emp First,Emp Mid,Emp Last,Home Addr,Home Town,Home St,Post Code,Soc Sec No", false},
        // A heading word in the SSN column alone.
        {"Given,Mid,Family,Addr,Town,OH,45402,SSN", true},
        // A field's own name in its column, and nothing else.
        {"Person,,Last Name of employee,,,,,", true},
        // A nine-digit number in the SSN column: an employee, whatever the words.
        {"Name,L,Last,Street,City,OH,45402,123-45-6789", false},
        // A state in the state column is a state: one heading word is left.
        {"Ann,L,Surname,9 Elm,Dayton,MI,45402,", false},
        // "ST" is no state: two heading words.
        {"Ann,L,Surname,9 Elm,Dayton,ST,45402,", true},
        // Headings with a digit are skipped too, and named.
        {"First,Middle,Last,Address 1,City,State,ZIP,SSN", true},
    };
    // Each word of the guide's list heads the first and last name columns.
    for (const QString& word : words) {
        cases.push_back({word.toStdString() + ",L," + word.toStdString() + ",9 Elm,Dayton,OH,45402,", true});
    }
    // The rules and fields of Import Employee's Form 1095-C table.
    const lw::import::FieldTable<RecipientALEInfo> fields = lw::import::AleEmployeeFields();
    lw::import::ImportRules<RecipientALEInfo> rules = lw::import::AleEmployeeRules();
    rules.fields = &fields;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string path = WriteFile("heading.csv", c.line + "\r\n" + employee);
        lw::import::ReadOptions options;
        options.csv = true;
        options.delimiter = ',';
        GoOn prompts;
        FirstNames sink;
        const lw::import::ReadSummary read =
            lw::import::ReadImportFile(path, columns, rules, options, prompts, sink);
        const bool skipped =
            read.stop == lw::import::ReadStop::None && sink.names == std::vector<std::string>{"Maria"};
        EXPECT_EQ(skipped, c.skipped) << (sink.names.empty() ? "no record" : sink.names.front());
        const bool digit = c.line.find_first_of("0123456789") != std::string::npos;
        if (skipped) {
            // A skipped line with a digit is named; one without is not.
            const bool named = !read.problems.empty() &&
                               read.problems.front().find("taken for column headings") != std::string::npos;
            EXPECT_EQ(named, digit);
        }
    }
}

} // namespace
} // namespace lw::test
