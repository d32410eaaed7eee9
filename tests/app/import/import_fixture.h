#pragma once
// Imports on real files: HOME in a temporary folder, a company database on
// the library's own object with one ALE employer and one General filer, the
// main window's selection pointing at them, and helpers that write import
// files and press the import dialogs' buttons the way a user does (the
// button takes the focus, then the click).

#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/import/import_dialog.h"
#include "app/import/import_reader.h"
#include "app/state/app_globals.h"
#include "library/database/current_login.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw::test {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Focuses a button and clicks it, as the mouse does.
inline bool Press(lw::ui::Dialog& dialog, int id)
{
    dialog.SetFocus(id);
    return lw::ui::testing::Click(dialog, id);
}

// The error list's rows grouped into their entries, each joined again.
inline std::vector<std::string> ListedEntries(const std::vector<QString>& rows)
{
    std::vector<std::string> entries;
    for (const QString& row : rows) {
        if (row.startsWith(QLatin1String(lw::import::kHeadingRowIndent)) && !entries.empty()) {
            entries.back() += " " + row.trimmed().toStdString();
        } else {
            entries.push_back(row.trimmed().toStdString());
        }
    }
    return entries;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_ / "home");
        setenv("HOME", (folder_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "home/.local/share").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_DESKTOP_DIR");
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        ResetAppGlobals();
        file_ = (folder_ / "Acme 2025.db").string();
        // A new database hashes the built-in logins, which is slow with the
        // sanitizers: each test starts from a copy of one made once.
        static const lw::test::TempFolder templateFolder("lw-import-template");
        static const std::string templateFile = [] {
            const std::string made = (templateFolder / "template.db").string();
            CompanyDatabase1095 maker;
            EXPECT_TRUE(maker.Init(made, false, true));
            maker.Close();
            return made;
        }();
        std::filesystem::copy_file(templateFile, file_);
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        CompanyALEInfo employer;
        employer.setName("Acme Manufacturing");
        employer.setEIN("12-3456789");
        ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
        aleKey_ = companyALEFacade.GetCompanyPK();
        CompanyGENInfo filer;
        filer.setName("Birch Health Plan");
        filer.setTaxID1("98-7654321");
        genKey_ = companyGENFacade.AddCompanyInfo(filer);
        ASSERT_GE(genKey_, 0);
        SelectAle();
        lw::ui::ProgressWindow::SetShowDelay(500);
        lw::ui::ProgressWindow::SetObserver({});
    }

    void TearDown() override
    {
        lw::ui::ProgressWindow::SetShowDelay(500);
        lw::ui::ProgressWindow::SetObserver({});
        DatabaseHolder1095::companyDatabase.Close();
        lw::ResetCurrentLogin();
        ResetAppGlobals();
    }

    void SelectAle()
    {
        currentCompanyPK = aleKey_;
        formFamily = 1;
        selectedALEEmployers = {companyALEFacade.GetCompanyInfoToView(aleKey_)};
        selectedGENEmployers.clear();
    }

    void SelectGen()
    {
        currentCompanyPK = genKey_;
        formFamily = 0;
        selectedGENEmployers = {companyGENFacade.CompanytoViewInfo(genKey_)};
        selectedALEEmployers.clear();
    }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::vector<RecipientALEInfo> StoredAle() { return recipientALEFacade.getALERecipients(aleKey_); }
    std::vector<RecipientGENInfo> StoredGen() { return recipientGENFacade.getGENRecipients(genKey_); }

    // Answers the next message box with OK after checking its caption, and
    // keeps its text.
    void ExpectMessage(ModalScript& script, const QString& caption, QString* text = nullptr,
                       int button = lw::ui::IDOK)
    {
        script.Then([caption, text, button](ModalRun& run) {
            EXPECT_EQ(run.Caption(), caption);
            if (text != nullptr) {
                *text = lw::errorText;
            }
            run.Click(button);
        });
    }

    lw::test::TempFolder folder_{"lw-import"};
    std::string file_;
    int aleKey_ = -1;
    int genKey_ = -1;
};

// Texts of number boxes, written as people write numbers, that the imports
// and the editors must judge alike.
inline constexpr const char* kNumberTexts[] = {
    "",       "0",        "07",       "12",    "13",    "95",       "95.00",    "95.5",
    "95.555", "120",      "121",      "1200",  "1,200", "1,200.00", "3,500.00", "3,500.01",
    "$95.00", "1 200,00", "1.200,00", "12,00", "-5",    "+5",       "abc",      "99999999999"};

// Whether field `field` of the table passes its check with the item.
template <class Record>
bool ImportTakes(const lw::import::FieldTable<Record>& table, int field, const std::string& item)
{
    Record record;
    return table[static_cast<std::size_t>(field)].store(record, item, lw::import::ItemContext{});
}

inline void ExpectNoProblems(const ModalScript& script)
{
    for (const std::string& problem : script.Problems()) {
        ADD_FAILURE() << problem;
    }
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace lw::test
