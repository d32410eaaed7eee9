// The company database's schema: the check made on every open and the
// statements that create tables, add columns and create indexes, generated
// from the column lists of company_schema.h.
#include "library/database/company_database.h"
#include "library/database/company_schema.h"

namespace {

using lw::schema::Column;
using lw::schema::Table;

// Before version 2 the 1094-B filers' EIN column was declared INT.
constexpr const char* kCompaniesB = "companies_B";

std::string CreateTableSql(const Table& table, bool einAsInt)
{
    std::string sql = "create table " + table.name + " (";
    bool first = true;
    for (const Column& column : table.columns) {
        if (column.addedAtStep != lw::schema::kWithTable) {
            continue;
        }
        sql += first ? "" : ", ";
        sql += column.name + ' ' + (einAsInt && column.name == "EIN" ? std::string("INT") : column.type);
        first = false;
    }
    return sql + ");";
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
            runStatement(CreateTableSql(table, step == 0 && table.name == kCompaniesB));
        }
    }
}

void CompanyDatabase1095::addColumnsOfStep(int step)
{
    for (const Table& table : lw::schema::CompanyTables()) {
        for (const Column& column : table.columns) {
            if (column.addedAtStep == step) {
                addColumn(table.name, column.name);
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

void CompanyDatabase1095::addColumn(const std::string& table, const std::string& column)
{
    const Column& c = lw::schema::CompanyColumn(table, column);
    runStatement("alter table " + table + " add column " + c.name + ' ' + c.type + ';');
    switch (c.fill) {
    case lw::schema::Fill::EmptyText:
        runStatement("update " + table + " set " + c.name + " = '';");
        break;
    case lw::schema::Fill::Number:
        runStatement("update " + table + " set " + c.name + " = " + std::to_string(c.number) + ';');
        break;
    case lw::schema::Fill::Nothing:
        break;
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

void CompanyDatabase1095::rebuildCompaniesB()
{
    std::string columns;
    for (const Column& column : lw::schema::CompanyTable(kCompaniesB).columns) {
        if (column.addedAtStep == lw::schema::kWithTable) {
            columns += (columns.empty() ? "" : ", ") + column.name;
        }
    }
    runStatement("alter table companies_B rename to temp_companies_B;");
    runStatement(CreateTableSql(lw::schema::CompanyTable(kCompaniesB), false));
    runStatement("insert into companies_B (" + columns + ") select " + columns + " from temp_companies_B;");
    runStatement("drop table temp_companies_B;");
}
