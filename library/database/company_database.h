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
#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <string>
#include <vector>

class LW_API CompanyDatabase1095 : public lwDatabase {
public:
    // --- schema, migration, lifecycle and database row
    CompanyDatabase1095();
    ~CompanyDatabase1095() override;

    // Opens the file at `path` (creating it when missing), checks its schema
    // and, when `migrate` is true, brings it to the current version. A new file
    // gets the whole schema. Returns whether the object is ready; on failure
    // the object is left closed. Clears the current login and the transaction
    // depth.
    bool Init(const std::string& path, bool showErrors, bool migrate);
    // Closes the file; never fails. Clears the current login and the
    // transaction depth.
    void Close();
    bool IsReady() const { return ready_; }

    int GetVersion(bool showErrors);
    int GetInUseCount();
    void SetInUse(int value); // a negative value is stored as 0
    bool SetBackup(bool backup);
    bool IsBackup();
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

    // --- logins and users

    // --- e-file transmitter row and bookkeeping

    // --- print-layout tables

    // --- status-flag resets

    // --- 1094-B/1095-B store
    // Form 1094-B filers: companies_B with its issuer row in Companies_B_Issuer.
    // Keys are one more than the largest stored key (0 in an empty table); the
    // lookups answer -1 for an empty table and 0 when they fail.
    int getGENCompanyPK();
    int getIssuerPK();
    CompanyGENInfo getCompanyInfo(int key);
    // Stores the filer and its issuer row under new keys, together or not at all.
    void insertCompanyInfo(CompanyGENInfo record);
    void InsertIssuerDetails(CompanyGENInfo* record, int filerKey);
    // Rewrites the filer getPK and its issuer row (created when missing).
    void updateCompanyInfo(CompanyGENInfo record);
    // Rewrites the filer's texts without trailing spaces; lets SQL errors pass.
    void RemoveSpace_GenCompany(CompanyGENInfo* record);
    std::vector<CompanyGENInfo> execCompanyListQuery(std::string pattern, int direction, int unused);
    // The 1094-B filers, else the 1094-C employers; the count, -1 on failure.
    int GetCompanyList(std::vector<COMPANYLISTSTRUCT>& list);
    // Deletes a filer without recipients, with its issuer row.
    void deleteCompanyInfo(CompanyGENInfo record);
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
    std::vector<RecipientGENInfo> getGENRecipients(int filerKey);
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
    void deleteGENRecipient(RecipientGENInfo record);
    int GetRecipientGENListCount(int filerKey);
    // Each write takes one transaction level of its own: its rows, trimming
    // pass included, are stored together or not at all.
    void insertGENRecipientInfo(RecipientGENInfo record);
    void insertGENRecipientInfo_1(RecipientGENInfo* record, int recipientKey);
    void insertGENRecipientInfo_2(RecipientGENInfo* record, int recipientKey);
    void insertGENRecipientInfo_import(RecipientGENInfo record);
    void updateGENRecipientInfo(RecipientGENInfo record);
    void updateGENRecipientInfo_1(RecipientGENInfo* record);
    void updateGENRecipientInfo_2(RecipientGENInfo* record);
    // Rewrites the recipient's texts without trailing spaces; lets SQL errors pass.
    void RemoveSpace_GenRecipient(RecipientGENInfo* record);

    // --- 1094-C employer store

    // --- 1095-C employee store

    // --- saved import columns and import conflicts

    // --- data repairs and code migrations

private:
    // --- schema, migration, lifecycle and database row

    // Brings the file to the current version one step at a time; with create
    // the chain starts at step 0 on an empty file. Throws Exceptions code 7.
    void update(bool create);
    // Throws Exceptions code 17 or 18 unless the file has a `database` row
    // whose version is above 0.
    void verifySchema();
    // One migration step, all or nothing: its work and the version write run
    // in one transaction.
    void runMigrationStep(int step);
    void createTablesOfStep(int step);
    void addColumnsOfStep(int step);
    void createIndexesOfStep(int step);
    void fillNewFile();
    void rebuildCompaniesB();
    void checkTransmitterColumns();
    void resetVoidAndCorrectedFlags();
    // Adds one column of the current schema to its table and fills existing rows.
    void addColumn(const std::string& table, const std::string& column);
    bool hasColumn(const std::string& table, const std::string& column);
    // The data repairs of migration steps 14 to 17, run inside the step's
    // transaction: 14, 15 and 17 before any column of the step is added, 16
    // after. An error of their own SQL fails the step.
    void runDataRepairs(int step);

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

    bool ready_ = false;
    bool inUseMark_ = false; // nothing sets it: a file keeps in_use 1 once opened
    std::string lastError_;
};
