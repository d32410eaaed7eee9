#include "library/database/company_schema_check.h"

#include "library/database/company_schema.h"
#include "platform/system/text_conversion.h"

#include <algorithm>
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
    for (CppSQLite3Query q = db.runQuery("select type, name from sqlite_master;"); !q.atEnd(); q.stepRow()) {
        objects.push_back({q.getTextColumn("type", ""), q.getTextColumn("name", "")});
    }
    return objects;
}

std::string ColumnDifference(CppSQLite3DB& db, const Table& table, int version)
{
    std::vector<std::string> present;
    for (CppSQLite3Query q = db.runQuery(SqlFormat("PRAGMA table_info(%Q);", table.name.c_str())); !q.atEnd();
         q.stepRow()) {
        present.emplace_back(q.getTextColumn("name", ""));
    }
    for (const Column& column : table.columns) {
        const bool has = std::any_of(present.begin(), present.end(),
                                     [&](const std::string& name) { return SameName(name, column.name); });
        const bool expected = column.addedAtStep < version;
        if (has == expected || (!has && MayLackAtVersion(version, table.name, column.name))) {
            continue;
        }
        if (has) {
            return "the column " + column.name + " of the table " + table.name + " belongs to version " +
                   std::to_string(column.addedAtStep + 1) + " or later.";
        }
        return "the table " + table.name + " lacks its column " + column.name + ".";
    }
    return {};
}

} // namespace

std::string SchemaDifference(CppSQLite3DB& db, int version)
{
    const std::vector<SchemaObject> objects = SchemaObjects(db);
    for (const Table& table : CompanyTables()) {
        const auto found = std::find_if(objects.begin(), objects.end(),
                                        [&](const SchemaObject& o) { return SameName(o.name, table.name); });
        const bool tableExpected = table.createdAtStep < version;
        if (found == objects.end()) {
            if (tableExpected) {
                return "the table " + table.name + " is missing.";
            }
            continue;
        }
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
    }
    return {};
}

std::string StoredCode(CppSQLite3DB& db)
{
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
