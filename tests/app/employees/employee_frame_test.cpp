// Both employee editors' frames on a real company database, through the one
// base they share: the two modes, navigation, Enter, the close prompt, the
// move question, a store that fails, the name stop, the editor keys and the
// Instructions page.
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_ale_instructions.h"
#include "app/employees/recipient_gen_cov_tab.h"
#include "app/employees/recipient_gen_instructions.h"
#include "app/state/menus.h"
#include "employee_editor_fixture.h"
#include "library/interface/content_stamp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <chrono>
#include <fstream>
#include <thread>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Downcasts the modal run's current target to the editor's frame type. It is used only in steps
// that run while an E::Frame opened by DoModal is that target. A step that runs while a message
// box is on top must not call it.
template <class Editor> typename Editor::Frame& FrameOf(ModalRun& run)
{
    return static_cast<typename Editor::Frame&>(*run.Target());
}

// Ends the editor at once, whatever it holds.
template <class Editor> void Leave(ModalRun& run)
{
    // Ends with Editor::kResult, the value the tests expect back from DoModal. A closing path that
    // asks first is not taken, so a pending change never brings up a prompt step.
    run.Target()->EndDialog(Editor::kResult);
}

// The answers of the Yes/No/Cancel box.
void AnswerYes(ModalRun& run)
{
    // Each answer clicks one button of the box by its control id. It must be queued as the step
    // that runs while that box is the modal target.
    run.Click(kBoxButton1);
}
void AnswerNo(ModalRun& run)
{
    run.Click(kBoxButton7);
}
void AnswerCancel(ModalRun& run)
{
    run.Click(kBoxButton2);
}

// The Instructions page of each editor.
template <class Editor> struct InstructionsOf;
// kLength is the character count the Instructions text box must hold, checked with
// GetText(kText).size(). kAddress is the one argument the fake opener must receive when the link
// is clicked.
template <> struct InstructionsOf<AleEditor> {
    static constexpr int kText = kAleInstructionsText;
    static constexpr int kLinkCaption = kAleInstructionsLinkCaption;
    static constexpr int kLink = kAleInstructionsLink;
    static constexpr const char* kAddress = kAleInstructionsAddress;
    static constexpr int kLength = 809;
};
// The same four values for the general editor. Only kLength and the ids differ from the
// specialization above.
template <> struct InstructionsOf<GenEditor> {
    static constexpr int kText = kGenInstructionsText;
    static constexpr int kLinkCaption = kGenInstructionsLinkCaption;
    static constexpr int kLink = kGenInstructionsLink;
    static constexpr const char* kAddress = kGenInstructionsAddress;
    static constexpr int kLength = 2057;
};

// Has no members of its own; every helper comes from EmployeeEditorTest<Editor>. It exists so
// TYPED_TEST_SUITE can run each test below once per editor type.
template <class Editor> class EmployeeFrameTest : public EmployeeEditorTest<Editor> {
};
using Editors = ::testing::Types<AleEditor, GenEditor>;
// Each TYPED_TEST below runs twice, first with TypeParam as AleEditor, then as GenEditor.
TYPED_TEST_SUITE(EmployeeFrameTest, Editors);

// Each case sets the selected employers, opens one employee and checks both arrows and the index.
// For "middle", Acme's list is Adams, Baker, Clark, so Baker gives index 1 with both arrows on.
// For "missing from the list", Solo belongs to Other Works while Acme is selected: the index is -1
// and Next leads to Adams.
TYPED_TEST(EmployeeFrameTest, NavigationButtonsFollowThePositionInTheList)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const int baker = this->AddEmployee("Bea", "Baker");
    const int clark = this->AddEmployee("Cid", "Clark");
    const int other = this->AddEmployer("Other Works", "98-7654321");
    const int solo = this->AddEmployee("Sam", "Solo", other);
    const auto acme = this->Employer(this->employerKey_);
    const auto works = this->Employer(other);
    struct Case {
        const char* name;
        std::vector<typename E::Employer> selection;
        int key;
        bool previous;
        bool next;
        int index;
    };
    const std::vector<Case> cases = {
        {"one employee", {works}, solo, false, false, 0},
        {"first", {acme}, adams, false, true, 0},
        {"middle", {acme}, baker, true, true, 1},
        {"last", {acme}, clark, true, false, 2},
        {"missing from the list", {acme}, solo, false, true, -1},
        {"no employer selected", {}, adams, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is static state, so it is set before the employee is opened and before the
        // frame is built.
        E::Selection() = c.selection;
        this->OpenForUpdate(c.key);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = FrameOf<E>(run);
            EXPECT_EQ(frame.IsEnabled(E::kPrevious), c.previous);
            EXPECT_EQ(frame.IsEnabled(E::kNext), c.next);
            // In update mode with nothing changed, neither Add nor Update is enabled, whatever the
            // position.
            EXPECT_FALSE(frame.IsEnabled(E::kAdd));
            EXPECT_FALSE(frame.IsEnabled(E::kUpdate));
            EXPECT_EQ(frame.CurrentIndex(), c.index);
            EXPECT_EQ(E::Current().getPK(), c.key);
            // Only the missing case (index -1) checks that Next goes to the head of the list,
            // where Previous is then off.
            if (c.index < 0) {
                run.Click(E::kNext); // the first entry of the list
                EXPECT_EQ(E::Current().getPK(), adams);
                EXPECT_FALSE(frame.IsEnabled(E::kPrevious));
            }
            // The step ends the run with IDCANCEL, yet the check below expects DoModal to return
            // E::kResult.
            run.End(IDCANCEL);
        });
        typename E::Frame frame;
        EXPECT_EQ(frame.DoModal(), E::kResult);
        EXPECT_TRUE(script.Problems().empty());
        // Opening and stepping through employees must store nothing in any case.
        EXPECT_EQ(employeeSaved, 0);
    }
}

TYPED_TEST(EmployeeFrameTest, NextAndPreviousWalkTheListAndStopAtItsEnds)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const int baker = this->AddEmployee("Bea", "Baker");
    const int clark = this->AddEmployee("Cid", "Clark");
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = FrameOf<E>(run);
        // Checks the current key and both arrow states together, for one position of the walk.
        const auto at = [&](int key, bool previous, bool next) {
            EXPECT_EQ(E::Current().getPK(), key);
            EXPECT_EQ(frame.IsEnabled(E::kPrevious), previous);
            EXPECT_EQ(frame.IsEnabled(E::kNext), next);
        };
        run.Click(E::kNext);
        at(baker, true, true);
        run.Click(E::kNext);
        at(clark, true, false);
        run.Click(E::kPrevious);
        at(baker, true, true);
        run.Click(E::kPrevious);
        at(adams, false, true);
        // Moving between unchanged employees never marks the editor modified.
        EXPECT_EQ(E::State().recipientModified, 0);
        run.End(IDCANCEL);
    });
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
}

// The keys an editor walks, opened by `open` on the stored employee `key`.
template <class E> std::vector<int> WalkFrom(void (*open)(int), int key)
{
    // `open` must set up the editor's static state for `key` before the frame is constructed
    // below.
    open(key);
    std::vector<int> keys;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // Read in the first step, right after the frame opened, so it is the list as built at
        // opening.
        for (const auto& entry : FrameOf<E>(run).NavigationList()) {
            keys.push_back(entry.key);
        }
        // Nothing was changed, so no prompt follows and no answer step is queued.
        run.End(IDCANCEL);
    });
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    return keys;
}

// One editor after another walks the list as the file holds it when each
// opens: a change through the program or another connection, another status
// filter or another employer each show in the next editor's walk.
TYPED_TEST(EmployeeFrameTest, EachEditorWalksTheListTheFileHoldsWhenItOpens)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const int clark = this->AddEmployee("Cid", "Clark");
    // &TestFixture::OpenForUpdate converts to void(*)(int) only because it is a static member of
    // the fixture. TestFixture is gtest's name for the typed fixture class.
    const auto walk = [](int key) { return WalkFrom<E>(&TestFixture::OpenForUpdate, key); };
    const int other = this->AddEmployer("Other Works", "98-7654321");
    const int solo = this->AddEmployee("Sam", "Solo", other);
    // Walks list by last name within the selected employer, so Solo of Other Works is absent here.
    EXPECT_EQ(walk(adams), (std::vector<int>{adams, clark}));
    EXPECT_EQ(walk(clark), (std::vector<int>{adams, clark})) << "nothing changed";
    this->SelectEmployer(other);
    EXPECT_EQ(walk(solo), std::vector<int>{solo}) << "another employer";
    this->SelectEmployer(this->employerKey_);
    statusFilter = 5; // not validated
    // Under this status filter the walk is empty, even though both stored employees belong to the
    // selected employer.
    EXPECT_EQ(walk(adams), std::vector<int>{}) << "another status filter";
    statusFilter = 0;
    const int baker = this->AddEmployee("Bea", "Baker");
    // Baker, stored after the earlier walks, appears between Adams and Clark in last-name order.
    EXPECT_EQ(walk(adams), (std::vector<int>{adams, baker, clark})) << "stored by the program";
    // Clark's last name becomes 'Aaron' through raw SQL, so the next walk sorts him first: Clark,
    // Adams, Baker.
    this->Exec(std::string("update ") + E::kFirstTable +
               " set Lname = 'Aaron' where pk = " + std::to_string(clark) + ";");
    EXPECT_EQ(walk(adams), (std::vector<int>{clark, adams, baker})) << "changed by another connection";
}

// The file's own marks, which every open and the automatic backup write, hold
// no employee: the contents stamp a walk is kept with stays as it was, and the
// next editor walks the kept list. An employee another connection adds or
// renames still changes the stamp and is walked.
TYPED_TEST(EmployeeFrameTest, TheWalkIsKeptAcrossTheFilesOwnMarksButNotAnotherUsersChange)
{
    using E = TypeParam;
    const auto walk = [](int key) { return WalkFrom<E>(&TestFixture::OpenForUpdate, key); };
    const int adams = this->AddEmployee("Ann", "Adams");
    const int clark = this->AddEmployee("Cid", "Clark");
    EXPECT_EQ(walk(adams), (std::vector<int>{adams, clark}));
    // The stamp taken after the first walk; the file's marks written below must leave it equal.
    const CompanyContentStamp kept = GetCompanyContentStamp();
    // These two calls write the file's own marks, as the test's comment describes. The assertion
    // right after requires the stamp to be unchanged.
    createDatabaseFacade.Setuse(0);
    createDatabaseFacade.setbackup(false);
    EXPECT_TRUE(GetCompanyContentStamp() == kept) << "the marks changed the contents stamp";
    EXPECT_EQ(walk(clark), (std::vector<int>{adams, clark}));

    const std::string table = E::kFirstTable;
    // Clark's key plus 100 is a key no stored employee holds. Its last name, Baker, places it
    // between Adams and Clark in the walk.
    const int baker = clark + 100;
    // Copies Adams's row into a temp table, gives it the new key and last name there, and inserts
    // it back. An employee is thus added without the program's own add path.
    this->Exec("create temp table added as select * from " + table + " where pk = " + std::to_string(adams) +
               "; update added set pk = " + std::to_string(baker) + ", Lname = 'Baker'; insert into " +
               table + " select * from added;");
    // An added row must change the stamp, or the next walk would reuse the kept list without
    // Baker.
    EXPECT_FALSE(GetCompanyContentStamp() == kept);
    EXPECT_EQ(walk(adams), (std::vector<int>{adams, baker, clark})) << "added by another connection";
    this->Exec("update " + table + " set Lname = 'Aaron' where pk = " + std::to_string(clark) + ";");
    EXPECT_EQ(walk(adams), (std::vector<int>{clark, adams, baker})) << "renamed by another connection";
}

TYPED_TEST(EmployeeFrameTest, VoidMarksAStoredEmployeeChangedButOnlyTheBoxOfANewOne)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // On a stored employee, Void is a change: modified becomes 1 and Update is enabled.
        run.Click(E::kVoid);
        EXPECT_EQ(E::State().recipientModified, 1);
        EXPECT_EQ(E::State().updateButtonEnabled, 1);
        EXPECT_TRUE(FrameOf<E>(run).IsEnabled(E::kUpdate));
        Leave<E>(run);
    });
    {
        typename E::Frame frame;
        // The frame lives in its own scope, so it is destroyed before the new-employee frame below
        // is built. The same script then takes the next step.
        frame.DoModal();
    }
    this->OpenForNew();
    script.Then([&](ModalRun& run) {
        // In new mode, Void only changes the box: modified stays 0, Update stays off and Add stays
        // on.
        run.Click(E::kVoid);
        EXPECT_EQ(E::State().recipientModified, 0);
        EXPECT_FALSE(FrameOf<E>(run).IsEnabled(E::kUpdate));
        EXPECT_TRUE(FrameOf<E>(run).IsEnabled(E::kAdd));
        Leave<E>(run);
    });
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
}

TYPED_TEST(EmployeeFrameTest, EnterDoesNothingUnchangedUpdatesAfterAChangeAndAddsANewEmployee)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // With nothing changed, Return neither stores nor closes.
        run.PressKey(Qt::Key_Return);
        EXPECT_TRUE(run.Window().isVisible()); // unchanged: nothing happens
        run.Click(E::kVoid);
        // After the Void change, Return stores and closes. That is why no End call follows, and
        // why the key and voided flag are checked afterwards.
        run.PressKey(Qt::Key_Return);
    });
    {
        typename E::Frame frame;
        EXPECT_EQ(frame.DoModal(), E::kResult);
    }
    EXPECT_EQ(savedEmployeeKey, adams);
    EXPECT_TRUE(this->Stored(adams).getVoided());

    this->OpenForNew();
    script.Then([&](ModalRun& run) {
        // Typing a full employee in new mode leaves modified at 0, as Void did above; Return still
        // adds.
        E::TypeValidEmployee(FrameOf<E>(run));
        EXPECT_EQ(E::State().recipientModified, 0);
        run.PressKey(Qt::Key_Return);
    });
    {
        typename E::Frame frame;
        EXPECT_EQ(frame.DoModal(), E::kResult);
    }
    EXPECT_EQ(employeeSaved, 1);
    EXPECT_EQ(this->EmployeeCount(), 2);
    // The added employee is stored under the selected employer, employerKey_.
    EXPECT_EQ(this->Stored(this->LastKey()).getCompany_FK(), this->employerKey_);
    EXPECT_TRUE(script.Problems().empty());
}

// The close prompt for each mode and answer, and what the main window finds.
TYPED_TEST(EmployeeFrameTest, ClosePromptAnswersPerMode)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    struct Case {
        const char* name;
        bool newMode;
        bool change;
        void (*answer)(ModalRun&); // null: no prompt expected
        bool closed;
        bool stored;
        unsigned char saved; // employeeSaved afterwards
    };
    // For example, in "stored, changed, No" the editor closes without storing, yet employeeSaved
    // is 1. In "new, input, No" it stays 0. In update mode the saved column is 1 after any change,
    // while in new mode only Yes gives 1.
    const std::vector<Case> cases = {
        {"stored, unchanged", false, false, nullptr, true, false, 0},
        {"stored, changed, Yes", false, true, AnswerYes, true, true, 1},
        {"stored, changed, No", false, true, AnswerNo, true, false, 1},
        {"stored, changed, Cancel", false, true, AnswerCancel, false, false, 1},
        {"new, nothing typed", true, false, nullptr, true, false, 0},
        {"new, input, Yes", true, true, AnswerYes, true, true, 1},
        {"new, input, No", true, true, AnswerNo, true, false, 0},
        {"new, input, Cancel", true, true, AnswerCancel, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets void on every row, because a Yes in an earlier case stored void = 1. The Void
        // click would then turn it off, and "stored" could not be read as voided.
        this->Exec(std::string("UPDATE ") + E::kFirstTable + " SET void = 0");
        const int countBefore = this->EmployeeCount();
        c.newMode ? this->OpenForNew() : this->OpenForUpdate(adams);
        bool stillOpen = false;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            if (c.change) {
                // The cast gives both branches of the conditional the type void, as the language
                // requires when one side returns void.
                c.newMode ? E::TypeValidEmployee(FrameOf<E>(run)) : (void)run.Click(E::kVoid);
            }
            // Any prompt appears during this click, and its queued step answers it there. So the
            // visibility read next already reflects the answer.
            run.Click(IDCANCEL);
            stillOpen = run.Window().isVisible();
            if (stillOpen) {
                if (!c.newMode) {
                    // After Cancel the Void box still shows the change.
                    EXPECT_EQ(run.Target()->GetCheck(E::kVoid), 1);
                }
                // Ends without a further prompt, so no second answer step is needed.
                Leave<E>(run);
            }
        });
        // Only cases that expect a prompt queue the step that checks and answers it.
        if (c.answer != nullptr) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), E::kCaption);
                EXPECT_EQ(messageHeading2, kSaveBeforeClosingHeading);
                EXPECT_EQ(run.Text(kBoxButton7), "No");
                c.answer(run);
            });
        }
        typename E::Frame frame;
        EXPECT_EQ(frame.DoModal(), E::kResult);
        EXPECT_EQ(stillOpen, !c.closed);
        EXPECT_EQ(employeeSaved, c.saved);
        if (c.newMode) {
            EXPECT_EQ(this->EmployeeCount(), countBefore + (c.stored ? 1 : 0));
        } else {
            EXPECT_EQ(this->Stored(adams).getVoided(), c.stored);
            // -1 is expected when nothing was stored.
            EXPECT_EQ(savedEmployeeKey, c.stored ? adams : -1);
        }
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }
}

TYPED_TEST(EmployeeFrameTest, MovingAwayFromAChangeAsksFirst)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const int baker = this->AddEmployee("Bea", "Baker");
    this->OpenForUpdate(adams);
    ModalScript script;
    // Three moves are made while changed; the three steps queued after this one answer them in
    // order: Cancel, No, Yes.
    script.Then([&](ModalRun& run) {
        auto& frame = FrameOf<E>(run);
        run.Click(E::kVoid);
        run.Click(E::kNext); // Cancel: stays, still changed
        EXPECT_EQ(E::Current().getPK(), adams);
        EXPECT_EQ(E::State().recipientModified, 1);
        EXPECT_TRUE(frame.IsEnabled(E::kUpdate));
        run.Click(E::kNext); // No: moves, nothing stored
        EXPECT_EQ(E::Current().getPK(), baker);
        EXPECT_EQ(frame.GetCheck(E::kVoid), 0);
        EXPECT_EQ(E::State().recipientModified, 0);
        EXPECT_FALSE(frame.IsEnabled(E::kUpdate));
        run.Click(E::kVoid);
        // Yes stores Baker's void change and only then moves. So Update is off at Adams, and
        // ending with IDCANCEL asks nothing.
        run.Click(E::kPrevious); // Yes: stores Baker, then moves
        EXPECT_EQ(E::Current().getPK(), adams);
        EXPECT_FALSE(frame.IsEnabled(E::kUpdate));
        run.End(IDCANCEL);
    });
    // The box's heading and detail are read from the globals the box sets when it is shown.
    script.Then([](ModalRun& run) {
        EXPECT_EQ(messageHeading2, kSaveBeforeMovingHeading);
        EXPECT_EQ(messageDetail2, kSaveBeforeMovingDetail);
        EXPECT_EQ(run.Caption(), E::kCaption);
        AnswerCancel(run);
    });
    script.Then(AnswerNo);
    script.Then(AnswerYes);
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_FALSE(this->Stored(adams).getVoided());
    EXPECT_TRUE(this->Stored(baker).getVoided());
    EXPECT_EQ(savedEmployeeKey, baker);
}

// An imported employee is stored not validated. Stepping through such
// employees asks nothing while nothing was changed (a value typed and typed
// back included); Update stays there to check and store each one; a real
// change still asks before it is left, and before the editor closes.
TYPED_TEST(EmployeeFrameTest, OnlyAValueThatDiffersFromTheStoredOneAsksBeforeLeaving)
{
    using E = TypeParam;
    // Store keeps these employees not validated, which the assertion right after requires.
    const int adams = this->Store(this->ValidEmployee("Ann", "Adams"));
    const int baker = this->Store(this->ValidEmployee("Bea", "Baker"));
    const int clark = this->Store(this->ValidEmployee("Cid", "Clark"));
    ASSERT_FALSE(this->Stored(adams).getValidated());
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = FrameOf<E>(run);
        auto& page = frame.GeneralPage();
        // An employee that is not validated has Update on even unchanged, so it can be checked and
        // stored.
        EXPECT_TRUE(frame.IsEnabled(E::kUpdate));
        run.Click(E::kNext); // unchanged: no question
        EXPECT_EQ(E::Current().getPK(), baker);
        lw::ui::testing::Type(page, E::kCity, "Toledo", true);
        run.Click(E::kVoid);
        run.Click(E::kVoid); // VOID on and off again
        // The flag stays 1 after Void is turned back off. Whether to ask depends on the typed city
        // differing from the stored one.
        EXPECT_EQ(E::State().recipientModified, 1);
        // The one answer step queued after this one answers here.
        run.Click(E::kPrevious); // the city is changed: asks, Cancel stays
        EXPECT_EQ(E::Current().getPK(), baker);
        // Retypes the stored city, so nothing differs and Next moves without a prompt.
        lw::ui::testing::Type(page, E::kCity, QString::fromStdString(this->Stored(baker).getCity()), true);
        run.Click(E::kNext); // typed back: no question
        EXPECT_EQ(E::Current().getPK(), clark);
        EXPECT_TRUE(frame.IsEnabled(E::kUpdate));
        lw::ui::testing::Type(page, E::kCity, "Lima", true);
        lw::ui::testing::Type(page, E::kCity, QString::fromStdString(this->Stored(clark).getCity()), true);
        // No answer step remains, so a prompt here would be unanswered and show as a problem of
        // the script.
        run.Click(IDCANCEL); // typed back: closes without a question
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(messageHeading2, kSaveBeforeMovingHeading);
        AnswerCancel(run);
    });
    typename E::Frame frame;
    EXPECT_EQ(frame.DoModal(), E::kResult);
    EXPECT_TRUE(script.Problems().empty());
    // None of the three was stored, so each stays not validated, and no save key is recorded.
    for (const int key : {adams, baker, clark}) {
        EXPECT_FALSE(this->Stored(key).getValidated()) << key;
    }
    EXPECT_EQ(savedEmployeeKey, -1);
}

// A box whose new text the record reads back as the value it showed: a line
// 15 text that is no amount typed over "INVALID" (both store as not an
// amount), a covered individual's date of birth retyped with slashes.
template <class Editor> struct RetypedBox;
template <> struct RetypedBox<AleEditor> {
    static void Prepare(RecipientALEInfo& employee) { employee.setAllEmpShare(kFieldInvalid); }
    static lw::ui::Dialog& Page(RecipientALEFrame& frame) { return frame.GeneralPage(); }
    static int Box() { return OfferBox(kLine15, 0); }
    static constexpr const char* kShown = "INVALID";
    static constexpr const char* kTyped = "$95.00";
};
template <> struct RetypedBox<GenEditor> {
    // Adds a first covered individual with a date of birth. The first row's date box on the
    // Covered page then shows kShown.
    static void Prepare(RecipientGENInfo& employee)
    {
        employee.setCName1("Kim");
        employee.setCLName1("Adams");
        employee.setDOB1("2019-02-03");
    }
    static lw::ui::Dialog& Page(RecipientGENFrame& frame) { return frame.CoveredPage(); }
    static int Box() { return kGenCoveredRowIds[0].dateOfBirth; }
    static constexpr const char* kShown = "2019-02-03";
    static constexpr const char* kTyped = "2019/02/03";
};

TYPED_TEST(EmployeeFrameTest, ATextTypedOverWhatWasShownAsksEvenWhenItReadsBackAlike)
{
    using E = TypeParam;
    using Box = RetypedBox<E>;
    // The prepared record is stored first, so the box shows kShown when the editor opens on it.
    typename E::Record first = this->ValidEmployee("Ann", "Adams");
    Box::Prepare(first);
    const int adams = this->Store(first);
    const int baker = this->Store(this->ValidEmployee("Bea", "Baker"));
    // Every field before the edit, compared at the end to prove nothing was stored.
    const std::vector<std::string> before = AllFields(this->Stored(adams));
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = FrameOf<E>(run);
        lw::ui::Dialog& page = Box::Page(frame);
        // Stops the step at once if the box does not show the prepared value, since the rest would
        // mean nothing.
        ASSERT_EQ(page.GetText(Box::Box()), Box::kShown);
        lw::ui::testing::Type(page, Box::Box(), Box::kTyped, true);
        // The three steps queued after this one answer, in order, this move, the close below and
        // the next move.
        run.Click(E::kNext); // asks: Cancel stays
        EXPECT_EQ(E::Current().getPK(), adams);
        EXPECT_EQ(page.GetText(Box::Box()), Box::kTyped);
        run.Click(IDCANCEL); // asks before closing: Cancel stays
        run.Click(E::kNext); // No: moves without storing
        EXPECT_EQ(E::Current().getPK(), baker);
        run.End(IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(messageHeading2, kSaveBeforeMovingHeading);
        AnswerCancel(run);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(messageHeading2, kSaveBeforeClosingHeading);
        AnswerCancel(run);
    });
    script.Then(AnswerNo);
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(AllFields(this->Stored(adams)), before);
}

TYPED_TEST(EmployeeFrameTest, AFailedStoreIsReportedAndTheEditsStayInTheEditor)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const std::string table = E::kFirstTable;
    // Temp triggers belong to the connection that creates them. They abort every update and insert
    // on the first table made through the company database, so each store the editor makes fails.
    test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                           "CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON " + table +
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                               "CREATE TEMP TRIGGER refuse_insert BEFORE INSERT ON " +
                               table + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Click(E::kVoid);
        // The failed update leaves the editor open with the box checked and modified still 1.
        run.Click(E::kUpdate);
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(run.Target()->GetCheck(E::kVoid), 1);
        EXPECT_EQ(E::State().recipientModified, 1);
        Leave<E>(run);
    });
    // Answers the error box that the failed Update brings up inside the click.
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), kStoreFailedText);
        run.Click(lw::ui::IDOK);
    });
    {
        typename E::Frame frame;
        frame.DoModal();
    }
    EXPECT_FALSE(this->Stored(adams).getVoided());
    EXPECT_EQ(savedEmployeeKey, -1);

    // The triggers are still in place, so adding a new employee fails the same way.
    this->OpenForNew();
    script.Then([](ModalRun& run) {
        E::TypeValidEmployee(FrameOf<E>(run));
        run.Click(E::kAdd);
        EXPECT_TRUE(run.Window().isVisible());
        Leave<E>(run);
    });
    script.Then([](ModalRun& run) { run.Click(lw::ui::IDOK); });
    {
        typename E::Frame frame;
        frame.DoModal();
    }
    EXPECT_EQ(employeeSaved, 0);
    // The failed add left only Adams in the table.
    EXPECT_EQ(this->EmployeeCount(), 1);
    EXPECT_TRUE(script.Problems().empty());
}

TYPED_TEST(EmployeeFrameTest, AnEmptyNameStopsTheSaveWithItsMessageAndStoresNothing)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = FrameOf<E>(run);
        // Tab 0 is the Instructions page, as the Instructions test checks, so another tab is
        // selected before typing.
        run.Select(E::kTabs, 1);
        lw::ui::testing::Type(frame.GeneralPage(), E::kFirstName, "", true);
        frame.GeneralPage().SetText(E::kFirstName, "");
        run.Click(E::kUpdate);
        EXPECT_TRUE(run.Window().isVisible());
        // Ends directly, since modified would otherwise lead to a close prompt with no step to
        // answer it.
        frame.EndDialog(E::kResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), E::kNameMessage);
        run.Click(lw::ui::IDOK);
    });
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    // The first name stays Ann, so the stop stored nothing.
    EXPECT_EQ(this->Stored(adams).getName(), "Ann");
    EXPECT_EQ(savedEmployeeKey, -1);
}

// The main window's part of Exit: it ends once the editor has closed.
class ExitRecorder : public lw::ui::Dialog {
public:
    // Counts each kExit command the main window receives, so the test can see whether Exit reached
    // it.
    ExitRecorder() : Dialog(Template())
    {
        OnCommand(lw::command::kExit, [this] { ++exits; });
    }
    // The template is a function-local static, so it outlives every dialog built from it.
    static const lw::ui::DialogTemplate& Template()
    {
        static const lw::ui::DialogTemplate dialog = {102, "Main", 100, 50, {}};
        return dialog;
    }
    int exits = 0;
};

TYPED_TEST(EmployeeFrameTest, CtrlWOnAFrameButtonClosesAndCtrlQAsksBeforeExit)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    ExitRecorder mainWindow;
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // Focus is on a frame button, not a text box, so the key reaches the frame's own handling.
        run.Target()->SetFocus(IDCANCEL);
        run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_W)); // unchanged: closes
    });
    {
        // The frame's parent is the recorder, which is where Exit is counted.
        typename E::Frame frame(&mainWindow);
        EXPECT_EQ(frame.DoModal(), E::kResult);
    }
    script.Then([&](ModalRun& run) {
        run.Click(E::kVoid);
        run.Target()->SetFocus(E::kNext);
        // Ctrl+Q with a change asks first; the first answer step queued after this one gives
        // Cancel.
        run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Q)); // Cancel: no exit
        EXPECT_EQ(mainWindow.exits, 0);
        EXPECT_TRUE(run.Window().isVisible());
        // The second answer, No, closes without storing, and Exit then reaches the main window
        // once.
        run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Q)); // No: closes, then exit
    });
    script.Then(AnswerCancel);
    script.Then(AnswerNo);
    {
        typename E::Frame frame(&mainWindow);
        EXPECT_EQ(frame.DoModal(), E::kResult);
    }
    EXPECT_EQ(mainWindow.exits, 1);
    EXPECT_FALSE(this->Stored(adams).getVoided());
    EXPECT_TRUE(script.Problems().empty());
}

TYPED_TEST(EmployeeFrameTest, InstructionsPageShowsItsTextAndOpensTheIrsInstructions)
{
    using E = TypeParam;
    const std::filesystem::path bin = this->folder_ / "bin";
    const std::filesystem::path record = this->folder_ / "opened.txt";
    std::filesystem::create_directories(bin);
    {
        // The fake opener writes its argument count and first argument to a .part file, then
        // renames it. The waiting loop below can therefore never read half a record.
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    // owner_all includes execute, so the shell can run the fake opener.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Puts the fake opener's folder first on PATH, so it is found before any real xdg-open.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    const int adams = this->AddEmployee("Ann", "Adams");
    for (const bool newMode : {true, false}) {
        newMode ? this->OpenForNew() : this->OpenForUpdate(adams);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = FrameOf<E>(run);
            // Both modes open on tab 0, the Instructions page, with the General page hidden.
            EXPECT_EQ(frame.GetCurSel(E::kTabs), 0);
            EXPECT_EQ(frame.CurrentPage(), &frame.InstructionsPage());
            using Page = InstructionsOf<E>;
            auto& page = frame.InstructionsPage();
            EXPECT_TRUE(page.Window()->isVisible());
            EXPECT_FALSE(frame.GeneralPage().Window()->isVisible());
            EXPECT_EQ(page.GetText(Page::kText).size(), Page::kLength);
            EXPECT_EQ(page.GetText(Page::kLinkCaption), kInstructionsLinkText);
            EXPECT_TRUE(run.SavePng(this->EditorPng(newMode ? "instructions_new" : "instructions_existing")));
            if (!newMode) {
                // Only the update mode clicks the link, so the record holds one opening.
                EXPECT_TRUE(lw::ui::testing::Click(page, Page::kLink));
            }
            // Switching to tab 2 hides the Instructions page and shows the Covered page.
            run.Select(E::kTabs, 2);
            EXPECT_EQ(frame.CurrentPage(), &frame.CoveredPage());
            EXPECT_FALSE(page.Window()->isVisible());
            run.End(IDCANCEL);
        });
        typename E::Frame frame;
        frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
    // PATH is restored before waiting, since the opener was already started by the click.
    setenv("PATH", path.c_str(), 1);
    // The opener may finish after the click returns, so the test waits up to 100 × 50 ms, that is
    // 5 s, for the record.
    for (int wait = 0; wait < 100 && !std::filesystem::exists(record); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream opened(record);
    std::string line;
    std::getline(opened, line);
    // "1|" plus the address: exactly one argument, and it must equal the page's address.
    EXPECT_EQ(line, std::string("1|") + InstructionsOf<E>::kAddress);
}

} // namespace
} // namespace lw::test
