#pragma once
// The program's access to the Form 1094-B filers and their Form 1095-B
// recipients stored in the open company database, one class per editor window.
//
// Each class holds only its current record, the last one it loaded, and hands
// back copies of it. Records and lists cross the boundary by value. Nothing
// here throws: a store error comes back as the operation's failure value, and
// every add, update and delete answers 1 when the store succeeded, else 0.
// Sort direction is 0 ascending, 1 descending; the status filter is the list
// queries' code 0 to 10 (0: none).

#include "library/records/checked_fields.h"
#include "library/records/edited_record.h"
#include "library/records/lw_export.h"
#include "library/records/printed_form.h"
#include "library/records/recipient_list_entry.h"
#include "library/records/records.h"
#include "library/records/wx_format.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Form 1094-B filers.
class LW_API CompanyGENFrameClass {
public:
    CompanyGENFrameClass();
    CompanyGENFrameClass(const CompanyGENFrameClass& other);
    CompanyGENFrameClass& operator=(const CompanyGENFrameClass& other);
    ~CompanyGENFrameClass();

    // Loads the filer with key 0 (the first filer of a database), makes it
    // current and returns a copy.
    CompanyGENInfo OnInitDialog();
    CompanyGENInfo CompanytoViewInfo(int key);
    // The editor's read and save (library/records/edited_record.h): the read
    // is that of CompanytoViewInfo, and keeps what the stored rows held; the save is
    // refused while they hold anything else, as when another program saved
    // the filer meanwhile, and after a save keeps the rows as now stored.
    CompanyGENInfo CompanytoEditInfo(int key);
    EditedSave UpdateEditedCompanyInfo(CompanyGENInfo record);
    // The new filer's key, or -1 when the store failed.
    int AddCompanyInfo(CompanyGENInfo record);
    int UpdateCompanyInfo(CompanyGENInfo record);
    // 0 also when nothing was deleted because the filer still has recipients.
    int DeleteCompanyInfo(CompanyGENInfo record);
    // 1 while the filer has recipients, else 0.
    int DeleteCompanyInfo1(CompanyGENInfo record);
    std::vector<CompanyGENInfo> FillCompanyList(std::string nameFilter, int sortDirection);
    // Fills the caller's list with every filer and every 1094-C employer and
    // returns how many there are.
    int GetCompanyListCountInuse(std::vector<COMPANYLISTSTRUCT>& list);
    int GetCompanyListCount();
    // The highest filer key, -1 when there is none.
    int GetCompanyPK();

    void Select1094BFields(std::span<WX_FORMAT> fields);
    void Select1095BFields(std::span<WX_FORMAT> fields);
    void Select1095BFields1(std::span<WX_FORMAT> fields);

private:
    CompanyGENInfo current_;
    StoredRows edited_;
};

// Form 1095-B recipients.
class LW_API RecipientGENFrameClass {
public:
    RecipientGENFrameClass();
    RecipientGENFrameClass(const RecipientGENFrameClass& other);
    RecipientGENFrameClass& operator=(const RecipientGENFrameClass& other);
    ~RecipientGENFrameClass();

    RecipientGENInfo OnInitDialog();
    RecipientGENInfo GetRecipientInfoToView(int key);
    // The records of a list of keys, read one by one in list order, each as
    // GetRecipientInfoToView reads it (a key without a record gives one whose
    // key is below 0), with one statement per table for the whole list; the
    // record on view stays as it was. The reader lives within the open file.
    // Without `whole`, only what an import's update of the record reads: all but the covered individuals.
    std::function<RecipientGENInfo(int key)> RecipientsInListOrder(std::vector<int> keys, bool whole = true);
    // The recipients of a list of keys, each with its key and the fields asked
    // for only (library/records/checked_fields.h), given to `each` in list
    // order as one record written over (a key without a record gives one
    // whose key is below 0).
    void RecipientChecksInListOrder(const std::vector<int>& keys, CheckedFields fields,
                                    const std::function<void(const RecipientGENInfo&)>& each);
    // The editor's read and save (library/records/edited_record.h): the read
    // is that of GetRecipientInfoToView, and keeps what the stored rows held; the save is
    // refused while they hold anything else, as when another program saved
    // the recipient meanwhile, and after a save keeps the rows as now stored.
    RecipientGENInfo GetRecipientInfoToEdit(int key);
    EditedSave UpdateEditedRecipientGENInfo(RecipientGENInfo record);
    RecipientGENInfo GetnextGENRecipient(int key);
    // The first argument is not used.
    RecipientGENInfo GetpreviousGENRecipient(int unused, int key);
    int AddRecipientGENInfo(RecipientGENInfo record);
    int UpdateRecipientGENInfo(RecipientGENInfo record);
    // Sets the printed mark of the recipients of these forms that are still the
    // ones printed, and nothing else, all in one transaction
    // (CompanyDatabase1095::setPrinted); 1 when stored. `unmarked` gets the
    // keys of the forms not marked: their record was deleted, or shows
    // another name or SSN than the form.
    int SetPrinted(std::span<const PrintedForm> printed, UnmarkedForms& unmarked);
    // The rows a print job finds under the keys (CompanyDatabase1095::readPrintedRows).
    std::vector<PrintedRow> PrintedRows(std::span<const int> keys);
    // CompanyDatabase1095::largestPrintedSerial of these forms; none after an error.
    std::optional<std::int64_t> LargestPrintedSerial();
    int DeleteRecipientInfo(RecipientGENInfo record);
    // DeleteRecipientInfo of each key, in order, inside the caller's
    // transaction, each with a failure of its own: an employee the store
    // refuses stays as it was and its key is appended to `refused`, and the
    // others go. 1 when every key was tried, -1 when the transaction was lost
    // (none of it stays).
    int DeleteRecipientsApart(std::span<const int> keys, std::vector<int>& refused);
    std::vector<RecipientGENInfo> getGENRecipients(int filerKey);
    std::vector<RecipientGENInfo> FillGENRecipientList(std::vector<CompanyGENInfo> filers,
                                                       std::string nameFilter, int sortDirection,
                                                       int statusFilter);
    // As FillGENRecipientList, with the covered individuals and sponsor block.
    std::vector<RecipientGENInfo> FillGENRecipientListimportprior(std::vector<CompanyGENInfo> filers,
                                                                  std::string nameFilter, int sortDirection,
                                                                  int statusFilter);
    int GetRecipientListCount(int filerKey);
    // The highest recipient key, -1 when there is none.
    int getGENRecipientPK();
    // The recipients of the first filer given, ascending, main rows only.
    // Empty when no filer is given.
    std::vector<RecipientGENInfo> nextGENRecipient(std::vector<CompanyGENInfo> filers, int statusFilter);

    // What the lists show, read without the rest of each record: the list of
    // FillGENRecipientList, and the recipients nextGENRecipient steps through.
    std::vector<RecipientListEntry> ListGENRecipients(const std::vector<CompanyGENInfo>& filers,
                                                      const std::string& nameFilter, int sortDirection,
                                                      int statusFilter);
    std::vector<RecipientListEntry> StepGENRecipients(const std::vector<CompanyGENInfo>& filers,
                                                      int statusFilter);

    // Starting a new year: whether the open prior-year file's recipients of
    // the filer can be copied as a whole (1) or must be read one by one (0),
    // and the copy from the attached prior year (CreateDatabaseClass::
    // AttachPriorYear) to the filer of this database; the number of
    // recipients copied, -1 after a failure.
    int HasPlainRecipientKeys(int filerKey);
    int CopyPriorYearRecipients(int priorFilerKey, int filerKey);

private:
    RecipientGENInfo current_;
    StoredRows edited_;
};
