/*
 * Wraps the company store's 1094-B filer and 1095-B recipient operations for the editor windows,
 * passing every store call through Guarded, Succeeded or Run so that a failure becomes a fixed
 * value instead of an exception. Each class keeps current_, which every view read replaces, and
 * edited_, the stored rows captured by the edit read and handed to updateEdited on save; an edited
 * save therefore checks against whatever the last edit read captured. Writes go straight to the
 * store and leave current_ as it was.
 */
#include "library/interface/form_facades_gen.h"

#include "library/interface/facade_call.h"

#include <utility>

using lw::facade::Company;
using lw::facade::Guarded;
using lw::facade::Succeeded;
using lw::facade::SucceededEachApart;

// --- CompanyGENFrameClass -----------------------------------------------------

CompanyGENFrameClass::CompanyGENFrameClass() = default;
CompanyGENFrameClass::CompanyGENFrameClass(const CompanyGENFrameClass& other) = default;
CompanyGENFrameClass& CompanyGENFrameClass::operator=(const CompanyGENFrameClass& other) = default;
CompanyGENFrameClass::~CompanyGENFrameClass() = default;

CompanyGENInfo CompanyGENFrameClass::OnInitDialog()
{
    // Unlike the recipient window, this reads the store instead of returning current_, so a failed
    // read opens the window on a default-constructed filer.
    return CompanytoViewInfo(0);
}

CompanyGENInfo CompanyGENFrameClass::CompanytoViewInfo(int key)
{
    // current_ is overwritten even when the read fails: Guarded then yields a default
    // CompanyGENInfo, which becomes current and is returned, and the previous record is lost.
    current_ = Guarded(CompanyGENInfo(), [&] { return Company().getCompanyInfo(key); });
    return current_;
}

CompanyGENInfo CompanyGENFrameClass::CompanytoEditInfo(int key)
{
    // The rows first: a change saved between the two reads then refuses the
    // save instead of passing unseen.
    edited_ = Guarded(StoredRows(), [&] { return Company().readStoredRows(EditedKind::GenFiler, key); });
    return CompanytoViewInfo(key);
}

EditedSave CompanyGENFrameClass::UpdateEditedCompanyInfo(CompanyGENInfo record)
{
    // A store error also gives NotSaved. edited_ holds the rows of the last CompanytoEditInfo,
    // whichever filer that was, and is a default StoredRows before any such read.
    return Guarded(EditedSave::NotSaved, [&] { return Company().updateEdited(std::move(record), edited_); });
}

int CompanyGENFrameClass::AddCompanyInfo(CompanyGENInfo record)
{
    if (!Succeeded([&] { return Company().insertCompanyInfo(std::move(record)); })) {
        return -1;
    }
    // Once the insert succeeds, the new filer's key is read back as the highest filer key; if that
    // second read fails, the caller gets -1 although the filer was stored.
    return GetCompanyPK();
}

int CompanyGENFrameClass::UpdateCompanyInfo(CompanyGENInfo record)
{
    return Succeeded([&] { return Company().updateCompanyInfo(std::move(record)); });
}

int CompanyGENFrameClass::DeleteCompanyInfo(CompanyGENInfo record)
{
    return Succeeded([&] { return Company().deleteCompanyInfo(std::move(record)); });
}

int CompanyGENFrameClass::DeleteCompanyInfo1(CompanyGENInfo record)
{
    // A store error also answers 0, the same as a filer without recipients, so 0 alone does not
    // show that the filer can be deleted.
    return Guarded(0, [&] { return Company().deleteCompanyInfo1(std::move(record)); });
}

std::vector<CompanyGENInfo> CompanyGENFrameClass::FillCompanyList(std::string nameFilter, int sortDirection)
{
    // An error gives an empty list, which cannot be told apart from no filer matching the filter.
    return Guarded(std::vector<CompanyGENInfo>(),
                   [&] { return Company().execCompanyListQuery(std::move(nameFilter), sortDirection, 0); });
}

int CompanyGENFrameClass::GetCompanyListCountInuse(std::vector<COMPANYLISTSTRUCT>& list)
{
    // The list is not cleared here, so whatever the store put in it before an error stays, while
    // the count answers 0.
    return Guarded(0, [&] { return Company().GetCompanyList(list); });
}

int CompanyGENFrameClass::GetCompanyListCount()
{
    return Guarded(0, [] { return Company().GetCompanyGENListCount(); });
}

int CompanyGENFrameClass::GetCompanyPK()
{
    return Guarded(-1, [] { return Company().getGENCompanyPK(); });
}

void CompanyGENFrameClass::Select1094BFields(std::span<WX_FORMAT> fields)
{
    // Run discards errors: after a failure, fields holds whatever the store wrote before it, and
    // the caller is not told.
    lw::facade::Run([&] { Company().Select1094BFields(fields); });
}

void CompanyGENFrameClass::Select1095BFields(std::span<WX_FORMAT> fields)
{
    lw::facade::Run([&] { Company().Select1095BFields(fields); });
}

void CompanyGENFrameClass::Select1095BFields1(std::span<WX_FORMAT> fields)
{
    lw::facade::Run([&] { Company().Select1095BFields1(fields); });
}

// --- RecipientGENFrameClass ---------------------------------------------------

RecipientGENFrameClass::RecipientGENFrameClass() = default;
RecipientGENFrameClass::RecipientGENFrameClass(const RecipientGENFrameClass& other) = default;
RecipientGENFrameClass& RecipientGENFrameClass::operator=(const RecipientGENFrameClass& other) = default;
RecipientGENFrameClass::~RecipientGENFrameClass() = default;

RecipientGENInfo RecipientGENFrameClass::OnInitDialog()
{
    // This does no read: before the first view read it returns a default-constructed recipient.
    return current_;
}

RecipientGENInfo RecipientGENFrameClass::GetRecipientInfoToView(int key)
{
    current_ = Guarded(RecipientGENInfo(), [&] { return Company().getGENRecipientInfo(key); });
    return current_;
}

std::function<RecipientGENInfo(int)> RecipientGENFrameClass::RecipientsInListOrder(std::vector<int> keys,
                                                                                   bool whole)
{
    // GuardedInListOrder receives two readers: the batch reader for the whole key list, and a
    // single-key read that matches GetRecipientInfoToView's but never sets current_.
    return lw::facade::GuardedInListOrder<RecipientGENInfo>(
        [&] { return Company().readGENRecipientsInListOrder(std::move(keys), whole); },
        [](int key) { return Company().getGENRecipientInfo(key); });
}

void RecipientGENFrameClass::RecipientChecksInListOrder(
    const std::vector<int>& keys, CheckedFields fields,
    const std::function<void(const RecipientGENInfo&)>& each)
{
    // Run swallows errors, so each may already have received some records when a failure stops the
    // read, and the caller is not told.
    lw::facade::Run([&] { Company().readGENRecipientChecks(keys, fields, each); });
}

RecipientGENInfo RecipientGENFrameClass::GetRecipientInfoToEdit(int key)
{
    // The rows first: a change saved between the two reads then refuses the
    // save instead of passing unseen.
    edited_ = Guarded(StoredRows(), [&] { return Company().readStoredRows(EditedKind::GenRecipient, key); });
    return GetRecipientInfoToView(key);
}

EditedSave RecipientGENFrameClass::UpdateEditedRecipientGENInfo(RecipientGENInfo record)
{
    return Guarded(EditedSave::NotSaved, [&] { return Company().updateEdited(std::move(record), edited_); });
}

RecipientGENInfo RecipientGENFrameClass::GetnextGENRecipient(int key)
{
    // Stepping belongs to the caller, which passes the neighbouring key; this is a plain view read
    // that makes that recipient current.
    return GetRecipientInfoToView(key);
}

RecipientGENInfo RecipientGENFrameClass::GetpreviousGENRecipient(int /*unused*/, int key)
{
    return GetRecipientInfoToView(key);
}

int RecipientGENFrameClass::AddRecipientGENInfo(RecipientGENInfo record)
{
    // The store's last error is cleared first, so any error recorded afterwards comes from this
    // insert. No key is returned; getGENRecipientPK gives the highest key afterwards.
    Company().clearLastError();
    return Succeeded([&] { return Company().insertGENRecipientInfo(std::move(record)); });
}

int RecipientGENFrameClass::UpdateRecipientGENInfo(RecipientGENInfo record)
{
    return Succeeded([&] { return Company().updateGENRecipientInfo(std::move(record)); });
}

int RecipientGENFrameClass::SetPrinted(std::span<const PrintedForm> printed, UnmarkedForms& unmarked)
{
    // Emptied first, so no key from an earlier call remains, even when the store call fails before
    // writing any.
    unmarked = {};
    return Succeeded([&] {
        return Company().setPrinted(CompanyDatabase1095::PrintedForms::Recipients1095B, printed, unmarked);
    });
}

std::vector<PrintedRow> RecipientGENFrameClass::PrintedRows(std::span<const int> keys)
{
    return Guarded(std::vector<PrintedRow>(), [&] {
        return Company().readPrintedRows(CompanyDatabase1095::PrintedForms::Recipients1095B, keys);
    });
}

std::optional<std::int64_t> RecipientGENFrameClass::LargestPrintedSerial()
{
    // An error gives an empty optional, which the caller can tell apart from any stored serial.
    return Guarded(std::optional<std::int64_t>(), [&] {
        return Company().largestPrintedSerial(CompanyDatabase1095::PrintedForms::Recipients1095B);
    });
}

int RecipientGENFrameClass::DeleteRecipientInfo(RecipientGENInfo record)
{
    return Succeeded([&] { return Company().deleteGENRecipient(std::move(record)); });
}

int RecipientGENFrameClass::DeleteRecipientsApart(std::span<const int> keys, std::vector<int>& refused)
{
    RecipientGENInfo record;
    // One record is reused: only its key is set before each delete, so the store gets a record
    // whose other fields stay default-constructed.
    auto deleteOne = [&record](int key) {
        record.setPK(key);
        return Company().deleteGENRecipient(record);
    };
    return SucceededEachApart(keys, refused, deleteOne);
}

std::vector<RecipientGENInfo> RecipientGENFrameClass::getGENRecipients(int filerKey)
{
    return Guarded(std::vector<RecipientGENInfo>(), [&] { return Company().getGENRecipients(filerKey); });
}

std::vector<RecipientGENInfo> RecipientGENFrameClass::FillGENRecipientList(std::vector<CompanyGENInfo> filers,
                                                                           std::string nameFilter,
                                                                           int sortDirection,
                                                                           int statusFilter)
{
    return Guarded(std::vector<RecipientGENInfo>(), [&] {
        return Company().execRecipientGENListQuery(std::move(filers), std::move(nameFilter), sortDirection, 0,
                                                   statusFilter);
    });
}

std::vector<RecipientGENInfo> RecipientGENFrameClass::FillGENRecipientListimportprior(
    std::vector<CompanyGENInfo> filers, std::string nameFilter, int sortDirection, int statusFilter)
{
    return Guarded(std::vector<RecipientGENInfo>(), [&] {
        return Company().execRecipientGENListQueryimport(std::move(filers), std::move(nameFilter),
                                                         sortDirection, 0, statusFilter);
    });
}

int RecipientGENFrameClass::GetRecipientListCount(int filerKey)
{
    return Guarded(0, [&] { return Company().GetRecipientGENListCount(filerKey); });
}

int RecipientGENFrameClass::getGENRecipientPK()
{
    return Guarded(-1, [] { return Company().getGENRecipientPK(); });
}

std::vector<RecipientGENInfo> RecipientGENFrameClass::nextGENRecipient(std::vector<CompanyGENInfo> filers,
                                                                       int statusFilter)
{
    if (filers.empty()) {
        return {};
    }
    const int filerKey = filers.front().getPK();
    return Guarded(std::vector<RecipientGENInfo>(),
                   [&] { return Company().getRecipientInfo1(filerKey, 0, 1, statusFilter); });
}

std::vector<RecipientListEntry>
RecipientGENFrameClass::ListGENRecipients(const std::vector<CompanyGENInfo>& filers,
                                          const std::string& nameFilter, int sortDirection, int statusFilter)
{
    return Guarded(std::vector<RecipientListEntry>(), [&] {
        return Company().listGENRecipientEntries(lw::facade::KeysOf(filers), nameFilter, sortDirection,
                                                 statusFilter);
    });
}

std::vector<RecipientListEntry>
RecipientGENFrameClass::StepGENRecipients(const std::vector<CompanyGENInfo>& filers, int statusFilter)
{
    if (filers.empty()) {
        return {};
    }
    return Guarded(std::vector<RecipientListEntry>(), [&] {
        // Passes the first filer's key alone, no name filter and sort direction 0 (ascending), so
        // the steps cover every recipient of that filer that passes statusFilter.
        return Company().listGENRecipientEntries({filers.front().getPK()}, std::nullopt, 0, statusFilter);
    });
}

int RecipientGENFrameClass::HasPlainRecipientKeys(int filerKey)
{
    // Succeeded turns a store error into 0, so a failed check sends the caller down the one-by-one
    // path.
    return Succeeded([&] { return Company().hasPlainRecipientKeys(filerKey); });
}

int RecipientGENFrameClass::CopyPriorYearRecipients(int priorFilerKey, int filerKey)
{
    // Because failure is -1, an answer of 0 means the copy ran and found no recipients to copy.
    return Guarded(-1, [&] { return Company().copyPriorYearRecipients(priorFilerKey, filerKey); });
}
