// The copy that takes a database file's place, over real files: the mode it
// is given, the order in which it reaches the disk, its partial file's name
// and the leftovers it clears; and the scratch copy, which is not flushed.
#include "app/common/file_copy.h"
#include "app/common/work_files.h"
#include "app/state/application.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/open_file_mark.h"
#include "support/as_ordinary_user.h"
#include "support/held_by_child.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"
#include "support/unfinished_change.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lw {
namespace {

namespace fs = std::filesystem;
using lw::testing::DiskStep;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lw::testing::diskSteps = [this](DiskStep step, const std::string& path) {
            steps_.emplace_back(step, path);
        };
    }
    void TearDown() override { lw::testing::diskSteps = {}; }

    lw::test::TempFolder temp_{"lw-file-copy"};
    const fs::path root_ = temp_.path();
    std::vector<std::pair<DiskStep, std::string>> steps_;
};

// A backup the user keeps read-only must not make the live database
// read-only: the copy gets the mode of any new file (0666 less the umask),
// whatever the source's or the replaced file's mode. It is flushed before it
// takes the name, and the folder after.
TEST_F(FileCopyTest, ACopyGetsTheUsersModeAndReachesTheDiskAroundItsRename)
{
    const fs::path source = root_ / "Acme backup.db";
    const fs::path target = root_ / "Acme 2025.db";
    WriteAll(source, "backup bytes");
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        WriteAll(target, "live bytes");
        ::chmod(target.c_str(), 0600);
        steps_.clear();
        const mode_t saved = ::umask(mask);
        const bool copied = CopyFileIntoPlace(source.string(), target.string());
        ::umask(saved);

        ASSERT_TRUE(copied);
        EXPECT_EQ(ReadAll(target), "backup bytes");
        EXPECT_EQ(ModeOf(target), 0666 & ~mask);
        EXPECT_EQ(ModeOf(source), 0444u);
        ASSERT_EQ(steps_.size(), 3u);
        // The partial file is this run's own: its name carries the run's tag.
        const fs::path part(steps_[0].second);
        EXPECT_EQ(part.parent_path(), root_);
        EXPECT_TRUE(part.filename().string().starts_with(".Acme 2025.db.~")) << part;
        EXPECT_TRUE(IsWorkFileName(part.filename().string())) << part;
        const std::vector<std::pair<DiskStep, std::string>> expected = {
            {DiskStep::FlushFile, part.string()},
            {DiskStep::Rename, target.string()},
            {DiskStep::FlushFolder, root_.string()},
        };
        EXPECT_EQ(steps_, expected);
    }
}

// A scratch copy takes its name whole, as any copy does, but waits for no
// disk. Bytes past the first megabyte and a last odd chunk arrive whole
// whichever way the bytes are copied.
TEST_F(FileCopyTest, AScratchCopyIsWholeUnderItsNameAndNeverFlushed)
{
    const fs::path source = root_ / "Acme 2025.db";
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t{3} << 20) + 4093; ++i) {
        bytes += std::to_string(i) + ' ';
    }
    WriteAll(source, bytes);
    const fs::path staging = root_ / "config" / "temporaryRestoreDatabase.db";
    fs::create_directories(staging.parent_path());
    WriteAll(staging, "an earlier staged copy");

    ASSERT_TRUE(CopyScratchFile(source.string(), staging.string()));

    EXPECT_EQ(ReadAll(staging), bytes);
    const std::vector<std::pair<DiskStep, std::string>> expected = {{DiskStep::Rename, staging.string()}};
    EXPECT_EQ(steps_, expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(staging.parent_path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(CopyScratchFile((root_ / "missing.db").string(), staging.string()));
    EXPECT_EQ(ReadAll(staging), bytes);
}

// A name at the longest a file system takes still gets a partial copy, whose
// name is cut short between characters; what an interrupted copy left in the
// destination folder goes, and nothing else there.
TEST_F(FileCopyTest, ALongNameIsCopiedAndLeftoversInTheDestinationFolderGo)
{
    const fs::path folder = root_ / "chosen";
    fs::create_directories(folder);
    const fs::path source = root_ / "Acme 2025.db";
    WriteAll(source, "database bytes");
    // 2-byte characters, so that the cut falls where one would be split.
    std::string name = "A";
    while (name.size() + 2 <= 252) {
        name += "\xc3\xa9";
    }
    name += ".db";
    ASSERT_EQ(name.size(), 254u);
    const fs::path leftover = folder / ".Acme 2025 Auto-Backup 03-07-26.db.~4242-0123456789abcdef-3.copying";
    const fs::path other = folder / "Acme 2025.db.copying";
    WriteAll(leftover, "half a copy");
    WriteAll(other, "a file of the user's");

    ASSERT_TRUE(CopyFileIntoPlace(source.string(), (folder / name).string()));

    EXPECT_EQ(ReadAll(folder / name), "database bytes");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(ReadAll(other), "a file of the user's");
    ASSERT_FALSE(steps_.empty());
    const std::string part = fs::path(steps_.front().second).filename().string();
    EXPECT_LE(part.size(), 255u);
    ASSERT_TRUE(part.starts_with(".") && part.ends_with(".copying")) << part;
    const std::string kept = part.substr(1, part.rfind(".~") - 1);
    EXPECT_TRUE(name.starts_with(kept));
    EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80) << "cut inside a character";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// A database of `rows` rows, each a page's worth, so that a change spans
// many pages.
void MakeRowsDatabase(const fs::path& path, int rows)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql = "create table t(id integer primary key, v text);"
                            "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                            std::to_string(rows) + ") insert into t select i, printf('%.3000d', i) from n;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// What a reader of the file finds: its integrity check, its rows, and the
// rows still holding the value they were saved with.
std::string Reading(const fs::path& path)
{
    return lw::test::ValueOnFile(
        path.string(), "select (select group_concat(integrity_check) from pragma_integrity_check) || ' ' || "
                       "count(*) || ' ' || sum(v = printf('%.3000d', id)) from t;");
}

// A source whose writer was killed in the middle of a save (half its rows
// deleted, the rest changed, the journal that undoes it beside it) is copied
// as it was last saved, by either copy; its own file and journal stay as
// they were, for the writer to finish.
TEST_F(FileCopyTest, ASourceStoppedMidSaveIsCopiedAsLastSavedAndLeftAsItWas)
{
    const fs::path source = root_ / "prior" / "Acme 2024.db";
    fs::create_directories(source.parent_path());
    MakeRowsDatabase(source, 300);
    ASSERT_EQ(Reading(source.string()), "ok 300 300");
    lw::test::LeaveUnfinishedChange(source.string(), "delete from t where id % 2 = 0; update t set v = 'x';");
    const std::string bytes = ReadAll(source);
    const std::string journal = ReadAll(source.string() + "-journal");

    const fs::path staged = root_ / "config" / "temporaryRestoreDatabase.db";
    fs::create_directories(staged.parent_path());
    ASSERT_TRUE(CopyScratchFile(source.string(), staged.string()));
    const fs::path moved = root_ / "Acme 2024.db";
    ASSERT_TRUE(CopyFileIntoPlace(source.string(), moved.string()));

    for (const fs::path& copy : {staged, moved}) {
        EXPECT_EQ(Reading(copy), "ok 300 300") << copy;
        EXPECT_FALSE(fs::exists(copy.string() + "-journal")) << copy;
    }
    EXPECT_EQ(ReadAll(source), bytes);
    EXPECT_EQ(ReadAll(source.string() + "-journal"), journal);
}

// Another process that saves the file at `path` again and again, each save
// rewriting every row of its table `t` with the save's number, until the
// test ends it.
class SavingInALoop {
public:
    explicit SavingInALoop(const fs::path& path)
    {
        int stop[2];
        int started[2];
        if (::pipe(stop) != 0 || ::pipe(started) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(stop[1]);
            ::close(started[0]);
            ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_busy_timeout(db, 60000);
            // The journal stays between saves, its header cleared, so that a
            // copy of the bytes finds no unfinished change to undo.
            sqlite3_exec(db, "pragma synchronous = off; pragma journal_mode = persist;", nullptr, nullptr,
                         nullptr);
            char ignored = 0;
            for (int save = 1; ::read(stop[0], &ignored, 1) < 0; ++save) {
                const std::string sql = "update t set generation = " + std::to_string(save) + ";";
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
                if (save == 3) {
                    [[maybe_unused]] const ssize_t said = ::write(started[1], "y", 1);
                }
            }
            sqlite3_close(db);
            std::_Exit(0);
        }
        ::close(stop[0]);
        ::close(started[1]);
        stop_ = stop[1];
        char ready = 0;
        running_ = ::read(started[0], &ready, 1) == 1;
        ::close(started[0]);
    }
    ~SavingInALoop()
    {
        ::close(stop_);
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SavingInALoop(const SavingInALoop&) = delete;
    SavingInALoop& operator=(const SavingInALoop&) = delete;

    bool Running() const { return running_; }

private:
    pid_t pid_ = -1;
    int stop_ = -1;
    bool running_ = false;
};

// A copy of a file that another program keeps saving (another clerk still
// working in last year's company while a new year starts from it) holds one
// save whole, never the pages of one save beside those of the next, in every
// one of many copies, by either copy.
TEST_F(FileCopyTest, ACopyOfAFileAnotherProgramSavesHoldsOneSave)
{
    const fs::path source = root_ / "prior" / "Acme 2024.db";
    fs::create_directories(source.parent_path());
    MakeRowsDatabase(source, 1000);
    lw::test::ExecOnFile(source.string(), "alter table t add column generation integer default 0;");
    const SavingInALoop other(source);
    ASSERT_TRUE(other.Running());
    const fs::path copy = root_ / "config" / "temporaryRestoreDatabase.db";
    fs::create_directories(copy.parent_path());
    constexpr int kCopies = 80;
    int saves = 0;
    for (int i = 0; i < kCopies; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(i % 2 == 0 ? CopyScratchFile(source.string(), copy.string())
                               : CopyFileIntoPlace(source.string(), copy.string()));
        const std::string seen =
            lw::test::ValueOnFile(copy.string(), "select (select group_concat(integrity_check) from "
                                                 "pragma_integrity_check) || ' ' || count(*) || ' ' || "
                                                 "count(distinct generation) from t;");
        EXPECT_EQ(seen, "ok 1000 1");
        saves = std::max(saves,
                         std::stoi(lw::test::ValueOnFile(copy.string(), "select max(generation) from t;")));
    }
    // The copies saw the other program's saves go on.
    EXPECT_GT(saves, 3);
}

// A journal left by a killed write beside a partial copy, or beside the file
// a copy replaces, belongs to another file: it never reaches the new copy,
// even when the copy is opened and changed before it takes its name (as a
// backup is marked).
TEST_F(FileCopyTest, AJournalLeftBesideAPartialOrAReplacedFileNeverReachesTheCopy)
{
    const fs::path source = root_ / "Acme 2025.db";
    MakeRowsDatabase(source, 200);
    const fs::path folder = root_ / "backups";
    fs::create_directories(folder);
    const fs::path target = folder / "Acme backup.db";
    const fs::path part = folder / ".Acme backup.db.~4242-0123456789abcdef-6.copying";
    for (const fs::path& killed : {part, target}) {
        MakeRowsDatabase(killed, 40);
        lw::test::LeaveUnfinishedChange(killed.string(), "update t set v = 'killed';");
    }
    const auto mark = [](const std::string& copy) {
        sqlite3* db = nullptr;
        const bool marked =
            sqlite3_open(copy.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "update t set v = v where id = 1;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return marked;
    };

    ASSERT_TRUE(CopyFileIntoPlace(source.string(), target.string(), mark));

    EXPECT_EQ(Reading(target), "ok 200 200");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// What a start finds after a kill: partial copies with their journals in the
// data, backup and configuration folders, the staged copies and scratch
// databases with theirs and their marks, each under a run's tagged name.
// The user's own files, and their journals, stay: also a hidden name that
// merely ends like a partial copy, and the untagged names an earlier edition
// used, which the start cannot tell from a user's.
TEST_F(FileCopyTest, TheStartClearsWhatAKilledCopyOrStagingLeft)
{
    larchwellDir folders(root_.string(), 2025);
    ASSERT_TRUE(folders.Init() && folders.Init1());
    const std::string tag = ".~4242-0123456789abcdef-";
    const std::vector<std::string> leftovers = {
        folders.GetDir() + ".Acme 2025.db" + tag + "7.copying",
        folders.GetDir() + ".Acme 2025.db" + tag + "7.copying-journal",
        folders.GetBackupsDir() + ".Acme 2025 Auto-Backup 03-07-26.db" + tag + "8.copying-journal",
        folders.GetAutoBackupsDir() + ".Acme 2025 Auto-Backup 03-07-26.db" + tag + "9.copying",
        folders.GetBackupsDir() + "temporaryRestoreDatabase" + tag + "3.db",
        folders.GetBackupsDir() + "temporaryRestoreDatabase" + tag + "3.db-journal",
        folders.GetConfigDir() + "temporaryRestoreDatabase" + tag + "4.db-journal",
        folders.GetConfigDir() + ".Larchwell_1095_2025.db" + tag + "5.copying-wal",
        // A run killed while it made its scratch database: the file, its hot
        // journal and its mark.
        folders.GetConfigDir() + "temporaryNewDatabase" + tag + "1.db",
        folders.GetConfigDir() + "temporaryNewDatabase" + tag + "1.db-journal",
        folders.GetConfigDir() + ".temporaryNewDatabase" + tag + "1.db.lock",
        folders.GetBackupsDir() + ".Acme 2025.db" + tag + "2.copying",
        folders.GetBackupsDir() + "..Acme 2025.db" + tag + "2.copying.lock",
    };
    const std::vector<std::string> kept = {
        folders.GetDir() + "Acme 2025.db",
        folders.GetDir() + "Acme 2025.db-journal",
        folders.GetDir() + "temporaryRestoreDatabase.db",
        folders.GetDir() + ".notes.copying",
        folders.GetDir() + ".Acme 2025.db.copying",
        folders.GetBackupsDir() + ".notes.copying",
        folders.GetBackupsDir() + ".notes.~tuesday.copying",
        folders.GetBackupsDir() + "Acme 2025.db.copying",
        folders.GetBackupsDir() + "temporaryRestoreDatabase.db",
        folders.GetBackupsDir() + "temporaryRestoreDatabase.db-journal",
        folders.GetAutoBackupsDir() + ".notes.copying",
        folders.GetConfigDir() + ".notes.copying",
        folders.GetConfigDir() + "temporaryNewDatabase.db",
        folders.GetConfigDir() + ".temporaryNewDatabase.db.lock",
        folders.GetConfigDir() + "temporaryNewDatabase.~4242-01234.db",
        folders.GetConfigDir() + ".Acme 2025.db.lock",
        folders.GetAutoBackupsDir() + "temporaryRestoreDatabase.db",
    };
    for (const std::string& path : leftovers) {
        WriteAll(path, "left by a kill");
    }
    for (const std::string& path : kept) {
        WriteAll(path, "the user's");
    }

    ClearInterruptedCopies(folders);

    for (const std::string& path : leftovers) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const std::string& path : kept) {
        EXPECT_EQ(ReadAll(path), "the user's") << path;
    }
}

// The files another run makes for itself in the shared folders: a staged
// copy with its journal in the configuration folder, a partial copy in the
// backups folder.
std::vector<fs::path> WorkFilesIn(larchwellDir& folders)
{
    std::vector<fs::path> found;
    for (const std::string& folder : {folders.GetConfigDir(), folders.GetBackupsDir()}) {
        for (const auto& item : fs::directory_iterator(folder)) {
            const std::string name = item.path().filename().string();
            if (IsWorkFileName(name) || name.find(".~") != std::string::npos) {
                found.push_back(item.path());
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Two programs share the folders. The work files of a run that is still
// going stay through the other's start and the other's copies into the
// folder, whatever its process id; once that run has ended without clearing
// them (a kill), the next start clears them with their journals and marks.
TEST_F(FileCopyTest, AnotherRunsWorkFilesStayWhileItRunsAndGoOnceItIsGone)
{
    larchwellDir folders(root_.string(), 2025);
    ASSERT_TRUE(folders.Init() && folders.Init1());
    const fs::path source = root_ / "Acme 2025.db";
    WriteAll(source, "database bytes");
    test::HeldByChild other(
        [&] {
            // Never deleted: the run ends as a kill ends it.
            const auto* staged = new WorkFile(folders.GetConfigDir(), kStagedStem);
            const auto* partial = new WorkFile(WorkFile::PartialOf(folders.GetBackupsDir() + "Acme 2025.db"));
            WriteAll(staged->Path(), "the other run's staged copy");
            WriteAll(staged->Path() + "-journal", "its journal");
            WriteAll(partial->Path(), "half of the other run's copy");
            return true;
        },
        [] {});
    ASSERT_TRUE(other.Held());
    const std::vector<fs::path> made = WorkFilesIn(folders);
    // The two files, the journal and the two marks.
    ASSERT_EQ(made.size(), 5u);

    ClearInterruptedCopies(folders);
    ASSERT_TRUE(CopyFileIntoPlace(source.string(), folders.GetBackupsDir() + "Acme 2025.db"));
    ASSERT_TRUE(CopyScratchFile(source.string(), folders.GetConfigDir() + "Acme scratch.db"));
    EXPECT_EQ(WorkFilesIn(folders), made);
    for (const fs::path& file : made) {
        if (file.extension() == ".copying") {
            EXPECT_EQ(ReadAll(file), "half of the other run's copy");
        }
    }

    other.LetGo();
    ClearInterruptedCopies(folders);
    EXPECT_TRUE(WorkFilesIn(folders).empty());
    EXPECT_EQ(ReadAll(folders.GetBackupsDir() + "Acme 2025.db"), "database bytes");
}

// Runs a start's clearing as another user's program does: in a child
// process of another user (when the test runs as root). True when it ran.
bool StartOfAnotherUserClears(larchwellDir& folders)
{
    const pid_t child = ::fork();
    if (child == 0) {
        test::AsOrdinaryUser user;
        if (user.ready()) {
            ClearInterruptedCopies(folders);
        }
        std::_Exit(user.ready() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A run of another user, whose umask (077) lets nobody else read what it
// makes, and whose marks the clearing program cannot read or cannot ask
// (a mark made unreadable, a file system whose lock calls fail): its work
// files stay through a start, which cannot tell that the run is gone.
TEST_F(FileCopyTest, ALiveRunsWorkFilesStayWhenItsMarksCannotBeReadOrAsked)
{
    larchwellDir folders(root_.string(), 2025);
    ASSERT_TRUE(folders.Init() && folders.Init1());
    test::AsOrdinaryUser::OpenToAll(root_);
    test::HeldByChild other(
        [&] {
            ::umask(077);
            const auto* staged = new WorkFile(folders.GetConfigDir(), kStagedStem);
            const auto* partial = new WorkFile(WorkFile::PartialOf(folders.GetBackupsDir() + "Acme 2025.db"));
            WriteAll(staged->Path(), "the other run's staged copy");
            WriteAll(partial->Path(), "half of the other run's copy");
            return true;
        },
        [] {});
    ASSERT_TRUE(other.Held());
    const std::vector<fs::path> made = WorkFilesIn(folders);
    ASSERT_EQ(made.size(), 4u);

    ASSERT_TRUE(StartOfAnotherUserClears(folders));
    EXPECT_EQ(WorkFilesIn(folders), made) << "marks made under umask 077";

    for (const fs::path& file : made) {
        if (file.filename().string().ends_with(".lock")) {
            fs::permissions(file, fs::perms::none);
        }
    }
    ASSERT_TRUE(StartOfAnotherUserClears(folders));
    EXPECT_EQ(WorkFilesIn(folders), made) << "marks nobody may read";

    system::testing::failingLockError = ENOLCK;
    ClearInterruptedCopies(folders);
    system::testing::failingLockError = 0;
    EXPECT_EQ(WorkFilesIn(folders), made) << "lock calls that fail";

    other.LetGo();
    ClearInterruptedCopies(folders);
    EXPECT_TRUE(WorkFilesIn(folders).empty());
}

// A named pipe waits in open() for a writer that may never come, and a
// device may never end: neither is opened for reading, and each is named.
TEST_F(FileCopyTest, APipeOrADeviceIsRefusedWithoutWaitingAndNamed)
{
    const fs::path pipe = root_ / "Acme backup.db";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path staged = root_ / "temporaryRestoreDatabase.db";
    auto copying = std::async(std::launch::async, [&] {
        return std::pair(CopyScratchFile(pipe.string(), staged.string()),
                         CopyFileIntoPlace(pipe.string(), (root_ / "Acme 2025.db").string()));
    });
    if (copying.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the copy waited on the pipe";
        // A writer that comes and goes lets each waiting open go on, so
        // that the test can end.
        for (int tries = 0;
             tries < 600 && copying.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
             ++tries) {
            ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        }
    }
    EXPECT_EQ(copying.get(), std::pair(false, false));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);

    const struct {
        std::string path;
        std::string kind;
    } cases[] = {
        {pipe.string(), "a named pipe (FIFO)"},
        {"/dev/null", "a character device"},
        {root_.string(), "a folder"},
        {(root_ / "missing.db").string(), ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(NotRegularFileKind(each.path), each.kind) << each.path;
    }
    WriteAll(root_ / "file.db", "bytes");
    fs::create_symlink(root_ / "file.db", root_ / "link.db");
    EXPECT_EQ(NotRegularFileKind((root_ / "link.db").string()), "");
}

// A free name is searched among a bounded number of copies: a link that
// leads nowhere holds its name, the search ends empty when every number is
// taken, and a taken name is given only when the caller may reuse it.
TEST_F(FileCopyTest, AFreeNameIsSearchedAmongABoundedNumberOfCopies)
{
    const std::string folder = root_.string();
    const auto at = [&](const std::string& name) { return (root_ / name).string(); };
    EXPECT_EQ(FreeFilePath(folder, "Acme.db"), at("Acme.db"));
    fs::create_symlink(root_ / "gone.db", root_ / "Acme.db");
    EXPECT_EQ(FreeFilePath(folder, "Acme.db"), at("Acme (2).db"));
    WriteAll(root_ / "Acme (2).db", "taken");
    EXPECT_EQ(FreeFilePath(folder, "Acme.db"), at("Acme (3).db"));
    EXPECT_EQ(
        FreeFilePath(folder, "Acme.db", [&](const std::string& path) { return path == at("Acme (2).db"); }),
        at("Acme (2).db"));

    for (int number = 3; number <= kLastCopyNumber; ++number) {
        WriteAll(root_ / ("Acme (" + std::to_string(number) + ").db"), "");
    }
    EXPECT_EQ(FreeFilePath(folder, "Acme.db"), "");
    EXPECT_FALSE(fs::exists(root_ / "Acme (1000).db"));
    EXPECT_EQ(FreeFilePath(folder, "Other.db"), at("Other.db"));
}

} // namespace
} // namespace lw
