// Import conflicts of both form families: an imported batch is stored except the records whose
// identifying number already belongs to a stored record; those are handed
// back, each with the key of the stored record it matched, so that the user
// can choose which stored records the import replaces.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_store_sql.h"
#include "library/database/stored_numbers.h"

#include <algorithm>
#include <cctype>
#include <sqlite3.h>
#include <string_view>
#include <unordered_map>

namespace lw {

// The identifying numbers of the rows one conflict check compares with, by
// their digits, each with the keys of its rows in stored order.
struct StoredNumbers {
    std::string table;
    std::string source; // the table, number column and condition they were read for
    std::uint64_t openSerial = 0;
    std::uint64_t generation = 0;
    std::int64_t changes = -1; // the connection's changes when they were last brought up to date
    std::int64_t dataVersion = -1;
    int largestKey = -1;           // new rows get larger keys than every stored one
    std::vector<int> employerKeys; // the employers whose rows they are (recipients only)
    std::unordered_map<std::string, std::vector<int>> keysOf;
};

} // namespace lw

namespace {

// What two identifying numbers are compared by: their digits, so that
// "12-3456789" and "123456789" are one number.
std::string DigitsOf(std::string_view number)
{
    std::string digits;
    for (char c : number) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digits.push_back(c);
        }
    }
    return digits;
}

// The condition selecting the rows whose employer column holds one of the
// employers' keys (none when there are no employers).
std::string OfEmployerKeys(std::string_view employerColumn, const std::vector<int>& employerKeys)
{
    std::string keys;
    for (const int key : employerKeys) {
        keys += (keys.empty() ? "" : ", ") + lw::genstore::SqlInt(key);
    }
    return std::string(employerColumn) + " in (" + keys + ")";
}

template <class Employer> std::vector<int> KeysOf(const std::vector<Employer>& employers)
{
    std::vector<int> keys;
    for (const Employer& employer : employers) {
        keys.push_back(employer.getPK());
    }
    return keys;
}

// Reads the key and the (descrambled) identifying number of every row the
// select gives into `stored`. Throws the wrapper's error: a conflict check
// that cannot see the stored records must not store the batch as new.
void ReadNumbers(CppSQLite3DB& db, const std::string& sql, lw::StoredNumbers& stored)
{
    FieldScrambler scrambler;
    for (CppSQLite3Query query = db.runQuery(sql); !query.atEnd(); query.stepRow()) {
        const int key = query.getIntColumn("storedKey", -1);
        stored.largestKey = std::max(stored.largestKey, key);
        std::string digits = DigitsOf(scrambler.descramble(query.getTextColumn("storedNumber", "")));
        if (!digits.empty()) {
            stored.keysOf[std::move(digits)].push_back(key);
        }
    }
}

// Whether another connection changed the file: every check of kept numbers
// asks, so the statement is kept prepared.
std::int64_t DataVersion(lw::store::Store store)
{
    static const lw::store::SqlText sql("pragma data_version;");
    lw::store::StatementUse query(store.prepared(sql));
    return query->step() ? query->intAt(0) : -1;
}

} // namespace

lw::NumberKeys lw::ReadRecipientNumbers(CppSQLite3DB& db, RecipientTable table,
                                        const std::vector<int>& employerKeys)
{
    const bool ale = table == RecipientTable::Ale;
    lw::StoredNumbers stored;
    ReadNumbers(db,
                std::string("select pk as storedKey, ") + (ale ? "SSN" : "taxID") + " as storedNumber from " +
                    (ale ? "recipient_C_1" : "recipient_B_1") + " where (" +
                    OfEmployerKeys(ale ? "Company_FK" : "company_FK", employerKeys) + ");",
                stored);
    return std::move(stored.keysOf);
}

std::vector<int> lw::ReadRecipientKeysAbroad(CppSQLite3DB& db, RecipientTable table,
                                             const std::vector<int>& employerKeys)
{
    const bool ale = table == RecipientTable::Ale;
    // A flag is set when its stored value, read as a number, is above 0.
    const std::string sql = std::string("select pk as storedKey from ") +
                            (ale ? "recipient_C_1" : "recipient_B_1") + " where (" +
                            OfEmployerKeys(ale ? "Company_FK" : "company_FK", employerKeys) + ") and cast(" +
                            (ale ? "ALE_NOTUS" : "GEN_NOTUS") + " as integer) > 0;";
    std::vector<int> keys;
    for (CppSQLite3Query query = db.runQuery(sql); !query.atEnd(); query.stepRow()) {
        keys.push_back(query.getIntColumn("storedKey", -1));
    }
    return keys;
}

lw::StoredNumbers& CompanyDatabase1095::storedNumbers(const char* table, const char* numberColumn,
                                                      const std::string& condition,
                                                      const std::vector<int>& employerKeys)
{
    std::string source =
        std::string(numberColumn) + " as storedNumber from " + table + " where (" + condition + ")";
    if (storedNumbers_ != nullptr && storedNumbers_->source == source && storedNumbersCurrent()) {
        return *storedNumbers_;
    }
    storedNumbers_.reset();
    auto stored = std::make_shared<lw::StoredNumbers>();
    stored->table = table;
    stored->source = std::move(source);
    stored->employerKeys = employerKeys;
    ReadNumbers(*this, "select pk as storedKey, " + stored->source + ";", *stored);
    storedNumbers_ = std::move(stored);
    return *storedNumbers_;
}

void CompanyDatabase1095::addBatchNumbers(lw::StoredNumbers& stored)
{
    if (transactionDepth() == 0) {
        storedNumbers_.reset(); // committed: the next check reads afresh
        return;
    }
    ReadNumbers(*this,
                "select pk as storedKey, " + stored.source + " and pk > " +
                    lw::genstore::SqlInt(stored.largestKey) + ";",
                stored);
    stored.openSerial = openSerial_;
    stored.generation = transactionGeneration();
    stored.changes = sqlite3_total_changes64(connection());
    stored.dataVersion = DataVersion(statementStore());
}

bool CompanyDatabase1095::storedNumbersCurrent()
{
    const lw::StoredNumbers* kept = storedNumbers_.get();
    if (kept == nullptr || transactionDepth() == 0 || kept->openSerial != openSerial_ ||
        kept->generation != transactionGeneration() ||
        kept->changes != sqlite3_total_changes64(connection())) {
        return false;
    }
    try {
        return kept->dataVersion == DataVersion(statementStore());
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool CompanyDatabase1095::updateKeepingNumbers(const char* table, int key, std::string_view number,
                                               int employerKey, const std::function<bool()>& update)
{
    const std::shared_ptr<lw::StoredNumbers> kept =
        storedNumbersCurrent() && storedNumbers_->table == table ? storedNumbers_ : nullptr;
    if (!update()) {
        return false;
    }
    if (kept == nullptr || kept != storedNumbers_) {
        return true; // what is kept, if anything, is read afresh by the next check
    }
    // The row now holds the number as written (up to a NUL, which ends a
    // stored text); the key was kept under the digits the row held before,
    // so finding it under the new digits means they did not change. The row
    // still meets the condition when its employer is one of those kept.
    const auto at = kept->keysOf.find(DigitsOf(number.substr(0, number.find('\0'))));
    if (at != kept->keysOf.end() &&
        std::find(at->second.begin(), at->second.end(), key) != at->second.end() &&
        std::find(kept->employerKeys.begin(), kept->employerKeys.end(), employerKey) !=
            kept->employerKeys.end()) {
        kept->changes = sqlite3_total_changes64(connection());
        return true;
    }
    storedNumbers_.reset();
    return true;
}

// Hands back the imported records that match stored ones, once per stored
// match and with its key, in import order, and stores the others with
// `insert`, all in one transaction level. Imported records are not compared
// with each other.
template <class Record, class Number, class Insert>
std::vector<Record>
CompanyDatabase1095::resolveConflicts(const char* table, const char* numberColumn,
                                      const std::string& condition, const std::vector<int>& employerKeys,
                                      std::vector<Record> records, Number number, Insert insert)
{
    std::vector<Record> conflicts;
    try {
        lw::StoredNumbers& stored = storedNumbers(table, numberColumn, condition, employerKeys);
        TransactionGuard batch(*this);
        for (Record& record : records) {
            const std::string digits = DigitsOf(number(record));
            const auto found = digits.empty() ? stored.keysOf.end() : stored.keysOf.find(digits);
            if (found != stored.keysOf.end()) {
                // The record goes back with its last match; a copy with each other.
                const std::vector<int>& keys = found->second;
                for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                    record.setPK(keys[i]);
                    conflicts.push_back(record);
                }
                record.setPK(keys.back());
                conflicts.push_back(std::move(record));
            } else {
                // The insert catches its own error but gives its transaction
                // level up, so the commit below fails and the batch rolls back.
                insert(record);
            }
        }
        batch.commit();
        addBatchNumbers(stored);
    } catch (...) {
        storedNumbers_.reset();
        throw;
    }
    return conflicts;
}

std::vector<CompanyGENInfo> CompanyDatabase1095::getCompanyConflicts(std::vector<CompanyGENInfo> records,
                                                                     int /*unused*/)
{
    return resolveConflicts(
        "companies_B", "EIN", "name is not null", {}, std::move(records),
        [](CompanyGENInfo& r) { return r.getTaxID1(); }, [this](CompanyGENInfo& r) { insertCompanyInfo(r); });
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::getRecipientConflicts(std::vector<CompanyGENInfo> employers,
                                           std::vector<RecipientGENInfo> records, int /*unused*/)
{
    const std::vector<int> keys = KeysOf(employers);
    return resolveConflicts(
        "recipient_B_1", "taxID", OfEmployerKeys("company_FK", keys), keys, std::move(records),
        [](RecipientGENInfo& r) { return r.getSSN(); },
        [this](RecipientGENInfo& r) { insertGENRecipientInfo(r); });
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::getRecipientConflicts1(std::vector<RecipientGENInfo> records, int unused,
                                            std::vector<CompanyGENInfo> employers)
{
    return getRecipientConflicts(std::move(employers), std::move(records), unused);
}

std::vector<CompanyALEInfo> CompanyDatabase1095::getCompanyALEConflicts(std::vector<CompanyALEInfo> records,
                                                                        int /*unused*/)
{
    return resolveConflicts(
        "companies_C_1", "EIN", "name is not null", {}, std::move(records),
        [](CompanyALEInfo& r) { return r.getEIN(); }, [this](CompanyALEInfo& r) { insertCompanyALEInfo(r); });
}

std::vector<RecipientALEInfo>
CompanyDatabase1095::getRecipientALEConflicts(std::vector<CompanyALEInfo> employers,
                                              std::vector<RecipientALEInfo> records, int /*unused*/)
{
    const std::vector<int> keys = KeysOf(employers);
    return resolveConflicts(
        "recipient_C_1", "SSN", OfEmployerKeys("Company_FK", keys), keys, std::move(records),
        [](RecipientALEInfo& r) { return r.getSSN(); },
        [this](RecipientALEInfo& r) { insertALERecipientInfo(r); });
}

std::vector<RecipientALEInfo>
CompanyDatabase1095::getRecipientConflicts1(std::vector<RecipientALEInfo> records, int unused,
                                            std::vector<CompanyALEInfo> employers)
{
    return getRecipientALEConflicts(std::move(employers), std::move(records), unused);
}
