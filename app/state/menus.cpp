#include "app/state/menus.h"

namespace lw {

using ui::Accelerator;
using ui::MenuItem;
namespace cmd = command;

const std::vector<MenuItem>& MainMenu()
{
    static const std::vector<MenuItem> menu = {
        {"&File",
         0,
         {
             {"New Employer", cmd::kNewEmployer},
             {"Import Employer", cmd::kImportEmployer},
             {"Import Employee", cmd::kImportEmployee},
             {"Import Prior Year", cmd::kImportPriorYear},
             {"Open Database", cmd::kOpenDatabase},
             {"Database Manager", cmd::kDatabaseManager},
             {"Close Database", cmd::kCloseDatabase},
             {nullptr},
             {"E File...", cmd::kEFile},
             {nullptr},
             {"Convert General to ALE", cmd::kConvertGeneralToAle},
             {"Convert ALE to General", cmd::kConvertAleToGeneral},
             {"Print Forms for Employer", cmd::kPrintEmployerForms},
             {"Print Forms for Employee", cmd::kPrintEmployeeForms},
             {nullptr},
             {"Exit\tCtrl+Q", cmd::kExit},
         }},
        {"&Edit",
         0,
         {
             {"Undo\tCtrl+Z", cmd::kUndo},
             {"Redo\tCtrl+Y", cmd::kRedo},
             {nullptr},
             {"Cut\tCtrl+X", cmd::kCut},
             {"Copy\tCtrl+C", cmd::kCopy},
             {"Paste\tCtrl+V", cmd::kPaste},
             {nullptr},
             {"Find...\tCtrl+F", cmd::kFind},
         }},
        {"&View",
         0,
         {
             {"Increase Font Size\tCtrl+=", cmd::kIncreaseFontSize},
             {"Decrease Font Size\tCtrl+-", cmd::kDecreaseFontSize},
         }},
        {"&Tools",
         0,
         {
             {"Admin", cmd::kAdmin},
             {nullptr},
             {"Backup Database", cmd::kBackupDatabase},
             {"Download Cloud Backup", cmd::kDownloadCloudBackup},
             {"Restore Database", cmd::kRestoreDatabase},
         }},
        {"&Sort",
         0,
         {
             {"Sort Employer Ascending", cmd::kSortEmployerAscending},
             {"Sort Employer Descending", cmd::kSortEmployerDescending},
             {nullptr},
             {"Sort Employees Ascending", cmd::kSortEmployeesAscending},
             {"Sort Employees Descending", cmd::kSortEmployeesDescending},
         }},
        {"&Help",
         0,
         {
             {"About Larchwell 1095", cmd::kAbout},
             {"Check For Updates", cmd::kCheckForUpdates},
             {nullptr},
             {"1095 Manual", cmd::kManual},
             {"Quick Start Guide", cmd::kQuickStartGuide},
             {"1095 Cloud Backup Instructions", cmd::kCloudBackupInstructions},
             {nullptr},
             {"License Agreement", cmd::kLicenseAgreement},
             {nullptr},
             {"1095 E-File Requirements", cmd::kEFileRequirements},
         }},
    };
    return menu;
}

const std::vector<MenuItem>& EditorMenu()
{
    static const std::vector<MenuItem> menu = {
        {"&Edit",
         0,
         {
             {"Undo\tCtrl+Z", cmd::kEditorUndo},
             {"Redo\tCtrl+Y", cmd::kEditorRedo},
             {"Cut\tCtrl+X", cmd::kEditorCut},
             {"Copy\tCtrl+C", cmd::kEditorCopy},
             {"Paste\tCtrl+V", cmd::kEditorPaste},
             {"Find...\tCtrl+F", cmd::kEditorFind},
         }},
        {"&View",
         0,
         {
             {"Increase Font Size\tCtrl+=", cmd::kIncreaseFontSize},
             {"Decrease Font Size\tCtrl+-", cmd::kIncreaseFontSize},
         }},
        {"&Window",
         0,
         {
             {"Close\tCtrl+W", cmd::kWindowClose},
             {"Close  All\tCtrl+Shift+W", cmd::kWindowCloseAll},
             {"Larchwell 1095 E-File 2022", cmd::kWindowMain},
         }},
    };
    return menu;
}

const std::vector<Accelerator>& MainAccelerators()
{
    static const std::vector<Accelerator> table = {
        {Qt::CTRL | Qt::Key_F, cmd::kFind},
        {Qt::CTRL | Qt::Key_Y, cmd::kRedo},
        {Qt::CTRL | Qt::Key_Q, cmd::kExit},
        {Qt::CTRL | Qt::Key_W, cmd::kWindowClose},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_W, cmd::kWindowCloseAll},
        // Enter on the main keyboard and on the keypad.
        {QKeyCombination(Qt::Key_Return), cmd::kEnterKey},
        {QKeyCombination(Qt::Key_Enter), cmd::kEnterKey},
    };
    return table;
}

} // namespace lw
