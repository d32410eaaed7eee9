#pragma once
// The transaction that an import holds open across facade calls, so that the
// records of one import file are stored together. Internal to the library.

#include "library/database/lw_database.h"

#include <memory>
#include <string>
#include <vector>

namespace lw::facade {

class ImportTransaction {
public:
    ImportTransaction() = default;
    ImportTransaction(const ImportTransaction&) = delete;
    ImportTransaction& operator=(const ImportTransaction&) = delete;
    // Rolls back the levels still open: a program that ends in the middle of
    // an import (exit() from inside its event processing runs this with the
    // import's frames never unwound) keeps none of it, as an import that did
    // not finish stores nothing.
    ~ImportTransaction();

    // Opens one more level; false when SQLite refused (the database is closed,
    // or busy beyond the timeout).
    bool Begin(lwDatabase& db);
    enum class Started { Begun, Busy, Failed };
    // Begin, waiting at most `milliseconds` for the other connections to
    // leave the file to this one: their writes and, in a rollback-journal
    // file, their reads, which the commit would otherwise wait for. Busy
    // when one still held it.
    Started TryBegin(lwDatabase& db, int milliseconds);
    // Ends the innermost level; the last one commits. Nothing to end is not
    // an error. False when the commit failed, in which case the whole
    // transaction is rolled back.
    bool Commit();
    // SQLite's account of the last commit that failed (a full disk, say);
    // empty when the last commit succeeded or gave none.
    const std::string& CommitFailure() const { return commitFailure_; }
    // Ends every level without committing: nothing of the transaction stays.
    void Rollback();

private:
    std::vector<std::unique_ptr<TransactionGuard>> levels_;
    std::string commitFailure_;
};

// The import transaction of the company database.
ImportTransaction& CompanyImportTransaction();

} // namespace lw::facade
