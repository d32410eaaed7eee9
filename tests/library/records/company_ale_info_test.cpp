// The Form 1094-C employer record.
#include "library/records/company_ale_info.h"
#include "record_probe.h"

// Builds Probes<CompanyALEInfo>() and Aliases<CompanyALEInfo>() from the record's field table, so
// the generic checks below reach every field.
LW_DEFINE_RECORD_PROBES(CompanyALEInfo, LW_COMPANYALEINFO_FIELDS)

namespace lw::records::test {
namespace {

TEST(CompanyALEInfo, EveryFieldStartsBlankAndKeepsWhatIsSet)
{
    // The count pins the size of the expanded table: adding a field, removing one or turning one
    // into an alias row changes it.
    EXPECT_EQ(Probes<CompanyALEInfo>().size(), 191u);
    ExpectDefaults<CompanyALEInfo>();
    ExpectEachFieldAlone<CompanyALEInfo>();
    ExpectAliasesShareTheirField<CompanyALEInfo>();

    CompanyALEInfo employer;
    EXPECT_EQ(employer.getPK(), -1);
    EXPECT_EQ(employer.getNoOFAdd(), -1);
}

TEST(CompanyALEInfo, RepeatedGroupsReachTheirNamedFields)
{
    CompanyALEInfo employer;
    // Mar is period 3 and Nov is period 11 of the indexed accessors, and EIN17 is member 17. The
    // unnumbered EIN and member 17's Name stay blank.
    employer.setMarAgg(true);
    employer.setNovCount("12");
    employer.setEIN17("12-3456789");
    EXPECT_TRUE(employer.getAgg(3));
    EXPECT_EQ(employer.getCount(11), "12");
    EXPECT_EQ(employer.getEIN(17), "12-3456789");
    EXPECT_EQ(employer.getEIN(), "");
    EXPECT_EQ(employer.getName(17), "");

    // Period 0 is the all-year column, so setTotal(0, ...) lands in getAllTotal.
    employer.setTotal(0, "40");
    EXPECT_EQ(employer.getAllTotal(), "40");
    // Periods run from 0 to kPeriodCount - 1 and members start at 1; an index past either end
    // throws std::out_of_range.
    EXPECT_THROW(employer.getCount(kPeriodCount), std::out_of_range);
    EXPECT_THROW(employer.getName(0), std::out_of_range);
    EXPECT_THROW(employer.setName(kGroupMemberCount + 1, "x"), std::out_of_range);
}

TEST(CompanyALEInfo, CorrectedHasItsOwnAccessorNames)
{
    CompanyALEInfo employer;
    employer.setCorrected(true);
    EXPECT_TRUE(employer.getcorrected());
}

TEST(CompanyALEInfo, SetIdentityKeepsTheKey)
{
    CompanyALEInfo employer;
    employer.setPK(7);
    // setIdentity stores its own value; the primary key set before it stays 7.
    employer.setIdentity(42);
    EXPECT_EQ(employer.getIdentity(), 42);
    EXPECT_EQ(employer.getPK(), 7);
}

TEST(CompanyALEInfo, OtherInfoJoinsCityStateAndZip)
{
    CompanyALEInfo employer;
    // The result is city, a comma and space, state, two spaces, then zip. The separators stay even
    // when all three parts are blank.
    EXPECT_EQ(employer.getOtherInfo(), ",   ");
    employer.setCity("Dover");
    employer.setState("DE");
    EXPECT_EQ(employer.getOtherInfo(), "Dover, DE  ");
    employer.setZip("19901");
    EXPECT_EQ(employer.getOtherInfo(), "Dover, DE  19901");
}

TEST(CompanyALEInfo, CopiesEveryField)
{
    ExpectCopiesEveryField<CompanyALEInfo>();
}

} // namespace
} // namespace lw::records::test
