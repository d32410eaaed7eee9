// The main window's lists: the employers of the open company database and the
// employees of the chosen employer, their filters, status filter and sort
// order, the selection they publish to the rest of the program, and what that
// selection enables. Every list keeps a map from its rows to record keys; a
// selection is restored by key after each refill.
#include "app/admin/cloud_backup.h"
#include "app/common/validators.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "app/state/company_search.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"
#include "library/interface/content_stamp.h"

#include <QFont>
#include <QWidget>
#include <unordered_map>

namespace lw {

using namespace main_window;
namespace cmd = command;

namespace {

constexpr int kGeneral = 0;
constexpr int kAle = 1;

QString Trimmed(const std::string& text)
{
    QString copy = QString::fromStdString(text);
    return TrimTrailingSpaces(copy);
}

// A list's reads that gave up on a file another program holds: the list
// keeps what it showed (a read that failed is no list of none), and the
// clerk is told why.
bool ListReadHeld(const HeldFileWatch& watch)
{
    return SaidFileHeld(watch, QString::fromUtf8(kWindowCaption),
                        QStringLiteral("The list was not read again; it shows what it showed before."));
}

// The filter edits' typeface, made once and shared by both edits.
const QFont& FilterFont()
{
    static const QFont font = ui::MakeFont(QStringLiteral("Courier New"), 8);
    return font;
}

template <class Record>
void AppendWithKey(const std::vector<Record>& listed, int key, std::vector<Record>& selected)
{
    for (const Record& record : listed) {
        if (record.getPK() == key) {
            selected.push_back(record);
        }
    }
}

// Rows of the listed employees, top to bottom; the map gets (key, family, row) for each.
void AddEmployeeRows(CLarchwell1095Dlg& window, int family)
{
    const std::vector<RecipientListEntry>& entries = window.listedEmployees;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const RecipientListEntry& entry : entries) {
        texts.append(EmployeeRowText(entry.lastName, entry.firstName, entry.middleName));
    }
    int row = window.AddStrings(kEmployeeList, texts);
    window.employeeRowMap.reserve(entries.size());
    for (const RecipientListEntry& entry : entries) {
        window.employeeRowMap.push_back({entry.pk, family, row++});
    }
}

// The listed rows of the entries' keys. The entries come top row first, so
// while the list keeps its order each key is found past the row of the one
// before; from the first key found out of that order (a row filtered out,
// the order turned) on, the rows are found through a map of every key. Either
// way the walk costs a step or two per row.
std::vector<int> ListedRows(const std::vector<ListRowKey>& rowMap,
                            const std::vector<RecipientListEntry>& selected)
{
    std::vector<int> rows;
    rows.reserve(selected.size());
    std::size_t next = 0;
    std::unordered_map<int, int> rowOf;
    for (const RecipientListEntry& entry : selected) {
        if (rowOf.empty()) {
            while (next < rowMap.size() && rowMap[next].key != entry.pk) {
                ++next;
            }
            if (next < rowMap.size()) {
                rows.push_back(rowMap[next++].row);
                continue;
            }
            rowOf.reserve(rowMap.size());
            for (const ListRowKey& listed : rowMap) {
                rowOf.emplace(listed.key, listed.row);
            }
        }
        if (const auto found = rowOf.find(entry.pk); found != rowOf.end()) {
            rows.push_back(found->second);
        }
    }
    return rows;
}

// Marks the rows of the highlighted employees that are listed again, all in
// one step: a row at a time, the list would merge each into the selection so
// far. Rows still highlighted (a delete cancelled) are cleared first, for the
// same reason: Qt compares a new selection with the one it replaces range by
// range.
void SelectListed(CLarchwell1095Dlg& window, const std::vector<RecipientListEntry>& selected)
{
    window.SetSel(kEmployeeList, -1, false);
    window.SetSelItems(kEmployeeList, ListedRows(window.employeeRowMap, selected));
}

// Publishes the keys and names of the highlighted rows, written over those
// published before.
template <class Record>
void CollectRows(const std::vector<int>& rows, const std::vector<ListRowKey>& rowMap,
                 const std::vector<RecipientListEntry>& listed, HighlightedEmployees<Record>& selected)
{
    std::vector<RecipientListEntry>& entries = selected.EntriesToWrite();
    entries.reserve(rows.size());
    std::size_t published = 0;
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(rowMap.size())) {
            continue;
        }
        const int key = rowMap[row].key;
        employeeToOpen = key;
        // Row i shows listed record i.
        if (row < static_cast<int>(listed.size()) && listed[row].pk == key) {
            selectedRecipientKeys.push_back(key);
            if (published == entries.size()) {
                entries.push_back(listed[row]);
            } else {
                entries[published] = listed[row];
            }
            ++published;
        }
    }
    entries.resize(published);
}

// Employers of the family chosen in the form-type box; 0 when none is chosen.
int EmployersOfChosenFamily(const CLarchwell1095Dlg& window)
{
    switch (window.GetCurSel(kFormType)) {
    case kGeneral:
        return companyGENFacade.GetCompanyListCount();
    case kAle:
        return companyALEFacade.GetCompanyListCount();
    default:
        return 0;
    }
}

void DisableEmployeeCommands(CLarchwell1095Dlg& window)
{
    window.Enable(kDeleteEmployee, false);
    window.Enable(kUpdateEmployee, false);
    window.EnableMenuItem(cmd::kPrintEmployeeForms, false);
}

// The list keeps its picture while it is refilled.
class NoRedraw {
public:
    NoRedraw(const CLarchwell1095Dlg& window, int id) : list_(window.Control(id))
    {
        if (list_ != nullptr) {
            list_->setUpdatesEnabled(false);
        }
    }
    ~NoRedraw()
    {
        if (list_ != nullptr) {
            list_->setUpdatesEnabled(true);
        }
    }
    NoRedraw(const NoRedraw&) = delete;
    NoRedraw& operator=(const NoRedraw&) = delete;

private:
    QWidget* list_;
};

} // namespace

void ReadTestFileMark()
{
    DatabaseInfo entry;
    std::string name = createDatabaseFacade.getname();
    createDatabaseFacade.SelectdatabaseList_testfile_enb(entry, name);
    testFileDatabase = entry.testFile == 1 ? 1 : 0;
}

// --- row and line texts --------------------------------------------------------

QString EmployerRowText(const std::string& name)
{
    return Trimmed(name);
}

QString EmployeeRowText(const std::string& lastName, const std::string& firstName,
                        const std::string& middleName)
{
    QString row = Trimmed(lastName);
    if (!firstName.empty()) {
        row += QStringLiteral(", ") + Trimmed(firstName);
    }
    if (!middleName.empty()) {
        row += QStringLiteral(" ") + Trimmed(middleName);
    }
    return row;
}

QString EmployeeCountText(qint64 listed, qint64 total)
{
    return QStringLiteral("  Employees  ") + Int64ToString(listed) + QStringLiteral(" of ") +
           Int64ToString(total);
}

QString DatabaseNameLine(const std::string& name, int year)
{
    return QString::fromStdString(name + " - 1095 Year " + IntToString(year));
}

QString DatabasePathLine(const std::string& path)
{
    // The line draws a long path cut in its middle, so it always ends with
    // the file name; a "..." after it would stand for nothing left out.
    return QString::fromStdString(path);
}

// --- the window's state and database lines ----------------------------------------

void CLarchwell1095Dlg::RefreshMainWindow()
{
    UpdateCloudBackupMenu();
    ShowDatabaseCaption();
    ReopenRecentDatabase();
    UpdateEmployerButtons(GetCurSel(kEmployerList));
    UpdateEmployeeButtons(GetSelCount(kEmployeeList));
}

void CLarchwell1095Dlg::UpdateCloudBackupMenu()
{
    // Without a service, stored details from another setup lead nowhere.
    const QString unavailable = CloudServiceLine();
    SetMenuItemTip(cmd::kDownloadCloudBackup, unavailable);
    if (createDatabaseFacade.isready() == 0 || !unavailable.isEmpty()) {
        EnableMenuItem(cmd::kDownloadCloudBackup, false);
        return;
    }
    const DatabaseInfo account = cloudBackupFacade.GetCloudBackupInfo(DatabaseInfo());
    EnableMenuItem(cmd::kDownloadCloudBackup, account.cloudCheck == 1);
    ReadTestFileMark();
}

void CLarchwell1095Dlg::ShowDatabaseCaption()
{
    Enable(kDatabaseButton, true);
    const bool catalogueOpen = createDatabaseFacade.isready() != 0;
    const bool open = catalogueOpen && loginFacade.readydb() != 0;
    std::vector<DatabaseInfo> catalogue;
    std::vector<DatabaseInfo> priorYear;
    if (catalogueOpen) {
        catalogue = createDatabaseFacade.SelectdatabaseList({});
        priorYear = createDatabaseFacade.selectprioryear();
    }
    if (open) {
        ReadTestFileMark();
        SetText(kDatabaseName,
                DatabaseNameLine(createDatabaseFacade.getname(), createDatabaseFacade.getyear()));
        SetText(kDatabasePath, DatabasePathLine(createDatabaseFacade.getpathcom()));
        SetText(kDatabaseButton, QStringLiteral("Open Database"));
    } else {
        SetText(kDatabaseName, QStringLiteral(" "));
        SetText(kDatabasePath, QStringLiteral(" "));
        if (!catalogue.empty()) {
            SetText(kDatabaseButton, QStringLiteral("Open Database"));
        } else if (!priorYear.empty()) {
            SetText(kDatabaseButton,
                    QStringLiteral("Start New Year %1 (Import Prior Year)").arg(startup::kTaxYear));
        } else {
            SetText(kDatabaseButton, QStringLiteral("New Employer"));
        }
    }
    SetFocus(kDatabaseButton);
    if (!open) {
        return;
    }
    Enable(kDatabaseButton, false);
    if (formFamily < 0) {
        formFamily = 0;
    }
    FillEmployerList();
    if (!formTypeChangeQuiet) {
        ReselectEmployer();
        FillEmployeeList();
        ReselectEmployees();
        UpdateEmployeeButtons(GetSelCount(kEmployeeList));
    } else {
        selectedGENEmployers.clear();
        selectedALEEmployers.clear();
        selectedGENEmployees.clear();
        selectedALEEmployees.clear();
    }
    EnableMenuItem(cmd::kOpenDatabase, false);
    EnableMenuItem(cmd::kCloseDatabase, true);
}

// --- employers -------------------------------------------------------------------

void CLarchwell1095Dlg::FillEmployerList()
{
    int total = 0;
    std::vector<CompanyALEInfo> aleEmployers;
    std::vector<CompanyGENInfo> genEmployers;
    {
        const HeldFileWatch held(QString::fromUtf8(kWindowCaption));
        if (formFamily == kAle) {
            aleEmployers = companyALEFacade.FillCompanyList(employerFilterText, employerSortDescending);
            total = companyALEFacade.GetCompanyListCount();
        } else {
            genEmployers = companyGENFacade.FillCompanyList(employerFilterText, employerSortDescending);
            total = companyGENFacade.GetCompanyListCount();
        }
        if (ListReadHeld(held)) {
            return;
        }
    }
    employerRowMap.clear();
    {
        NoRedraw quiet(*this, kEmployerList);
        ResetContent(kEmployerList);
        if (formFamily == kAle) {
            listedALEEmployers = std::move(aleEmployers);
            for (const CompanyALEInfo& employer : listedALEEmployers) {
                const int row = AddString(kEmployerList, EmployerRowText(employer.getName()));
                employerRowMap.push_back({employer.getPK(), kAle, row});
            }
        } else {
            listedGENEmployers = std::move(genEmployers);
            // A Form 1094-B database shows its first filer only.
            if (!listedGENEmployers.empty()) {
                const CompanyGENInfo& employer = listedGENEmployers.front();
                const int row = AddString(kEmployerList, EmployerRowText(employer.getName()));
                employerRowMap.push_back({employer.getPK(), kGeneral, row});
            }
        }
    }
    UpdateEmployerButtons(-1);
    DisableEmployeeCommands(*this);
    SetFocus(kDatabaseButton);
    if (total <= 0) {
        employerFilterText.clear();
        employeeFilterText.clear();
        Enable(kEmployerFilter, false);
        SetText(kEmployeeFilter, QString());
    }
    SetDefaultButton(kDatabaseButton);
}

void CLarchwell1095Dlg::ReselectEmployer()
{
    if (formFamily == kAle) {
        for (std::size_t i = 0; i < listedALEEmployers.size(); ++i) {
            if (listedALEEmployers[i].getPK() == currentCompanyPK) {
                SetCurSel(kEmployerList, static_cast<int>(i));
                selectedALEEmployers.assign(1, listedALEEmployers[i]);
            }
        }
    } else {
        for (std::size_t i = 0; i < listedGENEmployers.size(); ++i) {
            if (listedGENEmployers[i].getPK() == currentCompanyPK) {
                SetCurSel(kEmployerList, static_cast<int>(i));
                selectedGENEmployers.assign(1, listedGENEmployers[i]);
            }
        }
    }
    SyncEmployerSelection();
}

void CLarchwell1095Dlg::SyncEmployerSelection()
{
    const int row = GetCurSel(kEmployerList);
    if (row >= 0 && row < static_cast<int>(employerRowMap.size())) {
        currentCompanyPK = employerRowMap[row].key;
    }
    UpdateEmployerButtons(row);
    FillEmployeeList();
    ReselectEmployees();
    SetDefaultButton(kDatabaseButton);
}

std::vector<CompanyGENInfo> CLarchwell1095Dlg::LoadSelectedGENEmployer()
{
    const int row = GetCurSel(kEmployerList);
    UpdateEmployerButtons(row);
    if (row >= 0 && row < static_cast<int>(employerRowMap.size())) {
        currentCompanyPK = employerRowMap[row].key;
        AppendWithKey(listedGENEmployers, currentCompanyPK, selectedGENEmployers);
    }
    return selectedGENEmployers;
}

std::vector<CompanyALEInfo> CLarchwell1095Dlg::LoadSelectedALEEmployer()
{
    const int row = GetCurSel(kEmployerList);
    UpdateEmployerButtons(row);
    if (row >= 0 && row < static_cast<int>(employerRowMap.size())) {
        currentCompanyPK = employerRowMap[row].key;
        AppendWithKey(listedALEEmployers, currentCompanyPK, selectedALEEmployers);
    }
    return selectedALEEmployers;
}

void CLarchwell1095Dlg::OnSelchangeEmployerList()
{
    const int row = GetCurSel(kEmployerList);
    if (formFamily == kAle) {
        selectedALEEmployers.clear();
        LoadSelectedALEEmployer();
    } else {
        selectedGENEmployers.clear();
        LoadSelectedGENEmployer();
    }
    UpdateEmployerButtons(row);
    FillEmployeeList();
    ReselectEmployees();
    UpdateEmployeeButtons(GetSelCount(kEmployeeList));
    EnableEmployerCommands(*this, row != -1);
    SetDefaultButton(kDatabaseButton);
}

void CLarchwell1095Dlg::UpdateEmployerButtons(int row)
{
    const bool chosen = row != -1;
    // An employer comes and goes with its database: New Employer serves only a
    // database left without one, and Delete Employer never acts. A count that
    // gave up on a file another program holds is no count of none: the
    // button stays as it was.
    {
        const HeldFileWatch held;
        const bool lacksEmployer = OpenDatabaseLacksEmployer();
        if (!held.Held()) {
            Enable(kNewEmployer, lacksEmployer);
        }
    }
    Enable(kUpdateEmployer, chosen);
    Enable(kDeleteEmployer, false);
    Enable(kNewEmployee, chosen);
    if (!chosen) {
        Enable(kUpdateEmployee, false);
        Enable(kDeleteEmployee, false);
    } else {
        EnableMenuItem(cmd::kImportEmployer, true);
    }
    EnableEmployerCommands(*this, chosen);
}

// --- employees -------------------------------------------------------------------

// One action may ask for the list several times over (opening a database
// refreshes the window from more than one routine). The rows are read and
// shown once; a later fill for the same request on unchanged contents only
// clears the selection, as a refill would, for the caller to restore.
void CLarchwell1095Dlg::FillEmployeeList()
{
    const EmployeeListRequest request = EmployeeListWanted();
    if (EmployeeListShows(request)) {
        SetSel(kEmployeeList, -1, false);
        SetCaretIndex(kEmployeeList, -1);
    } else {
        ReadEmployeeList(request);
    }
    SetText(kEmployeeCount, EmployeeCountText(static_cast<qint64>(listedEmployees.size()), employeeTotal));
    if (EmployersOfChosenFamily(*this) <= 0 || employeeTotal <= 0) {
        employeeFilterText.clear();
        SetText(kEmployeeFilter, QString());
    }
    SetDefaultButton(kDatabaseButton);
}

CLarchwell1095Dlg::EmployeeListRequest CLarchwell1095Dlg::EmployeeListWanted() const
{
    EmployeeListRequest request;
    request.family = employeeFamily == kAle ? kAle : kGeneral;
    if (request.family == kAle) {
        for (const CompanyALEInfo& employer : selectedALEEmployers) {
            request.employers.push_back(employer.getPK());
        }
    } else {
        for (const CompanyGENInfo& employer : selectedGENEmployers) {
            request.employers.push_back(employer.getPK());
        }
    }
    request.countedEmployer = currentCompanyPK;
    request.filter = employeeFilterText;
    request.sortDescending = employeeSortDescending;
    request.status = statusFilter;
    request.contents = GetCompanyContentStamp();
    return request;
}

bool CLarchwell1095Dlg::EmployeeListShows(const EmployeeListRequest& request) const
{
    // Contents that cannot be told apart are read again.
    if (request.contents == CompanyContentStamp() || !(request == employeeListRead_)) {
        return false;
    }
    // Anything that emptied the list or its row map since asks for a refill.
    const auto rows = static_cast<std::size_t>(GetCount(kEmployeeList));
    return rows == listedEmployees.size() && employeeRowMap.size() == rows;
}

void CLarchwell1095Dlg::ReadEmployeeList(const EmployeeListRequest& request)
{
    std::vector<RecipientListEntry> listed;
    int total = 0;
    {
        const HeldFileWatch held(QString::fromUtf8(kWindowCaption));
        if (request.family == kAle) {
            listed = QueryALERecipientList(employeeFilterText, employeeSortDescending);
            total = recipientALEFacade.GetRecipientListCount(currentCompanyPK);
        } else {
            listed = QueryGENRecipientList(employeeFilterText, employeeSortDescending);
            total = recipientGENFacade.GetRecipientListCount(currentCompanyPK);
        }
        if (held.Held()) {
            // Rows taken away to make the list read again come back as they
            // were, before the box says why.
            if (static_cast<std::size_t>(GetCount(kEmployeeList)) != listedEmployees.size()) {
                ShowEmployeeRows();
            }
            ListReadHeld(held);
            return;
        }
    }
    listedEmployees = std::move(listed);
    employeeTotal = total;
    ShowEmployeeRows();
    employeeListRead_ = request;
}

void CLarchwell1095Dlg::ShowEmployeeRows()
{
    NoRedraw quiet(*this, kEmployeeList);
    ResetContent(kEmployeeList);
    employeeRowMap.clear();
    AddEmployeeRows(*this, employeeFamily == kAle ? kAle : kGeneral);
}

void CLarchwell1095Dlg::ReselectEmployees()
{
    if (formFamily == kAle) {
        SelectListed(*this, selectedALEEmployees.Entries());
    } else {
        SelectListed(*this, selectedGENEmployees.Entries());
    }
    CollectSelectedEmployees();
}

int CLarchwell1095Dlg::CollectSelectedEmployees()
{
    const std::vector<int> rows = GetSelItems(kEmployeeList);
    selectedRecipientKeys.clear();
    selectedRecipientKeys.reserve(rows.size());
    if (employeeFamily == kAle) {
        selectedGENEmployees.clear();
        CollectRows(rows, employeeRowMap, listedEmployees, selectedALEEmployees);
    } else {
        selectedALEEmployees.clear();
        CollectRows(rows, employeeRowMap, listedEmployees, selectedGENEmployees);
    }
    SetDefaultButton(kDatabaseButton);
    return static_cast<int>(rows.size());
}

void CLarchwell1095Dlg::OnSelchangeEmployeeList()
{
    UpdateEmployeeButtons(CollectSelectedEmployees());
    SetDefaultButton(kDatabaseButton);
}

void CLarchwell1095Dlg::UpdateEmployeeButtons(int selectedCount)
{
    if (selectedCount > 0) {
        Enable(kDeleteEmployee, true);
        Enable(kUpdateEmployee, true);
        Enable(kNewEmployee, true);
        EnableMenuItem(cmd::kPrintEmployeeForms, testFileDatabase == 0);
    } else if (selectedCount == 0) {
        DisableEmployeeCommands(*this);
    }
    SetFocus(kDatabaseButton);
}

// --- form type, status, filters and sort order ---------------------------------------

void CLarchwell1095Dlg::OnSelchangeFormType()
{
    const int index = GetCurSel(kFormType);
    if (index == kGeneral || index == kAle) {
        formFamily = index;
        employeeFamily = index;
    }
    selectedRecipientKeys.clear();
    selectedGENEmployees.clear();
    selectedALEEmployees.clear();
    FillEmployerList();
    ResetContent(kEmployeeList);
    employeeRowMap.clear();
    UpdateEmployerButtons(-1);
    DisableEmployeeCommands(*this);
    SetFocus(kDatabaseButton);
    SetDefaultButton(kDatabaseButton);
    SetText(kEmployeeCount, EmployeeCountText(0, 0));
}

void CLarchwell1095Dlg::OnSelchangeStatus()
{
    statusFilter = GetCurSel(kStatus);
    ResetContent(kEmployeeList);
    const int row = GetCurSel(kEmployerList);
    if (row != -1) {
        FillEmployeeList();
        ReselectEmployees();
    }
    UpdateEmployerButtons(row);
    if (GetCount(kEmployeeList) > 0 && GetSelCount(kEmployeeList) > 0) {
        UpdateEmployeeButtons(1);
    } else {
        DisableEmployeeCommands(*this);
        SetFocus(kDatabaseButton);
    }
}

void CLarchwell1095Dlg::OnFilterEmployees()
{
    employeeFilterText = GetText(kEmployeeFilter).toStdString();
    if (GetCurSel(kEmployerList) == -1) {
        return;
    }
    FillEmployerList();
    ReselectEmployer();
    FillEmployeeList();
    ReselectEmployees();
    UpdateEmployeeButtons(GetSelCount(kEmployeeList));
}

void CLarchwell1095Dlg::OnChangeEmployerFilter()
{
    SetDefaultButton(kEmployerFilterButton);
    SetControlFont(kEmployerFilter, FilterFont());
}

void CLarchwell1095Dlg::OnChangeEmployeeFilter()
{
    SetDefaultButton(kEmployeeFilterButton);
    SetControlFont(kEmployeeFilter, FilterFont());
}

void CLarchwell1095Dlg::SortEmployers(int descending)
{
    if (MenuBar() != nullptr) {
        CheckMenuItem(cmd::kSortEmployerAscending, descending == 0);
        CheckMenuItem(cmd::kSortEmployerDescending, descending != 0);
    }
    employerSortDescending = descending;
    FillEmployerList();
    ReselectEmployer();
    const int row = GetCurSel(kEmployerList);
    UpdateEmployerButtons(row != -1 ? 0 : -1);
    FillEmployeeList();
    ReselectEmployees();
    if (row != -1) {
        UpdateEmployeeButtons(GetSelCount(kEmployeeList));
    }
}

void CLarchwell1095Dlg::SortEmployees(int descending)
{
    if (MenuBar() != nullptr) {
        CheckMenuItem(cmd::kSortEmployeesAscending, descending == 0);
        CheckMenuItem(cmd::kSortEmployeesDescending, descending != 0);
    }
    if (descending != 0) {
        ResetContent(kEmployeeList);
    }
    employeeSortDescending = descending;
    FillEmployeeList();
    ReselectEmployees();
}

void CLarchwell1095Dlg::OnSortEmployerAscending()
{
    SortEmployers(0);
}

void CLarchwell1095Dlg::OnSortEmployerDescending()
{
    SortEmployers(1);
}

void CLarchwell1095Dlg::OnSortEmployeesAscending()
{
    SortEmployees(0);
}

void CLarchwell1095Dlg::OnSortEmployeesDescending()
{
    SortEmployees(1);
}

// --- the search across databases ------------------------------------------------------

bool CLarchwell1095Dlg::BuildCompanyListAcrossDatabases(const std::string& companyName,
                                                        std::string& databaseName) const
{
    return FindCompanyAcrossDatabases(companyName, databaseName);
}

} // namespace lw
