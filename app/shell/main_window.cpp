#include "app/shell/main_window.h"

#include "app/admin/update_prompts.h"
#include "app/common/program_icons.h"
#include "app/common/welcome_dialog.h"
#include "app/state/app_globals.h"
#include "app/state/help_links.h"
#include "app/state/menus.h"
#include "platform/ui/modal_run.h"

#include <QApplication>
#include <QKeyEvent>

namespace lw {

using ui::ControlKind;
using ui::DialogTemplate;
namespace style = ui::style;
namespace cmd = command;
using namespace main_window;

namespace {

std::string JoinItems()
{
    std::string items;
    for (const char* item : kStatusItems) {
        items += items.empty() ? "" : "\n";
        items += item;
    }
    return items;
}

const std::string kStatusBoxItems = JoinItems();

const DialogTemplate kMainWindowTemplate = {
    102,
    "Larchwell 1095 E-File 2022",
    570,
    346,
    {
        {kDatabaseButton, ControlKind::PushButton, "New Company", 210, 156, 135, 16, style::kDefault},
        {kEmployerList, ControlKind::ListBox, "", 16, 68, 532, 66, style::kBorder | style::kVScroll},
        {kFormType, ControlKind::DropDownList, "1094-B\n1094-C", 230, 52, 51, 30},
        {kEmployerFilterButton, ControlKind::PushButton, "Filter", 363, 49, 50, 16},
        {kEmployerFilter, ControlKind::Edit, "", 416, 50, 132, 15, style::kBorder},
        {kUpdateEmployer, ControlKind::PushButton, "Update Employer", 165, 137, 78, 16},
        {kNewEmployer, ControlKind::PushButton, "New Employer", 250, 137, 68, 16},
        {kDeleteEmployer, ControlKind::PushButton, "Delete Employer", 325, 137, 74, 16},
        {kEmployeeList, ControlKind::ListBox, "", 17, 195, 532, 91,
         style::kBorder | style::kVScroll | style::kExtendedSel},
        {kEmployeeFilterButton, ControlKind::PushButton, "Filter", 125, 175, 50, 16},
        {kEmployeeFilter, ControlKind::Edit, "", 179, 176, 260, 15, style::kBorder},
        {kStatus, ControlKind::DropDownList, kStatusBoxItems.c_str(), 468, 177, 79, 30},
        {kUpdateEmployee, ControlKind::PushButton, "Update Employee", 162, 290, 81, 14},
        {kNewEmployee, ControlKind::PushButton, "New Employee", 248, 290, 70, 14},
        {kDeleteEmployee, ControlKind::PushButton, "Delete Employee", 325, 290, 76, 14},
        {ui::kNoId, ControlKind::Icon, "271", 189, 7, 20, 20},
        {ui::kNoId, ControlKind::Static, "Employer", 17, 55, 34, 12},
        {kDatabaseLabel, ControlKind::Static, "Database:", 15, 313, 34, 8},
        {kPathLabel, ControlKind::Static, "Path:", 15, 328, 18, 8},
        {kDatabaseName, ControlKind::Static, "", 54, 314, 455, 8},
        {kDatabasePath, ControlKind::Static, "", 54, 328, 455, 8, style::kPathEllipsis},
        // Wide enough for counts of six digits on one line: a large
        // employer's total wrapped onto a second line that the box cuts off.
        {kEmployeeCount, ControlKind::Static, "", 18, 177, 104, 11},
    },
    ui::window_style::kSysMenu | ui::window_style::kSizing | ui::window_style::kMinMax,
};

enum class Notice { Command, Change, SelChange };

struct MessageEntry {
    Notice notice;
    int id;
    void (CLarchwell1095Dlg::*handler)();
};

// The window's message map. The help links, bound to one handler with their
// command, come from their own table.
const MessageEntry kMessageMap[] = {
    {Notice::Command, kNewEmployer, &CLarchwell1095Dlg::OnNewEmployerButton},
    {Notice::Command, kUpdateEmployer, &CLarchwell1095Dlg::OnUpdateEmployer},
    {Notice::Command, kDeleteEmployer, &CLarchwell1095Dlg::DoNothing}, // never enabled
    {Notice::Command, cmd::kNewEmployer, &CLarchwell1095Dlg::OnMenuNewEmployer},
    {Notice::Command, kNewEmployee, &CLarchwell1095Dlg::OnNewEmployee},
    {Notice::Command, cmd::kImportPriorYear, &CLarchwell1095Dlg::OnImportPriorYear},
    {Notice::Command, cmd::kDatabaseManager, &CLarchwell1095Dlg::OnDatabaseManager},
    {Notice::Command, cmd::kEFile, &CLarchwell1095Dlg::OnEFile},
    {Notice::Command, cmd::kImportEmployer, &CLarchwell1095Dlg::OnImportEmployer},
    {Notice::Command, cmd::kAdmin, &CLarchwell1095Dlg::OnAdmin},
    {Notice::Command, cmd::kImportEmployee, &CLarchwell1095Dlg::OnImportEmployee},
    {Notice::Command, cmd::kConvertGeneralToAle, &CLarchwell1095Dlg::OnConvertGeneralToAle},
    {Notice::Command, cmd::kConvertAleToGeneral, &CLarchwell1095Dlg::OnConvertAleToGeneral},
    {Notice::Command, cmd::kPrintEmployerForms, &CLarchwell1095Dlg::OnPrintEmployerForms},
    {Notice::Command, cmd::kPrintEmployeeForms, &CLarchwell1095Dlg::OnPrintEmployeeForms},
    {Notice::Command, cmd::kBackupDatabase, &CLarchwell1095Dlg::OnBackupDatabase},
    {Notice::Command, cmd::kRestoreDatabase, &CLarchwell1095Dlg::OnRestoreDatabase},
    {Notice::Command, cmd::kAbout, &CLarchwell1095Dlg::OnAbout},
    {Notice::Command, kDeleteEmployee, &CLarchwell1095Dlg::OnDeleteEmployee},
    {Notice::Command, kDatabaseButton, &CLarchwell1095Dlg::OnDatabaseButton},
    {Notice::Command, cmd::kOpenDatabase, &CLarchwell1095Dlg::OnOpenDatabase},
    {Notice::Command, cmd::kCloseDatabase, &CLarchwell1095Dlg::OnCloseDatabase},
    {Notice::SelChange, kEmployerList, &CLarchwell1095Dlg::OnSelchangeEmployerList},
    {Notice::SelChange, kEmployeeList, &CLarchwell1095Dlg::OnSelchangeEmployeeList},
    {Notice::Command, kUpdateEmployee, &CLarchwell1095Dlg::OnUpdateEmployee},
    {Notice::SelChange, kFormType, &CLarchwell1095Dlg::OnSelchangeFormType},
    {Notice::Command, kEmployerFilterButton, &CLarchwell1095Dlg::DoNothing}, // never enabled
    {Notice::Command, kEmployeeFilterButton, &CLarchwell1095Dlg::OnFilterEmployees},
    {Notice::Command, cmd::kSortEmployerAscending, &CLarchwell1095Dlg::OnSortEmployerAscending},
    {Notice::Command, cmd::kSortEmployerDescending, &CLarchwell1095Dlg::OnSortEmployerDescending},
    {Notice::Command, cmd::kSortEmployeesAscending, &CLarchwell1095Dlg::OnSortEmployeesAscending},
    {Notice::Command, cmd::kSortEmployeesDescending, &CLarchwell1095Dlg::OnSortEmployeesDescending},
    {Notice::Command, cmd::kCheckForUpdates, &CLarchwell1095Dlg::OnCheckForUpdates},
    {Notice::Command, cmd::kUndo, &CLarchwell1095Dlg::OnUndo},
    {Notice::Command, cmd::kCut, &CLarchwell1095Dlg::OnCut},
    {Notice::Command, cmd::kCopy, &CLarchwell1095Dlg::OnCopy},
    {Notice::Command, cmd::kEditorCopy, &CLarchwell1095Dlg::OnCopy},
    {Notice::Command, cmd::kPaste, &CLarchwell1095Dlg::OnPaste},
    {Notice::Command, cmd::kEditorPaste, &CLarchwell1095Dlg::OnPaste},
    {Notice::Command, cmd::kEditorCut, &CLarchwell1095Dlg::OnCut},
    {Notice::Command, cmd::kEditorUndo, &CLarchwell1095Dlg::OnUndo},
    // Redo undoes the undo of an edit, which has one level.
    {Notice::Command, cmd::kRedo, &CLarchwell1095Dlg::OnUndo},
    {Notice::Command, cmd::kEditorRedo, &CLarchwell1095Dlg::OnUndo},
    {Notice::Command, cmd::kFind, &CLarchwell1095Dlg::DoNothing},
    {Notice::SelChange, kStatus, &CLarchwell1095Dlg::OnSelchangeStatus},
    {Notice::Command, cmd::kExit, &CLarchwell1095Dlg::OnExit},
    {Notice::Command, cmd::kWindowClose, &CLarchwell1095Dlg::OnCloseActiveWindow},
    {Notice::Command, cmd::kWindowCloseAll, &CLarchwell1095Dlg::OnCloseActiveWindow},
    {Notice::Command, cmd::kIncreaseFontSize, &CLarchwell1095Dlg::DoNothing},
    {Notice::Change, kEmployerFilter, &CLarchwell1095Dlg::OnChangeEmployerFilter},
    {Notice::Change, kEmployeeFilter, &CLarchwell1095Dlg::OnChangeEmployeeFilter},
    {Notice::Command, cmd::kDownloadCloudBackup, &CLarchwell1095Dlg::OnDownloadCloudBackup},
    {Notice::Command, cmd::kWindowMain, &CLarchwell1095Dlg::DoNothing},
    {Notice::Command, cmd::kDecreaseFontSize, &CLarchwell1095Dlg::DoNothing},
    // Enter, and the Find item of the editors' menu, do nothing.
    {Notice::Command, cmd::kEnterKey, &CLarchwell1095Dlg::DoNothing},
    {Notice::Command, cmd::kEditorFind, &CLarchwell1095Dlg::DoNothing},
};

} // namespace

CLarchwell1095Dlg::CLarchwell1095Dlg() : Dialog(kMainWindowTemplate)
{
    InstallProgramIcons();
    BindMessageMap();
}

CLarchwell1095Dlg::~CLarchwell1095Dlg() = default;

void CLarchwell1095Dlg::BindMessageMap()
{
    for (const MessageEntry& entry : kMessageMap) {
        Handler handler = [this, member = entry.handler] { (this->*member)(); };
        switch (entry.notice) {
        case Notice::Command:
            OnCommand(entry.id, std::move(handler));
            break;
        case Notice::Change:
            OnChange(entry.id, std::move(handler));
            break;
        case Notice::SelChange:
            OnSelChange(entry.id, std::move(handler));
            break;
        }
    }
    for (const HelpLink& link : HelpLinks()) {
        OnCommand(link.command, [this, command = link.command] { OnHelpLink(command); });
    }
}

bool CLarchwell1095Dlg::OnInitDialog()
{
    LoadAccelerators(MainAccelerators());
    SetMenu(MainMenu());
    SetCurSel(kFormType, 0);
    SetCurSel(kStatus, 0);
    statusFilter = 0;
    SetCaption(QString::fromUtf8(kWindowCaption));
    SetProgramWindowIcon(*this);
    employerFilterEdit = Control(kEmployerFilter);
    employeeFilterEdit = Control(kEmployeeFilter);
    formTypeChangeQuiet = false;
    currentCompanyPK = -1;
    RefreshMainWindow();
    RefreshControlState(*this);
    SetDefaultButton(kDatabaseButton);
    if (CheckForUpdatesAtStart()) {
        return false;
    }
    WelcomeDialog information;
    information.showImportantInformation = true;
    information.DoModal();
    return true;
}

// --- edit and window commands ------------------------------------------------

void CLarchwell1095Dlg::OnUndo()
{
    EditFocused(ui::EditAction::Undo);
}

void CLarchwell1095Dlg::OnCut()
{
    EditFocused(ui::EditAction::Cut);
}

void CLarchwell1095Dlg::OnCopy()
{
    EditFocused(ui::EditAction::Copy);
}

void CLarchwell1095Dlg::OnPaste()
{
    EditFocused(ui::EditAction::Paste);
}

// The window in front: an editor the main window owns, or the main window.
void CLarchwell1095Dlg::OnCloseActiveWindow()
{
    QWidget* active = QApplication::activeModalWidget();
    if (active == nullptr) {
        active = QApplication::activeWindow();
    }
    if (active != nullptr) {
        active->close();
    }
}

void CLarchwell1095Dlg::OnExit()
{
    CloseDatabase(true, true);
    EndDialog(kExitResult);
}

namespace {

// An Escape that reaches the main window within this time after a box
// closed, or after the Escape before it, was meant for the box: a second
// quick press, or one typed while the box was still to come, ends no
// program. Longer than the usual wait before a held key repeats (a half to
// two thirds of a second), since its first repeat is not always marked.
constexpr long long kEscapeForBoxMs = 1000;

bool Within(long long sinceMs)
{
    return sinceMs >= 0 && sinceMs < kEscapeForBoxMs;
}

// Whether an Escape the main window gets belongs to a box rather than to
// the window: held down (a repeat, which the window system does not always
// mark as one), typed while a command works or within the moment after a
// box closed.
bool EscapeMeantForBox(const QKeyEvent& key)
{
    return key.isAutoRepeat() || ui::Dialog::CommandUnderWay() || Within(ui::Dialog::SinceSameKeyPressed()) ||
           Within(ui::SinceModalRunEnded());
}

} // namespace

bool CLarchwell1095Dlg::PreTranslateKey(QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier && EscapeMeantForBox(key)) {
        return true;
    }
    return Dialog::PreTranslateKey(key);
}

// The close box and Escape end the run as Cancel, then close the database
// with its automatic backup: no way out skips the backup.
void CLarchwell1095Dlg::OnCancel()
{
    Dialog::OnCancel();
    CloseDatabase(true, true);
}

} // namespace lw
