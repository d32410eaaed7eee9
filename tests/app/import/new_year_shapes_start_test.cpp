// Start New Year from a prior year whose tables another SQLite tool made
// again without rowids, a shape the file check accepts: the year starts, and
// its employees are those that the program's own file of the same year gives.
#include "app/import/new_year_fixture.h"
#include "support/reshaped_tables.h"
#include "support/sql_exec.h"

namespace lw {
namespace {

using lw::test::NewYearTest;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

class NewYearShapesStartTest : public NewYearTest {
protected:
    // Starts the year for every company of the listed entry whose row names it.
    static void StartEveryCompanyOf(const std::string& entryName)
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then([&dialog, entryName](ModalRun& run) {
            const std::vector<QString> rows = Rows(dialog, kPriorYearList);
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& text) {
                return text.contains(QString::fromStdString(entryName));
            });
            ASSERT_NE(row, rows.end()) << entryName;
            ClickRow(dialog, kPriorYearList, static_cast<int>(row - rows.begin()));
            run.Click(kStartNewYearButton);
        });
        AnswerBox(script, "Start New Year?", kBoxButton1);
        AnswerBox(script, "Successfully started new year.", kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
    }
};

TEST_F(NewYearShapesStartTest, APriorYearWithoutRowidsStartsAsTheProgramsOwnFile)
{
    const std::string own = WriteCompanyFile(PriorFolder() / "Own 2024.db", {2024, "Own", {}, {"Ale"}});
    ASSERT_EQ(createDatabaseFacade.getinfopath1(own), 1);
    for (const char* last : {"Young", "adams", "Adams", ""}) {
        RecipientALEInfo employee;
        employee.setName("Emma");
        employee.setLName(last);
        employee.setSSN("321-54-0001");
        employee.setCName1("Kid");
        employee.setCompany_FK(0);
        EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
    }
    createDatabaseFacade.dbclose();
    const std::string shaped = (PriorFolder() / "Shaped 2024.db").string();
    std::filesystem::copy_file(own, shaped);
    test::ReshapeTables(shaped, {"recipient_C_1", "recipient_C_2", "recipient_C_3"}, {.withoutRowid = true});
    test::ExecOnFile(shaped, "update companies_C_1 set name = 'Elm'; update database set name = 'Shaped';");
    List(own, "Own", 2024);
    List(shaped, "Shaped", 2024);

    StartEveryCompanyOf("Own");
    StartEveryCompanyOf("Shaped");
    for (const char* table : {"recipient_C_1", "recipient_C_2", "recipient_C_3"}) {
        const std::vector<std::string> expected =
            test::TableRows((YearFolder() / "Ale 2025.db").string(), table);
        EXPECT_EQ(expected.size(), 4u) << table;
        EXPECT_EQ(test::TableRows((YearFolder() / "Elm 2025.db").string(), table), expected) << table;
    }
}

} // namespace
} // namespace lw
