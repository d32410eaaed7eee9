#pragma once
// The main window: the program's only top-level window and its main loop. It
// lists the employers and employees of the open company database and leads
// through its menu and buttons to every other dialog; the process ends when
// its modal run ends.
//
// The window object needs nothing to be built, so other code may build one
// without running it to call a member routine. Its message map is a table
// (main_window.cpp); the handlers of the lists, buttons, database and menu
// commands live in the files named after them.

#include "library/records/content_stamp.h"
#include "library/records/recipient_list_entry.h"
#include "library/records/records.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace lw {

// Controls of the main window.
namespace main_window {
inline constexpr int kEmployerList = 1000;
inline constexpr int kFormType = 1002;
inline constexpr int kEmployerFilterButton = 1003;
inline constexpr int kUpdateEmployer = 1004;
inline constexpr int kNewEmployer = 1005;
inline constexpr int kDeleteEmployer = 1006;
inline constexpr int kEmployerFilter = 1007;
inline constexpr int kEmployeeFilterButton = 1008;
inline constexpr int kDatabaseButton = 1009;
inline constexpr int kEmployeeFilter = 1010;
inline constexpr int kStatus = 1011;
inline constexpr int kEmployeeList = 1012;
inline constexpr int kUpdateEmployee = 1013;
inline constexpr int kNewEmployee = 1014;
inline constexpr int kDeleteEmployee = 1015;
inline constexpr int kDatabaseLabel = 1016;
inline constexpr int kPathLabel = 1017;
inline constexpr int kDatabaseName = 2180;
inline constexpr int kDatabasePath = 2181;
inline constexpr int kEmployeeCount = 2457;

// The items of the status box in their order; the index chosen is the status
// code the employee queries filter on (0: every employee).
inline constexpr const char* kStatusItems[] = {
    "All Status", "NOT Printed", "Printed", "NOT Completed", "Completed", "NOT Validated",
    "Validated",  "NOT Voided",  "Voided",  "NOT Corrected", "Corrected",
};

// The form families of the form-type box.
inline constexpr int kGeneralFamily = 0;
inline constexpr int kAleFamily = 1;

// What Exit ends the modal run with.
inline constexpr int kExitResult = 102;
inline constexpr const char* kWindowCaption = "Larchwell 1095 E-File 2025";
} // namespace main_window

// One row of a list: the key of the record it shows, its family and its row.
struct ListRowKey {
    int key = -1;
    int type = 0;
    int row = -1;
};

// The texts of the lists' rows and of the count and database lines.
QString EmployerRowText(const std::string& name);
// Last name, then ", " and the first name, then " " and the middle name; a
// part joins when its stored text is not empty, each without trailing blanks.
QString EmployeeRowText(const std::string& lastName, const std::string& firstName,
                        const std::string& middleName);
QString EmployeeCountText(qint64 listed, qint64 total);
QString DatabaseNameLine(const std::string& name, int year);
// The path whole: its line cuts a long one in the middle.
QString DatabasePathLine(const std::string& path);

class CLarchwell1095Dlg : public ui::Dialog {
public:
    CLarchwell1095Dlg();
    ~CLarchwell1095Dlg() override;

    bool OnInitDialog() override;
    void OnCancel() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    // --- routines other code calls --------------------------------------
    // Lists, database caption, recent database and cloud-backup menu.
    void RefreshMainWindow();
    void UpdateCloudBackupMenu();
    void ShowDatabaseCaption();
    void UpdateEmployerButtons(int row);
    void UpdateEmployeeButtons(int selectedCount);
    void FillEmployerList();
    void ReselectEmployer();
    void SyncEmployerSelection();
    std::vector<CompanyGENInfo> LoadSelectedGENEmployer();
    std::vector<CompanyALEInfo> LoadSelectedALEEmployer();
    void FillEmployeeList();
    // Rows of list 1012 and the row map for the employees listed, no row selected.
    void ShowEmployeeRows();
    void ReselectEmployees();
    // Publishes every selected employee row, top row first; the number of
    // rows selected.
    int CollectSelectedEmployees();
    // FindCompanyAcrossDatabases (app/state/company_search.h).
    bool BuildCompanyListAcrossDatabases(const std::string& companyName, std::string& databaseName) const;
    // Opens the entry (none or an empty one: the one chosen in the database
    // manager) with its login, asking first for the employer of a new
    // database that waits for one. True when the entry was already open, or
    // when the open that the reopen of the recent database made comes back
    // without refreshing the window; false when nothing was opened, and when
    // the window was refreshed here.
    bool OpenCompanyDatabase(const DatabaseInfo* entry = nullptr);
    // Opens the recent database again; false when there is none to open.
    bool ReopenRecentDatabase();
    // Closes the open company database; the automatic backup is made only
    // when both flags are set, beside an earlier one of the same name when
    // `keepEarlierBackup` is set. Always true.
    bool CloseDatabase(bool allowAutoBackup, bool makeAutoBackup, bool keepEarlierBackup = false);
    // Copies the open company database into the automatic-backups folder when
    // the flag is set: over the day's earlier copy, or beside it when
    // `keepEarlierBackup` is set. Whether the copy was made; a box says why
    // not when it was to be made.
    bool AutoBackupOnClose(bool makeAutoBackup, bool keepEarlierBackup = false);
    // Empties the lists, filters and database lines. Always true.
    bool ClearMainWindow();
    // Shows the family (0: Form 1094-B, 1: Form 1094-C) in the form-type box
    // and the lists.
    void ChooseFamily(int family);
    // The employer of the database just opened is the one shown and selected:
    // its family when the family chosen has no employer, then the employer
    // selected before if it is listed, else the first one listed.
    void ShowEmployerOfOpenDatabase();

    // --- members the lists and commands share -----------------------------
    QWidget* employerFilterEdit = nullptr;
    QWidget* employeeFilterEdit = nullptr;
    std::vector<CompanyGENInfo> listedGENEmployers;
    std::vector<CompanyALEInfo> listedALEEmployers;
    // The employees listed, of the family employeeFamily names; row i shows entry i.
    std::vector<RecipientListEntry> listedEmployees;
    int employeeTotal = 0; // the employees of the employer counted with the list
    std::vector<ListRowKey> employerRowMap;
    std::vector<ListRowKey> employeeRowMap;
    std::string employerFilterText;
    std::string employeeFilterText;
    int employerSortDescending = 0;
    int employeeSortDescending = 0;
    bool formTypeChangeQuiet = false;
    QString employeeCountText;

    // --- message handlers ---------------------------------------------------
    // Edit and window commands, Exit and the help links.
    void OnUndo();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnCloseActiveWindow();
    void OnExit();
    void OnHelpLink(int command);
    void DoNothing() {}

    // Buttons and lists.
    void OnNewEmployerButton();
    void OnUpdateEmployer();
    void OnNewEmployee();
    void OnUpdateEmployee();
    void OnDeleteEmployee();
    void OnDatabaseButton();
    void OnSelchangeEmployerList();
    void OnSelchangeEmployeeList();
    void OnSelchangeFormType();
    void OnSelchangeStatus();
    void OnFilterEmployees();
    void OnChangeEmployerFilter();
    void OnChangeEmployeeFilter();
    void OnSortEmployerAscending();
    void OnSortEmployerDescending();
    void OnSortEmployeesAscending();
    void OnSortEmployeesDescending();

    // Menu commands into other windows.
    void OnMenuNewEmployer();
    void OnImportPriorYear();
    void OnDatabaseManager();
    void OnEFile();
    void OnImportEmployer();
    void OnAdmin();
    void OnImportEmployee();
    void OnConvertGeneralToAle();
    void OnConvertAleToGeneral();
    void OnPrintEmployerForms();
    void OnPrintEmployeeForms();
    void OnOpenDatabase();
    void OnCloseDatabase();
    void OnAbout();

    // The login the next open uses instead of asking: the one the user gave
    // before a command closed the database to copy it. Used once.
    std::optional<UserInfo> givenLogin;

    // Administration.
    void OnBackupDatabase();
    void OnRestoreDatabase();
    void OnDownloadCloudBackup();
    void OnCheckForUpdates();

private:
    // What the employee list was read for: the family, the employers listed
    // and counted, the filters, the order, and the database's contents.
    struct EmployeeListRequest {
        int family = -1;
        std::vector<int> employers;
        int countedEmployer = -1;
        std::string filter;
        int sortDescending = 0;
        int status = 0;
        CompanyContentStamp contents;
        bool operator==(const EmployeeListRequest&) const = default;
    };
    EmployeeListRequest EmployeeListWanted() const;
    // True while the list shows the rows of that request as they were read:
    // a refill would read and show the same rows again.
    bool EmployeeListShows(const EmployeeListRequest& request) const;
    void ReadEmployeeList(const EmployeeListRequest& request);
    EmployeeListRequest employeeListRead_;

    void BindMessageMap();
    // The login of the database just opened: the given login when there is
    // one and it still matches, else the login dialog when the database has
    // accounts, else the built-in default user. False, with the database
    // closed, when nobody logged in.
    bool LogIn();
    // Asks for the first employer of the new database and stores it. False
    // when the open is to end here.
    bool CreateFirstEmployer(const DatabaseInfo& requested);
    void SortEmployers(int descending);
    void SortEmployees(int descending);
};

// The enable rules of the window's buttons, boxes and menu items, for the
// company database being open or closed.
void RefreshControlState(CLarchwell1095Dlg& window);
// Ends a button's command: the database button is the default push button
// again, after the button's own id was the default for a moment.
void EndButtonCommand(CLarchwell1095Dlg& window, int ownButton);
// Sets testFileDatabase from the catalogue entry named like the open company
// database (0 when none is).
void ReadTestFileMark();
// True while a company database is open that holds no employer of either
// family; the New Employer button then asks for one.
bool OpenDatabaseLacksEmployer();
// The menu commands that need a chosen employer; a test-file database never
// prints employer forms.
void EnableEmployerCommands(CLarchwell1095Dlg& window, bool enabled);

} // namespace lw
