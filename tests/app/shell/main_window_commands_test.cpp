// The main window's commands into other windows on a real company database:
// what E File, the print commands and Admin check and show, in which order;
// which windows the database, import and conversion commands lead to, and
// what the main window shows after them.
#include "app/admin/database_manager.h"
#include "app/admin/database_selection_dialog.h"
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/name_characters.h"
#include "app/employers/employer_conversion.h"
#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/import/import_prior_year.h"
#include "app/output/efile_judgement.h"
#include "app/output/efile_small_dialogs.h"
#include "app/output/print_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_commands.h"
#include "app/state/menus.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"
#include "support/sql_exec.h"

#include <QListWidget>
#include <filesystem>
#include <iterator>
#include <numeric>

namespace lw {
namespace {

using namespace main_window;
namespace cmd = command;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

constexpr int kPrintNoticeDialog = 280;

// Checks the text helpers with no window. EFile lines join last and first name with a bare comma,
// and Print lines put a blank after the comma. Both incomplete texts wrap the name in quotes
// followed by a blank, and only the employee text ends with CRLF.
TEST(MainWindowCommandTexts, LinesAsEachCommandWordsThem)
{
    // Every list line is indented four spaces, so it sits under its heading in the error lists the
    // tests below read.
    EXPECT_EQ(EmployerErrorLine("Acme"), "    Acme");
    EXPECT_EQ(EmployeeErrorLine(LineUse::EFile, "Doe", "Jane", "Q"), "    Doe,Jane Q");
    EXPECT_EQ(EmployeeErrorLine(LineUse::Print, "Doe", "Jane", "Q"), "    Doe, Jane Q");
    // An empty middle name still leaves the blank after the first name, so "Doe, Jane " keeps its
    // trailing space.
    EXPECT_EQ(EmployeeErrorLine(LineUse::Print, "Doe", "Jane", ""), "    Doe, Jane ");
    EXPECT_EQ(IncompleteEmployerText("Acme"), "'Acme ' Information is incomplete to proceed to EFile.");
    // With no middle name a single blank closes the name before the quote. With one, the middle
    // name sits between two blanks, as the next case shows.
    EXPECT_EQ(IncompleteEmployeeText("Doe", "Jane", ""),
              "'Doe,Jane ' Information is incomplete to proceed to EFile.\r\n");
    EXPECT_EQ(IncompleteEmployeeText("Doe", "Jane", "Q"),
              "'Doe,Jane Q ' Information is incomplete to proceed to EFile.\r\n");
    // A name that holds a character that shows nothing or that the filing
    // cannot hold names it by its code in every line.
    EXPECT_EQ(EmployerErrorLine("Acme\u3164"), "    Acme<U+3164>");
    EXPECT_EQ(EmployeeErrorLine(LineUse::EFile, "\u0410dams", "Ja\tne", "\u2800"),
              "    <U+0410>dams,Ja<U+0009>ne <U+2800>");
    // Print lines code characters the same way: a no-break space inside the last name, and a
    // character beyond U+FFFF written with five digits, "<U+1F600>".
    EXPECT_EQ(EmployeeErrorLine(LineUse::Print, "Do\u00A0e", "\U0001F600", "Q"),
              "    Do<U+00A0>e, <U+1F600> Q");
    // A mark leading the name is coded as well, so its code follows the opening quote directly.
    EXPECT_EQ(IncompleteEmployerText("\u0301Acme"),
              "'<U+0301>Acme ' Information is incomplete to proceed to EFile.");
    // Two coded parts in one message each keep their own place: one in the last name and one as
    // the whole middle name.
    EXPECT_EQ(IncompleteEmployeeText("Le\uFFFEe", "Jane", "\u3164"),
              "'Le<U+FFFE>e,Jane <U+3164> ' Information is incomplete to proceed to EFile.\r\n");
}

// Each test gets a fresh application database and one company database file "Acme 2025.db",
// registered as Acme for 2025. The helpers add filers and recipients to that file, and the window
// is driven through modal scripts.
class MainWindowCommandsTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first; it provides folder_, which every path below is built in.
        ShellTest::SetUp();
        // Each facade step must return 1, or the test stops here, since every later step reads
        // what these set up.
        ASSERT_EQ(larchwellFacade.getappdb((folder_ / "app.db").string()), 1);
        const std::string path = (folder_ / "Acme 2025.db").string();
        ASSERT_EQ(createDatabaseFacade.getpath(path, "Acme"), 1);
        ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        // Registers the company database in the list of databases. The Open Database test adds a
        // second entry next to this one.
        createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo("Acme", path, 2025, false, "", "Acme", 0));
    }

    // Highlights these rows of the employee list; none clears the highlight.
    bool HighlightEmployees(const std::vector<int>& rows)
    {
        // With no rows, the list is cleared outright and the helper reports success. Callers can
        // then treat "none highlighted" like any other set of rows.
        if (rows.empty()) {
            qobject_cast<QListWidget*>(window_.Control(kEmployeeList))->clearSelection();
            return true;
        }
        return ui::testing::SelectRows(window_, kEmployeeList, rows);
    }

    // Adds a 1095-B filer and returns what AddCompanyInfo returns, which the recipients take as
    // their company key. An incomplete filer stores the state "None", which the E-File check
    // reports as a missing state.
    static int AddFiler(bool complete)
    {
        CompanyGENInfo filer;
        filer.setName("Acme Health");
        filer.setTaxID1("12-3456789");
        filer.setContact("Bob");
        filer.setContact1("Hara");
        filer.setAddress("1 Main St");
        filer.setCity("Salem");
        filer.setState(complete ? "Oregon-OR" : "None");
        filer.setZip("97301");
        filer.setIssuerName("Acme Health Plan");
        filer.setIssuerEIN("98-7654321");
        // Validated in both cases, so an incomplete filer is named only as a gap, never under
        // EMPLOYER WITH ERRORS, as the first E-File test expects.
        filer.setValidated(true);
        return companyGENFacade.AddCompanyInfo(filer);
    }

    // Adds a recipient named "Jane Q" plus the given last name, with one covered person of the
    // same name. `validated` decides whether the recipient is listed under errors, `complete`
    // whether the city is filled, and `sponsorEin` fills the sponsor's EIN the names test uses.
    static void AddRecipient(int filer, const char* last, bool validated, bool complete,
                             const char* sponsorEin = "")
    {
        RecipientGENInfo r;
        r.setLName(last);
        r.setName("Jane");
        r.setMName("Q");
        r.setDOB("1980-02-03"); // no SSN: a date of birth makes a 1095-B recipient complete
        r.setStreet("2 Oak Ln");
        // The empty city is the gap the e-file names as "the city is missing".
        r.setCity(complete ? "Eugene" : "");
        r.setState("Oregon-OR");
        r.setZip("97401");
        r.setPolicyOrigin("A");
        r.setSEIN(sponsorEin);
        r.setCName(1, "Jane");
        r.setCLName(1, last);
        r.setDOB(1, "1980-02-03");
        r.setCovered(0, 1, true);
        r.setValidated(validated);
        r.setCompany_FK(filer);
        ASSERT_EQ(recipientGENFacade.AddRecipientGENInfo(r), 1);
    }

    // Runs the window: the step chooses the employer and every employee,
    // sends the command and ends the window; `more` plays the dialogs.
    void RunCommand(int family, int command, ModalScript& script,
                    const std::function<void(ModalScript&)>& more)
    {
        // The first step runs inside the window's modal loop. It selects the form family (0 lists
        // 1095-B filers, 1 lists ALE employers, as the tests' data show) and the first employer.
        // It then highlights every employee row, so the command acts on all of them; with no
        // employees, nothing is highlighted.
        script.Then([&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, family));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            if (window_.GetCount(kEmployeeList) > 0) {
                std::vector<int> rows;
                for (int row = 0; row < window_.GetCount(kEmployeeList); ++row) {
                    rows.push_back(row);
                }
                ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, rows));
            }
            // The command runs here, and the dialogs it opens are answered by the steps `more`
            // queued, in order, before EndDialog is reached.
            window_.SendCommand(command);
            window_.EndDialog(ui::IDCANCEL); // the database stays open for the next run
        });
        // `more` queues its steps after the command's step, so their order must match the order in
        // which the command opens dialogs.
        more(script);
        // DoModal returns once EndDialog ends the window.
        window_.DoModal();
        // Problems collects any check the script failed, and Pending counts steps never reached,
        // so an expected dialog that did not open fails here.
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // Runs the window: `user` is the user's part in it (the window is ended
    // after it), `dialogs` answer the windows it opens, in order.
    void RunWindow(const std::function<void(ModalRun&)>& user, std::vector<ModalScript::Step> dialogs)
    {
        // Like RunCommand, but the user's part is free-form, for tests that check the window's
        // state after a command rather than only its dialogs.
        ModalScript script;
        script.Then([&](ModalRun& run) {
            user(run);
            window_.EndDialog(ui::IDCANCEL); // the database stays open to be read
        });
        // Steps are moved into the script in the order given, which must be the order in which the
        // windows open.
        for (ModalScript::Step& step : dialogs) {
            script.Then(std::move(step));
        }
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // A step that expects the dialog of that id and ends it.
    static ModalScript::Step Expect(int dialogId, int endWith = ui::IDCANCEL)
    {
        // dialogId and endWith are captured by value, as the step runs after this call has
        // returned.
        return [=](ModalRun& run) {
            // A step met without a dialog stops here, before Template() is reached through a null
            // target.
            ASSERT_NE(run.Target(), nullptr);
            // The caption is streamed so a mismatch names the dialog that did open.
            EXPECT_EQ(run.Target()->Template().id, dialogId) << run.Caption().toStdString();
            run.End(endWith);
        };
    }

    // Only a name is set, so the employer is stored not validated. GetCompanyPK is taken as the
    // key of the employer just added.
    static int AddAleEmployer(const std::string& name)
    {
        CompanyALEInfo employer;
        employer.setName(name);
        EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
        return companyALEFacade.GetCompanyPK();
    }

    // Reads the first list widget in the dialog. A dialog without one gives an empty list, so a
    // comparison with expected rows fails instead of crashing.
    static QStringList ListRows(ModalRun& run)
    {
        QStringList rows;
        const auto* list = run.Window().findChild<QListWidget*>();
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
            rows << list->item(i)->text();
        }
        return rows;
    }

    // One main window per test, reused by every DoModal the test runs.
    CLarchwell1095Dlg window_;
};

// Records stored not validated are listed, and so is every gap the e-file's
// writers would stop on, here the parts an incomplete record lacks: with a
// gap no Continue Anyway is offered, and Cancel ends the e-file before its
// dialog.
TEST_F(MainWindowCommandsTest, EFileListsErrorsAndGapsAndGoesNoFurther)
{
    // The filer lacks its state. Adams is valid and complete. Baker is neither, so he gets an
    // error line and a gap. Clark is validated but has no city, so he gets a gap only.
    const int filer = AddFiler(false);
    AddRecipient(filer, "Adams", true, true);
    AddRecipient(filer, "Baker", false, false);
    AddRecipient(filer, "Clark", true, false);
    ModalScript script;
    // Only Baker, the one not validated, is under the error heading, in EFile form "Baker,Jane Q".
    // The gaps follow the heading and lead line: the employer's state first, then Baker and Clark,
    // named "Last, First" without the middle name. Adams appears nowhere.
    RunCommand(0, cmd::kEFile, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            const QString update =
                QStringLiteral(" Correct it with Update Employee, the employee highlighted.");
            EXPECT_EQ(
                ListRows(run),
                (QStringList{"EMPLOYEE WITH ERRORS:", "    Baker,Jane Q", "WHAT THE IRS FILING CANNOT TAKE:",
                             QStringLiteral("    ") + QString::fromUtf8(lw::air::kEFileGapsLead),
                             "    Employer Acme Health: state: the state is missing. Correct it with Update "
                             "Employer.",
                             "    Employee Baker, Jane: city: the city is missing." + update,
                             "    Employee Clark, Jane: city: the city is missing." + update}));
            // Any gap disables Continue Anyway, so Cancel is the only way out and the e-file
            // dialog never opens, which is why no further step is queued.
            EXPECT_FALSE(run.Target()->IsEnabled(kContinueAnyway));
            EXPECT_TRUE(run.SavePng(test::PngPath("shell", "efile_error_list")));
            run.Click(ui::IDCANCEL);
        });
    });
}

// The e-file holds the highlighted employees only; the warning says so when
// that leaves some of the employer's employees out, and only then.
TEST_F(MainWindowCommandsTest, EFileWarnsOnlyWhenSomeEmployeesAreLeftOut)
{
    const int filer = AddFiler(true);
    for (const char* last : {"Adams", "Baker", "Clark"}) {
        AddRecipient(filer, last, true, true);
    }
    // Which rows are highlighted, and whether the left-out warning is expected. All three rows
    // give no warning; one or two rows give a warning.
    struct Case {
        std::vector<int> rows;
        bool warned;
    } const cases[] = {
        {{0, 1, 2}, false},
        {{1}, true},
        {{0, 2}, true},
    };
    for (const Case& c : cases) {
        // The row count is distinct in each case, so it names the case in a failure.
        SCOPED_TRACE(c.rows.size());
        ModalScript script;
        script.Then([&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            ASSERT_EQ(window_.GetCount(kEmployeeList), 3);
            // The same window is reused, so each case's highlight replaces the previous one.
            ASSERT_TRUE(HighlightEmployees(c.rows));
            window_.SendCommand(cmd::kEFile);
            window_.EndDialog(ui::IDCANCEL);
        });
        // The warning comes before the e-file's dialog, and OK goes on to it.
        if (c.warned) {
            script.Then([](ModalRun& run) {
                EXPECT_EQ(messageHeading, kEFileWarningHeading);
                EXPECT_EQ(messageDetail, kEFileWarningText);
                run.End(ui::IDOK);
            });
        }
        // Every case reaches the e-file's own dialog; Cancel there ends the command.
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Additional Information for E-File");
            run.End(ui::IDCANCEL);
        });
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }
    // None highlighted: a file of no Form 1095-B, which its writer refuses,
    // is named first, and nothing goes on.
    ModalScript script;
    script.Then([&](ModalRun& run) {
        ASSERT_TRUE(run.Select(kFormType, 0));
        ASSERT_TRUE(run.Select(kEmployerList, 0));
        // With nothing highlighted, the command does not fall back to every employee. It lists a
        // gap instead and offers no Continue Anyway.
        ASSERT_TRUE(HighlightEmployees({}));
        window_.SendCommand(cmd::kEFile);
        window_.EndDialog(ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(ListRows(run).contains("    Employer Acme Health: no employee is selected. Highlight the "
                                           "employees to file in the main window."))
            << ListRows(run).join('\n').toStdString();
        EXPECT_FALSE(run.Target()->IsEnabled(kContinueAnyway));
        run.Click(ui::IDCANCEL);
    });
    window_.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
}

// Another program deletes highlighted employees after the list was filled:
// the E-File command names them as the list showed them, never as a blank
// name or a bare comma, fills the list again without them and goes on with
// the rest to the e-file's dialog; with none of them left it goes no further.
TEST_F(MainWindowCommandsTest, EFileNamesEmployeesAnotherProgramDeletedAndGoesOnWithTheRest)
{
    const int filer = AddFiler(true);
    for (const char* last : {"Adams", "Baker", "Clark"}) {
        AddRecipient(filer, last, true, true);
    }
    // The path of the open company database, so the deletes go to the file the window reads.
    const std::string path = createDatabaseFacade.getpathcom();
    // The employee list's texts as the window shows them, for example "Adams, Jane Q".
    const auto listed = [this] {
        QStringList rows;
        const auto* list = qobject_cast<QListWidget*>(window_.Control(kEmployeeList));
        for (int row = 0; list != nullptr && row < list->count(); ++row) {
            rows << list->item(row)->text();
        }
        return rows;
    };
    // `named` is the expected tail of the message: each deleted employee on its own CRLF line as
    // first, middle and last name. `left` is the list the window shows afterwards.
    struct Case {
        const char* deleted; // in SQL, of the last names
        const char* named;
        QStringList left;
    } const cases[] = {
        {"'Baker'", "\r\n    Jane Q Baker", {"Adams, Jane Q", "Clark, Jane Q"}},
        {"'Adams', 'Clark'", "\r\n    Jane Q Adams\r\n    Jane Q Clark", {}},
    };
    // The cases share one database. The second starts with Baker already deleted by the first, so
    // deleting Adams and Clark leaves no one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        // A subquery of the deleted recipients' keys, used for both child tables before the parent
        // rows.
        const std::string keys =
            std::string("(select PK from recipient_B_1 where Lname in (") + c.deleted + "))";
        QStringList left;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            std::vector<int> rows(static_cast<std::size_t>(window_.GetCount(kEmployeeList)));
            // Highlights rows 0 to count minus 1, here 0, 1 and 2 in the first case and 0 and 1 in
            // the second.
            std::iota(rows.begin(), rows.end(), 0);
            ASSERT_TRUE(HighlightEmployees(rows));
            // Another program, between the list's fill and the command.
            test::ExecOnFile(path, "delete from recipient_B_2 where recipient_B_1_FK in " + keys +
                                       "; delete from recipient_B_3 where recipient_B_1_FK in " + keys +
                                       "; delete from recipient_B_1 where PK in " + keys + ";");
            // The highlighted keys no longer all exist when the command reads them.
            window_.SendCommand(cmd::kEFile);
            // Read after the command's dialogs have been answered, as the list was filled again
            // without the deleted employees.
            left = listed();
            window_.EndDialog(ui::IDCANCEL);
        });
        // The message box carries the main window's caption. Its detail gains a last line when no
        // highlighted employee is left.
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kWindowCaption);
            EXPECT_EQ(messageHeading, "Not every highlighted employee is in the e-file.");
            EXPECT_EQ(
                messageDetail,
                QStringLiteral("These are left out of the e-file, as another user deleted them after the "
                               "employee list was shown:") +
                    c.named +
                    (c.left.isEmpty()
                         ? QStringLiteral("\r\nNo highlighted employee is left: the e-file was not created.")
                         : QString()));
            EXPECT_TRUE(
                run.SavePng(test::PngPath("shell", c.left.isEmpty() ? "efile_deleted_employees_none_left"
                                                                    : "efile_deleted_employees")));
            run.End(ui::IDOK);
        });
        // The e-file's dialog opens only when some highlighted employee remains.
        if (!c.left.isEmpty()) {
            script.Then([&](ModalRun& run) {
                // The e-file is made of the rest: its dialog files these.
                EXPECT_EQ(run.Caption(), "Additional Information for E-File");
                EXPECT_EQ(listed(), c.left);
                // One key per employee left: 2 in the first case.
                EXPECT_EQ(selectedRecipientKeys.size(), static_cast<std::size_t>(c.left.size()));
                run.End(ui::IDCANCEL);
            });
        }
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        // `left` was captured inside the run, before the window ended.
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(MainWindowCommandsTest, AleEFileAsksFirstAndCancelEndsIt)
{
    // An employer with only a name, not validated: the first window the E-File command shows is
    // captioned "Information".
    CompanyALEInfo employer;
    employer.setName("Cedar Works");
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    ModalScript script;
    RunCommand(1, cmd::kEFile, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Information");
            // Cancel there ends the command; no other dialog follows.
            run.End(ui::IDCANCEL);
        });
    });
}

TEST_F(MainWindowCommandsTest, AleEFileNeedsTheEmployeesNumberAfterItsInformationDialog)
{
    // A complete, validated ALE employer, so the e-file passes its employer checks and reaches the
    // employees.
    CompanyALEInfo employer;
    employer.setName("Cedar Works");
    employer.setEIN("12-3456789");
    employer.setContact("Ann");
    employer.setContact1("Lee");
    employer.setStreet("5 Elm St");
    employer.setCity("Salem");
    employer.setState("Oregon-OR");
    employer.setZip("97301");
    employer.setValidated(true);
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    const int key = companyALEFacade.GetCompanyPK();
    for (const char* ssn : {"123-45-6789", ""}) { // a date of birth does not stand in for it here
        RecipientALEInfo e;
        // The employee with an SSN is Adams; Baker has none.
        e.setLName(*ssn != 0 ? "Adams" : "Baker");
        e.setName("Jane");
        e.setSSN(ssn);
        e.setStreet("2 Oak Ln");
        e.setCity("Eugene");
        e.setState("Oregon-OR");
        e.setZip("97401");
        e.setOffCov(0, "1A");
        e.setValidated(true);
        e.setCompany_FK(key);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(e), 1);
    }
    ModalScript script;
    RunCommand(1, cmd::kEFile, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(run.Target()->Template().id, kImportantEFileInfoId);
            run.Click(ui::IDOK); // Continue Anyway
        });
        // After Continue Anyway, only Baker is named as incomplete, in EFile form and with no
        // middle name, so "'Baker,Jane '".
        s.Then([](ModalRun& run) {
            EXPECT_EQ(messageHeading, kEmployeesIncompleteHeading);
            EXPECT_EQ(messageDetail, "'Baker,Jane ' Information is incomplete to proceed to EFile.\r\n");
            run.End(ui::IDOK);
        });
    });
}

// The business names an e-file writes other than stored are shown in E
// File's first window, before any Save As: a "?" ending a word of the
// employer's name ("Caf? Bistro", its "?" a lost letter) or of a Form
// 1095-B sponsor's ("Got Junk?") is left out, which is a note under a
// caption and lead line of its own, and the employer stays valid; a name
// the filing cannot take at all ("?ngel Roofing", stored by an earlier
// version as valid) is a gap of the writer under the error list's words,
// and then no Continue Anyway is offered. A sponsor's name that no form
// files (self-insured, or the filer's own copied) is not shown. Cancel ends
// the e-file, Continue Anyway goes on to its dialog.
TEST_F(MainWindowCommandsTest, EFileShowsNamesFiledOtherThanStoredFirst)
{
    // Builds an expected note line: the field, the name as filed in curly quotes, why, and the
    // window to correct it in. For example, "Caf? Bistro" becomes "Caf Bistro".
    const auto filedAs = [](const QString& field, const char* filed, const char* editor) {
        return QStringLiteral("    ") + field + QStringLiteral(": Will be filed as \u201C") +
               QString::fromUtf8(filed) +
               QStringLiteral(
                   "\u201D: the IRS filing leaves out a \u201C?\u201D that ends a word. Correct it in ") +
               QString::fromUtf8(editor) + QStringLiteral(", or keep it with Continue Anyway.");
    };
    // A refused name's gap begins with this prefix. The rest is the writer's own text, so it is
    // checked with startsWith only.
    const QString angel = QStringLiteral("    Employer ?ngel Roofing: name: ");
    const QString cafe = filedAs(QStringLiteral("Employer's Name"), "Caf Bistro", "Update Employer");
    const QString junk =
        filedAs(QStringLiteral("Adams, Jane: Employer's Name (line 10)"), "Got Junk", "Update Employee");
    // Each case sets the employer's name and Adams's sponsor name. In error cases, `listed` holds
    // the gaps heading and the angel line, then any notes. The lead line between them is not in
    // `listed`.
    struct Case {
        const char* employer;
        const char* sponsor; // Adams's; Baker's and Clark's are never filed
        bool error;
        QStringList listed;
    } const cases[] = {
        {"Caf? Bistro", "Birch Clinic", false, {"NAMES FILED WITHOUT A \"?\":", cafe}},
        {"Acme Health", "Got Junk?", false, {"NAMES FILED WITHOUT A \"?\":", junk}},
        {"?ngel Roofing", "Birch Clinic", true, {"WHAT THE IRS FILING CANNOT TAKE:", angel}},
        {"?ngel Roofing",
         "Got Junk?",
         true,
         {"WHAT THE IRS FILING CANNOT TAKE:", angel, "NAMES FILED WITHOUT A \"?\":", junk}},
    };
    // The filer key must be valid for the recipients to belong to it.
    const int filer = AddFiler(true);
    ASSERT_GE(filer, 0);
    const std::string file = (folder_ / "Acme 2025.db").string();
    for (const char* last : {"Adams", "Baker", "Clark"}) {
        // Only Adams gets a sponsor EIN.
        AddRecipient(filer, last, true, true, std::string(last) == "Adams" ? "22-3334444" : "");
    }
    // Baker's coverage is self-insured, Clark's sponsor is the filer itself:
    // neither form files the sponsor's name stored.
    test::ExecOnFile(file, "update recipient_B_1 set self = 1 where Lname = 'Baker';"
                           "update recipient_B_3 set name = 'Why Not? Grill';"
                           "update recipient_B_3 set SponCheck = 1 where recipient_B_1_FK = "
                           "(select pk from recipient_B_1 where Lname = 'Clark');");
    // Every case updates the same records, overwriting the names the case before it set.
    for (const Case& c : cases) {
        test::ExecOnFile(file, std::string("update companies_B set name = '") + c.employer + "';" +
                                   "update recipient_B_3 set name = '" + c.sponsor +
                                   "' where recipient_B_1_FK = (select pk from recipient_B_1 where Lname = "
                                   "'Adams');");
        // Each case runs with Cancel, then with Continue Anyway, where that is offered.
        for (const int answer : {ui::IDCANCEL, kContinueAnyway}) {
            if (c.error && answer == kContinueAnyway) {
                continue; // not offered: the filing would not be written
            }
            SCOPED_TRACE(std::string(c.employer) + ", " + c.sponsor + ", " + std::to_string(answer));
            ModalScript script;
            RunCommand(0, cmd::kEFile, script, [&](ModalScript& s) {
                s.Then([&](ModalRun& run) {
                    const QStringList rows = ListRows(run);
                    // rows[1], the lead line, is not compared, and rows[2] only by prefix. After
                    // that, the trailing notes are compared with `listed` minus its heading and
                    // angel line.
                    if (c.error) {
                        // The gaps' heading and lead line, then the writer's
                        // own gaps of the name, then the notes, if any.
                        ASSERT_GE(rows.size(), 3);
                        EXPECT_EQ(rows[0], c.listed[0]);
                        EXPECT_TRUE(rows[2].startsWith(angel)) << rows[2].toStdString();
                        // The tail starts at rows.size() minus (listed.size() minus 2). In the
                        // fourth case that is the last 2 rows: the notes heading and the junk
                        // line. In the third case the tail is empty.
                        EXPECT_EQ(rows.mid(rows.size() - (c.listed.size() - 2)), c.listed.mid(2));
                        EXPECT_FALSE(run.Target()->IsEnabled(kContinueAnyway));
                    } else {
                        EXPECT_EQ(rows, c.listed);
                    }
                    // "Error", with the general errors heading, whenever a name is refused; "Names
                    // as Filed" otherwise.
                    EXPECT_EQ(run.Caption(), c.error ? "Error" : "Names as Filed");
                    EXPECT_EQ(run.Text(kErrorListHeading),
                              c.error ? kGeneralErrorsHeading
                                      : "The e-file writes these names other than they are stored:");
                    // Images are saved on the Cancel pass only. The two notes-only cases write the
                    // same file.
                    if (answer == ui::IDCANCEL) {
                        EXPECT_TRUE(run.SavePng(test::PngPath(
                            "shell", c.error ? (c.listed.size() > 2 ? "efile_names_refused_and_filed_as"
                                                                    : "efile_names_refused")
                                             : "efile_names_filed_as")));
                    }
                    run.Click(answer);
                });
                if (answer == kContinueAnyway) {
                    s.Then([](ModalRun& run) {
                        EXPECT_EQ(run.Caption(), "Additional Information for E-File");
                        run.End(ui::IDCANCEL);
                    });
                }
            });
        }
    }
}

// A print error list puts a blank after the comma, unlike the e-file's "Baker,Jane Q".
TEST_F(MainWindowCommandsTest, PrintEmployeeFormsListsWithABlankAfterTheComma)
{
    const int filer = AddFiler(true);
    AddRecipient(filer, "Baker", false, true);
    ModalScript script;
    RunCommand(0, cmd::kPrintEmployeeForms, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(ListRows(run), (QStringList{"EMPLOYEE WITH ERRORS:", "    Baker, Jane Q"}));
            run.End(ui::IDCANCEL); // nothing is printed
        });
    });
}

TEST_F(MainWindowCommandsTest, PrintCommandsRunTheFormsOfTheFamilyShown)
{
    const int filer = AddFiler(true);
    AddRecipient(filer, "Adams", true, true);
    CompanyALEInfo employer;
    employer.setName("Cedar Works");
    employer.setValidated(true);
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    // `kind` is the value currentReportKind holds when the printer's dialog opens, one per family
    // and command as the table pairs them.
    struct Case {
        int family;
        int command;
        int kind;
    };
    const Case cases[] = {{0, cmd::kPrintEmployerForms, 0},
                          {1, cmd::kPrintEmployerForms, 2},
                          {0, cmd::kPrintEmployeeForms, 1},
                          {1, cmd::kPrintEmployeeForms, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Reset to -1, so a command that sets no kind fails the check instead of passing on the
        // previous case's value.
        currentReportKind = -1;
        ModalScript script;
        RunCommand(c.family, c.command, script, [&](ModalScript& s) {
            // The print notice comes first, and OK leads to the printer's dialog.
            s.Then([](ModalRun& run) {
                EXPECT_EQ(run.Text(kPrintNoticeHeading), kPrintNoticeHeadingText);
                run.End(ui::IDOK);
            });
            s.Then([&](ModalRun& run) { // the printer's own dialog: nothing is printed
                EXPECT_EQ(currentReportKind, c.kind);
                run.End(ui::IDCANCEL);
            });
        });
    }
}

// The transmittal counts the highlighted employees only: printing it for
// some of them says the number its count line will read.
TEST_F(MainWindowCommandsTest, PrintingATransmittalForSomeFormsSaysTheCount)
{
    const int filer = AddFiler(true);
    CompanyALEInfo cedar;
    cedar.setName("Cedar Works");
    cedar.setValidated(true);
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(cedar), 1);
    const int employer = companyALEFacade.GetCompanyPK();
    // Each last name is added both as a 1095-B recipient and as an ALE employee, so either family
    // lists three employees.
    for (const char* last : {"Adams", "Baker", "Clark"}) {
        AddRecipient(filer, last, true, true);
        RecipientALEInfo e;
        e.setLName(last);
        e.setName("Jane");
        e.setValidated(true);
        e.setCompany_FK(employer);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(e), 1);
    }
    struct Case {
        int family;
        std::vector<int> rows;
        const char* said; // empty: no word before the print notice
    } const cases[] = {
        {0, {1}, "Form 1094-B line 9 will read 1, although this Employer has 3 Forms 1095-B."},
        {1, {0, 2}, "Form 1094-C line 18 will read 2, although this Employer has 3 Forms 1095-C."},
        {1, {0, 1, 2}, ""},
        {1, {}, ""}, // none highlighted: every form is counted
        {0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, c.family));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            ASSERT_EQ(window_.GetCount(kEmployeeList), 3);
            ASSERT_TRUE(HighlightEmployees(c.rows));
            window_.SendCommand(cmd::kPrintEmployerForms);
            window_.EndDialog(ui::IDCANCEL);
        });
        // When all or none are highlighted, there is no warning, and the print notice comes first.
        if (*c.said != 0) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(messageHeading, kEFileWarningHeading);
                EXPECT_TRUE(
                    messageDetail.startsWith("Only highlighted Employees are counted on the transmittal"));
                EXPECT_TRUE(messageDetail.contains(c.said)) << messageDetail.toStdString();
                // The image is saved for the ALE case only.
                if (c.family == 1) {
                    EXPECT_TRUE(run.SavePng(test::PngPath("shell", "print_transmittal_count")));
                }
                run.End(ui::IDOK);
            });
        }
        script.Then(Expect(kPrintNoticeDialog, ui::IDOK));
        script.Then([](ModalRun& run) { run.End(ui::IDCANCEL); }); // the printer's own dialog
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }
}

TEST_F(MainWindowCommandsTest, PrintAfterTheErrorListOnlyWithContinueAnyway)
{
    AddAleEmployer("Cedar Works"); // not validated
    // Cancel on the error list ends the print before the notice. Continue Anyway goes on to the
    // notice and the printer's dialog.
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        ModalScript script;
        RunCommand(1, cmd::kPrintEmployerForms, script, [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                EXPECT_EQ(ListRows(run), (QStringList{"EMPLOYER WITH ERRORS:", "    Cedar Works"}));
                // The cast gives both arms type void.
                goOn ? (void)run.Click(kContinueAnyway) : run.End(ui::IDCANCEL);
            });
            if (goOn) {
                s.Then(Expect(kPrintNoticeDialog, ui::IDOK));
                s.Then([](ModalRun& run) { run.End(ui::IDCANCEL); });
            }
        });
    }
}

TEST_F(MainWindowCommandsTest, AdminNeedsAnAdministrator)
{
    ModalScript script;
    // The fixture logs no one in. OnAdmin is called directly, without DoModal, and the script
    // still meets the error dialog it opens.
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), kAdminRequiredCaption);
        EXPECT_EQ(errorText, "\n\n\n\t\t                Please login as an Administrator to access Admin.");
        run.End(ui::IDOK);
    });
    window_.OnAdmin();
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(MainWindowCommandsTest, ConversionsRefuseTheOtherFamilyAndChangeNothing)
{
    const int filer = AddFiler(true);
    const int employer = AddAleEmployer("Cedar Works");
    struct Case {
        int shownFamily;
        int command;
        const char* text;
    };
    // Each case shows the family the command does not convert from, so the command refuses with
    // that family's text.
    const Case cases[] = {
        {1, cmd::kConvertGeneralToAle, "\n\n\n\t\t\t       Please Select General Employer to Convert."},
        {0, cmd::kConvertAleToGeneral, "\n\n\n\t\t\t           Please Select ALE Employer to Convert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ModalScript script;
        RunCommand(c.shownFamily, c.command, script, [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kConversionFailedCaption);
                EXPECT_EQ(errorText, c.text);
                run.End(ui::IDOK);
            });
        });
    }
    // Neither employer is changed, and the ALE count stays 1.
    EXPECT_EQ(companyGENFacade.CompanytoViewInfo(filer).getName(), "Acme Health");
    EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(employer).getName(), "Cedar Works");
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 1);
}

TEST_F(MainWindowCommandsTest, ConversionMovesTheEmployerOutOfTheListShown)
{
    const int filer = AddFiler(true);
    AddRecipient(filer, "Adams", true, true);
    // The first dialog is answered with OK, then the conversion's done dialog is expected and
    // ended with OK.
    RunWindow(
        [&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            // Turned off first, so the checks below can see the conversion turning them back on.
            window_.EnableMenuItem(cmd::kAdmin, false);
            window_.EnableMenuItem(cmd::kBackupDatabase, false);
            window_.SendCommand(cmd::kConvertGeneralToAle);
            // The 1095-B list is now empty, and the employer-dependent buttons and menu items are
            // off.
            EXPECT_EQ(window_.GetCount(kEmployerList), 0);
            EXPECT_FALSE(window_.IsEnabled(kUpdateEmployer));
            EXPECT_FALSE(window_.IsEnabled(kUpdateEmployee));
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kPrintEmployerForms));
            EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kAdmin));
            EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kBackupDatabase));
            // The converted employer is listed under the ALE family.
            ASSERT_TRUE(run.Select(kFormType, 1));
            ASSERT_EQ(window_.GetCount(kEmployerList), 1);
            EXPECT_EQ(window_.GetItemText(kEmployerList, 0).trimmed(), "Acme Health");
        },
        {[](ModalRun& run) { run.Click(ui::IDOK); }, Expect(kGeneralToAleDoneDialog, ui::IDOK)});
    // The filer is gone from the general employers.
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
}

TEST_F(MainWindowCommandsTest, ImportEmployeeOpensTheImportOfTheFamilyShown)
{
    AddFiler(true);
    AddAleEmployer("Cedar Works");
    RunWindow(
        [&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            // With no employer chosen, no dialog opens, so the first step meets the general
            // import.
            window_.SendCommand(cmd::kImportEmployee); // no employer chosen: nothing
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            window_.SendCommand(cmd::kImportEmployee);
            ASSERT_TRUE(run.Select(kFormType, 1));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            window_.EnableMenuItem(cmd::kEFile, false);
            // Set for the ALE import only, and reset afterwards, so later runs see no test file.
            testFileDatabase = 1;
            window_.SendCommand(cmd::kImportEmployee);
            EXPECT_EQ(window_.GetCurSel(kEmployerList), 0) << "the employer stays chosen";
            EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kEFile));
            EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kImportEmployee));
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kPrintEmployerForms))
                << "a test file prints no forms";
            testFileDatabase = 0;
        },
        // The import dialogs have no Cancel: they end as their close box ends them.
        {Expect(import::kGenEmployeeIds.resource, import::kGenEmployeeIds.resource),
         Expect(import::kAleEmployeeIds.resource, import::kAleEmployeeIds.resource)});
}

TEST_F(MainWindowCommandsTest, ImportEmployerKeepsTheChosenEmployer)
{
    AddFiler(true);
    RunWindow(
        [&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            // The employer chooser is cancelled; the choice and its buttons stay as they were.
            window_.SendCommand(cmd::kImportEmployer);
            EXPECT_EQ(window_.GetCurSel(kEmployerList), 0);
            EXPECT_TRUE(window_.IsEnabled(kUpdateEmployer));
            EXPECT_TRUE(window_.IsEnabled(kNewEmployee));
        },
        {Expect(import::kEmployerChooser)});
}

// A completed employer import closes the database: the menus say so, and
// Open Database, which the import's message names, can be chosen.
TEST_F(MainWindowCommandsTest, ImportEmployerThatClosedTheDatabaseLeavesOpenDatabaseToChoose)
{
    AddFiler(true);
    RunWindow(
        [&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            // Open Database is off while a database is open.
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kOpenDatabase));
            window_.SendCommand(cmd::kImportEmployer);
            EXPECT_EQ(window_.GetCount(kEmployerList), 0);
            EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kOpenDatabase));
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kCloseDatabase));
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kBackupDatabase));
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kImportEmployee));
            EXPECT_TRUE(window_.IsEnabled(kDatabaseButton));
        },
        {[](ModalRun& run) {
            ASSERT_NE(run.Target(), nullptr);
            ASSERT_EQ(run.Target()->Template().id, import::kEmployerChooser);
            // Closing here stands in for a completed import, before the window updates its menus.
            createDatabaseFacade.dbclose(); // as a completed import leaves it
            run.Click(ui::IDCANCEL);
        }});
}

TEST_F(MainWindowCommandsTest, OpenDatabaseCancelledOpensNothingElse)
{
    RunWindow(
        [&](ModalRun&) {
            // Both dialogs are cancelled by Expect's default.
            window_.SendCommand(cmd::kOpenDatabase);
            window_.SendCommand(cmd::kDatabaseManager);
            // After both, the database button is the default again.
            EXPECT_EQ(window_.GetDefaultButton(), kDatabaseButton);
        },
        {Expect(kOpenDatabaseDialog), Expect(kDatabaseManagerDialog)});
    EXPECT_NE(loginFacade.readydb(), 0) << "the open database stays open";
}

TEST_F(MainWindowCommandsTest, OpenDatabaseOpensTheChosenEntryAndListsItsEmployers)
{
    AddFiler(true);
    const std::string birch = (folder_ / "Birch 2025.db").string();
    // Birch Farms is added while Birch's file is the one set. Acme's is then set again, so the
    // window starts on Acme.
    ASSERT_EQ(createDatabaseFacade.getpath(birch, "Birch"), 1);
    createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo("Birch", birch, 2025, false, "", "Birch Farms", 0));
    ASSERT_EQ(createDatabaseFacade.getinfopath1(birch), 1);
    CompanyGENInfo farms;
    farms.setName("Birch Farms");
    companyGENFacade.AddCompanyInfo(farms);
    const std::string acme = (folder_ / "Acme 2025.db").string();
    ASSERT_EQ(createDatabaseFacade.getinfopath1(acme), 1);
    RunWindow(
        [&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, 0));
            window_.SendCommand(cmd::kOpenDatabase);
            EXPECT_EQ(createDatabaseFacade.getpathcom(), birch);
            ASSERT_EQ(window_.GetCount(kEmployerList), 1);
            EXPECT_EQ(window_.GetItemText(kEmployerList, 0).trimmed(), "Birch Farms");
            EXPECT_FALSE(window_.IsEnabled(kUpdateEmployee));
            EXPECT_FALSE(window_.IsEnabled(kDeleteEmployee));
            EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kPrintEmployeeForms));
            EXPECT_EQ(window_.GetDefaultButton(), kDatabaseButton);
        },
        {[&](ModalRun& run) {
            ASSERT_NE(run.Target(), nullptr);
            ASSERT_EQ(run.Target()->Template().id, kOpenDatabaseDialog);
            const int rows = run.Target()->GetCount(kOpenDatabaseList);
            // Selects the row whose text contains "Birch"; only that entry matches.
            for (int row = 0; row < rows; ++row) {
                if (run.Target()->GetItemText(kOpenDatabaseList, row).contains(QStringLiteral("Birch"))) {
                    ASSERT_TRUE(run.Select(kOpenDatabaseList, row));
                }
            }
            run.Click(ui::IDOK);
        }});
}

TEST_F(MainWindowCommandsTest, ImportPriorYearClosesWithABackupBeforeItsDialog)
{
    // The year's folders are made so the automatic backup has a directory to write to.
    std::filesystem::create_directories(Documents());
    ASSERT_TRUE(larchwellDir(std::string(), 2025).Init1());
    const std::filesystem::path backups = larchwellDir(std::string(), 2025).GetAutoBackupsDir();
    RunWindow(
        [&](ModalRun& run) {
            // Status 3 is chosen first, so the command's reset to 0 can be seen.
            ASSERT_TRUE(run.Select(kStatus, 3));
            window_.SendCommand(cmd::kImportPriorYear);
            EXPECT_EQ(window_.GetCurSel(kStatus), 0);
            EXPECT_EQ(statusFilter, 0);
            EXPECT_EQ(window_.GetDefaultButton(), kDatabaseButton);
            EXPECT_EQ(window_.GetCount(kEmployerList), 0);
        },
        {[&](ModalRun& run) {
            ASSERT_NE(run.Target(), nullptr);
            EXPECT_EQ(run.Target()->Template().id, kImportPriorYearDialog);
            EXPECT_EQ(loginFacade.readydb(), 0) << "closed before the dialog";
            std::error_code error;
            // Exactly one backup file exists when the dialog opens.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backups, error),
                                    std::filesystem::directory_iterator()),
                      1)
                << "backed up before the dialog";
            run.End(ui::IDCANCEL);
        }});
    // Cancelling the dialog does not reopen the database.
    EXPECT_EQ(loginFacade.readydb(), 0) << "a cancelled Start New Year leaves it closed";
}

} // namespace
} // namespace lw
