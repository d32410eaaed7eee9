// The Form 1095-B recipient record.
#include "library/records/recipient_gen_info.h"
#include "record_probe.h"

// Builds the field and alias probe lists for RecipientGENInfo from its field table.
LW_DEFINE_RECORD_PROBES(RecipientGENInfo, LW_RECIPIENTGENINFO_FIELDS)

namespace lw::records::test {
namespace {

TEST(RecipientGENInfo, EveryFieldStartsBlankAndKeepsWhatIsSet)
{
    // There are 357 probes for the expanded table; alias rows are not counted.
    EXPECT_EQ(Probes<RecipientGENInfo>().size(), 357u);
    ExpectDefaults<RecipientGENInfo>();
    ExpectEachFieldAlone<RecipientGENInfo>();
    ExpectAliasesShareTheirField<RecipientGENInfo>();

    RecipientGENInfo recipient;
    EXPECT_EQ(recipient.getPK(), -1);
    EXPECT_EQ(recipient.getCompany_FK(), -1);
    EXPECT_EQ(recipient.getType(), 1);
}

TEST(RecipientGENInfo, CoverageFlagsAreAddressedByPeriodAndSlot)
{
    RecipientGENInfo recipient;
    // Jan5 is period 1, slot 5 of getCovered. The all-year slot 5, February's slot 5 and January's
    // slot 4 stay false.
    recipient.setJan5(true);
    EXPECT_TRUE(recipient.getCovered(1, 5));
    EXPECT_FALSE(recipient.getAll5());
    EXPECT_FALSE(recipient.getFeb5());
    EXPECT_FALSE(recipient.getJan4());

    // Period 12 with slot 18 is the last cell, reached by name as Dec18.
    recipient.setCovered(12, 18, true);
    EXPECT_TRUE(recipient.getDec18());
    // Period 13 and slot 19 lie past the ends, so both throw.
    EXPECT_THROW(recipient.getCovered(13, 1), std::out_of_range);
    EXPECT_THROW(recipient.getCovered(0, 19), std::out_of_range);
}

TEST(RecipientGENInfo, OddlyNamedAccessors)
{
    RecipientGENInfo recipient;
    // This flag's getter carries a set prefix in its name, yet the pair still reaches one field.
    recipient.setrecnotinusstate(true);
    EXPECT_TRUE(recipient.getsetrecnotinusstate());

    recipient.setSSN("123456789");
    recipient.setDOB("01/02/1990");
    // SSN1 and DOB1 are separate numbered fields, untouched by the unnumbered setters.
    EXPECT_EQ(recipient.getSSN1(), "");
    EXPECT_EQ(recipient.getDOB1(), "");
}

TEST(RecipientGENInfo, IsAlwaysValid)
{
    // isValid holds both for a default record and for one with every field filled.
    EXPECT_TRUE(RecipientGENInfo().isValid());
    EXPECT_TRUE(Filled<RecipientGENInfo>().isValid());
}

TEST(RecipientGENInfo, CopiesEveryField)
{
    ExpectCopiesEveryField<RecipientGENInfo>();
}

} // namespace
} // namespace lw::records::test
