// One Form 1095-C of the form-data file: the employee, the offer of coverage
// and the employee's share (lines 14 to 17, for all 12 months or month by
// month) and the covered individuals.

#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/output/form_data_c.h"

#include <array>

namespace lw::air {
namespace {

using lw::irs::GapList;
using lw::irs::ValueType;

constexpr int kMonths = 12;
constexpr int kAllYear = 0;

// The elements of lines 14 to 17, month by month (index 0 is January).
struct MonthTags {
    std::string_view offer;
    std::string_view amount;
    std::string_view safeHarbor;
    std::string_view zip;
};
constexpr std::array<MonthTags, kMonths> kMonthTags = {{
    {"<p1:JanOfferCd>", "<p1:JanuaryAmt>", "<p1:JanSafeHarborCd>", "<p1:JanICHRAZipCd>"},
    {"<p1:FebOfferCd>", "<p1:FebruaryAmt>", "<p1:FebSafeHarborCd>", "<p1:FebICHRAZipCd>"},
    {"<p1:MarOfferCd>", "<p1:MarchAmt>", "<p1:MarSafeHarborCd>", "<p1:MarICHRAZipCd>"},
    {"<p1:AprOfferCd>", "<p1:AprilAmt>", "<p1:AprSafeHarborCd>", "<p1:AprICHRAZipCd>"},
    {"<p1:MayOfferCd>", "<p1:MayAmt>", "<p1:MaySafeHarborCd>", "<p1:MayICHRAZipCd>"},
    {"<p1:JunOfferCd>", "<p1:JuneAmt>", "<p1:JunSafeHarborCd>", "<p1:JunICHRAZipCd>"},
    {"<p1:JulOfferCd>", "<p1:JulyAmt>", "<p1:JulSafeHarborCd>", "<p1:JulICHRAZipCd>"},
    {"<p1:AugOfferCd>", "<p1:AugustAmt>", "<p1:AugSafeHarborCd>", "<p1:AugICHRAZipCd>"},
    {"<p1:SepOfferCd>", "<p1:SeptemberAmt>", "<p1:SepSafeHarborCd>", "<p1:SepICHRAZipCd>"},
    {"<p1:OctOfferCd>", "<p1:OctoberAmt>", "<p1:OctSafeHarborCd>", "<p1:OctICHRAZipCd>"},
    {"<p1:NovOfferCd>", "<p1:NovemberAmt>", "<p1:NovSafeHarborCd>", "<p1:NovICHRAZipCd>"},
    {"<p1:DecOfferCd>", "<p1:DecemberAmt>", "<p1:DecSafeHarborCd>", "<p1:DecICHRAZipCd>"},
}};

std::string PeriodLabel(int period)
{
    return period == kAllYear ? std::string("all 12 months") : std::string(lw::records::kPeriodNames[period]);
}

// A code of lines 14 and 16 as the checks read it: its letters, digits and
// blanks, cleaned.
std::string CleanCode(std::string_view stored)
{
    return lw::irs::Clean(ValueType::Text80, KeepAlnumBlank(stored));
}

// A code counts when something is left of it after the filter and it is not
// the lists' "None" entry.
bool CodePresent(std::string_view stored)
{
    const std::string code = CleanCode(stored);
    return !code.empty() && code.front() != 'N';
}

// The line 14 codes of an employee, for all 12 months (0) and each month,
// cleaned once for every check that reads them.
class OfferCodes {
public:
    explicit OfferCodes(const RecipientALEInfo& e)
    {
        for (int period = kAllYear; period <= kMonths; ++period) {
            cleaned_[static_cast<std::size_t>(period)] = CleanCode(e.getOffCov(period));
        }
    }

    bool Present(int period) const
    {
        const std::string& code = cleaned_[static_cast<std::size_t>(period)];
        return !code.empty() && code.front() != 'N';
    }

    // The values of lines 15 to 17 of a month count only when its offer code
    // is not "None"; a month without its own code passes.
    bool TakesValues(int month) const
    {
        const std::string& code = cleaned_[static_cast<std::size_t>(month)];
        return code.empty() || code.front() != 'N';
    }

    // The code a period's values belong to: the code for all 12 months on an
    // annual form, the month's own code otherwise ("" when none).
    std::string_view CodeOf(bool annual, int period) const
    {
        const int of = annual ? kAllYear : period;
        return Present(of) ? std::string_view(cleaned_[static_cast<std::size_t>(of)]) : std::string_view();
    }

private:
    std::array<std::string, kMonths + 1> cleaned_;
};

std::string Who(const std::string& who, int period, std::string_view line)
{
    return who + " (" + std::string(line) + ", " + PeriodLabel(period) + ")";
}

bool CodeIn(std::string_view codes, std::string_view code)
{
    return code.size() == 2 && codes.find(code) != std::string_view::npos;
}
// The offer codes with an employee required contribution on line 15.
constexpr std::string_view kCodesWithShare = "1B 1C 1D 1E 1J 1K 1L 1M 1N 1O 1P 1Q 1T 1U";
// The individual coverage HRA codes, which need line 17 and the employee's age.
constexpr std::string_view kIndividualCoverageCodes = "1L 1M 1N 1O 1P 1Q 1T 1U";
// Line 15 stays below this amount.
constexpr int kShareLimitCents = 350000;

// An amount of cents as the files write it: "1234.05".
std::string AmountText(int cents)
{
    const int remainder = cents % 100;
    return std::to_string(cents / 100) + (remainder < 10 ? ".0" : ".") + std::to_string(remainder);
}

// Line 15 of a period as an amount text, when it has a value. Only the
// offer codes that ask for the employee's share take one.
std::optional<std::string> TakeAmount(GapList& gaps, const RecipientALEInfo& e, const OfferCodes& codes,
                                      bool annual, int period, const std::string& who)
{
    const auto line = [&] { return Who(who, period, "line 15"); };
    const int cents = e.getEmpShare(period);
    if (cents == lw::kFieldInvalid) {
        gaps.Add(line(), "the employee required contribution is not a valid amount");
        return std::nullopt;
    }
    if (cents < 0) {
        return std::nullopt;
    }
    const std::string_view code = codes.CodeOf(annual, period);
    if (!CodeIn(kCodesWithShare, code)) {
        gaps.Add(line(), "an employee required contribution of " + lw::FormatCents(cents).toStdString() +
                             " is stored " +
                             (code.empty() ? std::string("without an offer code")
                                           : "with offer code " + std::string(code) + ", which takes none"));
        return std::nullopt;
    }
    if (cents >= kShareLimitCents) {
        gaps.Add(line(), "the employee required contribution " + lw::FormatCents(cents).toStdString() +
                             " is not below 3500.00");
        return std::nullopt;
    }
    return gaps.Take(ValueType::Amount, AmountText(cents), false, line, "employee required contribution");
}

bool HasZip(const RecipientALEInfo& e, int period)
{
    return !lw::irs::Clean(ValueType::Zip5, KeepAlnumBlank(e.getzip(period))).empty();
}

// An individual coverage HRA offer needs the ZIP code of line 17 for every
// month it covers and the employee's age.
void CheckIndividualCoverage(GapList& gaps, const RecipientALEInfo& e, const OfferCodes& codes, bool annual,
                             const std::string& who)
{
    std::string needsAge;
    const auto check = [&](int period, const auto& hasZip) {
        const std::string_view code = codes.CodeOf(annual, period);
        if (!CodeIn(kIndividualCoverageCodes, code)) {
            return;
        }
        if (!hasZip()) {
            gaps.Add(Who(who, period, "line 17"), "offer code " + std::string(code) + " needs the ZIP code");
        }
        if (needsAge.empty()) {
            needsAge = code;
        }
    };
    if (annual) {
        check(kAllYear, [&] {
            bool everyMonth = true;
            for (int month = 1; month <= kMonths; ++month) {
                everyMonth = everyMonth && (HasZip(e, month) || !codes.TakesValues(month));
            }
            return HasZip(e, kAllYear) || everyMonth;
        });
    } else {
        for (int month = 1; month <= kMonths; ++month) {
            check(month, [&] { return HasZip(e, month); });
        }
    }
    if (!needsAge.empty() && e.getEmpage() <= 0) {
        gaps.Add(who, "offer code " + needsAge + " needs the employee's age");
    }
}

std::optional<std::string> TakeSafeHarbor(GapList& gaps, const RecipientALEInfo& e, int period,
                                          const std::string& who)
{
    const std::string stored = e.getSection(period);
    if (!CodePresent(stored)) {
        return std::nullopt;
    }
    return TakeFiltered(
        gaps, ValueType::SafeHarborCode, stored, true, [&] { return Who(who, period, "line 16"); },
        "safe harbor code");
}

std::optional<std::string> TakeZip(GapList& gaps, const RecipientALEInfo& e, int period,
                                   const std::string& who)
{
    return TakeFiltered(
        gaps, ValueType::Zip5, e.getzip(period), false, [&] { return Who(who, period, "line 17"); },
        "ZIP code");
}

// A monthly group of one of lines 15 to 17: the months with a value, and the
// group itself only when at least one month has one.
template <typename Take>
void WriteMonthlyGroup(TextReport& out, const OfferCodes& codes, std::string_view group,
                       std::string_view MonthTags::*tag, Take take)
{
    std::array<std::optional<std::string>, kMonths> values;
    bool any = false;
    for (int month = 1; month <= kMonths; ++month) {
        if (codes.TakesValues(month)) {
            values[static_cast<std::size_t>(month - 1)] = take(month);
            any = any || values[static_cast<std::size_t>(month - 1)].has_value();
        }
    }
    if (!any) {
        return;
    }
    out.writeLine(Tag("p1:", group));
    for (std::size_t month = 0; month < values.size(); ++month) {
        if (values[month]) {
            out.writeElement(kMonthTags[month].*tag, *values[month]);
        }
    }
    out.writeLine(EndTag("p1:", group));
}

// One of lines 15 to 17: its element for the year when the offer is for the
// year and the line's all-12-months value is set, else its monthly group.
template <typename Take>
void WriteYearOrMonths(TextReport& out, const OfferCodes& codes, bool annual, std::string_view yearTag,
                       std::string_view group, std::string_view MonthTags::*tag, Take take)
{
    if (const auto year = annual ? take(kAllYear) : std::nullopt) {
        out.writeElement(yearTag, *year);
    } else {
        WriteMonthlyGroup(out, codes, group, tag, take);
    }
}

// Lines 14 to 17. With an offer code for all 12 months, each of lines 15 to
// 17 is written for the year when its all-12-months value is set and month
// by month otherwise; without one, every line is written month by month.
void WriteOfferAndCoverage(TextReport& out, GapList& gaps, const RecipientALEInfo& e, const std::string& who)
{
    const OfferCodes codes(e);
    const auto takeOffer = [&](int period) -> std::optional<std::string> {
        if (!codes.Present(period)) {
            return std::nullopt;
        }
        return TakeFiltered(
            gaps, ValueType::OfferCode, e.getOffCov(period), true,
            [&] { return Who(who, period, "line 14"); }, "offer of coverage code");
    };
    const bool annual = codes.Present(kAllYear);
    std::array<std::optional<std::string>, kMonths> offers;
    bool anyOffer = false;
    if (!annual) {
        for (int month = 1; month <= kMonths; ++month) {
            offers[static_cast<std::size_t>(month - 1)] = takeOffer(month);
            anyOffer = anyOffer || offers[static_cast<std::size_t>(month - 1)].has_value();
        }
        if (!anyOffer) {
            gaps.Add(who, "line 14: no offer of coverage code");
            return;
        }
    }

    out.writeLine("<p1:EmployeeOfferAndCoverageGrp>");
    if (annual) {
        if (const auto code = takeOffer(kAllYear)) {
            out.writeElement("<p1:AnnualOfferOfCoverageCd>", *code);
        }
    } else {
        out.writeLine("<p1:MonthlyOfferCoverageGrp>");
        for (std::size_t month = 0; month < offers.size(); ++month) {
            if (offers[month]) {
                out.writeElement(kMonthTags[month].offer, *offers[month]);
            }
        }
        out.writeLine("</p1:MonthlyOfferCoverageGrp>");
    }

    CheckIndividualCoverage(gaps, e, codes, annual, who);
    WriteYearOrMonths(out, codes, annual, "<p1:AnnlEmployeeRequiredContriAmt>",
                      "MonthlyEmployeeRequiredContriGrp", &MonthTags::amount,
                      [&](int period) { return TakeAmount(gaps, e, codes, annual, period, who); });
    WriteYearOrMonths(out, codes, annual, "<p1:AnnualSafeHarborCd>", "MonthlySafeHarborGrp",
                      &MonthTags::safeHarbor,
                      [&](int period) { return TakeSafeHarbor(gaps, e, period, who); });
    WriteYearOrMonths(out, codes, annual, "<p1:AnnualICHRAZipCd>", "MonthlyICHRAZipCdGrp", &MonthTags::zip,
                      [&](int period) { return TakeZip(gaps, e, period, who); });
    out.writeLine("</p1:EmployeeOfferAndCoverageGrp>");
}

void WriteEmployeeInformation(TextReport& out, GapList& gaps, const RecipientALEInfo& e,
                              const std::string& who)
{
    out.writeLine("<p1:EmployeeInfoGrp>");
    WritePersonName(out, gaps, kFormData, "OtherCompletePersonName", e.getName(), MiddleInitial(e.getMName()),
                    e.getLName(), who);
    if (const auto ssn = TakeFiltered(gaps, ValueType::Tin, e.getSSN(), false, who, "SSN")) {
        out.writeElement("<p2:TINRequestTypeCd>", "INDIVIDUAL_TIN");
        out.writeElement("<p2:SSN>", *ssn);
    }
    WriteMailingAddress(out, gaps, kFormData,
                        AirAddress{e.getStreet(), e.getCity(), e.getState(), e.getZip(), e.getCountry(),
                                   e.getaddress_alerec_notus()},
                        who);
    out.writeLine("</p1:EmployeeInfoGrp>");
}

// The plan start month as two digits, 00 to 12.
void WriteStartMonth(TextReport& out, GapList& gaps, int month, const std::string& who)
{
    if (month == lw::kFieldBlank) {
        gaps.Add(who, "the plan start month is missing");
    } else if (month < 0 || month > 12) {
        gaps.Add(who, "plan start month: " + QuotedStoredNumber(month) + " is not a month from 00 to 12");
    } else {
        const char digits[] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10)};
        out.writeElement("<p1:StartMonthNumberCd>", std::string_view(digits, 2));
    }
}

// The age stays off the form until it is set (0 or blank).
void WriteAge(TextReport& out, GapList& gaps, int age, const std::string& who)
{
    if (age == 0 || age == lw::kFieldBlank) {
        return;
    }
    if (age < 1 || age > 120) {
        gaps.Add(who, "age: " + QuotedStoredNumber(age) + " is not from 1 to 120");
        return;
    }
    out.writeElement("<p1:AgeNum>", age);
}

} // namespace

std::string QuotedStoredNumber(int stored)
{
    return stored == lw::kFieldInvalid ? std::string("the stored value is not a number")
                                       : "\"" + std::to_string(stored) + "\"";
}

void WriteForm1095C(TextReport& out, GapList& gaps, const RecipientALEInfo& e, int record,
                    const Form1095CContext& context)
{
    const std::string who = EmployeeLabel(e);
    out.writeLine("<p1:Form1095CUpstreamDetail  recordType=\"\" lineNum=\"0\">");
    out.writeElement("<p1:RecordId>", record);
    out.writeElement("<p1:CorrectedInd>", e.getCorrected() ? "1" : "0");
    if (e.getCorrected()) {
        WriteCorrectedRecipient(out, gaps, context.receiptId, e, who);
    }
    out.writeElement("<p1:TaxYr>", "2025");
    WriteEmployeeInformation(out, gaps, e, who);
    if (context.employerPhone) {
        out.writeElement("<p1:ALEContactPhoneNum>", *context.employerPhone);
    }
    WriteStartMonth(out, gaps, e.getStartMonth(), who);
    WriteAge(out, gaps, e.getEmpage(), who);
    WriteOfferAndCoverage(out, gaps, e, who);
    // The self-insured answer belongs to the first row of the list.
    if (PresenceOf(CoveredPersonOf(e, 1)) == Presence::Present) {
        out.writeElement("<p1:CoveredIndividualInd>", e.getSelfCoverage() ? "1" : "0");
    }
    WriteCoveredIndividuals(out, gaps, e, kForm1095CSlots, who);
    out.writeLine("</p1:Form1095CUpstreamDetail>");
}

} // namespace lw::air
