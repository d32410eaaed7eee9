// Records an editor read and saves back. Two programs on a shared folder can
// each hold one record open; whichever saves second would otherwise write
// back the values it read and undo the first one's change without a word. The
// editor keeps what the stored rows held when it read them, and its save
// compares them again inside the transaction of the update, where no other
// program can write in between (the transaction takes the write lock when it
// begins).
//
// The printed mark and the e-file identifiers of the record's own row are
// bookkeeping of the print jobs and e-files that other programs run while an
// editor is open: they are no change of the record. They are left out of the
// comparison, and a save keeps them as stored.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_store_sql.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using lw::store::Statement;
using lw::store::Store;

// One table of a record's rows and the column that holds the record's key.
struct RowsOf {
    const char* table;
    const char* link;
};

std::span<const RowsOf> RowsOfKind(EditedKind kind)
{
    static constexpr RowsOf kAleEmployee[] = {
        {"recipient_C_1", "pk"}, {"recipient_C_2", "Rec_C_1_FK"}, {"recipient_C_3", "Rec_C_1_FK"}};
    static constexpr RowsOf kAleEmployer[] = {
        {"companies_C_1", "pk"}, {"companies_C_2", "Comp_C_1_FK"}, {"companies_C_3", "Comp_C_1_FK"}};
    static constexpr RowsOf kGenRecipient[] = {{"recipient_B_1", "pk"},
                                               {"recipient_B_2", "recipient_B_1_FK"},
                                               {"recipient_B_3", "recipient_B_1_FK"}};
    static constexpr RowsOf kGenFiler[] = {{"companies_B", "pk"}, {"Companies_B_Issuer", "Company_FK"}};
    switch (kind) {
    case EditedKind::AleEmployee:
        return kAleEmployee;
    case EditedKind::AleEmployer:
        return kAleEmployer;
    case EditedKind::GenRecipient:
        return kGenRecipient;
    case EditedKind::GenFiler:
        return kGenFiler;
    }
    return {};
}

// The columns of a record's own row that print jobs and e-files write.
constexpr const char* kBookkeeping[] = {"printed", "RecordID", "SubmissionID", "Record_Id",
                                        "Orig_SubmissionID"};

bool IsBookkeeping(const char* column)
{
    return std::any_of(std::begin(kBookkeeping), std::end(kBookkeeping),
                       [column](const char* name) { return std::string_view(name) == column; });
}

// Every column of every row of the record, table by table in storage order,
// the bookkeeping columns of its own row left out.
std::string StoredRowsText(Store& store, EditedKind kind, int key)
{
    std::string text;
    bool own = true;
    for (const RowsOf& rows : RowsOfKind(kind)) {
        // Rows in storage order; a table without rowids (or whose key is its
        // rowid) stores them in key order.
        const char* order = store.serialHome(rows.table) == lw::store::SerialHome::Rowid ? "rowid" : "pk";
        Statement query(store.db, std::string("select * from ") + rows.table + " where " + rows.link +
                                      " = (?) order by " + order + ";");
        query.bindInt(1, key);
        std::vector<int> passedOver;
        if (own) {
            for (const char* column : kBookkeeping) {
                if (const int index = query.find(column); index >= 0) {
                    passedOver.push_back(index);
                }
            }
            own = false;
        }
        while (query.step()) {
            query.appendRow(text, passedOver);
        }
        text += '|';
    }
    return text;
}

// Puts the bookkeeping values of the record's own row, as now stored, into the
// record about to be saved, so that the save writes them back unchanged.
template <class R>
void KeepBookkeeping(Store& store, const char* table, lw::store::Columns<R> columns, int key, R& record)
{
    std::vector<lw::store::Column<R>> kept;
    for (const auto& column : columns) {
        if (IsBookkeeping(column.name)) {
            kept.push_back(column);
        }
    }
    Statement query(store.db, std::string("select * from ") + table + " where pk = (?);");
    query.bindInt(1, key);
    if (query.step()) {
        lw::store::ReadColumns(record, query, lw::store::Columns<R>(kept));
    }
}

// Whether the record's own row is still stored.
bool RecordStored(Store& store, EditedKind kind, int key)
{
    const RowsOf& own = RowsOfKind(kind).front();
    Statement query(store.db, std::string("select 1 from ") + own.table + " where " + own.link + " = (?);");
    query.bindInt(1, key);
    return query.step();
}

} // namespace

StoredRows CompanyDatabase1095::readStoredRows(EditedKind kind, int key)
{
    return attempt("Unable to read the stored record. ", StoredRows(), [&] {
        Store store = statementStore();
        return StoredRows{key, StoredRowsText(store, kind, key)};
    });
}

template <typename Update>
EditedSave CompanyDatabase1095::saveEdited(EditedKind kind, int key, StoredRows& asRead, Update update)
{
    try {
        Store store = statementStore();
        TransactionGuard level(*this);
        // Each refusal leaves the level to roll back: nothing was written.
        if (!RecordStored(store, kind, key)) {
            DatabaseError(-1, "Another user deleted the record since it was read; it was not saved.", "",
                          false, true);
            return EditedSave::DeletedByAnotherUser;
        }
        // Rows that were never read cannot show another user's change: the
        // save is refused rather than made unchecked.
        if (asRead.key != key) {
            DatabaseError(-1, "The stored record could not be read when it was opened; it was not saved.", "",
                          false, true);
            return EditedSave::NotCompared;
        }
        if (StoredRowsText(store, kind, key) != asRead.values) {
            DatabaseError(-1, "Another user changed the record since it was read; it was not saved.", "",
                          false, true);
            return EditedSave::ChangedByAnotherUser;
        }
        if (!update(store)) {
            return EditedSave::NotSaved;
        }
        std::string stored = StoredRowsText(store, kind, key);
        level.commit();
        asRead = StoredRows{key, std::move(stored)};
        return EditedSave::Saved;
    } catch (const CppSQLite3Exception& error) {
        reportError("Unable to save the record. ", error);
        return EditedSave::NotSaved;
    }
}

// The key is read before the update takes the record.
EditedSave CompanyDatabase1095::updateEdited(RecipientALEInfo info, StoredRows& asRead)
{
    const int key = info.getPK();
    return saveEdited(EditedKind::AleEmployee, key, asRead, [&](Store& store) {
        KeepBookkeeping(store, "recipient_C_1", lw::ale::EmployeeMainColumns(), key, info);
        return updateALERecipientInfo(std::move(info));
    });
}

EditedSave CompanyDatabase1095::updateEdited(CompanyALEInfo info, StoredRows& asRead)
{
    const int key = info.getPK();
    return saveEdited(EditedKind::AleEmployer, key, asRead, [&](Store& store) {
        KeepBookkeeping(store, "companies_C_1", lw::ale::EmployerMainColumns(), key, info);
        return updateCompanyALEInfo(std::move(info));
    });
}

EditedSave CompanyDatabase1095::updateEdited(RecipientGENInfo info, StoredRows& asRead)
{
    const int key = info.getPK();
    return saveEdited(EditedKind::GenRecipient, key, asRead, [&](Store& store) {
        KeepBookkeeping(store, "recipient_B_1",
                        lw::store::Columns<RecipientGENInfo>(lw::genstore::RecipientColumns()), key, info);
        return updateGENRecipientInfo(std::move(info));
    });
}

EditedSave CompanyDatabase1095::updateEdited(CompanyGENInfo info, StoredRows& asRead)
{
    const int key = info.getPK();
    return saveEdited(EditedKind::GenFiler, key, asRead, [&](Store& store) {
        KeepBookkeeping(store, "companies_B",
                        lw::store::Columns<CompanyGENInfo>(lw::genstore::FilerColumns()), key, info);
        return updateCompanyInfo(std::move(info));
    });
}
