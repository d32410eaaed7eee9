#include "company_fixtures.h"

#include "database_test_support.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace lwtest {
namespace {

// The twelve month abbreviations in calendar order; every per-month column list loops over them,
// so month columns always follow Jan to Dec.
const std::vector<std::string> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Joins column definitions into one comma-separated list for a CREATE TABLE body, e.g. {"a INT",
// "b TEXT"} gives "a INT, b TEXT"; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts) {
        // The separator goes in only once something has been written, so the result has no leading
        // comma.
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

// Columns for 18 numbered people, 16 each (name, SSN, BirthDate, All_months, then one flag per
// month), 288 in all, e.g. name1 TEXT … Dec_Flag1 INT, then name2 TEXT. Shared by recipient_B_2
// and recipient_C_3.
std::vector<std::string> CoveredIndividuals()
{
    std::vector<std::string> cols;
    for (int n = 1; n <= 18; ++n) {
        const std::string i = std::to_string(n);
        cols.insert(cols.end(), {"name" + i + " TEXT", "SSN" + i + " TEXT", "BirthDate" + i + " TEXT",
                                 "All_months" + i + " INT"});
        for (const std::string& m : kMonths) {
            cols.push_back(m + "_Flag" + i + " INT");
        }
    }
    return cols;
}

// The tables a file of version 1 has, as first created.
std::vector<std::string> Version1Tables()
{
    // Seven fixed columns plus five per month, 67 columns in all.
    std::vector<std::string> c2{"Comp_C_1_FK INT",     "pk INT PRIMARY KEY",       "All_months_Cover INT",
                                "All_Emp_Count TEXT",  "All_Total_Emp_count TEXT", "All_Aggr_Group_Ind INT",
                                "All_sec_Rel_Ind TEXT"};
    for (const std::string& m : kMonths) {
        c2.insert(c2.end(), {m + "_Flag_Cover INT", m + "_Emp_Count TEXT", m + "_Total_Emp_count TEXT",
                             m + "_Aggr_Group_Ind INT", m + "_sec_Rel_Ind TEXT"});
    }
    // Two key columns, then name and EIN interleaved for 1 to 30 (name1, EIN1, name2, …), 62
    // columns.
    std::vector<std::string> c3{"Comp_C_1_FK INT", "pk INT PRIMARY KEY"};
    for (int n = 1; n <= 30; ++n) {
        c3.push_back("name" + std::to_string(n) + " TEXT");
        c3.push_back("EIN" + std::to_string(n) + " TEXT");
    }
    // Both tables take their own three leading columns, then the same 288 person columns, 291
    // each.
    std::vector<std::string> rb2{"company_FK INT INT", "recipient_B_1_FK INT", "pk INT PRIMARY KEY"};
    std::vector<std::string> rc3{"Company_FK INT", "Rec_C_1_FK INT", "pk INT PRIMARY KEY"};
    for (const std::string& col : CoveredIndividuals()) {
        rb2.push_back(col);
        rc3.push_back(col);
    }
    // Six fixed columns plus three per month, 42 in all.
    std::vector<std::string> rc2{"Company_FK INT",   "Rec_C_1_FK INT",    "pk INT PRIMARY KEY",
                                 "All_Off_Cov TEXT", "All_Emp_Share INT", "All_App TEXT"};
    for (const std::string& m : kMonths) {
        rc2.insert(rc2.end(), {m + "_off_Cov TEXT", m + "_Emp_Share INT", m + "_App TEXT"});
    }
    // The statements run in this order inside WriteCompanyFixture's transaction; column order
    // inside each CREATE decides the positions SchemaSummary reports.
    return {
        "create table database (pk INT PRIMARY KEY, current_version INT, in_use INTEGER, year INT, name "
        "TEXT, "
        "isBackup INT)",
        "create table logins (pk INT PRIMARY KEY, userType INT, name TEXT, password TEXT, fontSize INT)",
        "create table companies_B (pk INT PRIMARY KEY, name TEXT, contact TEXT, contactPhone TEXT, address "
        "TEXT, "
        "city TEXT, state TEXT, zip TEXT, country TEXT, validated INT, printed INT, EIN INT, completed INT, "
        "mode INT, corrected INT, void INT)",
        "create table Companies_B_Issuer (pk INT PRIMARY KEY, Issuer_name TEXT, Issuer_SSN TEXT, "
        "Issuer_address TEXT, Issuer_city TEXT, Issuer_State TEXT, Issuer_zip TEXT, Issuer_country TEXT, "
        "Issuer_Con_Phone TEXT, Company_FK INT)",
        "create table companies_C_1 (pk INT PRIMARY KEY, Is_ALE INT, name TEXT, EIN TEXT, address TEXT, "
        "city TEXT, state TEXT, zip TEXT, country TEXT, contact TEXT, contactPhone TEXT, IsDesign INT, "
        "DesignName TEXT, DesignEIN TEXT, DesignStreet TEXT, DesignCity TEXT, DesignState TEXT, DesignZip "
        "TEXT, "
        "DesignCountry TEX, DesignContact TEXT, DesignCtPhone TEXT, Autho_ALE INT, Aggr_ALE INT, "
        "Qua_Off_Meth INT, Qua_Off_MTR INT, Sec_4980H INT, Off_Method INT, validated INT, printed INT, "
        "completed INT, mode INT, corrected INT, void INT, no_of_add INT)",
        "create table companies_C_2 (" + Join(c2) + ")",
        "create table companies_C_3 (" + Join(c3) + ")",
        "create table recipient_B_1 (company_FK INT, pk INT PRIMARY KEY, respo_name TEXT, taxID TEXT, DOB "
        "TEXT, "
        "street TEXT, city TEXT, state TEXT, zip TEXT, country TEXT, Identity INT, shop TEXT, validated INT, "
        "printed INT, completed INT, mode INT, corrected INT, void INT, self INT)",
        "create table recipient_B_2 (" + Join(rb2) + ")",
        "create table recipient_C_1 (pk INT PRIMARY KEY, Company_FK INT, name TEXT, SSN TEXT, Address TEXT, "
        "City TEXT, State TEXT, Zip TEXT, Country TEXT, StartMonth INT, SelfCoverage INT, validated INT, "
        "printed INT, completed INT, mode INT, corrected INT, void INT)",
        "create table recipient_C_2 (" + Join(rc2) + ")",
        "create table recipient_C_3 (" + Join(rc3) + ")",
        "create table transmitter (pk INT PRIMARY KEY, controlCode TEXT, tin TEXT, name TEXT, company TEXT, "
        "address TEXT, city TEXT, state TEXT, zip TEXT, contactName TEXT, contactPhone TEXT, contactEmail "
        "TEXT, "
        "testFile INT, combinedFilingProgram INT)",
        "create table importFields (recipientType INT, fieldIndex INT, importField INT)",
        "create index loginsIndex on logins (pk, userType)",
    };
}

// SQLite's ALTER TABLE adds one column per statement, so each column becomes its own statement in
// list order; an empty list yields no statements.
std::vector<std::string> AddColumns(const std::string& table, const std::vector<std::string>& columns)
{
    std::vector<std::string> sql;
    for (const std::string& column : columns) {
        sql.push_back("alter table " + table + " add column " + column);
    }
    return sql;
}

// Eighteen numbered columns, matching the 18 people of the person columns, e.g. Numbered("Lname",
// "TEXT") gives "Lname1 TEXT" through "Lname18 TEXT".
std::vector<std::string> Numbered(const std::string& prefix, const std::string& type)
{
    std::vector<std::string> cols;
    for (int n = 1; n <= 18; ++n) {
        cols.push_back(prefix + std::to_string(n) + " " + type);
    }
    return cols;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// What each step changes in the schema, written as plain SQL.
std::vector<std::string> SchemaChangesOfStep(int step)
{
    // Collects the statements for the cases that build their list in several parts.
    std::vector<std::string> sql;
    // Step n turns a version n file into version n + 1, since WriteCompanyFixture runs steps 1 to
    // version - 1. A step without a case changes nothing, so for example versions 5 and 6 share a
    // schema.
    switch (step) {
    // SQLite cannot change a column's declared type in place, so companies_B is renamed, recreated
    // with EIN as TEXT instead of INT, refilled and the old copy dropped. The `select *` copy
    // relies on both tables having the same columns in the same order.
    case 1:
        return {"alter table companies_B rename to temp_companies_B",
                "create table companies_B (pk INT PRIMARY KEY, name TEXT, contact TEXT, contactPhone TEXT, "
                "address TEXT, city TEXT, state TEXT, zip TEXT, country TEXT, validated INT, printed INT, "
                "EIN TEXT, "
                "completed INT, mode INT, corrected INT, void INT)",
                "insert into companies_B select * from temp_companies_B", "drop table temp_companies_B"};
    case 2:
        Append(sql, AddColumns("companies_B", {"contact1 TEXT", "SubmissionID INT", "Record_Id INT"}));
        Append(sql, AddColumns("companies_C_1", {"contact1 TEXT", "SubmissionID INT", "Record_Id INT"}));
        Append(sql, AddColumns("recipient_B_1", {"Lname TEXT", "SubmissionID INT", "RecordID INT"}));
        Append(sql, AddColumns("recipient_C_1", {"Lname TEXT", "SubmissionID INT", "RecordID INT"}));
        Append(sql, AddColumns("transmitter", {"contactName1 TEXT", "RecipitId TEXT"}));
        Append(sql, AddColumns("recipient_B_2", Numbered("Lname", "TEXT")));
        Append(sql, AddColumns("recipient_C_3", Numbered("Lname", "TEXT")));
        return sql;
    case 3:
        return AddColumns("transmitter", {"file_size int", "DocSysFileNumber TEXT", "UUID TEXT"});
    case 4:
        Append(sql, AddColumns("transmitter", {"ReSubmit INT", "ReSubmit1 INT", "OrgRecipitId TEXT"}));
        Append(sql, AddColumns("companies_B", {"Orig_SubmissionID INT"}));
        Append(sql, AddColumns("companies_C_1", {"Orig_SubmissionID INT"}));
        return sql;
    // Adds the recipient_B_3 table, then "No" variants of the cover columns: All_months_Cover_No
    // and one flag per month.
    case 6: {
        sql.push_back(
            "create table recipient_B_3 (company_FK INT, recipient_B_1_FK INT, pk INT PRIMARY KEY, "
            "SponCheck INT, name TEXT, EIN TEXT, address TEXT, city TEXT, state TEXT, country TEXT, "
            "zip TEXT)");
        std::vector<std::string> noColumns{"All_months_Cover_No INT"};
        for (const std::string& m : kMonths) {
            noColumns.push_back(m + "_Flag_Cover_No INT");
        }
        Append(sql, AddColumns("companies_C_2", noColumns));
        Append(sql, AddColumns("companies_C_1", {"Aggr_ALE_No INT", "DesignLContact TEXT"}));
        return sql;
    }
    case 7:
        // Three more tables with the same three columns as importFields.
        for (const char* t : {"importFields1", "importFields2", "importFields3"}) {
            sql.push_back(std::string("create table ") + t +
                          " (recipientType INT, fieldIndex INT, importField INT)");
        }
        return sql;
    case 8:
        return AddColumns("transmitter", {"DocSysFilePath TEXT"});
    case 9: {
        // Pairs each new layout table with the name of the index built on its mappingID.
        const std::pair<const char*, const char*> layouts[] = {
            {"_1095BFormat", "MiscFormatIndex"},  {"_1095BFormat1", "MiscFormatIndex1"},
            {"_1094BFormat", "SFormatIndex"},     {"_1094CFormat", "INTFormatIndex"},
            {"_1094CFormat1", "INTFormatIndex1"}, {"_1094CFormat2", "INTFormatIndex2"},
            {"_1095CFormat", "DIVFormatIndex"},   {"_1095CFormat1", "DIVFormatIndex1"}};
        // All tables are created before any index, so every index statement finds its table.
        for (const auto& [table, index] : layouts) {
            sql.push_back(
                std::string("create table ") + table +
                " (mappingID INT, noPrint INT, rJust INT, height INT, width INT, xCoord INT, yCoord INT)");
        }
        for (const auto& [table, index] : layouts) {
            sql.push_back(std::string("create index ") + index + " on " + table + " (mappingID)");
        }
        return sql;
    }
    case 12:
        Append(sql, AddColumns("recipient_B_1", {"Mname TEXT"}));
        Append(sql, AddColumns("recipient_C_1", {"Mname TEXT"}));
        Append(sql, AddColumns("recipient_B_2", Numbered("Mname", "TEXT")));
        Append(sql, AddColumns("recipient_C_3", Numbered("Mname", "TEXT")));
        return sql;
    case 13: {
        Append(sql, AddColumns("recipient_C_1", {"EmployeeAge INT"}));
        std::vector<std::string> zips{"AllZip TEXT"};
        for (const std::string& m : kMonths) {
            zips.push_back(m + "Zip TEXT");
        }
        Append(sql, AddColumns("recipient_C_2", zips));
        return sql;
    }
    case 15:
        return AddColumns("companies_B", {"contactmiddle TEXT"});
    case 16:
        Append(sql, AddColumns("companies_B", {"GENC_NOTUS INTEGER"}));
        Append(sql, AddColumns("companies_C_1", {"ALEC_NOTUS INTEGER"}));
        Append(sql, AddColumns("recipient_C_1", {"ALE_NOTUS INTEGER"}));
        Append(sql, AddColumns("recipient_B_1", {"GEN_NOTUS INTEGER"}));
        Append(sql, AddColumns("transmitter", {"EFILE_NOTUS INTEGER"}));
        return sql;
    // The only step that changes the `database` table itself.
    case 18:
        return {"alter table database add column Test_File INTEGER"};
    // Unknown or unchanged steps, and any step at or past the highest case, yield no statements.
    default:
        return {};
    }
}

} // namespace

// Example: version 3 creates the version 1 tables, then applies steps 1 and 2. Version 1 runs no
// steps. Because Exec records failures without stopping, a failing statement fails the test but
// the remaining statements and the commit still run.
void WriteCompanyFixture(const std::string& path, int version)
{
    RawDb db(path);
    // One transaction for the whole build, so SQLite commits the file once instead of once per
    // statement.
    Exec(db, "begin");
    for (const std::string& sql : Version1Tables()) {
        Exec(db, sql);
    }
    for (int step = 1; step < version; ++step) {
        for (const std::string& sql : SchemaChangesOfStep(step)) {
            Exec(db, sql);
        }
    }
    // The `database` row records the requested version as current_version, matching the schema
    // just built.
    Exec(db, "insert into database (pk, current_version, in_use, year, name, isBackup) values (0, " +
                 std::to_string(version) + ", 0, 2024, 'Fixture', 0)");
    // Two login rows, keys 0 and 1, both with userType 1.
    Exec(db, "insert into logins (pk, userType, name, password, fontSize) values "
             "(0, 1, 'service', 'x', 14), (1, 1, 'Default', 'y', 14)");
    Exec(db, "commit");
}

// Example output line for logins: "table logins on logins: create table logins (…)" followed by "
// [0 pk INT 1] [1 userType INT 0] …". For loginsIndex, the bracketed entries are " [0 pk] [1
// userType]".
std::string SchemaSummary(sqlite3* db)
{
    std::vector<std::string> lines;
    sqlite3_stmt* objects = nullptr;
    // Indexes that SQLite makes itself, such as those for "pk INT PRIMARY KEY" columns, have NULL
    // sql. coalesce turns that into an empty string, so sqlite3_column_text never returns a null
    // pointer for the std::string below.
    sqlite3_prepare_v2(db, "select type, name, tbl_name, coalesce(sql, '') from sqlite_master order by name",
                       -1, &objects, nullptr);
    while (sqlite3_step(objects) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(objects, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(objects, 1));
        const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(objects, 2));
        const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(objects, 3));
        // Objects are sorted by name in the query, so the summary does not depend on the order
        // they were created in.
        std::string line = type + " " + name + " on " + table + ": " + sql + "\n  ";
        const std::string pragma = type == "table"
                                       ? "select cid || ' ' || name || ' ' || type || ' ' || pk "
                                         "from pragma_table_info('" +
                                             name + "')"
                                       : "select seqno || ' ' || name from pragma_index_info('" + name + "')";
        // Column returns the first result column of each row, here the concatenated text.
        for (const std::string& column : Column(db, pragma)) {
            line += " [" + column + "]";
        }
        lines.push_back(line);
    }
    sqlite3_finalize(objects);
    // One line per object, each ending in a newline.
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// Opens its own connection for the summary; RawDb closes it once the text is built.
std::string SchemaSummary(const std::string& path)
{
    RawDb db(path);
    return SchemaSummary(db.get());
}

} // namespace lwtest
