// The printing of Forms 1095-B and 1095-C.
#include "app/output/form_print_fixture.h"
#include "app/output/print_layouts.h"
#include "app/output/prt_form.h"

#include <gtest/gtest.h>

namespace lw::test {
namespace {

using lw::print::CoveredRowBase1095B;
using lw::print::CoveredRowBase1095C;
using lw::print::kLayout1095BContinuation;
using lw::print::kLayout1095BFirst;
using lw::print::kLayout1095CFirst;
using lw::print::kLayout1095CThird;
using lw::print::Part2Entry;

// On the first 1095-B page, row r of covered individuals starts at entry 26 + 18(r-1). Rows 7-18
// start at 5 + 18(r-7) on the continuation page. Within a row, name, middle initial, last name and
// SSN come first, the all-year box is at +5, and month m is at +5+m. Example: row 6 starts at 116,
// and row 18 starts at 203 and ends at 220.
TEST(PrintLayouts, Form1095RowsAndColumns)
{
    const auto first = lw::print::BuiltInLayout(kLayout1095BFirst);
    const auto continuation = lw::print::BuiltInLayout(kLayout1095BContinuation);
    for (int r = 1; r <= 6; ++r) {
        const int b = 26 + 18 * (r - 1);
        EXPECT_EQ(CoveredRowBase1095B(r), b);
        EXPECT_EQ(first[b].xCoord, 70);
        EXPECT_EQ(first[b].yCoord, 502 + 50 * (r - 1));
        EXPECT_EQ(first[b + 5].yCoord, 504 + 50 * (r - 1));
        EXPECT_EQ(first[b + 17].xCoord, 1024);
        EXPECT_EQ(first[b + 7].xCoord, 623);
    }
    for (int r = 7; r <= 18; ++r) {
        const int b = 5 + 18 * (r - 7);
        EXPECT_EQ(CoveredRowBase1095B(r), b);
        EXPECT_EQ(continuation[b].yCoord, 202 + 50 * (r - 7));
        EXPECT_EQ(continuation[b + 2].width, 225);
        EXPECT_EQ(continuation[b + 6].yCoord, 204 + 50 * (r - 7));
        EXPECT_EQ(continuation[b + 7].xCoord, 625);
    }
    const auto c1 = lw::print::BuiltInLayout(kLayout1095CFirst);
    for (int c = 0; c <= 12; ++c) {
        EXPECT_EQ(c1[Part2Entry(c, 14)].xCoord, 155 + 70 * c);
        EXPECT_EQ(c1[Part2Entry(c, 15)].yCoord, 368);
        EXPECT_EQ(c1[Part2Entry(c, 16)].yCoord, 417);
        EXPECT_EQ(c1[Part2Entry(c, 17)].xCoord, 145 + 70 * c);
    }
    const auto c3 = lw::print::BuiltInLayout(kLayout1095CThird);
    // Part III rows on the 1095-C page start at 1 + 18(r-1), leaving entry 0 for the mark above
    // the table. Row 13 starts at 217, and its last box, 234, is the final entry of that table.
    for (int r = 1; r <= 13; ++r) {
        const int b = CoveredRowBase1095C(r);
        EXPECT_EQ(b, 1 + 18 * (r - 1));
        EXPECT_EQ(c3[b + 2].xCoord, 200);
        EXPECT_EQ(c3[b].yCoord, 150 + 50 * (r - 1));
        EXPECT_EQ(c3[b + 5].yCoord, 154 + 50 * (r - 1));
        EXPECT_EQ(c3[b + 17].xCoord, 1026);
    }
}

// --- Form 1095-B
// ----------------------------------------------------------------------

CompanyGENInfo IssuingFiler()
{
    // The issuer fields print on the first page at entries 19 to 25, with country and zip joined
    // as "US 97701".
    CompanyGENInfo f;
    f.setName("Acme Health Group");
    f.setTaxID1("98-7654321");
    f.setIssuerName("Cascade Health Plan");
    f.setIssuerEIN("11-2233445");
    f.setIssuerCtPhone("800-555-0123");
    f.setIssuerStreet("9 Plan Way");
    f.setIssuerCity("Bend");
    f.setIssuerState("Oregon-OR");
    f.setIssuerZip("97701");
    f.setIssuerCountry("US");
    return f;
}

// Covered individual i is named "Kid<i>". Month 0 stands for all twelve months, so odd-numbered
// individuals are marked for the whole year. Every individual is marked for month 2, February.
RecipientGENInfo Recipient(const std::string& first, int individuals)
{
    RecipientGENInfo e;
    e.setName(first);
    e.setMName("Q");
    e.setLName("Doe");
    e.setSSN("123-45-6789");
    e.setDOB("1980-04-02");
    e.setStreet("22 Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    e.setPolicyOrigin("B");
    e.setSName("Widget Works");
    e.setSEIN("22-3334444");
    e.setSStreet("5 Factory Rd");
    e.setSCity("Columbus");
    e.setSState("Ohio-OH");
    e.setSZip("43004");
    e.setVoided(true);
    for (int i = 1; i <= individuals; ++i) {
        e.setCName(i, "Kid" + std::to_string(i));
        e.setCLName(i, "Doe");
        e.setDOB(i, "2010-01-0" + std::to_string(i % 10));
        e.setCovered(0, i, i % 2 == 1);
        e.setCovered(2, i, true);
    }
    return e;
}

class Form1095Test : public FormPrintTest {};

// With rows up to 11 filled, the print runs to three pages: the first page with rows 1-6, a second
// page with only its image, and the continuation with rows 7-18. The continuation repeats the
// recipient's name (entry 0) and birth date (entry 4).
TEST_F(Form1095Test, Form1095BFirstAndContinuationPages)
{
    ASSERT_TRUE(Db().insertCompanyInfo(IssuingFiler()));
    RecipientGENInfo recipient = Recipient("Abcdefghijklmnopqrst", 8); // 20 characters
    // Covered names as long as the editor takes them print whole.
    recipient.setCLName(1, "Vanderbilt-Whitworth");
    recipient.setCName(2, "Maximiliana-Josefina");
    recipient.setCName(7, "Seventh");
    recipient.setCName(8, "");
    recipient.setSSN(8, "999-99-9999"); // a row without first name prints as stored
    recipient.setCName(11, "Eleventh");
    recipient.setCovered(12, 11, true);
    // A whole middle name an older build stored prints as the initial filed.
    recipient.setCMName(1, "St. John");
    recipient.setCMName(2, "O'Brien");
    recipient.setCMName(7, "J.");
    const int key = AddRecipient(recipient);

    RecordPrinting recording;
    PrintRecorded(recording, 1);
    const auto& log = recording.Log();
    EXPECT_EQ(log.pagesStarted, 3);
    ASSERT_EQ(log.images.size(), 3u);
    EXPECT_EQ(log.images[1].form, forms::FormPage::Form1095BSecond);
    EXPECT_EQ(log.images[2].form, forms::FormPage::Form1095BContinuation);

    const PlacedTexts first = PlacedOn(log, 1);
    // Entries 10 and 18 have no country stored, so the country and zip join as a blank followed by
    // the zip.
    const std::map<int, QString> header = {
        {0, "X"},
        {1, "<none>"},
        {2, "Abcdefghijklmnopqrst"},
        {3, "Q"},
        {4, "Doe"},
        {5, "123-45-6789"},
        {6, "1980-04-02"},
        {7, "22 Oak Lane"},
        {8, "Eugene"},
        {9, "Oregon"},
        {10, " 97401"},
        {11, "B"},
        {12, "<none>"},
        {13, "Widget Works"},
        {14, "22-3334444"},
        {15, "5 Factory Rd"},
        {16, "Columbus"},
        {17, "Ohio"},
        {18, " 43004"},
        {19, "Cascade Health Plan"},
        {20, "11-2233445"},
        {21, "800-555-0123"},
        {22, "9 Plan Way"},
        {23, "Bend"},
        {24, "Oregon"},
        {25, "US 97701"},
    };
    for (const auto& [entry, text] : header) {
        EXPECT_EQ(TextAt(first, kLayout1095BFirst, entry), text) << entry;
    }
    const int row1 = CoveredRowBase1095B(1);
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, row1), "Kid1");
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, row1 + 2), "Vanderbilt-Whitworth");
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, CoveredRowBase1095B(2)), "Maximiliana-Josefina");
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, row1 + 1), "S");
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, CoveredRowBase1095B(2) + 1), "O");
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, row1 + 5), "X");      // all 12 months
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, row1 + 7), "X");      // February
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, row1 + 6), "<none>"); // January
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, CoveredRowBase1095B(6)), "Kid6");

    EXPECT_TRUE(log.OnPage(2).empty()); // the second page carries only its image

    const PlacedTexts continuation = PlacedOn(log, 3);
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, 0), "Abcdefghijklmnopqrst");
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, 4), "1980-04-02");
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, CoveredRowBase1095B(7)), "Seventh");
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, CoveredRowBase1095B(7) + 1), "J");
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, CoveredRowBase1095B(8)), "<none>");
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, CoveredRowBase1095B(8) + 3), "999-99-9999");
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, CoveredRowBase1095B(11)), "Eleventh");
    // Month m is at +5+m, so +6+11 is month 12, the month set for individual 11.
    EXPECT_EQ(TextAt(continuation, kLayout1095BContinuation, CoveredRowBase1095B(11) + 6 + 11), "X");

    EXPECT_TRUE(Db().getGENRecipientInfo(key).getPrinted());

    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    recording.Release();
    const QString pdf = PrintPdf(1, "1095b.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 3);
    ExpectOnPdf(pdf, 1, kLayout1095BFirst, header);
    ExpectOnPdf(pdf, 1, kLayout1095BFirst,
                {{row1, "Kid1"},
                 {row1 + 2, "Vanderbilt-Whitworth"},
                 {CoveredRowBase1095B(2), "Maximiliana-Josefina"}});
    ExpectOnPdf(pdf, 3, kLayout1095BContinuation,
                {{0, "Abcdefghijklmnopqrst"}, {CoveredRowBase1095B(11), "Eleventh"}});
    SavePages(pdf, "form_1095b", 3);
}

// The issuer's street of 35 characters, as much as the editor and the filing
// take, prints whole on every Form 1095-B.
TEST_F(Form1095Test, Form1095BPrintsAnIssuerStreetOfThirtyFiveWhole)
{
    const std::string street = "1 Mutual Plaza Tower B Floor 22 Ste";
    ASSERT_EQ(street.size(), 35u);
    CompanyGENInfo filer = IssuingFiler();
    filer.setIssuerStreet(street);
    ASSERT_TRUE(Db().insertCompanyInfo(filer));
    AddRecipient(Recipient("Ann", 1));
    {
        RecordPrinting recording;
        PrintRecorded(recording, 1);
        EXPECT_EQ(TextAt(PlacedOn(recording.Log(), 1), kLayout1095BFirst, 22),
                  QString::fromStdString(street));
    }
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    const QString pdf = PrintPdf(1, "1095b-issuer-street-35.pdf");
    ExpectOnPdf(pdf, 1, kLayout1095BFirst, {{22, QString::fromStdString(street)}});
}

// Six individuals fit the first page, giving 2 pages. A seventh adds the continuation page, giving
// 3. So does an individual 9 that has a last name, SSN and coverage but no first name.
TEST_F(Form1095Test, Form1095BPageCounts)
{
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    ASSERT_TRUE(Db().insertCompanyInfo(IssuingFiler()));
    RecipientGENInfo sixth = Recipient("Six", 6);
    RecipientGENInfo seventh = Recipient("Seven", 7);
    RecipientGENInfo ninthUnnamed = Recipient("Nine", 6);
    ninthUnnamed.setCLName(9, "Nameless");
    ninthUnnamed.setSSN(9, "111-22-3333");
    ninthUnnamed.setCovered(0, 9, true);
    const struct {
        const char* name;
        RecipientGENInfo recipient;
        int pages;
    } cases[] = {{"six individuals", sixth, 2},
                 {"a seventh first name", seventh, 3},
                 {"individual 9 unnamed", ninthUnnamed, 3}};
    for (const auto& c : cases) {
        // Clearing the selection before each add leaves only the recipient just added to be
        // printed.
        selectedRecipientKeys.clear();
        AddRecipient(c.recipient);
        const QString pdf = PrintPdf(1, "count.pdf");
        EXPECT_EQ(PdfPageCount(pdf), c.pages) << c.name;
    }
}

TEST_F(Form1095Test, Form1095BSponsorStatesAndEmptyCountryAndZip)
{
    ASSERT_TRUE(Db().insertCompanyInfo(IssuingFiler()));
    const struct {
        const char* state;
        const char* shown;
    } cases[] = {
        {"Ohio-OH", "Ohio"}, {"British Columbia", "British Columbia"}, {"None", "<none>"}, {"", "<none>"}};
    for (const auto& c : cases) {
        selectedRecipientKeys.clear();
        RecipientGENInfo recipient = Recipient("Ann", 1);
        recipient.setSState(c.state);
        recipient.setZip("");
        AddRecipient(recipient);
        RecordPrinting recording;
        PrintRecorded(recording, 1);
        const PlacedTexts first = PlacedOn(recording.Log(), 1);
        EXPECT_EQ(TextAt(first, kLayout1095BFirst, 17), c.shown) << c.state;
        EXPECT_EQ(TextAt(first, kLayout1095BFirst, 10),
                  " "); // one blank between nothing and nothing
    }
}

// With nothing selected, no page starts. A recipient with seven individuals needs three pages. It
// stays unmarked when the printer fails on the continuation page, and again when the range stops
// after page 1. A recipient with two individuals has no continuation page, so printing page 1
// alone marks it, even though its image-only second page is never drawn.
TEST_F(Form1095Test, Form1095BMarks)
{
    ASSERT_TRUE(Db().insertCompanyInfo(IssuingFiler()));
    {
        RecordPrinting recording; // no key selected
        PrintRecorded(recording, 1);
        EXPECT_EQ(recording.Log().pagesStarted, 0);
    }
    const int key = AddRecipient(Recipient("Ann", 7));
    RecipientGENInfo before = Db().getGENRecipientInfo(key);
    EXPECT_FALSE(before.getPrinted());

    FakePrinter failing;
    failing.failingPage = 3; // the continuation page
    {
        RecordPrinting recording(failing);
        PrintRecorded(recording, 1);
        EXPECT_EQ(recording.Log().pagesStarted, 3);
    }
    EXPECT_FALSE(Db().getGENRecipientInfo(key).getPrinted());

    {
        RecordPrinting recording; // the range ends on the first page
        PrintRecorded(recording, 1, 1, 1);
    }
    EXPECT_FALSE(Db().getGENRecipientInfo(key).getPrinted()); // stopped at the continuation page

    selectedRecipientKeys.clear();
    const int plain = AddRecipient(Recipient("Bea", 2)); // no continuation page
    {
        RecordPrinting recording;
        PrintRecorded(recording, 1, 1, 1);
    }
    EXPECT_TRUE(Db().getGENRecipientInfo(plain).getPrinted()); // its first page was printed
}

// --- Form 1095-C
// ----------------------------------------------------------------------

RecipientALEInfo Employee(const std::string& first, int individuals = 18)
{
    // Periods 0 to 12 are the all-year column and the 12 months. Zips end in period % 10, so
    // period 12 gives "45402". Share -1 prints blank, 0 prints "0.00", 12345 prints "123.45", and
    // the shares left unset print nothing. The default of 18 individuals spills 5 onto a second
    // Part III page, since each page holds 13.
    RecipientALEInfo e = PlainEmployee(first);
    e.setMName("R");
    e.setEmpage(7);
    e.setStartMonth(1);
    e.setCorrected(true);
    e.setSelfCoverage(true);
    for (int period = 0; period <= 12; ++period) {
        e.setOffCov(period, "1E");
        e.setSection(period, period == 0 ? "None" : "2C");
        e.setzip(period, "4540" + std::to_string(period % 10));
    }
    e.setEmpShare(0, -1);
    e.setEmpShare(1, 0);
    e.setEmpShare(2, 12345);
    for (int i = 1; i <= individuals; ++i) {
        e.setCName(i, "Child" + std::to_string(i));
        e.setCLName(i, "Stone");
        e.setCovered(0, i, true);
    }
    e.setCLName(2, "Vanderbilt-Whitworth"); // as long as the editor takes
    e.setCName(3, "Maximiliana-Josefina");
    e.setCName(5, ""); // a row without first name prints as stored
    return e;
}

// Abe's 18 individuals take five pages (first, second, two third pages, fourth). Amy's 13 take
// four pages, for 9 in all. The start month prints as two digits ("01", "12"). An age stored as 0
// leaves entry 17 blank. Pages 2 and 5 carry only images.
TEST_F(Form1095Test, Form1095CPagesAndTexts)
{
    ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
    RecipientALEInfo twelfth = Employee("Amy", 13);
    twelfth.setStartMonth(12);
    twelfth.setEmpage(0);     // what an empty box stores
    twelfth.setMName("Rose"); // stored whole by an older build: its initial prints
    twelfth.setCMName(1, "St. John");
    const int first = AddEmployee(Employee("Abe"));
    const int second = AddEmployee(twelfth);

    RecordPrinting recording;
    PrintRecorded(recording, 3);
    const auto& log = recording.Log();
    // Individuals 14 to 18 of the first employee take a second Part III page.
    using forms::FormPage;
    const FormPage order[] = {
        FormPage::Form1095CFirst,  FormPage::Form1095CSecond, FormPage::Form1095CThird,
        FormPage::Form1095CThird,  FormPage::Form1095CFourth, FormPage::Form1095CFirst,
        FormPage::Form1095CSecond, FormPage::Form1095CThird,  FormPage::Form1095CFourth};
    EXPECT_EQ(log.pagesStarted, 9);
    ASSERT_EQ(log.images.size(), 9u);
    for (int page = 0; page < 9; ++page) {
        EXPECT_EQ(log.images[page].form, order[page]) << page;
    }

    const PlacedTexts p1 = PlacedOn(log, 1);
    const std::map<int, QString> header = {
        {0, "<none>"},
        {1, "X"},
        {2, "Abe"},
        {3, "R"},
        {4, "Stone"},
        {5, "321-54-9876"},
        {6, "8 Elm St"},
        {7, "Kettering"},
        {8, "Ohio"},
        {9, " 45429"},
        {10, "Birch Manufacturing Inc"},
        {11, "12-3456789"},
        {12, "700 Mill Road"},
        {13, "Dayton"},
        {14, "Ohio"},
        {15, "US 45402"},
        {16, "937-555-0142"},
        {17, "7"},
        {18, "01"},
    };
    for (const auto& [entry, text] : header) {
        EXPECT_EQ(TextAt(p1, kLayout1095CFirst, entry), text) << entry;
    }
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(0, 14)), "1E");
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(0, 15)),
              "<none>"); // -1: blank
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(1, 15)), "0.00");
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(2, 15)), "123.45");
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(3, 15)), "<none>");
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(0, 16)),
              "<none>"); // "None"
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(1, 16)), "2C");
    EXPECT_EQ(TextAt(p1, kLayout1095CFirst, Part2Entry(12, 17)), "45402");
    EXPECT_TRUE(log.OnPage(2).empty());
    EXPECT_TRUE(log.OnPage(5).empty());

    const PlacedTexts p3 = PlacedOn(log, 3);
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, 0), "X");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(1)), "Child1");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(2) + 2), "Vanderbilt-Whitworth");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(3)), "Maximiliana-Josefina");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(5)), "<none>");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(5) + 2), "Stone");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(13)), "Child13");
    EXPECT_EQ(TextAt(p3, kLayout1095CThird, CoveredRowBase1095C(13) + 5), "X");

    const PlacedTexts p4 = PlacedOn(log, 4);
    EXPECT_EQ(TextAt(p4, kLayout1095CThird, 0), "X");
    // The second Part III page starts over at row 1, so individual i sits in row i-13. Row 6 stays
    // blank after individual 18.
    for (int individual = 14; individual <= 18; ++individual) {
        const int row = CoveredRowBase1095C(individual - 13);
        EXPECT_EQ(TextAt(p4, kLayout1095CThird, row), QStringLiteral("Child%1").arg(individual));
        EXPECT_EQ(TextAt(p4, kLayout1095CThird, row + 5), "X");
    }
    EXPECT_EQ(TextAt(p4, kLayout1095CThird, CoveredRowBase1095C(6)), "<none>");

    const PlacedTexts p6 = PlacedOn(log, 6);
    EXPECT_EQ(TextAt(p6, kLayout1095CFirst, 2), "Amy");
    EXPECT_EQ(TextAt(p6, kLayout1095CFirst, 3), "R");
    // Page 8 is Amy's Part III page, where her first individual's stored "St. John" prints as "S".
    EXPECT_EQ(TextAt(PlacedOn(log, 8), kLayout1095CThird, CoveredRowBase1095C(1) + 1), "S");
    EXPECT_EQ(TextAt(p6, kLayout1095CFirst, 17), "<none>");
    EXPECT_EQ(TextAt(p6, kLayout1095CFirst, 18), "12");
    EXPECT_TRUE(Db().getALERecipientInfo(first).getPrinted());
    EXPECT_TRUE(Db().getALERecipientInfo(second).getPrinted());

    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    recording.Release();
    const QString pdf = PrintPdf(3, "1095c.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 9);
    ExpectOnPdf(pdf, 1, kLayout1095CFirst, header);
    ExpectOnPdf(pdf, 1, kLayout1095CFirst, {{Part2Entry(2, 15), "123.45"}, {Part2Entry(1, 15), "0.00"}});
    ExpectOnPdf(pdf, 3, kLayout1095CThird,
                {{CoveredRowBase1095C(1), "Child1"},
                 {CoveredRowBase1095C(2) + 2, "Vanderbilt-Whitworth"},
                 {CoveredRowBase1095C(3), "Maximiliana-Josefina"}});
    ExpectOnPdf(pdf, 4, kLayout1095CThird,
                {{CoveredRowBase1095C(1), "Child14"}, {CoveredRowBase1095C(5), "Child18"}});
    ExpectOnPdf(pdf, 6, kLayout1095CFirst, {{2, "Amy"}, {18, "12"}});
    EXPECT_FALSE(PdfPageText(pdf, 3).contains("Child14"));
    // Abe's five pages come first, so saving five pages keeps exactly his form.
    SavePages(pdf, "form_1095c", 5);
}

// Each employee with 13 individuals takes four pages, so Abe prints on pages 1-4 and Amy on 5-8. A
// range of 1-3 reaches Abe's Part III and marks him, even without his image-only fourth page. A
// range of 1-2 misses Part III and marks no one. A range of 5-8 marks only Amy.
TEST_F(Form1095Test, Form1095CMarksFollowTheRange)
{
    ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
    const struct {
        const char* name;
        int from, to;
        bool first, second;
    } cases[] = {
        {"range ending on page 3", 1, 3, true, false},
        {"range ending on page 2", 1, 2, false, false},
        {"range starting at the second employee", 5, 8, false, true},
    };
    for (const auto& c : cases) {
        selectedRecipientKeys.clear();
        const int first = AddEmployee(Employee("Abe", 13));
        const int second = AddEmployee(Employee("Amy", 13));
        RecordPrinting recording;
        PrintRecorded(recording, 3, c.from, c.to);
        EXPECT_EQ(Db().getALERecipientInfo(first).getPrinted(), c.first) << c.name;
        EXPECT_EQ(Db().getALERecipientInfo(second).getPrinted(), c.second) << c.name;
    }
}

// The sponsor's (line 10) and the issuer's (line 16) names take the filing's
// 75 characters, and the page prints each whole, drawn smaller where its box
// is narrow, never cut short of what is filed.
TEST_F(Form1095Test, Form1095BPrintsBusinessNamesOfSeventyFiveWhole)
{
    // The sponsor's name prints at entry 13 of the first page and the issuer's at entry 19.
    const QString& issuer = kInsurerOf75;
    const QString& sponsor = kAuthorityOf75;
    ASSERT_EQ(issuer.size(), 75);
    ASSERT_EQ(sponsor.size(), 75);
    CompanyGENInfo filer = IssuingFiler();
    filer.setIssuerName(issuer.toStdString());
    ASSERT_TRUE(Db().insertCompanyInfo(filer));
    RecipientGENInfo recipient = Recipient("Ann", 1);
    recipient.setSName(sponsor.toStdString());
    AddRecipient(recipient);
    RecordPrinting recording;
    PrintRecorded(recording, 1);
    const PlacedTexts first = PlacedOn(recording.Log(), 1);
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, 13), sponsor);
    EXPECT_EQ(TextAt(first, kLayout1095BFirst, 19), issuer);
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    recording.Release();
    const QString pdf = PrintPdf(1, "1095b-names-75.pdf");
    ExpectOnPdf(pdf, 1, kLayout1095BFirst, {{13, sponsor}, {19, issuer}});
    SavePages(pdf, "form_1095b_names_75", 1);
}

} // namespace
} // namespace lw::test
