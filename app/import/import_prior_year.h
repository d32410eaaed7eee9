#pragma once
// Start New Year: the dialog from which the user starts the tax year from a
// database of the prior year. It lists the prior-year databases recorded in
// the application database, shows the companies of the selected one, lets the
// user add, locate, find and remove entries, and hands the selected entry and
// the chosen companies to the procedure that starts the year.
//
// The prior-year files are never opened: their companies are read from a
// copy in the configuration folder that is deleted as soon as it has been
// read, so no company database stays open while the dialog shows.

#include "app/import/prior_year_staging.h"
#include "library/interface/larchwell_dir.h"
#include "library/records/database_info.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace lw {

inline constexpr int kImportPriorYearDialog = 148;
inline constexpr int kPriorYearList = 2188;
inline constexpr int kPriorYearPath = 1080;
inline constexpr int kAddOrLocate = 1082;
inline constexpr int kFindPriorYear = 1070;
inline constexpr int kRemoveFromList = 1072;
inline constexpr int kPriorCompanyList = 2470;
inline constexpr int kStartNewYearButton = 1068;

// Set while Find Databases runs from this dialog: the next refill of the list
// selects the row of the last found path.
extern bool selectFoundPriorYear;

// The row text of a prior-year entry: marker, year, twenty blanks, name.
QString PriorYearRowText(const DatabaseInfo& entry);

class ImportPriorYear : public lw::ui::Dialog {
public:
    ImportPriorYear();
    bool OnInitDialog() override;
    void OnClose() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    // Checks a prior-year file through its staging copy. Returns the entry
    // (name, path, year) or an empty one after telling the user why not.
    DatabaseInfo AddPriorYearDatabase(const std::string& path, const QString& heading);

    // Row selected in the list of prior-year entries, -1 for none.
    int selectedIndex = -1;
    // The selected entry's file exists; the entry may be started.
    bool fileFound = false;
    bool fileAccessible = false;
    std::vector<DatabaseInfo> priorYearEntries;
    // One element per row of the company list, in row order; the family
    // (kFamilyGeneral or kFamilyAle) stands beside the key.
    std::vector<std::string> companyNames;
    std::vector<int> companyKeys;
    std::vector<int> companyFamilies;
    std::vector<int> selectedCompanyRows;
    // The companies handed to the procedure.
    std::vector<std::string> chosenNames;
    std::vector<int> chosenKeys;
    std::vector<int> chosenFamilies;
    // Results for the opener.
    bool closedByCloseButton = false;
    bool newYearStarted = false;
    larchwellDir priorYearFolders;

private:
    void DoDataExchange();
    void FillPriorYearList(const DatabaseInfo& toSelect);
    void ShowSelectedDatabase();
    void ReadCompanies(const std::string& path);

    // The companies last read through a staging copy, of the file at
    // `listedPath_` as `listedState_` describes it: read again only once the
    // file is another or was written.
    std::string listedPath_;
    std::optional<FileState> listedState_;
    std::vector<PriorCompany> listedCompanies_;
    void OnPriorYearListChange();
    void OnSelectedRowClicked();
    void OnCompanyListChange();
    void HandleCommand(int id);
    void OnAddOrLocate();
    void OnFindDatabases();
    void OnRemoveFromList();
    // The Start New Year button: the procedure that starts the year.
    void OnStartNewYear();
    // Sets the imported mark of an entry and records it in the list.
    void RecordEntry(DatabaseInfo& entry, const std::string& chosenPath);
};

} // namespace lw
