// The monthly (Part III) and aggregated group (Part IV) pages of the Form
// 1094-C employer editor: their checks as tables, the enable rules on showing
// a page, the Yes boxes, red text, keys, and what a save stores.
#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_monthly_tab.h"
#include "app/employers/company_ale_validity.h"
#include "employer_editor_fixture.h"

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::Click;
using lw::ui::testing::Type;

// Fixture over the employer editor fixture; Keep lets a test swap in its own ALE record while the
// stored record's keys stay in place.
class AlePartsTest : public EmployerEditorTest {
protected:
    // Sets the primary key to the fixture's aleKey_ and copies the monthly key, aggregated key and
    // type from the record now stored, then stores the result, so the editor finds the test's
    // record under the keys it already uses. The record is taken by value, so the caller's copy
    // keeps its own keys.
    void Keep(CompanyALEInfo record)
    {
        // Read before StoreAle, which overwrites the record these keys come from.
        const CompanyALEInfo stored = StoredAle();
        record.setPK(aleKey_);
        record.setMonthlyPK(stored.getMonthlyPK());
        record.setAGGPK(stored.getAGGPK());
        record.setType(stored.getType());
        StoreAle(record);
    }
};

// Indexes kAleMonthTable with no range check; the tests here use rows 0 to 12, and the error list
// below names row 1's full-time count as January.
const AleMonthRow& Row(int row)
{
    return kAleMonthTable[static_cast<std::size_t>(row)];
}

// Indexes kAleGroupTable with no range check; Line(n) edits member n+1 in the record, as typing on
// Line(29) fills getEIN(30) below.
const AleGroupLine& Line(int line)
{
    return kAleGroupTable[static_cast<std::size_t>(line)];
}

// --- Part III ---------------------------------------------------------------------------

TEST(AleMonthRowCheck, TotalNotBelowFullTimeAndWholeNumbersOnly)
{
    // One case per text pair: the two typed texts, then the three flags CheckMonthRow must return.
    struct Case {
        const char* fullTime;
        const char* total;
        bool fullTimeIsNumber;
        bool totalIsNumber;
        bool ordered;
    };
    // A count that is not a number fails on its own and is not compared.
    const std::vector<Case> cases = {
        {"50", "", true, true, false},   {"", "50", true, true, true},     {"", "", true, true, true},
        {"5", "5", true, true, true},    {"6", "5", true, true, false},    {"5", "6", true, true, true},
        {"abc", "", false, true, true},  {"", "x", true, false, true},     {"5", "x", true, false, true},
        {"12 ", "12", true, true, true}, {"12", "11 ", true, true, false}, {"-1", "5", false, true, true},
        {" 5", "9", false, true, true},  {"007", "7", true, true, true},   {"15x3", "200", false, true, true},
    };
    // From the cases: a trailing blank is accepted ("12 " passes, and "11 " is below 12) but a
    // leading blank or a minus sign is not; "007" reads as 7, so 7 against 7 is ordered; an empty
    // full-time count never fails the order, while an empty total fails it against 50.
    for (const Case& c : cases) {
        // Labels a failure with its pair, such as "6 / 5".
        SCOPED_TRACE(std::string(c.fullTime) + " / " + c.total);
        const MonthRowCheck check = CheckMonthRow(c.fullTime, c.total);
        EXPECT_EQ(check.fullTimeIsNumber, c.fullTimeIsNumber);
        EXPECT_EQ(check.totalIsNumber, c.totalIsNumber);
        EXPECT_EQ(check.ordered, c.ordered);
    }
}

TEST_F(AlePartsTest, ShowingTheMonthlyPageWithLine19OffEmptiesItAndKeepsTheChangeState)
{
    // Two passes, with the changed flag first clear and then set, so the page is shown to leave
    // either value as it found it.
    for (const unsigned char modifiedBefore : {0, 1}) {
        SCOPED_TRACE(modifiedBefore);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEFrame& frame = AleFrameOf(run);
            CompanyALEMonthlyTab& page = frame.MonthlyPage();
            run.Select(kAleEmployerTabs, 1);
            EXPECT_EQ(page.GetText(Row(4).total), "140");
            // The click raises a question, which the script's queued IDOK answers.
            Click(frame.GeneralPage(), kAleLine19); // asks: the monthly Yes flags are set
            employerModified = modifiedBefore;
            employerUpdateEnabled = -1;
            frame.Enable(kAleUpdateEmployer, false);
            run.Select(kAleEmployerTabs, 2);
            for (const AleMonthRow& row : kAleMonthTable) {
                EXPECT_EQ(page.GetText(row.fullTime), "");
                EXPECT_EQ(page.GetText(row.total), "");
                EXPECT_EQ(page.GetCheck(row.yes), 0);
                EXPECT_EQ(page.GetCheck(row.no), 0);
                EXPECT_EQ(page.GetCheck(row.aggregated), 0);
                EXPECT_FALSE(page.IsEnabled(row.total));
                EXPECT_FALSE(page.IsEnabled(row.aggregated));
            }
            EXPECT_EQ(employerModified, modifiedBefore);
            EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployer));
            // Closes the editor so RunAleEditor returns and the next pass can start.
            frame.EndDialog(kAleEmployerEditorResult);
        });
        script.Answer(IDOK); // Yes: the monthly data may go
        RunAleEditor(script);
    }
}

TEST_F(AlePartsTest, ShowingThePagesOfAnUnchangedEmployerChangesNothing)
{
    CompanyALEInfo employer = ValidAle();
    employer.setIsMember(false);
    employer.setIsGroup(false);
    Keep(employer);
    // Both member flags are off, so the aggregated page opens with its lines disabled and empty.
    OnAleTab(3, [](CompanyALEFrame& frame, ModalRun& run) {
        EXPECT_FALSE(frame.AggregatedPage().IsEnabled(Line(0).name));
        EXPECT_EQ(frame.AggregatedPage().GetText(Line(0).name), "");
        run.Select(kAleEmployerTabs, 2);
        run.Select(kAleEmployerTabs, 3);
        EXPECT_EQ(employerModified, 0);
        EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployer));
        // Return on an unchanged employer saves nothing; the window stays open.
        lw::ui::testing::PressKey(frame.AggregatedPage(), Qt::Key_Return); // nothing to save
        EXPECT_TRUE(run.Window().isVisible());
    });
}

TEST_F(AlePartsTest, Line21WithLine19OffStoresTheAggregatedFlagsFalse)
{
    CompanyALEInfo employer = ValidAle();
    employer.setIsMember(false);
    Keep(employer);
    OnAleTab(2, [](CompanyALEFrame& frame, ModalRun& run) {
        for (const AleMonthRow& row : kAleMonthTable) {
            EXPECT_EQ(frame.MonthlyPage().GetCheck(row.aggregated), 0);
            EXPECT_FALSE(frame.MonthlyPage().IsEnabled(row.aggregated));
        }
        EXPECT_EQ(employerModified, 0);
        // Corrected is ticked before Update; the stored record below shows the save happened and
        // carries the flag.
        run.Click(kAleEmployerCorrected);
        run.Click(kAleUpdateEmployer);
    });
    const CompanyALEInfo stored = StoredAle();
    // getCount holds the full-time count; after the save each month has it empty and its
    // aggregated flag false.
    for (int period = 0; period < kAleMonthRows; ++period) {
        EXPECT_FALSE(stored.getAgg(period)) << period;
        EXPECT_EQ(stored.getCount(period), "") << period;
    }
    EXPECT_TRUE(stored.getcorrected());
}

TEST_F(AlePartsTest, AYesClickReachesTheRecordAtOnceANoClickOnlyAtTheSave)
{
    OnAleTab(2, [](CompanyALEFrame& frame, ModalRun&) {
        CompanyALEMonthlyTab& page = frame.MonthlyPage();
        // Index 3 in the record matches Row(3) on the page; the record starts with No set and Yes
        // clear there.
        const int march = 3;
        EXPECT_FALSE(currentALEEmployer.getCover(march));
        EXPECT_TRUE(currentALEEmployer.getCoverNo(march));
        // The Yes click writes the record at once, marks the employer changed and enables Update.
        Click(page, Row(march).yes);
        EXPECT_TRUE(currentALEEmployer.getCover(march));
        EXPECT_EQ(employerModified, 1);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        // The No box was loaded checked, so the click clears it on the page only; the record keeps
        // true until SaveAllTabs copies the page, after which it reads false.
        Click(page, Row(march).no);
        EXPECT_TRUE(currentALEEmployer.getCoverNo(march));
        frame.SaveAllTabs();
        EXPECT_FALSE(currentALEEmployer.getCoverNo(march));
        EXPECT_TRUE(currentALEEmployer.getCover(march)); // both may be checked: code 3
    });
}

TEST_F(AlePartsTest, MonthTotalsAreRedWhileRedMarkingIsSetAndLine19WasOn)
{
    struct Case {
        const char* name;
        unsigned char marking;
        bool line19;
        bool red;
    };
    const std::vector<Case> cases = {
        {"marking, line 19", 1, true, true},
        {"no marking", 0, true, false},
        {"line 19 off", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before OnAleTab so the editor opens with this marking.
        employerRedMarking = c.marking;
        OnAleTab(2, [&](CompanyALEFrame& frame, ModalRun&) {
            CompanyALEMonthlyTab& page = frame.MonthlyPage();
            // Row 0's total gets a non-number, row 5's total a number, and row 7 a non-number
            // full-time count beside a numeric total.
            Type(page, Row(0).total, "abc", true);
            Type(page, Row(5).total, "10", true);
            currentALEEmployer.setIsMember(c.line19);
            frame.GeneralPage().SetCheck(kAleLine19, c.line19 ? 1 : 0);
            Type(page, Row(7).fullTime, "15x3", true);
            Type(page, Row(7).total, "200", true);
            // ValidateAllTabs fills fieldValidity, 1 for a passing check and 0 for a failing one;
            // per-row bytes are read through the table's totalByte, fullTimeByte and validity
            // members.
            frame.ValidateAllTabs();
            EXPECT_EQ(fieldValidity[87], 1); // "abc" is not compared
            EXPECT_EQ(fieldValidity[Row(0).totalByte], 0);
            EXPECT_EQ(fieldValidity[98], 0);
            EXPECT_EQ(fieldValidity[96], 1);
            EXPECT_EQ(fieldValidity[Row(7).validity], 1);
            EXPECT_EQ(fieldValidity[Row(7).fullTimeByte], 0);
            // Three fields turn red in the first case only; the last three checks hold in every
            // case.
            EXPECT_EQ(IsRed(page, Row(0).total), c.red);
            EXPECT_EQ(IsRed(page, Row(5).total), c.red);
            EXPECT_EQ(IsRed(page, Row(7).fullTime), c.red);
            EXPECT_FALSE(IsRed(page, Row(7).total));
            EXPECT_FALSE(IsRed(page, Row(4).total));
            EXPECT_FALSE(IsRed(page, Row(5).fullTime));
        });
    }
}

TEST_F(AlePartsTest, RefusedCountsAreListedAndStoredCountsComeBackWhole)
{
    CompanyALEInfo employer = ValidAle();
    // A stored total longer than typing allows must load and save unchanged.
    employer.setTotal(12, "1234567"); // longer than a count can be typed
    Keep(employer);
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        CompanyALEMonthlyTab& page = frame.MonthlyPage();
        run.Select(kAleEmployerTabs, 2);
        EXPECT_EQ(page.GetText(Row(12).total), "1234567");
        // Row 1 gets a full-time count that is not a number; row 3's total below gets a trailing
        // blank that the save trims.
        Type(page, Row(1).fullTime, "12x", true);
        Type(page, Row(2).total, "90", true);
        // After Ctrl+Y, row 2's total reads 140 again, not the 90 just typed.
        lw::ui::testing::PressKey(page, QKeyCombination(Qt::ControlModifier, Qt::Key_Y)); // undo: 140
        EXPECT_EQ(page.GetText(Row(2).total), "140");
        Type(page, Row(3).total, "12 ", true);
        // Return triggers Update, which opens the error list handled in the next step.
        lw::ui::testing::PressKey(page, Qt::Key_Return); // Update: the list
    });
    script.Then([](ModalRun& run) {
        // Two entries: row 1's full-time count, named by its month, then the validity table's
        // message for entry 94.
        ASSERT_EQ(aleEmployerErrorList.GetCount(kErrorList), 2);
        EXPECT_EQ(aleEmployerErrorList.GetItemText(kErrorList, 0),
                  "January 'Full time employee Count': Must be a number of digits only.");
        EXPECT_EQ(aleEmployerErrorList.GetItemText(kErrorList, 1), AleValidityEntryFor(94)->message);
        // Continuing saves despite the errors, so the record is stored with Validated false.
        run.Click(kContinueAnyway);
    });
    RunAleEditor(script);
    const CompanyALEInfo stored = StoredAle();
    // The long total comes back whole, the bad count stays as typed, and "12 " is stored trimmed
    // to "12".
    EXPECT_EQ(stored.getTotal(12), "1234567");
    EXPECT_EQ(stored.getCount(1), "12x");
    EXPECT_EQ(stored.getTotal(3), "12");
    EXPECT_FALSE(stored.getValidated());
}

TEST_F(AlePartsTest, PictureOfTheMonthlyPage)
{
    // Widest counts with red marking on, written as a picture of the page.
    CompanyALEInfo employer = ValidAle();
    employer.setCount(4, "999999");
    employer.setTotal(4, "99999");
    Keep(employer);
    employerRedMarking = 1;
    OnAleTab(2,
             [](CompanyALEFrame&, ModalRun& run) { EXPECT_TRUE(run.SavePng(EmployerPng("ale_monthly"))); });
}

// --- Part IV ------------------------------------------------------------------------------

TEST(AleGroupCheck, TheLinesOfPartIV)
{
    // valid has every byte 1; none below has every byte 0.
    AleGroupValidity valid;
    valid.fill(1);
    const AleGroupTexts empty{};
    // With the second argument false, every line passes, even with text at index 5.
    EXPECT_EQ(CheckAleGroup(empty, false), valid);
    AleGroupTexts filled = empty;
    filled[5] = "x";
    EXPECT_EQ(CheckAleGroup(filled, false), valid); // line 21 off: nothing is checked

    AleGroupValidity none;
    none.fill(0);
    EXPECT_EQ(CheckAleGroup(empty, true), none);

    struct Case {
        const char* name;
        QString text;
        QString ein;
        bool nameValid;
        bool einValid;
    };
    const std::vector<Case> cases = {
        {"name and EIN of nine digits", "Acme Logistics", "234567890", true, true},
        {"EIN with a hyphen", "Acme Logistics", "23-4567890", true, true},
        {"EIN of ten digits", "Acme Logistics", "2345678901", true, false},
        {"EIN hyphen after three", "Acme Logistics", "234-567890", true, false},
        {"EIN of eleven", "Acme Logistics", "23-45678901", true, false},
        {"name without EIN", "Acme Logistics", "", true, false},
        {"EIN without name", "", "23-4567890", false, true},
        {"bad EIN without name", "", "2345", false, false},
        {"name of 30", QString(30, u'n'), "234567890", true, true},
        // A member's name takes the filing's 75 characters, as filed.
        {"name of 31", QString(31, u'n'), "234567890", true, true},
        {"name of 75", QString(75, u'n'), "234567890", true, true},
        {"name of 76", QString(76, u'n'), "234567890", false, true},
        {"name of 76 filed as 75", QString(75, u'n') + "!", "234567890", true, true},
        {"blank name with EIN", "   ", "234567890", false, true},
        {"name with trailing blanks", "Acme  ", "234567890", true, true},
    };
    // From the cases: an EIN passes as nine digits, bare or with one hyphen after the second; an
    // empty EIN fails beside a name, and an EIN passes its own check without one. A name passes up
    // to 75 characters, 76 letters fail, 75 letters plus "!" pass, a name of only blanks fails,
    // and trailing blanks pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AleGroupTexts texts = empty;
        texts[0] = c.text; // line 36 only; the other lines stay valid
        texts[1] = c.ein;
        AleGroupValidity expected = valid;
        expected[0] = c.nameValid ? 1 : 0;
        expected[1] = c.einValid ? 1 : 0;
        EXPECT_EQ(CheckAleGroup(texts, true), expected);
    }
}

TEST_F(AlePartsTest, AnEmptyGroupGivesOneMessageAndEveryEditTurnsRed)
{
    CompanyALEInfo employer = ValidAle();
    // Each member's name and EIN are cleared, so the group has no filled line.
    for (int member = 1; member <= kAleGroupLines; ++member) {
        employer.setName(member, "");
        employer.setEIN(member, "");
    }
    Keep(employer);
    employerRedMarking = 1;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        CompanyALEAggTab& page = frame.AggregatedPage();
        run.Select(kAleEmployerTabs, 3);
        // With red marking on, every name and EIN edit on the page shows red.
        for (const AleGroupLine& line : kAleGroupTable) {
            EXPECT_TRUE(IsRed(page, line.name));
            EXPECT_TRUE(IsRed(page, line.ein));
        }
        EXPECT_TRUE(run.SavePng(EmployerPng("ale_group_empty")));
        run.Click(kAleEmployerCorrected);
        run.Click(kAleUpdateEmployer);
        EXPECT_TRUE(run.Window().isVisible());
        frame.EndDialog(kAleEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        // The empty group is reported as one message, not one per line.
        ASSERT_EQ(aleEmployerErrorList.GetCount(kErrorList), 1);
        EXPECT_EQ(aleEmployerErrorList.GetItemText(kErrorList, 0), kAleGroupEmptyMessage);
        run.Click(IDCANCEL);
    });
    RunAleEditor(script);
}

TEST_F(AlePartsTest, EveryChangeReachesTheRecordAndEmptyingTheLinesEmptiesIt)
{
    OnAleTab(3, [](CompanyALEFrame& frame, ModalRun&) {
        CompanyALEAggTab& page = frame.AggregatedPage();
        EXPECT_EQ(page.GetText(Line(1).name), "Acme Retail Inc");
        // Typing on Line(29) reaches member 30 at once; SetText from code does the same and keeps
        // trailing blanks.
        Type(page, Line(29).ein, "98-7654321");
        EXPECT_EQ(currentALEEmployer.getEIN(30), "98-7654321");
        page.SetText(Line(29).name, "Set by code  ");
        EXPECT_EQ(currentALEEmployer.getName(30), "Set by code  ");
        // EnableMemberFields(0) empties every member's name and EIN in the record and disables the
        // lines.
        page.EnableMemberFields(0);
        for (int member = 1; member <= kAleGroupLines; ++member) {
            EXPECT_EQ(currentALEEmployer.getName(member), "");
            EXPECT_EQ(currentALEEmployer.getEIN(member), "");
        }
        EXPECT_FALSE(page.IsEnabled(Line(0).name));
    });
}

// A member's name the filing cannot write as typed is listed with why: a
// character it cannot hold by its code, a name of only a dash as missing.
TEST_F(AlePartsTest, PartIVNamesWhatTheFilingCannotHold)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEAggTab& page = AleFrameOf(run).AggregatedPage();
        run.Select(kAleEmployerTabs, 3);
        Type(page, Line(0).name, QStringLiteral("\u0410lpha Mills"), true);
        Type(page, Line(1).name, QStringLiteral("\u2013"), true);
        run.Click(kAleUpdateEmployer);
    });
    script.Then([](ModalRun& run) {
        // The first message gives the character's code, its position and the name with it
        // bracketed; the second calls a dash-only name missing.
        EXPECT_EQ(
            validationMessages,
            (std::vector<QString>{"Aggregated ALE Name36: The character \u201C<U+0410>\u201D (character 1 "
                                  "of 11, \u201C[<U+0410>]lpha Mills\u201D) cannot be written on the IRS "
                                  "filing.",
                                  "Aggregated ALE Name37: \u201C\u2013\u201D holds no letter: a name of only "
                                  "dashes or other punctuation is missing."}));
        run.Click(kContinueAnyway);
    });
    RunAleEditor(script);
    // Continue Anyway stores the dash name as typed, unvalidated.
    EXPECT_EQ(StoredAle().getName(2), "\u2013");
    EXPECT_FALSE(StoredAle().getValidated());
}

TEST_F(AlePartsTest, PartIVIsStoredWholeAndTrimmedAndListedLineByLine)
{
    CompanyALEInfo employer = ValidAle();
    // 76 characters, one more than the filing takes.
    const std::string longName =
        "Acme Logistics and Freight Forwarding Company of the Upper Midwest and Plain";
    // Member 1 gets a 76-character name, member 2 is emptied, and member 16 gets a new name.
    employer.setName(1, longName);
    employer.setEIN(1, "23-4567890");
    employer.setName(2, "");
    employer.setEIN(2, "");
    employer.setName(16, "Blank EIN Holdings");
    Keep(employer);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        CompanyALEAggTab& page = frame.AggregatedPage();
        run.Select(kAleEmployerTabs, 3);
        // The whole 76-character name is shown; nothing is cut on load.
        EXPECT_EQ(page.GetText(Line(0).name).toStdString(), longName);
        // Member 3's name gets trailing blanks, which the save trims.
        Type(page, Line(2).name, "Trailing Blanks Co  ");
        Type(page, Line(2).ein, "345678901");
        EXPECT_TRUE(run.SavePng(EmployerPng("ale_group")));
        run.Click(kAleUpdateEmployer);
    });
    script.Then([&](ModalRun& run) {
        // Two entries: the long name with its length and the limit, then the validity table's
        // message for entry 58.
        ASSERT_EQ(aleEmployerErrorList.GetCount(kErrorList), 2);
        // A member's name is listed with the true reason, as the General page's names are.
        EXPECT_EQ(aleEmployerErrorList.GetItemText(kErrorList, 0),
                  QString::fromUtf8("Aggregated ALE Name36: The IRS filing writes \u201C" + longName +
                                    "\u201D as \u201C" + longName +
                                    "\u201D, 76 characters: it takes at most 75."));
        EXPECT_EQ(aleEmployerErrorList.GetItemText(kErrorList, 1), AleValidityEntryFor(58)->message);
        run.Click(kContinueAnyway);
    });
    RunAleEditor(script);
    // The long name is stored whole though listed, member 3's name trimmed with its EIN, and
    // member 16's name kept.
    const CompanyALEInfo stored = StoredAle();
    EXPECT_EQ(stored.getName(1), longName);
    EXPECT_EQ(stored.getName(3), "Trailing Blanks Co");
    EXPECT_EQ(stored.getEIN(3), "345678901");
    EXPECT_EQ(stored.getName(16), "Blank EIN Holdings");
    EXPECT_FALSE(stored.getValidated());
}

} // namespace
} // namespace lw::test
