// The company database's schema: the check made on every open and the
// statements that create tables, add columns and create indexes, generated
// from the column lists of company_schema.h.
#include "library/database/column_rewrites.h"
#include "library/database/company_database.h"
#include "library/database/company_schema.h"

namespace {

using lw::schema::Column;
using lw::schema::Table;

constexpr const char* kCompaniesB = "companies_B";

// The table as a file of `version` has it when first created.
std::string CreateTableSql(const Table& table, int version)
{
    std::string sql = "create table " + table.name + " (";
    bool first = true;
    for (const Column& column : table.columns) {
        if (column.addedAtStep != lw::schema::kWithTable) {
            continue;
        }
        sql += first ? "" : ", ";
        sql += column.name + ' ' + lw::schema::DeclaredTypeAt(table, column, version);
        first = false;
    }
    return sql + ");";
}

// The SQL literal that rows existing when the column is added get in it;
// empty when they keep NULL.
std::string FillValue(const Column& column)
{
    switch (column.fill) {
    case lw::schema::Fill::EmptyText:
        return "''";
    case lw::schema::Fill::Number:
        return std::to_string(column.number);
    case lw::schema::Fill::Nothing:
        break;
    }
    return {};
}

} // namespace

void CompanyDatabase1095::verifySchema()
{
    try {
        CppSQLite3Query q = runQuery("select current_version from database;");
        if (q.atEnd() || q.getInt64Column("current_version", 0) <= 0) {
            throw Exceptions(lw::db_errors::kInvalidVersion);
        }
    } catch (const Exceptions& error) {
        throw Exceptions(lw::db_errors::kVerifySchemaInner, error.fullMessage(), "");
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(lw::db_errors::kVerifySchemaFailed, error.messageText());
    }
}

void CompanyDatabase1095::createTablesOfStep(int step)
{
    for (const Table& table : lw::schema::CompanyTables()) {
        if (table.createdAtStep == step) {
            runStatement(CreateTableSql(table, step + 1));
        }
    }
}

void CompanyDatabase1095::addColumnsOfStep(int step, lw::ColumnRewrites& rewrites)
{
    for (const Table& table : lw::schema::CompanyTables()) {
        for (const Column& column : table.columns) {
            if (column.addedAtStep != step) {
                continue;
            }
            runStatement("alter table " + table.name + " add column " + column.name + ' ' + column.type +
                         ';');
            if (std::string value = FillValue(column); !value.empty()) {
                rewrites.fill(table.name, column.name, std::move(value));
            }
        }
    }
}

void CompanyDatabase1095::createIndexesOfStep(int step)
{
    for (const lw::schema::Index& index : lw::schema::CompanyIndexes()) {
        if (index.createdAtStep == step) {
            runStatement("create index " + index.name + " on " + index.table + " (" + index.columns + ");");
        }
    }
}

void CompanyDatabase1095::createIndexesAtOpen()
{
    try {
        // A file of a newer edition is left as it is.
        if (readStoredVersion() != lw::schema::kCurrentVersion) {
            return;
        }
        for (const lw::schema::Index& index : lw::schema::CompanyIndexes()) {
            if (index.createdAtStep == lw::schema::kAtOpen) {
                runStatement("create index if not exists " + index.name + " on " + index.table + " (" +
                             index.columns + ");");
            }
        }
    } catch (const CppSQLite3Exception&) {
        // A file that cannot take them opens all the same: its reads scan.
    }
}

void CompanyDatabase1095::addColumn(const std::string& table, const std::string& column)
{
    const Column& c = lw::schema::CompanyColumn(table, column);
    runStatement("alter table " + table + " add column " + c.name + ' ' + c.type + ';');
    if (const std::string value = FillValue(c); !value.empty()) {
        runStatement("update " + table + " set " + c.name + " = " + value + ';');
    }
}

bool CompanyDatabase1095::hasColumn(const std::string& table, const std::string& column)
{
    for (CppSQLite3Query q = runQuery("PRAGMA table_info(" + table + ");"); !q.atEnd(); q.stepRow()) {
        if (column == q.getTextColumn("name", "")) {
            return true;
        }
    }
    return false;
}

void CompanyDatabase1095::rebuildCompaniesB(lw::ColumnRewrites& rewrites)
{
    rewrites.run(kCompaniesB);
    std::string columns;
    for (const Column& column : lw::schema::CompanyTable(kCompaniesB).columns) {
        if (column.addedAtStep == lw::schema::kWithTable) {
            columns += (columns.empty() ? "" : ", ") + column.name;
        }
    }
    runStatement("alter table companies_B rename to temp_companies_B;");
    runStatement(CreateTableSql(lw::schema::CompanyTable(kCompaniesB), lw::schema::kCurrentVersion));
    runStatement("insert into companies_B (" + columns + ") select " + columns + " from temp_companies_B;");
    runStatement("drop table temp_companies_B;");
}
