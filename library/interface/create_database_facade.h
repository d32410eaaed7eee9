#pragma once
// The program's access to company database files: creating, opening, closing
// and naming them, and the catalogue, recent database and remembered folders
// of the application database. The facade holds no state.

#include "library/records/database_info.h"
#include "library/records/lw_export.h"

#include <functional>
#include <string>
#include <vector>

class LW_API CreateDatabaseClass {
public:
    // --- the application database
    int isready();
    std::vector<DatabaseInfo> SelectdatabaseList(std::vector<DatabaseInfo> list);
    std::vector<DatabaseInfo> SelectdatabaseList_nontsdb(std::vector<DatabaseInfo> list);
    int SelectDatabase(DatabaseInfo entry, std::string name);
    DatabaseInfo SelectDatabase1(DatabaseInfo entry, std::string name);
    std::string LoadFolderPath(int folderType, std::string defaultPath);
    int SaveFolderPath(int folderType, std::string path);
    int InsertDatabaseInfo(DatabaseInfo entry);
    void UpdateDatabaseInfoFed(DatabaseInfo& entry);
    int Deletedatabaseinfo(DatabaseInfo entry);
    // Puts `entry` in place of the entry of `old`'s path, both steps or
    // neither. 1 when the catalogue was changed.
    int ReplaceDatabaseInfo(DatabaseInfo old, DatabaseInfo entry);
    int SelectdatabaseList_testfile_enb(DatabaseInfo& entry, std::string& name);
    DatabaseInfo setrecentdatabase(DatabaseInfo entry);
    DatabaseInfo getrecentdatabase();
    std::vector<DatabaseInfo> selectprioryear();

    // --- company database files
    // Creates (or migrates) a company database file with its name and the year
    // 2025, through an object of its own. 1 when the file was initialised.
    int getpath(std::string path, std::string name);
    int gettemppath(std::string path);
    // Reads the stored name, year (-1 when missing) and backup mark (1 or 0)
    // of an existing company database file through an object of its own,
    // without migrating the file; the open company database stays open.
    // 1 when the file could be read.
    int ReadDatabaseFile(std::string path, std::string& name, int& year, int& backup);
    // Brings a staged copy's schema up to date through an object of its own,
    // so the open company database stays open, and reads its year and whether
    // it holds accounts besides the built-in logins (1 or 0). 1 when the file
    // was initialised. The file is not flushed: the copy that puts it in
    // place is. A failure sets `systemError`, when given, to the system's
    // error behind it (ENOSPC for a full disk; 0 when none).
    int PrepareStagedFile(std::string path, int& year, int& accounts, int* systemError = nullptr);
    // Sets the backup mark of a file that is not the open database (a fresh
    // copy), through an object of its own. 1 when the mark is stored; the
    // copy that puts the file in place flushes it. A failure sets
    // `systemError`, when given, to the system's error behind it (ENOSPC for
    // a full disk; 0 when none).
    int MarkAsBackup(std::string path, int* systemError = nullptr);
    // Records in a fresh automatic backup (not the open database) the path of
    // the database it was copied from, through an object of its own. 1 when
    // stored; the copy that puts the file in place flushes it. A failure
    // sets `systemError` as MarkAsBackup does.
    int MarkBackupOrigin(std::string path, std::string origin, int* systemError = nullptr);
    // Makes the file the current company database. 1 when it is ready.
    int getinfopath(DatabaseInfo entry);
    int getinfopath1(std::string path);
    // Whether changes to the file the last of those opened (or failed to
    // open) can be saved: 0 yes, 1 the file is read-only, 2 SQLite cannot
    // create its journal in the file's folder.
    int CompanyWriteAccess();
    // The same for a scratch copy that is deleted after use (a staged prior
    // year): its commits are not flushed to the disk.
    int OpenScratchCopy(std::string path);
    int dbclose();
    // Runs `work` while no program can write the open company file: the
    // open database holds the file's shared lock, waiting for it as a read
    // does. A copy of the file's bytes made by `work` is then one saved
    // state, and the database stays open. 1 or 0 as `work` answers; -1,
    // `work` not run, when no company database is open or the lock was not
    // had.
    int WhileCompanyFileSteady(const std::function<bool()>& work);
    // Writes what the open company file holds into a new database file at
    // `target` through the open database's own connection, never through a
    // descriptor of the file (closing one would drop the locks SQLite holds
    // on it), asking `goOn` between the copy's steps. Inside
    // WhileCompanyFileSteady it copies the state that lock keeps, else it
    // takes that lock for the copy. The copy is in the usual journal mode,
    // whatever mode the file is in; the caller flushes it. 1 when whole;
    // else `systemError`, when given, holds the system's error of a failed
    // step on the disk (a full disk), 0 when none failed.
    int CopyOpenCompanyFile(std::string target, const std::function<bool()>& goOn = {},
                            int* systemError = nullptr);
    // Puts the content of the database file at `from` in place of the
    // company file at `path`, through SQLite: the open company database's
    // connection when it has that file open, else a connection of its own.
    // SQLite holds the file whole while it writes (waiting, in the program's
    // held-file wait, for another program that reads or writes it) and
    // commits all of it or nothing. `goOn` is asked before each step.
    // kReplaced; kFileHeld when the wait for the file gave up; kStopped when
    // `goOn` stopped it; 0 when it failed. The file is unchanged unless
    // replaced; a failure sets `systemError`, when given, to the system's
    // error of the step on the disk that failed (a full disk), 0 when none,
    // and `logModeLeft` whether a file in write-ahead-log mode, taken out of
    // it for a backup of another page size, could not be put back in it.
    static constexpr int kReplaced = 1;
    static constexpr int kFileHeld = -1;
    static constexpr int kStopped = -2;
    int ReplaceCompanyFile(std::string path, std::string from, const std::function<bool()>& goOn = {},
                           int* systemError = nullptr, bool* logModeLeft = nullptr);
    // Writes what the database file at `from`, which the program does not
    // have open, holds into the new, empty file at `target`, through a
    // connection of its own that only reads, under one read transaction from
    // the copy's first byte to its last: SQLite's shared lock keeps every
    // other program's commit out of the file meanwhile, so the copy is one
    // saved state however often another program saves it. A program that
    // keeps readers out (one that writes its save into the file) is waited
    // for as a read waits, in the program's held-file wait. Only for a file
    // in the rollback-journal mode: kCopied; kFileHeld when the wait gave
    // up; kStopped when `goOn` stopped it; kCopyOtherWay, `target` untouched,
    // when SQLite does not read the file here (no database, a damaged one, or
    // an unfinished change beside it that only a writer can roll back), for
    // the caller to copy it as it can; 0 when the copy failed, `systemError`
    // as CopyOpenCompanyFile sets it.
    static constexpr int kCopied = 1;
    static constexpr int kCopyOtherWay = 2;
    int CopyDatabaseFile(std::string from, std::string target, const std::function<bool()>& goOn = {},
                         int* systemError = nullptr);
    // 1 when another program (another copy of this one, here or on a
    // computer that shares the folder) has the company file at `path` open;
    // 0 when none has; 2 when it cannot be told (the file may be in use).
    // This program's own opens do not count.
    int CompanyFileOpenElsewhere(std::string path);
    // 1 when the open company database's path no longer leads to the file it
    // has open: another program replaced or removed the file, and nothing
    // more can be saved to it.
    int CompanyFileReplaced();
    // 1 when the file at `path` is the one the open company database has
    // open: where the file went after another program renamed or moved it.
    int IsOpenCompanyFile(std::string path);
    // Attaches the company file at `path` to the open company database, to be
    // read only, as the prior year a new year copies from (1 when attached);
    // outside a transaction. Closing the database detaches it too.
    int AttachPriorYear(std::string path);
    void DetachPriorYear();
    int isreadycom();
    std::string getpathcom();
    std::string getname();
    int Setname(std::string name);
    int getyear();
    int setbackup(bool flag);
    int Isbackup();
    int Setuse(int value);

    // Status-flag resets of the open company database.
    void voidCorrectedCheckBox();
    void purgeGENstatusflags();
    void purgeALEstatusflags();
    void EFileCheckBoxes();
};
