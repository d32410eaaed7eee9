// A conversion killed at each step that writes: the file is as it was, or
// whole and committed, never part of one and part of the other.
#include "library/interface/employer_conversion.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "support/second_program.h"
#include "tests/library/interface/facade_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Stage = EmployerConversionClass::Stage;
using lw::test::FacadeTest;

constexpr int kKilled = 3;

// The second program: opens the file, and converts its ALE employer (key 0)
// to General, killed at the step given ("reading N" or "converting N": as
// the conversion reaches that count) or not at all ("none"). Exits 0 when
// the conversion was committed, 1 when not.
int ConvertKilledAt(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 3 || !DatabaseHolder1095::companyDatabase.Init(arguments[0], false, false)) {
        return 2;
    }
    const Stage stage = arguments[1] == "reading" ? Stage::Reading : Stage::Converting;
    const std::size_t at = std::stoul(arguments[2]);
    CompanyGENInfo filer;
    filer.setName("Acme Payroll");
    const int converted = EmployerConversionClass().ConvertALEtoGeneral(
        0, filer,
        [](const RecipientALEInfo& employee) {
            RecipientGENInfo recipient;
            recipient.setName(employee.getName());
            recipient.setLName(employee.getLName());
            return recipient;
        },
        [&](Stage now, std::size_t done) {
            if (arguments[1] != "none" && now == stage && done == at) {
                std::_Exit(kKilled);
            }
            return true;
        });
    DatabaseHolder1095::companyDatabase.Close();
    return converted == 1 ? 0 : 1;
}
const bool kConvertKilledAt = lw::test::RegisterSecondProgramRole("convert-killed-at", ConvertKilledAt);

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens the file as the next program does, which rolls back what a killed
// one left unfinished.
void OpenAgain(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "select count(*) from sqlite_master;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class ConversionKillTest : public FacadeTest {};

TEST_F(ConversionKillTest, AConversionKilledAtEachStepLeavesTheFileAsItWasOrWhole)
{
    CompanyALEFrameClass employers;
    RecipientALEFrameClass employees;
    CompanyALEInfo employer;
    employer.setName("Acme Payroll");
    ASSERT_EQ(employers.AddCompanyALEInfo(employer), 1);
    ASSERT_EQ(employers.GetCompanyPK(), 0);
    for (const char* name : {"Adams", "Baker", "Cole", "Dunn", "Eddy", "Ford"}) {
        RecipientALEInfo employee;
        employee.setCompany_FK(0);
        employee.setLName(name);
        ASSERT_EQ(employees.AddRecipientALEInfo(employee), 1);
    }
    Company().Close();
    const std::string before = FileBytes(file_);
    const struct {
        const char* stage;
        const char* at;
    } kills[] = {{"reading", "1"},    {"converting", "0"}, {"converting", "1"},
                 {"converting", "4"}, {"converting", "6"}, {"none", "0"}};
    for (const auto& kill : kills) {
        SCOPED_TRACE(testing::Message() << kill.stage << " " << kill.at);
        lw::test::SecondProgram other("convert-killed-at", {file_, kill.stage, kill.at});
        const int status = other.ExitStatus();
        OpenAgain(file_);
        if (std::string(kill.stage) != "none") {
            EXPECT_EQ(status, kKilled);
            EXPECT_TRUE(FileBytes(file_) == before) << "the file changed";
            continue;
        }
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(Company().Init(file_, false, false));
        EXPECT_EQ(employers.GetCompanyListCount(), 0);
        CompanyGENFrameClass filers;
        RecipientGENFrameClass recipients;
        ASSERT_EQ(filers.GetCompanyListCount(), 1);
        EXPECT_EQ(lw::test::LastNames(recipients.getGENRecipients(filers.GetCompanyPK())),
                  (std::vector<std::string>{"Adams", "Baker", "Cole", "Dunn", "Eddy", "Ford"}));
    }
}

} // namespace
