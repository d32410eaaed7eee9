// The Quick Start Guide against the employee imports: it names every field
// of both tables, and its example files import cleanly through the import
// dialogs with the fields it tells the clerk to select.
#include "app/import/employee_import_dialogs.h"
#include "import_fixture.h"
#include "library/records/record_fields.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <string>

namespace lw::test {
namespace {

const QString kGuidePath = QStringLiteral(LW_SOURCE_DIR "/docs/quick-start-guide.md");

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
        script.ChooseFile(QStringLiteral(LW_SOURCE_DIR "/docs/examples/") + QString::fromUtf8(example));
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

TEST_F(GuideExamplesTest, TheExampleFilesImportCleanlyWithTheGuidesFields)
{
    // The lines the guide shows are the file's own.
    QFile shown(QStringLiteral(LW_SOURCE_DIR "/docs/examples/employees-1095c.csv"));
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

} // namespace
} // namespace lw::test
