// The Form 1094-C employer editor frame on a real company database: the
// error list, Update with its outcomes, Enter, CORRECTED, the close question
// and the Instructions page.
#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/company_ale_validity.h"
#include "app/employers/new_instructions.h"
#include "employer_editor_fixture.h"
#include "library/database/company_database.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;

// Tests the Form 1094-C employer editor in two ways: plain tests call AleEmployerErrorList on
// validity byte arrays, and fixture tests drive the modal editor through a ModalScript. Each Then
// step handles one modal window in turn: first the editor, then any message box it opens while a
// step is still running, such as the save question or an error box. The steps check the editor's
// shared globals employerModified, employerUpdateEnabled and employerRedMarking. The test that
// follows them also checks the stored CompanyALEInfo. Screen-fit tests set lw::ui::SetScreenRoom
// and must reset it afterwards.
class AleEmployerFrameTest : public EmployerEditorTest {};

// Sets every byte to 1, the value these tests treat as passed. Clearing one byte to 0 then gives
// exactly one failure.
AleEmployerValidity AllValid()
{
    AleEmployerValidity bytes;
    bytes.fill(1);
    return bytes;
}

TEST(AleEmployerErrorList, ListsEveryFailedByteInTheListOrder)
{
    AleEmployerValidity none{}; // every byte 0
    // The list order is not index order: 128 follows 4, 6 comes before 5, 127 sits between 19 and
    // 20, and 17 comes last. Indexes 18, 21 to 26 and 126 never appear.
    std::vector<int> expected = {0,  1,  2,  3,  4,  128, 6,  5,  7,   8,  9,
                                 10, 11, 12, 13, 14, 15,  16, 19, 127, 20, 17};
    for (const AleMonthRow& row : kAleMonthTable) {
        // Each month row adds its full-time byte, its total byte and its validity byte, in that
        // order.
        expected.insert(expected.end(), {row.fullTimeByte, row.totalByte, row.validity});
    }
    std::vector<QString> texts;
    // Each expected index must have an entry here, or the dereference fails.
    for (const int index : expected) {
        texts.push_back(AleValidityEntryFor(index)->message);
    }
    // With the group flag false, the Part IV bytes are left out even though they are all 0.
    EXPECT_EQ(AleEmployerErrorList(none, false), texts);

    // Line 21 answered yes with no Part IV byte valid: one message for the part.
    std::vector<QString> withGroup = texts;
    // The single Part IV message goes after every other message.
    withGroup.push_back(kAleGroupEmptyMessage);
    EXPECT_EQ(AleEmployerErrorList(none, true), withGroup);

    // One valid Part IV byte: every other one is listed, in index order.
    AleEmployerValidity oneValid = none;
    oneValid[27] = 1;
    const std::vector<QString> list = AleEmployerErrorList(oneValid, true);
    // This is an ASSERT so the indexing below never reads past the end of the list.
    ASSERT_EQ(list.size(), texts.size() + 59);
    EXPECT_EQ(list[texts.size()], "Aggregated ALE EIN No36: Must be of form XX-XXXXXXX or XXXXXXXXX.");
    EXPECT_EQ(list[texts.size() + 1], "Aggregated ALE Name37: Must be between 1 and 30 characters.");
    EXPECT_EQ(list.back(), "Aggregated ALE EIN No65: Must be of form XX-XXXXXXX or XXXXXXXXX.");
}

TEST(AleEmployerErrorList, EveryByteThatCanFailHasItsMessage)
{
    struct Case {
        int index;
        bool group;
        const char* message;
    };
    // The Part IV indexes 27 and 86 need the group flag true; with it false they would produce no
    // message.
    const std::vector<Case> cases = {
        {1, false, "Employer's  EIN: Must be of form XX-XXXXXXX or XXXXXXXXX."},
        {128, false, "Employee's State - Must be between 1 and 25 characters."},
        {87, false,
         "All 'Total employee count' must be greater than or equal to it's 'Full time employee Count'."},
        {90, false,
         "January 'Total employee count' must be greater than or equal to it's 'Full time employee Count'."},
        {112, false,
         "December 'Total employee count' must be greater than or equal to it's 'Full time employee Count'."},
        {88, false, "All 'Full time employee Count': Must be a number of digits only."},
        {113, false, "December 'Full time employee Count': Must be a number of digits only."},
        {125, false, "December 'Total employee count': Must be a number of digits only."},
        {27, true, "Aggregated ALE Name36: Must be between 1 and 30 characters."},
        {86, true, "Aggregated ALE EIN No65: Must be of form XX-XXXXXXX or XXXXXXXXX."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        AleEmployerValidity bytes = AllValid();
        bytes[static_cast<std::size_t>(c.index)] = 0;
        EXPECT_EQ(AleEmployerErrorList(bytes, c.group), std::vector<QString>{c.message});
    }
    // Part IV is listed only while line 21 is answered yes.
    AleEmployerValidity partIV = AllValid();
    // Byte 40 lies inside Part IV, so with the flag false even a failed byte yields an empty list.
    partIV[40] = 0;
    EXPECT_TRUE(AleEmployerErrorList(partIV, false).empty());

    // These indexes have no entry. Every other index, failing alone with the flag true, must give
    // exactly one message.
    const std::set<int> never = {18, 21, 22, 23, 24, 25, 26, 126};
    for (int index = 0; index < kAleEmployerValidityBytes; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(AleValidityEntryFor(index) == nullptr, never.count(index) == 1);
        if (never.count(index) == 0) {
            AleEmployerValidity bytes = AllValid();
            bytes[static_cast<std::size_t>(index)] = 0;
            EXPECT_EQ(AleEmployerErrorList(bytes, true).size(), 1u);
        }
    }
}

TEST_F(AleEmployerFrameTest, OpensWithUpdateDisabledAndTheInstructionsShowing)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        EXPECT_EQ(run.Caption(), kAleEmployerCaption);
        EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployer));
        EXPECT_FALSE(frame.IsEnabled(kAleAddEmployer));
        EXPECT_EQ(frame.CurrentPage(), &frame.InstructionsPage());
        EXPECT_EQ(frame.GetCount(kAleEmployerTabs), 4);
        EXPECT_EQ(frame.GetItemText(kAleEmployerTabs, 2), "ALE Member Information - Monthly");
        EXPECT_EQ(employerModified, 0);
        // The value -1 shows that no change has yet set Update's state.
        EXPECT_EQ(employerUpdateEnabled, -1);
        EXPECT_EQ(currentALEEmployer.getPK(), currentCompanyPK);
        run.End(IDCANCEL);
    });
    EXPECT_EQ(RunAleEditor(script), kAleEmployerEditorResult);
    // Closing with Cancel after no change still leaves red marking at 1.
    EXPECT_EQ(employerRedMarking, 1);
}

TEST_F(AleEmployerFrameTest, EnterSavesOnlyAfterAChangeAndCorrectedEnablesUpdateAtOnce)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        // With nothing changed, Return neither saves nor closes, so the window stays visible.
        run.PressKey(Qt::Key_Return); // no change: nothing
        EXPECT_TRUE(run.Window().isVisible());
        // Ticking CORRECTED alone counts as a change: modified becomes 1 and Update is enabled at
        // once.
        run.Click(kAleEmployerCorrected);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        EXPECT_EQ(employerModified, 1);
        EXPECT_EQ(employerUpdateEnabled, 1);
        run.PressKey(Qt::Key_Return); // saves and closes
    });
    EXPECT_EQ(RunAleEditor(script), kAleEmployerEditorResult);
    // Return saved the record as both corrected and validated.
    const CompanyALEInfo stored = StoredAle();
    EXPECT_TRUE(stored.getcorrected());
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(employerRedMarking, 1);
}

TEST_F(AleEmployerFrameTest, TheSaveQuestionsThreeAnswers)
{
    struct Case {
        const char* name;
        int button;
        bool closes;
        bool stored;
    };
    // Button 1 answers Yes, button 7 No and button 2 Cancel. Only Yes stores the CORRECTED tick.
    const std::vector<Case> cases = {
        {"Yes saves", kBoxButton1, true, true},
        {"No closes", kBoxButton7, true, false},
        {"Cancel stays", kBoxButton2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first clears the stored flag and the red marking, so no earlier case's outcome
        // carries over.
        CompanyALEInfo reset = StoredAle();
        reset.setCorrected(false);
        StoreAle(reset);
        employerRedMarking = 0;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            run.Click(kAleEmployerCorrected);
            // The save question opens inside this call and the second step answers it. The
            // visibility check after it tells whether that answer closed the editor.
            run.End(IDCANCEL);
            EXPECT_EQ(run.Window().isVisible(), !c.closes);
            EXPECT_EQ(employerRedMarking, 1);
            if (!c.closes) {
                // After Cancel the editor is still open, so it is ended directly so that
                // RunAleEditor returns.
                AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
            }
        });
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kAleEmployerCaption);
            EXPECT_EQ(run.Text(kBox2Heading), kSaveBeforeClosingHeading);
            EXPECT_TRUE(run.IsVisible(kBoxButton7));
            run.Click(c.button);
        });
        RunAleEditor(script);
        EXPECT_EQ(StoredAle().getcorrected(), c.stored);
    }
}

TEST_F(AleEmployerFrameTest, AFailedStoreIsReportedAndTheEmployerStaysAsStored)
{
    const std::vector<std::string> before = AllFields(StoredAle());
    // The temporary trigger aborts every update to companies_C_1 on this connection, so the
    // editor's store fails. The stored row can then be compared with its earlier fields.
    ExecOnConnection(DatabaseHolder1095::companyDatabase,
                     "CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON companies_C_1 BEGIN SELECT "
                     "RAISE(ABORT, 'refused'); END;");
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Click(kAleEmployerCorrected);
        run.Click(kAleUpdateEmployer);
        // After the failed store the editor stays open with the tick kept and modified still 1.
        // Red marking stays 0.
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(run.Target()->GetCheck(kAleEmployerCorrected), 1);
        EXPECT_EQ(employerModified, 1);
        EXPECT_EQ(employerRedMarking, 0);
        AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), kEmployerStoreFailedText);
        run.Click(IDOK);
    });
    RunAleEditor(script);
    EXPECT_EQ(AllFields(StoredAle()), before);
}

// Another program saves a new city while the editor is open: the editor's
// Update is refused with a message naming the employer, the editor keeps what
// was changed, and the file keeps the other's city.
TEST_F(AleEmployerFrameTest, AnUpdateOverAnotherUsersSaveIsRefusedAndNamesTheEmployer)
{
    ModalScript script;
    script.Then([this](ModalRun& run) {
        // A second connection on the same file saves a new city through updateEdited and is closed
        // before the editor's Update. The editor's save then meets a row that has changed since it
        // was read.
        CompanyDatabase1095 other;
        ASSERT_TRUE(other.Init(file_, false, true));
        StoredRows rows = other.readStoredRows(EditedKind::AleEmployer, aleKey_);
        CompanyALEInfo theirs = other.getCompanyALEInfo(aleKey_);
        theirs.setCity("Springfield");
        EXPECT_EQ(other.updateEdited(theirs, rows), EditedSave::Saved);
        other.Close();

        run.Click(kAleEmployerCorrected);
        run.Click(kAleUpdateEmployer);
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(run.Target()->GetCheck(kAleEmployerCorrected), 1);
        EXPECT_EQ(employerModified, 1);
        AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), ChangedByAnotherUserText("employer", "Acme Manufacturing"));
        EXPECT_TRUE(run.SavePng(EmployerPng("changed-by-another-user")));
        run.Click(IDOK);
    });
    RunAleEditor(script);
    // The other program's city survives and CORRECTED was never written, so the editor's change
    // was refused as a whole.
    EXPECT_EQ(StoredAle().getCity(), "Springfield");
    EXPECT_FALSE(StoredAle().getcorrected());
}

TEST_F(AleEmployerFrameTest, InstructionsPageShowsOneTextForEveryEmployerAndChangesNothing)
{
    CompanyALEInfo other = ValidAle();
    other.setName("Other Works");
    const int otherKey = AddAle(other);
    // Holds the text shown for the first employer; the text for each later employer must equal it.
    QString first;
    for (const int key : {aleKey_, otherKey}) {
        currentCompanyPK = key;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEFrame& frame = AleFrameOf(run);
            Newinstructions& page = frame.InstructionsPage();
            EXPECT_TRUE(page.Window()->isVisible());
            const QString text = page.GetText(kAleEmployerInstructionsText);
            // A length range and the section headings check the text without repeating all of it.
            EXPECT_GT(text.size(), 1700);
            EXPECT_LT(text.size(), 2300);
            EXPECT_TRUE(text.startsWith("1094-C\n\nLines 1\u20136:"));
            for (const char* heading : {"\nLines 7 and 8 :", "\nLines 9 - 16 :", "\nLine 19 :", "\nLine 20:",
                                        "\nLine 21 :", "\nLine 22 :"}) {
                EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
            }
            if (first.isEmpty()) {
                first = text;
                EXPECT_TRUE(run.SavePng(EmployerPng("ale_instructions")));
            }
            EXPECT_EQ(text, first);
            // A plain key and Ctrl+W on the page must not count as edits: modified stays 0 and
            // Update stays disabled.
            lw::ui::testing::PressKey(page, Qt::Key_A);
            lw::ui::testing::PressKey(page, QKeyCombination(Qt::ControlModifier, Qt::Key_W));
            EXPECT_EQ(employerModified, 0);
            EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployer));
            // Switching to another tab and back hides and then shows the page again.
            run.Select(kAleEmployerTabs, 1);
            EXPECT_FALSE(page.Window()->isVisible());
            run.Select(kAleEmployerTabs, 0);
            EXPECT_TRUE(page.Window()->isVisible());
            run.End(IDCANCEL);
        });
        RunAleEditor(script);
    }
}

// The editor on a laptop screen and in a window made smaller: every page's
// controls start at its left edge, the General page needs no sideways
// scrolling at 1366 nor in a smaller window, the Aggregated page shows its EIN
// columns at 1024, and a smaller window keeps its buttons in view while the
// pages scroll.
TEST_F(AleEmployerFrameTest, TheEditorFitsALaptopAndFollowsASmallerWindow)
{
    // The destructor resets the screen room on any exit from the test body, including an early
    // return after a failed ASSERT inside the lambda.
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    lw::ui::SetScreenRoom(QSize(1366, 740));
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun& run) {
        // The current page is read again on each call because switching tabs changes it.
        const auto page = [&frame] { return qobject_cast<QScrollArea*>(frame.CurrentPage()->Window()); };
        QApplication::processEvents();
        ASSERT_NE(page(), nullptr);
        EXPECT_FALSE(page()->horizontalScrollBar()->isVisible())
            << page()->widget()->width() << " in " << page()->viewport()->width();
        run.SavePng(EmployerPng("ale-1366x740-general"));
        for (const int width : {1024, 800}) {
            SCOPED_TRACE(width);
            // The window is sized so that it plus its frame is the target width, with a height of
            // 740 and the same frame allowance.
            frame.Window()->resize(width - lw::ui::Dialog::kFrameWidth, 740 - lw::ui::Dialog::kFrameHeight);
            QApplication::processEvents();
            EXPECT_EQ(frame.Window()->width(), width - lw::ui::Dialog::kFrameWidth);
            ExpectButtonsInView(frame, kAleEmployerTabs,
                                {kAleAddEmployer, kAleUpdateEmployer, int(IDCANCEL)});
            run.Select(kAleEmployerTabs, 3);
            QApplication::processEvents();
            // The table starts at the page's left edge; at 1024 the right
            // column's EIN boxes show without scrolling.
            const QRect table = frame.AggregatedPage().ControlRect(kAleGroupTable[0].label);
            // The limit of 30 pixels allows for a margin but fails if the table is centred or
            // pushed right.
            EXPECT_LT(table.left(), 30);
            const QRect lastEin = frame.AggregatedPage().ControlRect(kAleGroupTable[kAleGroupLines - 1].ein);
            // At 1024 the last row's EIN ends inside the viewport. At 800 it does not, and the
            // horizontal scroll bar must appear instead.
            EXPECT_EQ(lastEin.right() < page()->viewport()->width(), width == 1024);
            EXPECT_EQ(page()->horizontalScrollBar()->isVisible(), width == 800);
            run.SavePng(EmployerPng(QStringLiteral("ale-%1x740-aggregated").arg(width)));
            run.Select(kAleEmployerTabs, 1);
            QApplication::processEvents();
            // The General page sets its right column under its left, and
            // the Instructions wrap their text to the page.
            EXPECT_FALSE(page()->horizontalScrollBar()->isVisible());
            run.Select(kAleEmployerTabs, 0);
            QApplication::processEvents();
            // This checks the Instructions page, tab 0, whose text must wrap rather than scroll
            // sideways.
            EXPECT_FALSE(page()->horizontalScrollBar()->isVisible());
            // Returning to the General tab means the next width starts from the same page.
            run.Select(kAleEmployerTabs, 1);
        }
    });
}

} // namespace
} // namespace lw::test
