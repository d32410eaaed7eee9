#include "library/database/company_schema_check.h"

#include "library/database/company_schema.h"
#include "platform/system/text_conversion.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <strings.h>
#include <vector>

namespace lw::schema {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    // SQLite matches table and column names without regard to letter case.
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool MayLackAtVersion(int version, const std::string& table, const std::string& column)
{
    // Only version 5 exempts them, since step 5 adds each missing one; a version-5 file without
    // transmitter.ReSubmit1 passes, but a version-6 file without it fails.
    return version == kVersionWithOptionalColumns &&
           std::any_of(std::begin(kColumnsVersion5MayLack), std::end(kColumnsVersion5MayLack),
                       [&](const auto& entry) { return table == entry.first && column == entry.second; });
}

struct SchemaObject {
    std::string type;
    std::string name;
};

std::vector<SchemaObject> SchemaObjects(CppSQLite3DB& db)
{
    std::vector<SchemaObject> objects;
    // Every kind of object is read, indexes, views and triggers included, so a schema table's name
    // taken by another kind is reported by its type.
    for (CppSQLite3Query q = db.runQuery("select type, name from sqlite_master;"); !q.atEnd(); q.stepRow()) {
        objects.push_back({q.getTextColumn("type", ""), q.getTextColumn("name", "")});
    }
    return objects;
}

// How SQLite stores what a column of that declared type is given.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity AffinityOf(std::string_view declared)
{
    // Follows SQLite's affinity rules in their order. INT is tested first, so "INT INT" and "int"
    // give Integer, while "TEX" holds none of the words and falls to Numeric. The schema's own
    // types pass through here as well, so "TEX" matches only another Numeric declaration.
    std::string upper(declared);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&](const char* word) { return upper.find(word) != std::string::npos; };
    if (has("INT")) {
        return Affinity::Integer;
    }
    if (has("CHAR") || has("CLOB") || has("TEXT")) {
        return Affinity::Text;
    }
    // An empty declared type gives Blob, as in SQLite for a column declared without a type.
    if (upper.empty() || has("BLOB")) {
        return Affinity::Blob;
    }
    if (has("REAL") || has("FLOA") || has("DOUB")) {
        return Affinity::Real;
    }
    return Affinity::Numeric;
}

// A name or type from the file, fit to stand in a sentence.
std::string FromFile(const std::string& text)
{
    constexpr std::size_t kLongest = 64;
    // Cuts at 64 bytes and appends "..." before the conversion, so an overlong name from the file
    // stays short in the message.
    return ToValidUtf8(text.size() > kLongest ? text.substr(0, kLongest) + "..." : text);
}

struct PresentColumn {
    std::string name;
    std::string type;
    int keyPart = 0; // its place in the PRIMARY KEY, 0 when not in it
    int hidden = 0;  // 1 hidden, 2 or 3 generated
};

std::vector<PresentColumn> PresentColumns(CppSQLite3DB& db, const std::string& table)
{
    std::vector<PresentColumn> present;
    // table_xinfo, unlike table_info, also lists hidden and generated columns with their hidden
    // field set; pk gives each column's place in the key.
    for (CppSQLite3Query q = db.runQuery(SqlFormat("PRAGMA table_xinfo(%Q);", table.c_str())); !q.atEnd();
         q.stepRow()) {
        present.push_back({q.getTextColumn("name", ""), q.getTextColumn("type", ""), q.getIntColumn("pk", 0),
                           q.getIntColumn("hidden", 0)});
    }
    return present;
}

bool IsKey(const Column& column)
{
    // Among the schema's columns, only the type kKey contains PRIMARY KEY.
    return column.type.find("PRIMARY KEY") != std::string::npos;
}

// What is wrong with a column the file has, against the schema's column of
// that name (none when the schema has no such column).
std::string PresentColumnDifference(const PresentColumn& present, const Table& table, const Column* expected,
                                    int version)
{
    const std::string named = "the column " + FromFile(present.name) + " of the table " + table.name;
    if (present.hidden != 0) {
        // Its value is worked out or kept out of sight: no row reads as written.
        return named + (present.hidden == 1 ? " is hidden." : " is generated.");
    }
    if (expected == nullptr) {
        return named + " is not one of its columns.";
    }
    // A column added at step s belongs to version s+1 on. At version 3 a step-2 column passes,
    // while a step-3 column is reported as version 4 or later; kWithTable (-1) always passes.
    if (expected->addedAtStep >= version) {
        return named + " belongs to version " + std::to_string(expected->addedAtStep + 1) + " or later.";
    }
    const std::string& type = DeclaredTypeAt(table, *expected, version);
    // Compared by affinity, so TEXT against VARCHAR passes and DOUBLE against INT fails; the
    // message drops " PRIMARY KEY", so the key's type reads INT.
    if (AffinityOf(present.type) != AffinityOf(type)) {
        return named + " is declared " + (present.type.empty() ? "without a type" : FromFile(present.type)) +
               ", not " + type.substr(0, type.find(" PRIMARY KEY")) + ".";
    }
    // Fails both ways: the key column outside the PRIMARY KEY, or any other column inside it, so a
    // composite key is reported at its non-key column.
    if (IsKey(*expected) != (present.keyPart != 0)) {
        return named + (IsKey(*expected) ? " is not its PRIMARY KEY." : " is part of its PRIMARY KEY.");
    }
    return {};
}

std::string ColumnDifference(CppSQLite3DB& db, const Table& table, int version)
{
    // First every column the file has, in file order, then every schema column the file lacks;
    // each pass returns its first difference.
    const std::vector<PresentColumn> present = PresentColumns(db, table.name);
    for (const PresentColumn& column : present) {
        const auto expected = std::find_if(table.columns.begin(), table.columns.end(),
                                           [&](const Column& c) { return SameName(c.name, column.name); });
        std::string difference = PresentColumnDifference(
            column, table, expected == table.columns.end() ? nullptr : &*expected, version);
        if (!difference.empty()) {
            return difference;
        }
    }
    for (const Column& column : table.columns) {
        const bool has = std::any_of(present.begin(), present.end(),
                                     [&](const PresentColumn& p) { return SameName(p.name, column.name); });
        // A missing column counts only when its step is below the version, and not when version 5
        // may lack it.
        if (!has && column.addedAtStep < version && !MayLackAtVersion(version, table.name, column.name)) {
            return "the table " + table.name + " lacks its column " + column.name + ".";
        }
    }
    return {};
}

// A key beyond an int would read as another key (4294967296 as 0). Keys
// stored as text or as fractions are left to the readers, which pass them
// over. Both ends are searched through the key's index.
std::string KeyOutOfRange(CppSQLite3DB& db, const Table& table)
{
    // Tables without a key column, such as the import and print-layout tables, get no range check.
    const auto key = std::find_if(table.columns.begin(), table.columns.end(), IsKey);
    if (key == table.columns.end()) {
        return {};
    }
    // SQLite sorts text above every number, so the upper search keeps only integers and reals, and
    // the lower one needs no filter. The names put in with %s come from the schema, not from the
    // file.
    const std::string sql = SqlFormat(
        "select * from (select %s as k from %s where %s > 2147483647 and typeof(%s) in ('integer', 'real') "
        "limit 1) union all select * from (select %s from %s where %s < -2147483648 limit 1) limit 1;",
        key->name.c_str(), table.name.c_str(), key->name.c_str(), key->name.c_str(), key->name.c_str(),
        table.name.c_str(), key->name.c_str());
    CppSQLite3Query q = db.runQuery(sql);
    if (q.atEnd()) {
        return {};
    }
    return "the column " + key->name + " of the table " + table.name + " holds the key " +
           FromFile(q.getTextColumn("k", "")) + ", beyond the keys a record can have.";
}

} // namespace

std::string SchemaDifference(CppSQLite3DB& db, int version)
{
    const std::vector<SchemaObject> objects = SchemaObjects(db);
    for (const Table& table : CompanyTables()) {
        const auto found = std::find_if(objects.begin(), objects.end(),
                                        [&](const SchemaObject& o) { return SameName(o.name, table.name); });
        // A table created at step s is expected from version s+1 on: recipient_B_3, created at
        // step 6, is expected at version 7 or later.
        const bool tableExpected = table.createdAtStep < version;
        if (found == objects.end()) {
            if (tableExpected) {
                return "the table " + table.name + " is missing.";
            }
            continue;
        }
        // The name may belong to a view, index or trigger instead; SameName matched it regardless
        // of kind.
        if (found->type != "table") {
            return "the table " + table.name + " is a " + ToValidUtf8(found->type) + " in this file.";
        }
        if (!tableExpected) {
            return "the table " + table.name + " belongs to version " +
                   std::to_string(table.createdAtStep + 1) + " or later.";
        }
        if (std::string difference = ColumnDifference(db, table, version); !difference.empty()) {
            return difference;
        }
        if (std::string difference = KeyOutOfRange(db, table); !difference.empty()) {
            return difference;
        }
    }
    return {};
}

std::string VersionColumnDifference(CppSQLite3DB& db)
{
    const Table& table = CompanyTable("database");
    // Checked against kCurrentVersion, whatever version the file states; current_version is
    // created with its table, so the version test never fails it.
    const Column& column = CompanyColumn("database", "current_version");
    for (const PresentColumn& present : PresentColumns(db, table.name)) {
        if (SameName(present.name, column.name)) {
            return PresentColumnDifference(present, table, &column, kCurrentVersion);
        }
    }
    return "the table " + table.name + " lacks its column " + column.name + ".";
}

std::int64_t LooselyStatedVersion(CppSQLite3DB& db)
{
    // The cast turns a version kept as the text '19' or the real 19.0 into 19; only the first row
    // returned is read.
    CppSQLite3Query q = db.runQuery("select cast(current_version as integer) as version from database;");
    return q.atEnd() ? 0 : q.getInt64Column("version", 0);
}

std::string StoredCode(CppSQLite3DB& db)
{
    // Only the object with the lowest rowid is reported. Its SQL is never read or run, only its
    // type and names.
    CppSQLite3Query q = db.runQuery("select type, name, tbl_name from sqlite_master "
                                    "where type in ('trigger', 'view') order by rowid limit 1;");
    if (q.atEnd()) {
        return {};
    }
    const std::string type = q.getTextColumn("type", "");
    const std::string name = ToValidUtf8(q.getTextColumn("name", ""));
    if (type == "view") {
        return "the view " + name;
    }
    return "the trigger " + name + " on the table " + ToValidUtf8(q.getTextColumn("tbl_name", ""));
}

} // namespace lw::schema
