#pragma once
// What the main window and the two employee editors share besides the
// program's globals: the modes the editor opens in, the keys it reports back,
// and each editor's own change and validity state.

#include "app/state/app_globals.h"
#include "platform/ui/dialog_template.h"

#include <vector>

// --- set by the main window's New and Update Employee, read and written by the editors ---
extern int newEmployeeMode;         // 1: the editor was opened for a new employee
extern int employeeEditMode;        // 1: a stored employee is shown (Add sets it too)
extern unsigned char employeeSaved; // set while a stored employee is shown and after Add
extern int savedEmployeeKey;        // the key Update stored; -1 before

namespace lw {

// One editor's change tracking and validity bytes, read by the frame and all
// of its pages.
struct EmployeeEditorState {
    explicit EmployeeEditorState(int validityBytes) : fieldValidity(validityBytes, 1) {}

    unsigned char recipientModified = 0; // an unsaved change of a stored employee
    int enterMeansUpdate = 0;            // 1: Enter runs Update; -1: it does not
    int updateButtonEnabled = 0;         // 1 once Update was enabled after a change
    int NewEmployeeCompanyKey = 0;       // the employer key Add stores in a new employee
    // Input typed into a new employee before its first Add. Closing asks before
    // dropping it.
    bool newEmployeeInput = false;
    std::vector<unsigned char> fieldValidity; // 1 = valid
};

extern EmployeeEditorState aleEmployeeEditor; // Form 1095-C: kAleValidityBytes validity bytes
extern EmployeeEditorState genEmployeeEditor; // Form 1095-B: kGenRecipientValidityBytes validity bytes

} // namespace lw
