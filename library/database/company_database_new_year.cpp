// Starting a new year: the Form 1095-C employees of a prior-year employer,
// and the Form 1095-B recipients of a prior-year filer, go into the new
// year's database with one INSERT ... SELECT per table, read from the
// prior-year file attached read-only, instead of being read into records and
// stored one by one.
//
// Every stored value is the one that reading the record and storing it again
// gives. The read rules (NULL as empty, -1 or a flag's default, Windows-1252
// bytes as UTF-8, identifying numbers unscrambled) and the write rules (a
// text ends at its first NUL, trailing blanks go, numbers are scrambled
// again) are SQL functions of the connection that call the store's own
// helpers; the new year's resets and defaults are expressions of the SELECT
// (company_database_new_year_sql.cpp). Records get their new keys in the
// order of the employer's list (last name, then first name, then the order
// they are stored in), as they would have been added in that order.

#include "library/database/company_database.h"
#include "library/database/company_database_new_year_sql.h"
#include "library/database/company_database_store_sql.h"
#include "library/database/scoped_sql_functions.h"
#include "platform/system/text_conversion.h"

#include <algorithm>
#include <initializer_list>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace {

using lw::store::Statement;

// ------------------------------------------------------------ SQL functions

// A stored value as the store reads it into a text field; identifying
// numbers are unscrambled when `scrambler` is given.
std::string ReadText(sqlite3_value* value, FieldScrambler* scrambler)
{
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    std::string stored =
        text == nullptr ? std::string() : std::string(text, std::size_t(sqlite3_value_bytes(value)));
    return lw::ToValidUtf8(scrambler != nullptr ? scrambler->descramble(std::move(stored)) : stored);
}

bool PlainAscii(std::string_view text)
{
    for (const char ch : text) {
        if (ch == 0 || static_cast<unsigned char>(ch) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool UpperHex(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
}

// A plain ASCII text without NUL that no write rule changes: stored as it is.
bool StoredUnchanged(sqlite3_value* value, bool trim)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        return false;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (text == nullptr || size == 0 || (trim && text[size - 1] == ' ')) {
        return false;
    }
    return PlainAscii(std::string_view(reinterpret_cast<const char*>(text), std::size_t(size)));
}

// A scrambled number stored as it is written: pairs of upper-case hex digits
// whose plain text is ASCII without NUL that no write rule changes, so that
// scrambling what is read gives the same text again.
bool ScrambledUnchanged(sqlite3_value* value, bool trim, FieldScrambler& scrambler)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const std::size_t size = std::size_t(sqlite3_value_bytes(value));
    if (text == nullptr || size % 2 != 0 || !std::all_of(text, text + size, UpperHex)) {
        return false;
    }
    const std::string plain = scrambler.descramble(std::string(text, size));
    return PlainAscii(plain) && !(trim && !plain.empty() && plain.back() == ' ');
}

// The scrambler of the functions that take one as their user data.
FieldScrambler* ScramblerOf(sqlite3_context* context)
{
    return static_cast<FieldScrambler*>(sqlite3_user_data(context));
}

// lw_unchanged(value, trim) and lw_scrambled_unchanged(value, trim): 1 when
// the value is stored as it is (see above). Asked first, they spare most
// values the copy that a function result is.
void UnchangedFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    const bool trim = sqlite3_value_int(args[1]) != 0;
    try {
        FieldScrambler* scrambler = ScramblerOf(context);
        const bool unchanged = scrambler != nullptr ? ScrambledUnchanged(args[0], trim, *scrambler)
                                                    : StoredUnchanged(args[0], trim);
        sqlite3_result_int(context, unchanged ? 1 : 0);
    } catch (...) {
        sqlite3_result_error(context, "A number could not be read.", -1);
    }
}

// lw_text(value, trim, fallback) and lw_scrambled(value, trim, fallback): the
// text that the store writes for a text field read from `value`. An empty
// field takes `fallback` when it is not NULL (a default of the new year).
void TextFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    FieldScrambler* scrambler = ScramblerOf(context);
    const bool trim = sqlite3_value_int(args[1]) != 0;
    const bool hasFallback = sqlite3_value_type(args[2]) != SQLITE_NULL;
    try {
        std::string read = ReadText(args[0], scrambler);
        if (read.empty() && hasFallback) {
            read = ReadText(args[2], nullptr);
        }
        std::string written = read.c_str();
        if (trim) {
            TrimTrailingSpaces(written);
        }
        if (scrambler != nullptr) {
            written = scrambler->scramble(std::move(written));
        }
        sqlite3_result_text(context, written.data(), int(written.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error(context, "A text could not be copied.", -1);
    }
}

bool IsNull(sqlite3_value* value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

// lw_int(value): a number field as read (NULL as -1) and written.
void IntFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, IsNull(args[0]) ? -1 : sqlite3_value_int(args[0]));
}

// lw_flag(value) and lw_flag_nz(value): a flag as read and written, 1 or 0.
void FlagFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, !IsNull(args[0]) && sqlite3_value_int(args[0]) > 0 ? 1 : 0);
}

void FlagNonZeroFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, IsNull(args[0]) || sqlite3_value_int(args[0]) != 0 ? 1 : 0);
}

struct SqlFunction {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
    bool scrambled;
};

// `scrambled`: the function reads identifying numbers, with the copy's scrambler.
constexpr SqlFunction kFunctions[] = {
    {"lw_unchanged", 2, &UnchangedFunction, false},
    {"lw_scrambled_unchanged", 2, &UnchangedFunction, true},
    {"lw_text", 3, &TextFunction, false},
    {"lw_scrambled", 3, &TextFunction, true},
    {"lw_int", 1, &IntFunction, false},
    {"lw_flag", 1, &FlagFunction, false},
    {"lw_flag_nz", 1, &FlagNonZeroFunction, false},
};

// The functions above, defined on the connection for as long as the object
// lives; the scrambler reads its key once for the whole copy.
class CopyFunctions {
public:
    explicit CopyFunctions(sqlite3* db) : functions_(db)
    {
        for (const SqlFunction& function : kFunctions) {
            functions_.add(function.name, function.arguments, function.call,
                           function.scrambled ? &scrambler_ : nullptr);
        }
    }

private:
    FieldScrambler scrambler_;
    lw::ScopedSqlFunctions functions_; // ends before the scrambler it hands out
};

// ------------------------------------------------------------ the copy

// Above this many employees the Form 1095-C store reads the child rows of the
// employer in one pass, which prefers a row under the employer's key (see
// ReadChildren); the Form 1095-B store always takes a recipient's first row.
constexpr int kBatchThreshold = 4;

std::string ReadOnlyUri(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char ch : path) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~';
        if (plain) {
            uri += char(ch);
        } else {
            uri += '%';
            uri += kHex[ch >> 4];
            uri += kHex[ch & 0x0F];
        }
    }
    return uri + "?mode=ro";
}

int NextKey(lw::store::Store& store, const char* table)
{
    Statement newest(store.db, std::string("select max(PK) as newest from main.") + table + ";");
    newest.step();
    return !newest.hasRow() || newest.isNull(0) ? 0 : newest.intAt(0) + 1;
}

// The rowid the next row added to the table gets.
int NextRowid(lw::store::Store& store, const char* table)
{
    Statement newest(store.db, std::string("select max(rowid) from main.") + table + ";");
    newest.step();
    return !newest.hasRow() || newest.isNull(0) ? 1 : newest.intAt(0) + 1;
}

// Whether some row of the query exists; `key` is bound when the query takes one.
bool AnyRow(sqlite3* db, const std::string& sql, int key)
{
    Statement query(db, sql);
    if (query.parameterCount() > 0) {
        query.bindInt(1, key);
    }
    return query.step();
}

// Up to this much of the prior year is read through a memory map.
constexpr long long kPriorYearMapBytes = 1LL << 30;

constexpr const char* kOutsideInt = " not between -2147483648 and 2147483647";

// How the attached prior year keeps the rows of each of the family's tables:
// a file another tool reshaped may have tables without rowids.
lw::PriorShape PriorShapeOf(sqlite3* db, const lw::NewYearFamily& family)
{
    const char* const tables[] = {family.mainTable, family.children[0].table, family.children[1].table};
    lw::PriorShape shape = lw::kRowidPriorYear;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        Statement query(db, "select wr from pragma_table_list where schema = 'prior' and name = ?1 collate "
                            "nocase;");
        query.bindText(1, tables[i]);
        if (query.step() && query.intAt(0) != 0) {
            shape[i] = lw::PriorRows::ByKey;
        }
    }
    return shape;
}

// The file of the attached prior year when it cannot give what the family's
// statements read, so that a failed copy names the file it could not read
// rather than the new one; empty when it can, or is not attached.
std::string UnreadPriorYear(sqlite3* db, const lw::NewYearFamily& statements)
{
    std::string file;
    try {
        Statement attached(db, "select file from pragma_database_list where name = 'prior';");
        if (!attached.step()) {
            return {};
        }
        file = std::string(attached.textAt(0));
        for (const std::string& read : statements.priorReads) {
            Statement(db, read).step();
        }
    } catch (const CppSQLite3Exception&) {
        return file;
    }
    return {};
}

// Runs the family's statements: the employer's list into lw_listed, the
// listed main rows, then each child table's stored rows and, while some
// record still lacks one, its empty rows. The statements of a table count
// their keys and rowids from what it held before. lw_listed goes again when
// they are done; after a failure, with the rolled-back transaction level.
int CopyRows(lw::store::Store& store, const lw::NewYearFamily& family, int priorEmployerKey, int employerKey)
{
    Statement(store.db, lw::kListedTableSql).run();
    Statement list(store.db, family.listSql);
    list.bindInt(1, priorEmployerKey);
    list.run();
    const int mainBase = NextKey(store, family.mainTable);
    const auto copy = [&](const char* table, int keyBase, int many, int records,
                          std::initializer_list<const std::string*> sql) {
        const int rowidBase = NextRowid(store, table);
        int rows = 0;
        for (const std::string* text : sql) {
            if (records >= 0 && rows >= records) {
                break;
            }
            Statement insert(store.db, *text);
            insert.bindInt(1, priorEmployerKey);
            insert.bindInt(2, employerKey);
            insert.bindInt(3, mainBase);
            insert.bindInt(4, many);
            insert.bindInt(5, keyBase);
            insert.bindInt(6, rowidBase);
            rows += insert.run();
        }
        return rows;
    };
    const int copied = copy(family.mainTable, mainBase, 0, -1, {&family.mainSql});
    const int many = family.prefersEmployerRows && copied > kBatchThreshold ? 1 : 0;
    for (const lw::NewYearFamily::Child& child : family.children) {
        copy(child.table, NextKey(store, child.table), many, copied, {&child.stored, &child.missing});
    }
    Statement(store.db, "drop table temp.lw_listed;").run();
    return copied;
}

} // namespace

bool CompanyDatabase1095::hasPlainEmployeeKeys(int employerKey)
{
    return hasPlainKeys(lw::EmployeeCopy(), employerKey);
}

bool CompanyDatabase1095::hasPlainRecipientKeys(int filerKey)
{
    return hasPlainKeys(lw::RecipientCopy(), filerKey);
}

bool CompanyDatabase1095::hasPlainKeys(const lw::NewYearFamily& family, int employerKey)
{
    return attempt(family.checkFailure, false, [&] {
        sqlite3* db = connection();
        const std::string oddKey = std::string("select 1 from ") + family.mainTable + " where " +
                                   family.employerColumn + " = ? and (typeof(pk) <> 'integer' or pk" +
                                   kOutsideInt + ") limit 1;";
        if (AnyRow(db, oddKey, employerKey)) {
            return false;
        }
        for (const lw::NewYearFamily::Child& child : family.children) {
            const std::string link = family.link;
            const std::string oddLink = std::string("select 1 from ") + child.table + " where typeof(" +
                                        link + ") not in ('integer', 'null') or " + link + kOutsideInt +
                                        " limit 1;";
            if (AnyRow(db, oddLink, -1)) {
                return false;
            }
        }
        return true;
    });
}

bool CompanyDatabase1095::attachPriorYear(const std::string& path)
{
    return attempt("Unable to open the prior year database. ", false, [&] {
        // Without URI names the file is attached by its plain path; it is
        // only read either way.
        const bool uri = sqlite3_compileoption_used("USE_URI") != 0;
        Statement attach(connection(), "attach database ? as prior;");
        attach.bindText(1, uri ? ReadOnlyUri(path) : path);
        attach.run();
        // The copy reads the prior year's rows in list order, from all over
        // the file. Mapped into memory, a page is read where it lies rather
        // than copied into the page cache, most of them many times over. The
        // file is the staging copy, which nothing writes while it is attached.
        Statement(connection(), "pragma prior.mmap_size = " + std::to_string(kPriorYearMapBytes) + ";").run();
        return true;
    });
}

void CompanyDatabase1095::detachPriorYear()
{
    attempt("Unable to close the prior year database. ",
            [&] { Statement(connection(), "detach database prior;").run(); });
}

int CompanyDatabase1095::copyPriorYearEmployees(int priorEmployerKey, int employerKey)
{
    return copyPriorYear(lw::EmployeeCopy(), priorEmployerKey, employerKey);
}

int CompanyDatabase1095::copyPriorYearRecipients(int priorFilerKey, int filerKey)
{
    return copyPriorYear(lw::RecipientCopy(), priorFilerKey, filerKey);
}

int CompanyDatabase1095::copyPriorYear(const lw::NewYearFamily& family, int priorEmployerKey, int employerKey)
{
    const lw::NewYearFamily* statements = &family;
    const int copied = attempt(family.copyFailure, -1, [&] {
        lw::store::Store store = statementStore();
        statements = &lw::ForPriorShape(family, PriorShapeOf(store.db, family));
        const CopyFunctions functions(store.db);
        TransactionGuard level(*this);
        const int rows = CopyRows(store, *statements, priorEmployerKey, employerKey);
        level.commit();
        return rows;
    });
    if (copied < 0) {
        const std::string unread = UnreadPriorYear(connection(), *statements);
        if (!unread.empty()) {
            lastReason_ = "The prior year database " + unread + " cannot be read: " + lastReason_;
        }
    }
    return copied;
}
