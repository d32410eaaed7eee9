/*
 * Connects the import screens to the company store: it starts, commits and rolls back the import
 * transaction, loads and saves the column lists chosen for each import kind, looks for conflicts
 * between imported and stored records, and writes imported records. Every store call goes through
 * Guarded, Run or Succeeded, so errors come back as empty results, 0, or a set failure flag
 * instead of exceptions. Updates without column masks run through a temporary frame class, which
 * leaves every window's current record unchanged; the masked updates call the store directly.
 */
#include "library/interface/import_facades.h"

#include "library/database/stored_numbers.h"
#include "library/interface/facade_call.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/import_transaction.h"

#include <utility>

using lw::facade::Company;
using lw::facade::CompanyImportTransaction;
using lw::facade::Guarded;
using lw::facade::Run;

namespace {

// Reads a saved column list through a store loader that fills the list given.
template <typename Load> std::vector<int> LoadColumns(Load&& load)
{
    std::vector<int> list;
    // Run swallows a loader error, so the list returned holds whatever the loader had put in
    // before it failed.
    Run([&] { load(list); });
    return list;
}

template <typename Save> std::vector<int> SaveColumns(std::vector<int> list, Save&& save)
{
    // The list given comes back unchanged whether or not the save stored it, so a failed save is
    // not visible to the caller.
    Run([&] { save(list); });
    return list;
}

// Runs a conflict merge; an error gives no conflicts and, when asked, says so.
template <typename Call> auto Merge(bool* failed, Call&& call) -> decltype(call())
{
    // Starts true and is cleared only after call returns, so a store error yields failed true and
    // an empty conflict list, while a run without error yields false.
    bool threw = true;
    auto conflicts = Guarded(decltype(call())(), [&] {
        auto result = call();
        threw = false;
        return result;
    });
    // failed may be null when the caller has no need to tell an error from having no conflicts.
    if (failed != nullptr) {
        *failed = threw;
    }
    return conflicts;
}

// Reads, through `read`, from the employees of the employers.
template <class Employer, class Read>
auto StoredKeys(lw::RecipientTable table, const std::vector<Employer>& employers, bool* failed, Read read)
{
    // The employer keys are collected in the order given and handed to read along with the
    // recipient table; read's result type, such as SsnKeys or a key list, becomes the return type.
    std::vector<int> keys;
    for (const Employer& employer : employers) {
        keys.push_back(employer.getPK());
    }
    return Merge(failed, [&] { return read(Company(), table, keys); });
}

} // namespace

int ImportTransactionFacade::Begintransaction()
{
    return CompanyImportTransaction().Begin(Company()) ? 1 : 0;
}

int ImportTransactionFacade::TryBegintransaction(int milliseconds)
{
    // Busy maps to kBusy, kept apart from 0 so the caller can tell it from a failure; Failed, and
    // any value the switch does not list, reach the final return of 0.
    switch (CompanyImportTransaction().TryBegin(Company(), milliseconds)) {
    case lw::facade::ImportTransaction::Started::Begun:
        return 1;
    case lw::facade::ImportTransaction::Started::Busy:
        return kBusy;
    case lw::facade::ImportTransaction::Started::Failed:
        break;
    }
    return 0;
}

int ImportTransactionFacade::Committransaction()
{
    if (CompanyImportTransaction().Commit()) {
        return 1;
    }
    // Kept as a failed store call keeps its reason, for the caller to show.
    const std::string& failure = CompanyImportTransaction().CommitFailure();
    // When no reason was recorded, nothing is shown, and the caller still gets 0.
    if (!failure.empty()) {
        Company().DatabaseError(-1, "Unable to save the changes.", failure, true, true);
    }
    return 0;
}

void ImportTransactionFacade::Rollbacktransaction()
{
    CompanyImportTransaction().Rollback();
}

// --- ImportCompGENclass -------------------------------------------------------

std::vector<int> ImportCompGENclass::SelectimportComplist(std::vector<int> /*list*/)
{
    // The argument is ignored; the saved list is loaded into a fresh vector.
    return LoadColumns([](std::vector<int>& list) { Company().SelectCompImportList(list); });
}

std::vector<int> ImportCompGENclass::InsertcompImportList(std::vector<int> list)
{
    return SaveColumns(std::move(list), [](const std::vector<int>& l) { Company().InsertCompImportList(l); });
}

std::vector<CompanyGENInfo> ImportCompGENclass::getCompanyconflicts(std::vector<CompanyGENInfo> imported)
{
    // An error gives an empty list, the same as having no conflicts; only the Merge path with
    // failed can tell these apart.
    return Guarded(std::vector<CompanyGENInfo>(),
                   [&] { return Company().getCompanyConflicts(std::move(imported), 0); });
}

int ImportCompGENclass::updatecompanyinfo(CompanyGENInfo record)
{
    // A temporary CompanyGENFrameClass performs the update and supplies the 1 or 0, so no window's
    // current record changes.
    return CompanyGENFrameClass().UpdateCompanyInfo(std::move(record));
}

// --- ImportCompALEclass -------------------------------------------------------

std::vector<int> ImportCompALEclass::SelectimportComplist()
{
    return LoadColumns([](std::vector<int>& list) { Company().SelectCompImportList1(list); });
}

std::vector<int> ImportCompALEclass::InsertcompImportList(std::vector<int> list)
{
    return SaveColumns(std::move(list),
                       [](const std::vector<int>& l) { Company().InsertCompImportList1(l); });
}

std::vector<CompanyALEInfo> ImportCompALEclass::getCompanyconflicts(std::vector<CompanyALEInfo> imported)
{
    return Guarded(std::vector<CompanyALEInfo>(),
                   [&] { return Company().getCompanyALEConflicts(std::move(imported), 1); });
}

int ImportCompALEclass::updatecompanyinfo(CompanyALEInfo record)
{
    return CompanyALEFrameClass().UpdateCompanyALEInfo(std::move(record));
}

// --- ImportRecGENclass --------------------------------------------------------

std::vector<int> ImportRecGENclass::SelectimportComplist2()
{
    return LoadColumns([](std::vector<int>& list) { Company().SelectCompImportList2(list); });
}

std::vector<int> ImportRecGENclass::InsertcompImportList2(std::vector<int> list)
{
    return SaveColumns(std::move(list),
                       [](const std::vector<int>& l) { Company().InsertCompImportList2(l); });
}

std::vector<RecipientGENInfo> ImportRecGENclass::getRecipientConflicts(std::vector<CompanyGENInfo> filers,
                                                                       std::vector<RecipientGENInfo> imported)
{
    return Guarded(std::vector<RecipientGENInfo>(), [&] {
        return Company().getRecipientConflicts(std::move(filers), std::move(imported), 0);
    });
}

std::vector<RecipientGENInfo>
ImportRecGENclass::getRecipientConflicts1(std::vector<RecipientGENInfo> imported, int unused,
                                          std::vector<CompanyGENInfo> filers, bool* failed)
{
    return Merge(failed, [&] {
        // unused is passed on to the store unchanged.
        return Company().getRecipientConflicts1(std::move(imported), unused, std::move(filers));
    });
}

SsnKeys ImportRecGENclass::StoredSsnKeys(const std::vector<CompanyGENInfo>& filers, bool* failed)
{
    // lw::ReadRecipientNumbers is the reader; StoredKeys supplies the filer keys and the Gen
    // table.
    return StoredKeys(lw::RecipientTable::Gen, filers, failed, lw::ReadRecipientNumbers);
}

std::vector<int> ImportRecGENclass::StoredKeysAbroad(const std::vector<CompanyGENInfo>& filers, bool* failed)
{
    return StoredKeys(lw::RecipientTable::Gen, filers, failed, lw::ReadRecipientKeysAbroad);
}

int ImportRecGENclass::updateGENRecipientInfo(RecipientGENInfo record)
{
    return RecipientGENFrameClass().UpdateRecipientGENInfo(std::move(record));
}

int ImportRecGENclass::updateGENRecipientInfo(RecipientGENInfo record,
                                              const std::vector<bool>& coveredColumns)
{
    // Goes straight to the store with the covered-individual column mask instead of through
    // RecipientGENFrameClass; Succeeded turns the outcome into 1 or 0.
    return lw::facade::Succeeded(
        [&] { return Company().updateGENRecipientInfo(std::move(record), coveredColumns); });
}

// --- ImportRecALEclass --------------------------------------------------------

std::vector<int> ImportRecALEclass::SelectimportComplist3()
{
    return LoadColumns([](std::vector<int>& list) { Company().SelectCompImportList3(list); });
}

std::vector<int> ImportRecALEclass::InsertcompImportList3(std::vector<int> list)
{
    return SaveColumns(std::move(list),
                       [](const std::vector<int>& l) { Company().InsertCompImportList3(l); });
}

std::vector<RecipientALEInfo>
ImportRecALEclass::getRecipientALEConflicts(std::vector<CompanyALEInfo> employers,
                                            std::vector<RecipientALEInfo> imported)
{
    return Guarded(std::vector<RecipientALEInfo>(), [&] {
        return Company().getRecipientALEConflicts(std::move(employers), std::move(imported), 1);
    });
}

std::vector<RecipientALEInfo>
ImportRecALEclass::getRecipientConflicts1(std::vector<RecipientALEInfo> imported, int unused,
                                          std::vector<CompanyALEInfo> employers, bool* failed)
{
    return Merge(failed, [&] {
        return Company().getRecipientConflicts1(std::move(imported), unused, std::move(employers));
    });
}

SsnKeys ImportRecALEclass::StoredSsnKeys(const std::vector<CompanyALEInfo>& employers, bool* failed)
{
    return StoredKeys(lw::RecipientTable::Ale, employers, failed, lw::ReadRecipientNumbers);
}

std::vector<int> ImportRecALEclass::StoredKeysAbroad(const std::vector<CompanyALEInfo>& employers,
                                                     bool* failed)
{
    // Same read as the Gen variant, against the Ale table and the employers' keys.
    return StoredKeys(lw::RecipientTable::Ale, employers, failed, lw::ReadRecipientKeysAbroad);
}

int ImportRecALEclass::updateALERecipientInfo(RecipientALEInfo record)
{
    return RecipientALEFrameClass().UpdateRecipientALEInfo(std::move(record));
}

int ImportRecALEclass::updateALERecipientInfo(RecipientALEInfo record, const std::vector<bool>& lineColumns,
                                              const std::vector<bool>& coveredColumns)
{
    // Both masks go to the store together in one call; Succeeded turns the outcome into 1 or 0.
    return lw::facade::Succeeded(
        [&] { return Company().updateALERecipientInfo(std::move(record), lineColumns, coveredColumns); });
}
