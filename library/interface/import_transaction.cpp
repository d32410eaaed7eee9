#include "library/interface/import_transaction.h"

#include "library/database/exceptions.h"
#include "library/database/long_work.h"

#include <sqlite3.h>

namespace lw::facade {

ImportTransaction::~ImportTransaction()
{
    Rollback();
}

bool ImportTransaction::Begin(lwDatabase& db)
{
    try {
        levels_.push_back(std::make_unique<TransactionGuard>(db));
        return true;
    } catch (...) {
        return false;
    }
}

ImportTransaction::Started ImportTransaction::TryBegin(lwDatabase& db, int milliseconds)
{
    // The caller waits in steps under its own window: this begin waits
    // `milliseconds` at most, and a step that finds the file held tells the
    // program's busy-wait window nothing.
    const QuietBusyWait quiet;
    Started started = Started::Failed;
    try {
        db.waitForOthers(milliseconds);
        levels_.push_back(std::make_unique<TransactionGuard>(db, BeginLock::Exclusive));
        started = Started::Begun;
    } catch (const CppSQLite3Exception& error) {
        started = (error.errorCode() & 0xFF) == SQLITE_BUSY ? Started::Busy : Started::Failed;
    } catch (...) {
    }
    try {
        db.waitForOthers(db.busyTimeout());
    } catch (...) {
        // only a closed connection refuses, and it has nothing to wait for
    }
    return started;
}

bool ImportTransaction::Commit()
{
    if (levels_.empty()) {
        return true;
    }
    const std::unique_ptr<TransactionGuard> level = std::move(levels_.back());
    levels_.pop_back();
    commitFailure_.clear();
    try {
        level->commit();
        return true;
    } catch (const CppSQLite3Exception& error) {
        // The level ends uncommitted, which rolls the transaction back.
        commitFailure_ = ErrorReportText(error);
        return false;
    } catch (...) {
        return false;
    }
}

void ImportTransaction::Rollback()
{
    // The innermost level goes first; the outermost one rolls everything back.
    while (!levels_.empty()) {
        levels_.pop_back();
    }
}

} // namespace lw::facade
