// Which employer the main window shows: the employer of the database just
// opened or just given its first employer, in its own family and selected, so
// that its employees are listed at once; and the New Employer button, which
// asks for the employer of an open database that has none.
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"

#include <algorithm>

namespace lw {

using namespace main_window;

namespace {

int EmployerCount(int family)
{
    return family == kAleFamily ? companyALEFacade.GetCompanyListCount()
                                : companyGENFacade.GetCompanyListCount();
}

// The keys of the employers the list of the family shows; a Form 1094-B list
// shows its first filer only.
std::vector<int> ListedEmployerKeys(const CLarchwell1095Dlg& window, int family)
{
    std::vector<int> keys;
    if (family == kAleFamily) {
        for (const CompanyALEInfo& employer :
             companyALEFacade.FillCompanyList(window.employerFilterText, window.employerSortDescending)) {
            keys.push_back(employer.getPK());
        }
    } else {
        const std::vector<CompanyGENInfo> filers =
            companyGENFacade.FillCompanyList(window.employerFilterText, window.employerSortDescending);
        if (!filers.empty()) {
            keys.push_back(filers.front().getPK());
        }
    }
    return keys;
}

// The catalogue entry of the open database, as the New Employer commands
// hand it on; the open file's own entry when the catalogue has none by its name.
DatabaseInfo OpenDatabaseEntry()
{
    const DatabaseInfo open = loginFacade.getinfopath();
    DatabaseInfo catalogued;
    std::string name = open.name;
    createDatabaseFacade.SelectdatabaseList_testfile_enb(catalogued, name);
    return catalogued.path == open.path ? catalogued : open;
}

} // namespace

bool OpenDatabaseLacksEmployer()
{
    return createDatabaseFacade.isreadycom() != 0 && EmployerCount(kGeneralFamily) == 0 &&
           EmployerCount(kAleFamily) == 0;
}

void CLarchwell1095Dlg::ChooseFamily(int family)
{
    SetCurSel(kFormType, family);
    formFamily = family;
    employeeFamily = family;
}

void CLarchwell1095Dlg::ShowEmployerOfOpenDatabase()
{
    int family = GetCurSel(kFormType) == kAleFamily ? kAleFamily : kGeneralFamily;
    const int other = family == kAleFamily ? kGeneralFamily : kAleFamily;
    if (EmployerCount(family) <= 0 && EmployerCount(other) > 0) {
        family = other;
    }
    ChooseFamily(family);
    const std::vector<int> keys = ListedEmployerKeys(*this, family);
    if (!keys.empty() && std::find(keys.begin(), keys.end(), currentCompanyPK) == keys.end()) {
        currentCompanyPK = keys.front();
    }
}

void CLarchwell1095Dlg::OnNewEmployerButton()
{
    if (OpenDatabaseLacksEmployer()) {
        const DatabaseInfo open = OpenDatabaseEntry();
        newCompanyFlag = 1;
        OpenCompanyDatabase(&open);
        newCompanyFlag = 0;
        ShowDatabaseCaption();
        RefreshControlState(*this);
    }
    EndButtonCommand(*this, kNewEmployer);
}

} // namespace lw
