// The e-file transmitter record and the filing totals.
#include "library/records/efile_info.h"
#include "library/records/efile_totals.h"
#include "record_probe.h"

#include <limits>

// Only EFileInfo gets its lists from this macro. The EFileTotals list is built separately and adds
// one probe per total, which writes by addition.
LW_DEFINE_RECORD_PROBES(EFileInfo, LW_EFILEINFO_FIELDS)

// The totals start at 0, so one addition sets a total to the sample value.
#define LW_TOTAL_PROBE(suffix, index)                                                                        \
    probes.push_back({"Total" #suffix, Show(std::uint64_t{0}),                                               \
                      [](const R& r) { return Show(r.getTotal##suffix()); }, nullptr,                        \
                      [](R& r, int seed) { r.addToTotal##suffix(Sample<std::uint64_t>(seed)); },             \
                      [](int seed) { return Show(Sample<std::uint64_t>(seed)); }});

#define LW_EFILETOTALS_PROBE_ROWS(X) LW_EFILETOTALS_FIELDS(X) LW_EFILETOTALS_TOTALS(LW_TOTAL_PROBE)
LW_DEFINE_PROBE_LIST(FieldProbe, Probes, EFileTotals, LW_EFILETOTALS_PROBE_ROWS, LW_PROBE)

namespace lw::records::test {
namespace {

TEST(EFileInfo, EveryFieldStartsBlankAndKeepsWhatIsSet)
{
    // There are 20 probes, one per field in the EFileInfo table.
    EXPECT_EQ(Probes<EFileInfo>().size(), 20u);
    ExpectDefaults<EFileInfo>();
    ExpectEachFieldAlone<EFileInfo>();
    EXPECT_EQ(EFileInfo().getPK(), -1);
}

TEST(EFileInfo, CopiesEveryField)
{
    ExpectCopiesEveryField<EFileInfo>();
}

TEST(EFileTotals, CountsStartAtZeroAndChangeByAdditions)
{
    // The 19 probes cover the ordinary fields plus one per total. A total's probe adds its sample
    // to a total that starts at 0, so the value written equals the sample.
    EXPECT_EQ(Probes<EFileTotals>().size(), 19u);
    ExpectDefaults<EFileTotals>();
    ExpectEachFieldAlone<EFileTotals>();
    EXPECT_EQ(EFileTotals().getTypeOfReturn(), 1u);

    EFileTotals totals;
    // Additions accumulate in the named total only: 5 + 7 gives 12 in TotalC, while TotalB and
    // TotalD stay 0.
    totals.addToTotalC(5);
    totals.addToTotalC(7);
    EXPECT_EQ(totals.getTotalC(), 12u);
    EXPECT_EQ(totals.getTotalB(), 0u);
    EXPECT_EQ(totals.getTotalD(), 0u);

    totals.addPayee();
    totals.addPayee();
    EXPECT_EQ(totals.getNumPayees(), 2u);
    // setNumPayees replaces the count and addPayee then counts on from it, so 9 becomes 10.
    totals.setNumPayees(9);
    EXPECT_EQ(totals.getNumPayees(), 9u);
    totals.addPayee();
    EXPECT_EQ(totals.getNumPayees(), 10u);
}

TEST(EFileTotals, SumsWrapAround)
{
    EFileTotals totals;
    // Totals and the payee count are unsigned 64-bit and wrap around. The maximum plus 2 gives 1,
    // and the maximum payee count plus one gives 0.
    totals.addToTotalG(std::numeric_limits<std::uint64_t>::max());
    totals.addToTotalG(2);
    EXPECT_EQ(totals.getTotalG(), 1u);
    totals.setNumPayees(std::numeric_limits<std::uint64_t>::max());
    totals.addPayee();
    EXPECT_EQ(totals.getNumPayees(), 0u);
}

TEST(EFileTotals, CopiesAndMoves)
{
    ExpectCopiesEveryField<EFileTotals>();
    // Moving leaves the source's text fields empty while its numbers stay as they were.
    ExpectMovesTakeTexts<EFileTotals>();
}

} // namespace
} // namespace lw::records::test
