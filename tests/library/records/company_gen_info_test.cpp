// The Form 1094-B filer record.
#include "library/records/company_gen_info.h"
#include "record_probe.h"

// Builds the probe lists for CompanyGENInfo from its field table.
LW_DEFINE_RECORD_PROBES(CompanyGENInfo, LW_COMPANYGENINFO_FIELDS)

namespace lw::records::test {
namespace {

TEST(CompanyGENInfo, EveryFieldStartsBlankAndKeepsWhatIsSet)
{
    // There are 29 probes, one per field of the expanded table.
    EXPECT_EQ(Probes<CompanyGENInfo>().size(), 29u);
    ExpectDefaults<CompanyGENInfo>();
    ExpectEachFieldAlone<CompanyGENInfo>();
    CompanyGENInfo filer;
    EXPECT_EQ(filer.getPK(), -1);
    EXPECT_EQ(filer.getType(), -1);
    EXPECT_EQ(filer.getFilingMode(), 0);
}

TEST(CompanyGENInfo, CopiesEveryField)
{
    ExpectCopiesEveryField<CompanyGENInfo>();
}

TEST(CompanyGENInfo, SplitsThePhoneIntoAreaCodeAndRest)
{
    struct Case {
        const char* phone;
        const char* areaCode;
        const char* rest;
    };
    // The area code is the first three digits found, and the rest is every later digit, with other
    // characters dropped: "555-12a34" gives "555" and "1234". With three digits or fewer, all of
    // them form the area code. Text with no digits gives two empty parts.
    const Case cases[] = {
        {"(555) 123-4567", "555", "1234567"},
        {"555.1234", "555", "1234"},
        {"555-12a34", "555", "1234"},
        {"123", "123", ""},
        {"12", "12", ""},
        {"", "", ""},
        {"phone", "", ""},
    };
    for (const auto& c : cases) {
        CompanyGENInfo filer;
        filer.setPhone(c.phone);
        EXPECT_EQ(filer.getAreaCode(), c.areaCode) << c.phone;
        EXPECT_EQ(filer.getNonAreaCode(), c.rest) << c.phone;
        // getPhone returns the text exactly as set, not just its digits.
        EXPECT_EQ(filer.getPhone(), c.phone);
    }
}

} // namespace
} // namespace lw::records::test
