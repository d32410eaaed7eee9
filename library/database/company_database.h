#pragma once
// The company database of one data file: opening, schema creation and
// migration, the `database` row, and every store operation on the file's
// tables. The class is large; its members are grouped below by table family,
// and each family lives in its own company_database_*.cpp file.
//
// Failure convention: a member that runs SQL catches the wrapper's errors,
// composes its failure text through DatabaseError and returns its failure
// value (false, -1, an empty text, record or list). Writes run inside a
// TransactionGuard, so a failure leaves nothing half written.

#include "library/database/lw_database.h"
#include "library/database/online_copy.h"
#include "library/records/checked_fields.h"
#include "library/records/content_stamp.h"
#include "library/records/edited_record.h"
#include "library/records/lw_export.h"
#include "library/records/printed_form.h"
#include "library/records/recipient_list_entry.h"
#include "library/records/records.h"
#include "library/records/wx_format.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lw {
struct StoredLayout; // one stored print layout, in the layout readers' file
struct BuiltInLogin;
class ColumnRewrites;
struct NewYearFamily; // what a new year copies of one form family, in its file
struct StoredNumbers; // the conflict checks' stored numbers, in their file
} // namespace lw
namespace lw::store {
struct Store;
class StatementCache;
class SqlText;
} // namespace lw::store
namespace lw::system {
class OpenFileMark;
} // namespace lw::system

class LW_API CompanyDatabase1095 : public lwDatabase {
public:
    // --- schema, migration, lifecycle and database row
    CompanyDatabase1095();
    ~CompanyDatabase1095() override;

    // Opens the file at `path` (creating it when missing), checks its schema
    // and, when `migrate` is true, brings it to the current version. A new file
    // gets the whole schema. Returns whether the object is ready; on failure
    // the object is left closed. Clears the current login and the transaction
    // depth. With `Deferred`, commits do not wait for the disk: for a copy
    // that is deleted after use, or flushed by the caller before it is put in
    // place.
    enum class Durability { EachCommit, Deferred };
    bool Init(const std::string& path, bool showErrors, bool migrate,
              Durability durability = Durability::EachCommit);
    // Closes the file; never fails. Clears the current login and the
    // transaction depth.
    void Close();
    bool IsReady() const { return ready_; }
    // Whether the path no longer leads to the file the object has open:
    // another program put another file in its place (a restore, a new year
    // started again) or removed it. What this object saves then goes to a
    // file nobody opens again, so the engine refuses it.
    bool fileReplaced() const;
    // Whether the file at `path` is the file this object has open, under
    // whatever name it has now.
    bool isOpenedFile(const std::string& path) const;

    // Whether changes to the file can be saved, as found by the last Init:
    // SQLite opens a file it may not write for reading only, and a folder in
    // which it cannot create its journal fails every save. Found at the open,
    // so that the program can say so then instead of at the first save.
    enum class WriteAccess { Writable, ReadOnlyFile, ReadOnlyFolder };
    WriteAccess writeAccess() const { return writeAccess_; }

    // The stamp of what the file holds now (content_stamp.h).
    CompanyContentStamp contentStamp();

    int GetVersion(bool showErrors);
    int GetInUseCount();
    void SetInUse(int value); // a negative value is stored as 0
    bool SetBackup(bool backup);
    bool IsBackup();
    // Records in a copy the path of the database it was copied from, so that
    // the day's automatic backup of one database is told from another's.
    bool SetBackupOrigin(const std::string& origin);
    // Runs `work` while this connection holds the file's shared lock, taken
    // as a read takes it (waiting for another program's write to end): no
    // program can commit to the file meanwhile, so it stays one saved state.
    // In write-ahead-log mode, where a reader's lock lets writers commit, the
    // writer's lock is held beside it. Nothing is written. False, `work` not
    // run, when no file is open, a transaction is under way or the lock was
    // not had.
    bool whileFileSteady(const std::function<void()>& work);
    // Writes what the open file holds into a new database file at `target`
    // through this connection (online_copy.h), asking `goOn` between its
    // steps; outside whileFileSteady it takes that lock for the copy. True
    // when the copy is whole; else `systemError`, when given, holds the
    // system's error of a failed step on the disk (0 when none failed).
    bool copyOpenFileTo(const std::string& target, const std::function<bool()>& goOn = {},
                        int* systemError = nullptr);
    // Puts the content of the database file at `from` in place of the open
    // file's, through this connection: SQLite holds the file whole while it
    // writes, waiting for other programs' readers and writers as a write
    // waits, and commits it at once or not at all. Outside any transaction.
    // A failure sets `systemError`, when given, as copyOpenFileTo does, and
    // `logModeLeft` as sqlite_detail::CopyFromFile does.
    lw::sqlite_detail::PageCopy replaceContentFrom(const std::string& from, const std::function<bool()>& goOn,
                                                   int* systemError = nullptr, bool* logModeLeft = nullptr);
    std::string GetName();
    bool SetName(std::string name);
    bool SetYear(int year);
    int GetYear();
    bool SetID(int id); // stores nothing
    int GetID();        // the table has no id column: always -1

    // Composes the failure text of an operation ("ERROR - " in front when the
    // object is ready and withPrefix is set, then two line breaks and the
    // detail when withDetail is set). The text is not shown; the last one is
    // kept for diagnostics.
    void DatabaseError(int code, std::string message, std::string detail, bool withDetail, bool withPrefix);
    const std::string& lastErrorText() const { return lastError_; }
    // The reason alone of the last failure that gave one (the store's own
    // words, "No key is left for a new employee: ..."); empty when it gave
    // none. A caller that shows it clears it before the operation.
    const std::string& lastErrorReason() const { return lastReason_; }
    // The system's error behind the last failure (sqlite_detail::SystemErrorOf:
    // ENOSPC for a full disk); 0 when it had none.
    int lastSystemError() const { return lastSystemError_; }
    void clearLastError()
    {
        lastError_.clear();
        lastReason_.clear();
        lastSystemError_ = 0;
    }

    // Keys of new rows, in every table below: one more than the largest
    // whole-number key from 0 to the largest int, which is what the key
    // lookups answer (-1 when there is none); other stored keys are passed
    // over (company_database_store_sql.h). When the largest key is already
    // the largest int, an add is refused: no key is left above it.

    // --- logins and users
    // Passwords are stored as salted hashes; an older scrambled or XOR-form
    // password is accepted and re-stored as a hash at its first good login.
    // Both checks read the name and password from the current login; a check
    // that fails resets the current login (no key, no administrator type).
    // "Default" is never accepted by validateLogin.
    bool validateLogin(bool requireAdmin);
    // On success sets the current login's name, key and type (-1 for NULL).
    bool getLoginInfo();
    bool hasNonDefaultLogin(bool requireAdmin, int excludePk);
    // The key of the login of that name, -1 when there is none.
    int getUserPKFromName(const std::string& name);
    // The largest login key, -1 for an empty table, 0 on failure.
    int getNewUserPK();
    // The writes answer whether they were stored.
    bool insertUserInfo(UserInfo info);
    void insertOldUserInfo(UserInfo info);
    // An empty password keeps the stored one.
    bool updateUserInfo(UserInfo info);
    bool deleteUser(int pk);
    // Records carry no password text.
    std::vector<UserInfo> getUsers();
    UserInfo getUserInfo(int pk);
    // True also when the check fails, so that the caller refuses the name.
    bool isNameTaken(const std::string& name);
    // Adds every login of the company database file at `sourcePath` except the
    // two built-in ones to this database, each with its password in the form
    // stored there (a hash, or an older form that its next login upgrades),
    // its type and font size; the file is only read. One transaction level:
    // false, and nothing added, when the file cannot be read or a login cannot
    // be stored.
    bool copyLoginsFrom(const std::string& sourcePath);
    // How a name and password fare against the logins of the company file
    // at `path`, read only (nothing of it is migrated, marked or stored
    // again), waiting `busyMs` at most for a program that writes it. The
    // current login is left as it is.
    enum class FileLogin { Unread, Refused, User, Administrator };
    static FileLogin loginOfFile(const std::string& path, const std::string& name,
                                 const std::string& password, int busyMs);

    // --- e-file transmitter row and bookkeeping
    EFileInfo getEFileInfo(int pk);
    // Saves the transmitter row (created with key 0 when missing).
    bool updateEFileInfo(EFileInfo info);
    // The setters below answer whether a row was written: false also when the
    // row they address does not exist.
    bool UpdateOrgRecipitId(const std::string& recipitId, int pk);
    bool UpdateFileName(int pk, const std::string& fileName);
    std::string getFileName(int pk);
    bool UpdateFilePath(int pk, const std::string& filePath);
    std::string getFilePath(int pk);
    bool UpdateFile_Size(int pk, int size);
    int getFile_Size(int pk);
    bool UpdateUUID(int pk, const std::string& uuid);
    std::string getUUID(int pk);
    std::string getRecipitId(int pk);
    bool UpdateSubmissionID_B(int pk, int id);
    bool UpdateRecordId_B(int pk, int id);
    int gettheRecordID(int pk);
    bool UpdateRec_RecordId_B(int pk, int employerPk, int id);
    bool UpdateRec_SubmissionID_B(int pk, int employerPk, int id);
    // Stores each filed form's record identifier and the file's submission
    // identifier in its recipient row, one UPDATE of both per row through a
    // statement prepared once; false at the first form whose row (key and
    // filer key) is not there. The caller's transaction makes it all or nothing.
    bool UpdateRec_FiledNumbers_B(std::span<const lw::FiledForm> forms, int submissionId);
    bool UpdateSubmissionID_C_1(int pk, int id);
    bool UpdateRecordId_C(int pk, int id);
    // The submission identifier of the employer's last authoritative Form
    // 1094-C, which a corrected Form 1094-C quotes.
    bool UpdateOrgSubmissionID_C(int pk, int id);
    int gettheRecordID1(int pk);
    bool UpdateRec_RecordId_C(int pk, int employerPk, int id);
    bool UpdateRec_SubmissionID_C_1(int pk, int employerPk, int id);
    // The same as UpdateRec_FiledNumbers_B for the employee rows of Forms 1095-C.
    bool UpdateRec_FiledNumbers_C(std::span<const lw::FiledForm> forms, int submissionId);
    int getRec_SubmissionID1(int pk, int employerPk);
    int getRec_RecordID1(int pk, int employerPk);
    // The files of committed e-files still to take their names, in the
    // order they were recorded. Recorded in the e-file's own transaction,
    // so that they are stored exactly when its numbering is.
    bool RecordPendingPlacements(std::span<const lw::PendingPlacement> files);
    // std::nullopt when they cannot be read.
    std::optional<std::vector<lw::PendingPlacement>> PendingPlacements();
    bool ForgetPendingPlacement(const std::string& temporary);

    // --- print-layout tables
    // Each fills the entries of the caller's array whose field number its
    // table holds, never past the layout's field count or the array's end.
    void Select1094BFields(std::span<WX_FORMAT> fields);
    void Select1094CFields(std::span<WX_FORMAT> fields);
    void Select1094CFields1(std::span<WX_FORMAT> fields);
    void Select1094CFields2(std::span<WX_FORMAT> fields);
    void Select1095BFields(std::span<WX_FORMAT> fields);
    void Select1095BFields1(std::span<WX_FORMAT> fields);
    void Select1095CFields(std::span<WX_FORMAT> fields);
    void Select1095CFields1(std::span<WX_FORMAT> fields);

    // --- status-flag resets
    void purgeGENStatusFlags();
    void purgeALEStatusFlags();
    void EFileCheckBoxes();

    // --- printed marks
    // The forms whose printed mark a print job sets: Forms 1094-C (employer
    // rows), Forms 1095-C (employee rows) and Forms 1095-B (recipient rows).
    enum class PrintedForms { Employers1094C, Employees1095C, Recipients1095B };
    // Sets the printed flag of the rows of these forms and nothing else, all
    // in one transaction level: a whole job's marks cost one commit, and every
    // other value stays as another user may have saved it while the job
    // printed. A form is marked only while its key holds the row printed (the
    // same serial, when the form has one) showing the names and SSN printed:
    // a form whose row is gone (deleted, perhaps with another added under the
    // freed key) is listed in `unmarked.deleted`, one whose row shows another
    // name or SSN in `unmarked.changed`, each in the order given. False after
    // an error, and then no mark is stored and none is listed.
    bool setPrinted(PrintedForms forms, std::span<const PrintedForm> printed, UnmarkedForms& unmarked);
    // The rows of the Forms 1095-C employees or Forms 1095-B recipients of
    // the keys, as a print job finds them: each key's own row, its serial and
    // names, all read together in list order; a key that holds no row is left
    // out. None after an error.
    std::vector<PrintedRow> readPrintedRows(PrintedForms forms, std::span<const int> keys);
    // The largest serial a row of these forms' table has had: a row added
    // later by the stores gets a larger one. None after an error: a job
    // that cannot tell which rows held their keys as it began prints none.
    std::optional<std::int64_t> largestPrintedSerial(PrintedForms forms);

    // --- 1094-B/1095-B store
    // Form 1094-B filers: companies_B with its issuer row in Companies_B_Issuer.
    // Keys are one more than the largest key (0 in an empty table); the
    // lookups answer -1 for an empty table and 0 when they fail.
    int getGENCompanyPK();
    int getIssuerPK();
    CompanyGENInfo getCompanyInfo(int key);
    // Stores the filer and its issuer row under new keys, together or not at all.
    // The writes answer whether they were stored; a filer kept because it has
    // recipients counts as not deleted.
    bool insertCompanyInfo(CompanyGENInfo record);
    void InsertIssuerDetails(CompanyGENInfo* record, int filerKey);
    // Rewrites the filer getPK and its issuer row (created when missing).
    bool updateCompanyInfo(CompanyGENInfo record);
    // Rewrites the filer's texts without trailing spaces; lets SQL errors pass.
    void RemoveSpace_GenCompany(CompanyGENInfo* record);
    std::vector<CompanyGENInfo> execCompanyListQuery(std::string pattern, int direction, int unused);
    // The 1094-B filers, else the 1094-C employers; the count, -1 on failure.
    int GetCompanyList(std::vector<COMPANYLISTSTRUCT>& list);
    // Deletes a filer without recipients, with its issuer row.
    bool deleteCompanyInfo(CompanyGENInfo record);
    // 1 when the filer has recipients, else 0.
    int deleteCompanyInfo1(CompanyGENInfo record);
    int GetCompanyGENListCount();

    // Form 1095-B recipients: recipient_B_1 with recipient_B_2 (covered
    // individuals) and recipient_B_3 (sponsor) linked by recipient_B_1_FK.
    int getGENRecipientPK();
    int getGENRecipientPK_1();
    int getGENRecipientPK_2();
    RecipientGENInfo getRecipientInfo(int key);
    RecipientGENInfo getGENRecipientInfo(int key);
    // The recipients of a list of keys, read one by one in list order, each as
    // getGENRecipientInfo reads it, with one statement per table for the whole
    // list; a key asked out of turn is read alone. The reader holds its
    // statements on this connection until the last key is read or it goes.
    // Without `whole`, the covered individuals are left unread and empty.
    std::function<RecipientGENInfo(int key)> readGENRecipientsInListOrder(std::vector<int> keys,
                                                                          bool whole = true);
    // The recipients of a list of keys as readALERecipientChecks gives the
    // employees: the key and the fields asked for (for Completeness the
    // names, tax ID, date of birth, address, error and self-insured marks;
    // for Sponsor the sponsor's name and mark, read by the recipient's key
    // from its sponsor row).
    void readGENRecipientChecks(const std::vector<int>& keys, CheckedFields fields,
                                const std::function<void(const RecipientGENInfo&)>& each);
    std::vector<RecipientGENInfo> getGENRecipients(int filerKey);
    // One at a time, the recipients getGENRecipients reads: first the keys
    // in its order, `read` told the number read after each (false stops the
    // read, which then answers false); then each recipient whole by its key,
    // false when no row holds it. A key that is not a whole number, and any
    // other failure, throws the wrapper's error.
    bool readGENRecipientKeys(int filerKey, std::vector<int>& keys,
                              const std::function<bool(std::size_t)>& read);
    bool readGENRecipient(int key, RecipientGENInfo& record);
    // The filer's recipients (recipient_B_1 fields), filtered and sorted.
    std::vector<RecipientGENInfo> getRecipientInfo1(int filerKey, int direction, int unused, int statusCode);
    bool FillRecipient(RecipientGENInfo& record, CppSQLite3Query& query);
    bool FillRecipient1(RecipientGENInfo& record, CppSQLite3Query& query);
    bool FillRecipient2(RecipientGENInfo& record, CppSQLite3Query& query);
    std::vector<RecipientGENInfo> execRecipientGENListQuery(std::vector<CompanyGENInfo> filers,
                                                            std::string pattern, int direction, int unused,
                                                            int statusCode);
    std::vector<RecipientGENInfo> execRecipientGENListQueryimport(std::vector<CompanyGENInfo> filers,
                                                                  std::string pattern, int direction,
                                                                  int unused, int statusCode);
    bool deleteGENRecipient(RecipientGENInfo record);
    int GetRecipientGENListCount(int filerKey);
    // Each write takes one transaction level of its own: its rows, trimming
    // pass included, are stored together or not at all.
    bool insertGENRecipientInfo(RecipientGENInfo record);
    void insertGENRecipientInfo_1(RecipientGENInfo* record, int recipientKey);
    void insertGENRecipientInfo_2(RecipientGENInfo* record, int recipientKey);
    void insertGENRecipientInfo_import(RecipientGENInfo record);
    bool updateGENRecipientInfo(RecipientGENInfo record);
    // The same, but the covered individuals' row only in the columns that the
    // mask marks (by their position in lw::genstore::CoveredColumns()).
    bool updateGENRecipientInfo(RecipientGENInfo record, const std::vector<bool>& coveredColumns);
    void updateGENRecipientInfo_1(RecipientGENInfo* record);
    void updateGENRecipientInfo_2(RecipientGENInfo* record);
    // Rewrites the recipient's texts without trailing spaces; lets SQL errors pass.
    void RemoveSpace_GenRecipient(RecipientGENInfo* record);

    // --- 1094-C employer store
    // Keys: the largest key of companies_C_1, _C_2 or _C_3; -1 for an empty table, 0 after an error.
    int getCompanyALEPK();
    int getCompanyALEPK_1();
    int getCompanyALEPK_2();
    // One employer with its Part III and Part IV rows; PK -1 when the key is not stored.
    CompanyALEInfo getCompanyALEInfo(int pk);
    // Part III (companies_C_2) and Part IV (companies_C_3) of an employer into the record.
    bool getCompanyALEInfo_1(CompanyALEInfo* info, int employerKey);
    bool getCompanyALEInfo_2(CompanyALEInfo* info, int employerKey);
    // A new employer under the next key, its three rows stored together or not at
    // at all; the new key is getCompanyALEPK() afterwards.
    bool insertCompanyALEInfo(CompanyALEInfo info);
    // Rewrites the three rows of the employer getPK() names.
    bool updateCompanyALEInfo(CompanyALEInfo info);
    // Rewrites the stored texts of the employer's three rows without trailing blanks.
    bool RemoveSpace_ALECompany(CompanyALEInfo* info);
    bool insertCompanyALEInfo_1(CompanyALEInfo* info, int employerKey);
    bool insertCompanyALEInfo_2(CompanyALEInfo* info, int employerKey);
    bool updateCompanyALEInfo_1(CompanyALEInfo* info);
    bool updateCompanyALEInfo_2(CompanyALEInfo* info);
    // Employers whose name matches the pattern and the status filter, by name;
    // the third argument is not read.
    std::vector<CompanyALEInfo> execCompanyALEListQuery(std::string name, int sortDirection, int unused,
                                                        int statusFilter);
    int GetCompanyALEListCount();
    // The employer's employees whose form was printed.
    int getNumberofALEEmployee(int employerKey);
    // 1 when the employer still has employees, else 0; deletes nothing.
    int deleteALECompanyInfo1(CompanyALEInfo info);
    // Deletes the employer with its Part III and Part IV rows; refused, with a
    // message, while employees remain.
    bool deleteALECompanyInfo(CompanyALEInfo info);

    // --- 1095-C employee store
    // Keys: the largest key of recipient_C_1, _C_2 or _C_3; -1 for an empty table, 0 after an error.
    int getALERecipientPK();
    int getALERecipientPK_1();
    int getALERecipientPK_2();
    // One employee with its lines 14 to 17 and covered individuals; the empty
    // record (PK -1) when the key is not stored.
    RecipientALEInfo getALERecipientInfo(int pk);
    // The employees of a list of keys, read one by one in list order, each as
    // getALERecipientInfo reads it (as readGENRecipientsInListOrder); without
    // `whole` only the employee's own row is read, the rest left empty.
    std::function<RecipientALEInfo(int key)> readALERecipientsInListOrder(std::vector<int> keys,
                                                                          bool whole = true);
    // The employees of a list of keys in list order, with one statement: for
    // each key `each` gets one record, written over for every key, holding
    // the employee's key and the fields asked for (for Completeness the
    // names, SSN, address and error mark) as its own row holds them, every
    // other field as a new record has it; for a key without a row, the empty
    // record (key -1). What reading it whole would cost per employee (a
    // record of every field, every column) is left out, so that checking
    // thousands of employees costs about what reading those columns does.
    void readALERecipientChecks(const std::vector<int>& keys, CheckedFields fields,
                                const std::function<void(const RecipientALEInfo&)>& each);
    // Fill the record from the cursor's current row of recipient_C_1, _C_2 or _C_3.
    bool FillALERecipient(RecipientALEInfo& info, CppSQLite3Query& query);
    bool FillALERecipient_1(RecipientALEInfo& info, CppSQLite3Query& query);
    bool FillALERecipient2(RecipientALEInfo& info, CppSQLite3Query& query);
    // A new employee under the next key, its three rows stored together or not
    // at all; the new key is getALERecipientPK() afterwards.
    bool insertALERecipientInfo(RecipientALEInfo info);
    // Rewrites the three rows of the employee getPK() and getCompany_FK() name.
    bool updateALERecipientInfo(RecipientALEInfo info);
    // The same, but the two child rows only in the columns that the masks mark
    // (by their position in lw::ale::EmployeeLineColumns() and
    // EmployeeCoveredColumns()).
    bool updateALERecipientInfo(RecipientALEInfo info, const std::vector<bool>& lineColumns,
                                const std::vector<bool>& coveredColumns);
    // Rewrites the stored texts of the employee's three rows without trailing blanks.
    bool RemoveSpace_ALERecipient(RecipientALEInfo* info);
    bool insertALERecipientInfo_1(RecipientALEInfo* info, int employeeKey);
    bool insertALERecipientInfo_2(RecipientALEInfo* info, int employeeKey);
    bool updateALERecipientInfo_1(RecipientALEInfo* info);
    bool updateALERecipientInfo_2(RecipientALEInfo* info);
    // Full employees of the employers, filtered by name pattern (last, first or
    // middle name) and status, by last then first name; the fourth argument is not read.
    std::vector<RecipientALEInfo> execRecipientALEListQuery(std::vector<CompanyALEInfo> employers,
                                                            std::string name, int sortDirection, int unused,
                                                            int statusFilter);
    std::vector<RecipientALEInfo> execRecipientALEListQueryPrior(std::vector<CompanyALEInfo> employers,
                                                                 std::string name, int sortDirection,
                                                                 int unused, int statusFilter);
    // Every employee of the employer, full records, in table order.
    std::vector<RecipientALEInfo> getALERecipients(int employerKey);
    // The same one at a time, as readGENRecipientKeys and readGENRecipient
    // do; `count` is the number of the employer's employees, on which the
    // child rows read with each depend as in getALERecipients.
    bool readALEEmployeeKeys(int employerKey, std::vector<int>& keys,
                             const std::function<bool(std::size_t)>& read);
    bool readALEEmployee(int key, int employerKey, std::size_t count, RecipientALEInfo& record);
    // The navigation list: recipient_C_1 fields only, filtered and sorted.
    std::vector<RecipientALEInfo> getRecipientInfo2(int employerKey, int sortDirection, int unused,
                                                    int statusFilter);
    int GetRecipientALEListCount(int employerKey);
    // Deletes the employee's three rows.
    bool deleteALERecipient(RecipientALEInfo info);

    // --- records an editor read and saves back (both families)
    // The stored rows of the record of that kind and key as they are now; an
    // empty StoredRows (key -1) when they cannot be read. An editor reads
    // them before the record itself, so that a change saved between the two
    // reads refuses its save instead of passing unseen.
    StoredRows readStoredRows(EditedKind kind, int key);
    // The update of an edited record (that kind's update above), in one
    // transaction level that first compares the record's stored rows with
    // `asRead`: when they differ, another program saved the record since the
    // editor read it, and nothing is written. After a save `asRead` holds
    // the rows as now stored, so the editor's next save of its own change
    // goes through. A record no longer stored is not saved, nor one whose
    // rows were not read for its key (the read failed): a save that cannot
    // be compared is refused.
    EditedSave updateEdited(RecipientALEInfo info, StoredRows& asRead);
    EditedSave updateEdited(CompanyALEInfo info, StoredRows& asRead);
    EditedSave updateEdited(RecipientGENInfo info, StoredRows& asRead);
    EditedSave updateEdited(CompanyGENInfo info, StoredRows& asRead);

    // --- starting a new year from a prior-year file
    // Whether the employer's employees and every line and covered-individual
    // row are linked by whole-number keys within the range of an int, so that
    // copyPriorYearEmployees stores what reading and storing each employee
    // would. Asked of the prior-year file while it is the open one.
    bool hasPlainEmployeeKeys(int employerKey);
    // The same of a Form 1094-B filer's recipients and every covered-individual
    // and sponsor row, for copyPriorYearRecipients.
    bool hasPlainRecipientKeys(int filerKey);
    // Attaches the company file at `path`, to be read only, as the prior year
    // of the copy below; outside any transaction. Detaching never fails.
    bool attachPriorYear(const std::string& path);
    void detachPriorYear();
    // Copies the employees of the attached prior year's employer
    // `priorEmployerKey`, with their lines and covered individuals, to the
    // employer `employerKey` of this database, under new keys in the order of
    // the employer's list, as the new year starts them: not printed, corrected
    // or voided, and "US" for an empty country. One transaction level; the
    // number copied, -1 after a failure (nothing copied).
    int copyPriorYearEmployees(int priorEmployerKey, int employerKey);
    // The same for the Form 1095-B recipients of a filer, with their covered
    // individuals and sponsor: not printed, corrected or voided, "US" for an
    // empty country of the recipient or of its sponsor.
    int copyPriorYearRecipients(int priorFilerKey, int filerKey);

    // --- the employee lists as the program shows them (both families)
    // Key, employer key and names of the employees of the employers that pass
    // the name pattern (when given: last, first or middle name) and the status
    // filter, sorted by last then first name. The Form 1095-C list holds the
    // rows of each employer in turn; the Form 1095-B list sorts all filers'
    // rows together. After a failure: the entries read so far.
    std::vector<RecipientListEntry> listALERecipientEntries(const std::vector<int>& employerKeys,
                                                            const std::optional<std::string>& name,
                                                            int sortDirection, int statusFilter);
    std::vector<RecipientListEntry> listGENRecipientEntries(const std::vector<int>& filerKeys,
                                                            const std::optional<std::string>& name,
                                                            int sortDirection, int statusFilter);

    // --- saved import columns and import conflicts
    // The user's column order of each import kind: entry i is the number of
    // the importable field that column i of the import file holds. One table
    // per kind: importFields (1094-B filers), importFields1 (1094-C
    // employers), importFields2 (1095-B recipients), importFields3 (1095-C
    // employees). A save replaces the kind's whole list, all or nothing.
    void InsertCompImportList(const std::vector<int>& list);
    void InsertCompImportList1(const std::vector<int>& list);
    void InsertCompImportList2(const std::vector<int>& list);
    void InsertCompImportList3(const std::vector<int>& list);
    // A load empties `list` and fills it in column order. The list ends before
    // the first stored value that is NULL or no field number of the kind (see
    // the field counts below); on a read failure it holds what was read.
    std::vector<int> SelectCompImportList(std::vector<int>& list);
    std::vector<int> SelectCompImportList1(std::vector<int>& list);
    void SelectCompImportList2(std::vector<int>& list);
    void SelectCompImportList3(std::vector<int>& list);
    // How many importable fields each kind's import dialog offers; a saved
    // field number is valid from 0 to the count minus 1.
    static constexpr int kCompGENImportFieldCount = 20;
    static constexpr int kCompALEImportFieldCount = 153;
    static constexpr int kRecipientGENImportFieldCount = 337;
    static constexpr int kRecipientALEImportFieldCount = 299;

    // Import conflicts: stores every imported record whose identifying number
    // (EIN of a filer or employer, SSN of a recipient or employee) belongs to
    // no stored record, and returns the others instead, one copy per stored
    // record with the same number, carrying that stored record's key. Numbers
    // are compared by their digits alone ("123-45-6789" equals "123456789");
    // a number without digits never matches. Recipients and employees are
    // compared with those of the given employers only. The int argument is not
    // read.
    // The inserts form one transaction. When the stored records cannot be
    // read, or an insert fails, the wrapper's error is thrown and nothing of
    // the batch is stored (the insert's own failure text is lastErrorText()).
    std::vector<CompanyGENInfo> getCompanyConflicts(std::vector<CompanyGENInfo> records, int unused);
    std::vector<RecipientGENInfo> getRecipientConflicts(std::vector<CompanyGENInfo> employers,
                                                        std::vector<RecipientGENInfo> records, int unused);
    std::vector<RecipientGENInfo> getRecipientConflicts1(std::vector<RecipientGENInfo> records, int unused,
                                                         std::vector<CompanyGENInfo> employers);
    std::vector<CompanyALEInfo> getCompanyALEConflicts(std::vector<CompanyALEInfo> records, int unused);
    std::vector<RecipientALEInfo> getRecipientALEConflicts(std::vector<CompanyALEInfo> employers,
                                                           std::vector<RecipientALEInfo> records, int unused);
    std::vector<RecipientALEInfo> getRecipientConflicts1(std::vector<RecipientALEInfo> records, int unused,
                                                         std::vector<CompanyALEInfo> employers);

    // --- data repairs and code migrations
    // Passes over every stored record that bring values written by older
    // versions into the form the editors expect. Each pass reads only columns
    // that every file from version 14 on has, runs in one transaction level,
    // and lets an error of its SQL pass as CppSQLite3Exception (the pass then
    // stores nothing). Running a pass twice changes nothing more.
    //
    // Clears every corrected flag of the 1094-C employers and every void and
    // corrected flag of both recipient kinds, table by table, where at least
    // one row holds 1.
    void VoidCorrectedCheckBox();
    // Rewrite each state text into the form of the built-in state list
    // ("Alabama-AL") when it equals, in any letter case, an entry's code, its
    // name or the whole entry; an empty state becomes "None"; any other text
    // stays as stored.
    void StateName_GenCompany();   // filers and their issuers
    void StateName_AleCompany();   // employers and their designated entities
    void StateName_GenRecipient(); // recipients and their sponsors
    void StateName_AleRecipient(); // employees
    void StateName_Tranmitter();   // the transmitter row
    // Store "US" wherever the same records hold an empty country.
    void countryName_GenCompany();
    void countryName_AleCompany();
    void countryName_GenRecipient();
    void countryName_AleRecipient();
    // The Form 1095-C line 14 and line 16 codes of every employee, for all 12
    // months and each month: an empty code becomes "None"; ...
    void offercoverage_1095c();
    // ... a code of exactly "None" becomes empty; ...
    void offercoverage_1095c_import_prior();
    // ... an empty monthly line 14 code becomes "1H" (the line 16 codes and the
    // all-12-months line 14 code stay).
    void offercoverage14Box_1095c_import_prior();

private:
    // Adds to the table of pending e-file placements the columns later
    // versions keep that the table lacks.
    void AddPlacementColumns();
    // Whether that table has the column.
    bool PlacementColumn(const char* name);

    // --- schema, migration, lifecycle and database row

    // Brings the file to the current version in one transaction; with create
    // the chain starts at step 0 on an empty file. A file whose stored version
    // is no version or whose tables are not those of its version is refused
    // unchanged, with a message. Throws Exceptions code 7.
    void update(bool create);
    // The stored version as a whole 64-bit number; -1 without a row or when
    // the value is not an integer.
    std::int64_t readStoredVersion();
    // Refuses (Exceptions code 7, with a message naming the file and the table
    // or column) a file whose tables and columns are not those of the version
    // it states. A file of a newer edition is not looked at.
    void requireSchemaOfStoredVersion();
    // Tries a change to the open file and rolls it back: the file is left as
    // it was, and SQLite has had to write to it and create its journal.
    WriteAccess probeWriteAccess();
    // Runs a write of the file's own marks (the in-use and backup marks, a
    // login's password stored in its newer form), which no list or form shows:
    // the rows it changes are left out of the contents stamp, so that a list
    // read before it is still taken as what the file holds.
    void writeOwnMark(const std::function<void()>& write);
    // Throws Exceptions code 17 or 18 unless the file has a `database` row
    // whose version is above 0.
    void verifySchema();
    // One migration step and its version write, inside the chain's
    // transaction. The step's column fills and data repairs are gathered in
    // `rewrites`, which the chain runs at its end; a step that reads or
    // rebuilds a table itself runs that table's gathered rewrites first.
    void runMigrationStep(int step, lw::ColumnRewrites& rewrites);
    void createTablesOfStep(int step);
    // Adds the step's columns and gathers the fills of existing rows.
    void addColumnsOfStep(int step, lw::ColumnRewrites& rewrites);
    void createIndexesOfStep(int step);
    // Adds the indexes that every open for writing makes sure of (a file of
    // the current version only); a file that cannot take them opens anyway.
    void createIndexesAtOpen();
    void fillNewFile();
    // The two built-in logins; a missing setting is reported and thrown.
    std::vector<lw::BuiltInLogin> builtInLoginsOrRefuse();
    void rebuildCompaniesB(lw::ColumnRewrites& rewrites);
    void checkTransmitterColumns(lw::ColumnRewrites& rewrites);
    // Adds one column of the current schema to its table and fills existing rows.
    void addColumn(const std::string& table, const std::string& column);
    bool hasColumn(const std::string& table, const std::string& column);
    // Gathers the flag reset of migration step 10 and the data repairs of
    // steps 14 to 17 (16 after the step's columns are added). An error of
    // their own SQL fails the chain.
    void runDataRepairs(int step, lw::ColumnRewrites& rewrites);

    // Runs `work` under the failure convention: a wrapper error composes
    // `failure` with the error's text through DatabaseError and gives
    // `failValue`.
    template <typename T, typename Work> T attempt(const char* failure, T failValue, Work work)
    {
        try {
            return work();
        } catch (const CppSQLite3Exception& error) {
            reportError(failure, error);
            return failValue;
        }
    }
    template <typename Work> void attempt(const char* failure, Work work)
    {
        try {
            work();
        } catch (const CppSQLite3Exception& error) {
            reportError(failure, error);
        }
    }
    void reportError(const char* failure, const CppSQLite3Exception& error);

    // --- logins and users
    // Replaces an older stored password form by a hash of the typed password.
    void upgradeStoredPassword(int pk, const std::string& stored, const std::string& typed);
    bool insertLogin(const UserInfo& info, const char* failure);

    // --- e-file transmitter row and bookkeeping
    // Runs one update; true when it changed a row.
    bool writeRows(const char* failure, const std::string& sql);
    // Runs `sql` (parameters: record, submission, row key, employer key) once
    // per form; true when every run changed a row.
    bool writeFiledNumbers(const lw::store::SqlText& sql, std::span<const lw::FiledForm> forms,
                           int submissionId);
    // The named column of the query's first row: -1 or "" without a row, for NULL and on failure.
    int readIntValue(const char* failure, const std::string& sql, const char* column);
    std::string readTextValue(const char* failure, const std::string& sql, const char* column);

    // --- print-layout tables
    void readLayout(const lw::StoredLayout& layout, std::span<WX_FORMAT> fields);

    // --- starting a new year: the two families' copies share these
    bool hasPlainKeys(const lw::NewYearFamily& family, int employerKey);
    int copyPriorYear(const lw::NewYearFamily& family, int priorEmployerKey, int employerKey);

    // --- import conflicts
    // The stored numbers of the rows of `table` that `condition` selects. An
    // import checks its records batch after batch inside one transaction:
    // there they are read at the first batch and kept, as long as nothing
    // but the checks' own inserts wrote to the file since.
    // `employerKeys`: the employers the condition selects the rows of, for a
    // recipient table.
    lw::StoredNumbers& storedNumbers(const char* table, const char* numberColumn,
                                     const std::string& condition, const std::vector<int>& employerKeys);
    // Adds the rows a batch inserted, and marks the numbers as up to date.
    void addBatchNumbers(lw::StoredNumbers& stored);
    // Whether numbers are kept and the file is still as they were read from
    // it; false when that cannot be told.
    bool storedNumbersCurrent();
    // Runs `update`, which writes `number` and `employerKey` into the row
    // `key` of `table`. Numbers that were current before stay kept when the
    // row still meets their condition with the number they hold for it, as
    // when an import rewrites the stored employee of a conflict from its line;
    // otherwise the next check reads them afresh.
    // updateGENRecipientInfo, the covered individuals' row only in the
    // columns of the mask when there is one.
    bool updateGENRecipientRows(RecipientGENInfo& record, const std::vector<bool>* covered);
    bool updateKeepingNumbers(const char* table, int key, std::string_view number, int employerKey,
                              const std::function<bool()>& update);
    template <class Record, class Number, class Insert>
    std::vector<Record> resolveConflicts(const char* table, const char* numberColumn,
                                         const std::string& condition, const std::vector<int>& employerKeys,
                                         std::vector<Record> records, Number number, Insert insert);
    std::shared_ptr<lw::StoredNumbers> storedNumbers_;

    // --- records an editor saves back
    template <typename Update>
    EditedSave saveEdited(EditedKind kind, int key, StoredRows& asRead, Update update);

    // --- the stores of both form families
    // The open connection with the stores' prepared statements.
    lw::store::Store statementStore();
    // Writes the serial counter the stores raised in the transaction.
    void beforeCommit() override;
    // Forgets it when the transaction rolls back.
    void afterRollback() noexcept override;
    // A savepoint undone brings it back to what it was at the savepoint's
    // start, so that an undone delete leaves no trace in it.
    void savepointBegun(int level) override;
    void savepointEnded(int level, bool undone) noexcept override;
    // Runs a write of the 1094-C/1095-C store inside one transaction level
    // (company_database_ale_store.h).
    template <typename Work> bool aleWrite(const char* failure, Work work);
    std::shared_ptr<lw::store::StatementCache> statements_;
    // The counter as each savepoint level found it, by level.
    struct SavepointCounters;
    std::unique_ptr<SavepointCounters> savepointCounters_;

    bool ready_ = false;
    WriteAccess writeAccess_ = WriteAccess::Writable;
    std::uint64_t openSerial_ = 0;    // which open of a file the connection belongs to
    std::int64_t ownMarkChanges_ = 0; // rows the connection changed in writeOwnMark
    bool inUseMark_ = false;          // nothing sets it: a file keeps in_use 1 once opened
    // While the file is open: tells a program about to replace it that this
    // one has it open.
    std::unique_ptr<lw::system::OpenFileMark> openMark_;
    // The file opened (device and inode), to tell it from one put in its place.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool known = false;
    };
    FileIdentity openedFile_;
    std::string lastError_;
    std::string lastReason_;
    int lastSystemError_ = 0;
};
