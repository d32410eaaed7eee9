/*
 * Forwards every call of the two facade classes to the one application database object that
 * DatabaseHolder1095 holds, so all facade instances share its state: what getappdb leaves in the
 * ready flag is what isready later reads. Bool results come back as 1 or 0. Calls that take a
 * DatabaseInfo or a list by value hand that copy to the database object and then return the same
 * copy.
 */
#include "library/interface/catalogue_facades.h"

#include "library/interface/database_holder.h"

namespace {

// The single place that names the shared object; every facade below reaches it only through this
// reference.
Database1095App& App()
{
    return DatabaseHolder1095::appDatabase;
}

} // namespace

int LarchwellClass::getappdb(std::string path)
{
    return App().Init(std::move(path)) ? 1 : 0;
}

// The year argument is ignored: SetYear takes none, and the result is 1 whatever SetYear does.
int LarchwellClass::yearset(int /*year*/)
{
    App().SetYear();
    return 1;
}

int LarchwellClass::pdatabaselist(int year)
{
    App().purgeDatabaseList(year);
    return 1;
}

// The recent database is set to a default-constructed DatabaseInfo, not to one the caller
// supplies.
void LarchwellClass::recentdatabase()
{
    App().setRecentDatabase(DatabaseInfo());
}

void LarchwellClass::prioryearlist()
{
    App().clearPriorYearList();
}

int LarchwellClass::isready()
{
    return App().ready ? 1 : 0;
}

std::string LarchwellClass::getpath()
{
    return App().path();
}

int LarchwellClass::Setname(std::string name)
{
    App().SetName(name);
    return 1;
}

int LarchwellClass::Setpath(std::string path)
{
    App().setPath(std::move(path));
    return 1;
}

// Only a CppSQLite3Exception becomes 0, the same answer as a false result from open; any other
// exception still reaches the caller.
int LarchwellClass::open(bool /*flag*/)
{
    try {
        return App().open() ? 1 : 0;
    } catch (const CppSQLite3Exception&) {
        return 0;
    }
}

int LarchwellClass::close()
{
    // Only the connection goes; the ready flag keeps what the last getappdb left.
    App().close();
    return 1;
}

int LarchwellClass::SetpriorYear(bool flag)
{
    return App().setPriorYear(flag) ? 1 : 0;
}

// The list the caller passes is the one returned, after selectDatabaseList has been given it.
std::vector<DatabaseInfo> LarchwellClass::SelectdatabaseList(std::vector<DatabaseInfo> list)
{
    App().selectDatabaseList(list);
    return list;
}

std::vector<DatabaseInfo> LarchwellClass::SelectdatabaseList_nontestfiledbs(std::vector<DatabaseInfo> list)
{
    App().selectDatabaseListNonTest(list);
    return list;
}

DatabaseInfo LarchwellClass::deletepriorYearInfo(DatabaseInfo entry)
{
    App().deletePriorYearInfo(entry);
    return entry;
}

DatabaseInfo LarchwellClass::insertpriorYearInfo(DatabaseInfo entry)
{
    App().insertPriorYearInfo(entry);
    return entry;
}

int LarchwellClass::markpriorYearImported(DatabaseInfo entry)
{
    return App().markPriorYearImported(entry) ? 1 : 0;
}

DatabaseInfo CloudBackupFrameClass::GetCloudBackupInfo(DatabaseInfo entry)
{
    App().getCloudBackupInfo(entry);
    return entry;
}

DatabaseInfo CloudBackupFrameClass::InsertCloudBackupInfo(DatabaseInfo entry)
{
    App().insertCloudBackupInfo(entry);
    return entry;
}

DatabaseInfo CloudBackupFrameClass::DeleteCloudBackupInfo(DatabaseInfo entry)
{
    App().deleteCloudBackupInfo(entry);
    return entry;
}
