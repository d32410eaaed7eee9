#include "app/import/employee_import.h"

#include "app/state/app_globals.h"
#include "app/state/write_lock_wait.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"

#include <algorithm>
#include <filesystem>

namespace lw::import {

namespace {

int lockWait = CppSQLite3DB::kDefaultBusyTimeoutMs;

std::uint64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

template <class Employer> void FindEmployer(const std::vector<Employer>& employers, ImportEmployer& found)
{
    for (const Employer& employer : employers) {
        if (employer.getPK() == found.key) {
            found.stored = true;
            found.name = employer.getName();
        }
    }
}

template <class Employer>
std::vector<int> Namesakes(const std::vector<Employer>& employers, const std::string& name)
{
    std::vector<int> keys;
    for (const Employer& employer : employers) {
        if (employer.getName() == name) {
            keys.push_back(employer.getPK());
        }
    }
    return keys;
}

template <class Employer> std::string SelectedName(const std::vector<Employer>& selected, int key)
{
    for (const Employer& employer : selected) {
        if (employer.getPK() == key) {
            return employer.getName();
        }
    }
    return {};
}

} // namespace

void SetImportLockWait(int milliseconds)
{
    lockWait = milliseconds;
}

void SayImportHeld()
{
    FileHeldSaid();
    ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kFileBusyText));
}

bool BeginImportTransaction(ImportTransactionFacade& transaction)
{
    switch (lw::TakeWriteLock(transaction, QStringLiteral("Importing"), lockWait)) {
    case lw::WriteLock::Taken:
        return true;
    case lw::WriteLock::Cancelled:
        // The clerk's own Cancel in the import's wait window needs no box.
        FileHeldSaid();
        return false;
    case lw::WriteLock::Busy:
        SayImportHeld();
        return false;
    case lw::WriteLock::Failed:
        break;
    }
    ShowImportMessage(QStringLiteral("Import Failed"), StoreRefusalText(kStoreFailedText));
    return false;
}

int SelectedEmployerKey()
{
    return currentCompanyPK;
}

ImportEmployer ReadImportEmployer(int key, bool ale, const std::string& name)
{
    // Facades of its own, so that the main window's current employer stays.
    ImportEmployer found;
    found.key = key;
    found.ale = ale;
    const std::vector<CompanyALEInfo> aleEmployers = CompanyALEFrameClass().FillCompanyList("", 0);
    const std::vector<CompanyGENInfo> genEmployers = CompanyGENFrameClass().FillCompanyList("", 0);
    if (ale) {
        FindEmployer(aleEmployers, found);
    } else {
        FindEmployer(genEmployers, found);
    }
    std::string lookFor = name;
    if (lookFor.empty()) {
        lookFor = found.stored ? found.name
                               : (ale ? SelectedName(selectedALEEmployers, key)
                                      : SelectedName(selectedGENEmployers, key));
    }
    if (!found.stored) {
        found.name = lookFor;
    }
    found.namesakes = ale ? Namesakes(genEmployers, lookFor) : Namesakes(aleEmployers, lookFor);
    return found;
}

QString EmployerGoneText(const ImportEmployer& began, const ImportEmployer& now)
{
    if (now.stored && now.name == began.name) {
        return {};
    }
    const QString employer =
        QStringLiteral("the employer \"") + QString::fromStdString(began.name) + QStringLiteral("\"");
    const QString nothing = QStringLiteral("\n\t\tNothing of the file was stored.");
    if (now.stored) {
        return QStringLiteral("\n\n\t\tAnother user deleted or renamed ") + employer +
               QStringLiteral(" while the import waited.") + nothing;
    }
    // A conversion leaves an employer of the same name in the other family.
    const bool converted = std::any_of(now.namesakes.begin(), now.namesakes.end(), [&began](int key) {
        return !began.stored ||
               std::find(began.namesakes.begin(), began.namesakes.end(), key) == began.namesakes.end();
    });
    if (converted) {
        return QStringLiteral("\n\n\t\tAnother user converted ") + employer +
               (began.ale ? QStringLiteral(" to a General (Form 1094-B) employer")
                          : QStringLiteral(" to an ALE (Form 1094-C) employer")) +
               QStringLiteral(" while the import waited.") + nothing;
    }
    return QStringLiteral("\n\n\t\tAnother user deleted ") + employer +
           QStringLiteral(" while the import waited.") + nothing;
}

FileStamp StampOf(const std::string& path)
{
    FileStamp stamp;
    std::error_code error;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    stamp.written = std::filesystem::last_write_time(path, error);
    stamp.read = !error;
    return stamp;
}

FileState CompareFile(const FileStamp& before, const FileStamp& now)
{
    if (!before.read || !now.read || before.size != now.size) {
        return FileState::Changed;
    }
    return before.written == now.written ? FileState::Same : FileState::Rewritten;
}

void ReadDigest::Add(int line, const std::string& text)
{
    // The line and the text's length first, so that no two records run together.
    const std::uint64_t head[] = {static_cast<std::uint64_t>(line), text.size()};
    hash_.addData(QByteArrayView(reinterpret_cast<const char*>(head), sizeof head));
    hash_.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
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
    store.storedAbroad = [](bool* failed) {
        return importRecALEFacade.StoredKeysAbroad(selectedALEEmployers, failed);
    };
    store.merge = [](std::vector<RecipientALEInfo> records, bool* failed) {
        return importRecALEFacade.getRecipientConflicts1(std::move(records), 0, selectedALEEmployers, failed);
    };
    store.readInListOrder = [](std::vector<int> keys) {
        return recipientALEFacade.RecipientsInListOrder(std::move(keys), false);
    };
    store.list = [] { return recipientALEFacade.ListALERecipients(selectedALEEmployers, "", 0, 0); };
    // The employee's own row is read and written whole; its lines and
    // covered individuals only in the columns the import writes.
    store.update = [](RecipientALEInfo record, const std::vector<std::vector<bool>>& written) {
        return importRecALEFacade.updateALERecipientInfo(std::move(record), written.at(1), written.at(2));
    };
    store.tables = {lw::ale::EmployeeMainColumns(), lw::ale::EmployeeLineColumns(),
                    lw::ale::EmployeeCoveredColumns()};
    store.employer = [](int key, const std::string& name) { return ReadImportEmployer(key, true, name); };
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
    store.storedAbroad = [](bool* failed) {
        return importRecGENFacade.StoredKeysAbroad(selectedGENEmployers, failed);
    };
    store.merge = [](std::vector<RecipientGENInfo> records, bool* failed) {
        return importRecGENFacade.getRecipientConflicts1(std::move(records), 0, selectedGENEmployers, failed);
    };
    store.readInListOrder = [](std::vector<int> keys) {
        return recipientGENFacade.RecipientsInListOrder(std::move(keys), false);
    };
    store.list = [] { return recipientGENFacade.ListGENRecipients(selectedGENEmployers, "", 0, 0); };
    // All but the covered individuals are read and written whole: the steps
    // after the items read the sponsor's country.
    store.update = [](RecipientGENInfo record, const std::vector<std::vector<bool>>& written) {
        return importRecGENFacade.updateGENRecipientInfo(std::move(record), written.at(2));
    };
    store.tables = {lw::genstore::RecipientColumns(), lw::genstore::SponsorColumns(),
                    lw::genstore::CoveredColumns()};
    store.employer = [](int key, const std::string& name) { return ReadImportEmployer(key, false, name); };
    store.transaction = &importRecGENFacade;
    store.errorList = &genEmployeeImportErrorList;
    store.family = 0;
    store.completeText = std::move(completeText);
    return store;
}

} // namespace lw::import
