#pragma once
// Another program that has a company file open: a second program (this test
// binary started again) with a database object of its own, holding the file
// from its start until it is let go.

#include "library/database/company_database.h"
#include "support/second_program.h"

#include <string>

namespace lw::test {

// The second program's side: opens the file, says whether it could, holds
// it until let go.
inline int HoldCompanyFileOpen(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        return 2;
    }
    CompanyDatabase1095 other;
    TellTestReady(other.Init(arguments.front(), false, false));
    WaitUntilLetGo();
    other.Close();
    return 0;
}
inline const bool kHoldCompanyFileOpenRole =
    RegisterSecondProgramRole("hold-company-file-open", HoldCompanyFileOpen);

class OtherProgram {
public:
    explicit OtherProgram(const std::string& path)
        : program_("hold-company-file-open", {path}), open_(program_.Ready())
    {
    }

    bool Open() const { return open_; }
    // Lets the file go and waits until the other program ended.
    void Close()
    {
        program_.LetGo();
        program_.Wait();
    }

private:
    SecondProgram program_;
    bool open_;
};

} // namespace lw::test
