// The Covered Individuals page of the Form 1095-B employee editor: its id
// table, the box rules on all eighteen rows, the row checks with their bytes
// and the data transfer.
#include "app/employees/covered_individual_rows.h"
#include "app/employees/recipient_gen_cov_tab.h"
#include "app/employees/recipient_gen_messages.h"
#include "employee_editor_fixture.h"

#include <QPalette>
#include <functional>
#include <set>

namespace lw::test {
namespace {

using lw::ui::testing::Click;
using lw::ui::testing::Type;

// Fixture for the Covered Individuals tab, adding helpers that map a zero-based row to its control
// ids, render a row's boxes as text and read back which validity bytes failed.
class GenCoveredPageTest : public EmployeeEditorTest<GenEditor> {
protected:
    // Forwards the key to OnTab with tab index 2, the covered page; the tests pass -1 for a new
    // employee and a stored key otherwise, and the body gets both the frame and its covered page.
    void OnPage(int key, const std::function<void(RecipientGENFrame&, RecipientGENCovTab&)>& body)
    {
        OnTab(key, 2, [&](RecipientGENFrame& frame) { body(frame, frame.CoveredPage()); });
    }

    static const CoveredRowIds& Row(int row) { return kGenCoveredRowIds[static_cast<std::size_t>(row)]; }
    // Month is one-based: Month(0, 5) reads months[4], which the table test pins at 1308.
    static int Month(int row, int month) { return Row(row).months[static_cast<std::size_t>(month - 1)]; }

    // In the strings the tests expect, the first mark is A or - for the all-12 box, then e or d
    // for whether it is enabled, then twelve month marks (x ticked, . not), then e or d for
    // whether the months are enabled.
    static std::string Boxes(const RecipientGENCovTab& page, int row) { return CoveredBoxes(page, Row(row)); }
    // Returns the failed byte indices in ascending order, so an empty result means every validity
    // byte passed.
    static std::vector<int> FailedBytes()
    {
        std::vector<int> failed;
        for (int byte = 0; byte < kGenRecipientValidityBytes; ++byte) {
            // A byte of 0 marks a failed check; any other value counts as passed.
            if (genEmployeeEditor.fieldValidity[static_cast<std::size_t>(byte)] == 0) {
                failed.push_back(byte);
            }
        }
        return failed;
    }
};

TEST(GenCoveredRowIdsTest, TableFollowsThePatternsOfItsLines)
{
    std::set<int> seen;
    for (int row = 0; row < kGenCoveredRows; ++row) {
        const int line = 23 + row;
        SCOPED_TRACE(line);
        const CoveredRowIds& ids = kGenCoveredRowIds[static_cast<std::size_t>(row)];
        EXPECT_EQ(ids.middleInitial, line + 1286);
        // Seventeen ids per row in this order: first name, last name, SSN, date of birth, all-12,
        // then January to December.
        std::vector<int> run = {ids.firstName, ids.lastName, ids.ssn, ids.dateOfBirth, ids.allMonths};
        run.insert(run.end(), ids.months.begin(), ids.months.end());
        if (line >= 26 && line <= 39) {
            const int base = 1419 + 17 * (line - 26);
            for (std::size_t i = 0; i < run.size(); ++i) {
                EXPECT_EQ(run[i], base + static_cast<int>(i));
            }
        } else if (line == 40) {
            for (std::size_t i = 0; i < run.size(); ++i) {
                EXPECT_EQ(run[i], 1673 - static_cast<int>(i));
            }
        }
        // set::insert returns false on a duplicate, so this checks that no id repeats across all
        // rows, middle initials included.
        for (const int id : run) {
            EXPECT_TRUE(seen.insert(id).second) << id;
        }
        EXPECT_TRUE(seen.insert(ids.middleInitial).second);
    }
    const auto months = [](int row) {
        const auto& m = kGenCoveredRowIds[static_cast<std::size_t>(row)].months;
        return std::vector<int>(m.begin(), m.end());
    };
    EXPECT_EQ(months(0),
              (std::vector<int>{1304, 1305, 1306, 1307, 1308, 1343, 1344, 1345, 1346, 1347, 1348, 1349}));
    EXPECT_EQ(months(1),
              (std::vector<int>{1355, 1356, 1357, 1358, 1359, 1360, 1362, 1363, 1364, 1365, 1366, 1367}));
    EXPECT_EQ(months(2),
              (std::vector<int>{1373, 1374, 1375, 1376, 1411, 1412, 1413, 1414, 1415, 1416, 1417, 1418}));
    EXPECT_EQ(kGenCoveredRowIds[0].firstName, 1299);
    EXPECT_EQ(kGenCoveredRowIds[1].firstName, 1350);
    EXPECT_EQ(kGenCoveredRowIds[2].firstName, 1368);
}

TEST_F(GenCoveredPageTest, BoxRulesOnEveryRowTouchOnlyThatRow)
{
    OnPage(-1, [&](RecipientGENFrame&, RecipientGENCovTab& page) {
        for (int row = 0; row < kGenCoveredRows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(Click(page, Month(row, 5)));
            EXPECT_TRUE(Click(page, Month(row, 9)));
            // With a month still ticked, the all-12 box stays unticked and disabled.
            EXPECT_TRUE(Click(page, Month(row, 5))); // one month left: all-12 stays off
            EXPECT_EQ(Boxes(page, row), "-d ........x... e");
            EXPECT_TRUE(Click(page, Month(row, 9)));
            // Clearing the last month enables all-12 again.
            EXPECT_EQ(Boxes(page, row), "-e ............ e");
            EXPECT_TRUE(Click(page, Month(row, 3)));
            EXPECT_TRUE(Click(page, Month(row, 3)));
            // All-12 ticked disables the twelve months, so the next click on January returns
            // false.
            EXPECT_TRUE(Click(page, Row(row).allMonths));
            EXPECT_EQ(Boxes(page, row), "Ae ............ d");
            EXPECT_FALSE(Click(page, Month(row, 1))); // disabled
            // Every other row must still be blank, so a click changes only its own row.
            for (int other = 0; other < kGenCoveredRows; ++other) {
                if (other != row) {
                    EXPECT_EQ(Boxes(page, other), "-e ............ e") << other;
                }
            }
            EXPECT_TRUE(Click(page, Row(row).allMonths));
            EXPECT_EQ(Boxes(page, row), "-e ............ e");
        }
        // Ticking all twelve months one by one leaves all-12 unticked and disabled; the months are
        // not folded into it.
        for (int month = 1; month <= 12; ++month) {
            Click(page, Month(17, month));
        }
        EXPECT_EQ(Boxes(page, 17), "-d xxxxxxxxxxxx e");
        // A name counts as filed and is never cut: 21 typed, 20 filed.
        Type(page, Row(17).firstName, "O'Abcdefghijklmnopqrs");
        Type(page, Row(17).middleInitial, "QR");
        Type(page, Row(17).ssn, "123-45-67890");
        Type(page, Row(17).dateOfBirth, "2019-02-281");
        EXPECT_EQ(page.GetText(Row(17).firstName), "O'Abcdefghijklmnopqrs");
        // The middle initial keeps one character, the SSN 11 and the date 10, while the name is
        // kept whole.
        EXPECT_EQ(page.GetText(Row(17).middleInitial), "Q");
        EXPECT_EQ(page.GetText(Row(17).ssn), "123-45-6789");
        EXPECT_EQ(page.GetText(Row(17).dateOfBirth), "2019-02-28");
        // Typing on a new employee leaves recipientModified at 0.
        EXPECT_EQ(genEmployeeEditor.recipientModified, 0); // a new employee
        // SaveToRecord writes the page into currentGENEmployee; row 17 maps to the record's 18th
        // covered individual.
        page.SaveToRecord();
        EXPECT_EQ(currentGENEmployee.getCName18(), "O'Abcdefghijklmnopqrs"); // typed into 1673
        EXPECT_TRUE(currentGENEmployee.getDec18());                          // ticked 1657
        EXPECT_FALSE(currentGENEmployee.getAll18());
    });
}

// Lines 23, 37 and 40 by the decision table; the other rows stay empty.
TEST_F(GenCoveredPageTest, RowChecksSetTheBytesOfTheirLines)
{
    struct Case {
        const char* name;
        const char* first;
        const char* ssn;
        const char* dob;
        std::vector<int> failed; // offsets: 0 first name, 1 SSN, 2 date of birth
    };
    const std::vector<Case> cases = {
        {"name only", "Kid", "", "", {1}},
        {"name, SSN and date", "Kid", "123-45-6789", "2015-05-05", {2}},
        {"name and bad date", "Kid", "", "2015-13-05", {2}},
        {"name and 30th of February", "Kid", "", "2019-02-30", {2}},
        {"name and date", "Kid", "", "2015-05-05", {}},
        {"name and eight-digit SSN", "Kid", "12345678", "", {1}},
        {"name and SSN with a trailing blank", "Kid", "123456789 ", "", {1}},
        {"SSN without a name", "", "123456789", "", {0}},
        {"SSN and date without a name", "", "123456789", "2015-05-05", {0, 2}},
        {"a date alone", "", "", "2015-13-05", {}},
        {"name with a digit", "K1d", "123456789", "", {0}},
        {"name with two blanks, filed with one", "Ki  d", "123456789", "", {}},
        {"name with apostrophe and hyphen", "O'Neil-Ray", "123456789", "", {}},
    };
    const int adams = AddEmployee("Ann", "Adams");
    OnPage(adams, [&](RecipientGENFrame& frame, RecipientGENCovTab& page) {
        // A freshly added employee opens with no failed byte.
        EXPECT_TRUE(FailedBytes().empty()); // line 31 lists the one covered individual needed
        for (const int row : {0, 14, 17}) {
            // All-12 is ticked so missing coverage never fails these rows.
            page.SetCheck(Row(row).allMonths, 1); // covered: only the texts are judged here
        }
        for (const Case& c : cases) {
            for (const int row : {0, 14, 17}) {
                SCOPED_TRACE(std::string(c.name) + " on line " + std::to_string(23 + row));
                page.SetText(Row(row).firstName, c.first);
                // A last name is given only with a first, so the cases without a name leave both
                // names empty.
                page.SetText(Row(row).lastName, *c.first != '\0' ? "Doe" : "");
                page.SetText(Row(row).ssn, c.ssn);
                page.SetText(Row(row).dateOfBirth, c.dob);
                page.SetText(Row(row).middleInitial, "J"); // a letter: taken
                frame.ValidateAllTabs();
                std::vector<int> expected;
                for (const int offset : c.failed) {
                    // Each row owns three bytes: row 14's SSN is kGenCoveredNameBase + 3 * 15 + 1,
                    // and row 0's first name is the base + 3.
                    expected.push_back(kGenCoveredNameBase + 3 * (row + 1) + offset);
                }
                // The whole list is compared, so a failure on any other row or field also breaks
                // the case.
                EXPECT_EQ(FailedBytes(), expected);
                for (int offset = 0; offset < 3; ++offset) {
                    const int id = offset == 0   ? Row(row).firstName
                                   : offset == 1 ? Row(row).ssn
                                                 : Row(row).dateOfBirth;
                    // Red marks must match the failed offsets exactly: red if listed, plain if
                    // not.
                    const bool failed = std::find(c.failed.begin(), c.failed.end(), offset) != c.failed.end();
                    EXPECT_EQ(IsRed(page, id), failed) << offset;
                }
                EXPECT_FALSE(IsRed(page, Row(row).middleInitial));
                EXPECT_FALSE(IsRed(page, Row(row).lastName));
                // The texts are cleared so the next case starts on blank rows.
                for (const int id : {Row(row).firstName, Row(row).lastName, Row(row).ssn,
                                     Row(row).dateOfBirth, Row(row).middleInitial}) {
                    page.SetText(id, "");
                }
            }
        }
        Type(page, Row(14).firstName, "", true); // a last name without a first
        Type(page, Row(14).lastName, "Doe", true);
        Type(page, Row(17).firstName, "Sis", true);
        Type(page, Row(17).lastName, "Doe", true);
        Type(page, Row(17).dateOfBirth, "2015-13-05", true);
        frame.ValidateAllTabs();
        // Row 14 fails both first name and SSN because its date is blank; row 17, with a name and
        // no SSN, fails only the date, as in the "name and bad date" case.
        EXPECT_EQ(frame.BuildErrorList(),
                  (std::vector<QString>{
                      "Employee's Covered Individual First Name37: Must be between 1 and 20 characters",
                      "Employee's Covered Individual SSN37: Must be of form XXX-XX-XXXX or XXXXXXXXX and if "
                      "DOB37 is "
                      "blank then SSN37 is must.",
                      "Employee's Covered Individual DOB40: Invalid format. Format must be (YYYY-MM-DD)."}));
    });
}

// A Form 1095-B lists at least one covered individual, as the filing asks: a
// form without one is listed at Add and at Update in the editor's words and
// stored not validated; one stored validated before opens with line 23
// marked, and a person with both names on any line clears it.
TEST_F(GenCoveredPageTest, AFormWithoutACoveredIndividualIsListedAndStoredNotValidated)
{
    using lw::ui::testing::ModalRun;
    using lw::ui::testing::ModalScript;
    const std::vector<QString> none = {QString::fromUtf8(kGenNoCoveredIndividualMessage)};
    std::vector<QString> listed;
    // Builds a script step that copies validationMessages at the moment the list is shown and then
    // answers it with the given button.
    const auto keepList = [&listed](int button) {
        return [&listed, button](ModalRun& run) {
            listed = validationMessages;
            run.Click(button);
        };
    };

    OpenForNew();
    ModalScript adding;
    // Runs inside the modal: types a valid employee, then empties its one covered individual
    // (kValidCoveredIndividual is one-based, hence the - 1).
    adding.Then([](ModalRun& run) {
        auto& frame = static_cast<RecipientGENFrame&>(*run.Target());
        GenEditor::TypeValidEmployee(frame);
        RecipientGENCovTab& page = frame.CoveredPage();
        const CoveredRowIds& typed = Row(GenEditor::kValidCoveredIndividual - 1);
        for (const int id : {typed.firstName, typed.lastName, typed.ssn}) {
            page.SetText(id, QString());
        }
        Click(page, typed.allMonths); // the row left empty
        run.Click(kGenAddEmployee);
    });
    // The second step answers the list that Add raises.
    adding.Then(keepList(kContinueAnyway));
    {
        // DoModal runs the scripted steps in order; the frame lives only for this scope.
        RecipientGENFrame frame;
        frame.DoModal();
    }
    EXPECT_TRUE(adding.Problems().empty());
    EXPECT_EQ(listed, none);
    EXPECT_EQ(EmployeeCount(), 1);
    // With Continue Anyway the employee is added, but stored not validated.
    EXPECT_FALSE(Stored(LastKey()).getValidated());

    RecipientGENInfo before = ValidEmployee("Ann", "Adams");
    const int k = GenEditor::kValidCoveredIndividual;
    before.setCName(k, "");
    before.setCLName(k, "");
    before.setSSN(k, "");
    // Index 0 is the all-12 box, the one the round-trip test's k % 13 sets on row 13.
    before.setCovered(0, k, false);
    before.setValidated(true);
    const int key = Store(before);
    OpenForUpdate(key);
    listed.clear();
    ModalScript updating;
    updating.Then([](ModalRun& run) {
        auto& frame = static_cast<RecipientGENFrame&>(*run.Target());
        run.Select(kGenTabs, 2);
        RecipientGENCovTab& page = frame.CoveredPage();
        EXPECT_TRUE(IsRed(page, Row(0).firstName));
        EXPECT_TRUE(IsRed(page, Row(0).lastName));
        EXPECT_TRUE(run.SavePng(EditorPng("no_covered_individual")));
        // The change enables Update.
        Type(frame.GeneralPage(), kGenStreet, "2 Oak Ln", true);
        // The list appears here and the second step cancels it, so the editor stays open and the
        // rest of this step continues.
        run.Click(kGenUpdateEmployee); // the list, cancelled
        Type(page, Row(5).firstName, "Kid", true);
        Type(page, Row(5).lastName, "Adams", true);
        Type(page, Row(5).dateOfBirth, "2015-05-05", true);
        Click(page, Row(5).allMonths);
        run.Click(kGenUpdateEmployee); // no list: stored and closed
    });
    updating.Then(keepList(lw::ui::IDCANCEL));
    {
        RecipientGENFrame frame;
        // The result shows that Update stored the record and closed the editor.
        EXPECT_EQ(frame.DoModal(), kGenEditorResult);
    }
    EXPECT_TRUE(updating.Problems().empty());
    EXPECT_EQ(listed, none);
    const RecipientGENInfo stored = Stored(key);
    EXPECT_EQ(stored.getCName6(), "Kid");
    EXPECT_TRUE(stored.getValidated());
}

TEST_F(GenCoveredPageTest, LoadAndSaveKeepTextsWholeAndMonthsWinOverAllTwelve)
{
    RecipientGENInfo record = ValidEmployee("Ann", "Adams");
    for (int k = 1; k <= 18; ++k) {
        record.setCName(k, "Child" + std::to_string(k));
        record.setCLName(k, "Adams");
        // SSNs run 123-45-6711 up to 123-45-6728.
        record.setSSN(k, "123-45-67" + std::to_string(10 + k));
        // k % 13 is 0 only for k = 13 (all-12); otherwise it is a month, e.g. k = 3 is March and k
        // = 18 is May.
        record.setCovered(k % 13, k, true); // all-12 on rows 13 and 26.. , a month on the others
    }
    record.setCName1("Maximiliana-Josephine"); // 21 characters: shown and kept whole
    record.setCLName1("Worthington-Smythe-Jones");
    record.setCMName1("JK");
    // The explicit length of 10 carries the NUL and "tail" into the record; the page shows "Bea",
    // without the two blanks before the NUL.
    record.setCName2(std::string("Bea  \0tail", 10)); // a NUL ends the text
    record.setCMName2(" ");
    // The trailing blank is dropped on load.
    record.setDOB2("2015-05-05 ");
    record.setSSN2("");
    record.setAll3(true); // with a month: the month wins
    record.setCName18(" Zed");
    const int key = Store(record);
    OnPage(key, [&](RecipientGENFrame& frame, RecipientGENCovTab& page) {
        EXPECT_EQ(page.GetText(Row(0).firstName), "Maximiliana-Josephine");
        EXPECT_EQ(page.GetText(Row(0).lastName), "Worthington-Smythe-Jones");
        // "JK" shows only its first letter.
        EXPECT_EQ(page.GetText(Row(0).middleInitial), "J"); // the initial as filed
        EXPECT_EQ(page.GetText(Row(1).firstName), "Bea");
        EXPECT_EQ(page.GetText(Row(1).middleInitial), " ");
        EXPECT_EQ(page.GetText(Row(1).dateOfBirth), "2015-05-05");
        // A leading blank is kept.
        EXPECT_EQ(page.GetText(Row(17).firstName), " Zed");
        EXPECT_EQ(Boxes(page, 2), "-d ..x......... e");
        EXPECT_EQ(Boxes(page, 12), "Ae ............ d");
        EXPECT_EQ(Boxes(page, 17), "-d ....x....... e");
        // Loading does not mark the recipient modified.
        EXPECT_EQ(genEmployeeEditor.recipientModified, 0);
        EXPECT_TRUE(
            lw::ui::SaveWindowImage(*frame.Window(), EditorPng("covered_loaded").toUtf8().constData()));

        // SaveAllTabs writes every tab into currentGENEmployee.
        frame.SaveAllTabs();
        const RecipientGENInfo& saved = currentGENEmployee;
        EXPECT_EQ(saved.getCName1(), "Maximiliana-Josephine");
        EXPECT_EQ(saved.getCLName1(), "Worthington-Smythe-Jones");
        EXPECT_EQ(saved.getCName2(), "Bea");
        EXPECT_EQ(saved.getCMName1(), "J");
        EXPECT_EQ(saved.getCMName2(), " ");
        EXPECT_EQ(saved.getDOB2(), "2015-05-05");
        EXPECT_FALSE(saved.getAll3()); // dropped: a month is also set
        EXPECT_TRUE(saved.getMar3());
        EXPECT_TRUE(saved.getAll13());
        EXPECT_EQ(saved.getCName18(), " Zed");
        // Rows 4 to 18 come back unchanged, with row 18's name overridden.
        for (int k = 4; k <= 18; ++k) {
            EXPECT_EQ(saved.getCName(k), k == 18 ? " Zed" : "Child" + std::to_string(k));
            EXPECT_TRUE(saved.getCovered(k % 13, k)) << k;
        }
        Type(page, Row(3).firstName, "Dee  ", true);
        Type(page, Row(3).middleInitial, " ", true);
        Type(page, Row(3).ssn, "987654321 ", true);
        page.ValidateFields();
        EXPECT_EQ(currentGENEmployee.getCName4(), "Dee  "); // the check's copy is as typed
        // SaveToRecord drops trailing blanks (name and SSN) but keeps a middle initial of a single
        // blank.
        page.SaveToRecord();
        EXPECT_EQ(currentGENEmployee.getCName4(), "Dee");
        EXPECT_EQ(currentGENEmployee.getCMName4(), " ");
        EXPECT_EQ(currentGENEmployee.getSSN4(), "987654321");
    });
}

TEST_F(GenCoveredPageTest, AnUntouchedRecipientSavesAsStoredAndTheCheckLeavesTheBoxesAlone)
{
    RecipientGENInfo record = ValidEmployee("Ann", "Adams");
    record.setCName1("Kid");
    record.setCMName1("K");
    record.setCLName1("Adams");
    record.setSSN1("123-45-6789");
    record.setJun1(true);
    record.setCName2("Sis");
    record.setDOB2("2016-06-06");
    record.setAll2(true);
    record.setCName18("Far");
    record.setAll18(true);
    const int key = Store(record);
    OnPage(key, [&](RecipientGENFrame& frame, RecipientGENCovTab& page) {
        // A snapshot of every field of the loaded record, compared after the save.
        const std::vector<std::string> before = AllFields(currentGENEmployee);
        frame.SaveAllTabs();
        EXPECT_EQ(AllFields(currentGENEmployee), before);
        // Row 0 has June ticked, so its all-12 box is disabled.
        Click(page, Row(0).allMonths); // disabled: nothing
        // Row 1 has all-12 ticked, so its months are disabled.
        Click(page, Month(1, 1));      // disabled: nothing
        Click(page, Month(0, 7));
        page.ValidateFields();
        EXPECT_FALSE(currentGENEmployee.getJul1()); // the check copies texts only
        page.SaveToRecord();
        // Only SaveToRecord copies the July tick into the record.
        EXPECT_TRUE(currentGENEmployee.getJul1());
    });
}

} // namespace
} // namespace lw::test
