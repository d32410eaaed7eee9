/*
 * Builds fixed tables that describe how the fields of CompanyALEInfo and RecipientALEInfo map to
 * database columns, and hands them out as read-only spans. Each Column entry pairs a column name
 * with a value kind, a bitmask of store operations, and getter and setter lambdas that call the
 * record's accessors. Repeated groups are generated by X-macros: the monthly periods, the numbered
 * member slots and the covered-person slots. Each table's length is pinned by a static_assert.
 */
#include "library/database/company_database_ale_columns.h"

#include <array>
#include <utility>

namespace lw::ale {
namespace {

// clang-format off
// Accessor pairs of one field, as captureless lambdas so that the tables do not
// depend on how the record declares its accessors.
#define LW_TEXT_ACCESS(G, S)                                                                                 \
    .getText = [](R& r) { return std::string(r.G()); },                                                      \
    .setText = [](R& r, std::string v) { r.S(std::move(v)); }
// The getter casts the accessor's result to int, so the table sees a plain int whatever integer
// type the record returns.
#define LW_INT_ACCESS(G, S) .getInt = [](R& r) { return int(r.G()); }, .setInt = [](R& r, int v) { r.S(v); }
// The bool cast turns any nonzero value from the getter into true.
#define LW_FLAG_ACCESS(G, S)                                                                                 \
    .getFlag = [](R& r) { return bool(r.G()); }, .setFlag = [](R& r, bool v) { r.S(v); }

// Every column is inserted and read back; most are updated too.
constexpr unsigned kStored = store::kInsert | store::kUpdate | store::kRead;
// Same operations as kStored, plus the trim bit. Text columns built from this constant are
// trimmed; LW_TEXT columns keep their value as entered.
constexpr unsigned kTrimmed = kStored | store::kTrim;

// Token pasting builds the accessor names from F, so LW_TEXT("x", Foo) binds getFoo and setFoo.
#define LW_TEXT(col, F) Column<R>{.name = col, .kind = Kind::Text, .uses = kStored, LW_TEXT_ACCESS(get##F, set##F)}
#define LW_TRIMMED(col, F) Column<R>{.name = col, .kind = Kind::Text, .uses = kTrimmed, LW_TEXT_ACCESS(get##F, set##F)}
// Scrambled columns use the trimmed operation set, but their kind is Scrambled rather than Text.
#define LW_SCRAMBLED(col, F) Column<R>{.name = col, .kind = Kind::Scrambled, .uses = kTrimmed, LW_TEXT_ACCESS(get##F, set##F)}
#define LW_INT(col, F) Column<R>{.name = col, .kind = Kind::Int, .uses = kStored, LW_INT_ACCESS(get##F, set##F)}
#define LW_FLAG(col, F) Column<R>{.name = col, .kind = Kind::Flag, .uses = kStored, LW_FLAG_ACCESS(get##F, set##F)}
// Uses the same accessors and operations as LW_FLAG. Only the kind differs, FlagNonZero instead of
// Flag.
#define LW_FLAG_NZ(col, F) Column<R>{.name = col, .kind = Kind::FlagNonZero, .uses = kStored, LW_FLAG_ACCESS(get##F, set##F)}

// Applies X to the twelve month tokens in calendar order. This order sets the order of the monthly
// columns in every table built from it.
#define LW_MONTHS(X) X(Jan) X(Feb) X(Mar) X(Apr) X(May) X(Jun) X(Jul) X(Aug) X(Sep) X(Oct) X(Nov) X(Dec)
// clang-format on

// ---------------------------------------------------------------- employer

namespace employer {
using R = CompanyALEInfo;

// Adds the designated bit to a trimmed text column. DesignEIN below is written out in full because
// it needs the Scrambled kind with the same bits.
#define LW_DESIGN(col, F)                                                                                    \
    Column<R>                                                                                                \
    {                                                                                                        \
        .name = col, .kind = Kind::Text, .uses = kTrimmed | store::kDesignated,                              \
        LW_TEXT_ACCESS(get##F, set##F)                                                                       \
    }

// Entries whose accessors break the getF/setF pattern are spelled out, such as getcorrected with
// setCorrected, and getOrgSubmissionID for Orig_SubmissionID. Orig_SubmissionID is the only column
// here without the update bit; it and the two IDs before it also carry the insert-one bit.
constexpr std::array kMain = {
    LW_TRIMMED("name", Name),
    LW_SCRAMBLED("EIN", EIN),
    LW_TRIMMED("address", Street),
    LW_TRIMMED("city", City),
    LW_TRIMMED("state", State),
    LW_TRIMMED("zip", Zip),
    LW_TRIMMED("country", Country),
    LW_TRIMMED("contact", Contact),
    LW_TRIMMED("contact1", Contact1),
    LW_TRIMMED("contactPhone", ContactPhone),
    LW_FLAG("Is_ALE", IsMember),
    LW_FLAG("Aggr_ALE", IsGroup),
    LW_FLAG("Aggr_ALE_No", IsGroupNo),
    LW_FLAG("Qua_Off_Meth", Qualify),
    LW_FLAG("Qua_Off_MTR", QualifyMTR),
    LW_FLAG("Sec_4980H", Section),
    LW_FLAG("Off_Method", Percentage),
    LW_FLAG("IsDesign", IsDesign),
    LW_DESIGN("DesignName", DesignName),
    Column<R>{.name = "DesignEIN",
              .kind = Kind::Scrambled,
              .uses = kTrimmed | store::kDesignated,
              LW_TEXT_ACCESS(getDesignEIN, setDesignEIN)},
    LW_DESIGN("DesignStreet", DesignStreet),
    LW_DESIGN("DesignCity", DesignCity),
    LW_DESIGN("DesignState", DesignState),
    LW_DESIGN("DesignZip", DesignZip),
    LW_DESIGN("DesignCountry", DesignCountry),
    LW_DESIGN("DesignContact", DesignCtName),
    LW_DESIGN("DesignLContact", DesignCtLName),
    LW_DESIGN("DesignCtPhone", DesignCtPhone),
    LW_FLAG("validated", Validated),
    LW_FLAG("printed", Printed),
    LW_FLAG("completed", Completed),
    Column<R>{
        .name = "corrected", .kind = Kind::Flag, .uses = kStored, LW_FLAG_ACCESS(getcorrected, setCorrected)},
    LW_FLAG("void", Voided),
    LW_FLAG("ALEC_NOTUS", alecomp_notus_check),
    LW_INT("no_of_add", NoOFAdd),
    Column<R>{.name = "SubmissionID",
              .kind = Kind::Int,
              .uses = kStored | store::kInsertOne,
              LW_INT_ACCESS(getSubmissionID, setSubmissionID)},
    Column<R>{.name = "Record_Id",
              .kind = Kind::Int,
              .uses = kStored | store::kInsertOne,
              LW_INT_ACCESS(getRecordID, setRecordID)},
    Column<R>{.name = "Orig_SubmissionID",
              .kind = Kind::Int,
              .uses = store::kInsert | store::kInsertOne | store::kRead,
              LW_INT_ACCESS(getOrgSubmissionID, setOrgSubmissionID)},
};

// The six values of a period: coverage Yes and No, the full-time and total
// counts, the aggregated-group indicator and the relief indicator. Only the
// two counts are trimmed; the relief indicator is kept as entered.
#define LW_PERIOD_COLUMNS(P, cover, coverNo)                                                                 \
    LW_FLAG(cover, P##Cover), LW_FLAG(coverNo, P##CoverNo), LW_TRIMMED(#P "_Emp_Count", P##Count),           \
        LW_TRIMMED(#P "_Total_Emp_count", P##Total), LW_FLAG(#P "_Aggr_Group_Ind", P##Agg),                  \
        LW_TEXT(#P "_sec_Rel_Ind", P##Sec),
// For example, LW_MONTH_COLUMNS(Jan) yields "Jan_Flag_Cover", "Jan_Flag_Cover_No",
// "Jan_Emp_Count", "Jan_Total_Emp_count", "Jan_Aggr_Group_Ind" and "Jan_sec_Rel_Ind". These are
// bound to getJanCover and the other Jan accessors.
#define LW_MONTH_COLUMNS(M) LW_PERIOD_COLUMNS(M, #M "_Flag_Cover", #M "_Flag_Cover_No")

// The All period comes first, then the twelve months, giving 13 × 6 = 78 entries. The comma left
// after the last expansion is accepted in a braced initializer list.
constexpr std::array kMonthly = {LW_PERIOD_COLUMNS(All, "All_months_Cover", "All_months_Cover_No")
                                     LW_MONTHS(LW_MONTH_COLUMNS)};

// LW_MEMBER(3), for example, gives the trimmed "name3" column bound to Name3 and the scrambled
// "EIN3" column bound to EIN3.
#define LW_MEMBER(n) LW_TRIMMED("name" #n, Name##n), LW_SCRAMBLED("EIN" #n, EIN##n),
// Expands X once for each member slot, 1 through 30.
#define LW_MEMBERS(X)                                                                                        \
    X(1)                                                                                                     \
    X(2)                                                                                                     \
    X(3)                                                                                                     \
    X(4)                                                                                                     \
    X(5)                                                                                                     \
    X(6)                                                                                                     \
    X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) \
        X(25) X(26) X(27) X(28) X(29) X(30)

// Holds 30 slots × 2 entries = 60 columns, with a name and an EIN alternating for each slot.
constexpr std::array kMembers = {LW_MEMBERS(LW_MEMBER)};

// 10 address and contact fields, 8 indicator flags, 10 designated fields, 6 status flags and 4
// numeric columns add up to 38.
static_assert(kMain.size() == 38);
// 13 periods × 6 columns.
static_assert(kMonthly.size() == 78);
// 30 members × 2 columns.
static_assert(kMembers.size() == 60);
} // namespace employer

// ---------------------------------------------------------------- employee

namespace employee {
using R = RecipientALEInfo;

// The status flags here use FlagNonZero, while ALE_NOTUS uses plain Flag. RecordID and
// SubmissionID carry the insert-one bit.
constexpr std::array kMain = {
    LW_TRIMMED("name", Name),
    LW_TRIMMED("Mname", MName),
    LW_TRIMMED("Lname", LName),
    LW_SCRAMBLED("SSN", SSN),
    LW_TRIMMED("Address", Street),
    LW_TRIMMED("City", City),
    LW_TRIMMED("State", State),
    LW_TRIMMED("Zip", Zip),
    LW_TRIMMED("Country", Country),
    LW_INT("StartMonth", StartMonth),
    LW_INT("EmployeeAge", Empage),
    LW_FLAG_NZ("SelfCoverage", SelfCoverage),
    LW_FLAG_NZ("validated", Validated),
    LW_FLAG_NZ("completed", Completed),
    LW_FLAG_NZ("corrected", Corrected),
    LW_FLAG_NZ("printed", Printed),
    LW_FLAG_NZ("void", Voided),
    LW_FLAG("ALE_NOTUS", address_alerec_notus),
    Column<R>{.name = "RecordID",
              .kind = Kind::Int,
              .uses = kStored | store::kInsertOne,
              LW_INT_ACCESS(getRecordID, setRecordID)},
    Column<R>{.name = "SubmissionID",
              .kind = Kind::Int,
              .uses = kStored | store::kInsertOne,
              LW_INT_ACCESS(getSubmissionID, setSubmissionID)},
};

// Lines 14 to 17 of a period; the line 15 amount is an int kept as it is.
#define LW_LINE_COLUMNS(P, offCov)                                                                           \
    LW_TRIMMED(offCov, P##OffCov), LW_INT(#P "_Emp_Share", P##EmpShare), LW_TRIMMED(#P "_App", P##Section),  \
        LW_TRIMMED(#P "Zip", P##zip),
// LW_MONTH_LINES(Feb), for example, gives "Feb_off_Cov", "Feb_Emp_Share", "Feb_App" and "FebZip".
// The zip name has no underscore, and the All period spells its first column "All_Off_Cov".
#define LW_MONTH_LINES(M) LW_LINE_COLUMNS(M, #M "_off_Cov")

// 13 periods × 4 columns = 52 entries, with All first.
constexpr std::array kLines = {LW_LINE_COLUMNS(All, "All_Off_Cov") LW_MONTHS(LW_MONTH_LINES)};

// LW_COVERED_MONTH(Mar, 7), for example, yields the flag column "Mar_Flag7" bound to getMar7 and
// setMar7.
#define LW_COVERED_MONTH(M, n) LW_FLAG(#M "_Flag" #n, M##n),
// Each slot adds five text columns (the three name parts, SSN and birth date), one all-months flag
// and twelve month flags, for 18 columns in all.
#define LW_COVERED(n)                                                                                        \
    LW_TRIMMED("name" #n, CName##n), LW_TRIMMED("Mname" #n, CMName##n), LW_TRIMMED("Lname" #n, CLName##n),   \
        LW_SCRAMBLED("SSN" #n, SSN##n), LW_TRIMMED("BirthDate" #n, DOB##n),                                  \
        LW_FLAG("All_months" #n, All##n),                                                                    \
        LW_COVERED_MONTH(Jan, n) LW_COVERED_MONTH(Feb, n) LW_COVERED_MONTH(Mar, n) LW_COVERED_MONTH(Apr, n)  \
            LW_COVERED_MONTH(May, n) LW_COVERED_MONTH(Jun, n) LW_COVERED_MONTH(Jul, n)                       \
                LW_COVERED_MONTH(Aug, n) LW_COVERED_MONTH(Sep, n) LW_COVERED_MONTH(Oct, n)                   \
                    LW_COVERED_MONTH(Nov, n) LW_COVERED_MONTH(Dec, n)
// Expands X once for each covered-person slot, 1 through 18.
#define LW_SLOTS(X)                                                                                          \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18)

// Slots are laid out one after another, so slot n's columns start at index 18 × (n − 1).
constexpr std::array kCovered = {LW_SLOTS(LW_COVERED)};

// 9 name and address fields, 2 ints, 7 flags and 2 IDs add up to 20.
static_assert(kMain.size() == 20);
static_assert(kLines.size() == 52);
// 18 slots × 18 columns.
static_assert(kCovered.size() == 324);
} // namespace employee

} // namespace

// The arrays have static storage, so the returned span stays valid for the whole program. The
// const std::array converts to the span implicitly.
std::span<const Column<CompanyALEInfo>> EmployerMainColumns()
{
    return employer::kMain;
}

// Returns the All-period columns first, followed by the twelve months in calendar order.
std::span<const Column<CompanyALEInfo>> EmployerMonthlyColumns()
{
    return employer::kMonthly;
}

// Returns the member columns as name and EIN pairs, in slot order.
std::span<const Column<CompanyALEInfo>> EmployerMemberColumns()
{
    return employer::kMembers;
}

// Returns the span over the 20 employee columns.
std::span<const Column<RecipientALEInfo>> EmployeeMainColumns()
{
    return employee::kMain;
}

// Returns the line columns, with the All period first, followed by the months.
std::span<const Column<RecipientALEInfo>> EmployeeLineColumns()
{
    return employee::kLines;
}

// Returns the covered-person columns for slots 1 to 18, in slot order.
std::span<const Column<RecipientALEInfo>> EmployeeCoveredColumns()
{
    return employee::kCovered;
}

} // namespace lw::ale
