/*
 * Runs the Start New Year dialog over the prior-year entries read through createDatabaseFacade and
 * written through larchwellFacade. FillPriorYearList reloads the entries and picks a row.
 * ShowSelectedDatabase then checks that row's file, sets the button states and, when the file
 * exists, has ReadCompanies fill the company list from a staging copy, cached by path and file
 * state. Button presses, and Enter or Escape on a focused button, go through HandleCommand to the
 * add, locate, find and remove handlers. A new file must pass AddPriorYearDatabase's checks on its
 * staging copy before RecordEntry stores it and the list is refilled.
 */
#include "app/import/import_prior_year.h"

#include "app/admin/database_files.h"
#include "app/admin/find_database_dialog.h"
#include "app/common/file_copy.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/import/new_year_messages.h"
#include "app/import/prior_year_staging.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "app/state/held_file_wait.h"
#include "platform/system/file_names.h"
#include "platform/ui/file_dialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <filesystem>
#include <optional>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

// Lives outside the anonymous namespace because the header declares it extern. FillPriorYearList
// clears it at the first row whose path equals lastFoundPath, and OnFindDatabases clears it on
// exit either way.
bool selectFoundPriorYear = false;

namespace {

// Only OnAddOrLocate saves under this kind, and only when adding rather than locating.
constexpr int kFolderKindAdded = 2; // the folder of the last database added to a list
constexpr int kFolderKindPrior = 4; // read, though nothing stores it

// Dialog id, caption and size, then one row per control: id, kind, text, position, size and
// optional styles. The company list is declared with extended selection, but OnInitDialog switches
// it to multi-selection.
const DialogTemplate kImportPriorYearTemplate = {
    kImportPriorYearDialog,
    kNewYearCaption,
    380,
    300,
    {
        {lw::ui::kNoId, ControlKind::Static,
         "Select a prior year database and click 'Start New Year' to continue.", 10, 8, 360, 10},
        {lw::ui::kNoId, ControlKind::Static, "1095 Year", 12, 22, 50, 9},
        {lw::ui::kNoId, ControlKind::Static, "Database Name", 70, 22, 120, 9},
        {kPriorYearList, ControlKind::ListBox, "", 10, 32, 360, 84, style::kBorder | style::kVScroll},
        {lw::ui::kNoId, ControlKind::Static, "Path", 10, 123, 20, 9},
        {kPriorYearPath, ControlKind::Edit, "", 32, 121, 338, 13,
         style::kBorder | style::kReadOnly | style::kHScroll},
        {lw::ui::kNoId, ControlKind::Static, "* new year already started", 10, 138, 150, 9},
        {kAddOrLocate, ControlKind::PushButton, "Add Database to List", 10, 151, 90, 14},
        {kFindPriorYear, ControlKind::PushButton, "Find Databases", 106, 151, 80, 14},
        {kRemoveFromList, ControlKind::PushButton, "Remove from List", 192, 151, 80, 14},
        {kPriorCompanyList, ControlKind::ListBox, "", 10, 172, 360, 76,
         style::kBorder | style::kVScroll | style::kExtendedSel},
        {lw::ui::kNoId, ControlKind::Static,
         "Note: You can import up to 100 companies at a time. if you have more than 100 companies, kindly "
         "split your list and import them in batches.",
         10, 252, 360, 18},
        {kStartNewYearButton, ControlKind::PushButton, "Start New Year", 226, 278, 80, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Close", 312, 278, 58, 14},
    },
};

// The buttons that Enter and Escape act on while they have the focus.
constexpr int kCommandButtons[] = {lw::ui::IDCANCEL, kStartNewYearButton, kFindPriorYear, kRemoveFromList,
                                   kAddOrLocate};

// Linear scan of kCommandButtons; PreTranslateKey uses it to decide whether Enter or Escape fires
// the focused control.
bool IsCommandButton(int id)
{
    for (const int button : kCommandButtons) {
        if (button == id) {
            return true;
        }
    }
    return false;
}

// The folder of a chosen file: its path up to the last separator.
std::string FolderOf(const std::string& path)
{
    // Either slash counts, so "C:\\a\\b.db" gives "C:\\a"; a bare file name with no separator
    // gives an empty folder.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Whether the current year's database of that name exists in the year folder
// of the tree the chosen file lies in. The name comes from a file, so it is
// made safe before it names one.
bool HasCurrentYearDatabase(const std::string& chosenPath, const std::string& name)
{
    // A name that cleans to nothing is reported as absent without touching the disk.
    const std::string safe = lw::system::CleanFileName(name);
    if (safe.empty()) {
        return false;
    }
    // The tree is built from the chosen file's folder for the current tax year, so the check looks
    // beside the chosen file rather than in the application's folders.
    larchwellDir tree(FolderOf(chosenPath), startup::kTaxYear);
    return RegularFileExists(tree.GetDir() + safe + startup::kCompanyFileSuffix);
}

// A name for a found database that has none: its file name without the
// blank, year and extension.
std::string NameFromFileName(const std::string& path, int year)
{
    // stem drops folder and extension: "C:\\x\\Acme 2024.db" with year 2024 gives "Acme 2024", and
    // the " 2024" suffix is then cut to leave "Acme". The strict > keeps a name that is nothing
    // but the suffix.
    std::string name = std::filesystem::path(path).stem().string();
    const std::string suffix = " " + std::to_string(year);
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

// An empty entry is how AddPriorYearDatabase reports a refusal it has already explained to the
// user.
bool IsEmptyEntry(DatabaseInfo entry)
{
    return entry.IsNull();
}

} // namespace

QString PriorYearRowText(const DatabaseInfo& entry)
{
    // Imported year 2024 named Acme gives "*  2024", twenty blanks, then "Acme". An entry that is
    // not imported starts with four blanks, so the years stay in one column.
    const std::string text =
        (entry.imported ? "*  " : "    ") + std::to_string(entry.year) + std::string(20, ' ') + entry.name;
    return QString::fromStdString(text);
}

// Each command button sends its own id to HandleCommand, the same path PreTranslateKey uses for
// keys.
ImportPriorYear::ImportPriorYear() : Dialog(kImportPriorYearTemplate)
{
    InstallProgramIcons();
    for (const int id : kCommandButtons) {
        OnCommand(id, [this, id] { HandleCommand(id); });
    }
    OnSelChange(kPriorYearList, [this] { OnPriorYearListChange(); });
    OnSelChange(kPriorCompanyList, [this] { OnCompanyListChange(); });
}

void ImportPriorYear::DoDataExchange()
{
    // Each init resets the search year to the prior tax year.
    searchYear = startup::kPriorYear;
}

bool ImportPriorYear::OnInitDialog()
{
    DoDataExchange();
    SetProgramWindowIcon(*this);
    SetControlFont(kPriorYearPath, lw::ui::MakeFont(QStringLiteral("Courier New"), 8));
    // Each click on a company toggles it.
    if (auto* companies = ControlAs<QListWidget>(kPriorCompanyList)) {
        companies->setSelectionMode(QAbstractItemView::MultiSelection);
    }
    // A click on the selected row deselects it.
    WatchRowPresses(kPriorYearList, [this](int row) {
        // The press is consumed only when the row is both the tracked selection and the list's
        // current row; any other press returns false and selects normally.
        if (row != selectedIndex || GetCurSel(kPriorYearList) != row) {
            return false;
        }
        OnSelectedRowClicked();
        return true;
    });
    closedByCloseButton = false;
    newYearStarted = false;

    // Fills once before the application object re-reads the database list and once after it, so
    // the dialog shows the re-read entries.
    FillPriorYearList(DatabaseInfo());
    selectedIndex = -1;
    SetPriorYearFolders(priorYearFolders);
    // The application object holds nothing this needs beyond the year's
    // folders, which are fixed; a fresh one re-reads the list as the running
    // one would.
    CLarchwell1095App application;
    application.ImportPriorYearDatabaseList(application.GetAppDatabasePath());
    FillPriorYearList(DatabaseInfo());
    findDatabaseMode = kFindModePriorYear;
    return true;
}

void ImportPriorYear::OnClose()
{
    // Closing this way leaves closedByCloseButton false, which is how the opener tells it apart
    // from the Close button.
    createDatabaseFacade.dbclose();
    EndDialog(kImportPriorYearDialog);
}

bool ImportPriorYear::PreTranslateKey(QKeyEvent& key)
{
    const int code = key.key();
    // Key_Return is the main keyboard key and Key_Enter the keypad key; both are treated like
    // Escape.
    if (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Escape) {
        // Enter and Escape act on the button that has the focus, and on
        // nothing while another control has it.
        const int focused = GetFocusId();
        if (IsCommandButton(focused) && IsEnabled(focused)) {
            HandleCommand(focused);
        }
        // Returning true for all three keys keeps the dialog's default-button and cancel handling
        // from ever running.
        return true;
    }
    return Dialog::PreTranslateKey(key);
}

void ImportPriorYear::FillPriorYearList(const DatabaseInfo& toSelect)
{
    // Cleared first, so a selection whose entry has gone cannot survive the reload.
    selectedIndex = -1;
    ResetContent(kPriorYearList);
    priorYearEntries = createDatabaseFacade.selectprioryear();
    const bool selectGiven = !IsEmptyEntry(toSelect);
    for (std::size_t i = 0; i < priorYearEntries.size(); ++i) {
        const DatabaseInfo& entry = priorYearEntries[i];
        AddString(kPriorYearList, PriorYearRowText(entry));
        // The found-path match is taken once and the flag is then cleared. A later row whose path
        // equals toSelect can still overwrite selectedIndex, so with duplicates the last match
        // wins.
        if (selectFoundPriorYear && entry.path == lastFoundPath) {
            selectedIndex = static_cast<int>(i);
            selectFoundPriorYear = false;
        } else if (selectGiven && entry.path == toSelect.path) {
            selectedIndex = static_cast<int>(i);
        }
    }
    if (selectedIndex >= 0) {
        SetCurSel(kPriorYearList, selectedIndex);
    }
    // Called even with no selection, so the buttons, path and company list reset too.
    ShowSelectedDatabase();
}

void ImportPriorYear::ShowSelectedDatabase()
{
    fileFound = false;
    fileAccessible = false;
    DatabaseInfo working;
    // The bounds check keeps a stale index from reading past priorYearEntries after a reload.
    const bool selected = selectedIndex >= 0 && selectedIndex < static_cast<int>(priorYearEntries.size());
    if (!selected) {
        SetCurSel(kPriorYearList, -1);
    } else {
        working = priorYearEntries[static_cast<std::size_t>(selectedIndex)];
        fileFound = RegularFileExists(working.path);
        if (!fileFound) {
            // A missing file is reported here, and the Add button then reads "Locate Database".
            ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P1));
        }
        fileAccessible = fileFound;
    }

    Enable(kRemoveFromList, selected);
    // fileAccessible is set equal to fileFound, so Start depends only on a selected row whose file
    // exists.
    Enable(kStartNewYearButton, selected && fileFound && fileAccessible);
    SetText(kAddOrLocate, selected && !fileFound ? QStringLiteral("Locate Database")
                                                 : QStringLiteral("Add Database to List"));
    SetText(kStartNewYearButton,
            working.imported ? QStringLiteral("Restart 2025") : QStringLiteral("Start New Year"));
    SetText(kPriorYearPath, QString::fromStdString(working.path));

    // The list and its three parallel vectors are cleared together, so list row i always matches
    // index i of each vector.
    ResetContent(kPriorCompanyList);
    companyNames.clear();
    companyKeys.clear();
    companyFamilies.clear();
    if (fileFound) {
        ReadCompanies(working.path);
    }
}

void ImportPriorYear::ReadCompanies(const std::string& path)
{
    // Selecting the row reads the list, and Start New Year reads it again:
    // the same bytes give the same companies without another copy. The state
    // is taken before the copy, so a write during it reads again next time.
    const std::optional<FileState> state = StateOfFile(path);
    // Re-reads when the file's state is unknown, the path differs or the state changed. A nullopt
    // state is never cached, so such a file is copied on every selection.
    if (!state || path != listedPath_ || state != listedState_) {
        // The cache is dropped before copying, so a failed copy or read leaves an empty list and
        // nothing cached.
        listedState_.reset();
        listedCompanies_.clear();
        PriorYearStaging staging;
        if (!staging.CopyFrom(path) || !staging.Open()) {
            return;
        }
        createDatabaseFacade.dbclose();
        std::optional<std::vector<PriorCompany>> companies = ReadPriorCompanies(staging.Path());
        if (!companies) {
            return;
        }
        listedPath_ = path;
        listedState_ = state;
        listedCompanies_ = std::move(*companies);
    }
    // Runs for cached and freshly read companies alike, rebuilding the rows and the parallel
    // vectors in file order.
    for (const PriorCompany& company : listedCompanies_) {
        AddString(kPriorCompanyList, QString::fromStdString(company.name));
        companyNames.push_back(company.name);
        companyKeys.push_back(company.key);
        companyFamilies.push_back(company.family);
    }
}

void ImportPriorYear::OnPriorYearListChange()
{
    selectedIndex = GetCurSel(kPriorYearList);
    ShowSelectedDatabase();
    SetFocus(kStartNewYearButton);
    SetFocus(kPriorYearList);
}

void ImportPriorYear::OnSelectedRowClicked()
{
    // Clears the selection; ShowSelectedDatabase then sets the list's current row to -1 and
    // disables Remove and Start.
    selectedIndex = -1;
    ShowSelectedDatabase();
    SetFocus(kStartNewYearButton);
    SetFocus(kPriorYearList);
}

void ImportPriorYear::OnCompanyListChange()
{
    // The stored values are row indexes into companyNames, companyKeys and companyFamilies.
    selectedCompanyRows = GetSelItems(kPriorCompanyList);
}

void ImportPriorYear::HandleCommand(int id)
{
    // Refreshed from the list before every command, because Locate and Remove act on
    // selectedIndex.
    selectedIndex = GetCurSel(kPriorYearList);
    if (selectedIndex > 0) {
        SetFocus(kStartNewYearButton);
    }
    switch (id) {
    case lw::ui::IDCANCEL:
        createDatabaseFacade.dbclose();
        // Set only on this path, unlike OnClose, so the opener knows the Close button ended the
        // dialog.
        closedByCloseButton = true;
        EndDialog(kImportPriorYearDialog);
        break;
    case kStartNewYearButton:
        OnStartNewYear();
        break;
    case kFindPriorYear:
        OnFindDatabases();
        break;
    case kRemoveFromList:
        OnRemoveFromList();
        break;
    case kAddOrLocate:
        OnAddOrLocate();
        break;
    default:
        break;
    }
}

DatabaseInfo ImportPriorYear::AddPriorYearDatabase(const std::string& path, const QString& heading)
{
    const QString shownPath = QString::fromStdString(path);
    // The file cannot be read, and why.
    const auto refuse = [&](const QString& reason) {
        const NewYearMessage& message = PriorYearMessage(PriorYearMessageId::P4);
        ShowNewYearMessage(message, {heading, shownPath},
                           FillPlaceholders(QString::fromUtf8(message.detail), {heading, shownPath}) +
                               QStringLiteral("\r\n\r\n") + reason);
    };
    PriorYearStaging staging;
    // Constructed before CopyFrom, so the watch covers the copy attempt that SaidFileHeld reports
    // on.
    const HeldFileWatch held;
    if (!staging.CopyFrom(path)) {
        // The copy waited in sight for a program saving the file, in vain.
        if (SaidFileHeld(held, QString::fromUtf8(kNewYearCaption), heading)) {
            return {};
        }
        // Copy failures are explained in order: a damaged-file log, then a full disk, then a
        // generic copy failure.
        if (const std::string log = UnreadableLogOfLastCopy(); !log.empty()) {
            refuse(DamagedLogReason(QStringLiteral("The database"), log));
        } else if (const int error = LastFileError(); NoRoomLeft(error)) {
            // The full disk's text under this box's own heading.
            const QStringList files{shownPath, QString::fromStdString(staging.Path()),
                                    QString::fromStdString(FileErrorText(error))};
            ShowNewYearMessage(
                PriorYearMessage(PriorYearMessageId::P3), {heading},
                FillPlaceholders(QString::fromUtf8(StartMessage(StartMessageId::StagingDiskFull).detail),
                                 files));
        } else {
            ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P3),
                               {heading, shownPath, QString::fromStdString(staging.Path())});
        }
        return {};
    }
    // A file from outside is opened only once it is known to be a company
    // database of our schema, holding no SQL of its own.
    const CompanyFileCheck check = CheckCompanyFile(staging.Path());
    if (check.problem != CompanyFileProblem::None) {
        const std::string log = LogThatDamagedLastCopy(check.problem);
        refuse(log.empty() ? CompanyFileProblemText(check.problem, QStringLiteral("The database"),
                                                    check.version, check.detail)
                           : DamagedLogReason(QStringLiteral("The database"), log));
        return {};
    }
    if (!staging.Open()) {
        ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P4), {heading, shownPath});
        return {};
    }
    DatabaseInfo entry;
    entry.name = createDatabaseFacade.getname();
    entry.path = path;
    entry.year = createDatabaseFacade.getyear();
    // Only a value of 1 counts as a backup.
    const bool backup = createDatabaseFacade.Isbackup() == 1;
    // The connection is closed and the copy removed before the year checks, so no later return
    // leaves either behind.
    createDatabaseFacade.dbclose();
    staging.Remove();

    // Only years before the current tax year pass: the current year gets P5, a later one P6.
    if (entry.year == startup::kTaxYear) {
        ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P5));
        return {};
    }
    if (entry.year > startup::kTaxYear) {
        ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P6),
                           {heading, QString::number(entry.year), shownPath});
        return {};
    }
    // A backup is accepted only when the user answers with the first button of P7.
    if (backup && ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P7),
                                     {shownPath, QString::fromStdString(entry.name)}) != kAnswerButton1) {
        return {};
    }
    return entry;
}

void ImportPriorYear::RecordEntry(DatabaseInfo& entry, const std::string& chosenPath)
{
    // The imported mark is recomputed from the chosen file's tree each time an entry is recorded.
    entry.imported = HasCurrentYearDatabase(chosenPath, entry.name);
    larchwellFacade.insertpriorYearInfo(entry);
}

void ImportPriorYear::OnAddOrLocate()
{
    // Matches the button text ShowSelectedDatabase set: a selected row whose file is missing means
    // Locate.
    const bool locate = selectedIndex >= 0 && !fileFound;
    const QString heading = locate ? QStringLiteral("Unable to locate database.")
                                   : QStringLiteral("Unable to add database to list.");
    const std::string start =
        createDatabaseFacade.LoadFolderPath(kFolderKindPrior, priorYearFolders.GetDir());

    lw::ui::FileDialog chooser(true, QString(), QString(), 0,
                               QStringLiteral("1095 Company Database (*.db)|*.db||"), Window());
    chooser.SetTitle(locate ? QStringLiteral("Locate Prior Year Database")
                            : QStringLiteral("Add Prior Year Database to List"));
    chooser.SetInitialFolder(QString::fromStdString(start));
    if (chooser.DoModal() != lw::ui::IDOK) {
        return;
    }
    const std::string chosen = chooser.GetPathName().toStdString();
    if (chosen.empty()) {
        return;
    }
    if (!locate) {
        // Saved before the file is checked, so even a refused file updates the remembered folder.
        createDatabaseFacade.SaveFolderPath(kFolderKindAdded, FolderOf(chosen));
    }
    DatabaseInfo entry = AddPriorYearDatabase(chosen, heading);
    if (IsEmptyEntry(entry)) {
        return;
    }
    // The old entry is deleted only after the new file passes every check; a failed locate keeps
    // it.
    if (locate && selectedIndex < static_cast<int>(priorYearEntries.size())) {
        larchwellFacade.deletepriorYearInfo(priorYearEntries[static_cast<std::size_t>(selectedIndex)]);
    }
    RecordEntry(entry, chosen);
    // The refill selects the new entry by its path.
    FillPriorYearList(entry);
}

void ImportPriorYear::OnFindDatabases()
{
    // Set before the find dialog runs, so the closing refill selects the row of lastFoundPath.
    selectFoundPriorYear = true;
    foundDatabasePaths.clear();
    FindDatabaseDialog find;
    if (find.DoModal() != lw::ui::IDCANCEL && !foundDatabasePaths.empty()) {
        int added = 0;
        // The loop runs over a copy, so later changes to foundDatabasePaths cannot disturb it.
        const std::vector<std::string> paths = foundDatabasePaths;
        for (const std::string& path : paths) {
            DatabaseInfo entry =
                AddPriorYearDatabase(path, QStringLiteral("Unable to add database to list."));
            if (IsEmptyEntry(entry)) {
                continue;
            }
            // Only found databases get a name from their file name; a database located or added by
            // hand keeps an empty name.
            if (entry.name.empty()) {
                entry.name = NameFromFileName(path, entry.year);
            }
            RecordEntry(entry, path);
            ++added;
        }
        // Refills only when at least one file was recorded; refusals were already reported one by
        // one.
        if (added > 0) {
            FillPriorYearList(DatabaseInfo());
        }
    }
    selectFoundPriorYear = false;
}

void ImportPriorYear::OnRemoveFromList()
{
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(priorYearEntries.size())) {
        return;
    }
    // Only the first answer removes the entry; the refill then leaves no row selected.
    if (ShowNewYearMessage(PriorYearMessage(PriorYearMessageId::P2)) == kAnswerButton1) {
        larchwellFacade.deletepriorYearInfo(priorYearEntries[static_cast<std::size_t>(selectedIndex)]);
        FillPriorYearList(DatabaseInfo());
    }
}

} // namespace lw
