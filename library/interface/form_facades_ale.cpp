/*
 * Two facades over the open company database, one for Form 1094-C employers and one for their
 * employees. Each method forwards one store call through Company() inside a guard from
 * facade_call.h, so no error escapes. Reads fall back to a default record, an empty list, 0 or -1,
 * and writes report 1 or 0. Each class keeps current_, the last record read for viewing, and
 * edited_, the stored rows read when an edit began. An edit must run GetXToEdit before
 * UpdateEditedX, which hands edited_ to updateEdited.
 */
#include "library/interface/form_facades_ale.h"

#include "library/interface/facade_call.h"

#include <utility>

using lw::facade::Company;
using lw::facade::Guarded;
using lw::facade::Run;
using lw::facade::Succeeded;
using lw::facade::SucceededEachApart;

// --- CompanyALEFrameClass -----------------------------------------------------

CompanyALEFrameClass::CompanyALEFrameClass() = default;
// The defaulted copies carry current_ and edited_ along, so a copy can finish an edit that the
// original started.
CompanyALEFrameClass::CompanyALEFrameClass(const CompanyALEFrameClass& other) = default;
CompanyALEFrameClass& CompanyALEFrameClass::operator=(const CompanyALEFrameClass& other) = default;
CompanyALEFrameClass::~CompanyALEFrameClass() = default;

CompanyALEInfo CompanyALEFrameClass::OnInitDialog()
{
    // Makes no store read: this is the record of the last GetCompanyInfoToView or
    // GetCompanyInfoToEdit, or a default record before either has run.
    return current_;
}

CompanyALEInfo CompanyALEFrameClass::GetCompanyInfoToView(int key)
{
    // When the read throws, current_ becomes a default record rather than keeping the one from
    // before.
    current_ = Guarded(CompanyALEInfo(), [&] { return Company().getCompanyALEInfo(key); });
    return current_;
}

CompanyALEInfo CompanyALEFrameClass::GetCompanyInfoToEdit(int key)
{
    // The rows first: a change saved between the two reads then refuses the
    // save instead of passing unseen.
    edited_ = Guarded(StoredRows(), [&] { return Company().readStoredRows(EditedKind::AleEmployer, key); });
    // This read also replaces current_.
    return GetCompanyInfoToView(key);
}

EditedSave CompanyALEFrameClass::UpdateEditedCompanyALEInfo(CompanyALEInfo record)
{
    return Guarded(EditedSave::NotSaved, [&] { return Company().updateEdited(std::move(record), edited_); });
}

int CompanyALEFrameClass::AddCompanyALEInfo(CompanyALEInfo record)
{
    // Succeeded turns a true store answer into 1, and a false one or an escaped error into 0.
    return Succeeded([&] { return Company().insertCompanyALEInfo(std::move(record)); });
}

int CompanyALEFrameClass::UpdateCompanyALEInfo(CompanyALEInfo record)
{
    return Succeeded([&] { return Company().updateCompanyALEInfo(std::move(record)); });
}

int CompanyALEFrameClass::SetPrinted(std::span<const PrintedForm> printed, UnmarkedForms& unmarked)
{
    // Cleared before the call, so an error that escapes setPrinted leaves no entries from an
    // earlier call.
    unmarked = {};
    return Succeeded([&] {
        return Company().setPrinted(CompanyDatabase1095::PrintedForms::Employers1094C, printed, unmarked);
    });
}

int CompanyALEFrameClass::DeleteCompanyInfo(CompanyALEInfo record)
{
    return Succeeded([&] { return Company().deleteALECompanyInfo(std::move(record)); });
}

int CompanyALEFrameClass::DeleteCompanyInfo1(CompanyALEInfo record)
{
    // The store's int is passed through as it comes, and an escaped error also gives 0.
    return Guarded(0, [&] { return Company().deleteALECompanyInfo1(std::move(record)); });
}

std::vector<CompanyALEInfo> CompanyALEFrameClass::FillCompanyList(std::string nameFilter, int sortDirection)
{
    return Guarded(std::vector<CompanyALEInfo>(), [&] {
        return Company().execCompanyALEListQuery(std::move(nameFilter), sortDirection, 0, 0);
    });
}

int CompanyALEFrameClass::GetCompanyListCount()
{
    // A count of 0 is also what a failed read gives.
    return Guarded(0, [] { return Company().GetCompanyALEListCount(); });
}

int CompanyALEFrameClass::GetCompanyPK()
{
    return Guarded(-1, [] { return Company().getCompanyALEPK(); });
}

void CompanyALEFrameClass::Select1094CFields(std::span<WX_FORMAT> fields)
{
    // Any error is dropped, and `fields` is left as far as the store got.
    Run([&] { Company().Select1094CFields(fields); });
}

void CompanyALEFrameClass::Select1094CFields1(std::span<WX_FORMAT> fields)
{
    Run([&] { Company().Select1094CFields1(fields); });
}

void CompanyALEFrameClass::Select1094CFields2(std::span<WX_FORMAT> fields)
{
    Run([&] { Company().Select1094CFields2(fields); });
}

void CompanyALEFrameClass::Select1095CFields(std::span<WX_FORMAT> fields)
{
    Run([&] { Company().Select1095CFields(fields); });
}

void CompanyALEFrameClass::Select1095CFields1(std::span<WX_FORMAT> fields)
{
    Run([&] { Company().Select1095CFields1(fields); });
}

// --- RecipientALEFrameClass ---------------------------------------------------

RecipientALEFrameClass::RecipientALEFrameClass() = default;
RecipientALEFrameClass::RecipientALEFrameClass(const RecipientALEFrameClass& other) = default;
RecipientALEFrameClass& RecipientALEFrameClass::operator=(const RecipientALEFrameClass& other) = default;
RecipientALEFrameClass::~RecipientALEFrameClass() = default;

RecipientALEInfo RecipientALEFrameClass::OnInitDialog()
{
    return current_;
}

RecipientALEInfo RecipientALEFrameClass::GetRecipientInfoToView(int key)
{
    current_ = Guarded(RecipientALEInfo(), [&] { return Company().getALERecipientInfo(key); });
    return current_;
}

// The bulk reader is opened first. Only if opening throws is each key read by itself through
// getALERecipientInfo. A read that throws gives a default record with a key below 0, so callers
// must check the key. Capturing `keys` by reference is sound because Guarded runs the open call
// before this returns.
std::function<RecipientALEInfo(int)> RecipientALEFrameClass::RecipientsInListOrder(std::vector<int> keys,
                                                                                   bool whole)
{
    return lw::facade::GuardedInListOrder<RecipientALEInfo>(
        [&] { return Company().readALERecipientsInListOrder(std::move(keys), whole); },
        [](int key) { return Company().getALERecipientInfo(key); });
}

void RecipientALEFrameClass::RecipientChecksInListOrder(
    const std::vector<int>& keys, CheckedFields fields,
    const std::function<void(const RecipientALEInfo&)>& each)
{
    // Rows already handed to `each` stay handed over when a later error stops the read, and
    // nothing reports that stop.
    lw::facade::Run([&] { Company().readALERecipientChecks(keys, fields, each); });
}

RecipientALEInfo RecipientALEFrameClass::GetRecipientInfoToEdit(int key)
{
    // The rows first: a change saved between the two reads then refuses the
    // save instead of passing unseen.
    edited_ = Guarded(StoredRows(), [&] { return Company().readStoredRows(EditedKind::AleEmployee, key); });
    return GetRecipientInfoToView(key);
}

EditedSave RecipientALEFrameClass::UpdateEditedRecipientALEInfo(RecipientALEInfo record)
{
    return Guarded(EditedSave::NotSaved, [&] { return Company().updateEdited(std::move(record), edited_); });
}

int RecipientALEFrameClass::AddRecipientALEInfo(RecipientALEInfo record)
{
    // Cleared first, so a last error read after a failed insert is not one left from an earlier
    // call.
    Company().clearLastError();
    return Succeeded([&] { return Company().insertALERecipientInfo(std::move(record)); });
}

int RecipientALEFrameClass::UpdateRecipientALEInfo(RecipientALEInfo record)
{
    return Succeeded([&] { return Company().updateALERecipientInfo(std::move(record)); });
}

int RecipientALEFrameClass::SetPrinted(std::span<const PrintedForm> printed, UnmarkedForms& unmarked)
{
    unmarked = {};
    return Succeeded([&] {
        return Company().setPrinted(CompanyDatabase1095::PrintedForms::Employees1095C, printed, unmarked);
    });
}

std::vector<PrintedRow> RecipientALEFrameClass::PrintedRows(std::span<const int> keys)
{
    return Guarded(std::vector<PrintedRow>(), [&] {
        return Company().readPrintedRows(CompanyDatabase1095::PrintedForms::Employees1095C, keys);
    });
}

// An escaped error also gives nullopt, the same as the store finding no serial.
std::optional<std::int64_t> RecipientALEFrameClass::LargestPrintedSerial()
{
    return Guarded(std::optional<std::int64_t>(), [&] {
        return Company().largestPrintedSerial(CompanyDatabase1095::PrintedForms::Employees1095C);
    });
}

int RecipientALEFrameClass::DeleteRecipientInfo(RecipientALEInfo record)
{
    return Succeeded([&] { return Company().deleteALERecipient(std::move(record)); });
}

// One record is reused and only its key changes. Refused keys are appended to `refused` in order,
// without clearing it first. Example: keys {1,2,3,4} where 3 is refused. The whole set fails,
// {1,2} is kept, {3,4} fails, {3} is refused and {4} is kept, so `refused` gets {3} and the answer
// is 1. The answer is -1 when the surrounding transaction was lost.
int RecipientALEFrameClass::DeleteRecipientsApart(std::span<const int> keys, std::vector<int>& refused)
{
    RecipientALEInfo record;
    auto deleteOne = [&record](int key) {
        record.setPK(key);
        return Company().deleteALERecipient(record);
    };
    return SucceededEachApart(keys, refused, deleteOne);
}

std::vector<RecipientALEInfo> RecipientALEFrameClass::getALERecipients(int employerKey)
{
    return Guarded(std::vector<RecipientALEInfo>(), [&] { return Company().getALERecipients(employerKey); });
}

std::vector<RecipientALEInfo>
RecipientALEFrameClass::FillALERecipientList(std::vector<CompanyALEInfo> employers, std::string nameFilter,
                                             int sortDirection, int statusFilter)
{
    return Guarded(std::vector<RecipientALEInfo>(), [&] {
        return Company().execRecipientALEListQuery(std::move(employers), std::move(nameFilter), sortDirection,
                                                   0, statusFilter);
    });
}

std::vector<RecipientALEInfo>
RecipientALEFrameClass::FillALERecipientListPrior(std::vector<CompanyALEInfo> employers,
                                                  std::string nameFilter, int sortDirection, int statusFilter)
{
    return Guarded(std::vector<RecipientALEInfo>(), [&] {
        return Company().execRecipientALEListQueryPrior(std::move(employers), std::move(nameFilter),
                                                        sortDirection, 0, statusFilter);
    });
}

int RecipientALEFrameClass::GetRecipientListCount(int employerKey)
{
    return Guarded(0, [&] { return Company().GetRecipientALEListCount(employerKey); });
}

int RecipientALEFrameClass::getALERecipientPK()
{
    return Guarded(-1, [] { return Company().getALERecipientPK(); });
}

std::vector<RecipientALEInfo> RecipientALEFrameClass::nextALERecipient(std::vector<CompanyALEInfo> employers,
                                                                       int statusFilter)
{
    // With no employers the store is never touched.
    if (employers.empty()) {
        return {};
    }
    // Only the first employer's key is used, with the other arguments fixed at 0 and 2.
    const int employerKey = employers.front().getPK();
    return Guarded(std::vector<RecipientALEInfo>(),
                   [&] { return Company().getRecipientInfo2(employerKey, 0, 2, statusFilter); });
}

std::vector<RecipientListEntry>
RecipientALEFrameClass::ListALERecipients(const std::vector<CompanyALEInfo>& employers,
                                          const std::string& nameFilter, int sortDirection, int statusFilter)
{
    return Guarded(std::vector<RecipientListEntry>(), [&] {
        // The employers go to the store as keys only, in list order.
        return Company().listALERecipientEntries(lw::facade::KeysOf(employers), nameFilter, sortDirection,
                                                 statusFilter);
    });
}

std::vector<RecipientListEntry>
RecipientALEFrameClass::StepALERecipients(const std::vector<CompanyALEInfo>& employers, int statusFilter)
{
    if (employers.empty()) {
        return {};
    }
    return Guarded(std::vector<RecipientListEntry>(), [&] {
        // No name filter and sort direction 0, for the first employer alone.
        return Company().listALERecipientEntries({employers.front().getPK()}, std::nullopt, 0, statusFilter);
    });
}

int RecipientALEFrameClass::HasPlainEmployeeKeys(int employerKey)
{
    // An escaped error gives 0, the same as a false answer.
    return Succeeded([&] { return Company().hasPlainEmployeeKeys(employerKey); });
}

int RecipientALEFrameClass::CopyPriorYearEmployees(int priorEmployerKey, int employerKey)
{
    // The store's value is returned unchanged, and -1 only when an error escaped.
    return Guarded(-1, [&] { return Company().copyPriorYearEmployees(priorEmployerKey, employerKey); });
}
