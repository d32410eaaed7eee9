#pragma once
// Start New Year on real files: HOME, the XDG folders and the settings in a
// fresh temporary folder, the year's folders and application database made
// as the program makes them, and prior-year company databases written through
// the library into the prior year's tree.

#include "app/admin/find_database_dialog.h"
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/import/import_prior_year.h"
#include "app/import/prior_year_staging.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace lw::test {

namespace fs = std::filesystem;

// What a prior-year company database holds.
struct PriorFile {
    int year = 2024;
    std::string name;
    std::vector<std::string> generalCompanies;
    std::vector<std::string> aleCompanies;
    bool backup = false;
};

class NewYearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(Documents());
        setenv("HOME", Home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Home() / ".local/share").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        // The folders follow HOME, which is set only now.
        ASSERT_TRUE(OpenTheYear(app_));
        selectFoundPriorYear = false;
        foundDatabasePaths.clear();
        lastFoundPath.clear();
    }

    // The program's start over the year's folders of the documents folder
    // that HOME names: the folders, the application database. A test's
    // second program, started with the test's environment, starts so too.
    static bool OpenTheYear(CLarchwell1095App& app)
    {
        ResetAppGlobals();
        app.dataFolders = larchwellDir(std::string(), startup::kTaxYear);
        return app.dataFolders.Init() && app.dataFolders.Init1() && app.OpenAppDatabase();
    }

    void TearDown() override
    {
        DatabaseHolder1095::companyDatabase.Close();
        DatabaseHolder1095::appDatabase.close();
        ResetAppGlobals();
    }

    fs::path Home() const { return folder_ / "home"; }
    fs::path Documents() const { return Home() / "Documents"; }
    fs::path PriorFolder() const { return Documents() / "Larchwell/1095/2024"; }
    fs::path YearFolder() const { return Documents() / "Larchwell/1095/2025"; }

    // Writes a company database with its companies through the library.
    static std::string WriteCompanyFile(const fs::path& path, const PriorFile& file)
    {
        fs::create_directories(path.parent_path());
        EXPECT_EQ(createDatabaseFacade.getinfopath1(path.string()), 1) << path;
        for (const std::string& name : file.generalCompanies) {
            CompanyGENInfo company;
            company.setName(name);
            EXPECT_GE(companyGENFacade.AddCompanyInfo(company), 0);
        }
        for (const std::string& name : file.aleCompanies) {
            CompanyALEInfo company;
            company.setName(name);
            EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(company), 1);
        }
        DatabaseHolder1095::companyDatabase.SetYear(file.year);
        DatabaseHolder1095::companyDatabase.SetName(file.name);
        DatabaseHolder1095::companyDatabase.SetBackup(file.backup);
        createDatabaseFacade.dbclose();
        return path.string();
    }

    // Records a prior-year entry as the start-up would.
    static void List(const std::string& path, const std::string& name, int year, bool imported = false)
    {
        larchwellFacade.insertpriorYearInfo(DatabaseInfo(name, path, year, imported, "", "", 0));
    }

    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Whether a staged copy or scratch database, a journal or a mark of one
    // is in the configuration folder.
    static bool StagingLeft()
    {
        std::error_code error;
        for (const auto& item : fs::directory_iterator(larchwellDir().GetConfigDir(), error)) {
            const std::string name = item.path().filename().string();
            if (name.find(kStagedStem) != std::string::npos ||
                name.find(kNewDatabaseStem) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static std::vector<QString> Rows(lw::ui::Dialog& dialog, int id)
    {
        std::vector<QString> rows;
        for (int row = 0; row < dialog.GetCount(id); ++row) {
            rows.push_back(dialog.GetItemText(id, row));
        }
        return rows;
    }

    // A left click on a row of a list, as the mouse gives it.
    static void ClickRow(lw::ui::Dialog& dialog, int id, int row)
    {
        ASSERT_TRUE(lw::ui::testing::ClickRow(dialog, id, row)) << "no row " << row << " in list " << id;
    }

    // The next message box: checks its heading, keeps its detail (and its
    // picture, under the name given), presses the button.
    static void AnswerBox(lw::ui::testing::ModalScript& script, const QString& heading, int button,
                          QString* detail = nullptr, const QString& png = {})
    {
        script.Then([heading, button, detail, png](lw::ui::testing::ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), heading);
            if (detail != nullptr) {
                *detail = messageDetail; // as given, before the box lays out its line breaks
            }
            if (!png.isEmpty()) {
                EXPECT_TRUE(run.SavePng(Png(png)));
            }
            EXPECT_TRUE(run.Click(button)) << heading.toStdString();
        });
    }

    static QString Png(const QString& name) { return PngPath("import", name); }

    TempFolder folder_{"lw-newyear"};
    CLarchwell1095App app_;
};

} // namespace lw::test
