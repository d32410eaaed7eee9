#pragma once
// The state the two employer editors share with each other and with the main
// window. The record being edited (currentALEEmployer), the selected employer
// (currentCompanyPK) and the two error lists are the program's globals in
// app/shell.

#include <array>

namespace lw {

// Validity bytes of a Form 1094-C employer, 1 = valid.
inline constexpr int kAleEmployerValidityBytes = 129;
using AleEmployerValidity = std::array<unsigned char, kAleEmployerValidityBytes>;

// The one failed check that stops a save in both editors: the name is missing.
inline constexpr const char* kEmployerNameMessage = "\n\n\n               You must enter a Employer's Name "
                                                    "between 1 and 30 characters to save this employer.";
// What both editors say when the store refuses the employer.
inline constexpr const char* kEmployerStoreFailedText =
    "The employer could not be saved. Your changes are still in the editor.";
// What both editors say when the employer could not be read to open.
inline constexpr const char* kEmployerNotOpenedText = "The employer was not opened.";

} // namespace lw

// An unsaved change of the Form 1094-C employer.
extern unsigned char employerModified;
// 1: the employer editors check a stored employer as they open it and paint
// its failed fields red. Set whenever an employer editor closes; cleared when
// the program starts and before the New Employer dialog of a new database.
extern unsigned char employerRedMarking;
// 1 once Update Employer was enabled after a change; -1 when it is not.
extern int employerUpdateEnabled;
// The line 19 and line 21 boxes of the General Information page as last
// loaded, collected or clicked; the other pages follow them when shown.
extern int aleLine19State;
extern int aleLine21State;
// The Form 1094-C employer's validity bytes.
extern lw::AleEmployerValidity fieldValidity;
// An unsaved change of the Form 1094-B employer.
extern unsigned char genEmployerModified;
