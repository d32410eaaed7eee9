// Create E-File Now stores what its two files leave behind (the numbering,
// the form-data file's path and size, the transmission's identifier) only
// when both files are kept; it stores the transmitter row only once the
// company file is the program's; and its manifest reads the employees with
// one statement.

#include "app/common/message_box.h"
#include "app/output/air_b_fixture.h"
#include "app/output/air_c_samples.h"
#include "app/output/efile_dialog.h"
#include "app/output/lock_rules.h"
#include "app/output/output_device.h"
#include "app/state/app_globals.h"
#include "app/state/write_lock_wait.h"
#include "library/interface/create_database_facade.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "support/rewrite_in_place.h"
#include "support/second_program.h"
#include "support/sql_exec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
namespace ef = lw::efile;

// The second program's side: holds the company file as another program's
// reader (a read transaction) or writer (its write lock) until let go.
int HoldCompanyFile(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        return 2;
    }
    sqlite3* db = nullptr;
    const char* hold = arguments[1] == "reader" ? "begin; select count(*) from transmitter;"
                                                : "begin immediate transaction;";
    const bool held = sqlite3_open(arguments[0].c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, hold, nullptr, nullptr, nullptr) == SQLITE_OK;
    lw::test::TellTestReady(held);
    lw::test::WaitUntilLetGo();
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
const bool kHoldCompanyFileRole =
    lw::test::RegisterSecondProgramRole("efile-hold-company-file", HoldCompanyFile);

// The second program's side: reads the company file, or deletes the
// recipients whose keys follow, as another program would, waiting at most a
// second for it; 0 when it could.
int UseCompanyFile(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2) {
        return 2;
    }
    sqlite3* db = nullptr;
    std::string sql = "select count(*) from transmitter; select count(*) from recipient_B_1;";
    if (arguments[1] == "delete") {
        sql = "delete from recipient_B_1 where pk in (-1";
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            sql += "," + std::to_string(std::stoi(arguments[i]));
        }
        sql += ");";
    }
    const bool done = sqlite3_open(arguments[0].c_str(), &db) == SQLITE_OK &&
                      sqlite3_busy_timeout(db, 1000) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done ? 0 : 1;
}
const bool kUseCompanyFileRole =
    lw::test::RegisterSecondProgramRole("efile-use-company-file", UseCompanyFile);

// The second program's side: Create E-File Now on the company file
// (arguments[0]) of the recipients whose keys follow the names, both files
// saved in the folder arguments[1]: the form-data file under arguments[4] and
// the manifest under arguments[5] ("offered": the name the Save As offers).
// At the step arguments[2] ("<step>#2": its second time) it tells the test
// and, as arguments[3] says, waits there to be killed ("kill"; "kill without
// locks": on a file system that gives none) or until the test lets it go
// ("pause").
int EFileUntilKilled(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 7) {
        return 2;
    }
    const fs::path folder = arguments[1];
    const std::string stopAt = arguments[2];
    const bool pause = arguments[3] == "pause";
    if (arguments[3] == "kill without locks") {
        FileSink::SetLockCall(lw::test::NoLock<ENOLCK>);
    }
    if (!DatabaseHolder1095::companyDatabase.Init(arguments[0], false, false)) {
        return 3;
    }
    currentCompanyPK = 0;
    formFamily = 0;
    selectedRecipientKeys.clear();
    for (std::size_t i = 6; i < arguments.size(); ++i) {
        selectedRecipientKeys.push_back(std::stoi(arguments[i]));
    }
    bool stopped = false;
    std::map<std::string, int> seen;
    const auto stop = [&](const char* at) {
        const int time = ++seen[at];
        if (stopped || (stopAt != at && stopAt != std::string(at) + "#" + std::to_string(time))) {
            return;
        }
        stopped = true;
        lw::test::TellTestReady(true);
        if (pause) {
            lw::test::WaitUntilLetGo();
            return;
        }
        for (;;) {
            ::pause(); // until killed
        }
    };
    lw::ui::ProgressWindow::SetShowDelay(0);
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->text() == "Writing the form-data file") {
                stop("form-data written");
            } else if (label->text() == "Writing the manifest") {
                stop("manifest written");
            }
        }
    });
    SetEFileStepHookForTests([&](const std::string& step) { stop(step.c_str()); });
    const auto saveAs = [&](ModalRun& run, const std::string& name) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        QLineEdit* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const std::string chosen = name == "offered" ? edit->text().toStdString() : name;
        edit->setText(QString::fromStdString((folder / chosen).string()));
        static_cast<QDialog&>(files).accept();
    };
    ModalScript script;
    script.Then([&](ModalRun& run) {
        stop("form-data Save As");
        saveAs(run, arguments[4]);
    });
    script.Answer(lw::ui::IDYES);
    script.Then([&](ModalRun& run) {
        stop("manifest Save As");
        saveAs(run, arguments[5]);
    });
    script.Answer(lw::ui::IDYES);
    script.Then([&](ModalRun& run) {
        stop("success box");
        run.End(lw::ui::IDOK);
    });
    script.Answer(lw::ui::IDOK);
    const bool made = createEFileFiles(true);
    lw::test::TellTestReady(false);
    return made && script.Problems().empty() ? 0 : 1;
}
const bool kEFileUntilKilledRole =
    lw::test::RegisterSecondProgramRole("efile-until-killed", EFileUntilKilled);

// Where a test leaves a picture of a window for people to look at.
QString EFilePng(const char* name)
{
    QDir().mkpath(QStringLiteral(LW_BINARY_DIR "/png/efile"));
    return QStringLiteral(LW_BINARY_DIR "/png/efile/") + QString::fromUtf8(name) + ".png";
}

// Accepts a Save As with `path` typed as the file's name.
void SaveAs(ModalRun& run, const fs::path& path)
{
    auto& files = static_cast<QFileDialog&>(run.Window());
    files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QString::fromStdString(path.string()));
    static_cast<QDialog&>(files).accept();
}

// The statements a connection runs while this lives.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : db_(db)
    {
        sqlite3_trace_v2(
            db_, SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
                static_cast<StatementTrace*>(context)->statements.emplace_back(sql != nullptr ? sql : "");
                return 0;
            },
            this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    int Naming(const std::string& table) const
    {
        int count = 0;
        for (const std::string& sql : statements) {
            count += sql.find(table) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> statements;

private:
    sqlite3* db_;
};

struct OpenConnection : CompanyDatabase1095 {
    using CompanyDatabase1095::connection;
};

// What the manifest step does after the form-data file was written.
enum class Manifest {
    Saved,
    Escape,          // its Save As refused
    Cancel,          // Cancel in its wait window
    FolderRemoved,   // the folder chosen for it removed while it is written
    PathIsDirectory, // a folder made at its chosen path while it is written
    CommitFails,     // both files written, the company file refuses the commit
};

class EFileWholeTest : public lw::test::AirDatabaseTest {
protected:
    void SetUp() override
    {
        AirDatabaseTest::SetUp();
        efileEmployerName = "Acme Health Group";
        showDelay_ = lw::ui::ProgressWindow::ShowDelay();
        lw::ui::ProgressWindow::SetShowDelay(0);
    }
    void TearDown() override
    {
        lw::ui::ProgressWindow::SetObserver(nullptr);
        lw::ui::ProgressWindow::SetShowDelay(showDelay_);
        lw::air::SetEFileLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
        AirDatabaseTest::TearDown();
    }

    // Employees of the family (0 General, 1 ALE) with these first names, an
    // employer of the ALE family first; gives their keys.
    std::vector<int> AddEmployees(int family, const std::vector<std::string>& names)
    {
        std::vector<int> keys;
        formFamily = family;
        if (family == 0) {
            for (const std::string& name : names) {
                keys.push_back(AddEmployee(lw::test::SampleEmployee(name, "Lee")));
            }
            return keys;
        }
        EXPECT_TRUE(Db().updateEFileInfo(lw::test::TransmitterC()));
        EXPECT_TRUE(Db().insertCompanyALEInfo(lw::test::SampleAleEmployer()));
        currentCompanyPK = Db().getCompanyALEPK();
        for (const std::string& name : names) {
            RecipientALEInfo employee = lw::test::SampleAleEmployee(0, name, "Park");
            employee.setCompany_FK(currentCompanyPK);
            EXPECT_TRUE(Db().insertALERecipientInfo(employee));
            keys.push_back(Db().getALERecipientPK());
        }
        return keys;
    }

    // Everything an e-file stores, read through a connection of the test's
    // own: each employee's record and submission numbers, each employer's
    // counters, and the transmitter's last file and transmission identifier.
    std::string Stored() const
    {
        std::string out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(Path("company.lwdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        for (const char* sql : {
                 "select 'recipient', pk, RecordID, SubmissionID from recipient_B_1 order by pk;",
                 "select 'employee', pk, RecordID, SubmissionID from recipient_C_1 order by pk;",
                 "select 'filer', pk, SubmissionID, Record_Id from companies_B order by pk;",
                 "select 'employer', pk, SubmissionID, Record_Id, Orig_SubmissionID from companies_C_1 order "
                 "by pk;",
                 "select 'transmitter', file_size, DocSysFilePath, UUID from transmitter;",
             }) {
            const auto row = [](void* text, int count, char** values, char**) {
                std::string& line = *static_cast<std::string*>(text);
                for (int i = 0; i < count; ++i) {
                    line += values[i] != nullptr ? values[i] : "<null>";
                    line += i + 1 < count ? "|" : "\n";
                }
                return 0;
            };
            EXPECT_EQ(sqlite3_exec(db, sql, row, &out, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
        return out;
    }

    // The first column of the first row of a query, through a connection of
    // the test's own.
    std::string One(const char* sql) const
    {
        sqlite3* db = nullptr;
        std::string value = "<none>";
        if (sqlite3_open_v2(Path("company.lwdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, sql,
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "<null>";
                    return 1;
                },
                &value, nullptr);
        }
        sqlite3_close(db);
        return value;
    }

    // The e-file files left in the test's folder, temporary ones included.
    std::vector<std::string> FilesLeft() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Path(""))) {
            const std::string name = entry.path().filename().string();
            if (name.find(".xml") != std::string::npos || name.find(".tmp") != std::string::npos ||
                name.find(".run") != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Accepts the form-data file's Save As in the test's folder under the
    // name offered; gives that path.
    std::string SaveAsOffered(ModalRun& run) const
    {
        auto& files = static_cast<QFileDialog&>(run.Window());
        QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const std::string offered = Path(name->text().toStdString()).string();
        name->setText(QString::fromStdString(offered));
        static_cast<QDialog&>(files).accept();
        return offered;
    }

    // Runs Create E-File Now on the selected employees: the form-data file
    // saved under the name offered, then the manifest as `manifest` says;
    // gives the texts of the boxes shown after both Save As, the first
    // `earlierBoxes` of them shown before the e-file's own.
    QStringList CreateEFile(Manifest manifest, std::string* formData = nullptr,
                            const std::string& manifestName = "manifest.xml", int earlierBoxes = 0)
    {
        const fs::path manifestPath =
            manifest == Manifest::FolderRemoved ? Path("out/" + manifestName) : Path(manifestName);
        fs::create_directories(manifestPath.parent_path());
        bool acted = false;
        lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
            bool manifestLine = false;
            for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                manifestLine = manifestLine || label->text() == "Writing the manifest";
            }
            if (!manifestLine || acted) {
                return;
            }
            acted = true;
            if (manifest == Manifest::Cancel) {
                window.CancelButton()->click();
            } else if (manifest == Manifest::FolderRemoved) {
                fs::remove_all(manifestPath.parent_path());
            } else if (manifest == Manifest::PathIsDirectory) {
                fs::create_directory(manifestPath);
            }
        });
        if (manifest == Manifest::CommitFails) {
            // A row that breaks a deferred rule once the transmission's
            // identifier is stored: the commit refuses the whole transaction.
            for (const char* sql :
                 {"pragma foreign_keys = on;", "create temp table parent (id integer primary key);",
                  "create temp table child (id references parent (id) deferrable initially "
                  "deferred);",
                  "create temp trigger fail_commit after update of UUID on main.transmitter "
                  "begin insert into child values (1); end;"}) {
                lw::test::ExecOnConnection(Db(), sql);
            }
        }
        ModalScript script;
        script.Answer(ef::kCreateEFile);
        std::string offered;
        script.Then([&](ModalRun& run) { offered = SaveAsOffered(run); });
        script.Answer(lw::ui::IDYES); // create it
        QStringList said;
        const auto box = [&said](ModalRun& run) {
            said << lw::messageHeading + QStringLiteral(": ") + lw::messageDetail;
            run.End(lw::ui::IDOK);
        };
        if (manifest == Manifest::Escape) {
            script.Then([](ModalRun& run) { run.PressKey(Qt::Key_Escape); });
        } else {
            script.ChooseFile(QString::fromStdString(manifestPath.string())).Answer(lw::ui::IDYES);
        }
        for (int i = 0; i < earlierBoxes; ++i) {
            script.Then(box);
        }
        script.Then(box); // the form-data file's box, or why the e-file was not made
        if (manifest == Manifest::Saved) {
            script.Then(box); // the manifest's
        }
        lw::EFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::kEFileDialogId);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        lw::ui::ProgressWindow::SetObserver(nullptr);
        if (manifest == Manifest::CommitFails) {
            for (const char* sql : {"drop trigger temp.fail_commit;", "drop table temp.child;",
                                    "drop table temp.parent;", "pragma foreign_keys = off;"}) {
                lw::test::ExecOnConnection(Db(), sql);
            }
        }
        if (manifest == Manifest::PathIsDirectory) {
            fs::remove(manifestPath);
        }
        if (formData != nullptr) {
            *formData = offered;
        }
        return said;
    }

    // Runs Create E-File Now on the selected employees, both files saved in
    // `folder`: the form-data file under the name offered, the manifest as
    // `manifest`, each question answered Yes (`atQuestion` first shown it,
    // told which file is asked about, 0 the form-data file); gives the texts of the
    // `boxes` boxes shown after both Save As (with `png`, a picture of each).
    QStringList EFileInto(const fs::path& folder, const std::string& manifest, int boxes,
                          const std::function<void(int, ModalRun&)>& atQuestion = {},
                          const char* png = nullptr) const
    {
        fs::create_directories(folder);
        ModalScript script;
        script.Answer(ef::kCreateEFile);
        script.Then([&](ModalRun& run) {
            auto& files = static_cast<QFileDialog&>(run.Window());
            SaveAs(run,
                   folder /
                       files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString());
        });
        for (int file = 0; file < 2; ++file) {
            if (file == 1) {
                script.ChooseFile(QString::fromStdString((folder / manifest).string()));
            }
            script.Then([&, file](ModalRun& run) {
                if (atQuestion) {
                    atQuestion(file, run);
                }
                run.Click(lw::ui::IDYES);
            });
        }
        QStringList said;
        for (int i = 0; i < boxes; ++i) {
            script.Then([&said, png, i](ModalRun& run) {
                said << lw::messageHeading + QStringLiteral(": ") + lw::messageDetail;
                if (png != nullptr) {
                    EXPECT_TRUE(run.SavePng(EFilePng((std::string(png) + "_" + std::to_string(i)).c_str())));
                }
                run.End(lw::ui::IDOK);
            });
        }
        lw::EFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::kEFileDialogId);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u) << said.join(" / ").toStdString();
        return said;
    }

    // Create E-File Now in a second program on the company file `company`, of
    // the selected employees, both files saved in `folder`, the form-data
    // file as `formData` and the manifest as `manifest` ("offered": the name
    // the Save As offers), killed at `step` (`withoutLocks`: on a file system
    // that gives no locks).
    static void KillEFileAt(const fs::path& company, const fs::path& folder, const std::string& step,
                            const std::string& formData, const std::string& manifest,
                            bool withoutLocks = false)
    {
        std::vector<std::string> arguments{
            company.string(), folder.string(), step, withoutLocks ? "kill without locks" : "kill",
            formData,         manifest};
        for (const int key : selectedRecipientKeys) {
            arguments.push_back(std::to_string(key));
        }
        lw::test::SecondProgram killed("efile-until-killed", arguments);
        ASSERT_TRUE(killed.Ready());
        ::kill(killed.Pid(), SIGKILL);
        killed.Wait();
    }

    // The names of the hidden files in `folder`: temporary files and records.
    static std::vector<std::string> HiddenIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.') {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    int showDelay_ = 0;
};

// Every file and folder under `folder` with its content ("<folder>" for a folder).
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? std::string("<folder>") : lw::test::ReadFile(entry.path());
    }
    return files;
}

// An e-file whose manifest is not kept stores nothing of it: after a whole
// e-file of three employees, a run of the last one alone that ends without
// its manifest leaves each employee's numbers, the employer's counters and
// the transmitter's file size, path and transmission identifier as the whole
// one stored them, and neither file behind.
TEST_F(EFileWholeTest, AnEFileNotMadeWholeStoresNothing)
{
    const struct Case {
        const char* name;
        Manifest manifest;
        const char* says; // in the manifest's box
    } cases[] = {
        {"manifest Save As refused", Manifest::Escape, lw::air::kEFileCancelled},
        {"manifest cancelled", Manifest::Cancel, lw::air::kEFileCancelled},
        {"manifest folder removed", Manifest::FolderRemoved, "could not be written"},
        {"manifest path made a folder", Manifest::PathIsDirectory, "It is no longer a regular file."},
        {"commit refused", Manifest::CommitFails, "could not be stored in the company database"},
    };
    for (const int family : {0, 1}) {
        selectedRecipientKeys.clear();
        const std::vector<int> keys = AddEmployees(family, {"Ann", "Bob", "Cal"});
        selectedRecipientKeys = keys;
        CreateEFile(Manifest::Saved);
        fs::remove(Path(Db().getFileName(0)));
        fs::remove(Path("manifest.xml"));
        const std::string before = Stored();
        ASSERT_NE(before.find("|3|1\n"), std::string::npos) << before; // Cal filed as record 3
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (family == 0 ? " (General)" : " (ALE)"));
            selectedRecipientKeys = {keys.back()};
            const QStringList said = CreateEFile(c.manifest);
            ASSERT_EQ(said.size(), 1) << said.join(" / ").toStdString();
            EXPECT_TRUE(said.back().startsWith(QString::fromUtf8(kEFileNotCreatedHeading)))
                << said.join(" / ").toStdString();
            EXPECT_TRUE(said.back().endsWith(QString::fromUtf8(kEFileDetailsKept)))
                << said.join(" / ").toStdString();
            if (c.says != nullptr) {
                EXPECT_TRUE(said.front().contains(QString::fromUtf8(c.says)))
                    << said.join(" / ").toStdString();
            }
            EXPECT_EQ(Stored(), before);
            EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
        }
    }
}

// A correction quotes the numbers of the filing that was kept: after an
// original of Ann, Bob and Cal (records 1 to 3) and a run of Cal alone whose
// manifest was refused, Cal's correction quotes record 3.
TEST_F(EFileWholeTest, ACorrectionQuotesTheOriginalNotADiscardedRun)
{
    const std::vector<int> keys = AddEmployees(0, {"Ann", "Bob", "Cal"});
    selectedRecipientKeys = keys;
    CreateEFile(Manifest::Saved);
    selectedRecipientKeys = {keys[2]};
    CreateEFile(Manifest::Escape);

    RecipientGENInfo cal = Db().getGENRecipientInfo(keys[2]);
    cal.setCorrected(true);
    ASSERT_TRUE(Db().updateGENRecipientInfo(cal));
    std::string formData;
    CreateEFile(Manifest::Saved, &formData);
    const std::string receipt = Db().getEFileInfo(0).getRecipitId();
    EXPECT_EQ(lw::test::ElementText(lw::test::ReadFile(formData), "p1:CorrectedUniqueRecordId"),
              receipt + "|1|3");
}

// Another program that reads or writes the company file as Create E-File Now
// is clicked: the wait shows in the wait window, and once it runs out a box
// says that another program holds the file; the transmitter row as typed,
// the numbering and the files are not stored, and the dialog stays open with
// what was typed.
TEST_F(EFileWholeTest, AHeldFileIsWaitedForInSightAndThenStoresNothing)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    lw::air::SetEFileLockWait(300);
    for (const char* holder : {"reader", "writer"}) {
        SCOPED_TRACE(holder);
        const std::string before = Stored();
        const std::string city = Db().getEFileInfo(0).getCity();
        lw::test::SecondProgram other("efile-hold-company-file", {Path("company.lwdb").string(), holder});
        ASSERT_TRUE(other.Ready());
        QStringList waited;
        lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
            if (waited.isEmpty()) {
                waited << window.Window()->windowTitle();
                for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                    waited << label->text();
                }
            }
        });
        ModalScript script;
        QString heading;
        QString detail;
        bool open = false;
        script.Then([&](ModalRun& run) {
            run.Type(ef::kCity, "Bend", true);
            run.Click(ef::kCreateEFile);
            open = run.Window().isVisible();
            run.PressKey(Qt::Key_Escape);
        });
        script.Then([&](ModalRun& run) {
            heading = lw::messageHeading;
            detail = lw::messageDetail;
            run.End(lw::ui::IDOK);
        });
        lw::EFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::ui::IDCANCEL);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        lw::ui::ProgressWindow::SetObserver(nullptr);
        other.LetGo();
        other.Wait();

        EXPECT_EQ(waited.value(0), "Creating the E-File");
        EXPECT_TRUE(waited.contains(QString::fromUtf8(lw::kFileHeldText))) << waited.join('|').toStdString();
        EXPECT_EQ(heading, QString::fromUtf8(kEFileNotCreatedHeading));
        EXPECT_TRUE(detail.startsWith(QString::fromUtf8(lw::kFileHeldText))) << detail.toStdString();
        EXPECT_TRUE(open);
        EXPECT_EQ(Db().getEFileInfo(0).getCity(), city);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
    }
}

// The manifest tells the kind of its file from each form's name and
// correction mark, which it reads for all employees with one statement, not
// each employee whole one after another.
TEST_F(EFileWholeTest, TheManifestReadsTheEmployeesWithOneStatement)
{
    const struct Family {
        int family;
        bool (TextReport::*formData)();
        bool (TextReport::*manifest)();
        const char* table;
    } families[] = {
        {0, &TextReport::CreateMessageFileB, &TextReport::CreateManifestFileB, "recipient_B_"},
        {1, &TextReport::CreateMessageFileC, &TextReport::CreateManifestFileC, "recipient_C_"},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.table);
        selectedRecipientKeys = AddEmployees(f.family, {"Ann", "Bob", "Cal", "Dee", "Eve"});
        const std::string name = f.family == 0 ? "1094B_Request_DLX7K_20250301T140509000Z.xml"
                                               : "1094C_Request_DLX7K_20250301T140509000Z.xml";
        ASSERT_TRUE(Run(f.formData, name));
        StatementTrace trace(static_cast<OpenConnection&>(Db()).connection());
        Box box;
        EXPECT_TRUE(Run(f.manifest, "manifest.xml", &box)) << box.detail.toStdString();
        // The rows, and the count of the table that decides how to read them.
        EXPECT_LE(trace.Naming(f.table), 2) << ::testing::PrintToString(trace.statements);
    }
}

// While Create E-File Now waits on the clerk (each Save As, its question,
// each box at its end, made or not) the company file is free: another
// program reads it within a second, and one that deletes employees while the
// manifest's Save As is shown in the company's own folder leaves the file
// whole, and the e-file then made of the others.
TEST_F(EFileWholeTest, AnotherProgramUsesTheFileAtEveryBoxOfTheEFile)
{
    const std::vector<int> keys = AddEmployees(0, {"Ann", "Bob", "Cal", "Dee"});
    selectedRecipientKeys = {keys[0], keys[1]};
    const std::string company = Path("company.lwdb").string();
    const auto reads = [&company]() {
        lw::test::SecondProgram other("efile-use-company-file", {company, "read"});
        return other.ExitStatus() == 0;
    };
    QStringList unread;
    const auto check = [&](const char* box) {
        if (!reads()) {
            unread << box;
        }
    };
    ModalScript script;
    script.Answer(ef::kCreateEFile);
    script.Then([&](ModalRun& run) {
        check("form-data Save As");
        SaveAsOffered(run);
    });
    script.Then([&](ModalRun& run) {
        check("form-data create question");
        run.Click(lw::ui::IDYES);
    });
    bool deleted = false;
    script.Then([&](ModalRun& run) {
        check("manifest Save As");
        // Shown in the company's own folder, where it lists the company file.
        auto& files = static_cast<QFileDialog&>(run.Window());
        files.setDirectory(QString::fromStdString(fs::path(company).parent_path().string()));
        QCoreApplication::processEvents();
        lw::test::SecondProgram other("efile-use-company-file",
                                      {company, "delete", std::to_string(keys[2]), std::to_string(keys[3])});
        deleted = other.ExitStatus() == 0;
        files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(Path("manifest.xml").string()));
        static_cast<QDialog&>(files).accept();
    });
    script.Then([&](ModalRun& run) {
        check("manifest create question");
        run.Click(lw::ui::IDYES);
    });
    QStringList said;
    script.Then([&](ModalRun& run) {
        check("form-data box");
        said << lw::messageDetail;
        run.End(lw::ui::IDOK);
    });
    script.Then([&](ModalRun& run) {
        check("manifest box");
        said << lw::messageDetail;
        run.End(lw::ui::IDOK);
    });
    {
        lw::EFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::kEFileDialogId);
    }
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(unread.isEmpty()) << unread.join(", ").toStdString();
    EXPECT_EQ(said.size(), 2) << said.join(" / ").toStdString();
    EXPECT_EQ(One("pragma integrity_check;"), "ok");
    EXPECT_EQ(One("select count(*) from recipient_B_1;"), "2");
    EXPECT_EQ(FilesLeft().size(), 2u);

    // And at the box of an e-file that was not made.
    ModalScript refused;
    refused.Answer(ef::kCreateEFile);
    refused.Then([&](ModalRun& run) { run.PressKey(Qt::Key_Escape); });
    refused.Then([&](ModalRun& run) {
        check("box of an e-file not made");
        run.End(lw::ui::IDOK);
    });
    lw::EFile dialog;
    EXPECT_EQ(dialog.DoModal(), lw::kEFileDialogId);
    EXPECT_TRUE(refused.Problems().empty()) << refused.Problems().front();
    EXPECT_TRUE(unread.isEmpty()) << unread.join(", ").toStdString();
}

// Whether the manifest at `manifest` names the file at `formData` by its
// name, size and checksum.
::testing::AssertionResult NamesItsFormData(const fs::path& manifest, const fs::path& formData)
{
    const std::string xml = lw::test::ReadFile(manifest);
    const std::string named = lw::test::ElementText(xml, "DocumentSystemFileNm");
    const std::string size = lw::test::ElementText(xml, "AttachmentByteSizeNum");
    const std::string checksum = lw::test::ElementText(xml, "irs:ChecksumAugmentationNum");
    std::error_code error;
    const auto bytes = fs::file_size(formData, error);
    if (named != formData.filename().string() || error || size != std::to_string(bytes) ||
        checksum != lw::Sha256FileHex(QString::fromStdString(formData.string())).toStdString()) {
        return ::testing::AssertionFailure() << manifest << " names " << named << " of " << size << " bytes, "
                                             << checksum << "; not " << formData;
    }
    return ::testing::AssertionSuccess();
}

// Create E-File Now killed at each of its steps, saving its manifest over an
// earlier e-file's (and, from the writes on, in half the rows its form-data
// file over the earlier one too), the clerk having agreed to replace both:
// the company file stores the run exactly when it was killed after the
// commit; until then the earlier files stay whole. After the next e-file,
// the files on disk are those stored: a stored run's files have both final
// names, over the earlier files, and its manifest names its form-data file;
// an unstored run left the earlier files as they were; nothing is left under
// a temporary name, nor a record of one.
TEST_F(EFileWholeTest, AKilledEFileLeavesTheFilesThatAreStored)
{
    const std::vector<int> keys = AddEmployees(0, {"Ann", "Bob"});
    selectedRecipientKeys = keys;
    const struct Row {
        const char* stopAt;
        bool stored;
        bool hidden;       // a file of the stored run was still under its hidden name
        bool overFormData; // only when saving over the earlier form-data file
    } rows[] = {
        {"form-data Save As", false, false, false},
        {"manifest Save As", false, false, false},
        {"form-data written", false, false, false},
        {"manifest written", false, false, false},
        {"record awaiting commit written", false, false, false},
        {"awaiting commit", false, false, false},
        {"committed", true, true, false},
        {"earlier file exchanged", true, true, false},
        {"manifest placed", true, true, false},
        {"earlier file exchanged#2", true, false, true},
        {"form-data placed", true, false, false},
        {"success box", true, false, false},
    };
    for (const Row& row : rows) {
        const bool written = std::string(row.stopAt).find("Save As") == std::string::npos;
        const std::vector<bool> overs = row.overFormData ? std::vector<bool>{true}
                                        : written        ? std::vector<bool>{false, true}
                                                         : std::vector<bool>{false};
        for (const bool overFormData : overs) {
            SCOPED_TRACE(std::string(row.stopAt) + (overFormData ? ", over the earlier form-data file" : ""));
            std::string earlier;
            CreateEFile(Manifest::Saved, &earlier);
            const std::string earlierFormData = lw::test::ReadFile(earlier);
            const std::string earlierManifest = lw::test::ReadFile(Path("manifest.xml"));
            const std::string before = Stored();
            KillEFileAt(Path("company.lwdb"), Path(""), row.stopAt,
                        overFormData ? fs::path(earlier).filename().string() : "offered", "manifest.xml");
            EXPECT_EQ(One("pragma integrity_check;"), "ok");
            EXPECT_EQ(Stored() != before, row.stored) << Stored();
            const std::string storedFormData = One("select DocSysFilePath from transmitter;");
            if (!row.stored) {
                EXPECT_EQ(lw::test::ReadFile(earlier), earlierFormData);
                EXPECT_EQ(lw::test::ReadFile(Path("manifest.xml")), earlierManifest);
            }

            std::string next;
            lw::SetNowForTests(lw::Clock::from_time_t(1740837969)); // a minute later: a name of its own
            const QStringList said = CreateEFile(Manifest::Saved, &next, "next.xml", row.hidden ? 1 : 0);
            lw::SetNowForTests(lw::Clock::from_time_t(1740837909));
            EXPECT_NE(next, earlier);
            EXPECT_TRUE(NamesItsFormData(Path("next.xml"), next));
            EXPECT_EQ(One("select DocSysFilePath from transmitter;"), next);
            if (row.stored) {
                // The files take the names their clerk agreed to give them,
                // over the earlier ones, and the box says where they went.
                EXPECT_TRUE(NamesItsFormData(Path("manifest.xml"), storedFormData));
                EXPECT_NE(lw::test::ReadFile(Path("manifest.xml")), earlierManifest);
                EXPECT_FALSE(fs::exists(Path("manifest (2).xml")));
                if (row.hidden) {
                    EXPECT_TRUE(said.value(0).contains(" was saved as ")) << said.join(" / ").toStdString();
                }
                if (!overFormData) {
                    EXPECT_EQ(lw::test::ReadFile(earlier), earlierFormData);
                }
            } else {
                EXPECT_EQ(lw::test::ReadFile(earlier), earlierFormData);
                EXPECT_EQ(lw::test::ReadFile(Path("manifest.xml")), earlierManifest);
            }
            for (const std::string& name : FilesLeft()) {
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
                EXPECT_EQ(name.find(".run"), std::string::npos) << name;
                EXPECT_EQ(name.find(" (2)"), std::string::npos) << name;
                fs::remove(Path(name));
            }
        }
    }
}

// Two clerks e-file into one folder under the names offered, each with a
// company file of their own: one is held while it writes, the other e-files
// meanwhile, then the first ends. Both are told their manifests were
// created, and each manifest there names its own form-data file: the one
// that came second did not replace the other's, which appeared after its
// clerk was asked to create the manifest, or after its clerk agreed to
// replace an earlier e-file's, but was saved beside it, and said so.
TEST_F(EFileWholeTest, TwoClerksEFilingIntoOneFolderEachKeepTheirManifest)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann", "Bob"});
    lw::test::ExecOnConnection(Db(), "vacuum into '" + Path("other.lwdb").string() + "';");
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "both answer replace" : "both answer create");
        const fs::path out = Path(replacing ? "replaced" : "out");
        fs::create_directories(out);
        if (replacing) {
            std::ofstream(out / "109495B_Manifest.xml") << "an earlier e-file's manifest";
        }
        std::vector<std::string> arguments{
            Path("other.lwdb").string(), out.string(), "form-data written", "pause", "offered", "offered"};
        for (const int key : selectedRecipientKeys) {
            arguments.push_back(std::to_string(key));
        }
        lw::test::SecondProgram first("efile-until-killed", arguments);
        ASSERT_TRUE(first.Ready());

        QStringList questions;
        const QStringList said = EFileInto(out, "109495B_Manifest.xml", 2,
                                           [&questions](int, ModalRun& run) { questions << run.Text(100); });
        ASSERT_EQ(questions.size(), 2);
        EXPECT_EQ(questions[1].contains("Do you want to replace it?"), replacing)
            << questions[1].toStdString();
        EXPECT_TRUE(said.value(1).contains("1094-1095B Manifest File Created Successfully."))
            << said.join(" / ").toStdString();
        first.LetGo();
        EXPECT_EQ(first.Wait(), 0);

        std::vector<std::string> manifests;
        std::vector<std::string> named;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            if (name.rfind("109495B_Manifest", 0) == 0) {
                manifests.push_back(name);
                named.push_back(
                    lw::test::ElementText(lw::test::ReadFile(entry.path()), "DocumentSystemFileNm"));
                EXPECT_TRUE(fs::exists(out / named.back())) << name << " names " << named.back();
            }
        }
        std::sort(manifests.begin(), manifests.end());
        EXPECT_EQ(manifests, (std::vector<std::string>{"109495B_Manifest (2).xml", "109495B_Manifest.xml"}));
        ASSERT_EQ(named.size(), 2u);
        EXPECT_NE(named[0], named[1]);
        EXPECT_EQ(
            fs::path(One("select DocSysFilePath from transmitter;")).filename().string(),
            lw::test::ElementText(lw::test::ReadFile(out / "109495B_Manifest.xml"), "DocumentSystemFileNm"));
    }
}

// In a folder whose file system locks only through a descriptor open for
// writing, or gives no lock at all, Create E-File Now writes both files.
TEST_F(EFileWholeTest, CreateEFileNowWritesBothFilesWhateverLocksTheFolderGives)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const struct Case {
        const char* name;
        FileSink::LockCall lock;
    } cases[] = {
        {"byte-range locks", lw::test::LockNeedingWritableDescriptor},
        {"no locks", lw::test::NoLock<ENOLCK>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lw::test::LockRule rule(c.lock);
        std::string formData;
        const QStringList said = CreateEFile(Manifest::Saved, &formData);
        ASSERT_EQ(said.size(), 2) << said.join(" / ").toStdString();
        EXPECT_TRUE(said[1].contains("Created Successfully")) << said.join(" / ").toStdString();
        EXPECT_EQ(lw::test::ElementText(lw::test::ReadFile(Path("manifest.xml")), "DocumentSystemFileNm"),
                  fs::path(formData).filename().string());
        EXPECT_EQ(FilesLeft().size(), 2u) << ::testing::PrintToString(FilesLeft());
        for (const std::string& name : FilesLeft()) {
            fs::remove(Path(name));
        }
    }
}

// Each Save As of Create E-File Now names the file it asks for; the
// manifest's refuses, with a box, and asks again for, the form-data file of
// an earlier e-file, a file whose content is one, a name of one, and the
// form-data file just named. The earlier files stay whole.
TEST_F(EFileWholeTest, EachSaveAsNamesItsFileAndAManifestIsNeverSavedOverAFormDataFile)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    std::string earlier;
    CreateEFile(Manifest::Saved, &earlier);
    const std::string earlierText = lw::test::ReadFile(earlier);
    fs::copy_file(earlier, Path("renamed.xml"));
    lw::SetNowForTests(lw::Clock::from_time_t(1740837969)); // a minute later: a name of its own

    QStringList titles;
    std::string offered;
    ModalScript script;
    script.Answer(ef::kCreateEFile);
    script.Then([&](ModalRun& run) {
        titles << run.Window().windowTitle();
        EXPECT_TRUE(run.SavePng(EFilePng("form_data_save_as")));
        offered = SaveAsOffered(run);
    });
    script.Answer(lw::ui::IDYES);
    QStringList refusals;
    const std::vector<std::function<std::string()>> refused{
        [&] { return earlier; },
        [&] { return Path("renamed.xml").string(); },
        [&] { return offered; },
        [&] { return Path("1094B_Request_new.xml").string(); },
    };
    for (const auto& name : refused) {
        script.Then([&, name](ModalRun& run) {
            titles << run.Window().windowTitle();
            SaveAs(run, name());
        });
        script.Answer(lw::ui::IDYES); // replace it, or create it
        script.Then([&](ModalRun& run) {
            refusals << lw::messageHeading + QStringLiteral(" | ") + lw::messageDetail;
            EXPECT_TRUE(run.SavePng(EFilePng("manifest_refused")));
            run.End(lw::ui::IDOK);
        });
    }
    script.Then([&](ModalRun& run) {
        titles << run.Window().windowTitle();
        SaveAs(run, Path("manifest.xml"));
    });
    script.Answer(lw::ui::IDYES);
    script.Answer(lw::ui::IDOK).Answer(lw::ui::IDOK);
    {
        lw::EFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::kEFileDialogId);
    }
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(titles.size(), 6);
    EXPECT_EQ(titles[0], "Save As - Form-Data File (1 of 2)");
    for (int i = 1; i < titles.size(); ++i) {
        EXPECT_EQ(titles[i], "Save As - Manifest File (2 of 2)");
    }
    ASSERT_EQ(refusals.size(), 4);
    for (const QString& refusal : refusals) {
        EXPECT_TRUE(refusal.startsWith("The manifest cannot be saved over a form-data file. | "))
            << refusal.toStdString();
    }
    EXPECT_NE(offered, earlier);
    EXPECT_EQ(lw::test::ReadFile(earlier), earlierText);
    EXPECT_EQ(lw::test::ReadFile(Path("renamed.xml")), earlierText);
    EXPECT_EQ(lw::test::ElementText(lw::test::ReadFile(Path("manifest.xml")), "DocumentSystemFileNm"),
              fs::path(offered).filename().string());
}

// A company file that names files to be placed which its e-files did not
// write (a clerk's files, a folder, a user's file named like a record, a
// hidden file shaped like ours but without our record): the next e-file
// moves, replaces and removes none of them, names each in a box, and is made.
TEST_F(EFileWholeTest, NamesInTheCompanyFileMoveReplaceAndRemoveNothingOfTheClerks)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const fs::path docs = Path("docs");
    fs::create_directories(docs / "letters");
    for (const auto& [name, text] : std::map<std::string, std::string>{{"payroll.ods", "payroll"},
                                                                       {"notes.txt", "notes"},
                                                                       {"backup.tmp", "a user's backup"},
                                                                       {"backup.run", "a user's run"},
                                                                       {"letters/a.txt", "a letter"},
                                                                       {".notes.txt.7.tmp", "hidden"},
                                                                       {".notes.txt.7.run", "a user's"}}) {
        std::ofstream(docs / name) << text;
    }
    const std::map<std::string, std::string> before = Snapshot(docs);
    // The table as the first build that kept it made it.
    lw::test::ExecOnConnection(Db(), "create table efile_placement (temp_path TEXT, final_path TEXT, "
                                     "keep_existing INTEGER);");
    const std::vector<std::pair<fs::path, fs::path>> planted{
        {docs / "payroll.ods", docs / "notes.txt"},
        {docs / "letters", docs / "moved"},
        {docs / "backup.tmp", docs / "backup.xml"},
        {docs / ".notes.txt.7.tmp", docs / "notes.txt"},
    };
    for (const auto& [from, to] : planted) {
        lw::test::ExecOnConnection(Db(), "insert into efile_placement values ('" + from.string() + "', '" +
                                             to.string() + "', 0);");
    }

    const QStringList said = EFileInto(Path("out"), "manifest.xml", 3, {}, "names_left_alone");
    EXPECT_EQ(Snapshot(docs), before);
    ASSERT_EQ(said.size(), 3);
    for (const auto& [from, to] : planted) {
        EXPECT_TRUE(
            said[0].contains(QString::fromStdString(from.string() + " to be saved as " + to.string())))
            << said[0].toStdString();
    }
    EXPECT_TRUE(said[2].contains("Created Successfully")) << said.join(" / ").toStdString();
    EXPECT_EQ(One("select count(*) from efile_placement where temp_path like '%/docs/%';"), "0");
}

// Neither Save As of Create E-File Now takes the open company file (by its
// name or a link to it), a journal SQLite keeps beside it, a named pipe,
// which is never opened, the program's own database or another company's
// database of the list, as Backup takes none of them: each is refused with a
// box and asked again, and each stays as it was.
TEST_F(EFileWholeTest, TheCompanyFileItsJournalAndANamedPipeAreRefusedAsEitherFile)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const fs::path company = Path("company.lwdb");
    fs::create_symlink(company, Path("link.lwdb"));
    ASSERT_EQ(::mkfifo(Path("pipe.xml").c_str(), 0600), 0);
    const fs::path application = Path("app.db");
    ASSERT_TRUE(DatabaseHolder1095::appDatabase.Init(application.string()));
    const fs::path other = Path("Other 2025.db");
    lw::test::ExecOnConnection(Db(), "vacuum into '" + other.string() + "';");
    ASSERT_EQ(CreateDatabaseClass().InsertDatabaseInfo(
                  DatabaseInfo("Other", other.string(), 2025, false, "", "", 0)),
              1);
    const std::string otherBytes = lw::test::ReadFile(other);
    const std::vector<fs::path> refused{
        company, Path("link.lwdb"), Path("company.lwdb-journal"), Path("pipe.xml"), other, application};
    ModalScript script;
    script.Answer(ef::kCreateEFile);
    QStringList refusals;
    const auto refuse = [&](const fs::path& path) {
        script.ChooseFile(QString::fromStdString(path.string())).Answer(lw::ui::IDYES);
        script.Then([&](ModalRun& run) {
            refusals << lw::messageHeading + QStringLiteral(" | ") + lw::messageDetail;
            EXPECT_TRUE(run.SavePng(EFilePng("important_file_refused")));
            run.End(lw::ui::IDOK);
        });
    };
    for (const fs::path& path : refused) {
        refuse(path);
    }
    script.Then([&](ModalRun& run) { SaveAsOffered(run); }).Answer(lw::ui::IDYES);
    for (const fs::path& path : refused) {
        refuse(path);
    }
    script.ChooseFile(QString::fromStdString(Path("manifest.xml").string())).Answer(lw::ui::IDYES);
    QStringList said;
    const auto box = [&said](ModalRun& run) {
        said << lw::messageDetail;
        run.End(lw::ui::IDOK);
    };
    script.Then(box).Then(box);
    {
        lw::EFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::kEFileDialogId);
    }
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(refusals.size(), 12) << refusals.join(" / ").toStdString();
    for (int i = 0; i < refusals.size(); ++i) {
        EXPECT_TRUE(refusals[i].startsWith(i < 6 ? "The form-data file cannot be saved under that name."
                                                 : "The manifest cannot be saved under that name."))
            << refusals[i].toStdString();
    }
    EXPECT_TRUE(refusals[3].contains("named pipe")) << refusals[3].toStdString();
    EXPECT_TRUE(refusals[10].contains("another company") || refusals[10].contains("list of databases"))
        << refusals[10].toStdString();
    EXPECT_EQ(lw::test::ReadFile(other), otherBytes);
    DatabaseHolder1095::appDatabase.Close();
    EXPECT_TRUE(said.value(1).contains("Created Successfully")) << said.join(" / ").toStdString();
    EXPECT_EQ(lw::test::ReadFile(company).substr(0, 15), "SQLite format 3");
    EXPECT_FALSE(fs::exists(Path("company.lwdb-journal")));
    EXPECT_TRUE(fs::is_fifo(Path("pipe.xml")));
    EXPECT_EQ(One("pragma integrity_check;"), "ok");
}

// A file that takes the manifest's name while the clerk is asked about it,
// one that appears while "create it?" stands, one that replaces the file
// the clerk is asked to replace, or that file rewritten in place with as
// many bytes and its times set back, is kept: this e-file's manifest is
// saved beside it, and its box names both.
TEST_F(EFileWholeTest, AFileThatTookTheNameWhileTheClerkWasAskedIsKept)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const std::string agreed = "the file the clerk agrees to replace";
    const std::string rewritten = "THE FILE THE CLERK AGREES TO REPLACE";
    const struct Case {
        const char* name;
        bool replacing;
        bool rewrite; // in place, times set back; else another file renamed over it
    } cases[] = {
        {"create it?", false, false},
        {"replace it?", true, false},
        {"replace it? rewritten", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Path(c.name);
        fs::create_directories(folder);
        if (c.replacing) {
            std::ofstream(folder / "manifest.xml") << agreed;
        }
        const QStringList said = EFileInto(folder, "manifest.xml", 2, [&](int file, ModalRun&) {
            if (file == 1 && c.rewrite) {
                EXPECT_TRUE(lw::test::RewriteWithTimesSetBack((folder / "manifest.xml").string(), rewritten));
            } else if (file == 1) {
                std::ofstream(folder / "theirs.xml") << "another clerk's manifest";
                fs::rename(folder / "theirs.xml", folder / "manifest.xml");
            }
        });
        EXPECT_EQ(lw::test::ReadFile(folder / "manifest.xml"),
                  c.rewrite ? rewritten : "another clerk's manifest");
        ASSERT_EQ(said.size(), 2);
        const std::string ours = (folder / "manifest (2).xml").string();
        EXPECT_TRUE(said[1].contains(QString::fromStdString((folder / "manifest.xml").string())) &&
                    said[1].contains(QString::fromStdString(ours)))
            << said[1].toStdString();
        EXPECT_TRUE(said[1].contains(c.replacing ? "is no longer the file you agreed to replace"
                                                 : "was saved by another program after you chose that name"))
            << said[1].toStdString();
        EXPECT_EQ(lw::test::ElementText(lw::test::ReadFile(ours), "DocumentSystemFileNm"),
                  fs::path(One("select DocSysFilePath from transmitter;")).filename().string());
    }
}

// A run stored but killed before its files took their names, whose manifest
// then lost its name to another company's newer one: the next e-file of its
// company, into another folder, keeps the newer manifest, saves the stored
// one beside it, and says where.
TEST_F(EFileWholeTest, ALateCatchUpKeepsANewerManifestAndSaysWhereItsOwnWent)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const fs::path out = Path("out");
    fs::create_directories(out);
    KillEFileAt(Path("company.lwdb"), out, "committed", "offered", "offered");
    const std::string stored = One("select DocSysFilePath from transmitter;");
    std::ofstream(out / "109495B_Manifest.xml") << "another company's newer manifest";

    lw::SetNowForTests(lw::Clock::from_time_t(1740837969)); // a minute later: a name of its own
    const QStringList said = EFileInto(Path("elsewhere"), "manifest.xml", 3);
    lw::SetNowForTests(lw::Clock::from_time_t(1740837909));
    EXPECT_EQ(lw::test::ReadFile(out / "109495B_Manifest.xml"), "another company's newer manifest");
    const fs::path beside = out / "109495B_Manifest (2).xml";
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[0].contains(QString::fromStdString(beside.string())) &&
                said[0].contains(QString::fromStdString(stored)))
        << said[0].toStdString();
    EXPECT_TRUE(fs::exists(stored)) << stored;
    EXPECT_EQ(lw::test::ElementText(lw::test::ReadFile(beside), "DocumentSystemFileNm"),
              fs::path(stored).filename().string());
    EXPECT_EQ(HiddenIn(out), std::vector<std::string>{});
}

// A run killed after its commit, whose company file then moved to another
// folder, whose own folder came back at its path as another folder (a stick
// or a share mounted again: the files moved into a folder made anew), whose
// folder gives no locks (so its files have no records), or whose hidden
// files the clerk deleted: the next e-file of the company puts
// the run's files under their names (said in a box), or says once that they
// are no longer looked for; the e-file after it has no box about them.
TEST_F(EFileWholeTest, AKilledRunsFilesFindTheirNamesAfterAMoveOrARemount)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const struct Case {
        const char* name;
        const char* stopAt;
        bool moveCompany;
        bool remakeFolder;
        bool deleteHidden;
        bool withoutLocks;
        const char* said; // in the next e-file's first box
    } cases[] = {
        {"company file moved", "committed", true, false, false, false, " was saved as "},
        {"folder made anew", "manifest placed", false, true, false, false, " was saved as "},
        {"both", "committed", true, true, false, false, " was saved as "},
        {"no locks", "committed", true, false, false, true, " was saved as "},
        {"hidden files deleted", "committed", false, false, true, false, "no longer looked for"},
    };
    fs::path company = Path("company.lwdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = Path(std::string("out-") + c.name);
        fs::create_directories(out);
        KillEFileAt(company, out, c.stopAt, "offered", "offered", c.withoutLocks);
        const lw::test::LockRule locks(c.withoutLocks ? lw::test::NoLock<ENOLCK> : ::flock);
        const std::string stored = Db().getFilePath(0);
        ASSERT_FALSE(fs::exists(stored)) << stored;
        if (c.moveCompany) {
            Db().Close();
            const fs::path moved = Path(std::string("moved-") + c.name) / "company.lwdb";
            fs::create_directories(moved.parent_path());
            fs::rename(company, moved);
            company = moved;
            ASSERT_TRUE(Db().Init(company.string(), false, false));
        }
        if (c.remakeFolder) {
            const fs::path old = out.string() + ".old";
            fs::rename(out, old);
            fs::create_directory(out);
            for (const auto& entry : fs::directory_iterator(old)) {
                fs::rename(entry.path(), out / entry.path().filename());
            }
            fs::remove(old);
        }
        if (c.deleteHidden) {
            for (const std::string& name : HiddenIn(out)) {
                fs::remove(out / name);
            }
        }

        lw::SetNowForTests(lw::Clock::from_time_t(1740837969)); // a name of its own
        const QStringList said = EFileInto(Path("elsewhere"), "next.xml", 3);
        ASSERT_EQ(said.size(), 3);
        EXPECT_TRUE(said[0].contains(c.said)) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains("cannot")) << said[0].toStdString();
        EXPECT_TRUE(said[2].contains("Created Successfully")) << said[2].toStdString();
        EXPECT_EQ(HiddenIn(out), std::vector<std::string>{});
        if (!c.deleteHidden) {
            EXPECT_TRUE(NamesItsFormData(out / "109495B_Manifest.xml", stored));
        }
        lw::SetNowForTests(lw::Clock::from_time_t(1740838029));
        const QStringList after = EFileInto(Path("later"), "next.xml", 2);
        lw::SetNowForTests(lw::Clock::from_time_t(1740837909));
        ASSERT_EQ(after.size(), 2);
        EXPECT_TRUE(after[1].contains("Created Successfully")) << after.join(" / ").toStdString();
        const auto pending = Db().PendingPlacements();
        ASSERT_TRUE(pending.has_value());
        EXPECT_TRUE(pending->empty());
        fs::remove_all(Path("elsewhere"));
        fs::remove_all(Path("later"));
    }
}

// A stored run whose files could not take their names because their folder
// went away: its box names both hidden files. The next e-files, one into
// another folder and one into that folder reached under another path, keep
// it stored and say so, and leave its hidden files; once the folder is back,
// the next e-file places them.
TEST_F(EFileWholeTest, AStoredRunsFilesSurviveTheirFolderBeingAwayAndBack)
{
    selectedRecipientKeys = AddEmployees(0, {"Ann"});
    const fs::path out = Path("out");
    SetEFileStepHookForTests([&](const std::string& step) {
        if (step == "committed") {
            fs::rename(out, Path("away"));
        }
    });
    const QStringList away = EFileInto(out, "manifest.xml", 1, {}, "not_in_place");
    SetEFileStepHookForTests(nullptr);
    const std::string stored = One("select DocSysFilePath from transmitter;");
    const std::vector<std::string> hidden = HiddenIn(Path("away"));
    ASSERT_EQ(hidden.size(), 4u) << ::testing::PrintToString(hidden); // two files, two records
    ASSERT_EQ(away.size(), 1);
    EXPECT_TRUE(away[0].contains("neither file took its name")) << away[0].toStdString();
    for (const std::string& name : hidden) {
        if (name.ends_with(".tmp")) {
            EXPECT_TRUE(away[0].contains(QString::fromStdString((out / name).string())))
                << away[0].toStdString();
        }
    }

    for (const char* folder : {"elsewhere", "away"}) {
        SCOPED_TRACE(folder);
        lw::SetNowForTests(lw::Clock::from_time_t(1740837969)); // a name of its own
        const QStringList said = EFileInto(Path(folder), "next.xml", 3);
        lw::SetNowForTests(lw::Clock::from_time_t(1740837909));
        ASSERT_EQ(said.size(), 3);
        EXPECT_TRUE(said[0].contains("its folder cannot be reached")) << said[0].toStdString();
        EXPECT_TRUE(said[2].contains("Created Successfully")) << said[2].toStdString();
        std::vector<std::string> left = HiddenIn(Path("away"));
        EXPECT_EQ(left, hidden);
        EXPECT_EQ(One("select count(*) from efile_placement where temp_path like '%/out/.%';"), "2");
    }

    fs::rename(Path("away"), out);
    lw::SetNowForTests(lw::Clock::from_time_t(1740838029));
    const QStringList back = EFileInto(Path("later"), "manifest.xml", 3, {}, "placed_later");
    lw::SetNowForTests(lw::Clock::from_time_t(1740837909));
    ASSERT_EQ(back.size(), 3);
    EXPECT_TRUE(back[0].contains(QString::fromStdString((out / "manifest.xml").string())))
        << back[0].toStdString();
    // The runs made meanwhile took their names, and nothing of them is left to wonder about.
    EXPECT_FALSE(back[0].contains("cannot be reached")) << back[0].toStdString();
    EXPECT_EQ(One("select count(*) from efile_placement;"), "0");
    EXPECT_EQ(HiddenIn(out), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(stored)) << stored;
    EXPECT_EQ(lw::test::ElementText(lw::test::ReadFile(out / "manifest.xml"), "DocumentSystemFileNm"),
              fs::path(stored).filename().string());
}

// A highlighted employee another program deletes while the clerk answers
// the Save As is named, and the e-file is made of the rest.
TEST_F(EFileWholeTest, AnEmployeeDeletedDuringTheSaveAsIsNamedAndTheRestAreFiled)
{
    const std::vector<int> keys = AddEmployees(0, {"Ann", "Bob", "Cal"});
    selectedRecipientKeys = keys;
    const std::string company = Path("company.lwdb").string();
    bool deleted = false;
    const QStringList said = EFileInto(Path("out"), "manifest.xml", 3, [&](int file, ModalRun&) {
        if (file == 1) {
            lw::test::SecondProgram other("efile-use-company-file",
                                          {company, "delete", std::to_string(keys[1])});
            deleted = other.ExitStatus() == 0;
        }
    });
    EXPECT_TRUE(deleted);
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[0].startsWith(QString::fromUtf8(kDeletedBeforeEFileHeading))) << said[0].toStdString();
    EXPECT_TRUE(said[2].contains("Created Successfully")) << said.join(" / ").toStdString();
    const std::string formData = lw::test::ReadFile(One("select DocSysFilePath from transmitter;"));
    std::size_t forms = 0;
    for (std::size_t at = formData.find("<p1:Form1095BUpstreamDetail"); at != std::string::npos;
         at = formData.find("<p1:Form1095BUpstreamDetail", at + 1)) {
        ++forms;
    }
    EXPECT_EQ(forms, 2u);
    EXPECT_EQ(selectedRecipientKeys, keys);
}

} // namespace
