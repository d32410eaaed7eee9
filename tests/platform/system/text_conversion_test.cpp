#include "platform/system/text_conversion.h"

#include <gtest/gtest.h>

namespace {

struct ConversionCase {
    const char* name;
    std::string utf8In;
    std::wstring wide;
};

TEST(TextConversion, ReadsUtf8AndLegacyBytes)
{
    const ConversionCase cases[] = {
        {"ascii", "Acme Corp", L"Acme Corp"},
        {"two-byte", "Jos\xC3\xA9", L"Jos\u00E9"},
        {"three-byte", "\xE2\x82\xAC 5", L"\u20AC 5"},
        {"latin1 byte", "Jos\xE9", L"Jos\u00E9"},
        {"cp1252 euro", "\x80 5", L"\u20AC 5"},
        {"cp1252 quote", "O\x92Neil", L"O\u2019Neil"},
        {"truncated sequence", "ab\xC3", L"ab\u00C3"},
        {"overlong slash", "\xC0\xAF", L"\u00C0\u00AF"},
        {"empty", "", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::Utf8ToWide(c.utf8In), c.wide) << c.name;
    }
}

TEST(TextConversion, RoundTripsAndRepairs)
{
    EXPECT_EQ(lw::WideToUtf8(L"Jos\u00E9 \u20AC"), "Jos\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(lw::ToValidUtf8("Jos\xE9"), "Jos\xC3\xA9");
    EXPECT_EQ(lw::ToValidUtf8("Jos\xC3\xA9"), "Jos\xC3\xA9");
    EXPECT_EQ(lw::Utf8Length("Jos\xC3\xA9"), 4u);
    EXPECT_EQ(lw::Utf8Length("Jos\xE9"), 4u);
}

TEST(TextConversion, SafePrefixNeverSplitsACharacter)
{
    const std::string text = "ab\xC3\xA9z"; // a b é z
    EXPECT_EQ(lw::Utf8SafePrefix(text, 2), 2u);
    EXPECT_EQ(lw::Utf8SafePrefix(text, 3), 2u);
    EXPECT_EQ(lw::Utf8SafePrefix(text, 4), 4u);
    EXPECT_EQ(lw::Utf8SafePrefix(text, 100), text.size());
}

} // namespace
