#pragma once
// The main window's menu and accelerator keys, and the editors' menu that the
// four employer and employee editors and the e-file dialog load. The editors
// run with the main window as their owner: a command of the editors' menu
// that an editor does not handle reaches the main window, whose Edit and
// Window handlers act on the focused control or the active window.

#include "platform/ui/dialog_template.h"

#include <vector>

namespace lw::command {

// File
inline constexpr int kNewEmployer = 32771;
inline constexpr int kImportEmployer = 32772;
inline constexpr int kImportEmployee = 32773;
inline constexpr int kImportPriorYear = 32774;
inline constexpr int kOpenDatabase = 32775;
inline constexpr int kDatabaseManager = 32776;
inline constexpr int kCloseDatabase = 32777;
inline constexpr int kEFile = 32778;
inline constexpr int kConvertGeneralToAle = 32779;
inline constexpr int kConvertAleToGeneral = 32780;
inline constexpr int kPrintEmployerForms = 32781;
inline constexpr int kPrintEmployeeForms = 32782;
inline constexpr int kExit = 32833;
// Edit (main window)
inline constexpr int kUndo = 32803;
inline constexpr int kRedo = 32804;
inline constexpr int kCut = 32786;
inline constexpr int kCopy = 32787;
inline constexpr int kPaste = 32788;
inline constexpr int kFind = 32827;
// View (both menus)
inline constexpr int kIncreaseFontSize = 32792;
inline constexpr int kDecreaseFontSize = 32841;
// Tools
inline constexpr int kAdmin = 32793;
inline constexpr int kBackupDatabase = 32794;
inline constexpr int kDownloadCloudBackup = 32818;
inline constexpr int kRestoreDatabase = 32808;
// Sort
inline constexpr int kSortEmployerAscending = 32796;
inline constexpr int kSortEmployerDescending = 32797;
inline constexpr int kSortEmployeesAscending = 32819;
inline constexpr int kSortEmployeesDescending = 32820;
// Help
inline constexpr int kAbout = 32814;
inline constexpr int kCheckForUpdates = 32800;
inline constexpr int kManual = 32799;
inline constexpr int kQuickStartGuide = 32810;
inline constexpr int kCloudBackupInstructions = 32815;
inline constexpr int kLicenseAgreement = 32816;
inline constexpr int kEFileRequirements = 32832;
// The editors' menu
inline constexpr int kEditorUndo = 32823;
inline constexpr int kEditorRedo = 32824;
inline constexpr int kEditorCut = 32822;
inline constexpr int kEditorCopy = 32821;
inline constexpr int kEditorPaste = 32826;
inline constexpr int kEditorFind = 32825;
inline constexpr int kWindowClose = 32807;
inline constexpr int kWindowCloseAll = 32838;
inline constexpr int kWindowMain = 32835;
// The Enter key of the accelerator table: bound to nothing.
inline constexpr int kEnterKey = 32839;

} // namespace lw::command

namespace lw {

// Menu 137 of the main window.
const std::vector<ui::MenuItem>& MainMenu();
// Menu 141 of the editors.
const std::vector<ui::MenuItem>& EditorMenu();
// Accelerator table 259: the main window's keys, which the editors' pages
// also turn into an undo of the focused control.
const std::vector<ui::Accelerator>& MainAccelerators();

} // namespace lw
