#include "platform/system/file_names.h"

#include <gtest/gtest.h>

namespace {

using lw::system::CleanFileName;

TEST(FileNamesTest, NamesFromDataCannotLeaveTheirFolder)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"setup-25.0.2.run", "setup-25.0.2.run"},
        {"Acme Employers, Inc.db", "Acme Employers, Inc.db"},
        {"..", ""},
        {"...", ""},
        {".", ""},
        {"", ""},
        {"   ", ""},
        {"../../etc/passwd", "._._etc_passwd"},
        {"..\\..\\evil.exe", "._._evil.exe"},
        {"a..b", "a.b"},
        {"say \"hi\" 'there'", "say _hi_ _there_"},
        {std::string("line\nbreak\ttab\x7f") + '\0' + "nul", "line_break_tab__nul"},
        {"  padded name  ", "padded name"},
        {"Ünïcödé.db", "Ünïcödé.db"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanFileName(c.in), c.out) << c.in;
    }
}

TEST(FileNamesTest, LongNamesAreCutWithoutSplittingACharacter)
{
    const std::string longName(300, 'x');
    EXPECT_EQ(CleanFileName(longName), std::string(255, 'x'));
    const std::string accented = std::string(254, 'x') + "é"; // é is two bytes
    EXPECT_EQ(CleanFileName(accented), std::string(254, 'x'));
}

} // namespace
