// Data repairs: passes that rewrite values stored by older versions into the
// form that the current editors and checks expect (state texts as the state
// list writes them, a country where none was given, the Form 1095-C code
// placeholders), and the reset of the corrected and void flags.
//
// Each pass rewrites the few columns it repairs with one UPDATE per table,
// the rule applied to every selected row by an SQL function of its own,
// instead of going through the store's record reads: those read every column
// of the current schema and so cannot read a file in the middle of its
// migration, while these columns exist in every file that reaches the steps
// that run the repairs.

#include "library/database/company_database.h"
#include "library/database/company_schema.h"
#include "library/interface/builtin_lists.h"

#include <functional>
#include <sqlite3.h>
#include <string_view>

namespace {

// The rows a pass visits: the records the program lists (employers with a
// name, and the recipients and second rows of those employers).
constexpr const char* kListedFilers = "name is not null";
constexpr const char* kIssuersOfFilers = "Company_FK in (select pk from companies_B where name is not null)";
constexpr const char* kRecipientsOfFilers =
    "company_FK in (select pk from companies_B where name is not null)";
constexpr const char* kSponsorsOfRecipients =
    "recipient_B_1_FK in (select pk from recipient_B_1 where "
    "company_FK in (select pk from companies_B where name is not null))";
constexpr const char* kListedEmployers = "name is not null";
constexpr const char* kEmployeesOfEmployers =
    "Company_FK in (select pk from companies_C_1 where name is not null)";
constexpr const char* kCodesOfEmployees =
    "Rec_C_1_FK in (select pk from recipient_C_1 where "
    "Company_FK in (select pk from companies_C_1 where name is not null))";
constexpr const char* kTransmitterRow = "pk = 0";

// Some text columns of one table, over the rows a condition selects.
struct ColumnSet {
    const char* table;
    const char* rows;
    std::vector<std::string> columns;
};

using Rewrite = std::function<std::string(std::string_view value)>;

// The database a repair runs on, with its connection.
struct Target {
    CompanyDatabase1095& db;
    sqlite3* connection;
};

// The rewrite of a pass as the SQL function lw_repair(value) of the
// connection, for as long as the object lives. A value reaches the rewrite as
// text (NULL as the empty text) and the rewrite's text is stored.
class RepairFunction {
public:
    RepairFunction(sqlite3* db, const Rewrite& rewrite) : db_(db)
    {
        const int rc =
            sqlite3_create_function_v2(db_, kName, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       const_cast<Rewrite*>(&rewrite), &Call, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
        }
    }
    RepairFunction(const RepairFunction&) = delete;
    RepairFunction& operator=(const RepairFunction&) = delete;
    ~RepairFunction()
    {
        sqlite3_create_function_v2(db_, kName, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    static constexpr const char* kName = "lw_repair";

private:
    static void Call(sqlite3_context* context, int /*count*/, sqlite3_value** values)
    {
        const auto& rewrite = *static_cast<const Rewrite*>(sqlite3_user_data(context));
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
        const std::string_view value =
            text == nullptr ? std::string_view() : std::string_view(text, sqlite3_value_bytes(values[0]));
        try {
            const std::string result = rewrite(value);
            sqlite3_result_text(context, result.data(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
        } catch (...) {
            sqlite3_result_error_nomem(context);
        }
    }

    sqlite3* db_;
};

// Rewrites the columns of every selected row with one UPDATE. Throws the wrapper's error.
void RewriteRows(Target target, const ColumnSet& set, const Rewrite& rewrite)
{
    const RepairFunction function(target.connection, rewrite);
    std::string sql = std::string("update ") + set.table + " set ";
    for (std::size_t i = 0; i < set.columns.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + set.columns[i] + " = " + RepairFunction::kName + "(" + set.columns[i] +
               ")";
    }
    target.db.runStatement(sql + " where " + set.rows + ";");
}

// One pass over several tables in one transaction level.
void RepairPass(Target target, const std::vector<ColumnSet>& sets, const Rewrite& rewrite)
{
    TransactionGuard transaction(target.db);
    for (const ColumnSet& set : sets) {
        RewriteRows(target, set, rewrite);
    }
    transaction.commit();
}

// An empty value becomes the placeholder; any other value stays.
Rewrite FillEmpty(std::string_view placeholder)
{
    return [placeholder](std::string_view value) { return std::string(value.empty() ? placeholder : value); };
}

// --- states and countries ------------------------------------------------------

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// The state list's entry for a stored text that names a state by its code,
// its name or its whole entry, in any letter case; "None" for an empty text;
// anything else (untrimmed, abbreviated or unknown) as it was.
std::string NormalisedState(std::string_view stored)
{
    if (stored.empty()) {
        return std::string(stateList[0]);
    }
    const std::string text = UpperCase(stored);
    for (std::size_t i = 1; i < stateList.size(); ++i) {
        const std::string_view entry = stateList[i];
        const std::string_view name = entry.substr(0, entry.find('-'));
        const std::string_view code = entry.substr(entry.size() - 2);
        if (text == UpperCase(code) || text == UpperCase(name) || text == UpperCase(entry)) {
            return std::string(entry);
        }
    }
    return std::string(stored);
}

constexpr std::string_view kDefaultCountry = "US";

// The state and the country columns of each record family, in the same order.
enum class Family { GenCompany, AleCompany, GenRecipient, AleRecipient, Transmitter };

std::vector<ColumnSet> StateColumns(Family family)
{
    switch (family) {
    case Family::GenCompany:
        return {{"companies_B", kListedFilers, {"state"}},
                {"Companies_B_Issuer", kIssuersOfFilers, {"Issuer_State"}}};
    case Family::AleCompany:
        return {{"companies_C_1", kListedEmployers, {"state", "DesignState"}}};
    case Family::GenRecipient:
        return {{"recipient_B_1", kRecipientsOfFilers, {"state"}},
                {"recipient_B_3", kSponsorsOfRecipients, {"state"}}};
    case Family::AleRecipient:
        return {{"recipient_C_1", kEmployeesOfEmployers, {"State"}}};
    case Family::Transmitter:
        return {{"transmitter", kTransmitterRow, {"state"}}};
    }
    return {};
}

std::vector<ColumnSet> CountryColumns(Family family)
{
    switch (family) {
    case Family::GenCompany:
        return {{"companies_B", kListedFilers, {"country"}},
                {"Companies_B_Issuer", kIssuersOfFilers, {"Issuer_country"}}};
    case Family::AleCompany:
        return {{"companies_C_1", kListedEmployers, {"country", "DesignCountry"}}};
    case Family::GenRecipient:
        return {{"recipient_B_1", kRecipientsOfFilers, {"country"}},
                {"recipient_B_3", kSponsorsOfRecipients, {"country"}}};
    case Family::AleRecipient:
        return {{"recipient_C_1", kEmployeesOfEmployers, {"Country"}}};
    case Family::Transmitter:
        break; // the transmitter row keeps its country
    }
    return {};
}

void RepairStates(Target target, Family family)
{
    RepairPass(target, StateColumns(family), NormalisedState);
}

void RepairCountries(Target target, Family family)
{
    RepairPass(target, CountryColumns(family), FillEmpty(kDefaultCountry));
}

// --- Form 1095-C codes -----------------------------------------------------------

// The codes of one line in recipient_C_2: the all-12-months column when
// asked for, then January to December.
ColumnSet LineCodes(bool line14, bool withAllMonths)
{
    ColumnSet set{"recipient_C_2", kCodesOfEmployees, {}};
    if (withAllMonths) {
        set.columns.emplace_back(line14 ? "All_Off_Cov" : "All_App");
    }
    for (const std::string& month : lw::schema::MonthAbbreviations()) {
        set.columns.push_back(month + (line14 ? "_off_Cov" : "_App"));
    }
    return set;
}

// The code lists' entry 0 stands for "no code".
std::string_view NoOfferCode()
{
    return line14Codes[0];
}

std::string_view NoSafeHarborCode()
{
    return line16Codes[0];
}

constexpr std::string_view kMonthlyDefaultOffer = "1H";

// Rewrites the line 14 and then the line 16 codes of every employee (the
// all-12-months code first, then January to December) in one transaction
// level, with the rewrite made for the line's "no code" entry.
void RepairCodes(Target target, const std::function<Rewrite(std::string_view noCode)>& rewriteFor)
{
    TransactionGuard transaction(target.db);
    RewriteRows(target, LineCodes(true, true), rewriteFor(NoOfferCode()));
    RewriteRows(target, LineCodes(false, true), rewriteFor(NoSafeHarborCode()));
    transaction.commit();
}

// --- flag resets -----------------------------------------------------------------

constexpr struct {
    const char* probe;
    const char* reset;
} kFlagResets[] = {
    {"select * from companies_C_1 where corrected = '1'", "update companies_C_1 set corrected = (%i);"},
    {"select * from recipient_B_1 where void = '1'", "update recipient_B_1 set void = (%i);"},
    {"select * from recipient_B_1 where corrected = '1'", "update recipient_B_1 set corrected = (%i);"},
    {"select * from recipient_C_1 where void = '1'", "update recipient_C_1 set void = (%i);"},
    {"select * from recipient_C_1 where corrected = '1'", "update recipient_C_1 set corrected = (%i);"},
};

} // namespace

void CompanyDatabase1095::VoidCorrectedCheckBox()
{
    TransactionGuard transaction(*this);
    for (const auto& reset : kFlagResets) {
        // Every row of the table is reset, NULLs and other numbers included.
        if (!runQuery(reset.probe).atEnd()) {
            runStatement(SqlFormat(reset.reset, 0));
        }
    }
    transaction.commit();
}

void CompanyDatabase1095::StateName_GenCompany()
{
    RepairStates({*this, connection()}, Family::GenCompany);
}

void CompanyDatabase1095::StateName_AleCompany()
{
    RepairStates({*this, connection()}, Family::AleCompany);
}

void CompanyDatabase1095::StateName_GenRecipient()
{
    RepairStates({*this, connection()}, Family::GenRecipient);
}

void CompanyDatabase1095::StateName_AleRecipient()
{
    RepairStates({*this, connection()}, Family::AleRecipient);
}

void CompanyDatabase1095::StateName_Tranmitter()
{
    RepairStates({*this, connection()}, Family::Transmitter);
}

void CompanyDatabase1095::countryName_GenCompany()
{
    RepairCountries({*this, connection()}, Family::GenCompany);
}

void CompanyDatabase1095::countryName_AleCompany()
{
    RepairCountries({*this, connection()}, Family::AleCompany);
}

void CompanyDatabase1095::countryName_GenRecipient()
{
    RepairCountries({*this, connection()}, Family::GenRecipient);
}

void CompanyDatabase1095::countryName_AleRecipient()
{
    RepairCountries({*this, connection()}, Family::AleRecipient);
}

void CompanyDatabase1095::offercoverage_1095c()
{
    RepairCodes({*this, connection()}, [](std::string_view noCode) { return FillEmpty(noCode); });
}

void CompanyDatabase1095::offercoverage_1095c_import_prior()
{
    RepairCodes({*this, connection()}, [](std::string_view noCode) -> Rewrite {
        return [noCode](std::string_view code) { return code == noCode ? std::string() : std::string(code); };
    });
}

void CompanyDatabase1095::offercoverage14Box_1095c_import_prior()
{
    RepairPass({*this, connection()}, {LineCodes(true, false)}, FillEmpty(kMonthlyDefaultOffer));
}

void CompanyDatabase1095::runDataRepairs(int step)
{
    const auto countries = [this] {
        countryName_GenCompany();
        countryName_AleCompany();
        countryName_GenRecipient();
        countryName_AleRecipient();
    };
    switch (step) {
    case 14:
        StateName_GenCompany();
        StateName_AleCompany();
        StateName_GenRecipient();
        StateName_AleRecipient();
        StateName_Tranmitter();
        break;
    case 15:
        offercoverage_1095c();
        countries();
        break;
    case 16:
        offercoverage_1095c_import_prior();
        break;
    case 17:
        countries();
        break;
    default:
        break;
    }
}
