// Import conflicts of both form families: an imported batch is stored except the records whose
// identifying number already belongs to a stored record; those are handed
// back, each with the key of the stored record it matched, so that the user
// can choose which stored records the import replaces.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"

#include <cctype>
#include <string_view>
#include <unordered_map>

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

struct StoredNumber {
    int key;
    std::string digits;
};

// The key and the (descrambled) identifying number of every stored row that
// the condition selects. Throws the wrapper's error: a conflict check that
// cannot see the stored records must not store the batch as new.
std::vector<StoredNumber> ReadStoredNumbers(CompanyDatabase1095& db, std::string_view table,
                                            std::string_view numberColumn, std::string_view condition)
{
    const std::string sql = "select pk as storedKey, " + std::string(numberColumn) +
                            " as storedNumber from " + std::string(table) + " where " +
                            std::string(condition) + ";";
    std::vector<StoredNumber> stored;
    for (CppSQLite3Query query = db.runQuery(sql); !query.atEnd(); query.stepRow()) {
        stored.push_back({query.getIntColumn("storedKey", -1),
                          DigitsOf(db.DescrambleText(query.getTextColumn("storedNumber", "")))});
    }
    return stored;
}

// The condition selecting the rows whose employer column holds one of the
// employers' keys (none when there are no employers).
template <class Employer>
std::string OfEmployers(std::string_view employerColumn, const std::vector<Employer>& employers)
{
    std::string keys;
    for (Employer employer : employers) {
        keys += (keys.empty() ? "" : ", ") + lw::genstore::SqlInt(employer.getPK());
    }
    return std::string(employerColumn) + " in (" + keys + ")";
}

// Hands back the imported records that match stored ones, once per stored
// match and with its key, in import order, and stores the others with
// `insert`, all in one transaction. Imported records are not compared with
// each other.
template <class Record, class Number, class Insert>
std::vector<Record> ResolveConflicts(CompanyDatabase1095& db, const std::vector<StoredNumber>& stored,
                                     std::vector<Record> records, Number number, Insert insert)
{
    // The stored keys of each number, in stored order: a batch is compared in
    // one pass, however many records are stored already.
    std::unordered_map<std::string, std::vector<int>> keysOf;
    for (const StoredNumber& entry : stored) {
        if (!entry.digits.empty()) {
            keysOf[entry.digits].push_back(entry.key);
        }
    }
    std::vector<Record> conflicts;
    TransactionGuard batch(db);
    for (Record& record : records) {
        const std::string digits = DigitsOf(number(record));
        const auto found = digits.empty() ? keysOf.end() : keysOf.find(digits);
        if (found != keysOf.end()) {
            for (const int key : found->second) {
                record.setPK(key);
                conflicts.push_back(record);
            }
        } else {
            // The insert catches its own error but gives its transaction
            // level up, so the commit below fails and the batch rolls back.
            insert(record);
        }
    }
    batch.commit();
    return conflicts;
}

} // namespace

std::vector<CompanyGENInfo> CompanyDatabase1095::getCompanyConflicts(std::vector<CompanyGENInfo> records,
                                                                     int /*unused*/)
{
    const auto stored = ReadStoredNumbers(*this, "companies_B", "EIN", "name is not null");
    return ResolveConflicts(
        *this, stored, std::move(records), [](CompanyGENInfo& r) { return r.getTaxID1(); },
        [this](CompanyGENInfo& r) { insertCompanyInfo(r); });
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::getRecipientConflicts(std::vector<CompanyGENInfo> employers,
                                           std::vector<RecipientGENInfo> records, int /*unused*/)
{
    const auto stored =
        ReadStoredNumbers(*this, "recipient_B_1", "taxID", OfEmployers("company_FK", employers));
    return ResolveConflicts(
        *this, stored, std::move(records), [](RecipientGENInfo& r) { return r.getSSN(); },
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
    const auto stored = ReadStoredNumbers(*this, "companies_C_1", "EIN", "name is not null");
    return ResolveConflicts(
        *this, stored, std::move(records), [](CompanyALEInfo& r) { return r.getEIN(); },
        [this](CompanyALEInfo& r) { insertCompanyALEInfo(r); });
}

std::vector<RecipientALEInfo>
CompanyDatabase1095::getRecipientALEConflicts(std::vector<CompanyALEInfo> employers,
                                              std::vector<RecipientALEInfo> records, int /*unused*/)
{
    const auto stored =
        ReadStoredNumbers(*this, "recipient_C_1", "SSN", OfEmployers("Company_FK", employers));
    return ResolveConflicts(
        *this, stored, std::move(records), [](RecipientALEInfo& r) { return r.getSSN(); },
        [this](RecipientALEInfo& r) { insertALERecipientInfo(r); });
}

std::vector<RecipientALEInfo>
CompanyDatabase1095::getRecipientConflicts1(std::vector<RecipientALEInfo> records, int unused,
                                            std::vector<CompanyALEInfo> employers)
{
    return getRecipientALEConflicts(std::move(employers), std::move(records), unused);
}
