#include "library/interface/import_transaction.h"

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

bool ImportTransaction::Commit()
{
    if (levels_.empty()) {
        return true;
    }
    const std::unique_ptr<TransactionGuard> level = std::move(levels_.back());
    levels_.pop_back();
    try {
        level->commit();
        return true;
    } catch (...) {
        // The level ends uncommitted, which rolls the transaction back.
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
