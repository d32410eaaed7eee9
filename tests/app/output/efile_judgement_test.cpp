// E File names every gap its own writers would stop on before any Save As:
// each kind of gap the writers report, stored by whatever door (a value
// written straight into the company file by an earlier version among them),
// is listed with where to correct it, and while one remains no Save As is
// asked. The file judged is the file filed, unless the company file changed
// meanwhile.

#include "app/common/error_dialog.h"
#include "app/output/air_b_fixture.h"
#include "app/output/air_c_samples.h"
#include "app/output/efile_judgement.h"
#include "app/output/output_device.h"
#include "app/state/app_globals.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/settings.h"
#include "platform/ui/modal_script.h"
#include "support/air_settings.h"
#include "support/sql_exec.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lw::air::GapKind;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

class EFileJudgementTest : public lw::test::AirDatabaseTest {
public:
    // The cases make their company files through these.
    using AirDatabaseTest::AddEmployee;

    void SetUp() override
    {
        AirDatabaseTest::SetUp();
        ASSERT_TRUE(lw::test::SetAirSettings());
    }

    std::string File() const { return Path("company.lwdb").string(); }

    // A new company file for the next case.
    void Fresh()
    {
        TearDown();
        fs::remove(File());
        SetUp();
    }

    // Employees of the filer (Form 1095-B) with these names; highlighted.
    void AddRecipients(const std::vector<std::pair<std::string, std::string>>& names)
    {
        for (const auto& [first, last] : names) {
            AddEmployee(lw::test::SampleEmployee(first, last));
        }
    }

    // A Form 1094-C employer with employees of these first names, all
    // highlighted.
    void AddAleEmployees(const std::vector<std::string>& names)
    {
        formFamily = 1;
        ASSERT_TRUE(Db().updateEFileInfo(lw::test::TransmitterC()));
        ASSERT_TRUE(Db().insertCompanyALEInfo(lw::test::SampleAleEmployer()));
        currentCompanyPK = Db().getCompanyALEPK();
        selectedRecipientKeys.clear();
        for (const std::string& name : names) {
            RecipientALEInfo employee = lw::test::SampleAleEmployee(0, name, "Park");
            employee.setCompany_FK(currentCompanyPK);
            ASSERT_TRUE(Db().insertALERecipientInfo(employee));
            selectedRecipientKeys.push_back(Db().getALERecipientPK());
        }
    }

    // Accepts a Save As with the name it offers, in the test's folder; gives
    // the path chosen.
    fs::path SaveAsOffered(ModalRun& run) const
    {
        auto& files = static_cast<QFileDialog&>(run.Window());
        QLineEdit* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const fs::path chosen = Path(fs::path(edit->text().toStdString()).filename().string());
        edit->setText(QString::fromStdString(chosen.string()));
        static_cast<QDialog&>(files).accept();
        return chosen;
    }

    // Create E-File Now's files with every window answered; `duringSaveAs`
    // runs while the form-data file's Save As waits. Gives the form-data
    // file's bytes.
    std::string Filed(bool general, const std::function<void()>& duringSaveAs = {})
    {
        fs::path formData;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            if (duringSaveAs) {
                duringSaveAs();
            }
            formData = SaveAsOffered(run);
        });
        script.Answer(lw::ui::IDYES);
        script.ChooseFile(QString::fromStdString(Path("manifest.xml").string())).Answer(lw::ui::IDYES);
        script.Answer(lw::ui::IDOK).Answer(lw::ui::IDOK);
        EXPECT_TRUE(createEFileFiles(general));
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        return lw::test::ReadFile(formData);
    }
};

QStringList Rows(ModalRun& run)
{
    QStringList rows;
    const auto* list = run.Window().findChild<QListWidget*>();
    for (int i = 0; list != nullptr && i < list->count(); ++i) {
        rows << list->item(i)->text();
    }
    return rows;
}

// One company file holding a gap, as a clerk would meet it.
struct GapCase {
    const char* name;
    GapKind kind;
    bool general;
    const char* listed; // a text the gap's line holds
    std::function<void(EFileJudgementTest&)> make;
};

// Sets a column of the highlighted Form 1095-B employee in the company file
// itself, as an earlier version stored it.
std::function<void(EFileJudgementTest&)> StoredB(const std::string& table, const std::string& column,
                                                 const std::string& value)
{
    return [=](EFileJudgementTest& t) {
        t.AddRecipients({{"Paula", "Nguyen"}});
        const std::string key = table == "recipient_B_1" ? "pk" : "recipient_B_1_FK";
        lw::test::ExecOnFile(t.File(), "update " + table + " set " + column + " = '" + value + "' where " +
                                           key + " = " + std::to_string(selectedRecipientKeys[0]) + ";");
    };
}

std::vector<GapCase> Cases()
{
    return {
        {"a person's name of \"N/A\"", GapKind::Employee, true, "Employee N/A, Paula: last name",
         StoredB("recipient_B_1", "Lname", "N/A")},
        {"\"Ki_d\"", GapKind::Employee, true, "Ki_d", StoredB("recipient_B_1", "respo_name", "Ki_d")},
        {"\"Hart, Jr\"", GapKind::Employee, true, "Hart, Jr", StoredB("recipient_B_1", "Lname", "Hart, Jr")},
        {"\"ann@x.com\"", GapKind::Employee, true, "ann@x.com",
         StoredB("recipient_B_1", "respo_name", "ann@x.com")},
        {"a middle initial \"3\"", GapKind::Employee, true, "middle name",
         StoredB("recipient_B_1", "Mname", "3")},
        {"a sponsor's state with U+202E", GapKind::Employee, true, "(sponsoring employer): state",
         StoredB("recipient_B_3", "state", "Texas\u202E-TX")},
        {"a Form 1095-B without a covered individual", GapKind::Employee, true,
         "Employee Nguyen, Paula: no covered individual",
         [](EFileJudgementTest& t) {
             RecipientGENInfo e = lw::test::SampleEmployee("Paula", "Nguyen");
             e.setCName1("");
             e.setCLName1("");
             e.setSSN1("");
             e.setAll1(false);
             t.AddEmployee(e);
         }},
        {"a sponsor without its name", GapKind::Employee, true,
         "(sponsoring employer): name: the business name is missing", StoredB("recipient_B_3", "name", "")},
        {"an employer without its EIN", GapKind::Employer, false, "Employer Cedar & Pine Works: EIN",
         [](EFileJudgementTest& t) {
             t.AddAleEmployees({"Bo"});
             lw::test::ExecOnFile(t.File(), "update companies_C_1 set EIN = '';");
         }},
        {"no employee highlighted", GapKind::NoEmployee, true, "no employee is selected",
         [](EFileJudgementTest&) { selectedRecipientKeys.clear(); }},
        {"no transmitter control code", GapKind::Transmitter, true, "Transmitter: transmitter control code",
         [](EFileJudgementTest& t) {
             t.AddRecipients({{"Ann", "Lee"}});
             lw::test::ExecOnFile(t.File(), "update transmitter set controlCode = '';");
         }},
        {"empty [AIR] settings", GapKind::Settings, true, "Settings",
         [](EFileJudgementTest& t) {
             t.AddRecipients({{"Ann", "Lee"}});
             for (const char* name : {"VendorFirstName", "VendorLastName", "VendorPhone", "SoftwareIdB"}) {
                 lw::settings::SetValue("AIR", name, "");
             }
         }},
        {"both replacement boxes", GapKind::ReplacementBoxes, true, "both checked",
         [](EFileJudgementTest& t) {
             t.AddRecipients({{"Ann", "Lee"}});
             lw::test::ExecOnFile(t.File(), "update transmitter set ReSubmit = 1, ReSubmit1 = 1, "
                                            "RecipitId = '1095B-25-00012345';");
         }},
        {"corrected and original forms together", GapKind::FormKinds, false, "separately",
         [](EFileJudgementTest& t) {
             t.AddAleEmployees({"Bo", "Cy"});
             lw::test::ExecOnFile(t.File(), "update recipient_C_1 set corrected = 1 where pk = " +
                                                std::to_string(selectedRecipientKeys[0]) + ";");
         }},
    };
}

// Every kind of gap the writers report is among the cases, so that a kind
// added to the writers' table without a company file that shows it fails.
TEST(EFileGapKinds, EveryKindHasACase)
{
    std::set<GapKind> covered;
    for (const GapCase& c : Cases()) {
        covered.insert(c.kind);
    }
    for (const lw::air::GapKindRow& row : lw::air::kGapKinds) {
        EXPECT_EQ(covered.count(row.kind), 1u) << "no company file shows gaps of \"" << row.who << "\"";
    }
}

TEST_F(EFileJudgementTest, EveryGapIsNamedAndNoSaveAsIsAskedWhileOneRemains)
{
    for (const GapCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.make(*this);
        const lw::air::Judgement judged = c.general ? lw::air::JudgeEFileB() : lw::air::JudgeEFileC();
        const std::vector<QString> lines = lw::air::GapLines(judged.gaps);
        bool named = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const lw::air::GapKindRow* kind = lw::air::KindOf(judged.gaps.Gaps()[i]);
            named = named || (lines[i].contains(QString::fromUtf8(c.listed)) && kind != nullptr &&
                              kind->kind == c.kind);
        }
        EXPECT_TRUE(named) << judged.gaps.Text();
        // E File's first window lists what its dialog cannot correct; the
        // rest are listed by Create E-File Now, before its Save As.
        const bool firstWindow = !lw::air::GapsBeforeEFileDialog(judged.gaps).Empty();
        const lw::air::GapKindRow* row = nullptr;
        for (const lw::air::GapKindRow& r : lw::air::kGapKinds) {
            row = r.kind == c.kind ? &r : row;
        }
        EXPECT_EQ(firstWindow, !row->inEFileDialog);

        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Error");
            const QStringList rows = Rows(run);
            EXPECT_EQ(rows.value(0), QString::fromUtf8(lw::air::kEFileGapsHeading));
            EXPECT_TRUE(rows.join('\n').contains(QString::fromUtf8(c.listed)))
                << rows.join('\n').toStdString();
            EXPECT_FALSE(run.Target()->IsEnabled(lw::kContinueAnyway));
            run.Click(lw::ui::IDCANCEL);
        });
        EXPECT_FALSE(createEFileFiles(c.general));
        // The list was the only window: no Save As, no box after it.
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Db().getUUID(0), "");
        EXPECT_EQ(Db().getFilePath(0), "");
    }
}

// The form-data file written before the Save As is the file filed, byte for
// byte what the writer writes once the clerk has answered; a change another
// program makes meanwhile is filed, for the file is then written again.
TEST_F(EFileJudgementTest, TheFileJudgedIsFiledUnlessTheCompanyFileChanged)
{
    for (const bool general : {true, false}) {
        SCOPED_TRACE(general ? "Form 1095-B" : "Form 1095-C");
        Fresh();
        if (general) {
            AddRecipients({{"Ann", "Lee"}, {"Jos\u00E9", "Pe\u00F1a"}});
        } else {
            AddAleEmployees({"Bo", "Jos\u00E9"});
        }
        const std::string table = general ? "recipient_B_1" : "recipient_C_1";
        ASSERT_TRUE((general ? lw::air::JudgeEFileB() : lw::air::JudgeEFileC()).gaps.Empty());
        const std::string judged = Filed(general);
        ASSERT_FALSE(judged.empty());
        // Written again: a change elsewhere in the file meanwhile, after
        // which the employees' numbers are what they were.
        lw::test::ExecOnFile(File(), "update " + table + " set RecordID = 0, SubmissionID = 0;");
        ASSERT_TRUE((general ? lw::air::JudgeEFileB() : lw::air::JudgeEFileC()).gaps.Empty());
        const std::string written = Filed(general, [this] {
            lw::test::ExecOnFile(File(), "update transmitter set contactEmail = 'a@b.co';");
        });
        EXPECT_EQ(written, judged);
        // A value changed meanwhile is filed as it now stands.
        ASSERT_TRUE((general ? lw::air::JudgeEFileB() : lw::air::JudgeEFileC()).gaps.Empty());
        const std::string changed =
            Filed(general, [&] { lw::test::ExecOnFile(File(), "update " + table + " set city = 'Bend';"); });
        EXPECT_NE(changed.find("<p2:CityNm>Bend</p2:CityNm>"), std::string::npos);
        // Nothing of the judgement is left once the e-file is made.
        std::error_code error;
        for (fs::recursive_directory_iterator entry(Path(""), error), end; !error && entry != end;
             entry.increment(error)) {
            EXPECT_NE(entry->path().filename().string().rfind("efile-check-", 0), 0u) << entry->path();
        }
    }
}

// A folder a killed judgement left is removed by the next; one whose lock a
// running program holds (the same home reached from a second machine) stays.
TEST_F(EFileJudgementTest, OnlyFoldersNoProgramHoldsAreRemovedAsLeftOver)
{
    Fresh();
    AddRecipients({{"Ann", "Lee"}});
    const fs::path base = larchwellDir().GetConfigDir();
    const fs::path held = base / "efile-check-held01";
    const fs::path left = base / "efile-check-left01";
    fs::create_directories(held);
    fs::create_directories(left);
    std::ofstream(left / "owner.lock").put('x');
    const int fd = ::open((held / "owner.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(lw::air::JudgeEFileB().gaps.Empty());
    EXPECT_TRUE(fs::exists(held / "owner.lock"));
    EXPECT_FALSE(fs::exists(left));
    ::close(fd);
    lw::air::ForgetJudgement();
}

} // namespace
