/*
 * Builds the company database schema as constant data. Each builder returns one table's columns in
 * file order, and tags each column that a later migration step adds with that step and the fill
 * that existing rows receive. MakeTables and MakeIndexes gather the builders into creation order.
 * CompanyTables and CompanyIndexes build those lists once, on first call, in function-local
 * statics that later calls return by reference. The name lookups search those same lists, so every
 * reader shares one copy of the schema.
 */
#include "library/database/company_schema.h"

#include <stdexcept>

namespace lw::schema {
namespace {

// The declared type of every key column here; the schema check recognises a key by the PRIMARY KEY
// in this string.
constexpr const char* kKey = "INT PRIMARY KEY";
// Covered individuals are numbered 1 to 18 in the column names, as in name18 or Dec_Flag18.
constexpr int kCoveredIndividuals = 18;
// companies_C_3 holds this many numbered name and EIN pairs, name1 and EIN1 to name30 and EIN30.
constexpr int kGroupMembers = 30;

using Columns = std::vector<Column>;

// A column the table is created with: addedAtStep stays kWithTable and no fill applies.
Column Base(std::string name, std::string type)
{
    return {std::move(name), std::move(type)};
}

// A column added by a later migration step; text columns are filled with ''.
Column Added(std::string name, std::string type, int step)
{
    return {std::move(name), std::move(type), step, Fill::EmptyText};
}

// A column added at that step whose existing rows get the given number: Added("SubmissionID",
// "INT", 2, 1) gives every row already in the file SubmissionID 1 when step 2 runs.
Column Added(std::string name, std::string type, int step, int number)
{
    return {std::move(name), std::move(type), step, Fill::Number, number};
}

// Keeps the list's order, since the vector's order is the file's column order.
void Append(Columns& to, std::initializer_list<Column> columns)
{
    to.insert(to.end(), columns.begin(), columns.end());
}

// The six record-status flags every form table carries, in their order.
void AppendStatusFlags(Columns& to)
{
    for (const char* name : {"validated", "printed", "completed", "mode", "corrected", "void"}) {
        to.push_back(Base(name, "INT"));
    }
}

// The covered individuals of a 1095-B recipient and of a 1095-C employee.
void AppendCoveredIndividuals(Columns& to)
{
    // First pass: for each individual n come name, SSN, BirthDate and All_months, then the twelve
    // month flags such as Jan_Flag3. That is 16 columns each and 288 for all 18.
    for (int n = 1; n <= kCoveredIndividuals; ++n) {
        const std::string i = std::to_string(n);
        Append(to, {Base("name" + i, "TEXT"), Base("SSN" + i, "TEXT"), Base("BirthDate" + i, "TEXT"),
                    Base("All_months" + i, "INT")});
        for (const std::string& month : MonthAbbreviations()) {
            to.push_back(Base(month + "_Flag" + i, "INT"));
        }
    }
    // The last and middle names follow all 18 individuals, as Lname1 to Lname18 and then Mname1 to
    // Mname18, because steps 2 and 12 append them at the table's end; the helper yields 324
    // columns in all.
    for (int n = 1; n <= kCoveredIndividuals; ++n) {
        to.push_back(Added("Lname" + std::to_string(n), "TEXT", 2));
    }
    for (int n = 1; n <= kCoveredIndividuals; ++n) {
        to.push_back(Added("Mname" + std::to_string(n), "TEXT", 12));
    }
}

Table Database()
{
    // Test_File is added at step 18 with Fill::Nothing, so rows already present get no fill value;
    // files at version 19 are expected to have it.
    return {"database",
            0,
            {Base("pk", kKey), Base("current_version", "INT"), Base("in_use", "INTEGER"), Base("year", "INT"),
             Base("name", "TEXT"), Base("isBackup", "INT"),
             Column{"Test_File", "INTEGER", 18, Fill::Nothing}}};
}

Table Logins()
{
    return {"logins",
            0,
            {Base("pk", kKey), Base("userType", "INT"), Base("name", "TEXT"), Base("password", "TEXT"),
             Base("fontSize", "INT")}};
}

// validated and printed sit before EIN and the other four status flags after it, so
// AppendStatusFlags cannot be used for this table.
Table CompaniesB()
{
    Columns c{Base("pk", kKey)};
    for (const char* name :
         {"name", "contact", "contactPhone", "address", "city", "state", "zip", "country"}) {
        c.push_back(Base(name, "TEXT"));
    }
    Append(c, {Base("validated", "INT"), Base("printed", "INT"), Base("EIN", "TEXT")});
    for (const char* name : {"completed", "mode", "corrected", "void"}) {
        c.push_back(Base(name, "INT"));
    }
    // Step 4's Orig_SubmissionID is one of the columns that kColumnsVersion5MayLack lets a
    // version-5 file lack.
    Append(c, {Added("contact1", "TEXT", 2), Added("SubmissionID", "INT", 2, 1),
               Added("Record_Id", "INT", 2, 1), Added("Orig_SubmissionID", "INT", 4, 1),
               Added("contactmiddle", "TEXT", 15), Added("GENC_NOTUS", "INTEGER", 16, 0)});
    return {"companies_B", 0, std::move(c)};
}

Table CompaniesBIssuer()
{
    Columns c{Base("pk", kKey)};
    for (const char* name : {"Issuer_name", "Issuer_SSN", "Issuer_address", "Issuer_city", "Issuer_State",
                             "Issuer_zip", "Issuer_country", "Issuer_Con_Phone"}) {
        c.push_back(Base(name, "TEXT"));
    }
    c.push_back(Base("Company_FK", "INT"));
    return {"Companies_B_Issuer", 0, std::move(c)};
}

Table CompaniesC1()
{
    Columns c{Base("pk", kKey), Base("Is_ALE", "INT")};
    for (const char* name :
         {"name", "EIN", "address", "city", "state", "zip", "country", "contact", "contactPhone"}) {
        c.push_back(Base(name, "TEXT"));
    }
    c.push_back(Base("IsDesign", "INT"));
    for (const char* name :
         {"DesignName", "DesignEIN", "DesignStreet", "DesignCity", "DesignState", "DesignZip"}) {
        c.push_back(Base(name, "TEXT"));
    }
    // "TEX" is how the file format has always declared this column.
    Append(c, {Base("DesignCountry", "TEX"), Base("DesignContact", "TEXT"), Base("DesignCtPhone", "TEXT")});
    for (const char* name :
         {"Autho_ALE", "Aggr_ALE", "Qua_Off_Meth", "Qua_Off_MTR", "Sec_4980H", "Off_Method"}) {
        c.push_back(Base(name, "INT"));
    }
    AppendStatusFlags(c);
    Append(c, {Base("no_of_add", "INT"), Added("contact1", "TEXT", 2), Added("SubmissionID", "INT", 2, 1),
               Added("Record_Id", "INT", 2, 1), Added("Orig_SubmissionID", "INT", 4, 1),
               Added("Aggr_ALE_No", "INT", 6, -1), Added("DesignLContact", "TEXT", 6),
               Added("ALEC_NOTUS", "INTEGER", 16, 0)});
    return {"companies_C_1", 0, std::move(c)};
}

Table CompaniesC2()
{
    Columns c{Base("Comp_C_1_FK", "INT"), Base("pk", kKey)};
    // Thirteen periods: All, then Jan to Dec.
    std::vector<std::string> periods{"All"};
    periods.insert(periods.end(), MonthAbbreviations().begin(), MonthAbbreviations().end());
    for (const std::string& p : periods) {
        // The All period's cover column is All_months_Cover and the monthly ones are
        // Jan_Flag_Cover and so on; the other four columns take the period as a prefix, as in
        // All_Emp_Count. That gives five columns per period, 65 in all.
        const std::string cover = p == "All" ? "All_months_Cover" : p + "_Flag_Cover";
        Append(c, {Base(cover, "INT"), Base(p + "_Emp_Count", "TEXT"), Base(p + "_Total_Emp_count", "TEXT"),
                   Base(p + "_Aggr_Group_Ind", "INT"), Base(p + "_sec_Rel_Ind", "TEXT")});
    }
    // Step 6 appends one _No column per period after all the base columns, from
    // All_months_Cover_No to Dec_Flag_Cover_No, each filled with -1.
    for (const std::string& p : periods) {
        const std::string cover = p == "All" ? "All_months_Cover" : p + "_Flag_Cover";
        c.push_back(Added(cover + "_No", "INT", 6, -1));
    }
    return {"companies_C_2", 0, std::move(c)};
}

Table CompaniesC3()
{
    Columns c{Base("Comp_C_1_FK", "INT"), Base("pk", kKey)};
    for (int n = 1; n <= kGroupMembers; ++n) {
        Append(c, {Base("name" + std::to_string(n), "TEXT"), Base("EIN" + std::to_string(n), "TEXT")});
    }
    return {"companies_C_3", 0, std::move(c)};
}

Table RecipientB1()
{
    Columns c{Base("company_FK", "INT"), Base("pk", kKey)};
    for (const char* name : {"respo_name", "taxID", "DOB", "street", "city", "state", "zip", "country"}) {
        c.push_back(Base(name, "TEXT"));
    }
    Append(c, {Base("Identity", "INT"), Base("shop", "TEXT")});
    AppendStatusFlags(c);
    Append(c, {Base("self", "INT"), Added("Lname", "TEXT", 2), Added("SubmissionID", "INT", 2, 1),
               Added("RecordID", "INT", 2, 1), Added("Mname", "TEXT", 12),
               Added("GEN_NOTUS", "INTEGER", 16, 0)});
    return {"recipient_B_1", 0, std::move(c)};
}

Table RecipientB2()
{
    // "INT INT" is how the file format has always declared this column.
    Columns c{Base("company_FK", "INT INT"), Base("recipient_B_1_FK", "INT"), Base("pk", kKey)};
    AppendCoveredIndividuals(c);
    return {"recipient_B_2", 0, std::move(c)};
}

Table RecipientB3()
{
    Columns c{Base("company_FK", "INT"), Base("recipient_B_1_FK", "INT"), Base("pk", kKey),
              Base("SponCheck", "INT")};
    for (const char* name : {"name", "EIN", "address", "city", "state", "country", "zip"}) {
        c.push_back(Base(name, "TEXT"));
    }
    // Created at step 6, so SchemaDifference expects it only in files at version 7 or later.
    return {"recipient_B_3", 6, std::move(c)};
}

Table RecipientC1()
{
    Columns c{Base("pk", kKey), Base("Company_FK", "INT")};
    for (const char* name : {"name", "SSN", "Address", "City", "State", "Zip", "Country"}) {
        c.push_back(Base(name, "TEXT"));
    }
    Append(c, {Base("StartMonth", "INT"), Base("SelfCoverage", "INT")});
    AppendStatusFlags(c);
    Append(c, {Added("Lname", "TEXT", 2), Added("SubmissionID", "INT", 2, 1), Added("RecordID", "INT", 2, 1),
               Added("Mname", "TEXT", 12), Added("EmployeeAge", "INT", 13, -1),
               Added("ALE_NOTUS", "INTEGER", 16, 0)});
    return {"recipient_C_1", 0, std::move(c)};
}

Table RecipientC2()
{
    Columns c{Base("Company_FK", "INT"),   Base("Rec_C_1_FK", "INT"),    Base("pk", kKey),
              Base("All_Off_Cov", "TEXT"), Base("All_Emp_Share", "INT"), Base("All_App", "TEXT")};
    for (const std::string& m : MonthAbbreviations()) {
        Append(c, {Base(m + "_off_Cov", "TEXT"), Base(m + "_Emp_Share", "INT"), Base(m + "_App", "TEXT")});
    }
    // Step 13 appends AllZip and then JanZip to DecZip, with no underscore, after all the monthly
    // columns.
    c.push_back(Added("AllZip", "TEXT", 13));
    for (const std::string& m : MonthAbbreviations()) {
        c.push_back(Added(m + "Zip", "TEXT", 13));
    }
    return {"recipient_C_2", 0, std::move(c)};
}

Table RecipientC3()
{
    Columns c{Base("Company_FK", "INT"), Base("Rec_C_1_FK", "INT"), Base("pk", kKey)};
    AppendCoveredIndividuals(c);
    return {"recipient_C_3", 0, std::move(c)};
}

Table Transmitter()
{
    Columns c{Base("pk", kKey)};
    for (const char* name : {"controlCode", "tin", "name", "company", "address", "city", "state", "zip",
                             "contactName", "contactPhone", "contactEmail"}) {
        c.push_back(Base(name, "TEXT"));
    }
    Append(c,
           {Base("testFile", "INT"), Base("combinedFilingProgram", "INT"), Added("contactName1", "TEXT", 2),
            Added("RecipitId", "TEXT", 2), Added("file_size", "int", 3, -1),
            Added("DocSysFileNumber", "TEXT", 3), Added("UUID", "TEXT", 3), Added("ReSubmit", "INT", 4, -1),
            Added("ReSubmit1", "INT", 4, -1), Added("OrgRecipitId", "TEXT", 4),
            Added("DocSysFilePath", "TEXT", 8), Added("EFILE_NOTUS", "INTEGER", 16, 0)});
    return {"transmitter", 0, std::move(c)};
}

// importFields itself comes with a new file (step 0), while MakeTables creates importFields1 to
// importFields3 at step 7.
Table ImportFields(std::string name, int step)
{
    return {std::move(name),
            step,
            {Base("recipientType", "INT"), Base("fieldIndex", "INT"), Base("importField", "INT")}};
}

// Created at step 9 with no key column, so KeyOutOfRange passes these tables over.
Table PrintLayout(std::string name)
{
    Columns c;
    for (const char* column : {"mappingID", "noPrint", "rJust", "height", "width", "xCoord", "yCoord"}) {
        c.push_back(Base(column, "INT"));
    }
    return {std::move(name), 9, std::move(c)};
}

// Print-layout tables with their indexes, in the order they are created.
constexpr struct {
    const char* table;
    const char* index;
} kPrintLayouts[] = {
    {"_1095BFormat", "MiscFormatIndex"},  {"_1095BFormat1", "MiscFormatIndex1"},
    {"_1094BFormat", "SFormatIndex"},     {"_1094CFormat", "INTFormatIndex"},
    {"_1094CFormat1", "INTFormatIndex1"}, {"_1094CFormat2", "INTFormatIndex2"},
    {"_1095CFormat", "DIVFormatIndex"},   {"_1095CFormat1", "DIVFormatIndex1"},
};

// CompanyTables returns this vector as built, so its order is the creation order: the fifteen
// tables above, then importFields1 to 3, then the eight print layouts in kPrintLayouts order.
std::vector<Table> MakeTables()
{
    std::vector<Table> tables{Database(),    Logins(),
                              CompaniesB(),  CompaniesBIssuer(),
                              CompaniesC1(), CompaniesC2(),
                              CompaniesC3(), RecipientB1(),
                              RecipientB2(), RecipientC1(),
                              RecipientC2(), RecipientC3(),
                              Transmitter(), ImportFields("importFields", 0),
                              RecipientB3()};
    for (const char* name : {"importFields1", "importFields2", "importFields3"}) {
        tables.push_back(ImportFields(name, 7));
    }
    for (const auto& layout : kPrintLayouts) {
        tables.push_back(PrintLayout(layout.table));
    }
    return tables;
}

std::vector<Index> MakeIndexes()
{
    // Each print-layout index carries step 9, the step that creates its table, so no step creates
    // one of them before the table it indexes.
    std::vector<Index> indexes{{"loginsIndex", "logins", "pk, userType", 0}};
    for (const auto& layout : kPrintLayouts) {
        indexes.push_back({layout.index, layout.table, "mappingID", 9});
    }
    // The child rows of an employee or recipient are found by its key: without
    // these, every read of one employee scans the whole child table.
    indexes.push_back({"recipientB2Index", "recipient_B_2", "recipient_B_1_FK", kAtOpen});
    indexes.push_back({"recipientB3Index", "recipient_B_3", "recipient_B_1_FK", kAtOpen});
    indexes.push_back({"recipientC2Index", "recipient_C_2", "Rec_C_1_FK", kAtOpen});
    indexes.push_back({"recipientC3Index", "recipient_C_3", "Rec_C_1_FK", kAtOpen});
    return indexes;
}

} // namespace

const std::vector<std::string>& MonthAbbreviations()
{
    // Built on first call and kept for the program's run. Both CompaniesC2 calls for begin and end
    // therefore return the same vector, so the pair forms one valid range.
    static const std::vector<std::string> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return months;
}

const std::string& DeclaredTypeAt(const Table& table, const Column& column, int version)
{
    static const std::string kEinBeforeVersion2 = "INT";
    // Only companies_B's EIN at versions 0 and 1 differs. The static string keeps that reference
    // valid after the call, and every other case returns a reference into the column itself.
    return version < 2 && table.name == "companies_B" && column.name == "EIN" ? kEinBeforeVersion2
                                                                              : column.type;
}

const std::vector<Table>& CompanyTables()
{
    // C++ initialises a function-local static once, even when first calls come from several
    // threads at the same time.
    static const std::vector<Table> tables = MakeTables();
    return tables;
}

const std::vector<Index>& CompanyIndexes()
{
    static const std::vector<Index> indexes = MakeIndexes();
    return indexes;
}

const Table& CompanyTable(std::string_view name)
{
    // A linear, case-sensitive search in creation order, unlike the case-blind name matching of
    // the schema check.
    for (const Table& table : CompanyTables()) {
        if (table.name == name) {
            return table;
        }
    }
    throw std::out_of_range("no company table " + std::string(name));
}

const Column& CompanyColumn(std::string_view table, std::string_view column)
{
    // Throws through CompanyTable as well when the table name is unknown.
    for (const Column& c : CompanyTable(table).columns) {
        if (c.name == column) {
            return c;
        }
    }
    throw std::out_of_range("no column " + std::string(column) + " in " + std::string(table));
}

} // namespace lw::schema
