#pragma once
// The base of every database class of the library: a file path, opening with
// the busy timeout, nested transactions owned by scoped guards, the list of
// schema objects, quote escaping and the field scrambler.

#include "library/database/exceptions.h"
#include "library/database/sqlite_wrapper.h"
#include "library/records/lw_export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TransactionGuard;
class SavepointGuard;

// The lock an outermost transaction level takes when it begins: the write
// lock, which other processes' readers share, or the whole file, which waits
// for them to finish and keeps new ones out until the commit, or the shared
// lock of a read, which other processes' readers and the holder of the write
// lock share, and which keeps their commits out until the level ends.
enum class BeginLock { Write, Exclusive, Read };

class LW_API lwDatabase : public CppSQLite3DB {
public:
    lwDatabase();
    ~lwDatabase() override;

    void setPath(std::string path);
    const std::string& path() const { return path_; }

    // Opens the file at the path, creating it when missing, and applies the
    // busy timeout. Throws Exceptions code 1 when that fails.
    bool open();
    // Closes the connection; any transaction still open is discarded.
    void close();
    bool isOpen() const { return open_; }

    // Throws Exceptions code 4 when not open.
    bool hasTables();
    // Every schema object (tables and indexes), in sqlite_master order.
    // Throws Exceptions code 5.
    std::vector<std::string> getTableNames();

    // Transaction levels open on this object (guards alive).
    int transactionDepth() const { return depth_; }
    // Whether a level inside the open transaction failed, so that it can no
    // longer commit: whatever ends it next rolls all of it back.
    bool transactionGivenUp() const { return doomed_; }

    // Doubles every single quote, for LIKE patterns built by concatenation.
    static std::string EscapeQuotes(std::string text);

    // The paths of the database objects of this process whose connection has
    // a transaction open (SQLite out of autocommit): while one is, the file is
    // locked for every other program, so nothing may wait on a person then.
    static std::vector<std::string> PathsInTransaction();

    // The field scrambler of identifying numbers and passwords: each byte XOR a
    // key character masked with 0x78 (the key repeating), written as two
    // upper-case hexadecimal digits. The key is the setting Secrets/ScramblerKey;
    // all three throw Exceptions when that setting is missing.
    static std::string ScrambleText(std::string plain);
    static std::string DescrambleText(std::string scrambled);
    // The older password form: the same XOR without the hexadecimal encoding.
    // Applying it twice gives back the input.
    static std::string XOR_Encryption(std::string text);

protected:
    // Runs as the outermost level is about to commit, inside the transaction:
    // what a class keeps to write once per transaction is written here. An
    // error it throws rolls the transaction back.
    virtual void beforeCommit() {}
    // Runs once a transaction has rolled back: what was kept for it is
    // forgotten.
    virtual void afterRollback() noexcept {}
    // A savepoint level begins at `level` (the depth below it), and ends,
    // undone or kept: what a class keeps for the transaction is kept as it
    // stood at the savepoint's start, and brought back when it is undone.
    virtual void savepointBegun(int /*level*/) {}
    virtual void savepointEnded(int /*level*/, bool /*undone*/) noexcept {}

    // Changes whenever a transaction ends (commit or roll back) or the
    // connection closes: what was read inside one transaction holds while
    // this stays the same.
    std::uint64_t transactionGeneration() const { return generation_; }

private:
    friend class TransactionGuard;
    friend class SavepointGuard;

    // The scrambler reads its key again at its next use.
    static void forgetScramblerKey() noexcept;

    // Begins one level; only the outermost reaches SQLite, taking `lock`.
    // Returns the transaction's generation, which a guard hands back to end
    // its level.
    std::uint64_t beginLevel(BeginLock lock = BeginLock::Write);
    // Ends one level; the outermost commits. Throws when the transaction was
    // given up by an inner level, and rolls it back when it is the outermost.
    void commitLevel(std::uint64_t generation);
    // A level ends without commit: the outermost rolls the transaction back,
    // an inner one dooms it so that the outermost cannot commit.
    void abandonLevel(std::uint64_t generation) noexcept;
    void rollbackAll() noexcept;
    // A savepoint level over the levels below `level`; at depth 0 an
    // ordinary outermost level. Ending it keeps or undoes only what was
    // written since it began; `givenUpBefore` is whether the transaction was
    // already given up then.
    void beginSavepoint(int level);
    void releaseSavepoint(std::uint64_t generation, int level);
    void undoSavepoint(std::uint64_t generation, int level, bool givenUpBefore) noexcept;
    // After SQLite rolled the whole transaction back by itself, the levels
    // still open must not run their statements outside one, where each would
    // be committed on its own: they go on in a new one that the outermost
    // level will roll back.
    void holdGivenUpTransaction() noexcept;

    std::string path_;
    int depth_ = 0;
    bool open_ = false;
    bool doomed_ = false;
    std::uint64_t generation_ = 0;
};

// The field scrambler over a run of values, such as the identifying numbers
// of one record: the key is read at the first value that needs it and kept
// for the object's life, so that the run costs one look at the settings
// instead of one per value. Results are those of lwDatabase's functions.
class LW_API FieldScrambler {
public:
    std::string scramble(std::string plain);
    std::string descramble(std::string_view scrambled);

private:
    const std::string& key();

    std::string key_;
};

// Owns one level of the nested transaction of a database object. The
// constructor begins the level (throwing CppSQLite3Exception when SQLite
// refuses); commit() ends it. A guard destroyed without commit -- a statement
// inside failed, or the operation gave up -- makes the whole transaction roll
// back: at once when it is the outermost level, when the outermost level ends
// otherwise. The depth counter is then 0 again. The destructor never throws.
// `lock` counts only for the outermost level.
class LW_API TransactionGuard {
public:
    explicit TransactionGuard(lwDatabase& db, BeginLock lock = BeginLock::Write);
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    ~TransactionGuard();

    void commit();

private:
    lwDatabase& db_;
    std::uint64_t generation_;
    bool done_ = false;
};

// A transaction level whose failure stays its own: destroyed without commit
// it undoes what was written since it began (SQLite's savepoint) and the
// levels around it go on and can still commit, unless SQLite itself rolled
// the whole transaction back meanwhile (transactionGivenUp() then tells). A
// level inside it that fails gives up only this level. As the outermost level
// it is a TransactionGuard. The destructor never throws.
class LW_API SavepointGuard {
public:
    explicit SavepointGuard(lwDatabase& db);
    SavepointGuard(const SavepointGuard&) = delete;
    SavepointGuard& operator=(const SavepointGuard&) = delete;
    ~SavepointGuard();

    // Keeps what was written inside it; throws when a level inside failed,
    // and the destructor then undoes it.
    void commit();

private:
    lwDatabase& db_;
    int level_;
    bool givenUpBefore_;
    std::uint64_t generation_;
    bool done_ = false;
};
