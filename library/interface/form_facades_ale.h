#pragma once
// The program's access to the Form 1094-C employers and their Form 1095-C
// employees stored in the open company database, one class per editor window.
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

// Form 1094-C employers.
class LW_API CompanyALEFrameClass {
public:
    CompanyALEFrameClass();
    CompanyALEFrameClass(const CompanyALEFrameClass& other);
    CompanyALEFrameClass& operator=(const CompanyALEFrameClass& other);
    ~CompanyALEFrameClass();

    // A copy of the current employer; reads nothing.
    CompanyALEInfo OnInitDialog();
    // Loads the employer of the key (a default record when there is none),
    // makes it current and returns a copy.
    CompanyALEInfo GetCompanyInfoToView(int key);
    // The editor's read and save (library/records/edited_record.h): the read
    // is that of GetCompanyInfoToView, and keeps what the stored rows held; the save is
    // refused while they hold anything else, as when another program saved
    // the employer meanwhile, and after a save keeps the rows as now stored.
    CompanyALEInfo GetCompanyInfoToEdit(int key);
    EditedSave UpdateEditedCompanyALEInfo(CompanyALEInfo record);
    // The new employer's key is `GetCompanyPK` afterwards.
    int AddCompanyALEInfo(CompanyALEInfo record);
    int UpdateCompanyALEInfo(CompanyALEInfo record);
    // Sets the printed mark of the employers of these forms that are still the
    // ones printed, and nothing else, all in one transaction
    // (CompanyDatabase1095::setPrinted); 1 when stored. `unmarked` gets the
    // keys of the forms not marked: their record was deleted, or shows
    // another name or SSN than the form.
    int SetPrinted(std::span<const PrintedForm> printed, UnmarkedForms& unmarked);
    // 0 also when the store refused because the employer still has employees.
    int DeleteCompanyInfo(CompanyALEInfo record);
    // 1 while the employer has employees, else 0.
    int DeleteCompanyInfo1(CompanyALEInfo record);
    std::vector<CompanyALEInfo> FillCompanyList(std::string nameFilter, int sortDirection);
    int GetCompanyListCount();
    // The highest employer key, -1 when there is none.
    int GetCompanyPK();

    // Fill the caller's layout from the stored layout of that form page.
    void Select1094CFields(std::span<WX_FORMAT> fields);
    void Select1094CFields1(std::span<WX_FORMAT> fields);
    void Select1094CFields2(std::span<WX_FORMAT> fields);
    void Select1095CFields(std::span<WX_FORMAT> fields);
    void Select1095CFields1(std::span<WX_FORMAT> fields);

private:
    CompanyALEInfo current_;
    StoredRows edited_;
};

// Form 1095-C employees.
class LW_API RecipientALEFrameClass {
public:
    RecipientALEFrameClass();
    RecipientALEFrameClass(const RecipientALEFrameClass& other);
    RecipientALEFrameClass& operator=(const RecipientALEFrameClass& other);
    ~RecipientALEFrameClass();

    RecipientALEInfo OnInitDialog();
    RecipientALEInfo GetRecipientInfoToView(int key);
    // The records of a list of keys, read one by one in list order, each as
    // GetRecipientInfoToView reads it (a key without a record gives one whose
    // key is below 0), with one statement per table for the whole list; the
    // record on view stays as it was. The reader lives within the open file.
    // Without `whole`, only what an import's update of the record reads: the employee's own row.
    std::function<RecipientALEInfo(int key)> RecipientsInListOrder(std::vector<int> keys, bool whole = true);
    // The employees of a list of keys, each with its key and the fields asked
    // for only (library/records/checked_fields.h), given to `each` in list
    // order as one record written over (a key without a record gives one
    // whose key is below 0).
    void RecipientChecksInListOrder(const std::vector<int>& keys, CheckedFields fields,
                                    const std::function<void(const RecipientALEInfo&)>& each);
    // The editor's read and save (library/records/edited_record.h): the read
    // is that of GetRecipientInfoToView, and keeps what the stored rows held; the save is
    // refused while they hold anything else, as when another program saved
    // the employee meanwhile, and after a save keeps the rows as now stored.
    RecipientALEInfo GetRecipientInfoToEdit(int key);
    EditedSave UpdateEditedRecipientALEInfo(RecipientALEInfo record);
    int AddRecipientALEInfo(RecipientALEInfo record);
    int UpdateRecipientALEInfo(RecipientALEInfo record);
    // Sets the printed mark of the employees of these forms that are still the
    // ones printed, and nothing else, all in one transaction
    // (CompanyDatabase1095::setPrinted); 1 when stored. `unmarked` gets the
    // keys of the forms not marked: their record was deleted, or shows
    // another name or SSN than the form.
    int SetPrinted(std::span<const PrintedForm> printed, UnmarkedForms& unmarked);
    // The rows a print job finds under the keys (CompanyDatabase1095::readPrintedRows).
    std::vector<PrintedRow> PrintedRows(std::span<const int> keys);
    // CompanyDatabase1095::largestPrintedSerial of these forms; none after an error.
    std::optional<std::int64_t> LargestPrintedSerial();
    int DeleteRecipientInfo(RecipientALEInfo record);
    // DeleteRecipientInfo of each key, in order, inside the caller's
    // transaction, each with a failure of its own: an employee the store
    // refuses stays as it was and its key is appended to `refused`, and the
    // others go. 1 when every key was tried, -1 when the transaction was lost
    // (none of it stays).
    int DeleteRecipientsApart(std::span<const int> keys, std::vector<int>& refused);
    std::vector<RecipientALEInfo> getALERecipients(int employerKey);
    std::vector<RecipientALEInfo> FillALERecipientList(std::vector<CompanyALEInfo> employers,
                                                       std::string nameFilter, int sortDirection,
                                                       int statusFilter);
    std::vector<RecipientALEInfo> FillALERecipientListPrior(std::vector<CompanyALEInfo> employers,
                                                            std::string nameFilter, int sortDirection,
                                                            int statusFilter);
    int GetRecipientListCount(int employerKey);
    // The highest employee key, -1 when there is none.
    int getALERecipientPK();
    // The employees of the first employer given, ascending, main rows only:
    // enough to step between keys. Empty when no employer is given.
    std::vector<RecipientALEInfo> nextALERecipient(std::vector<CompanyALEInfo> employers, int statusFilter);

    // What the lists show, read without the rest of each record: the list of
    // FillALERecipientList, and the employees nextALERecipient steps through.
    std::vector<RecipientListEntry> ListALERecipients(const std::vector<CompanyALEInfo>& employers,
                                                      const std::string& nameFilter, int sortDirection,
                                                      int statusFilter);
    std::vector<RecipientListEntry> StepALERecipients(const std::vector<CompanyALEInfo>& employers,
                                                      int statusFilter);

    // Starting a new year: whether the open prior-year file's employees of the
    // employer can be copied as a whole (1) or must be read one by one (0),
    // and the copy from the attached prior year (CreateDatabaseClass::
    // AttachPriorYear) to the employer of this database; the number of
    // employees copied, -1 after a failure.
    int HasPlainEmployeeKeys(int employerKey);
    int CopyPriorYearEmployees(int priorEmployerKey, int employerKey);

private:
    RecipientALEInfo current_;
    StoredRows edited_;
};
