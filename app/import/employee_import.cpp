#include "app/import/employee_import.h"

#include "app/state/app_globals.h"
#include "library/database/sqlite_wrapper.h"

#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>

namespace lw::import {

namespace {

int lockWait = CppSQLite3DB::kDefaultBusyTimeoutMs;

// Each try for the lock waits this long, so that the window stays live.
constexpr int kLockStep = 100;

std::uint64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

} // namespace

void SetImportLockWait(int milliseconds)
{
    lockWait = milliseconds;
}

bool BeginImportTransaction(ImportTransactionFacade& transaction)
{
    int started = transaction.TryBegintransaction(0);
    if (started == ImportTransactionFacade::kBusy) {
        const int seconds = std::max(1, (lockWait + 999) / 1000);
        lw::ui::ProgressWindow progress(QStringLiteral("Importing"), static_cast<std::uint64_t>(seconds));
        progress.SetTexts(QStringLiteral("Another program is writing to this company's file; waited %1 s"),
                          QStringLiteral("%1 of %2 seconds waited for it to finish"));
        QElapsedTimer waited;
        waited.start();
        while (started == ImportTransactionFacade::kBusy && waited.elapsed() < lockWait) {
            const auto second = static_cast<int>(waited.elapsed() / 1000);
            if (!progress.Update(static_cast<std::uint64_t>(second), second)) {
                return false;
            }
            const auto left = static_cast<int>(lockWait - waited.elapsed());
            started = transaction.TryBegintransaction(std::clamp(left, 0, kLockStep));
        }
    }
    if (started == 1) {
        return true;
    }
    ShowImportMessage(
        QStringLiteral("Import Failed"),
        QString::fromUtf8(started == ImportTransactionFacade::kBusy ? kFileBusyText : kStoreFailedText));
    return false;
}

int SelectedEmployerKey()
{
    return currentCompanyPK;
}

StorePrompts::StorePrompts(const std::string& path) : progress_(QStringLiteral("Importing"), FileSize(path))
{
    progress_.SetTexts(QStringLiteral("Storing line %1"), QStringLiteral("%1 of %2 bytes stored"));
}

bool StorePrompts::Continue(std::uint64_t bytesRead, std::uint64_t, int line)
{
    return progress_.Update(bytesRead, line);
}

bool StorePrompts::CancelAtEmptyName(int)
{
    return false;
}

QString CompleteTextWithCounts(const ImportCounts& counts, const QString& completeText)
{
    qsizetype start = 0;
    while (start < completeText.size() && completeText.at(start) == QLatin1Char('\n')) {
        ++start;
    }
    qsizetype end = start;
    while (end < completeText.size() &&
           (completeText.at(end) == QLatin1Char('\t') || completeText.at(end) == QLatin1Char(' '))) {
        ++end;
    }
    return completeText.left(end) +
           QStringLiteral("Employees imported: %1 added, %2 updated, %3 left unchanged.\n")
               .arg(counts.added)
               .arg(counts.updated)
               .arg(counts.unchanged) +
           completeText;
}

std::string MaskedSsn(const std::string& ssn)
{
    const std::string digits = NumberDigits(ssn);
    return "***-**-" + (digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits);
}

std::string ConflictRow(const std::string& storedName, const std::string& storedSsn,
                        const EmployeeConflict& conflict)
{
    const std::string stored = storedName.empty() ? std::string("(stored employee)") : storedName;
    return stored + ", SSN " + MaskedSsn(storedSsn) + "   <--   line " + std::to_string(conflict.line) +
           ": " + conflict.fileName;
}

EmployeeStore<RecipientALEInfo> AleEmployeeStore(QString completeText)
{
    EmployeeStore<RecipientALEInfo> store;
    store.storedSsns = [](bool* failed) {
        return importRecALEFacade.StoredSsnKeys(selectedALEEmployers, failed);
    };
    store.merge = [](std::vector<RecipientALEInfo> records, bool* failed) {
        return importRecALEFacade.getRecipientConflicts1(std::move(records), 0, selectedALEEmployers, failed);
    };
    store.read = [](int key) { return recipientALEFacade.GetRecipientInfoToView(key); };
    store.list = [] { return recipientALEFacade.ListALERecipients(selectedALEEmployers, "", 0, 0); };
    store.update = [](RecipientALEInfo record) {
        return importRecALEFacade.updateALERecipientInfo(std::move(record));
    };
    store.transaction = &importRecALEFacade;
    store.errorList = &aleEmployeeImportErrorList;
    store.family = 1;
    store.completeText = std::move(completeText);
    return store;
}

EmployeeStore<RecipientGENInfo> GenEmployeeStore(QString completeText)
{
    EmployeeStore<RecipientGENInfo> store;
    store.storedSsns = [](bool* failed) {
        return importRecGENFacade.StoredSsnKeys(selectedGENEmployers, failed);
    };
    store.merge = [](std::vector<RecipientGENInfo> records, bool* failed) {
        return importRecGENFacade.getRecipientConflicts1(std::move(records), 0, selectedGENEmployers, failed);
    };
    store.read = [](int key) { return recipientGENFacade.GetRecipientInfoToView(key); };
    store.list = [] { return recipientGENFacade.ListGENRecipients(selectedGENEmployers, "", 0, 0); };
    store.update = [](RecipientGENInfo record) {
        return importRecGENFacade.updateGENRecipientInfo(std::move(record));
    };
    store.transaction = &importRecGENFacade;
    store.errorList = &genEmployeeImportErrorList;
    store.family = 0;
    store.completeText = std::move(completeText);
    return store;
}

} // namespace lw::import
