// The enable rules of the main window: which buttons, boxes and menu items
// may be used while a company database is open, and while none is.
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"

namespace lw {

namespace {

using namespace main_window;
namespace cmd = command;

// Counts of the family chosen in the form-type box; -1 for no choice.
int EmployerCount(int family)
{
    switch (family) {
    case 0:
        return companyGENFacade.GetCompanyListCount();
    case 1:
        return companyALEFacade.GetCompanyListCount();
    default:
        return -1;
    }
}

// Counts the employees of the employer with `employerKey` in the chosen family; any family other
// than 0 or 1 gives -1, like EmployerCount.
int EmployeeCount(int family, int employerKey)
{
    switch (family) {
    case 0:
        return recipientGENFacade.GetRecipientListCount(employerKey);
    case 1:
        return recipientALEFacade.GetRecipientListCount(employerKey);
    default:
        return -1;
    }
}

// Empties both the stored filter text and the edit box, so the text the queries filter on and the
// text shown stay the same.
void EmptyEmployerFilter(CLarchwell1095Dlg& window)
{
    window.employerFilterText.clear();
    window.SetText(kEmployerFilter, QString());
}

void EmptyEmployeeFilter(CLarchwell1095Dlg& window)
{
    window.employeeFilterText.clear();
    window.SetText(kEmployeeFilter, QString());
}

void EnableMenuItems(CLarchwell1095Dlg& window, std::initializer_list<int> commands, bool enabled)
{
    for (int id : commands) {
        window.EnableMenuItem(id, enabled);
    }
}

void CheckSortItems(CLarchwell1095Dlg& window)
{
    // Checks only the item of each list's current direction; this call unchecks neither opposite
    // item.
    window.CheckMenuItem(window.employerSortDescending == 0 ? cmd::kSortEmployerAscending
                                                            : cmd::kSortEmployerDescending,
                         true);
    window.CheckMenuItem(window.employeeSortDescending == 0 ? cmd::kSortEmployeesAscending
                                                            : cmd::kSortEmployeesDescending,
                         true);
}

void ApplyOpenRules(CLarchwell1095Dlg& window)
{
    window.SetText(kDatabaseButton, QStringLiteral("Open Database"));
    window.Enable(kDatabaseButton, false);
    // The employer buttons follow the selected employer row, and the employee buttons follow how
    // many employee rows are selected.
    window.UpdateEmployerButtons(window.GetCurSel(kEmployerList));
    window.UpdateEmployeeButtons(window.GetSelCount(kEmployeeList));
    window.Enable(kFormType, true);
    window.Enable(kStatus, true);

    const int family = window.GetCurSel(kFormType);
    {
        // Counts that gave up on a file another program holds are no counts
        // of none: the filters keep their text.
        const HeldFileWatch held;
        const int employers = EmployerCount(family);
        // Employees are counted only when the family has an employer. For example, with no family
        // chosen, `employers` is -1 and `employees` is 0, so both filters are emptied unless the
        // file was held.
        const int employees = employers > 0 ? EmployeeCount(family, currentCompanyPK) : 0;
        if (!held.Held() && employers <= 0) {
            EmptyEmployerFilter(window);
        }
        if (!held.Held() && employees <= 0) {
            EmptyEmployeeFilter(window);
        }
    }
    // While a database is open, the employer filter button stays disabled and the employee filter
    // button is usable.
    window.Enable(kEmployerFilterButton, false);
    window.Enable(kEmployeeFilterButton, true);

    EnableMenuItems(window, {cmd::kImportEmployer, cmd::kCloseDatabase}, true);
    // Enables the employer commands here, but the call at the end of this routine sets their final
    // state from the employer selection.
    EnableEmployerCommands(window, true);
    window.EnableMenuItem(cmd::kOpenDatabase, false);
    EnableMenuItems(window, {cmd::kAdmin, cmd::kBackupDatabase}, true);

    CheckSortItems(window);
    // The employer sort items stay disabled even while open; only the employee order can be
    // changed.
    EnableMenuItems(window, {cmd::kSortEmployerAscending, cmd::kSortEmployerDescending}, false);
    EnableMenuItems(window, {cmd::kSortEmployeesAscending, cmd::kSortEmployeesDescending}, true);

    // A row counts as chosen only when the list has rows and one is selected; GetCurSel below 0
    // means none.
    const bool employerChosen = window.GetCount(kEmployerList) > 0 && window.GetCurSel(kEmployerList) >= 0;
    EnableEmployerCommands(window, employerChosen);
}

void ApplyClosedRules(CLarchwell1095Dlg& window)
{
    window.Enable(kDatabaseButton, true);
    // With no database open, every employer and employee button, both filter buttons and both
    // boxes are disabled.
    for (int id : {kNewEmployer, kUpdateEmployer, kDeleteEmployer, kDeleteEmployee, kUpdateEmployee,
                   kNewEmployee, kEmployerFilterButton, kEmployeeFilterButton, kFormType, kStatus}) {
        window.Enable(id, false);
    }
    window.employerFilterText.clear();
    window.employeeFilterText.clear();
    // The employer filter keeps its text while disabled; the employee
    // filter is emptied and stays usable.
    window.Enable(kEmployerFilter, false);
    window.SetText(kEmployeeFilter, QString());

    // Print Employee Forms is disabled only here; this routine's open branch leaves it as it was.
    EnableMenuItems(
        window, {cmd::kCloseDatabase, cmd::kPrintEmployeeForms, cmd::kAdmin, cmd::kBackupDatabase}, false);
    EnableEmployerCommands(window, false);
    window.EnableMenuItem(cmd::kOpenDatabase, true);

    CheckSortItems(window);
    // Every sort item is disabled, although CheckSortItems still marks the current directions.
    EnableMenuItems(window,
                    {cmd::kSortEmployerAscending, cmd::kSortEmployerDescending, cmd::kSortEmployeesAscending,
                     cmd::kSortEmployeesDescending},
                    false);
}

} // namespace

void EnableEmployerCommands(CLarchwell1095Dlg& window, bool enabled)
{
    EnableMenuItems(window,
                    {cmd::kImportEmployee, cmd::kEFile, cmd::kConvertGeneralToAle, cmd::kConvertAleToGeneral,
                     cmd::kPrintEmployerForms},
                    enabled);
    // This runs after the group is enabled, so a test-file database always ends with employer
    // forms disabled. When the group is disabled, nothing needs overriding.
    if (enabled && testFileDatabase != 0) {
        window.EnableMenuItem(cmd::kPrintEmployerForms, false);
    }
}

void RefreshControlState(CLarchwell1095Dlg& window)
{
    // A nonzero answer from isreadycom picks the open rules; zero picks the closed rules.
    if (createDatabaseFacade.isreadycom() != 0) {
        ApplyOpenRules(window);
    } else {
        ApplyClosedRules(window);
    }
    // The cloud-backup menu is updated after either set of rules, whether or not a database is
    // open.
    window.UpdateCloudBackupMenu();
}

} // namespace lw
