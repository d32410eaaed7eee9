// Layouts, field placement and the printing of Forms 1094-B and 1094-C.
#include "app/output/form_print_fixture.h"
#include "app/output/print_layouts.h"
#include "app/output/prt_form.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace lw::test {
namespace {

using lw::print::BuiltInLayout;

// Checks that every built-in layout page has its own table with the expected entry count, and that
// every entry has height 1, prints and is left-justified. It then checks that selectFormLayout
// copies a page into the caller's buffer and returns that buffer.
TEST(PrintLayouts, EachPageHasItsTable)
{
    // One entry count per layout page, in page order. The loop reads sizes[page] for every page
    // below kLayoutPages, so this array needs one count for each of those pages.
    const std::size_t sizes[] = {9, 24, 65, 60, 134, 221, 71, 235};
    for (int page = 0; page < lw::print::kLayoutPages; ++page) {
        EXPECT_EQ(BuiltInLayout(page).size(), sizes[page]) << page;
        for (const WX_FORMAT& entry : BuiltInLayout(page)) {
            EXPECT_EQ(entry.height, 1);
            EXPECT_EQ(entry.noPrint, 0);
            EXPECT_EQ(entry.rJust, 0);
        }
    }
    // 400 entries leave room for the largest table listed above, which has 235. Zero-initialising
    // the buffer makes any entry the call leaves alone easy to spot.
    WX_FORMAT layout[400] = {};
    // A sentinel in entry 0: if it survives the call, nothing was copied into the buffer.
    layout[0].xCoord = 5;
    // Page 8 is past the tables counted above. The buffer still comes back, but it is left
    // untouched.
    EXPECT_EQ(selectFormLayout(8, layout), layout);
    EXPECT_EQ(layout[0].xCoord, 5); // an unknown page copies nothing
    // Page 0 has 9 entries, so entry 8 is its last. Its y of 365 and entry 0's x of 65 show the
    // table was copied over the sentinel.
    EXPECT_EQ(selectFormLayout(0, layout), layout);
    EXPECT_EQ(layout[0].xCoord, 65);
    EXPECT_EQ(layout[8].yCoord, 365);
}

// Part III of the second 1094-C page is a grid of 13 rows (c = 0..12) of 5 columns, stored row by
// row. Example: row 3, column 2 is entry 5*3+2 = 17, at x 470 and y 168 + 50*3 = 318.
TEST(PrintLayouts, Form1094CPartThreeRows)
{
    const auto table = BuiltInLayout(lw::print::kLayout1094CSecond);
    for (int c = 0; c <= 12; ++c) {
        const struct {
            int column, x, y, width;
        } cells[] = {{0, 240, 170, 120},
                     {1, 350, 170, 10},
                     {2, 470, 168, 100},
                     {3, 640, 168, 150},
                     {4, 800, 170, 120}};
        for (const auto& cell : cells) {
            const WX_FORMAT& entry = table[5 * c + cell.column];
            EXPECT_EQ(entry.xCoord, cell.x) << c << "/" << cell.column;
            // Each row sits 50 hundredths of an inch below the one before, in every column.
            EXPECT_EQ(entry.yCoord, cell.y + 50 * c) << c << "/" << cell.column;
            EXPECT_EQ(entry.width, cell.width) << c << "/" << cell.column;
        }
    }
}

// Part IV lists 30 members, each with a name entry and an EIN entry, so member k uses entries
// 2(k-1) and 2(k-1)+1. Members 1-15 fill the left column and members 16-30 the right one, sharing
// the same 15 row heights. Example: member 17 uses entries 32 and 33, at x 590 and 910, on row
// (17-1) % 15 = 1, so y 214.
TEST(PrintLayouts, Form1094CPartFourColumns)
{
    const auto table = BuiltInLayout(lw::print::kLayout1094CThird);
    // The row spacing is mostly 34 but drops to 32 or 31 in places, so the rows are listed one by
    // one instead of computed.
    const int rows[] = {180, 214, 248, 282, 316, 350, 384, 416, 450, 481, 515, 549, 583, 617, 649};
    for (int k = 1; k <= 30; ++k) {
        const bool left = k <= 15;
        const WX_FORMAT& name = table[2 * (k - 1)];
        const WX_FORMAT& ein = table[2 * (k - 1) + 1];
        EXPECT_EQ(name.xCoord, left ? 100 : 590) << k;
        EXPECT_EQ(ein.xCoord, left ? 410 : 910) << k;
        EXPECT_EQ(name.yCoord, rows[(k - 1) % 15]) << k;
        EXPECT_EQ(ein.yCoord, name.yCoord) << k;
        EXPECT_EQ(name.width, 120);
        EXPECT_EQ(ein.width, 10);
    }
}

// AmountText turns a whole number of cents into dollars with two decimals, for example 5 to "0.05"
// and -250 to "-2.50". The smallest int is written as -2147483647 - 1 because the literal
// 2147483648 does not fit in an int.
TEST(PrintTexts, AmountsAndStates)
{
    const struct {
        int cents;
        const char* text;
    } amounts[] = {{12345, "123.45"}, {5, "0.05"}, {250000, "2500.00"}, {-250, "-2.50"},
                   {100, "1.00"},     {7, "0.07"}, {0, "0.00"},         {-2147483647 - 1, "-21474836.48"}};
    for (const auto& a : amounts) {
        EXPECT_EQ(AmountText(a.cents), a.text) << a.cents;
    }
    // FormStateText receives the stored state and an optional outside-the-US flag. A "Name-XX"
    // value keeps only the name. "None" prints nothing unless the flag is true. With the flag
    // false, the text is cut at the first hyphen. Spellings such as "N.Y.", " mn " or "AE" print
    // as full names.
    const struct {
        const char* state;
        std::optional<bool> outside;
        const char* text;
    } states[] = {
        {"Alabama-AL", std::nullopt, "Alabama"},
        {"None", std::nullopt, ""},
        {"Ontario", std::nullopt, "Ontario"},
        {"Baden-Wurttemberg", true, "Baden-Wurttemberg"},
        {"Baden-Wurttemberg", false, "Baden"},
        {"None", true, "None"},
        {"", std::nullopt, ""},
        // Printed as the state the e-file files.
        {"N.Y.", std::nullopt, "New York"},
        {" mn ", false, "Minnesota"},
        {"AE", std::nullopt, "Armed Forces Europe"},
    };
    for (const auto& s : states) {
        EXPECT_EQ(FormStateText(s.state, s.outside), s.text) << s.state;
    }
}

// --- placing fields
// -----------------------------------------------------------------

// A form printer whose layout a test may change.
class TestForm : public PrtForm {
public:
    // The index is cast to size_t without a range check, so callers pass an entry the loaded table
    // has. Changes made through it after LoadLayout affect the next PrintField.
    WX_FORMAT& Entry(int entry) { return layout_[static_cast<std::size_t>(entry)]; }
};

class FieldPlacement : public ::testing::Test {
protected:
    // Call this before any page is started. The default range of 1 to 32000 lets every page of a
    // run through.
    void Start(int first = 1, int last = 32000)
    {
        // Report kind 0 is the kind the 1094-B tests below pass to PrintRecorded.
        currentReportKind = 0;
        ASSERT_TRUE(form_.BeginOnPrinter(printer_, first, last));
        // The 1094-B table is loaded only after the printer has begun.
        form_.LoadLayout(lw::print::kLayout1094B);
    }

    // Declared first, so it is constructed before printer_ and form_ and destroyed after them.
    RecordPrinting recording_; // 600 pixels per inch, 10 pixels per character
    QPrinter printer_;
    TestForm form_;
};

// Each hundredth of an inch becomes 6 pixels at 600 dpi. Entry 0's x of 65 gives 390. Entry 1 is
// right-justified, so text 1000 pixels wide ends at (600+150)*6 = 4500 and starts at 3500, left of
// its own x of 3600 instead of being cut. Entries marked noPrint, empty text, index 9 (past the
// 9-entry table) and -1 all draw nothing. That leaves three texts.
TEST_F(FieldPlacement, HundredthsOfAnInchBecomePixelsOfThePrintableArea)
{
    Start();
    form_.BeginFormPage();
    form_.PrintField("Acme", 0);
    form_.Entry(1).rJust = 1;                   // 600, 180, width 150: the right edge at pixel 4500
    form_.PrintField(std::string(100, 'w'), 1); // 1000 pixels wide
    form_.Entry(2).noPrint = 1;
    form_.PrintField("hidden", 2);
    form_.PrintField("", 3);
    form_.PrintField("beyond the page's table", 9);
    form_.PrintField("negative", -1);
    // The amount goes through the same cents-to-dollars formatting as AmountText and is placed at
    // entry 4. The expected pixels (390, 1650) correspond to 65 and 275 hundredths.
    form_.PrintAmount(12345, 4);
    form_.FinishFormPage();
    form_.End();
    const auto& texts = recording_.Log().texts;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Acme");
    EXPECT_EQ(texts[0].x, 390);
    EXPECT_EQ(texts[0].y, 1080);
    EXPECT_EQ(texts[1].x, 4500 - 1000);
    EXPECT_LT(texts[1].x, 3600); // left of xCoord
    EXPECT_EQ(texts[2].text, "123.45");
    EXPECT_EQ(texts[2].x, 390);
    EXPECT_EQ(texts[2].y, 1650);
}

// With a range of 2 to 2, page 1 is laid out but not drawn. Finishing page 2 ends the range, so
// Stopped turns true and later fields are dropped. The recorder therefore sees a single page,
// numbered 1.
TEST_F(FieldPlacement, NothingIsDrawnOnASkippedPageOrAfterAStop)
{
    Start(2, 2);
    form_.BeginFormPage(); // page 1: skipped
    form_.PrintField("skipped", 0);
    form_.FinishFormPage();
    form_.BeginFormPage(); // page 2: printed
    form_.PrintField("printed", 0);
    form_.FinishFormPage();
    EXPECT_TRUE(form_.Stopped());
    form_.PrintField("after the stop", 0);
    form_.End();
    const auto& texts = recording_.Log().texts;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "printed");
    EXPECT_EQ(texts[0].page, 1); // the only page started
}

// --- Form 1094-B
// ----------------------------------------------------------------------

CompanyGENInfo Filer()
{
    // A 1094-B filer. The test below expects its two contact names joined by two spaces, the state
    // reduced to "Texas", and the country and zip joined as "US 73301".
    CompanyGENInfo f;
    f.setName("Acme Health Group");
    f.setTaxID1("98-7654321");
    f.setContact("Bob");
    f.setContact1("Hara");
    f.setContactPhone("503-555-0199");
    f.setAddress("1 Main St");
    f.setCity("Salem");
    f.setState("Texas-TX");
    f.setZip("73301");
    f.setCountry("US");
    return f;
}

class Form1094Test : public FormPrintTest {};

// Entry 8 counts the selected keys, so three keys print "3". The size check at the end proves that
// no entry beyond the nine listed gets text.
TEST_F(Form1094Test, Form1094BPlacesEachFieldAndCountsTheSelectedEmployees)
{
    ASSERT_TRUE(Db().insertCompanyInfo(Filer()));
    selectedRecipientKeys = {4, 7, 9};
    const std::map<int, QString> expected = {
        {0, "Acme Health Group"},
        {1, "98-7654321"},
        {2, "Bob  Hara"},
        {3, "503-555-0199"},
        {4, "1 Main St"},
        {5, "Salem"},
        {6, "Texas"},
        {7, "US 73301"},
        {8, "3"},
    };
    {
        RecordPrinting recording;
        PrintRecorded(recording, 0);
        EXPECT_EQ(recording.Log().pagesStarted, 1);
        const PlacedTexts placed = PlacedOn(recording.Log(), 1);
        for (const auto& [entry, text] : expected) {
            EXPECT_EQ(TextAt(placed, 0, entry), text) << entry;
        }
        EXPECT_EQ(placed.size(), expected.size());
    }
    // The recorded half of the test has already run; only the read-back of the PDF needs poppler.
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    const QString pdf = PrintPdf(0, "1094b.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 1);
    ExpectOnPdf(pdf, 1, 0, expected);
    SavePages(pdf, "form_1094b", 1);
}

// A street of 35 characters, as much as the editor and the filing take,
// prints whole in its box.
TEST_F(Form1094Test, Form1094BPrintsAStreetOfThirtyFiveWhole)
{
    // 35 characters is the limit named in the comment above. The ASSERT guards the literal against
    // edits.
    const std::string street = "12345 North Industrial Parkway 9000";
    ASSERT_EQ(street.size(), 35u);
    CompanyGENInfo filer = Filer();
    filer.setAddress(street);
    ASSERT_TRUE(Db().insertCompanyInfo(filer));
    {
        RecordPrinting recording;
        PrintRecorded(recording, 0);
        EXPECT_EQ(TextAt(PlacedOn(recording.Log(), 1), 0, 4), QString::fromStdString(street));
    }
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    const QString pdf = PrintPdf(0, "1094b-street-35.pdf");
    ExpectOnPdf(pdf, 1, 0, {{4, QString::fromStdString(street)}});
    SavePages(pdf, "form_1094b_street_35", 1);
}

// "None" inside the US leaves entry 6 without text. "Texas-TX" keeps its name. A foreign province
// prints as stored. No recipients are stored, so entry 8 counts 0.
TEST_F(Form1094Test, Form1094BStatesAndAnEmptySelection)
{
    const struct {
        const char* state;
        bool outside;
        const char* shown;
    } cases[] = {
        {"None", false, "<none>"}, {"Texas-TX", false, "Texas"}, {"Nova Scotia", true, "Nova Scotia"}};
    int key = 0;
    for (const auto& c : cases) {
        CompanyGENInfo filer = Filer();
        filer.setState(c.state);
        filer.setnot_US_gencheck(c.outside);
        ASSERT_TRUE(Db().insertCompanyInfo(filer));
        // Each insert takes the next key, counting from 0 in this fresh database, and the print is
        // pointed at the filer just stored.
        currentCompanyPK = key++;
        RecordPrinting recording;
        PrintRecorded(recording, 0);
        const PlacedTexts placed = PlacedOn(recording.Log(), 1);
        EXPECT_EQ(TextAt(placed, 0, 6), c.shown) << c.state;
        EXPECT_EQ(TextAt(placed, 0, 8), "0");
    }
}

// --- Form 1094-C
// ----------------------------------------------------------------------

TEST_F(Form1094Test, Form1094CPrintsItsThreePagesAndMarksTheEmployer)
{
    ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
    selectedRecipientKeys = {1, 2};
    const std::map<int, QString> first = {
        {0, "X"},
        {1, "Birch Manufacturing Inc"},
        {2, "12-3456789"},
        {3, "700 Mill Road"},
        {4, "Dayton"},
        {5, "Ohio"},
        {6, "US 45402"},
        {7, "Carol Nguyen"},
        {8, "937-555-0142"},
        {9, "County Schools"},
        {10, "33-4445555"},
        {11, "2 School St"},
        {12, "Xenia"},
        {13, "Ohio"},
        {14, "US 45385"},
        {15, "Dan Ortiz"},
        {16, "937-555-0100"},
        {17, "2"},
        {18, "X"},
        {19, "250"},
        {20, "X"},
        {21, "<none>"},
        {22, "X"},
        {23, "X"},
    };
    RecordPrinting recording;
    PrintRecorded(recording, 2);
    EXPECT_EQ(recording.Log().pagesStarted, 3);
    const PlacedTexts page1 = PlacedOn(recording.Log(), 1);
    for (const auto& [entry, text] : first) {
        EXPECT_EQ(TextAt(page1, 1, entry), text) << entry;
    }
    const PlacedTexts page2 = PlacedOn(recording.Log(), 2);
    // Part III of the employer's data alternates: even rows mark column 0, odd rows mark column 1.
    // Columns 2 and 3 hold 100+c and 200+c, and only row 3 marks column 4.
    for (int c = 0; c <= 12; ++c) {
        EXPECT_EQ(TextAt(page2, 2, 5 * c), c % 2 == 0 ? "X" : "<none>") << c;
        EXPECT_EQ(TextAt(page2, 2, 5 * c + 1), c % 2 == 1 ? "X" : "<none>") << c;
        EXPECT_EQ(TextAt(page2, 2, 5 * c + 2), QString::number(100 + c)) << c;
        EXPECT_EQ(TextAt(page2, 2, 5 * c + 3), QString::number(200 + c)) << c;
        EXPECT_EQ(TextAt(page2, 2, 5 * c + 4), c == 3 ? "X" : "<none>") << c;
    }
    const PlacedTexts page3 = PlacedOn(recording.Log(), 3);
    // Member k's name is at entry 2(k-1) of page 3, so member 30's name is at entry 58.
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(TextAt(page3, 3, 2 * (k - 1)), QStringLiteral("Member%1").arg(k)) << k;
    }
    const std::vector<forms::FormPage> images = {
        forms::FormPage::Form1094CFirst, forms::FormPage::Form1094CSecond, forms::FormPage::Form1094CThird};
    // One background image per page, in page order.
    ASSERT_EQ(recording.Log().images.size(), 3u);
    for (std::size_t page = 0; page < 3; ++page) {
        EXPECT_EQ(recording.Log().images[page].form, images[page]);
    }
    // Printing all three pages marks the employer as printed. The name check shows the record's
    // other fields are saved back unchanged.
    EXPECT_TRUE(Db().getCompanyALEInfo(0).getPrinted());
    EXPECT_EQ(Db().getCompanyALEInfo(0).getName(),
              "Birch Manufacturing Inc"); // the rest as it was

    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    // Each test that keeps its recording in scope releases it before printing the PDF. Tests that
    // close the recording inside a block skip this call.
    recording.Release();
    const QString pdf = PrintPdf(2, "1094c.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 3);
    ExpectOnPdf(pdf, 1, 1, first);
    ExpectOnPdf(pdf, 2, 2, {{2, "100"}, {63, "212"}});
    // Entry 29 is member 15's EIN (2*14+1). Entry 58 is member 30's name.
    ExpectOnPdf(pdf, 3, 3, {{0, "Member1"}, {29, "10-0000025"}, {58, "Member30"}});
    SavePages(pdf, "form_1094c", 3);
}

// The entity's and the members' names take the filing's 75 characters, and
// the page prints each whole, drawn smaller where its box is narrow, never
// cut short of what is filed.
TEST_F(Form1094Test, Form1094CPrintsBusinessNamesOfSeventyFiveWhole)
{
    // Entry 9 on page 1 is the designated entity's name. Entries 0 and 58 on page 3 are the names
    // of members 1 and 30, which sit at the top of each column.
    const QString& entity = kAuthorityOf75;
    const QString& member = kInsurerOf75;
    ASSERT_EQ(entity.size(), 75);
    ASSERT_EQ(member.size(), 75);
    CompanyALEInfo employer = PrintedEmployer();
    employer.setDesignName(entity.toStdString());
    employer.setName(1, member.toStdString());
    employer.setName(30, member.toStdString());
    ASSERT_TRUE(Db().insertCompanyALEInfo(employer));
    RecordPrinting recording;
    PrintRecorded(recording, 2);
    EXPECT_EQ(TextAt(PlacedOn(recording.Log(), 1), 1, 9), entity);
    const PlacedTexts page3 = PlacedOn(recording.Log(), 3);
    EXPECT_EQ(TextAt(page3, 3, 0), member);
    EXPECT_EQ(TextAt(page3, 3, 58), member);
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    recording.Release();
    const QString pdf = PrintPdf(2, "1094c-names-75.pdf");
    ExpectOnPdf(pdf, 1, 1, {{9, entity}});
    ExpectOnPdf(pdf, 3, 3, {{0, member}, {58, member}});
    SavePages(pdf, "form_1094c_names_75", 3);
}

// The employer's street (line 3) and the government entity's (line 11) each
// take the filing's 35 characters, and the page prints each whole.
TEST_F(Form1094Test, Form1094CPrintsStreetsOfThirtyFiveWhole)
{
    // The same 35-character street is used for the employer (entry 3) and the government entity
    // (entry 11).
    const std::string street = "12345 North Industrial Parkway 9000";
    ASSERT_EQ(street.size(), 35u);
    CompanyALEInfo employer = PrintedEmployer();
    employer.setStreet(street);
    employer.setDesignStreet(street);
    ASSERT_TRUE(Db().insertCompanyALEInfo(employer));
    {
        RecordPrinting recording;
        PrintRecorded(recording, 2);
        const PlacedTexts page1 = PlacedOn(recording.Log(), 1);
        EXPECT_EQ(TextAt(page1, 1, 3), QString::fromStdString(street));
        EXPECT_EQ(TextAt(page1, 1, 11), QString::fromStdString(street));
    }
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    const QString pdf = PrintPdf(2, "1094c-street-35.pdf");
    ExpectOnPdf(pdf, 1, 1, {{3, QString::fromStdString(street)}, {11, QString::fromStdString(street)}});
    SavePages(pdf, "form_1094c_street_35", 1);
}

TEST_F(Form1094Test, Form1094CBlankLineTwentyAndNoEmployees)
{
    CompanyALEInfo employer = PrintedEmployer();
    employer.setNoOFAdd(-1);
    ASSERT_TRUE(Db().insertCompanyALEInfo(employer));
    RecordPrinting recording;
    PrintRecorded(recording, 2);
    const PlacedTexts page1 = PlacedOn(recording.Log(), 1);
    EXPECT_EQ(TextAt(page1, 1, 19), "<none>");
    EXPECT_EQ(TextAt(page1, 1, 17), "0");
}

// Printed alone, a transmittal counts the employer's employees; with
// employees chosen, the chosen ones.
TEST_F(Form1094Test, TransmittalTotalsCountTheEmployeesThatGoWithIt)
{
    // Employer 0 has two 1094-C employees, employer 1 has one, and company 0 has three 1094-B
    // recipients. Printed alone, the 1094-C counts employer 0's 2 and leaves employer 1's out.
    // With one employee chosen, it counts 1. The 1094-B counts its 3 at entry 8 of layout 0.
    ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
    ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer())); // another employer, key 1
    ASSERT_TRUE(Db().insertCompanyInfo(Filer()));
    const auto addAle = [](int employer) {
        RecipientALEInfo employee;
        employee.setName("Ann");
        employee.setCompany_FK(employer);
        EXPECT_TRUE(Db().insertALERecipientInfo(employee));
        return Db().getALERecipientPK();
    };
    const int chosen = addAle(0);
    addAle(0);
    addAle(1);
    for (int i = 0; i < 3; ++i) {
        RecipientGENInfo recipient;
        recipient.setName("Bo");
        recipient.setCompany_FK(0);
        ASSERT_TRUE(Db().insertGENRecipientInfo(recipient));
    }
    const struct {
        const char* name;
        int kind, layout, entry;
        std::vector<int> selected;
        const char* total;
    } cases[] = {
        {"Form 1094-C alone", 2, 1, 17, {}, "2"},
        {"Form 1094-C with one chosen", 2, 1, 17, {chosen}, "1"},
        {"Form 1094-B alone", 0, 0, 8, {}, "3"},
    };
    for (const auto& c : cases) {
        selectedRecipientKeys = c.selected;
        RecordPrinting recording;
        PrintRecorded(recording, c.kind);
        EXPECT_EQ(TextAt(PlacedOn(recording.Log(), 1), c.layout, c.entry), c.total) << c.name;
    }
}

// A range of 0 to 0 prints the whole document. The employer is marked only when page 1 is drawn
// and the run reaches its end. A range of 1-2 never reaches page 3, a range of 2-3 skips page 1,
// and a printer failing at page 2 stops the run and reports "Page 2 failed.".
TEST_F(Form1094Test, Form1094CIsMarkedOnlyWhenItsFirstPagePrintedAndAllPagesRan)
{
    const struct {
        const char* name;
        int from, to, failingPage;
        bool marked;
    } cases[] = {
        {"all pages", 0, 0, 0, true},
        {"range ending on page 2", 1, 2, 0, false},
        {"range starting on page 2", 2, 3, 0, false},
        {"printer failing at page 2", 0, 0, 2, false},
        {"only page 1", 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty database, so the employer is key 0 again and begins
        // unmarked.
        Db().Close();
        std::filesystem::remove(folder_ / "company.lwdb");
        ASSERT_TRUE(Db().Init((folder_ / "company.lwdb").string(), false, true));
        ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
        FakePrinter printer;
        printer.failingPage = c.failingPage;
        RecordPrinting recording(printer);
        const QString problem = PrintRecorded(recording, 2, c.from, c.to);
        EXPECT_EQ(Db().getCompanyALEInfo(0).getPrinted(), c.marked) << c.name;
        EXPECT_EQ(problem.contains("Page 2 failed."), c.failingPage == 2) << c.name;
    }
}

} // namespace
} // namespace lw::test
