// A person's name is judged on its bytes when it is plain ASCII, as most of
// every import is: that path gives what the filing's own filter and verdict
// give, for every kind of name.
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"

#include <gtest/gtest.h>

namespace {

using lw::irs::ValueType;

TEST(FiledPersonNameTest, TheBytesOfAPlainNameGiveWhatTheFilingGives)
{
    const char* const names[] = {"O'Brien",
                                 "Mary-Jane O'Neil",
                                 "J.",
                                 "St. John",
                                 "J3",
                                 "",
                                 " ",
                                 "  Ann  ",
                                 "Ann  Lee",
                                 "-",
                                 "--",
                                 "Mary--Jane",
                                 "A-",
                                 "-A",
                                 "O`Neil",
                                 "Ann!",
                                 "#1",
                                 "a.b.c",
                                 "Abcdefghijklmnopqrst",
                                 "Abcdefghijklmnopqrstu",
                                 "O'Abcdefghijklmnopqrs",
                                 "x'",
                                 "'",
                                 "Jo?n",
                                 "?",
                                 "A & B",
                                 "(Ann)",
                                 "Ann/Lee",
                                 "Ann,Jr",
                                 "Ann_Lee",
                                 "~",
                                 "Ann\tLee",
                                 "Ann\x01Lee",
                                 "Jos\u00E9",
                                 "Stra\u00DFe",
                                 "\u00D8rsted",
                                 "\u00A0Ann",
                                 "Le\u200Be",
                                 "Zo\u00EB-Ann",
                                 "Nguy\u1EC5n",
                                 "O\u2019Brien",
                                 "Lee\u2014Ray",
                                 "\u041Ann",
                                 "Ann\u0301",
                                 "\u00C6sa",
                                 "a-'-b",
                                 "a- -b",
                                 "A - - B",
                                 "a1",
                                 "1a",
                                 "O'Abcdefghijklmnopqrst",
                                 "Abcdefghij Klmnopqrs",
                                 "Abcdefghij  Klmnopqrst",
                                 " . ",
                                 "-A-",
                                 "A--",
                                 "`",
                                 "Ann'"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lw::FiledPersonName(name), lw::irs::Filtered(ValueType::PersonFirstName, name));
        lw::irs::GapList gaps;
        const bool filed = gaps.TakeFiltered(ValueType::PersonFirstName, name, true, "", "").has_value();
        EXPECT_EQ(lw::IsFiledPersonName(std::string_view(name)), filed) << gaps.Text();
        EXPECT_EQ(lw::IsFiledPersonNameLength(std::string_view(name)),
                  lw::irs::Filtered(ValueType::PersonFirstName, name).size() <= 20);
    }
}

} // namespace
