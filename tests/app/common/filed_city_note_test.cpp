// Why a door refuses a city, as its error list says it: the character the
// filing cannot write, the city's length counted as filed (quoting what is
// filed where that differs from what was typed), or the digit the filing
// refuses, never the box's length for a city of a few letters.
#include "app/common/name_characters.h"

#include <gtest/gtest.h>

namespace lw::test {
namespace {

TEST(FiledCityNoteTest, SaysTheTrueReasonACityIsRefused)
{
    const struct {
        const char* city;
        const char* note; // empty: taken
    } cases[] = {
        {"Dayton", ""},
        {"", ""},
        {"Winston Salem Forsythx", ""},  // 22
        {"Saint John's Harbourxxx", ""}, // 23 typed, 22 filed
        // Its length as filed: typed and filed alike, or filed otherwise.
        {"Saint-Jean-sur-Richelieu", "Must be at most 22 characters; it has 24."},
        {"Gro\u00DFenkneten Ahlhornxx",
         "Must be at most 22 characters as filed (\u201CGrossenkneten Ahlhornxx\u201D); it has 23."},
        {"Saint John's Harbourxxxx",
         "Must be at most 22 characters as filed (\u201CSaint Johns Harbourxxxx\u201D); it has 23."},
        // A digit, whatever the city's length.
        {"Dayton 2",
         "The IRS filing does not take \u201CDayton 2\u201D as a city: a city holds letters, never a digit."},
        {"Portland 2",
         "The IRS filing does not take \u201CPortland 2\u201D as a city: a city holds letters, never a "
         "digit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        const QString city = QString::fromUtf8(c.city);
        EXPECT_EQ(FiledCityNote(city), QString::fromUtf8(c.note));
        // The note is given exactly when a door refuses the city.
        EXPECT_EQ(FiledCityNote(city).isEmpty(), city.isEmpty() || IsFiledCity(city));
    }
    // A character the filing cannot write is named before anything else.
    EXPECT_TRUE(FiledCityNote(QStringLiteral("Dayton \u0416 2")).contains(QStringLiteral("U+0416")))
        << FiledCityNote(QStringLiteral("Dayton \u0416 2")).toStdString();
}

} // namespace
} // namespace lw::test
