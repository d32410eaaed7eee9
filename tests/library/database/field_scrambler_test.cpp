#include "database_test_support.h"
#include "library/database/lw_database.h"
#include "platform/system/settings.h"

#include <gtest/gtest.h>

namespace {

using ScramblerTest = lwtest::TempFolderTest;

bool IsUpperHex(const std::string& text)
{
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

TEST_F(ScramblerTest, ScramblesWithTheShippedKey)
{
    // The key's first characters 'v','i','n' masked with 0x78 are 0x70, 0x68, 0x68.
    EXPECT_EQ(lwDatabase::ScrambleText("123"), "415A5B");
    EXPECT_EQ(lwDatabase::ScrambleText(""), "");
    EXPECT_EQ(lwDatabase::DescrambleText(""), "");
    EXPECT_EQ(lwDatabase::DescrambleText("4"), "");

    const std::string ssn = lwDatabase::ScrambleText("123456789");
    EXPECT_EQ(ssn.size(), 18u);
    EXPECT_TRUE(IsUpperHex(ssn));

    // Byte 16 uses the key's first character again.
    const std::string sixteen = lwDatabase::ScrambleText(std::string(16, 'A'));
    EXPECT_EQ(sixteen.substr(30, 2), sixteen.substr(0, 2));
}

TEST_F(ScramblerTest, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string scrambled = lwDatabase::ScrambleText(all);
    EXPECT_EQ(scrambled.size(), 512u);
    EXPECT_TRUE(IsUpperHex(scrambled));
    EXPECT_EQ(lwDatabase::DescrambleText(scrambled), all);

    for (const std::string text : {"Zoë Ødegård", "Pelican", "12-3456789", "日本語テキスト"}) {
        EXPECT_EQ(lwDatabase::DescrambleText(lwDatabase::ScrambleText(text)), text);
    }
}

TEST_F(ScramblerTest, DescramblerToleratesOddAndLowerCaseInput)
{
    const std::string scrambled = lwDatabase::ScrambleText("ab");
    EXPECT_EQ(lwDatabase::DescrambleText(scrambled + "7"), "ab");

    // A pair that is not upper-case hexadecimal reads as 0xFF combined with
    // the key character of its position ('i' & 0x78 = 0x68 for the second).
    const std::string lower = lwDatabase::DescrambleText("11"
                                                         "4a");
    ASSERT_EQ(lower.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(lower[1]), 0xFF ^ 0x68);
    EXPECT_EQ(lwDatabase::DescrambleText("zz"), lwDatabase::DescrambleText("FF"));

    // Plain digits stored without scrambling are still read pair by pair.
    EXPECT_EQ(lwDatabase::DescrambleText("1234").size(), 2u);
}

TEST_F(ScramblerTest, LegacyXorFormIsItsOwnInverse)
{
    const std::string plain = "Pelican";
    const std::string legacy = lwDatabase::XOR_Encryption(plain);
    EXPECT_EQ(legacy.size(), plain.size());
    EXPECT_NE(legacy, plain);
    EXPECT_EQ(lwDatabase::XOR_Encryption(legacy), plain);
    // A byte equal to the masked key byte becomes 0.
    EXPECT_EQ(lwDatabase::XOR_Encryption(std::string(1, '\x70')), std::string(1, '\0'));
}

TEST_F(ScramblerTest, KeyComesFromTheSettings)
{
    const std::string shipped = lwDatabase::ScrambleText("123");
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "ScramblerKey", "A")); // 'A' & 0x78 = 0x40
    EXPECT_EQ(lwDatabase::ScrambleText("123"), "717273");
    EXPECT_NE(lwDatabase::ScrambleText("123"), shipped);
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "ScramblerKey", ""));
    EXPECT_THROW(lwDatabase::ScrambleText("123"), Exceptions);
}

} // namespace
