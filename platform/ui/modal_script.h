#pragma once
// The test side of RunModal: a script of steps that play the user in the
// modal runs to come, and helpers that give input the way a user does, so
// that the same handlers run as with keyboard and mouse.
//
//     lw::ui::testing::ModalScript script;
//     script.Answer(lw::ui::IDOK);             // the next box: press OK
//     script.Then([](auto& run) { run.Type(2465, "Acme"); run.Click(2287); });
//     ... code that runs two modal dialogs ...
//     EXPECT_TRUE(script.Problems().empty());
//
// A modal run that finds no step left ends at once with Cancel and is noted
// as a problem; so is a step that leaves its window open. A script that ends
// with steps it never ran (a window the test scripted never showed) is
// reported to the hook the tests install (SetUnrunStepsReport), which fails
// the test.

#include "platform/ui/dialog.h"
#include "platform/ui/modal_run.h"

#include <QDialog>
#include <QKeyCombination>
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lw::ui::testing {

// --- input as the user gives it (handlers run) ----------------------------
// Clicks a button, check box, radio button or link; false when it is
// missing, disabled or hidden.
bool Click(Dialog& dialog, int id);
// Focuses the edit and types the text key by key (typing limit, change
// handler and key hook apply). `replace` selects the old text first.
void Type(Dialog& dialog, int id, const QString& text, bool replace = false);
// Presses a key on the focused control of the window (or the window itself).
void PressKey(QWidget& window, QKeyCombination keys);
void PressKey(Dialog& dialog, QKeyCombination keys);
// Chooses a row of a list, combo or tab control with the mouse.
bool Select(Dialog& dialog, int id, int row);
// Control-clicks each row of an extended-selection list after clicking the first.
bool SelectRows(Dialog& dialog, int id, const std::vector<int>& rows);
// Presses and releases the left mouse button over a row of a list box, as a
// click gives it: the list's own mouse handling (and any filter on it) runs.
bool ClickRow(Dialog& dialog, int id, int row);
// A left double click on a row, as the mouse gives it.
bool DoubleClickRow(Dialog& dialog, int id, int row);

// One modal run as a step sees it.
class ModalRun {
public:
    ModalRun(QDialog& window, Dialog* dialog) : window_(window), dialog_(dialog) {}
    QDialog& Window() const { return window_; }
    Dialog* Target() const { return dialog_; } // null for windows not built on Dialog
    QString Caption() const { return window_.windowTitle(); }

    bool Click(int id);
    void Type(int id, const QString& text, bool replace = false);
    void PressKey(QKeyCombination keys);
    bool Select(int id, int row);
    QString Text(int id) const;
    bool IsVisible(int id) const;
    bool SavePng(const QString& path);
    // Ends the run with the code: Cancel's handler for 2 on a Dialog, else done().
    void End(int code);

private:
    QDialog& window_;
    Dialog* dialog_;
};

class ModalScript : public lw::ui::detail::ModalRunner {
public:
    using Step = std::function<void(ModalRun&)>;

    ModalScript();
    ~ModalScript() override;
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(Step step);
    // A step for a window that may or may not show, which a probe of what a
    // program does need not assert (a check that lists a value or takes it
    // silently): left unrun, it is no fault of the script.
    ModalScript& ThenIfShown(Step step);
    // Presses the button of the next dialog.
    ModalScript& Answer(int buttonId);
    ModalScript& Press(QKeyCombination keys);
    // Types each text over its edit, then presses the button.
    ModalScript& FillAndAccept(std::vector<std::pair<int, QString>> fields, int buttonId = IDOK);
    // For file dialogs: chooses the file and accepts.
    ModalScript& ChooseFile(const QString& path);
    // Closes the next window as Cancel or Escape would.
    ModalScript& Dismiss();

    std::size_t Pending() const { return steps_.size(); }
    // Called as a script ends with steps left, with a text that says how
    // many and which windows did run; null (the default) calls nothing.
    using UnrunStepsReport = void (*)(const std::string& text);
    static void SetUnrunStepsReport(UnrunStepsReport report);
    const std::vector<QString>& Captions() const { return captions_; }
    const std::vector<std::string>& Problems() const { return problems_; }

    int Run(QDialog& window) override;

private:
    lw::ui::detail::ModalRunner* previous_;
    std::deque<Step> steps_;
    std::deque<bool> optional_; // beside steps_: whether the step may be left unrun
    std::vector<QString> captions_;
    std::vector<std::string> problems_;
};

} // namespace lw::ui::testing
