// A person's name is judged on its bytes when it is plain ASCII, as most of
// every import is: that path gives what the filing's own filter and verdict
// give, for every kind of name.
#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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
                                 "Ann'",
                                 "J3\u00E9",
                                 "Jo?\u00E9",
                                 "A--\u00E9",
                                 "\u00E9J3"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lw::FiledPersonName(name), lw::irs::Filtered(ValueType::PersonFirstName, name));
        lw::irs::GapList gaps;
        const bool filed = gaps.TakeFiltered(ValueType::PersonFirstName, name, true, "", "").has_value();
        EXPECT_EQ(lw::IsFiledPersonName(std::string_view(name)), filed) << gaps.Text();
        EXPECT_EQ(lw::IsFiledPersonNameLength(std::string_view(name)),
                  lw::irs::Filtered(ValueType::PersonFirstName, name).size() <= 20);
        // The one-pass verdict an import takes for the whole of its name
        // rule: the filing's, and a name it takes holds no lost letter, no
        // hidden character, none the file cannot hold and not only blanks.
        const std::optional<bool> plain = lw::PlainPersonNameVerdict(name);
        const std::string_view text(name);
        const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        if (printable) {
            ASSERT_TRUE(plain.has_value());
        }
        if (plain.has_value()) {
            EXPECT_EQ(*plain, filed && !lw::IsAllBlank(text) && !lw::irs::HoldsLostLetter(text) &&
                                  !lw::HasHiddenCharacterInside(text) &&
                                  lw::irs::UnfiledCharacter(text).empty());
        }
    }
}

} // namespace
