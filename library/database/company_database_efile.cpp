// E-file bookkeeping of a company database: the one transmitter row, the
// values the form-data and manifest writers leave in it, and the submission
// and record numbers of employers, employees and recipients. Nothing here is
// scrambled.

#include "library/database/company_database.h"
#include "library/database/company_database_store_sql.h"
#include "platform/system/text_conversion.h"

#include <string>

namespace {

// Failure texts handed to attempt, which answers the fallback value given with them (false, -1 or
// an empty text) when the work throws.
constexpr const char* kEFileErrorText = "Unable to get efile info. ";
constexpr const char* kIdentifierUpdateErrorText = "Unable to update Recipient info. ";
constexpr const char* kIdentifierReadErrorText = "Unable to get RecordID from Recipient.";
constexpr const char* kPlacementErrorText = "Unable to keep the e-file's files to be put in place. ";

// The transmitter columns that carry an `EFileInfo` field. `OrgRecipitId` is
// read with the row but written only by its own operation.
struct TransmitterText {
    const char* column;
    // Member-function pointers, so one loop over the table reads or writes every field through
    // `info.*get` and `info.*set`.
    std::string (EFileInfo::*get)() const;
    void (EFileInfo::*set)(std::string);
    // False keeps the column out of SavedTransmitterValues, so updateEFileInfo neither inserts nor
    // overwrites it; getEFileInfo still reads it with the row.
    bool savedWithRow;
};

struct TransmitterFlag {
    const char* column;
    bool (EFileInfo::*get)() const;
    void (EFileInfo::*set)(bool);
};

// Table order is the order of the columns in the generated insert and update. Only the
// `OrgRecipitId` entry is marked not saved with the row.
const TransmitterText kTransmitterTexts[] = {
    {"controlCode", &EFileInfo::getTCC, &EFileInfo::setTCC, true},
    {"tin", &EFileInfo::getTIN, &EFileInfo::setTIN, true},
    {"name", &EFileInfo::getName, &EFileInfo::setName, true},
    {"company", &EFileInfo::getCompany, &EFileInfo::setCompany, true},
    {"address", &EFileInfo::getAddress, &EFileInfo::setAddress, true},
    {"city", &EFileInfo::getCity, &EFileInfo::setCity, true},
    {"state", &EFileInfo::getState, &EFileInfo::setState, true},
    {"zip", &EFileInfo::getZip, &EFileInfo::setZip, true},
    {"contactName", &EFileInfo::getContact, &EFileInfo::setContact, true},
    {"contactName1", &EFileInfo::getContact1, &EFileInfo::setContact1, true},
    {"contactPhone", &EFileInfo::getPhone, &EFileInfo::setPhone, true},
    {"contactEmail", &EFileInfo::getEmail, &EFileInfo::setEmail, true},
    {"RecipitId", &EFileInfo::getRecipitId, &EFileInfo::setRecipitId, true},
    {"OrgRecipitId", &EFileInfo::getOrgRecipitId, &EFileInfo::setOrgRecipitId, false},
};

// Written as the bare numbers 1 and 0; getEFileInfo sets a flag only when the stored value is
// above 0.
const TransmitterFlag kTransmitterFlags[] = {
    {"testFile", &EFileInfo::getTest, &EFileInfo::setTest},
    {"combinedFilingProgram", &EFileInfo::getCombinedFedState, &EFileInfo::setCombinedFedState},
    {"ReSubmit", &EFileInfo::getReSubmit, &EFileInfo::setReSubmit},
    {"ReSubmit1", &EFileInfo::getReSubmit1, &EFileInfo::setReSubmit1},
    {"EFILE_NOTUS", &EFileInfo::getstate_notus, &EFileInfo::setstate_notus},
};

// Uses SQLite's `%Q` conversion, which writes the text as a single-quoted literal with inner
// quotes doubled: O'Neil becomes 'O''Neil'.
std::string Quoted(const std::string& text)
{
    return SqlFormat("%Q", text.c_str());
}

// The saved columns and their values as SQL, in table order.
struct ColumnValues {
    // The three strings grow together, one entry per add, so `columns` being empty tells whether a
    // separator is due for all three.
    std::string columns;
    std::string values;
    std::string assignments;

    void add(const char* column, const std::string& value)
    {
        const char* separator = columns.empty() ? "" : ", ";
        columns += separator + std::string(column);
        values += separator + value;
        // For example, add("tin", "'12'") then add("name", "'A'") gives columns "tin, name",
        // values "'12', 'A'" and assignments "tin = '12', name = 'A'".
        assignments += separator + std::string(column) + " = " + value;
    }
};

// Texts come first, already quoted, then the flags. The same ColumnValues serves both the insert
// and the update of updateEFileInfo.
ColumnValues SavedTransmitterValues(const EFileInfo& info)
{
    ColumnValues saved;
    for (const auto& text : kTransmitterTexts) {
        if (text.savedWithRow) {
            saved.add(text.column, Quoted((info.*text.get)()));
        }
    }
    for (const auto& flag : kTransmitterFlags) {
        saved.add(flag.column, (info.*flag.get)() ? "1" : "0");
    }
    return saved;
}

} // namespace

bool CompanyDatabase1095::writeRows(const char* failure, const std::string& sql)
{
    // A statement that runs but changes no row answers false, just like a failure. An update of a
    // key that matches nothing is reported as not written.
    return attempt(failure, false, [&] { return runStatement(sql) > 0; });
}

bool CompanyDatabase1095::writeFiledNumbers(const lw::store::SqlText& sql,
                                            std::span<const lw::FiledForm> forms, int submissionId)
{
    // With no forms, nothing is prepared and the answer is true.
    if (forms.empty()) {
        return true;
    }
    return attempt(kIdentifierUpdateErrorText, false, [&] {
        // The cached statement is prepared once per connection and reused for every form.
        lw::store::Statement& update = statementStore().prepared(sql);
        for (const lw::FiledForm& form : forms) {
            // Each form gets its own StatementUse, so the statement is reset and its bindings
            // cleared after each run, even when the run throws.
            lw::store::StatementUse use(update);
            // Positions 1 to 4 match the numbered parameters ?1 to ?4 of the SQL texts in
            // UpdateRec_FiledNumbers_B and UpdateRec_FiledNumbers_C.
            use->bindInt(1, form.record);
            use->bindInt(2, submissionId);
            use->bindInt(3, form.employeeKey);
            use->bindInt(4, form.employerKey);
            // The loop stops at the first form that matches no row and answers false. The forms
            // after it are not tried.
            if (use->run() == 0) {
                return false;
            }
        }
        return true;
    });
}

int CompanyDatabase1095::readIntValue(const char* failure, const std::string& sql, const char* column)
{
    return attempt(failure, -1, [&] {
        CppSQLite3Query row = runQuery(sql);
        // A missing row, a NULL value and a failure all give -1, so the caller cannot tell them
        // apart from a stored -1.
        return row.atEnd() ? -1 : row.getIntColumn(column, -1);
    });
}

std::string CompanyDatabase1095::readTextValue(const char* failure, const std::string& sql,
                                               const char* column)
{
    return attempt(failure, std::string(), [&] {
        CppSQLite3Query row = runQuery(sql);
        // A missing row, a NULL value and a failure all give the empty text.
        return row.atEnd() ? std::string() : lw::ToValidUtf8(row.getTextColumn(column, ""));
    });
}

EFileInfo CompanyDatabase1095::getEFileInfo(int pk)
{
    // When there is no row or the read fails, the caller gets this default-constructed info.
    EFileInfo info;
    attempt(kEFileErrorText, [&] {
        CppSQLite3Query row = runQuery(SqlFormat("select * from transmitter where pk = (%i);", pk));
        if (row.atEnd()) {
            return;
        }
        for (const auto& text : kTransmitterTexts) {
            // Older Windows editions stored Windows-1252 text.
            (info.*text.set)(lw::ToValidUtf8(row.getTextColumn(text.column, "")));
        }
        for (const auto& flag : kTransmitterFlags) {
            (info.*flag.set)(row.getIntColumn(flag.column, 0) > 0);
        }
        // The key comes from the row, not from the argument, although the two match when a row was
        // found.
        info.setPK(row.getIntColumn("pk", -1));
    });
    return info;
}

bool CompanyDatabase1095::updateEFileInfo(EFileInfo info)
{
    return attempt("Unable to update efile info. ", false, [&] {
        // The -1 stays only when the table has no row. A stored pk that reads as NULL falls back
        // to 0, so that row is updated rather than a second one inserted.
        int pk = -1;
        {
            // The braces end this query before the write below runs, so no read cursor on the
            // table is open during the insert or update.
            CppSQLite3Query row = runQuery("select * from transmitter;");
            if (!row.atEnd()) {
                pk = row.getIntColumn("pk", 0);
            }
        }
        // The record's own key is not used: there is one row, created with key 0.
        const ColumnValues saved = SavedTransmitterValues(info);
        if (pk == -1) {
            // The insert writes pk 0 explicitly, so later calls find and update this same row.
            return runStatement("insert into transmitter (pk, " + saved.columns + ") values (0, " +
                                saved.values + ");") > 0;
        }
        return runStatement("update transmitter set " + saved.assignments +
                            SqlFormat(" where pk = (%i);", pk)) > 0;
    });
}

// The single-value setters report whether they wrote: before the first save of
// the transmitter row there is nothing to write to.
bool CompanyDatabase1095::UpdateOrgRecipitId(const std::string& recipitId, int pk)
{
    // This is the only place here that writes `OrgRecipitId`.
    return writeRows(
        "Unable to update orgianl Recipit Id. ",
        SqlFormat("update transmitter set OrgRecipitId = (%Q) where pk = (%i);", recipitId.c_str(), pk));
}

bool CompanyDatabase1095::UpdateFileName(int pk, const std::string& fileName)
{
    return writeRows(
        kEFileErrorText,
        SqlFormat("update transmitter set DocSysFileNumber = (%Q) where pk = (%i);", fileName.c_str(), pk));
}

// An empty text comes back both when no transmitter row has this key and when the column is NULL.
std::string CompanyDatabase1095::getFileName(int pk)
{
    return readTextValue(kEFileErrorText,
                         SqlFormat("select DocSysFileNumber from transmitter where pk = (%i);", pk),
                         "DocSysFileNumber");
}

bool CompanyDatabase1095::UpdateFilePath(int pk, const std::string& filePath)
{
    return writeRows(
        kEFileErrorText,
        SqlFormat("update transmitter set DocSysFilePath = (%Q) where pk = (%i);", filePath.c_str(), pk));
}

std::string CompanyDatabase1095::getFilePath(int pk)
{
    return readTextValue(kEFileErrorText,
                         SqlFormat("select DocSysFilePath from transmitter where pk = (%i);", pk),
                         "DocSysFilePath");
}

bool CompanyDatabase1095::UpdateFile_Size(int pk, int size)
{
    return writeRows(kEFileErrorText,
                     SqlFormat("update transmitter set file_size = (%i) where pk = (%i);", size, pk));
}

int CompanyDatabase1095::getFile_Size(int pk)
{
    // The value is -1 when there is no row, the column is NULL or the read fails.
    return readIntValue(kEFileErrorText, SqlFormat("select file_size from transmitter where pk = (%i);", pk),
                        "file_size");
}

bool CompanyDatabase1095::UpdateUUID(int pk, const std::string& uuid)
{
    return writeRows(kEFileErrorText,
                     SqlFormat("update transmitter set UUID = (%Q) where pk = (%i);", uuid.c_str(), pk));
}

std::string CompanyDatabase1095::getUUID(int pk)
{
    return readTextValue(kEFileErrorText, SqlFormat("select UUID from transmitter where pk = (%i);", pk),
                         "UUID");
}

std::string CompanyDatabase1095::getRecipitId(int pk)
{
    return readTextValue(kEFileErrorText, SqlFormat("select RecipitId from transmitter where pk = (%i);", pk),
                         "RecipitId");
}

// The identifier setters, too, answer whether a row was written, so that a
// writer learns of a number that did not reach its employer or recipient.
bool CompanyDatabase1095::UpdateSubmissionID_B(int pk, int id)
{
    // The employer setters match on pk alone. The recipient setters below also require the
    // employer key.
    return writeRows(kIdentifierUpdateErrorText,
                     SqlFormat("Update companies_B set SubmissionID = (%i) where pk = (%i) ", id, pk));
}

bool CompanyDatabase1095::UpdateRecordId_B(int pk, int id)
{
    return writeRows(kIdentifierUpdateErrorText,
                     SqlFormat("Update companies_B set Record_Id = (%i) where pk = (%i) ", id, pk));
}

int CompanyDatabase1095::gettheRecordID(int pk)
{
    return readIntValue(kIdentifierReadErrorText,
                        SqlFormat("select Record_Id from companies_B where pk = (%i)", pk), "Record_Id");
}

bool CompanyDatabase1095::UpdateRec_RecordId_B(int pk, int employerPk, int id)
{
    // Both keys must match: a recipient pk paired with another employer's key changes no row, and
    // the call answers false.
    return writeRows(
        kIdentifierUpdateErrorText,
        SqlFormat("Update recipient_B_1 set RecordID = (%i) where pk = (%i) and company_FK = (%i) ", id, pk,
                  employerPk));
}

bool CompanyDatabase1095::UpdateRec_SubmissionID_B(int pk, int employerPk, int id)
{
    return writeRows(
        kIdentifierUpdateErrorText,
        SqlFormat("Update recipient_B_1 set SubmissionID = (%i) where pk = (%i) and company_FK = (%i) ", id,
                  pk, employerPk));
}

bool CompanyDatabase1095::UpdateRec_FiledNumbers_B(std::span<const lw::FiledForm> forms, int submissionId)
{
    // Static, so one text object lives for the process and keeps finding the same prepared
    // statement in the statement cache.
    static const lw::store::SqlText sql(
        "Update recipient_B_1 set RecordID = ?1, SubmissionID = ?2 where pk = ?3 and company_FK = ?4 ");
    return writeFiledNumbers(sql, forms, submissionId);
}

bool CompanyDatabase1095::UpdateSubmissionID_C_1(int pk, int id)
{
    return writeRows(kIdentifierUpdateErrorText,
                     SqlFormat("Update companies_C_1 set SubmissionID = (%i) where pk = (%i) ", id, pk));
}

bool CompanyDatabase1095::UpdateRecordId_C(int pk, int id)
{
    return writeRows(kIdentifierUpdateErrorText,
                     SqlFormat("Update companies_C_1 set Record_Id = (%i) where pk = (%i) ", id, pk));
}

bool CompanyDatabase1095::UpdateOrgSubmissionID_C(int pk, int id)
{
    return writeRows(kIdentifierUpdateErrorText,
                     SqlFormat("Update companies_C_1 set Orig_SubmissionID = (%i) where pk = (%i) ", id, pk));
}

int CompanyDatabase1095::gettheRecordID1(int pk)
{
    return readIntValue(kIdentifierReadErrorText,
                        SqlFormat("select Record_Id from companies_C_1 where pk = (%i)", pk), "Record_Id");
}

bool CompanyDatabase1095::UpdateRec_RecordId_C(int pk, int employerPk, int id)
{
    return writeRows(
        kIdentifierUpdateErrorText,
        SqlFormat("Update recipient_C_1 set RecordID = (%i) where pk = (%i) and Company_FK = (%i) ", id, pk,
                  employerPk));
}

bool CompanyDatabase1095::UpdateRec_SubmissionID_C_1(int pk, int employerPk, int id)
{
    return writeRows(
        kIdentifierUpdateErrorText,
        SqlFormat("Update recipient_C_1 set SubmissionID = (%i) where pk = (%i) and Company_FK = (%i) ", id,
                  pk, employerPk));
}

bool CompanyDatabase1095::UpdateRec_FiledNumbers_C(std::span<const lw::FiledForm> forms, int submissionId)
{
    // This is the same layout as the 1095-B text, with the 1095-C table and its `Company_FK` link.
    static const lw::store::SqlText sql(
        "Update recipient_C_1 set RecordID = ?1, SubmissionID = ?2 where pk = ?3 and Company_FK = ?4 ");
    return writeFiledNumbers(sql, forms, submissionId);
}

int CompanyDatabase1095::getRec_SubmissionID1(int pk, int employerPk)
{
    // A missing recipient, a NULL value and a failure all read as -1.
    return readIntValue(
        kIdentifierReadErrorText,
        SqlFormat("select SubmissionID from recipient_C_1 where pk = (%i) and Company_FK = (%i)", pk,
                  employerPk),
        "SubmissionID");
}

int CompanyDatabase1095::getRec_RecordID1(int pk, int employerPk)
{
    return readIntValue(
        kIdentifierReadErrorText,
        SqlFormat("select RecordID from recipient_C_1 where pk = (%i) and Company_FK = (%i)", pk, employerPk),
        "RecordID");
}

// A table of its own, made by the first e-file that needs it: files without
// it have nothing pending, and programs that do not know it pass it by.
// Columns came later (the folder, then what tells the file wherever it
// went): a table without them gets them. The folder's identity is no longer
// written, as a folder mounted again gets another one.
namespace {
// Each pair is a column name and its declared type. Both AddPlacementColumns and the read in
// PendingPlacements walk this list in this order.
constexpr const char* kPlacementColumns[][2] = {
    {"folder", "TEXT"}, {"run", "TEXT"},    {"size", "INTEGER"},
    {"sha256", "TEXT"}, {"agreed", "TEXT"}, {"mount_root", "INTEGER"},
};
} // namespace

bool CompanyDatabase1095::PlacementColumn(const char* name)
{
    CppSQLite3Query column = runQuery(SqlFormat(
        "select count(*) as columns from pragma_table_info('efile_placement') where name = %Q;", name));
    return !column.atEnd() && column.getIntColumn("columns", 0) != 0;
}

void CompanyDatabase1095::AddPlacementColumns()
{
    // Only the columns the table lacks are added, so calling this on a table that is already
    // current changes nothing.
    for (const auto& [name, type] : kPlacementColumns) {
        if (!PlacementColumn(name)) {
            // `%w` doubles any double quote inside the identifier. The type is inserted as it
            // stands from the constant table.
            runStatement(SqlFormat("alter table efile_placement add column \"%w\" %s;", name, type));
        }
    }
}

bool CompanyDatabase1095::RecordPendingPlacements(std::span<const lw::PendingPlacement> files)
{
    return attempt(kPlacementErrorText, false, [&] {
        // The table is created with its first three columns only; the call below brings it up to
        // the full list.
        runStatement("create table if not exists efile_placement (temp_path TEXT, final_path TEXT, "
                     "keep_existing INTEGER);");
        AddPlacementColumns();
        // Each file is one insert. An empty span still creates and extends the table, and answers
        // true.
        for (const lw::PendingPlacement& file : files) {
            // The size is cast to long long to match `%lld`. Both booleans are stored as 1 or 0.
            runStatement(
                SqlFormat("insert into efile_placement (temp_path, final_path, keep_existing, run, "
                          "size, sha256, agreed, mount_root) values (%Q, %Q, %i, %Q, %lld, %Q, %Q, %i);",
                          file.temporary.c_str(), file.final.c_str(), file.keepExisting ? 1 : 0,
                          file.run.c_str(), static_cast<long long>(file.size), file.sha256.c_str(),
                          file.agreed.c_str(), file.mountRoot ? 1 : 0));
        }
        return true;
    });
}

std::optional<std::vector<lw::PendingPlacement>> CompanyDatabase1095::PendingPlacements()
{
    using Files = std::optional<std::vector<lw::PendingPlacement>>;
    // The fallback is an empty optional, so a failed read is told apart from a file with nothing
    // pending, which answers an empty vector.
    return attempt(kPlacementErrorText, Files(), [&] {
        std::vector<lw::PendingPlacement> files;
        CppSQLite3Query table = runQuery("select count(*) as tables from sqlite_master where type = 'table' "
                                         "and name = 'efile_placement';");
        // A database whose table was never made has nothing pending.
        if (table.atEnd() || table.getIntColumn("tables", 0) == 0) {
            return Files(files);
        }
        // The count query is let go before the queries below run.
        table.release();
        // A table of an earlier version is read as it is: columns it lacks
        // read as a row of that version.
        std::string query = "select temp_path, final_path, keep_existing";
        for (const auto& [name, type] : kPlacementColumns) {
            // A missing column is selected as `null as NAME`, so the readers below still find it
            // by name. For example, a table holding only the first three columns yields run "",
            // size -1 and mount_root 0 for every file.
            query += PlacementColumn(name) ? std::string(", ") + name : std::string(", null as ") + name;
        }
        // Rowid order returns the files in the order they were recorded.
        query += " from efile_placement order by rowid;";
        for (CppSQLite3Query row = runQuery(query.c_str()); !row.atEnd(); row.stepRow()) {
            lw::PendingPlacement file;
            file.temporary = row.getTextColumn("temp_path", "");
            file.final = row.getTextColumn("final_path", "");
            file.keepExisting = row.getIntColumn("keep_existing", 0) != 0;
            file.run = row.getTextColumn("run", "");
            // A size that is NULL, such as in a row from before the column existed, reads as -1.
            file.size = row.getInt64Column("size", -1);
            file.sha256 = row.getTextColumn("sha256", "");
            file.agreed = row.getTextColumn("agreed", "");
            file.mountRoot = row.getIntColumn("mount_root", 0) != 0;
            files.push_back(std::move(file));
        }
        return Files(files);
    });
}

bool CompanyDatabase1095::ForgetPendingPlacement(const std::string& temporary)
{
    return attempt(kPlacementErrorText, false, [&] {
        // Every row with this temporary path is removed. A path that matches no row still answers
        // true.
        runStatement(SqlFormat("delete from efile_placement where temp_path = (%Q);", temporary.c_str()));
        return true;
    });
}
