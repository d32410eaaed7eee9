#include "library/database/company_database_gen_store.h"

namespace lw::genstore {

int Run(CompanyDatabase1095& db, const std::string& sql)
{
    return db.runStatement(sql.c_str());
}

int LargestKeyOrZero(CompanyDatabase1095& db, const lw::store::Store& store, std::string_view table)
{
    try {
        return lw::store::LargestKey(store.db, table);
    } catch (const CppSQLite3Exception& error) {
        DropError(db, "Unable to get the largest key. ", error);
        return 0;
    }
}

const RecipientSql& ResponsibleSql()
{
    static const RecipientSql sql = lw::store::MakeTableSql<RecipientGENInfo>(
        "recipient_B_1", {"pk"}, RecipientColumns(), "pk = (?)", "pk = ?");
    return sql;
}

const RecipientSql& CoveredSql()
{
    static const RecipientSql sql = lw::store::MakeTableSql<RecipientGENInfo>(
        "recipient_B_2", {"pk", "recipient_B_1_FK"}, CoveredColumns(), "recipient_B_1_FK = (?)",
        "recipient_B_1_FK = ?");
    return sql;
}

const RecipientSql& SponsorSql()
{
    static const RecipientSql sql = lw::store::MakeTableSql<RecipientGENInfo>(
        "recipient_B_3", {"pk", "recipient_B_1_FK"}, SponsorColumns(), "recipient_B_1_FK = (?)",
        "recipient_B_1_FK = ?");
    return sql;
}

void DropError(CompanyDatabase1095& db, const char* sentence, const CppSQLite3Exception& error)
{
    db.DatabaseError(-1, sentence, error.messageText(), true, true);
}

} // namespace lw::genstore
