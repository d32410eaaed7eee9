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
// that run the repairs. A migration gathers the passes of all its steps with
// the columns they fill, and rewrites each table once.

#include "library/database/column_rewrites.h"
#include "library/database/company_database.h"
#include "library/database/company_schema.h"
#include "library/interface/builtin_lists.h"

#include <algorithm>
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

using lw::ColumnRewrites;
using lw::Rewrite;

// Gathers the rewrite of the columns of every selected row.
void Gather(ColumnRewrites& rewrites, const std::vector<ColumnSet>& sets, const Rewrite& rewrite)
{
    const Rewrite& kept = rewrites.keep(rewrite);
    for (const ColumnSet& set : sets) {
        for (const std::string& column : set.columns) {
            rewrites.rewrite(set.table, column, set.rows, kept);
        }
    }
}

// An empty value becomes the placeholder; any other value stays.
Rewrite FillEmpty(std::string_view placeholder)
{
    return [placeholder](std::string_view value) { return std::string(value.empty() ? placeholder : value); };
}

// --- states and countries ------------------------------------------------------

char UpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal when only the letter case of a to z differs. Every stored state
// passes through here, so nothing is copied.
bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return UpperCase(x) == UpperCase(y); });
}

// The state list's entry for a stored text that names a state by its code,
// its name or its whole entry, in any letter case; "None" for an empty text;
// anything else (untrimmed, abbreviated or unknown) as it was.
std::string NormalisedState(std::string_view stored)
{
    if (stored.empty()) {
        return std::string(stateList[0]);
    }
    for (std::size_t i = 1; i < stateList.size(); ++i) {
        const std::string_view entry = stateList[i];
        const std::string_view name = entry.substr(0, entry.find('-'));
        const std::string_view code = entry.substr(entry.size() - 2);
        if (SameLetters(stored, code) || SameLetters(stored, name) || SameLetters(stored, entry)) {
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

void GatherStates(ColumnRewrites& rewrites, Family family)
{
    Gather(rewrites, StateColumns(family), NormalisedState);
}

void GatherCountries(ColumnRewrites& rewrites, Family family)
{
    Gather(rewrites, CountryColumns(family), FillEmpty(kDefaultCountry));
}

constexpr Family kFamiliesWithCountries[] = {Family::GenCompany, Family::AleCompany, Family::GenRecipient,
                                             Family::AleRecipient};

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

// A code of exactly the line's "no code" entry becomes empty; any other stays.
Rewrite EmptyForNoCode(std::string_view noCode)
{
    return [noCode](std::string_view code) { return code == noCode ? std::string() : std::string(code); };
}

// Gathers the rewrite of the line 14 and the line 16 codes of every employee
// (the all-12-months code and January to December), made for each line's
// "no code" entry.
void GatherCodes(ColumnRewrites& rewrites, Rewrite (*rewriteFor)(std::string_view noCode))
{
    Gather(rewrites, {LineCodes(true, true)}, rewriteFor(NoOfferCode()));
    Gather(rewrites, {LineCodes(false, true)}, rewriteFor(NoSafeHarborCode()));
}

// --- flag resets -----------------------------------------------------------------

constexpr struct {
    const char* table;
    const char* column;
} kFlagResets[] = {
    {"companies_C_1", "corrected"}, {"recipient_B_1", "void"},      {"recipient_B_1", "corrected"},
    {"recipient_C_1", "void"},      {"recipient_C_1", "corrected"},
};

// Gathers the reset of each flag column where at least one row holds 1.
void GatherFlagResets(CompanyDatabase1095& db, ColumnRewrites& rewrites)
{
    for (const auto& reset : kFlagResets) {
        const std::string probe =
            std::string("select 1 from ") + reset.table + " where " + reset.column + " = '1' limit 1;";
        if (!db.runQuery(probe).atEnd()) {
            // Every row of the table is reset, NULLs and other numbers included.
            rewrites.fill(reset.table, reset.column, "0");
        }
    }
}

// Runs what `gather` gathers at once, in one transaction level.
template <typename Gatherer> void RunNow(CompanyDatabase1095& db, sqlite3* connection, Gatherer gather)
{
    TransactionGuard transaction(db);
    ColumnRewrites rewrites(db, connection);
    gather(rewrites);
    rewrites.runAll();
    transaction.commit();
}

} // namespace

void CompanyDatabase1095::VoidCorrectedCheckBox()
{
    RunNow(*this, connection(), [this](ColumnRewrites& rewrites) { GatherFlagResets(*this, rewrites); });
}

void CompanyDatabase1095::StateName_GenCompany()
{
    RunNow(*this, connection(), [](ColumnRewrites& rewrites) { GatherStates(rewrites, Family::GenCompany); });
}

void CompanyDatabase1095::StateName_AleCompany()
{
    RunNow(*this, connection(), [](ColumnRewrites& rewrites) { GatherStates(rewrites, Family::AleCompany); });
}

void CompanyDatabase1095::StateName_GenRecipient()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherStates(rewrites, Family::GenRecipient); });
}

void CompanyDatabase1095::StateName_AleRecipient()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherStates(rewrites, Family::AleRecipient); });
}

void CompanyDatabase1095::StateName_Tranmitter()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherStates(rewrites, Family::Transmitter); });
}

void CompanyDatabase1095::countryName_GenCompany()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherCountries(rewrites, Family::GenCompany); });
}

void CompanyDatabase1095::countryName_AleCompany()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherCountries(rewrites, Family::AleCompany); });
}

void CompanyDatabase1095::countryName_GenRecipient()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherCountries(rewrites, Family::GenRecipient); });
}

void CompanyDatabase1095::countryName_AleRecipient()
{
    RunNow(*this, connection(),
           [](ColumnRewrites& rewrites) { GatherCountries(rewrites, Family::AleRecipient); });
}

void CompanyDatabase1095::offercoverage_1095c()
{
    RunNow(*this, connection(), [](ColumnRewrites& rewrites) { GatherCodes(rewrites, FillEmpty); });
}

void CompanyDatabase1095::offercoverage_1095c_import_prior()
{
    RunNow(*this, connection(), [](ColumnRewrites& rewrites) { GatherCodes(rewrites, EmptyForNoCode); });
}

void CompanyDatabase1095::offercoverage14Box_1095c_import_prior()
{
    RunNow(*this, connection(), [](ColumnRewrites& rewrites) {
        Gather(rewrites, {LineCodes(true, false)}, FillEmpty(kMonthlyDefaultOffer));
    });
}

void CompanyDatabase1095::runDataRepairs(int step, lw::ColumnRewrites& rewrites)
{
    switch (step) {
    case 10:
        GatherFlagResets(*this, rewrites);
        break;
    case 14:
        for (const Family family : {Family::GenCompany, Family::AleCompany, Family::GenRecipient,
                                    Family::AleRecipient, Family::Transmitter}) {
            GatherStates(rewrites, family);
        }
        break;
    case 15:
        GatherCodes(rewrites, FillEmpty);
        for (const Family family : kFamiliesWithCountries) {
            GatherCountries(rewrites, family);
        }
        break;
    case 16:
        GatherCodes(rewrites, EmptyForNoCode);
        break;
    case 17:
        for (const Family family : kFamiliesWithCountries) {
            GatherCountries(rewrites, family);
        }
        break;
    default:
        break;
    }
}
