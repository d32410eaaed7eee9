// The Form 1095-C employee editor frame on a real company database: the two
// modes, navigation, Enter, the close prompt, the move question, a store that
// fails, the editor keys and the Instructions page.
#include "ale_editor_fixture.h"
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_ale_instructions.h"
#include "app/shell/menus.h"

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

// The static_cast assumes the run's target is the editor frame, so this is only called from a step
// that runs on the editor itself and never from a message-box step.
RecipientALEFrame& FrameOf(ModalRun& run)
{
    return static_cast<RecipientALEFrame&>(*run.Target());
}

// Ends the editor at once, whatever it holds.
void Leave(ModalRun& run)
{
    // Calling EndDialog directly skips the Cancel path, so no save prompt opens. Tests call it
    // once the state they check has been read, and DoModal still returns kAleEditorResult.
    run.Target()->EndDialog(kAleEditorResult);
}

// The answers of the Yes/No/Cancel box.
void AnswerYes(ModalRun& run)
{
    // The box's Yes, No and Cancel are the ids kBoxButton1, kBoxButton7 and kBoxButton2.
    // ClosePromptAnswersPerMode confirms that kBoxButton7 is labelled "No".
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

class AleFrameTest : public AleEditorTest {};

// Previous and Next are enabled from the opened employee's place in the selected employer's list,
// and an employee who is not in that list gets index -1.
TEST_F(AleFrameTest, NavigationButtonsFollowThePositionInTheList)
{
    const int adams = AddEmployee("Ann", "Adams");
    const int baker = AddEmployee("Bea", "Baker");
    const int clark = AddEmployee("Cid", "Clark");
    const int other = AddEmployer("Other Works", "98-7654321");
    const int solo = AddEmployee("Sam", "Solo", other);
    const CompanyALEInfo acme = employers_.GetCompanyInfoToView(employerKey_);
    const CompanyALEInfo works = employers_.GetCompanyInfoToView(other);
    // selection becomes selectedALEEmployers, key is the employee opened, previous and next are
    // the expected button states, and index is the expected CurrentIndex.
    struct Case {
        const char* name;
        std::vector<CompanyALEInfo> selection;
        int key;
        bool previous;
        bool next;
        int index;
    };
    // Acme holds Adams, Baker and Clark in that order. Baker is therefore index 1 with both
    // buttons on, and Clark is index 2 with Next off. Solo belongs to the other employer, so
    // opening him with Acme selected gives -1 with only Next on. With no employer selected, both
    // buttons are off at index 0.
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
        // selectedALEEmployers is shared state. It is set before the frame is built so that each
        // case's frame sees that case's list.
        selectedALEEmployers = c.selection;
        OpenForUpdate(c.key);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            RecipientALEFrame& frame = FrameOf(run);
            EXPECT_EQ(frame.IsEnabled(kAlePreviousEmployee), c.previous);
            EXPECT_EQ(frame.IsEnabled(kAleNextEmployee), c.next);
            // A stored employee opens unchanged, so neither Add nor Update is offered.
            EXPECT_FALSE(frame.IsEnabled(kAleAddEmployee));
            EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployee));
            EXPECT_EQ(frame.CurrentIndex(), c.index);
            EXPECT_EQ(currentALEEmployee.getPK(), c.key);
            // From index -1, Next goes to the first entry of the list, Adams. Adams is index 0, so
            // Previous stays off.
            if (c.index < 0) {
                run.Click(kAleNextEmployee); // the first entry of the list
                EXPECT_EQ(currentALEEmployee.getPK(), adams);
                EXPECT_FALSE(frame.IsEnabled(kAlePreviousEmployee));
            }
            run.End(IDCANCEL);
        });
        RecipientALEFrame frame;
        // The frame returns kAleEditorResult even though the script ended it with IDCANCEL.
        EXPECT_EQ(frame.DoModal(), kAleEditorResult);
        EXPECT_TRUE(script.Problems().empty());
        // Opening and moving through the list stores nothing.
        EXPECT_EQ(employeeSaved, 0);
    }
}

// The walk goes Adams, Baker, Clark, Baker, Adams. Next goes off at Clark and Previous goes off at
// Adams.
TEST_F(AleFrameTest, NextAndPreviousWalkTheListAndStopAtItsEnds)
{
    const int adams = AddEmployee("Ann", "Adams");
    const int baker = AddEmployee("Bea", "Baker");
    const int clark = AddEmployee("Cid", "Clark");
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        RecipientALEFrame& frame = FrameOf(run);
        const auto at = [&](int key, bool previous, bool next) {
            EXPECT_EQ(currentALEEmployee.getPK(), key);
            EXPECT_EQ(frame.IsEnabled(kAlePreviousEmployee), previous);
            EXPECT_EQ(frame.IsEnabled(kAleNextEmployee), next);
        };
        run.Click(kAleNextEmployee);
        at(baker, true, true);
        run.Click(kAleNextEmployee);
        at(clark, true, false);
        run.Click(kAlePreviousEmployee);
        at(baker, true, true);
        run.Click(kAlePreviousEmployee);
        at(adams, false, true);
        // With no edit, moves set no change mark, and the script has no step for a move prompt.
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        run.End(IDCANCEL);
    });
    RecipientALEFrame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
}

// On a stored employee, Void is a change that enables Update. On a new one it only checks the box,
// and Add stays the enabled button.
TEST_F(AleFrameTest, VoidMarksAStoredEmployeeChangedButOnlyTheBoxOfANewOne)
{
    const int adams = AddEmployee("Ann", "Adams");
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Click(kAleVoid);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 1);
        EXPECT_EQ(aleEmployeeEditor.updateButtonEnabled, 1);
        EXPECT_TRUE(FrameOf(run).IsEnabled(kAleUpdateEmployee));
        Leave(run);
    });
    {
        RecipientALEFrame frame;
        frame.DoModal();
    }
    OpenForNew();
    // The same script takes a further step, for the second editor run.
    script.Then([&](ModalRun& run) {
        run.Click(kAleVoid);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        EXPECT_FALSE(FrameOf(run).IsEnabled(kAleUpdateEmployee));
        EXPECT_TRUE(FrameOf(run).IsEnabled(kAleAddEmployee));
        Leave(run);
    });
    RecipientALEFrame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(AleFrameTest, EnterDoesNothingUnchangedUpdatesAfterAChangeAndAddsANewEmployee)
{
    const int adams = AddEmployee("Ann", "Adams");
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // Enter on an unchanged stored employee neither stores nor closes.
        run.PressKey(Qt::Key_Return);
        EXPECT_TRUE(run.Window().isVisible()); // unchanged: nothing happens
        run.Click(kAleVoid);
        // After Void, Enter stores the change and ends the editor, so this step needs no Leave.
        run.PressKey(Qt::Key_Return);
    });
    {
        RecipientALEFrame frame;
        EXPECT_EQ(frame.DoModal(), kAleEditorResult);
    }
    EXPECT_EQ(savedEmployeeKey, adams);
    EXPECT_TRUE(Stored(adams).getVoided());

    OpenForNew();
    script.Then([&](ModalRun& run) {
        TypeValidEmployee(FrameOf(run));
        // Typing a new employee leaves recipientModified at 0, yet Enter still adds the employee,
        // as employeeSaved and the count show.
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        run.PressKey(Qt::Key_Return);
    });
    {
        RecipientALEFrame frame;
        EXPECT_EQ(frame.DoModal(), kAleEditorResult);
    }
    EXPECT_EQ(employeeSaved, 1);
    EXPECT_EQ(EmployeeCount(), 2);
    // The new row belongs to the employer the fixture was set up with.
    EXPECT_EQ(recipients_.GetRecipientInfoToView(recipients_.getALERecipientPK()).getCompany_FK(),
              employerKey_);
    EXPECT_TRUE(script.Problems().empty());
}

// The close prompt for each mode and answer, and what the main window finds.
TEST_F(AleFrameTest, ClosePromptAnswersPerMode)
{
    const int adams = AddEmployee("Ann", "Adams");
    struct Case {
        const char* name;
        bool newMode;
        bool change;
        // answer is the step that clicks the prompt's button. closed, stored and saved are what
        // each case expects afterwards.
        void (*answer)(ModalRun&); // null: no prompt expected
        bool closed;
        bool stored;
        unsigned char saved; // employeeSaved afterwards
    };
    // employeeSaved differs by mode. A changed stored employee ends with 1 after any answer, even
    // Cancel and No, where Adams stays unvoided. A new employee reaches 1 only on Yes.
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
        // Clears the void a previous Yes stored, so that clicking Void is a change again in every
        // case.
        Exec("UPDATE recipient_C_1 SET void = 0");
        const int countBefore = EmployeeCount();
        c.newMode ? OpenForNew() : OpenForUpdate(adams);
        bool stillOpen = false;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            if (c.change) {
                // The (void) cast gives both branches of the conditional the same type, since
                // TypeValidEmployee returns nothing.
                c.newMode ? TypeValidEmployee(FrameOf(run)) : (void)run.Click(kAleVoid);
            }
            // When there is a change, Cancel opens the prompt, and the next step answers it before
            // Click returns. Reading visibility here therefore shows the result of the answer.
            run.Click(IDCANCEL);
            stillOpen = run.Window().isVisible();
            // Only Cancel keeps the editor open. A still-checked Void box then shows that the edit
            // survived the prompt.
            if (stillOpen) {
                if (!c.newMode) {
                    EXPECT_EQ(run.Target()->GetCheck(kAleVoid), 1);
                }
                Leave(run);
            }
        });
        if (c.answer != nullptr) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kAleEditorCaption);
                EXPECT_EQ(messageHeading2, kSaveBeforeClosingHeading);
                EXPECT_EQ(run.Text(kBoxButton7), "No");
                c.answer(run);
            });
        }
        RecipientALEFrame frame;
        EXPECT_EQ(frame.DoModal(), kAleEditorResult);
        EXPECT_EQ(stillOpen, !c.closed);
        EXPECT_EQ(employeeSaved, c.saved);
        if (c.newMode) {
            // In new mode a row is added only on Yes. In stored mode only Yes writes the void and
            // sets savedEmployeeKey.
            EXPECT_EQ(EmployeeCount(), countBefore + (c.stored ? 1 : 0));
        } else {
            EXPECT_EQ(Stored(adams).getVoided(), c.stored);
            EXPECT_EQ(savedEmployeeKey, c.stored ? adams : -1);
        }
        // The streamed message is built only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }
}

// Three moves after a change meet the prompt. Steps run in the order their windows open: the
// editor first, then the Cancel, No and Yes answers below.
TEST_F(AleFrameTest, MovingAwayFromAChangeAsksFirst)
{
    const int adams = AddEmployee("Ann", "Adams");
    const int baker = AddEmployee("Bea", "Baker");
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        RecipientALEFrame& frame = FrameOf(run);
        run.Click(kAleVoid);
        run.Click(kAleNextEmployee); // Cancel: stays, still changed
        EXPECT_EQ(currentALEEmployee.getPK(), adams);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 1);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployee));
        run.Click(kAleNextEmployee); // No: moves, nothing stored
        EXPECT_EQ(currentALEEmployee.getPK(), baker);
        EXPECT_EQ(frame.GetCheck(kAleVoid), 0);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployee));
        run.Click(kAleVoid);
        // Yes stores Baker's void and then moves to Adams. Adams has no change, so Update goes off
        // again.
        run.Click(kAlePreviousEmployee); // Yes: stores Baker, then moves
        EXPECT_EQ(currentALEEmployee.getPK(), adams);
        EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployee));
        run.End(IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(messageHeading2, kSaveBeforeMovingHeading);
        EXPECT_EQ(messageDetail2, kSaveBeforeMovingDetail);
        EXPECT_EQ(run.Caption(), kAleEditorCaption);
        AnswerCancel(run);
    });
    script.Then(AnswerNo);
    script.Then(AnswerYes);
    RecipientALEFrame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    // No discarded the void on Adams, and Yes stored the void on Baker.
    EXPECT_FALSE(Stored(adams).getVoided());
    EXPECT_TRUE(Stored(baker).getVoided());
    EXPECT_EQ(savedEmployeeKey, baker);
}

TEST_F(AleFrameTest, AFailedStoreIsReportedAndTheEditsStayInTheEditor)
{
    const int adams = AddEmployee("Ann", "Adams");
    // The triggers make every UPDATE and INSERT on recipient_C_1 abort, so both the update store
    // and the add store fail.
    Exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON recipient_C_1 BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END;"
         "CREATE TRIGGER refuse_insert BEFORE INSERT ON recipient_C_1 BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END;");
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Click(kAleVoid);
        run.Click(kAleUpdateEmployee);
        // After the error box is answered, the editor is still open, the Void box is still checked
        // and the change mark is kept, so the user loses nothing.
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(run.Target()->GetCheck(kAleVoid), 1);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 1);
        Leave(run);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), kStoreFailedText);
        run.Click(lw::ui::IDOK);
    });
    {
        RecipientALEFrame frame;
        frame.DoModal();
    }
    EXPECT_FALSE(Stored(adams).getVoided());
    // -1 shows that the failed update set no saved key.
    EXPECT_EQ(savedEmployeeKey, -1);

    OpenForNew();
    // In new mode Add fails the same way: no row is added and employeeSaved stays 0.
    script.Then([](ModalRun& run) {
        TypeValidEmployee(FrameOf(run));
        run.Click(kAleAddEmployee);
        EXPECT_TRUE(run.Window().isVisible());
        Leave(run);
    });
    script.Then([](ModalRun& run) { run.Click(lw::ui::IDOK); });
    {
        RecipientALEFrame frame;
        frame.DoModal();
    }
    EXPECT_EQ(employeeSaved, 0);
    EXPECT_EQ(EmployeeCount(), 1);
    EXPECT_TRUE(script.Problems().empty());
}

// The main window's part of Exit: it ends once the editor has closed.
class ExitRecorder : public lw::ui::Dialog {
public:
    // ExitRecorder is the frame's parent. It counts each kExit command it receives, so the test
    // can tell whether the editor passed Exit on.
    ExitRecorder() : Dialog(Template())
    {
        OnCommand(lw::command::kExit, [this] { ++exits; });
    }
    static const lw::ui::DialogTemplate& Template()
    {
        static const lw::ui::DialogTemplate dialog = {102, "Main", 100, 50, {}};
        return dialog;
    }
    int exits = 0;
};

// With focus on a frame button, Ctrl+W closes an unchanged editor. After a change, Ctrl+Q prompts:
// Cancel keeps both the editor and the parent, and No closes the editor and then sends exactly one
// Exit.
TEST_F(AleFrameTest, CtrlWOnAFrameButtonClosesAndCtrlQAsksBeforeExit)
{
    const int adams = AddEmployee("Ann", "Adams");
    ExitRecorder mainWindow;
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // Focus is on a frame button. On a page box, Ctrl+W undoes that box's edit instead, as the
        // general page test shows.
        run.Target()->SetFocus(IDCANCEL);
        run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_W)); // unchanged: closes
    });
    {
        RecipientALEFrame frame(&mainWindow);
        EXPECT_EQ(frame.DoModal(), kAleEditorResult);
    }
    script.Then([&](ModalRun& run) {
        run.Click(kAleVoid);
        run.Target()->SetFocus(kAleNextEmployee);
        run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Q)); // Cancel: no exit
        EXPECT_EQ(mainWindow.exits, 0);
        EXPECT_TRUE(run.Window().isVisible());
        run.PressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Q)); // No: closes, then exit
    });
    script.Then(AnswerCancel);
    script.Then(AnswerNo);
    {
        RecipientALEFrame frame(&mainWindow);
        EXPECT_EQ(frame.DoModal(), kAleEditorResult);
    }
    // Adams is still unvoided because the answer was No.
    EXPECT_EQ(mainWindow.exits, 1);
    EXPECT_FALSE(Stored(adams).getVoided());
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(AleFrameTest, InstructionsPageShowsItsTextAndOpensTheIrsInstructions)
{
    // A fake xdg-open, put first on PATH, writes its argument count and first argument to record.
    // This lets the test see what the link launched.
    const std::filesystem::path bin = folder_ / "bin";
    const std::filesystem::path record = folder_ / "opened.txt";
    std::filesystem::create_directories(bin);
    {
        std::ofstream opener(bin / "xdg-open");
        // The script writes to a .part file and then renames it, so the wait loop below never
        // opens a half-written record.
        opener << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    // owner_all includes execute permission, which the shell needs to run the script.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The fixture's bin is put ahead of the old PATH so that this xdg-open is found first. The old
    // value is put back after both runs.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    const int adams = AddEmployee("Ann", "Adams");
    for (const bool newMode : {true, false}) {
        newMode ? OpenForNew() : OpenForUpdate(adams);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            RecipientALEFrame& frame = FrameOf(run);
            // Both modes open on tab 0, the Instructions page.
            EXPECT_EQ(frame.GetCurSel(kAleTabs), 0);
            EXPECT_EQ(frame.CurrentPage(), &frame.InstructionsPage());
            RecipientALEOfferCovarage& page = frame.InstructionsPage();
            EXPECT_TRUE(page.Window()->isVisible());
            EXPECT_FALSE(frame.GeneralPage().Window()->isVisible());
            EXPECT_EQ(page.GetText(kAleInstructionsText).size(), 809);
            EXPECT_EQ(page.GetText(kAleInstructionsLinkCaption), kAleInstructionsLinkText);
            EXPECT_TRUE(run.SavePng(EditorPng(newMode ? "instructions_new" : "instructions_existing")));
            if (!newMode) {
                // Only the stored-employee run clicks the link, so the record should hold a single
                // launch.
                EXPECT_TRUE(lw::ui::testing::Click(page, kAleInstructionsLink));
            }
            // Choosing tab 2 shows the covered page and hides the instructions.
            run.Select(kAleTabs, 2);
            EXPECT_EQ(frame.CurrentPage(), &frame.CoveredPage());
            EXPECT_FALSE(page.Window()->isVisible());
            run.End(IDCANCEL);
        });
        RecipientALEFrame frame;
        frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
    setenv("PATH", path.c_str(), 1);
    // The opener may finish after the click returns. Waiting up to 100 times 50 ms gives it 5
    // seconds.
    for (int wait = 0; wait < 100 && !std::filesystem::exists(record); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream opened(record);
    std::string line;
    std::getline(opened, line);
    // "1|" means one argument was passed, and it is the instructions address.
    EXPECT_EQ(line, std::string("1|") + kAleInstructionsAddress);
}

} // namespace
} // namespace lw::test
