#pragma once
// What the main window and the two employee editors share: the modes the
// editor opens in, the keys it reports back, and each editor's own change and
// validity state.

#include "app/common/error_dialog.h"
#include "library/records/records.h"
#include "platform/ui/dialog_template.h"

#include <vector>

// --- set by the main window's New and Update Employee, read and written by the editors ---
extern int newEmployeeMode;         // 1: the editor was opened for a new employee
extern int employeeEditMode;        // 1: a stored employee is shown (Add sets it too)
extern unsigned char employeeSaved; // set while a stored employee is shown and after Add
extern int employeeToOpen;          // the key the editor opens in edit mode
extern int savedEmployeeKey;        // the key Update stored; -1 before

// --- kept by the main window --------------------------------------------------
extern int statusFilter; // index of the employee status list, 0 "All Status"
extern std::vector<CompanyALEInfo> selectedALEEmployers;
extern std::vector<CompanyGENInfo> selectedGENEmployers;

// --- the records the editors work on ------------------------------------------
extern RecipientALEInfo currentALEEmployee;
extern RecipientGENInfo currentGENEmployee;

namespace lw {

// The editors' own validation lists, built on first use: their template lives
// in another source file, whose globals may not exist yet while this file's
// are built.
FormErrorDialog& AleEmployeeErrorList();
FormErrorDialog& GenEmployeeErrorList();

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

extern EmployeeEditorState aleEmployeeEditor; // Form 1095-C: 142 validity bytes
extern EmployeeEditorState genEmployeeEditor; // Form 1095-B: 102 validity bytes

// Commands of the accelerator table the editors and their pages load.
inline constexpr int kCommandFind = 32827;
inline constexpr int kCommandRedoKey = 32804;
inline constexpr int kCommandExit = 32833;
inline constexpr int kCommandClose = 32807;
inline constexpr int kCommandCloseAll = 32838;
inline constexpr int kCommandEnter = 32839;

// The main window's accelerator table, which every editor and page loads.
const std::vector<lw::ui::Accelerator>& EmployeeEditorAccelerators();

} // namespace lw
