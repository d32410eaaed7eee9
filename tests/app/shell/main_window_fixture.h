#pragma once
// The main window on real company databases: a catalogued database made and
// opened in the test's folder, employers and employees stored through the
// library, and the window run modally with the user's part as a script step.

#include "app/shell/main_window.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace lw::test {

inline constexpr int kGeneral = 0;
inline constexpr int kAle = 1;

struct Person {
    std::string last;
    std::string first;
    std::string middle = {};
    bool validated = true;
};

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_EQ(larchwellFacade.getappdb((folder_ / "app.db").string()), 1);
    }

    // Creates, catalogues and opens a company database; gives its path.
    std::string CreateDatabase(const std::string& name, bool testFile = false,
                               const std::filesystem::path& where = {})
    {
        const std::filesystem::path folder = where.empty() ? folder_.path() : where;
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + " 2025.db")).string();
        EXPECT_EQ(createDatabaseFacade.getpath(path, name), 1);
        EXPECT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        createDatabaseFacade.InsertDatabaseInfo(
            DatabaseInfo(name, path, 2025, false, "", name, testFile ? 1 : 0));
        return path;
    }

    // An employer of the family in the open database; gives its key.
    static int AddEmployer(int family, const std::string& name)
    {
        if (family == kGeneral) {
            CompanyGENInfo employer;
            employer.setName(name);
            return companyGENFacade.AddCompanyInfo(employer);
        }
        CompanyALEInfo employer;
        employer.setName(name);
        EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
        return companyALEFacade.GetCompanyPK();
    }

    // Employees of the employer, stored together; gives their keys in order.
    static std::vector<int> AddEmployees(int family, int employer, const std::vector<Person>& people)
    {
        std::vector<int> keys;
        TransactionGuard together(DatabaseHolder1095::companyDatabase);
        for (const Person& person : people) {
            if (family == kGeneral) {
                RecipientGENInfo recipient;
                recipient.setLName(person.last);
                recipient.setName(person.first);
                recipient.setMName(person.middle);
                recipient.setValidated(person.validated);
                recipient.setCompany_FK(employer);
                EXPECT_EQ(recipientGENFacade.AddRecipientGENInfo(recipient), 1);
                keys.push_back(recipientGENFacade.getGENRecipientPK());
            } else {
                RecipientALEInfo employee;
                employee.setLName(person.last);
                employee.setName(person.first);
                employee.setMName(person.middle);
                employee.setValidated(person.validated);
                employee.setCompany_FK(employer);
                EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
                keys.push_back(recipientALEFacade.getALERecipientPK());
            }
        }
        together.commit();
        return keys;
    }

    // Runs the window with the step as the user's part; the step ends it.
    void RunWindow(const std::function<void(ui::testing::ModalRun&)>& step) { Run({step}); }

    // Runs the window: the first step is the user's part in it, the others
    // answer the windows it opens, in order.
    // The last `mayShow` steps catch windows that may or may not show,
    // which the test then counts by what they noted.
    void Run(std::vector<ui::testing::ModalScript::Step> steps, std::size_t mayShow = 0)
    {
        ui::testing::ModalScript script;
        for (std::size_t at = 0; at < steps.size(); ++at) {
            at + mayShow >= steps.size() ? script.ThenIfShown(std::move(steps[at]))
                                         : script.Then(std::move(steps[at]));
        }
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }

    // Chooses the family in the form-type box and its first employer, as the user does.
    void ChooseEmployer(ui::testing::ModalRun& run, int family)
    {
        ASSERT_TRUE(run.Select(main_window::kFormType, family));
        ASSERT_TRUE(run.Select(main_window::kEmployerList, 0));
    }

    QStringList Rows(int id) const
    {
        QStringList rows;
        for (int row = 0; row < window_.GetCount(id); ++row) {
            rows << window_.GetItemText(id, row);
        }
        return rows;
    }

    CLarchwell1095Dlg window_;
};

} // namespace lw::test
