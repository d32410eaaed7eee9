// The saved column order of the four import kinds: one table per kind, one
// row per file column (fieldIndex = the column's position, importField = the
// importable field it holds).

#include "library/database/company_database.h"
#include "library/database/company_database_gen_store.h"

namespace {

struct ImportKind {
    const char* table;
    int fieldCount; // field numbers run from 0 to fieldCount - 1
};

constexpr ImportKind kCompGEN{"importFields", CompanyDatabase1095::kCompGENImportFieldCount};
constexpr ImportKind kCompALE{"importFields1", CompanyDatabase1095::kCompALEImportFieldCount};
constexpr ImportKind kRecipientGEN{"importFields2", CompanyDatabase1095::kRecipientGENImportFieldCount};
constexpr ImportKind kRecipientALE{"importFields3", CompanyDatabase1095::kRecipientALEImportFieldCount};

constexpr const char* kSaveFailure = "Unable to insert Company import list. ";
constexpr const char* kLoadFailure = "Unable to select Company import list. ";

void SaveColumns(CompanyDatabase1095& db, const ImportKind& kind, const std::vector<int>& list)
{
    try {
        TransactionGuard transaction(db);
        db.runStatement(SqlFormat("delete from %s;", kind.table));
        for (std::size_t i = 0; i < list.size(); ++i) {
            db.runStatement(SqlFormat("insert into %s (fieldIndex, importField) values (%i, %i);", kind.table,
                                      static_cast<int>(i), list[i]));
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& error) {
        lw::genstore::DropError(db, kSaveFailure, error);
    }
}

void LoadColumns(CompanyDatabase1095& db, const ImportKind& kind, std::vector<int>& list)
{
    list.clear();
    try {
        const std::string sql = SqlFormat("select importField from %s order by fieldIndex ASC;", kind.table);
        for (CppSQLite3Query query = db.runQuery(sql); !query.atEnd(); query.stepRow()) {
            // The import dialog indexes its field table with these numbers: a
            // value that names no field (NULL reads as -1) ends the list.
            const int field = query.getIntColumn("importField", -1);
            if (field < 0 || field >= kind.fieldCount) {
                break;
            }
            list.push_back(field);
        }
    } catch (const CppSQLite3Exception& error) {
        lw::genstore::DropError(db, kLoadFailure, error);
    }
}

} // namespace

void CompanyDatabase1095::InsertCompImportList(const std::vector<int>& list)
{
    SaveColumns(*this, kCompGEN, list);
}

void CompanyDatabase1095::InsertCompImportList1(const std::vector<int>& list)
{
    SaveColumns(*this, kCompALE, list);
}

void CompanyDatabase1095::InsertCompImportList2(const std::vector<int>& list)
{
    SaveColumns(*this, kRecipientGEN, list);
}

void CompanyDatabase1095::InsertCompImportList3(const std::vector<int>& list)
{
    SaveColumns(*this, kRecipientALE, list);
}

std::vector<int> CompanyDatabase1095::SelectCompImportList(std::vector<int>& list)
{
    LoadColumns(*this, kCompGEN, list);
    return list;
}

std::vector<int> CompanyDatabase1095::SelectCompImportList1(std::vector<int>& list)
{
    LoadColumns(*this, kCompALE, list);
    return list;
}

void CompanyDatabase1095::SelectCompImportList2(std::vector<int>& list)
{
    LoadColumns(*this, kRecipientGEN, list);
}

void CompanyDatabase1095::SelectCompImportList3(std::vector<int>& list)
{
    LoadColumns(*this, kRecipientALE, list);
}
