#pragma once
// The Database Manager and the other database dialogs over a real catalogue
// and real company files: HOME in a temporary folder with the user's data
// folder tree in its Documents folder, the application database beside it,
// and no company database open at the start.

#include "app/admin/backup_database.h"
#include "app/admin/database_files.h"
#include "app/admin/database_manager.h"
#include "app/admin/login_dialog.h"
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/state/app_globals.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/larchwell_dir.h"
#include "library/interface/login_facades.h"
#include "library/records/user_info.h"
#include "platform/ui/modal_script.h"
#include "support/bytes_elsewhere.h"
#include "tests/library/interface/facade_fixture.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace lw::test {

namespace fs = std::filesystem;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Read by another process: the file may be the one the program has open.
inline std::string ReadBytes(const std::string& path)
{
    return BytesReadElsewhere(path);
}

// A text as a multi-line box shows it: every line break one "\n".
inline QString Shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The main window as the command sees it: closing and reopening go straight
// to the library, and every call is counted.
class FakeWindow : public DatabaseWindow {
public:
    bool CloseDatabase(AutoBackup backup) override
    {
        closedWithBackup = backup != AutoBackup::None;
        lastClose = backup;
        ++closes;
        CreateDatabaseClass().dbclose();
        return true;
    }
    bool ReopenRecentDatabase(const UserInfo& given) override
    {
        ++reopens;
        CreateDatabaseClass files;
        return files.getinfopath1(files.getrecentdatabase().path) == 1 &&
               LarchwellLoginDialogClass().ResumeLogin(given) == 1;
    }
    bool OpenDatabase(const DatabaseInfo& entry) override
    {
        ++opens;
        // As the main window opens a database without accounts of its own.
        return CreateDatabaseClass().getinfopath1(entry.path) == 1 &&
               LarchwellLoginDialogClass().GetLoginInfo() == 1;
    }
    void UpdateCloudBackupMenu() override { ++menuUpdates; }
    void RefreshMainWindow() override { ++refreshes; }
    void ShowDatabaseState() override { ++stateShown; }

    int closes = 0;
    bool closedWithBackup = true;
    AutoBackup lastClose = AutoBackup::None;
    int reopens = 0;
    int opens = 0;
    int menuUpdates = 0;
    int refreshes = 0;
    int stateShown = 0;
};

class DatabaseDialogsTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        Company().Close();
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        fs::create_directories(root_ / "home/Documents");
        larchwellDir folders;
        ASSERT_TRUE(folders.Init1());
        yearFolder_ = folders.GetDir();
        appFile_ = (root_ / "app.db").string();
        ASSERT_TRUE(DatabaseHolder1095::appDatabase.Init(appFile_));
        selectFoundPath = false;
    }

    void TearDown() override
    {
        lw::testing::failingCopies = 0;
        lw::testing::failingDeletes = 0;
        ResetAppGlobals();
        DatabaseHolder1095::appDatabase.Close();
        FacadeTest::TearDown();
    }

    // A company database file "<name> 2025.db" in the folder, catalogued
    // unless told otherwise.
    DatabaseInfo Make(const fs::path& folder, const std::string& name, bool catalogue = true)
    {
        fs::create_directories(folder);
        const std::string path = (folder / (name + " 2025.db")).string();
        EXPECT_EQ(files_.getpath(path, name), 1) << path;
        DatabaseInfo entry(name, path, 2025, false, "", "", 0);
        if (catalogue) {
            EXPECT_EQ(files_.InsertDatabaseInfo(entry), 1);
        }
        return entry;
    }

    // Stores an employer in the database file, left closed: the main window
    // asks for the employer of a database without one whenever it opens it.
    void GiveEmployer(const DatabaseInfo& entry)
    {
        ASSERT_EQ(files_.getinfopath1(entry.path), 1);
        CompanyGENInfo employer;
        employer.setName(entry.name + " Payroll");
        EXPECT_GE(companyGENFacade.AddCompanyInfo(employer), 0);
        files_.dbclose();
    }

    DatabaseInfo Catalogued(const std::string& path)
    {
        for (const DatabaseInfo& entry : files_.SelectdatabaseList({})) {
            if (entry.path == path) {
                return entry;
            }
        }
        return {};
    }

    int RowOf(const std::string& path)
    {
        const std::vector<DatabaseInfo> list = files_.SelectdatabaseList({});
        for (std::size_t at = 0; at < list.size(); ++at) {
            if (list[at].path == path) {
                return static_cast<int>(at);
            }
        }
        ADD_FAILURE() << path;
        return -1;
    }

    // Clicks the row of the path unless it is selected already.
    void Choose(DatabaseManager& dialog, const std::string& path)
    {
        const int row = RowOf(path);
        if (dialog.GetCurSel(kManagerList) != row) {
            ASSERT_TRUE(lw::ui::testing::ClickRow(dialog, kManagerList, row));
        }
    }

    // Runs the manager: `act` works in it, then it is closed; the nested
    // dialogs answer from `nested`, in order.
    void RunManager(const std::function<void(DatabaseManager&)>& act,
                    const std::function<void(ModalScript&)>& nested = {})
    {
        DatabaseManager dialog;
        ModalScript script;
        script.Then([&](ModalRun&) {
            act(dialog);
            if (dialog.IsRunning()) {
                dialog.SendCommand(lw::ui::IDCANCEL);
            }
        });
        if (nested) {
            nested(script);
        }
        EXPECT_EQ(dialog.DoModal(), kDatabaseManagerDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // The next message box: its heading, the start of its detail, the answer.
    static void ExpectBox(ModalScript& script, const QString& heading, const QString& detailStart, int answer)
    {
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), heading);
            EXPECT_TRUE(Shown(run.Text(kBoxDetail)).startsWith(Shown(detailStart)))
                << run.Text(kBoxDetail).toStdString();
            run.Click(answer);
        });
    }

    static void ExpectMessage(ModalScript& script, ManagerMessage message, int answer = kBoxButton1,
                              const QString& heading = {})
    {
        const ManagerMessageText text = ManagerMessageTexts(message);
        ExpectBox(script, text.heading.isEmpty() ? heading : text.heading, text.detail, answer);
    }

    // What a file stores of itself: its name, year and backup mark.
    struct StoredHeader {
        std::string name;
        int year = 0;
        int backup = -1;
    };
    StoredHeader Stored(const std::string& path)
    {
        StoredHeader header;
        EXPECT_EQ(files_.ReadDatabaseFile(path, header.name, header.year, header.backup), 1) << path;
        return header;
    }

    // Gives the file an administrator "boss" and an ordinary user "clerk",
    // both with the password "secret1".
    static void AddAccounts(const std::string& path)
    {
        CreateDatabaseClass files;
        ASSERT_EQ(files.getinfopath1(path), 1);
        for (const auto& [name, administrator] : {std::pair{"boss", true}, std::pair{"clerk", false}}) {
            UserInfo user;
            user.setUserName(name);
            user.setPassword("secret1");
            user.setUserType(administrator);
            ASSERT_EQ(UserInfoClass().AddUserInfo(user), 1);
        }
        files.dbclose();
    }

    // The login dialog: types a login and executes it.
    static void Login(ModalScript& script, const QString& name, const QString& password)
    {
        script.Then([=](ModalRun& run) {
            run.Type(kLoginName, name);
            run.Type(kLoginPassword, password);
            run.Click(kExecuteLogin);
        });
    }

    CreateDatabaseClass files_;
    std::string yearFolder_;
    std::string appFile_;
};

} // namespace lw::test
