/*
 * Builds column tables that map each SQL column of the filer, issuer, recipient,
 * covered-individual and sponsor tables to accessor function pointers on CompanyGENInfo or
 * RecipientGENInfo, together with a bitmask of the passes that touch the column. Each table is a
 * function-local static, built on its first call and returned by reference. A store picks a table
 * and uses ValuesFor and ColumnValue to turn a record into SQL literals, then InsertSql or
 * UpdateSql to assemble the statement text. TrimmedCopy prepares a record before it is written,
 * and ReadColumns fills a record from a query row. Scrambled columns pass through
 * lwDatabase::ScrambleText before they are quoted.
 */
#include "library/database/company_database_gen_columns.h"

#include "library/database/company_database_store_sql.h"
#include "library/database/text_helpers.h"

#include <array>
#include <deque>
#include <memory>
#include <sqlite3.h>

namespace lw::genstore {
namespace {

using lw::store::Kind;

// Accessor pairs as plain function pointers, so that one column type serves
// every field whatever the exact signature of its accessors.
#define LW_TEXT(Rec, Field)                                                                                  \
    +[](Rec& r) -> std::string { return r.get##Field(); },                                                   \
        +[](Rec& r, std::string v) { r.set##Field(std::move(v)); }
// Each accessor macro expands to two comma-separated arguments, getter then setter, so one macro
// fills both accessor parameters of a column builder.
#define LW_INT(Rec, Field)                                                                                   \
    +[](Rec& r) -> int { return r.get##Field(); }, +[](Rec& r, int v) { r.set##Field(v); }
// Takes the getter and setter names separately, for flags whose accessors do not follow the
// getField/setField pattern, as the GEN_NOTUS column uses.
#define LW_FLAG_AS(Rec, Getter, Setter)                                                                      \
    +[](Rec& r) -> bool { return r.Getter(); }, +[](Rec& r, bool v) { r.Setter(v); }
#define LW_FLAG(Rec, Field) LW_FLAG_AS(Rec, get##Field, set##Field)

// Kind is a parameter here because a text column may be plain Text or Scrambled.
template <class R>
Column<R> TextColumn(const char* name, Kind kind, unsigned uses, std::string (*get)(R&),
                     void (*set)(R&, std::string))
{
    // Aggregate order is name, kind, uses, text getter and setter, int getter and setter, then
    // flag getter and setter; the pairs that do not match the column's kind stay null.
    return Column<R>{name, kind, uses, get, set, nullptr, nullptr, nullptr, nullptr};
}

// The kind is always Int, and only the int accessor pair is set.
template <class R> Column<R> IntColumn(const char* name, unsigned uses, int (*get)(R&), void (*set)(R&, int))
{
    return Column<R>{name, Kind::Int, uses, nullptr, nullptr, get, set, nullptr, nullptr};
}

// Kind is a parameter because a flag may be Flag or FlagNonZero; ColumnValue writes both as 1 or
// 0.
template <class R>
Column<R> FlagColumn(const char* name, Kind kind, unsigned uses, bool (*get)(R&), void (*set)(R&, bool))
{
    return Column<R>{name, kind, uses, nullptr, nullptr, nullptr, nullptr, get, set};
}

using Filer = CompanyGENInfo;
using Recipient = RecipientGENInfo;

// Filer texts are trimmed before they are written and are also read by the list pass.
constexpr unsigned kFilerText = kInsert | kUpdate | kTrim | kRead | kList;
// Recipient texts differ from filer texts by the import trim in place of the list pass.
constexpr unsigned kRecipientText = kInsert | kUpdate | kTrim | kImportTrim | kRead;
// Columns that are written and read but never trimmed or listed.
constexpr unsigned kStored = kInsert | kUpdate | kRead;

// The accessors of one covered individual, gathered from the numbered fields
// (CName1 ... Dec18) so that the columns can be built by slot.
struct CoveredSlot {
    Column<Recipient> name, middle, last, ssn, birth;
    // Index 0 holds the All flag, so the order matches kPeriodColumns one to one.
    std::array<Column<Recipient>, 13> periods; // All, then Jan to Dec
};

// Slot columns are built with empty names; Named later sets each name and replaces these uses, so
// kStored here and 0 in LW_SLOT_TEXT do not reach the final table.
#define LW_SLOT_PERIOD(Period, n) FlagColumn("", Kind::Flag, kStored, LW_FLAG(Recipient, Period##n))
#define LW_SLOT_TEXT(Field, n, kind) TextColumn("", kind, 0, LW_TEXT(Recipient, Field##n))
// Token pasting picks the accessors numbered n; for example LW_SLOT(3) uses getCName3 and
// setCName3 through getDec3 and setDec3. The SSN column is Scrambled, and the others are Text.
#define LW_SLOT(n)                                                                                           \
    CoveredSlot                                                                                              \
    {                                                                                                        \
        LW_SLOT_TEXT(CName, n, Kind::Text), LW_SLOT_TEXT(CMName, n, Kind::Text),                             \
            LW_SLOT_TEXT(CLName, n, Kind::Text), LW_SLOT_TEXT(SSN, n, Kind::Scrambled),                      \
            LW_SLOT_TEXT(DOB, n, Kind::Text),                                                                \
        {                                                                                                    \
            LW_SLOT_PERIOD(All, n), LW_SLOT_PERIOD(Jan, n), LW_SLOT_PERIOD(Feb, n), LW_SLOT_PERIOD(Mar, n),  \
                LW_SLOT_PERIOD(Apr, n), LW_SLOT_PERIOD(May, n), LW_SLOT_PERIOD(Jun, n),                      \
                LW_SLOT_PERIOD(Jul, n), LW_SLOT_PERIOD(Aug, n), LW_SLOT_PERIOD(Sep, n),                      \
                LW_SLOT_PERIOD(Oct, n), LW_SLOT_PERIOD(Nov, n), LW_SLOT_PERIOD(Dec, n)                       \
        }                                                                                                    \
    }

const std::array<CoveredSlot, kCoveredIndividuals>& CoveredSlots()
{
    // Eighteen LW_SLOT entries, for slots 1 to 18, fill an array of kCoveredIndividuals elements,
    // so the two counts must stay equal.
    static const std::array<CoveredSlot, kCoveredIndividuals> slots = {
        LW_SLOT(1),  LW_SLOT(2),  LW_SLOT(3),  LW_SLOT(4),  LW_SLOT(5),  LW_SLOT(6),
        LW_SLOT(7),  LW_SLOT(8),  LW_SLOT(9),  LW_SLOT(10), LW_SLOT(11), LW_SLOT(12),
        LW_SLOT(13), LW_SLOT(14), LW_SLOT(15), LW_SLOT(16), LW_SLOT(17), LW_SLOT(18),
    };
    return slots;
}

// Column name prefixes of the coverage periods, All first.
constexpr std::array<std::string_view, 13> kPeriodColumns = {
    "All_months", "Jan_Flag", "Feb_Flag", "Mar_Flag", "Apr_Flag", "May_Flag", "Jun_Flag",
    "Jul_Flag",   "Aug_Flag", "Sep_Flag", "Oct_Flag", "Nov_Flag", "Dec_Flag",
};

// The numbered column names live as long as the tables, which hold them as
// plain texts like every other column name.
const char* KeptName(std::string name)
{
    // A deque never moves its existing strings when it appends, so each c_str pointer stays valid
    // for the life of the program. A call with a name that is already kept still appends a new
    // copy.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

// Copies a slot column, names it prefix plus slot number and replaces its uses; for example prefix
// "Jan_Flag" with n 4 gives "Jan_Flag4".
Column<Recipient> Named(Column<Recipient> column, std::string_view prefix, int n, unsigned uses)
{
    column.name = KeptName(std::string(prefix) + std::to_string(n));
    column.uses = uses;
    return column;
}

} // namespace

const Columns<Filer>& FilerColumns()
{
    // The pk column is read and listed but never inserted or updated. Orig_SubmissionID is
    // inserted, always as 1, and read, but it is left out of updates.
    static const Columns<Filer> columns = {
        TextColumn("EIN", Kind::Scrambled, kFilerText, LW_TEXT(Filer, TaxID1)),
        FlagColumn("validated", Kind::Flag, kStored | kList, LW_FLAG(Filer, Validated)),
        FlagColumn("GENC_NOTUS", Kind::Flag, kStored, LW_FLAG(Filer, not_US_gencheck)),
        TextColumn("name", Kind::Text, kFilerText, LW_TEXT(Filer, Name)),
        TextColumn("address", Kind::Text, kFilerText, LW_TEXT(Filer, Address)),
        TextColumn("city", Kind::Text, kFilerText, LW_TEXT(Filer, City)),
        TextColumn("state", Kind::Text, kFilerText, LW_TEXT(Filer, State)),
        TextColumn("zip", Kind::Text, kFilerText, LW_TEXT(Filer, Zip)),
        TextColumn("country", Kind::Text, kFilerText, LW_TEXT(Filer, Country)),
        TextColumn("contact", Kind::Text, kFilerText, LW_TEXT(Filer, Contact)),
        TextColumn("contact1", Kind::Text, kFilerText, LW_TEXT(Filer, Contact1)),
        // The middle name keeps what was typed: the trimming pass leaves it.
        TextColumn("contactmiddle", Kind::Text, kStored, LW_TEXT(Filer, Contactmiddle)),
        TextColumn("contactPhone", Kind::Text, kFilerText, LW_TEXT(Filer, ContactPhone)),
        IntColumn("pk", kRead | kList, LW_INT(Filer, PK)),
        // A new filer starts its e-file identifiers at 1.
        IntColumn("SubmissionID", kStored | kInsertOne, LW_INT(Filer, SubmissionID)),
        IntColumn("Record_Id", kStored | kInsertOne, LW_INT(Filer, RecordID)),
        IntColumn("Orig_SubmissionID", kInsert | kInsertOne | kRead, LW_INT(Filer, OrgSubmissionID)),
    };
    return columns;
}

const Columns<Filer>& IssuerColumns()
{
    // As in the filer table, pk is only read and listed, and every text column is trimmed before
    // it is written.
    static const Columns<Filer> columns = {
        TextColumn("Issuer_SSN", Kind::Scrambled, kFilerText, LW_TEXT(Filer, IssuerEIN)),
        TextColumn("Issuer_name", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerName)),
        IntColumn("pk", kRead | kList, LW_INT(Filer, IssuerPK)),
        TextColumn("Issuer_address", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerStreet)),
        TextColumn("Issuer_city", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerCity)),
        TextColumn("Issuer_State", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerState)),
        TextColumn("Issuer_zip", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerZip)),
        TextColumn("Issuer_country", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerCountry)),
        TextColumn("Issuer_Con_Phone", Kind::Text, kFilerText, LW_TEXT(Filer, IssuerCtPhone)),
    };
    return columns;
}

const Columns<Recipient>& RecipientColumns()
{
    // No column here carries kList, so a list pass reads nothing from this table. The self flag
    // uses FlagNonZero, and GEN_NOTUS uses the odd accessor names as they stand.
    static const Columns<Recipient> columns = {
        TextColumn("respo_name", Kind::Text, kRecipientText, LW_TEXT(Recipient, Name)),
        TextColumn("Mname", Kind::Text, kRecipientText, LW_TEXT(Recipient, MName)),
        TextColumn("Lname", Kind::Text, kRecipientText, LW_TEXT(Recipient, LName)),
        TextColumn("taxID", Kind::Scrambled, kRecipientText, LW_TEXT(Recipient, SSN)),
        TextColumn("DOB", Kind::Text, kRecipientText, LW_TEXT(Recipient, DOB)),
        TextColumn("street", Kind::Text, kRecipientText, LW_TEXT(Recipient, Street)),
        TextColumn("city", Kind::Text, kRecipientText, LW_TEXT(Recipient, City)),
        TextColumn("state", Kind::Text, kRecipientText, LW_TEXT(Recipient, State)),
        TextColumn("zip", Kind::Text, kRecipientText, LW_TEXT(Recipient, Zip)),
        TextColumn("country", Kind::Text, kRecipientText, LW_TEXT(Recipient, Country)),
        // The origin-of-policy and SHOP texts are stored exactly as given.
        TextColumn("Identity", Kind::Text, kStored, LW_TEXT(Recipient, PolicyOrigin)),
        TextColumn("shop", Kind::Text, kStored, LW_TEXT(Recipient, Shop)),
        IntColumn("pk", kRead, LW_INT(Recipient, PK)),
        IntColumn("company_FK", kStored, LW_INT(Recipient, Company_FK)),
        // A new recipient starts its e-file identifiers at 1.
        IntColumn("RecordID", kStored | kInsertOne, LW_INT(Recipient, RecordID)),
        IntColumn("SubmissionID", kStored | kInsertOne, LW_INT(Recipient, SubmissionID)),
        FlagColumn("validated", Kind::Flag, kStored, LW_FLAG(Recipient, Validated)),
        FlagColumn("printed", Kind::Flag, kStored, LW_FLAG(Recipient, Printed)),
        FlagColumn("completed", Kind::Flag, kStored, LW_FLAG(Recipient, Completed)),
        FlagColumn("corrected", Kind::Flag, kStored, LW_FLAG(Recipient, Corrected)),
        FlagColumn("void", Kind::Flag, kStored, LW_FLAG(Recipient, Voided)),
        FlagColumn("GEN_NOTUS", Kind::Flag, kStored,
                   LW_FLAG_AS(Recipient, getsetrecnotinusstate, setrecnotinusstate)),
        FlagColumn("self", Kind::FlagNonZero, kStored, LW_FLAG(Recipient, Self)),
    };
    return columns;
}

const Columns<Recipient>& CoveredColumns()
{
    static const Columns<Recipient> columns = [] {
        Columns<Recipient> built;
        // Each slot adds 5 text columns and 13 period columns, 18 in all, so the reserve is 18 ×
        // 18 + 1 = 325, counting the trailing company_FK.
        built.reserve(kCoveredIndividuals * 18 + 1);
        // Numbering starts at 1 to match the accessor numbers of slot 1.
        int n = 1;
        for (const auto& slot : CoveredSlots()) {
            built.push_back(Named(slot.name, "name", n, kRecipientText));
            // Middle names are trimmed only by the import variant.
            built.push_back(Named(slot.middle, "Mname", n, kStored | kImportTrim));
            built.push_back(Named(slot.last, "Lname", n, kRecipientText));
            // The SSN column keeps Kind::Scrambled from its slot, so it is scrambled on write even
            // though only its uses are replaced here.
            built.push_back(Named(slot.ssn, "SSN", n, kRecipientText));
            built.push_back(Named(slot.birth, "BirthDate", n, kRecipientText));
            for (std::size_t p = 0; p < kPeriodColumns.size(); ++p) {
                // Period flags are stored and read but never trimmed; slot 2's January flag, for
                // example, becomes Jan_Flag2.
                built.push_back(Named(slot.periods[p], kPeriodColumns[p], n, kStored));
            }
            ++n;
        }
        // The row follows its recipient to another filer.
        built.push_back(IntColumn("company_FK", kInsert | kUpdate, LW_INT(Recipient, Company_FK)));
        return built;
    }();
    return columns;
}

const Columns<Recipient>& SponsorColumns()
{
    // Here company_FK is written on insert and update but never read back into the record.
    static const Columns<Recipient> columns = {
        IntColumn("company_FK", kInsert | kUpdate, LW_INT(Recipient, Company_FK)),
        FlagColumn("SponCheck", Kind::Flag, kStored, LW_FLAG(Recipient, SponCheck)),
        TextColumn("name", Kind::Text, kRecipientText, LW_TEXT(Recipient, SName)),
        TextColumn("EIN", Kind::Scrambled, kRecipientText, LW_TEXT(Recipient, SEIN)),
        TextColumn("address", Kind::Text, kRecipientText, LW_TEXT(Recipient, SStreet)),
        TextColumn("city", Kind::Text, kRecipientText, LW_TEXT(Recipient, SCity)),
        TextColumn("state", Kind::Text, kRecipientText, LW_TEXT(Recipient, SState)),
        TextColumn("country", Kind::Text, kRecipientText, LW_TEXT(Recipient, SCountry)),
        TextColumn("zip", Kind::Text, kRecipientText, LW_TEXT(Recipient, SZip)),
    };
    return columns;
}

std::string SqlText(std::string_view text)
{
    // The view is copied into a string because %Q needs a NUL-terminated argument.
    const std::string owned(text);
    // %Q wraps the text in quotes and doubles inner quotes, so O'Neil becomes 'O''Neil'. The
    // unique_ptr releases the buffer through sqlite3_free even when the copy below throws.
    std::unique_ptr<char, decltype(&sqlite3_free)> quoted(sqlite3_mprintf("%Q", owned.c_str()),
                                                          &sqlite3_free);
    // A null result from sqlite3_mprintf means its allocation failed, which is reported as
    // bad_alloc.
    if (!quoted) {
        throw std::bad_alloc();
    }
    return std::string(quoted.get());
}

std::string SqlInt(int value)
{
    return std::to_string(value);
}

// Names and literals are joined in the same order, so they stay paired. For example,
// {("name","'A'"), ("pk","3")} on table t gives: insert into t (name, pk) values ('A', 3);. Table
// and column names go in verbatim.
std::string InsertSql(std::string_view table, const Assignments& values)
{
    std::string names;
    std::string literals;
    for (const auto& [column, literal] : values) {
        if (!names.empty()) {
            names += ", ";
            literals += ", ";
        }
        names += column;
        literals += literal;
    }
    return "insert into " + std::string(table) + " (" + names + ") values (" + literals + ");";
}

// The condition is inserted verbatim after where. For example, {("city","'X'")} with condition "pk
// = 5" on table t gives: update t set city = 'X' where pk = 5;.
std::string UpdateSql(std::string_view table, const Assignments& values, std::string_view condition)
{
    std::string sql = "update " + std::string(table) + " set ";
    bool first = true;
    for (const auto& [column, literal] : values) {
        sql += first ? "" : ", ";
        sql += column + " = " + literal;
        first = false;
    }
    return sql + " where " + std::string(condition) + ";";
}

template <class Record> std::string ColumnValue(const Column<Record>& column, Record& record, unsigned use)
{
    // The constant 1 applies only to the insert pass; an update writes the record's own value for
    // the same column.
    if (use == kInsert && column.has(kInsertOne)) {
        return SqlInt(1);
    }
    // The flag kinds break out of the switch, so they are handled by the single return after it.
    switch (column.kind) {
    case Kind::Text:
        return SqlText(column.getText(record));
    case Kind::Scrambled:
        return SqlText(lwDatabase::ScrambleText(column.getText(record)));
    case Kind::Int:
        return SqlInt(column.getInt(record));
    case Kind::Flag:
    case Kind::FlagNonZero:
        break;
    }
    // Both flag kinds are stored as 1 for true and 0 for false.
    return SqlInt(column.getFlag(record) ? 1 : 0);
}

// The record is taken by value, so the caller's record keeps its spaces.
template <class Record> Record TrimmedCopy(Record record, const Columns<Record>& columns, unsigned use)
{
    for (const auto& column : columns) {
        // Only text columns named by the given pass are trimmed; int and flag columns are skipped.
        if (column.isText() && column.has(use)) {
            std::string text = column.getText(record);
            column.setText(record, TrimTrailingSpaces(text));
        }
    }
    return record;
}

template <class Record>
void ReadColumns(Record& record, CppSQLite3Query& query, const Columns<Record>& columns, unsigned use)
{
    // Wraps the cursor in a QueryRow and converts the table to the lw::store column type, so the
    // store's general reader does the actual reading.
    lw::store::QueryRow row(query);
    lw::store::ReadColumns(record, row, lw::store::Columns<Record>(columns), use);
}

// The header declares these templates without their bodies, so only the record types instantiated
// here, CompanyGENInfo and RecipientGENInfo, can be used.
template std::string ColumnValue(const Column<Filer>&, Filer&, unsigned);
template std::string ColumnValue(const Column<Recipient>&, Recipient&, unsigned);
template Filer TrimmedCopy(Filer, const Columns<Filer>&, unsigned);
template Recipient TrimmedCopy(Recipient, const Columns<Recipient>&, unsigned);
template void ReadColumns(Filer&, CppSQLite3Query&, const Columns<Filer>&, unsigned);
template void ReadColumns(Recipient&, CppSQLite3Query&, const Columns<Recipient>&, unsigned);

} // namespace lw::genstore
