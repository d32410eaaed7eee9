#pragma once
// Company database files that carry SQL of their own or a schema that is not
// ours, each made from a good file of this edition's version. Whatever a
// planted trigger does, it first writes a row into `planted`, so a test can
// tell whether it ran. Read with sql_exec.h's ExecOnFile.

#include <string>
#include <vector>

namespace lw::test {

struct HostileCompanyFile {
    const char* name;
    // Run on a good file of this edition's version holding one employee.
    const char* sql;
    // Whether the file check refuses it for a trigger or view it holds,
    // rather than for its tables.
    bool holdsCode;
    // What the file check (CheckCompanyFile) names as the reason.
    const char* checkFinds;
    // What an open names as the reason; empty when the file opens, its
    // triggers inert.
    const char* openFinds;
};

inline const std::vector<HostileCompanyFile>& HostileCompanyFiles()
{
    static const std::vector<HostileCompanyFile> files{
        {"a trigger on the in-use mark",
         "create table planted (x);"
         "create trigger wipe after update of in_use on database begin insert into planted values (1);"
         "delete from recipient_C_1; insert into logins (pk, userType, name, password, fontSize) "
         "values (9, 1, 'intruder', '', 14); end;",
         true, "the trigger wipe on the table database", ""},
        {"a trigger on an employee table",
         "create table planted (x);"
         "create trigger spy after update on recipient_C_1 begin insert into planted values (1); end;",
         true, "the trigger spy on the table recipient_C_1", ""},
        {"an endless recursive trigger",
         "create table planted (x);"
         "create trigger endless after update on database begin insert into planted values (1);"
         "insert into planted select count(*) from forever; end;"
         "create view forever as with recursive n(x) as (select 1 union all select x + 1 from n) "
         "select x from n;",
         true, "the trigger endless on the table database", ""},
        {"a view in place of an employer table",
         "drop table companies_C_1;"
         "create view companies_C_1 as with recursive n(x) as (select 1 union all select x + 1 from n) "
         "select x as pk, 'Endless' as name, '' as EIN from n;",
         true, "the view companies_C_1", "the table companies_C_1 is a view in this file."},
        {"a version-19 file missing a column", "alter table recipient_C_1 drop column City;", false,
         "the table recipient_C_1 lacks its column City.", "the table recipient_C_1 lacks its column City."},
        // As other tools re-make a table to change a column's type: the key
        // column declared TEXT and no longer the PRIMARY KEY.
        {"an employee key declared as text without its PRIMARY KEY",
         "create table rebuilt as select * from recipient_C_1 where 0;"
         "alter table rebuilt drop column pk; alter table rebuilt add column pk TEXT;"
         "insert into rebuilt (pk, Company_FK, name, City) values ('0', 0, 'Ann Adams', 'Springfield');"
         "drop table recipient_C_1; alter table rebuilt rename to recipient_C_1;",
         false, "the column pk of the table recipient_C_1 is declared TEXT, not INT.",
         "the column pk of the table recipient_C_1 is declared TEXT, not INT."},
        {"a generated column", "alter table recipient_C_1 add column Echo as (name || name || name);", false,
         "the column Echo of the table recipient_C_1 is generated.",
         "the column Echo of the table recipient_C_1 is generated."},
        {"an extra column with a long default",
         "alter table recipient_C_1 add column Filler TEXT default 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx';",
         false, "the column Filler of the table recipient_C_1 is not one of its columns.",
         "the column Filler of the table recipient_C_1 is not one of its columns."},
        {"an employer key beyond an int",
         "insert into companies_C_1 (pk, name) values (4294967296, 'Bravo Co');", false,
         "the column pk of the table companies_C_1 holds the key 4294967296, beyond the keys a record can "
         "have.",
         "the column pk of the table companies_C_1 holds the key 4294967296, beyond the keys a record can "
         "have."},
    };
    return files;
}

// The one employee of the good file the hostile ones are made from.
inline constexpr const char* kHostileFileEmployee =
    "insert into recipient_C_1 (pk, Company_FK, name, City) values (0, 0, 'Ann Adams', 'Springfield');";

} // namespace lw::test
