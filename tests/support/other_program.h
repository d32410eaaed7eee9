#pragma once
// Another program that has a company file open: a second database object in
// a child process, holding the file from its start until it is let go.

#include "library/database/company_database.h"
#include "support/held_by_child.h"

#include <string>

namespace lw::test {

class OtherProgram {
public:
    explicit OtherProgram(const std::string& path)
        : child_([this, &path] { return other_.Init(path, false, false); }, [this] { other_.Close(); })
    {
    }

    bool Open() const { return child_.Held(); }
    void Close() { child_.LetGo(); }

private:
    // Lives in the child's copy of this object; the parent never opens it.
    CompanyDatabase1095 other_;
    HeldByChild child_;
};

} // namespace lw::test
