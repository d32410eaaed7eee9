#pragma once
// Shared pieces of the database tests: a temporary folder that HOME, the XDG
// folders and the settings point into, and access to a database object's
// connection for statement tracing.

#include "library/records/checked_fields.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lwtest {

// Each test gets a fresh folder; HOME and the XDG folders point into it and the
// shipped settings defaults are read from the source tree.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string pathFor(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// Makes the protected connection of a database class reachable by a test.
template <typename Db> class Exposed : public Db {
public:
    using Db::connection;
};

// Records every statement a connection runs (sqlite3_trace_v2) while alive.
class StatementLog {
public:
    explicit StatementLog(sqlite3* db);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    const std::vector<std::string>& statements() const { return statements_; }
    // How many recorded statements equal `sql` exactly.
    int count(const std::string& sql) const;

private:
    sqlite3* db_;
    std::vector<std::string> statements_;
};

// Runs SQL on a raw connection of the test's own; fails the test on error.
void Exec(sqlite3* db, const std::string& sql);
// The first column of every row of a query, as text ("<null>" for NULL).
std::vector<std::string> Column(sqlite3* db, const std::string& sql);
// The single value of a query, as text.
std::string Scalar(sqlite3* db, const std::string& sql);

// Keys for a batch read of the records stored under 0 to count - 1 (count
// above 66): all of them from the top down, with, from the fourth place on,
// 66 twice around 500 (no record) and -1.
std::vector<int> BatchReadKeys(int count);

// One field of a record as text, for comparing records field by field: a
// text getter as it stands, a flag through FlagText.
template <class R> using FieldText = std::function<std::string(const R&)>;

template <class R> FieldText<R> FlagText(bool (R::*flag)() const)
{
    return [flag](const R& record) { return std::string((record.*flag)() ? "set" : "clear"); };
}

// What a checks read of each CheckedFields gives as the record's own read
// does (`read`) and leaves as a new record has it (`unread`), from the
// fields that a print checks (`marks`: names and error mark), that an e-file
// checks besides (`filing`: number and address), the correction mark and
// fields that no check reads.
template <class R> struct CheckedSet {
    CheckedFields fields;
    std::vector<FieldText<R>> read, unread;
};

template <class R>
std::vector<CheckedSet<R>>
CheckedSets(const std::vector<FieldText<R>>& marks, const std::vector<FieldText<R>>& filing,
            const std::vector<FieldText<R>>& correction, const std::vector<FieldText<R>>& others)
{
    const auto join = [](std::initializer_list<const std::vector<FieldText<R>>*> parts) {
        std::vector<FieldText<R>> all;
        for (const auto* part : parts) {
            all.insert(all.end(), part->begin(), part->end());
        }
        return all;
    };
    return {{CheckedFields::ErrorMarks, marks, join({&filing, &correction, &others})},
            {CheckedFields::Completeness, join({&marks, &filing}), join({&correction, &others})},
            {CheckedFields::Correction, correction, join({&marks, &filing, &others})}};
}

// What a checks read gave for each key of the list (`checked`, in list
// order): the key, and the fields `read` as the record's own read
// (`readOwn`) gives them, and a new record's fields in `unread`.
template <class R, class ReadOwn>
void ExpectCheckedFieldsOnly(const std::vector<int>& keys, const std::vector<R>& checked, ReadOwn readOwn,
                             const std::vector<FieldText<R>>& read, const std::vector<FieldText<R>>& unread)
{
    ASSERT_EQ(checked.size(), keys.size());
    const R fresh;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key " + std::to_string(keys[i]) + " at " + std::to_string(i));
        const R own = readOwn(keys[i]);
        const R& got = checked[i];
        EXPECT_EQ(got.getPK(), own.getPK());
        for (std::size_t f = 0; f < read.size(); ++f) {
            EXPECT_EQ(read[f](got), read[f](own)) << "read field " << f;
        }
        for (std::size_t f = 0; f < unread.size(); ++f) {
            EXPECT_EQ(unread[f](got), unread[f](fresh)) << "unread field " << f;
        }
    }
}

// A connection of the test's own to a file, closed at scope end.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3* get() const { return db_; }
    operator sqlite3*() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

} // namespace lwtest
