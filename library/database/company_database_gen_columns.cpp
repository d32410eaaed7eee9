#include "library/database/company_database_gen_columns.h"

#include "library/database/company_database.h"
#include "library/database/company_database_ale_sql.h"
#include "library/database/company_database_gen_store.h"
#include "library/database/text_helpers.h"
#include "platform/system/text_conversion.h"

#include <array>
#include <memory>
#include <sqlite3.h>

namespace lw::genstore {
namespace {

// Accessor pairs as plain function pointers, so that one column type serves
// every field whatever the exact signature of its accessors.
#define LW_TEXT(Rec, Field)                                                                                  \
    +[](Rec& r) -> std::string { return r.get##Field(); },                                                   \
        +[](Rec& r, std::string v) { r.set##Field(std::move(v)); }
#define LW_INT(Rec, Field)                                                                                   \
    +[](Rec& r) -> int { return r.get##Field(); }, +[](Rec& r, int v) { r.set##Field(v); }
#define LW_FLAG_AS(Rec, Getter, Setter)                                                                      \
    +[](Rec& r) -> int { return r.Getter() ? 1 : 0; }, +[](Rec& r, int v) { r.Setter(v != 0); }
#define LW_FLAG(Rec, Field) LW_FLAG_AS(Rec, get##Field, set##Field)

template <class R>
Column<R> TextColumn(std::string name, ColumnKind kind, unsigned uses, std::string (*get)(R&),
                     void (*set)(R&, std::string))
{
    return Column<R>{std::move(name), kind, uses, get, set, nullptr, nullptr};
}

template <class R>
Column<R> IntColumn(std::string name, ColumnKind kind, unsigned uses, int (*get)(R&), void (*set)(R&, int))
{
    return Column<R>{std::move(name), kind, uses, nullptr, nullptr, get, set};
}

using Filer = CompanyGENInfo;
using Recipient = RecipientGENInfo;

constexpr unsigned kFilerText = kInsert | kUpdate | kTrim | kRead | kList;
constexpr unsigned kRecipientText = kInsert | kUpdate | kTrim | kImportTrim | kRead;
constexpr unsigned kStored = kInsert | kUpdate | kRead;

// The accessors of one covered individual, gathered from the numbered fields
// (CName1 ... Dec18) so that the columns can be built by slot.
struct CoveredSlot {
    Column<Recipient> name, middle, last, ssn, birth;
    std::array<Column<Recipient>, 13> periods; // All, then Jan to Dec
};

#define LW_SLOT_PERIOD(Period, n) IntColumn("", ColumnKind::Flag, kStored, LW_FLAG(Recipient, Period##n))
#define LW_SLOT_TEXT(Field, n, kind) TextColumn("", kind, 0, LW_TEXT(Recipient, Field##n))
#define LW_SLOT(n)                                                                                           \
    CoveredSlot                                                                                              \
    {                                                                                                        \
        LW_SLOT_TEXT(CName, n, ColumnKind::Text), LW_SLOT_TEXT(CMName, n, ColumnKind::Text),                 \
            LW_SLOT_TEXT(CLName, n, ColumnKind::Text), LW_SLOT_TEXT(SSN, n, ColumnKind::TaxNumber),          \
            LW_SLOT_TEXT(DOB, n, ColumnKind::Text),                                                          \
        {                                                                                                    \
            LW_SLOT_PERIOD(All, n), LW_SLOT_PERIOD(Jan, n), LW_SLOT_PERIOD(Feb, n), LW_SLOT_PERIOD(Mar, n),  \
                LW_SLOT_PERIOD(Apr, n), LW_SLOT_PERIOD(May, n), LW_SLOT_PERIOD(Jun, n),                      \
                LW_SLOT_PERIOD(Jul, n), LW_SLOT_PERIOD(Aug, n), LW_SLOT_PERIOD(Sep, n),                      \
                LW_SLOT_PERIOD(Oct, n), LW_SLOT_PERIOD(Nov, n), LW_SLOT_PERIOD(Dec, n)                       \
        }                                                                                                    \
    }

const std::array<CoveredSlot, kCoveredIndividuals>& CoveredSlots()
{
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

Column<Recipient> Named(Column<Recipient> column, std::string_view prefix, int n, unsigned uses)
{
    column.name = std::string(prefix) + std::to_string(n);
    column.uses = uses;
    return column;
}

} // namespace

const Columns<Filer>& FilerColumns()
{
    static const Columns<Filer> columns = {
        TextColumn("EIN", ColumnKind::TaxNumber, kFilerText, LW_TEXT(Filer, TaxID1)),
        IntColumn("validated", ColumnKind::Flag, kStored | kList, LW_FLAG(Filer, Validated)),
        IntColumn("GENC_NOTUS", ColumnKind::Flag, kStored, LW_FLAG(Filer, not_US_gencheck)),
        TextColumn("name", ColumnKind::Text, kFilerText, LW_TEXT(Filer, Name)),
        TextColumn("address", ColumnKind::Text, kFilerText, LW_TEXT(Filer, Address)),
        TextColumn("city", ColumnKind::Text, kFilerText, LW_TEXT(Filer, City)),
        TextColumn("state", ColumnKind::Text, kFilerText, LW_TEXT(Filer, State)),
        TextColumn("zip", ColumnKind::Text, kFilerText, LW_TEXT(Filer, Zip)),
        TextColumn("country", ColumnKind::Text, kFilerText, LW_TEXT(Filer, Country)),
        TextColumn("contact", ColumnKind::Text, kFilerText, LW_TEXT(Filer, Contact)),
        TextColumn("contact1", ColumnKind::Text, kFilerText, LW_TEXT(Filer, Contact1)),
        // The middle name keeps what was typed: the trimming pass leaves it.
        TextColumn("contactmiddle", ColumnKind::Text, kStored, LW_TEXT(Filer, Contactmiddle)),
        TextColumn("contactPhone", ColumnKind::Text, kFilerText, LW_TEXT(Filer, ContactPhone)),
        IntColumn("pk", ColumnKind::Int, kRead | kList, LW_INT(Filer, PK)),
        // A new filer starts its e-file identifiers at 1.
        IntColumn("SubmissionID", ColumnKind::Int, kStored | kInsertOne, LW_INT(Filer, SubmissionID)),
        IntColumn("Record_Id", ColumnKind::Int, kStored | kInsertOne, LW_INT(Filer, RecordID)),
        IntColumn("Orig_SubmissionID", ColumnKind::Int, kInsert | kInsertOne | kRead,
                  LW_INT(Filer, OrgSubmissionID)),
    };
    return columns;
}

const Columns<Filer>& IssuerColumns()
{
    static const Columns<Filer> columns = {
        TextColumn("Issuer_SSN", ColumnKind::TaxNumber, kFilerText, LW_TEXT(Filer, IssuerEIN)),
        TextColumn("Issuer_name", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerName)),
        IntColumn("pk", ColumnKind::Int, kRead | kList, LW_INT(Filer, IssuerPK)),
        TextColumn("Issuer_address", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerStreet)),
        TextColumn("Issuer_city", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerCity)),
        TextColumn("Issuer_State", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerState)),
        TextColumn("Issuer_zip", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerZip)),
        TextColumn("Issuer_country", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerCountry)),
        TextColumn("Issuer_Con_Phone", ColumnKind::Text, kFilerText, LW_TEXT(Filer, IssuerCtPhone)),
    };
    return columns;
}

const Columns<Recipient>& RecipientColumns()
{
    static const Columns<Recipient> columns = {
        TextColumn("respo_name", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, Name)),
        TextColumn("Mname", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, MName)),
        TextColumn("Lname", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, LName)),
        TextColumn("taxID", ColumnKind::TaxNumber, kRecipientText, LW_TEXT(Recipient, SSN)),
        TextColumn("DOB", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, DOB)),
        TextColumn("street", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, Street)),
        TextColumn("city", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, City)),
        TextColumn("state", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, State)),
        TextColumn("zip", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, Zip)),
        TextColumn("country", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, Country)),
        // The origin-of-policy and SHOP texts are stored exactly as given.
        TextColumn("Identity", ColumnKind::Text, kStored, LW_TEXT(Recipient, PolicyOrigin)),
        TextColumn("shop", ColumnKind::Text, kStored, LW_TEXT(Recipient, Shop)),
        IntColumn("pk", ColumnKind::Int, kRead, LW_INT(Recipient, PK)),
        IntColumn("company_FK", ColumnKind::Int, kStored, LW_INT(Recipient, Company_FK)),
        // A new recipient starts its e-file identifiers at 1.
        IntColumn("RecordID", ColumnKind::Int, kStored | kInsertOne, LW_INT(Recipient, RecordID)),
        IntColumn("SubmissionID", ColumnKind::Int, kStored | kInsertOne, LW_INT(Recipient, SubmissionID)),
        IntColumn("validated", ColumnKind::Flag, kStored, LW_FLAG(Recipient, Validated)),
        IntColumn("printed", ColumnKind::Flag, kStored, LW_FLAG(Recipient, Printed)),
        IntColumn("completed", ColumnKind::Flag, kStored, LW_FLAG(Recipient, Completed)),
        IntColumn("corrected", ColumnKind::Flag, kStored, LW_FLAG(Recipient, Corrected)),
        IntColumn("void", ColumnKind::Flag, kStored, LW_FLAG(Recipient, Voided)),
        IntColumn("GEN_NOTUS", ColumnKind::Flag, kStored,
                  LW_FLAG_AS(Recipient, getsetrecnotinusstate, setrecnotinusstate)),
        IntColumn("self", ColumnKind::FlagNonZero, kStored, LW_FLAG(Recipient, Self)),
    };
    return columns;
}

const Columns<Recipient>& CoveredColumns()
{
    static const Columns<Recipient> columns = [] {
        Columns<Recipient> built;
        built.reserve(kCoveredIndividuals * 18 + 1);
        int n = 1;
        for (const auto& slot : CoveredSlots()) {
            built.push_back(Named(slot.name, "name", n, kRecipientText));
            // Middle names are trimmed only by the import variant.
            built.push_back(Named(slot.middle, "Mname", n, kStored | kImportTrim));
            built.push_back(Named(slot.last, "Lname", n, kRecipientText));
            built.push_back(Named(slot.ssn, "SSN", n, kRecipientText));
            built.push_back(Named(slot.birth, "BirthDate", n, kRecipientText));
            for (std::size_t p = 0; p < kPeriodColumns.size(); ++p) {
                built.push_back(Named(slot.periods[p], kPeriodColumns[p], n, kStored));
            }
            ++n;
        }
        // The row follows its recipient to another filer.
        built.push_back(
            IntColumn("company_FK", ColumnKind::Int, kInsert | kUpdate, LW_INT(Recipient, Company_FK)));
        return built;
    }();
    return columns;
}

const Columns<Recipient>& SponsorColumns()
{
    static const Columns<Recipient> columns = {
        IntColumn("company_FK", ColumnKind::Int, kInsert | kUpdate, LW_INT(Recipient, Company_FK)),
        IntColumn("SponCheck", ColumnKind::Flag, kStored, LW_FLAG(Recipient, SponCheck)),
        TextColumn("name", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, SName)),
        TextColumn("EIN", ColumnKind::TaxNumber, kRecipientText, LW_TEXT(Recipient, SEIN)),
        TextColumn("address", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, SStreet)),
        TextColumn("city", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, SCity)),
        TextColumn("state", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, SState)),
        TextColumn("country", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, SCountry)),
        TextColumn("zip", ColumnKind::Text, kRecipientText, LW_TEXT(Recipient, SZip)),
    };
    return columns;
}

std::string SqlText(std::string_view text)
{
    const std::string owned(text);
    std::unique_ptr<char, decltype(&sqlite3_free)> quoted(sqlite3_mprintf("%Q", owned.c_str()),
                                                          &sqlite3_free);
    if (!quoted) {
        throw std::bad_alloc();
    }
    return std::string(quoted.get());
}

std::string SqlInt(int value)
{
    return std::to_string(value);
}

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

namespace {

// Hands the value that a pass writes for the column to `text` or `number`:
// the constant 1 where the insert writes it, identifying numbers scrambled.
template <class Record, class Text, class Number>
auto VisitValue(const Column<Record>& column, Record& record, unsigned use, lwDatabase& db, Text text,
                Number number)
{
    if (use == kInsert && column.has(kInsertOne)) {
        return number(1);
    }
    switch (column.kind) {
    case ColumnKind::Text:
        return text(column.getText(record));
    case ColumnKind::TaxNumber:
        return text(db.ScrambleText(column.getText(record)));
    case ColumnKind::Int:
    case ColumnKind::Flag:
    case ColumnKind::FlagNonZero:
        break;
    }
    return number(column.getInt(record));
}

// Stores the values of every column that the pass reads into the record;
// `text` and `number` give the stored value of the pass's k-th column, a
// NULL as the empty text and -1.
template <class Record, class Text, class Number>
void ReadEach(Record& record, const Columns<Record>& columns, unsigned use, lwDatabase& db, Text text,
              Number number)
{
    std::size_t k = 0;
    for (const auto& column : columns) {
        if (!column.has(use)) {
            continue;
        }
        if (column.isText()) {
            std::string value = text(column, k);
            if (column.kind == ColumnKind::TaxNumber) {
                value = db.DescrambleText(value);
            }
            // Older Windows editions stored Windows-1252 text.
            column.setText(record, lw::ToValidUtf8(value));
        } else {
            const int value = number(column, k);
            switch (column.kind) {
            case ColumnKind::Flag:
                column.setInt(record, value > 0 ? 1 : 0);
                break;
            case ColumnKind::FlagNonZero:
                column.setInt(record, value != 0 ? 1 : 0);
                break;
            default:
                column.setInt(record, value);
                break;
            }
        }
        ++k;
    }
}

} // namespace

template <class Record>
std::string ColumnValue(const Column<Record>& column, Record& record, unsigned use, lwDatabase& db)
{
    return VisitValue(
        column, record, use, db, [](const std::string& text) { return SqlText(text); },
        [](int value) { return SqlInt(value); });
}

template <class Record>
int BindColumns(ale::Statement& statement, int first, const Columns<Record>& columns, Record& record,
                unsigned use, lwDatabase& db)
{
    int position = first;
    for (const auto& column : columns) {
        if (!column.has(use)) {
            continue;
        }
        // A text ends at its first NUL, as it does in a statement text.
        VisitValue(
            column, record, use, db,
            [&](const std::string& text) { statement.bindText(position, std::string(text.c_str())); },
            [&](int value) { statement.bindInt(position, value); });
        ++position;
    }
    return position;
}

template <class Record>
std::vector<int> ResolveColumns(ale::Statement& statement, const Columns<Record>& columns, unsigned use)
{
    std::vector<int> indexes;
    for (const auto& column : columns) {
        if (column.has(use)) {
            indexes.push_back(statement.index(column.name.c_str()));
        }
    }
    return indexes;
}

template <class Record>
void ReadResolved(Record& record, ale::Statement& statement, const std::vector<int>& indexes,
                  const Columns<Record>& columns, unsigned use, lwDatabase& db)
{
    const bool noRow = !statement.hasRow();
    ReadEach(
        record, columns, use, db,
        [&](const Column<Record>& column, std::size_t k) {
            const int index = indexes[k];
            return noRow || statement.isNull(index) ? std::string()
                                                    : statement.textAt(index, column.name.c_str());
        },
        [&](const Column<Record>& column, std::size_t k) {
            const int index = indexes[k];
            return noRow || statement.isNull(index) ? -1 : statement.intAt(index, column.name.c_str());
        });
}

template <class Record> Record TrimmedCopy(Record record, const Columns<Record>& columns, unsigned use)
{
    for (const auto& column : columns) {
        if (column.isText() && column.has(use)) {
            std::string text = column.getText(record);
            column.setText(record, TrimTrailingSpaces(text));
        }
    }
    return record;
}

template <class Record>
void ReadColumns(Record& record, CppSQLite3Query& query, const Columns<Record>& columns, unsigned use,
                 lwDatabase& db)
{
    // A cursor without a row reads as a row of NULLs.
    const bool noRow = query.atEnd();
    ReadEach(
        record, columns, use, db,
        [&](const Column<Record>& column, std::size_t) {
            return noRow ? std::string() : std::string(query.getTextColumn(column.name.c_str(), ""));
        },
        [&](const Column<Record>& column, std::size_t) {
            return noRow ? -1 : query.getIntColumn(column.name.c_str(), -1);
        });
}

template std::string ColumnValue(const Column<Filer>&, Filer&, unsigned, lwDatabase&);
template std::string ColumnValue(const Column<Recipient>&, Recipient&, unsigned, lwDatabase&);
template Filer TrimmedCopy(Filer, const Columns<Filer>&, unsigned);
template Recipient TrimmedCopy(Recipient, const Columns<Recipient>&, unsigned);
template void ReadColumns(Filer&, CppSQLite3Query&, const Columns<Filer>&, unsigned, lwDatabase&);
template void ReadColumns(Recipient&, CppSQLite3Query&, const Columns<Recipient>&, unsigned, lwDatabase&);
template int BindColumns(ale::Statement&, int, const Columns<Recipient>&, Recipient&, unsigned, lwDatabase&);
template std::vector<int> ResolveColumns(ale::Statement&, const Columns<Recipient>&, unsigned);
template void ReadResolved(Recipient&, ale::Statement&, const std::vector<int>&, const Columns<Recipient>&,
                           unsigned, lwDatabase&);

} // namespace lw::genstore
