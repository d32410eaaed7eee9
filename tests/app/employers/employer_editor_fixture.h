#pragma once
// A company database on the library's own database object with one Form
// 1094-C employer and one Form 1094-B filer, and helpers that open the
// employer editors with a script playing the user.

#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/failed_field_look.h"
#include "app/common/message_box.h"
#include "app/employers/company_ale_frame.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"
#include "library/database/current_login.h"
#include "library/interface/database_holder.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "platform/ui/modal_script.h"
#include "support/company_db_fixture.h"
#include "support/record_dump.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace lw::test {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

inline std::vector<std::string> AllFields(const CompanyALEInfo& record)
{
    std::vector<std::string> out;
    LW_COMPANYALEINFO_FIELDS(LW_TEST_DUMP)
    return out;
}

inline std::vector<std::string> AllFields(const CompanyGENInfo& record)
{
    std::vector<std::string> out;
    LW_COMPANYGENINFO_FIELDS(LW_TEST_DUMP)
    return out;
}

inline CompanyALEFrame& AleFrameOf(ModalRun& run)
{
    return static_cast<CompanyALEFrame&>(*run.Target());
}

inline bool IsRed(const lw::ui::Dialog& page, int id)
{
    return LooksFailed(page, id);
}

// A disabled control draws its text and background in the platform's own
// disabled colours, whatever colour a check painted on it.
inline bool LooksDisabled(const lw::ui::Dialog& page, int id)
{
    const QWidget* control = page.Control(id);
    const QPalette shown = control->palette();
    const QPalette platform = QApplication::palette(control);
    bool same = !control->isEnabled();
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base}) {
        same = same && shown.color(QPalette::Disabled, role) == platform.color(QPalette::Disabled, role);
    }
    return same;
}

// Every button of an editor lies in its client and clear of `area`, the tab
// control or the pane of fields, which lies in the client too.
inline void ExpectButtonsInView(const lw::ui::Dialog& frame, int area, std::initializer_list<int> buttons)
{
    const QRect inView(QPoint(0, 0), frame.ClientSize());
    const QRect fields = frame.ControlRect(area);
    EXPECT_TRUE(inView.contains(fields));
    for (const int id : buttons) {
        EXPECT_TRUE(inView.contains(frame.ControlRect(id))) << id;
        EXPECT_FALSE(frame.ControlRect(id).intersects(fields)) << id;
    }
}

inline QString EmployerPng(const QString& name)
{
    return PngPath("employer-editors", name);
}

class EmployerEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file_ = (folder_ / "Acme 2025.db").string();
        lwtest::PrepareEditorDatabase(folder_, file_);
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        employerRedMarking = 0;
        employerModified = 0;
        aleKey_ = AddAle(ValidAle());
        currentCompanyPK = aleKey_;
    }

    void TearDown() override
    {
        DatabaseHolder1095::companyDatabase.Close();
        lw::ResetCurrentLogin();
        employerRedMarking = 0;
    }

    // A Form 1094-C employer valid on every page, with the entity, lines 19
    // to 22, counts in Part III and two members in Part IV.
    static CompanyALEInfo ValidAle()
    {
        CompanyALEInfo e;
        e.setName("Acme Manufacturing");
        e.setEIN("12-3456789");
        e.setStreet("100 Industrial Parkway");
        e.setCity("Dayton");
        e.setState("Ohio-OH");
        e.setCountry("US");
        e.setZip("45402");
        e.setContact("Dana");
        e.setContact1("Reyes");
        e.setContactPhone("937-555-0100");
        e.setIsDesign(true);
        e.setDesignName("Montgomery County");
        e.setDesignEIN("31-1234567");
        e.setDesignStreet("451 W Third St");
        e.setDesignCity("Dayton");
        e.setDesignState("Ohio-OH");
        e.setDesignCountry("US");
        e.setDesignZip("45422-0001");
        e.setDesignCtName("Lee");
        e.setDesignCtLName("Park");
        e.setDesignCtPhone("9375550199");
        e.setIsMember(true);
        e.setNoOFAdd(250);
        e.setIsGroup(true);
        e.setQualify(true);
        e.setPercentage(true);
        for (int period = 0; period < lw::records::kPeriodCount; ++period) {
            e.setCount(period, "120");
            e.setTotal(period, "140");
            e.setCover(period, period % 2 == 0);
            e.setCoverNo(period, period % 2 == 1);
            e.setAgg(period, true);
        }
        e.setName(1, "Acme Logistics LLC");
        e.setEIN(1, "23-4567890");
        e.setName(2, "Acme Retail Inc");
        e.setEIN(2, "345678901");
        e.setValidated(true);
        return e;
    }

    int AddAle(const CompanyALEInfo& record)
    {
        EXPECT_EQ(aleFacade_.AddCompanyALEInfo(record), 1);
        return aleFacade_.GetCompanyPK();
    }
    void StoreAle(const CompanyALEInfo& record) { EXPECT_EQ(aleFacade_.UpdateCompanyALEInfo(record), 1); }
    CompanyALEInfo StoredAle() { return aleFacade_.GetCompanyInfoToView(aleKey_); }

    // A Form 1094-B filer valid in every checked field, with its issuer.
    static CompanyGENInfo ValidGen()
    {
        CompanyGENInfo g;
        g.setName("Birch Health Plan");
        g.setTaxID1("45-6789012");
        g.setContact("Robin");
        g.setContactmiddle("Lee");
        g.setContact1("Hart");
        g.setContactPhone("614-555-0142");
        g.setAddress("9 Birch Road");
        g.setCity("Columbus");
        g.setState("Ohio-OH");
        g.setCountry("US");
        g.setZip("43215");
        g.setIssuerName("Birch Mutual Insurance");
        g.setIssuerEIN("56-7890123");
        g.setIssuerCtPhone("614-555-0199");
        g.setIssuerStreet("1 Mutual Plaza");
        g.setIssuerCity("Cleveland");
        g.setIssuerState("Ohio-OH");
        g.setIssuerCountry("US");
        g.setIssuerZip("44114");
        g.setValidated(true);
        return g;
    }

    int AddGen(const CompanyGENInfo& record)
    {
        const int key = genFacade_.AddCompanyInfo(record);
        EXPECT_GE(key, 0);
        return key;
    }
    CompanyGENInfo StoredGen(int key) { return genFacade_.CompanytoViewInfo(key); }

    // Runs SQL straight on the file, beside the library's connection.
    void Exec(const std::string& sql) const { ExecOnFile(file_, sql); }

    // Opens the Form 1094-C editor on the employer, runs the steps, and checks
    // that the script was played out.
    static int RunAleEditor(ModalScript& script)
    {
        CompanyALEFrame frame;
        const int result = frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
        for (const std::string& problem : script.Problems()) {
            ADD_FAILURE() << problem;
        }
        return result;
    }

    // Opens the Form 1094-C editor on the tab, runs the body there and leaves
    // the editor without saving (unless the body closed it).
    static void OnAleTab(int tab, const std::function<void(CompanyALEFrame&, ModalRun&)>& body)
    {
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEFrame& frame = AleFrameOf(run);
            run.Select(kAleEmployerTabs, tab);
            body(frame, run);
            if (run.Window().isVisible()) {
                frame.EndDialog(kAleEmployerEditorResult);
            }
        });
        RunAleEditor(script);
    }

    // A save of two typed names: the texts, and the error list the save
    // shows (empty when it stores the employer validated).
    struct NameCase {
        const char* name;
        const char* first;
        const char* second;
        std::vector<QString> messages;
    };
    // Types the case's names through `type`, presses Update, and, when the
    // case lists messages, expects that list and continues anyway; `png`
    // names a picture of the list.
    static void ScriptNameSave(ModalScript& script, const NameCase& c,
                               std::function<void(ModalRun&, const NameCase&)> type, const QString& png = {})
    {
        script.Then([&c, type](ModalRun& run) { type(run, c); });
        if (c.messages.empty()) {
            return;
        }
        script.Then([&c, png](ModalRun& run) {
            EXPECT_EQ(validationMessages, c.messages);
            if (!png.isEmpty()) {
                run.SavePng(EmployerPng(png));
            }
            run.Click(kContinueAnyway);
        });
    }

    lw::test::TempFolder folder_{"lw-employer-editor"};
    std::string file_;
    int aleKey_ = -1;
    CompanyALEFrameClass aleFacade_;
    CompanyGENFrameClass genFacade_;
};

} // namespace lw::test
