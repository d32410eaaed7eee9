// Company database files used by more than one process, and processes that
// die while they write: real files, real child processes.
#include "company_fixtures.h"
#include "database_test_support.h"
#include "library/database/company_database.h"
#include "library/interface/create_database_facade.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using lwtest::Exec;
using lwtest::RawDb;
using lwtest::Scalar;

// Runs `work` in a child process and gives its pid; the child's exit code is
// what `work` answers. The child leaves through _exit, so nothing of the
// test runner's own runs twice.
template <typename Work> pid_t Spawn(Work work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 2;
        try {
            code = work();
        } catch (...) {
        }
        _exit(code);
    }
    return pid;
}

// The exit code of a child, or -1 when it did not exit by itself.
int Wait(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class ProcessesTest : public lwtest::TempFolderTest {};

// Two processes saving to one file: each write waits for the other's instead
// of failing at once with "database is locked".
TEST_F(ProcessesTest, TwoWritersStoreEveryEmployee)
{
    const std::string path = pathFor("shared.db");
    {
        CompanyDatabase1095 db;
        ASSERT_TRUE(db.Init(path, false, true));
        db.Close();
    }
    constexpr int kWriters = 2;
    constexpr int kEmployees = 500;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.push_back(Spawn([&] {
            CompanyDatabase1095 db;
            if (!db.Init(path, false, true)) {
                return 3;
            }
            int failures = 0;
            for (int i = 0; i < kEmployees; ++i) {
                RecipientALEInfo employee;
                employee.setCompany_FK(0);
                employee.setName("Writer" + std::to_string(writer));
                employee.setLName(std::to_string(i));
                failures += db.insertALERecipientInfo(employee) ? 0 : 1;
            }
            db.Close();
            return failures == 0 ? 0 : 1;
        }));
    }
    for (pid_t writer : writers) {
        EXPECT_EQ(Wait(writer), 0) << "a writer had inserts refused";
    }
    RawDb file(path);
    EXPECT_EQ(Scalar(file, "select count(distinct pk) from recipient_C_1"), "1000");
    EXPECT_EQ(Scalar(file, "select count(*) from recipient_C_2"), "1000");
    EXPECT_EQ(Scalar(file, "select count(*) from recipient_C_3"), "1000");
}

// A migration killed at any moment leaves the file at its old version or the
// new one, never between, and with every row it had.
TEST_F(ProcessesTest, AKilledMigrationLeavesTheFileWholeAtOneVersion)
{
    constexpr int kRows = 40;
    const std::string original = pathFor("v1.db");
    lwtest::WriteCompanyFixture(original, 1);
    {
        RawDb file(original);
        Exec(file, "begin");
        for (int i = 0; i < kRows; ++i) {
            const std::string key = std::to_string(i);
            Exec(file, "insert into companies_B (pk, name, EIN, void) values (" + key + ", 'Filer " + key +
                           "', 123456789, 1)");
            Exec(file, "insert into recipient_B_1 (company_FK, pk, void) values (0, " + key + ", 1)");
            Exec(file, "insert into recipient_C_1 (pk, Company_FK, corrected) values (" + key + ", 0, 1)");
        }
        Exec(file, "commit");
    }
    const char* const tables[] = {"companies_B", "recipient_B_1", "recipient_C_1"};

    // How long an undisturbed migration takes sets the range of the kills.
    const std::string timed = pathFor("timed.db");
    std::filesystem::copy_file(original, timed);
    const auto started = std::chrono::steady_clock::now();
    {
        CompanyDatabase1095 db;
        ASSERT_TRUE(db.Init(timed, false, true));
    }
    const auto full = std::chrono::steady_clock::now() - started;

    // Several migrations at once, each on its own copy and each killed at a
    // random moment of its own.
    constexpr int kRuns = 6;
    std::mt19937 random(20251);
    std::uniform_int_distribution<long long> fraction(0, 1000);
    std::vector<std::pair<std::chrono::steady_clock::duration, pid_t>> kills;
    const auto spawned = std::chrono::steady_clock::now();
    for (int run = 0; run < kRuns; ++run) {
        const std::string path = pathFor("kill-" + std::to_string(run) + ".db");
        std::filesystem::copy_file(original, path);
        const pid_t child = Spawn([&] {
            CompanyDatabase1095 db;
            return db.Init(path, false, true) ? 0 : 1;
        });
        kills.emplace_back(full * fraction(random) / 1000, child);
    }
    std::sort(kills.begin(), kills.end());
    for (const auto& [when, child] : kills) {
        std::this_thread::sleep_until(spawned + when);
        kill(child, SIGKILL);
    }
    for (const auto& kill : kills) {
        Wait(kill.second);
    }

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Opening the file again undoes whatever the killed process left half-done.
        RawDb file(pathFor("kill-" + std::to_string(run) + ".db"));
        const std::string version = Scalar(file, "select current_version from database");
        EXPECT_TRUE(version == "1" || version == "19") << version;
        for (const char* table : tables) {
            EXPECT_EQ(Scalar(file, std::string("select count(*) from ") + table), std::to_string(kRows))
                << table;
        }
        EXPECT_EQ(Scalar(file, "select count(*) from companies_B where name like 'Filer %'"),
                  std::to_string(kRows));
        EXPECT_EQ(Scalar(file, "pragma integrity_check"), "ok");
    }
}

} // namespace

namespace {

// Whether another process could take the file's write lock at once.
bool OtherProcessCanWrite(const std::string& path)
{
    const pid_t child = Spawn([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
            return 3;
        }
        const int rc = sqlite3_exec(db, "begin immediate; rollback;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc == SQLITE_OK ? 0 : 1;
    });
    return Wait(child) == 0;
}

// Whether another process is told that a program has the file open.
bool OtherProcessSeesItOpen(const std::string& path)
{
    return Wait(Spawn([&] { return CreateDatabaseClass().CompanyFileOpenElsewhere(path) == 1 ? 0 : 1; })) ==
           0;
}

} // namespace

// An open company file is marked for other programs, and the mark leaves
// the engine's own locks alone: opening and closing the file through other
// objects of this process while a connection holds the write lock keeps
// that lock, which a descriptor of the file itself, closed, would drop.
TEST_F(ProcessesTest, AnOpenFileIsMarkedWithoutTouchingTheEnginesLocks)
{
    const std::string path = pathFor("shared.db");
    CompanyDatabase1095 first;
    ASSERT_TRUE(first.Init(path, false, true));
    EXPECT_TRUE(OtherProcessSeesItOpen(path));
    CompanyDatabase1095 second;
    ASSERT_TRUE(second.Init(path, false, true));

    RawDb writer(path);
    Exec(writer, "begin immediate");
    second.Close();
    EXPECT_TRUE(OtherProcessSeesItOpen(path)) << "the first object still has it open";
    first.Close();
    EXPECT_FALSE(OtherProcessSeesItOpen(path));
    EXPECT_FALSE(OtherProcessCanWrite(path)) << "the writer's lock was dropped";
    Exec(writer, "update database set name = 'Kept'");
    Exec(writer, "commit");
    EXPECT_TRUE(OtherProcessCanWrite(path));
    EXPECT_EQ(Scalar(writer, "select name from database"), "Kept");
}

// Another program puts a file in the place of the open one (a restore), or
// removes it: the open object tells, and an object opened afresh does not.
TEST_F(ProcessesTest, AFileReplacedOrRemovedUnderTheOpenObjectIsTold)
{
    const std::string path = pathFor("Acme 2025.db");
    const std::string backup = pathFor("backup.db");
    {
        CompanyDatabase1095 db;
        ASSERT_TRUE(db.Init(backup, false, true));
    }
    CompanyDatabase1095 db;
    ASSERT_TRUE(db.Init(path, false, true));
    EXPECT_FALSE(db.fileReplaced());
    EXPECT_TRUE(db.SetName("Before"));
    ASSERT_EQ(Wait(Spawn([&] { return std::rename(backup.c_str(), path.c_str()) == 0 ? 0 : 1; })), 0);
    EXPECT_TRUE(db.fileReplaced());
    EXPECT_FALSE(db.SetName("After")) << "the engine refuses a file that is gone";

    ASSERT_TRUE(db.Init(path, false, true));
    EXPECT_FALSE(db.fileReplaced());
    std::filesystem::remove(path);
    EXPECT_TRUE(db.fileReplaced());
    db.Close();
    EXPECT_FALSE(db.fileReplaced());
}
