// The printed form and the form-data file of the same stored records show the
// same text in every cell, or the file is withheld with a gap that names the
// person and the cell.
#include "app/common/blank_characters.h"
#include "app/output/air_c_samples.h"
#include "app/output/form_print_fixture.h"
#include "app/output/print_layouts.h"
#include "app/output/prt_form.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw::test {
namespace {

using lw::print::CoveredRowBase1095B;
using lw::print::CoveredRowBase1095C;
using lw::print::kRowFirstName;
using lw::print::kRowLastName;
using lw::print::kRowMiddleName;
using lw::print::kRowSSN;

constexpr const char* kSchemaB = "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd";
constexpr const char* kSchemaC = "IRS-Form1094-1095CTransmitterUpstreamMessage.xsd";

// A cell of the employee or of covered individual 1, where the page shows it
// and where the file holds it.
enum class Cell { First, Middle, Last, Street, City, Zip, Ssn, CoveredFirst, CoveredMiddle, CoveredLast };

struct Place {
    int page;       // page of the printed form, from 1
    int layoutPage; // its layout
    int entry;
    const char* group; // the file's group that holds the element
    const char* element;
    const char* gapWord; // how a gap names the cell
};

Place PlaceOf(Cell cell, bool ale)
{
    const char* employee = ale ? "p1:EmployeeInfoGrp" : "p1:ResponsibleIndividualGrp";
    const int layout = ale ? lw::print::kLayout1095CFirst : lw::print::kLayout1095BFirst;
    const int coveredPage = ale ? 3 : 1;
    const int coveredLayout = ale ? lw::print::kLayout1095CThird : lw::print::kLayout1095BFirst;
    const int row = ale ? CoveredRowBase1095C(1) : CoveredRowBase1095B(1);
    switch (cell) {
    case Cell::First:
        return {1, layout, 2, employee, "p1:PersonFirstNm", "first name"};
    case Cell::Middle:
        return {1, layout, 3, employee, "p1:PersonMiddleNm", "middle name"};
    case Cell::Last:
        return {1, layout, 4, employee, "p1:PersonLastNm", "last name"};
    case Cell::Ssn:
        return {1, layout, 5, employee, ale ? "p2:SSN" : "p1:TIN", "SSN"};
    case Cell::Street:
        return {1, layout, ale ? 6 : 7, employee, "p1:AddressLine1Txt", "street"};
    case Cell::City:
        return {1, layout, ale ? 7 : 8, employee, "p2:CityNm", "city"};
    case Cell::Zip:
        return {1, layout, ale ? 9 : 10, employee, "p2:USZIPCd", "ZIP code"};
    case Cell::CoveredFirst:
        return {coveredPage,        coveredLayout, row + kRowFirstName, "p1:CoveredIndividualGrp",
                "p1:PersonFirstNm", "first name"};
    case Cell::CoveredMiddle:
        return {coveredPage,         coveredLayout, row + kRowMiddleName, "p1:CoveredIndividualGrp",
                "p1:PersonMiddleNm", "middle name"};
    case Cell::CoveredLast:
        return {coveredPage,       coveredLayout, row + kRowLastName, "p1:CoveredIndividualGrp",
                "p1:PersonLastNm", "last name"};
    }
    return {};
}

// How the file's value is compared with what the page shows: a text as it
// reads, a name as the filing writes one (its accents and apostrophes left
// out), the initial of a middle name, the digits of a number.
enum class Compare { Text, Name, Initial, Digits };

// What a reader sees of a drawn text: without the blanks around it, each
// run of white space one space. A format or control character and a line
// break draw as nothing (Qt draws "Le\ne" as it draws "Lee"); a dash that
// reads as a hyphen reads as one. A character that shows nothing inside
// stays, so that a page drawing "Le<U+200B>e" or a filler does not read as
// the file's "Le e".
std::string Seen(const QString& drawn)
{
    if (drawn == QStringLiteral("<none>")) {
        return {};
    }
    QString read;
    for (const QChar ch : drawn) {
        const bool drawsNothing = (ch.category() == QChar::Other_Control && ch != u'\t') ||
                                  ch.category() == QChar::Other_Format || ch == QChar::LineSeparator ||
                                  ch == QChar::ParagraphSeparator;
        if (drawsNothing) {
            continue;
        }
        const bool hyphen = ch == u'\u2010' || ch == u'\u2011' || ch == u'\u2012' || ch == u'\u2013' ||
                            ch == u'\u2014' || ch == u'\u2043' || ch == u'\u2212' || ch == u'\u2E3A' ||
                            ch == u'\uFE58' || ch == u'\uFE63' || ch == u'\uFF0D';
        read += hyphen ? QChar(u'-') : ch;
    }
    const std::string text = read.toStdString();
    return QString::fromStdString(std::string(lw::WithoutBlanksAround(text))).simplified().toStdString();
}

// A name as a reader spells it for the filing, which takes no apostrophe
// and no accent: "O\u2019Neil" is ONeil, "K\u0101ne\u02BBohe" Kaneohe.
std::string SpelledForFiling(const std::string& seen)
{
    const std::u16string apostrophes = u"'`\u00B4\u02BB\u02BC\u2018\u2019\u2032";
    QString spelled;
    for (const QChar ch : QString::fromStdString(seen).normalized(QString::NormalizationForm_D)) {
        if (ch.category() != QChar::Mark_NonSpacing &&
            apostrophes.find(ch.unicode()) == std::u16string::npos) {
            spelled += ch;
        }
    }
    return spelled.toStdString();
}

// The initial a reader takes from a drawn middle name: its first letter, a
// modifier letter (the okina U+02BB, which reads as an apostrophe) aside.
std::string FirstLetterSeen(const std::string& seen)
{
    const QString text = QString::fromStdString(seen);
    for (const QChar ch : text) {
        if (ch.isLetter() && ch.category() != QChar::Letter_Modifier) {
            return QString(ch).toStdString();
        }
    }
    return {};
}

std::string Digits(const std::string& text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

// The text of `element` inside the first `group` of the file; "<none>" when
// the group has none.
std::string ValueIn(const std::string& xml, const std::string& group, const std::string& element)
{
    const auto from = xml.find("<" + group + ">");
    const auto to = xml.find("</" + group + ">", from);
    if (from == std::string::npos || to == std::string::npos) {
        return "<none>";
    }
    const std::string inside = xml.substr(from, to - from);
    const std::string start = "<" + element + ">";
    const auto at = inside.find(start);
    if (at == std::string::npos) {
        return "<none>";
    }
    return inside.substr(at + start.size(), inside.find("</" + element + ">", at) - at - start.size());
}

// A form whose cells both families hold alike.
template <class Record> void Plant(Record& e, Cell cell, const std::string& text)
{
    switch (cell) {
    case Cell::First:
        e.setName(text);
        break;
    case Cell::Middle:
        e.setMName(text);
        break;
    case Cell::Last:
        e.setLName(text);
        break;
    case Cell::Street:
        e.setStreet(text);
        break;
    case Cell::City:
        e.setCity(text);
        break;
    case Cell::Zip:
        e.setZip(text);
        break;
    case Cell::Ssn:
        e.setSSN(text);
        break;
    case Cell::CoveredFirst:
        e.setCName(1, text);
        break;
    case Cell::CoveredMiddle:
        e.setCMName(1, text);
        break;
    case Cell::CoveredLast:
        e.setCLName(1, text);
        break;
    }
}

constexpr const char* kGap = "a gap";

struct Case {
    const char* name;
    Cell cell;
    std::string planted;
    Compare compare;
    std::string both; // what page and file show, or kGap
    // Further cells of covered individual 1 planted beside it.
    std::function<void(RecipientGENInfo&)> gen;
    std::function<void(RecipientALEInfo&)> ale;
    // Who the gap names, where the planted name is the employee's own.
    const char* who = nullptr;
    // What the gap says of the cell beside its name: the code of a
    // character the file cannot hold, "missing".
    const char* says = nullptr;
};

// Covered individual 1's names set to `text`, and its SSN or date of birth
// and months kept: a person without a name that shows.
template <class Record> std::function<void(Record&)> Unnamed(std::string text, bool ssn)
{
    return [text, ssn](Record& e) {
        e.setCName(1, text);
        e.setCLName(1, text);
        if (!ssn) {
            e.setSSN(1, "");
            e.setDOB(1, "2010-01-02");
            e.setCovered(0, 1, false);
            e.setCovered(3, 1, true);
        }
    };
}

class PaperAndFilingTest : public AirDatabaseTest {
protected:
    void SetUp() override
    {
        AirDatabaseTest::SetUp();
        ASSERT_TRUE(Db().insertCompanyALEInfo(SampleAleEmployer()));
        aleEmployer_ = Db().getCompanyALEPK();
    }

    // Prints the selected employee's form on recording surfaces.
    PrintLog Print(bool ale) { return PrintKind(ale ? 3 : 1); }

    // Prints the report kind (0 Form 1094-B, 2 Form 1094-C) on recording surfaces.
    PrintLog PrintKind(int kind)
    {
        RecordPrinting recording;
        currentReportKind = kind;
        lw::ui::testing::ModalScript script;
        script.Then(AcceptPrinter()).ThenIfShown([](lw::ui::testing::ModalRun& run) {
            run.End(lw::ui::IDOK);
        });
        createOutputDevice(7);
        EXPECT_TRUE(script.Problems().empty());
        return recording.Log();
    }

    struct Filing {
        bool kept = false;
        std::string xml;
        std::string detail;
    };

    // Writes the form-data file of the selected employee; a kept file must
    // pass the schema.
    Filing File(bool ale)
    {
        const std::string name =
            "1094" + std::string(ale ? "C" : "B") + "_Request_" + std::to_string(++runs_) + ".xml";
        Box box;
        Filing filing;
        filing.kept =
            Run(ale ? &TextReport::CreateMessageFileC : &TextReport::CreateMessageFileB, name, &box);
        filing.detail = box.detail.toStdString();
        if (filing.kept) {
            filing.xml = ReadFile(Path(name));
            EXPECT_EQ(ValidateAgainstSchema(Path(name), ale ? kSchemaC : kSchemaB), "") << filing.xml;
        }
        return filing;
    }

    // Stores the one employee of a case, selected alone.
    void StoreOnly(bool ale, const Case& c)
    {
        selectedRecipientKeys.clear();
        if (ale) {
            currentCompanyPK = aleEmployer_;
            formFamily = 1;
            RecipientALEInfo e = SampleAleEmployee(0, "Ann", "Stone");
            e.setCompany_FK(aleEmployer_);
            Plant(e, c.cell, c.planted);
            if (c.ale) {
                c.ale(e);
            }
            ASSERT_TRUE(Db().insertALERecipientInfo(e));
            selectedRecipientKeys.push_back(Db().getALERecipientPK());
        } else {
            currentCompanyPK = 0;
            formFamily = 0;
            RecipientGENInfo e = SampleEmployee("Ann", "Stone");
            Plant(e, c.cell, c.planted);
            if (c.gen) {
                c.gen(e);
            }
            AddEmployee(e);
        }
    }

    int aleEmployer_ = -1;
    int runs_ = 0;
};

// Every character that shows nothing inside a value, where a stored file
// holds it (an older build, another tool, a cell planted by hand): the page
// and the file leave a format or control character out and keep a space as
// one; a middle initial is the first character that is not blank on both; a
// covered person with data under names that show nothing is a gap that names
// the row, never left out of the file unsaid.
TEST_F(PaperAndFilingTest, PageAndFileShowTheSameValueOrTheFileNamesTheGap)
{
    LW_REQUIRE_IRS_SCHEMAS();
    const std::vector<Case> cases = {
        {"a plain form", Cell::Last, "Stone", Compare::Text, "Stone", {}, {}},
        {"U+200B inside a last name", Cell::Last, "Le\u200Be", Compare::Text, "Lee", {}, {}},
        {"U+00AD inside a last name", Cell::Last, "Le\u00ADe", Compare::Text, "Lee", {}, {}},
        {"U+0081 inside a last name", Cell::Last, "Le\u0081e", Compare::Text, "Lee", {}, {}},
        {"U+2060 inside a first name", Cell::First, "An\u2060n", Compare::Text, "Ann", {}, {}},
        {"U+200B inside a city", Cell::City, "Ak\u200Bron", Compare::Text, "Akron", {}, {}},
        {"U+00AD inside a city", Cell::City, "Ak\u00ADron", Compare::Text, "Akron", {}, {}},
        {"U+FEFF inside a city", Cell::City, "Ak\uFEFFron", Compare::Text, "Akron", {}, {}},
        {"a no-break space inside a city", Cell::City, "New\u00A0York", Compare::Text, "New York", {}, {}},
        {"U+200B inside a street", Cell::Street, "22 Oak\u200B Lane", Compare::Text, "22 Oak Lane", {}, {}},
        {"U+200B inside a ZIP code", Cell::Zip, "974\u200B01", Compare::Digits, "97401", {}, {}},
        {"U+2060 inside an SSN", Cell::Ssn, "123-45\u2060-6789", Compare::Digits, "123456789", {}, {}},
        {"a city of only blanks", Cell::City, "\u200B\u00A0", Compare::Text, kGap, {}, {}},
        {"a space before the middle name", Cell::Middle, " Q", Compare::Initial, "Q", {}, {}},
        {"U+00A0 before the middle name", Cell::Middle, "\u00A0Q", Compare::Initial, "Q", {}, {}},
        {"a tab before the middle name", Cell::Middle, "\tQ", Compare::Initial, "Q", {}, {}},
        {"U+200B before the middle name", Cell::Middle, "\u200BQ", Compare::Initial, "Q", {}, {}},
        {"U+200B inside a covered last name", Cell::CoveredLast, "Le\u200Be", Compare::Text, "Lee", {}, {}},
        {"U+0081 inside a covered first name", Cell::CoveredFirst, "Jo\u0081y", Compare::Text, "Joy", {}, {}},
        {"U+00A0 before a covered middle name",
         Cell::CoveredMiddle,
         "\u00A0Q",
         Compare::Initial,
         "Q",
         {},
         {}},
        {"U+200B before a covered middle name",
         Cell::CoveredMiddle,
         "\u200BQ",
         Compare::Initial,
         "Q",
         {},
         {}},
        {"a covered person with an SSN and names of U+00A0", Cell::CoveredFirst, "\u00A0", Compare::Text,
         kGap, Unnamed<RecipientGENInfo>("\u00A0", true), Unnamed<RecipientALEInfo>("\u00A0", true)},
        {"a covered person with an SSN and names of U+200B", Cell::CoveredLast, "\u200B", Compare::Text, kGap,
         Unnamed<RecipientGENInfo>("\u200B", true), Unnamed<RecipientALEInfo>("\u200B", true)},
        {"a covered person with a date of birth and March, no names", Cell::CoveredFirst, "", Compare::Text,
         kGap, Unnamed<RecipientGENInfo>("", false), Unnamed<RecipientALEInfo>("", false)},
        // A line break inside a one-line value reads as a space on both.
        {"LF inside a last name", Cell::Last, "Le\ne", Compare::Text, "Le e", {}, {}},
        {"CR LF inside a last name", Cell::Last, "Le\r\ne", Compare::Text, "Le e", {}, {}},
        {"CR inside a last name", Cell::Last, "Le\re", Compare::Text, "Le e", {}, {}},
        {"FF inside a last name", Cell::Last, "Le\fe", Compare::Text, "Le e", {}, {}},
        {"VT inside a last name", Cell::Last, "Le\ve", Compare::Text, "Le e", {}, {}},
        {"U+0085 inside a last name", Cell::Last, "Le\u0085e", Compare::Text, "Le e", {}, {}},
        {"U+2028 inside a last name", Cell::Last, "Le\u2028e", Compare::Text, "Le e", {}, {}},
        {"U+2029 inside a last name", Cell::Last, "Le\u2029e", Compare::Text, "Le e", {}, {}},
        {"LF inside a first name", Cell::First, "An\nn", Compare::Text, "An n", {}, {}},
        {"LF inside a city", Cell::City, "Ak\nron", Compare::Text, "Ak ron", {}, {}},
        {"U+2028 inside a city", Cell::City, "Ak\u2028ron", Compare::Text, "Ak ron", {}, {}},
        {"CR LF after a city", Cell::City, "Akron\r\n", Compare::Text, "Akron", {}, {}},
        {"CR LF inside a street",
         Cell::Street,
         "22 Oak Lane\r\nApt 4",
         Compare::Text,
         "22 Oak Lane Apt 4",
         {},
         {}},
        {"U+2029 inside a covered last name", Cell::CoveredLast, "Le\u2029e", Compare::Text, "Le e", {}, {}},
        {"LF before a covered middle name", Cell::CoveredMiddle, "\nQ", Compare::Initial, "Q", {}, {}},
        // A dash that reads as a hyphen is filed as one.
        {"U+2010 inside a last name", Cell::Last, "Lee\u2010Ray", Compare::Text, "Lee-Ray", {}, {}},
        {"U+2011 inside a last name", Cell::Last, "Lee\u2011Ray", Compare::Text, "Lee-Ray", {}, {}},
        {"U+2013 inside a last name", Cell::Last, "Lee\u2013Ray", Compare::Text, "Lee-Ray", {}, {}},
        {"U+2212 inside a covered last name",
         Cell::CoveredLast,
         "Lee\u2212Ray",
         Compare::Text,
         "Lee-Ray",
         {},
         {}},
        {"U+2013 inside a street",
         Cell::Street,
         "12\u2013B Oak Lane",
         Compare::Text,
         "12-B Oak Lane",
         {},
         {}},
        // A filler reads as the space the file writes.
        {"U+3164 inside a last name", Cell::Last, "Le\u3164e", Compare::Text, "Le e", {}, {}},
        {"U+115F inside a last name", Cell::Last, "Le\u115Fe", Compare::Text, "Le e", {}, {}},
        {"U+FFA0 inside a last name", Cell::Last, "Le\uFFA0e", Compare::Text, "Le e", {}, {}},
        {"U+2800 inside a city", Cell::City, "Ak\u2800ron", Compare::Text, "Ak ron", {}, {}},
        // A private-use character draws as the font has it: the file names it.
        {"U+E000 inside a covered first name",
         Cell::CoveredFirst,
         "Jo\uE000y",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "<U+E000>"},
        {"U+FEFF inside a last name", Cell::Last, "Le\uFEFFe", Compare::Text, "Lee", {}, {}},
        // A name that shows nothing is named in the gap by its codes.
        {"a last name of U+3164",
         Cell::Last,
         "\u3164",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee <U+3164>, Ann"},
        {"a last name of U+2800",
         Cell::Last,
         "\u2800",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee <U+2800>, Ann"},
        {"a first name of a tab", Cell::First, "\t", Compare::Text, kGap, {}, {}, "Employee Stone, <U+0009>"},
        {"a first name of LF", Cell::First, "\n", Compare::Text, kGap, {}, {}, "Employee Stone, <U+000A>"},
        // The initial is the first letter.
        {"U+0301 before a covered middle name",
         Cell::CoveredMiddle,
         "\u0301Qee",
         Compare::Initial,
         "Q",
         {},
         {}},
        {"an apostrophe before a covered middle name",
         Cell::CoveredMiddle,
         "'Qee",
         Compare::Initial,
         "Q",
         {},
         {}},
        {"U+2019 before a covered middle name",
         Cell::CoveredMiddle,
         "\u2019Qee",
         Compare::Initial,
         "Q",
         {},
         {}},
        {"a period before a covered middle name", Cell::CoveredMiddle, ".Qee", Compare::Initial, "Q", {}, {}},
        {"a hyphen before a covered middle name", Cell::CoveredMiddle, "-Qee", Compare::Initial, "Q", {}, {}},
        // Letters of other scripts look like Latin ones or not at all: the
        // file cannot hold them, and the gap names each by its code.
        {"U+0410 starting a last name",
         Cell::Last,
         "\u0410dams",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee <U+0410>dams, Ann",
         "<U+0410>"},
        {"U+0430 inside a last name",
         Cell::Last,
         "Ad\u0430ms",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Ad<U+0430>ms, Ann",
         "<U+0430>"},
        {"U+0441 ending a last name",
         Cell::Last,
         "Adam\u0441",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Adam<U+0441>, Ann",
         "<U+0441>"},
        {"U+0391 starting a first name",
         Cell::First,
         "\u0391nn",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Stone, <U+0391>nn",
         "<U+0391>"},
        {"U+0585 inside a first name",
         Cell::First,
         "A\u0585n",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Stone, A<U+0585>n",
         "<U+0585>"},
        {"U+5C71 ending a last name",
         Cell::Last,
         "Stone\u5C71",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Stone<U+5C71>, Ann",
         "<U+5C71>"},
        {"a first name in Cyrillic",
         Cell::First,
         "\u0418\u0432\u0430\u043D",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Stone, <U+0418><U+0432><U+0430><U+043D>",
         "<U+0418>"},
        {"a last name in Greek",
         Cell::Last,
         "\u039B\u03B5\u03C9",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee <U+039B><U+03B5><U+03C9>, Ann",
         "<U+039B>"},
        {"a last name in CJK",
         Cell::Last,
         "\u5C71\u7530",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee <U+5C71><U+7530>, Ann",
         "<U+5C71>"},
        {"U+0440 inside a city", Cell::City, "Ak\u0440on", Compare::Text, kGap, {}, {}, nullptr, "<U+0440>"},
        {"U+041E inside a street",
         Cell::Street,
         "22 \u041Eak Lane",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "<U+041E>"},
        {"U+043E inside a covered last name",
         Cell::CoveredLast,
         "D\u043Ee",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "<U+043E>"},
        {"a covered first name in Armenian",
         Cell::CoveredFirst,
         "\u0531\u0576\u056B",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "<U+0531>"},
        // So are emoji, noncharacters, the object replacement character,
        // variation selectors of both planes and accents on their own.
        {"an emoji ending a last name",
         Cell::Last,
         "Stone\U0001F600",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Stone<U+1F600>, Ann",
         "<U+1F600>"},
        {"U+FFFC inside a last name",
         Cell::Last,
         "Le\uFFFCe",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Le<U+FFFC>e, Ann",
         "<U+FFFC>"},
        {"U+FFFE inside a last name",
         Cell::Last,
         "Le\uFFFEe",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Le<U+FFFE>e, Ann",
         "<U+FFFE>"},
        {"U+FDD0 inside a city", Cell::City, "Ak\uFDD0ron", Compare::Text, kGap, {}, {}, nullptr, "<U+FDD0>"},
        {"U+FE0F after a last name's letter",
         Cell::Last,
         "Le\uFE0Fe",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Le<U+FE0F>e, Ann",
         "<U+FE0F>"},
        {"U+E0100 after a last name's letter",
         Cell::Last,
         "Le\U000E0100e",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Le<U+E0100>e, Ann",
         "<U+E0100>"},
        {"U+E0100 inside a covered first name",
         Cell::CoveredFirst,
         "Jo\U000E0100y",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "<U+E0100>"},
        {"U+0301 starting a last name",
         Cell::Last,
         "\u0301Lee",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee <U+0301>Lee, Ann",
         "<U+0301>"},
        {"U+0301 after a blank in a city",
         Cell::City,
         "Ak \u0301ron",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "<U+0301>"},
        {"an emoji before a covered middle name",
         Cell::CoveredMiddle,
         "\U0001F600Qee",
         Compare::Initial,
         kGap,
         {},
         {},
         nullptr,
         "<U+1F600>"},
        // An accent on a letter is left out as the letter is made plain.
        {"U+0301 on a last name's letter", Cell::Last, "Le\u0301e", Compare::Name, "Lee", {}, {}},
        // Every dash that reads as a hyphen is filed as one, and prints as
        // typed.
        {"U+2014 inside a last name", Cell::Last, "Lee\u2014Ray", Compare::Text, "Lee-Ray", {}, {}},
        {"U+2E3A inside a last name", Cell::Last, "Lee\u2E3ARay", Compare::Text, "Lee-Ray", {}, {}},
        {"U+FE58 inside a last name", Cell::Last, "Lee\uFE58Ray", Compare::Text, "Lee-Ray", {}, {}},
        {"U+2043 inside a last name", Cell::Last, "Lee\u2043Ray", Compare::Text, "Lee-Ray", {}, {}},
        {"U+2012 inside a first name", Cell::First, "An\u2012Mei", Compare::Text, "An-Mei", {}, {}},
        {"U+FE63 inside a covered last name",
         Cell::CoveredLast,
         "Lee\uFE63Ray",
         Compare::Text,
         "Lee-Ray",
         {},
         {}},
        {"U+FF0D inside a covered first name",
         Cell::CoveredFirst,
         "Jo\uFF0DAnn",
         Compare::Text,
         "Jo-Ann",
         {},
         {}},
        {"U+2014 inside a street",
         Cell::Street,
         "12\u2014B Oak Lane",
         Compare::Text,
         "12-B Oak Lane",
         {},
         {}},
        // Each look-alike of the apostrophe is filed as the apostrophe is:
        // a person's name and a city take none.
        {"U+2019 inside a last name", Cell::Last, "O\u2019Neil", Compare::Name, "ONeil", {}, {}},
        {"U+00B4 inside a last name", Cell::Last, "O\u00B4Neil", Compare::Name, "ONeil", {}, {}},
        {"U+2018 inside a last name", Cell::Last, "O\u2018Neil", Compare::Name, "ONeil", {}, {}},
        {"U+02BC inside a last name", Cell::Last, "O\u02BCNeil", Compare::Name, "ONeil", {}, {}},
        {"a backtick inside a last name", Cell::Last, "O`Neil", Compare::Name, "ONeil", {}, {}},
        {"U+2032 inside a first name", Cell::First, "D\u2032Arcy", Compare::Name, "DArcy", {}, {}},
        {"U+02BB inside a covered last name", Cell::CoveredLast, "Ka\u02BBai", Compare::Name, "Kaai", {}, {}},
        {"U+02BB inside a city", Cell::City, "K\u0101ne\u02BBohe", Compare::Name, "Kaneohe", {}, {}},
        {"U+02BB before a covered middle name",
         Cell::CoveredMiddle,
         "\u02BBQee",
         Compare::Initial,
         "Q",
         {},
         {}},
        // A name of no letter is missing.
        {"a last name of U+2013",
         Cell::Last,
         "\u2013",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee \u2013, Ann",
         "the last name is missing"},
        {"a first name of periods",
         Cell::First,
         "..",
         Compare::Text,
         kGap,
         {},
         {},
         "Employee Stone, ..",
         "the first name is missing"},
        {"a covered first name of U+2212",
         Cell::CoveredFirst,
         "\u2212",
         Compare::Text,
         kGap,
         {},
         {},
         nullptr,
         "the first name is missing"},
    };
    for (const bool ale : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ale ? "1095-C: " : "1095-B: ") + c.name);
            StoreOnly(ale, c);
            const Place place = PlaceOf(c.cell, ale);
            const PrintLog log = Print(ale);
            const std::string page = Seen(TextAt(PlacedOn(log, place.page), place.layoutPage, place.entry));
            const Filing filing = File(ale);
            if (!filing.kept) {
                EXPECT_EQ(c.both, kGap) << filing.detail;
                const bool covered = c.cell == Cell::CoveredFirst || c.cell == Cell::CoveredMiddle ||
                                     c.cell == Cell::CoveredLast;
                const std::string who = c.who != nullptr ? std::string(c.who) + ": "
                                        : covered        ? "Employee Stone, Ann (covered individual 1): "
                                                         : "Employee Stone, Ann: ";
                const auto at = filing.detail.find(who);
                EXPECT_NE(at, std::string::npos) << filing.detail;
                if (at != std::string::npos) {
                    EXPECT_NE(filing.detail.substr(at).find(place.gapWord), std::string::npos)
                        << filing.detail;
                    if (c.says != nullptr) {
                        EXPECT_NE(filing.detail.substr(at).find(c.says), std::string::npos) << filing.detail;
                    }
                }
                continue;
            }
            const std::string filed = ValueIn(filing.xml, place.group, place.element);
            EXPECT_NE(c.both, kGap) << "filed \"" << filed << "\", the page shows \"" << page << "\"";
            switch (c.compare) {
            case Compare::Text:
                EXPECT_EQ(filed, page);
                EXPECT_EQ(filed, c.both);
                break;
            case Compare::Name:
                EXPECT_EQ(filed, SpelledForFiling(page)) << "the page shows \"" << page << "\"";
                EXPECT_EQ(filed, c.both);
                break;
            case Compare::Initial: {
                // A 1095-B files the responsible individual's middle name whole.
                const bool whole = !ale && c.cell == Cell::Middle;
                EXPECT_EQ(filed, whole ? page : FirstLetterSeen(page)) << "the page shows \"" << page << "\"";
                EXPECT_EQ(filed, c.both);
                break;
            }
            case Compare::Digits:
                EXPECT_EQ(filed, Digits(page));
                EXPECT_EQ(filed, c.both);
                break;
            }
        }
    }
}

// A cell of the employer side: the Form 1094-C employer, its designated
// government entity and group member 1, the Form 1094-B filer.
enum class EmployerCell {
    Name,
    City,
    EntityName,
    EntityStreet,
    EntityCity,
    EntityContact,
    Member,
    FilerName,
    FilerCity
};

struct EmployerCase {
    const char* name;
    EmployerCell cell;
    std::string planted;
    Compare compare;
    std::string both;           // what page and file show, or kGap
    const char* who = nullptr;  // part of who the gap names
    const char* says = nullptr; // part of what the gap says
};

// Where Form 1094 prints a cell and where the file holds it, with the word a
// gap names it by.
struct EmployerPlace {
    bool ale;
    int page;
    int layout;
    int entry;
    const char* group;
    const char* element;
    const char* gapWord;
};

EmployerPlace PlaceOf(EmployerCell cell)
{
    constexpr const char* kEmployer = "p1:EmployerInformationGrp";
    constexpr const char* kEntity = "p1:GovtEntityEmployerInfoGrp";
    // The filer's name and address come before every Form 1095-B.
    constexpr const char* kFilerName = "p1:BusinessName";
    constexpr const char* kFilerAddress = "p1:MailingAddressGrp";
    using lw::print::kLayout1094B;
    using lw::print::kLayout1094CFirst;
    switch (cell) {
    case EmployerCell::Name:
        return {true, 1, kLayout1094CFirst, 1, kEmployer, "p1:BusinessNameLine1Txt", "name"};
    case EmployerCell::City:
        return {true, 1, kLayout1094CFirst, 4, kEmployer, "p2:CityNm", "city"};
    case EmployerCell::EntityName:
        return {true, 1, kLayout1094CFirst, 9, kEntity, "p1:BusinessNameLine1Txt", "name"};
    case EmployerCell::EntityStreet:
        return {true, 1, kLayout1094CFirst, 11, kEntity, "p1:AddressLine1Txt", "street"};
    case EmployerCell::EntityCity:
        return {true, 1, kLayout1094CFirst, 12, kEntity, "p2:CityNm", "city"};
    case EmployerCell::EntityContact:
        return {true, 1, kLayout1094CFirst, 15, kEntity, "p1:PersonFirstNm", "first name"};
    case EmployerCell::Member:
        return {true,  3, lw::print::kLayout1094CThird, 0, "p1:OtherALEMembersGrp", "p1:BusinessNameLine1Txt",
                "name"};
    case EmployerCell::FilerName:
        return {false, 1, kLayout1094B, 0, kFilerName, "p1:BusinessNameLine1Txt", "name"};
    case EmployerCell::FilerCity:
        return {false, 1, kLayout1094B, 5, kFilerAddress, "p2:CityNm", "city"};
    }
    return {};
}

// A first name of only a dash, of any dash that reads as a hyphen, holds no
// letter: the filing names it missing, the employee's as a covered
// individual's, and writes no file.
TEST_F(PaperAndFilingTest, ANameOfOnlyADashIsMissingForEmployeeAndCoveredIndividualAlike)
{
    LW_REQUIRE_IRS_SCHEMAS();
    for (const bool ale : {false, true}) {
        for (const char* dash : {"-", "\u2010", "\u2012", "\u2013", "\u2014", "\u2212", "\uFE63", "\uFF0D"}) {
            for (const Cell cell : {Cell::First, Cell::CoveredFirst}) {
                const bool covered = cell == Cell::CoveredFirst;
                SCOPED_TRACE(std::string(ale ? "1095-C " : "1095-B ") + (covered ? "covered " : "employee ") +
                             dash);
                StoreOnly(ale, {"", cell, dash, Compare::Text, kGap, {}, {}});
                const Filing filing = File(ale);
                EXPECT_FALSE(filing.kept);
                const std::string missing =
                    covered
                        ? "Employee Stone, Ann (covered individual 1): needs both a first and a last name: "
                          "the first name is missing"
                        : "Employee Stone, " + std::string(dash) + ": first name: the first name is missing";
                EXPECT_NE(filing.detail.find(missing), std::string::npos) << filing.detail;
            }
        }
    }
}

// The employer side follows the employee's rule: each cell of the Form
// 1094-C employer, its government entity and group members and of the Form
// 1094-B filer prints what the file holds, as the filing spells it, or the
// file is withheld with a gap that names the cell and the character; a
// business name of no letter is missing, never filed as a dash.
TEST_F(PaperAndFilingTest, EmployerCellsShowTheSameValueOrTheFileNamesTheGap)
{
    LW_REQUIRE_IRS_SCHEMAS();
    const std::vector<EmployerCase> cases = {
        {"a plain employer", EmployerCell::Name, "Cedar Pine Works", Compare::Text, "Cedar Pine Works"},
        {"accents in an employer's name", EmployerCell::Name, "N\u00FA\u00F1ez Works", Compare::Name,
         "Nunez Works"},
        {"an accent in an employer's city", EmployerCell::City, "Ca\u00F1on City", Compare::Name,
         "Canon City"},
        {"an en dash in a government entity's name", EmployerCell::EntityName, "Lane\u2013Benton County",
         Compare::Text, "Lane-Benton County"},
        {"accents in a member's name", EmployerCell::Member, "Z\u00F6e M\u00FCller Mills", Compare::Name,
         "Zoe Muller Mills"},
        {"an accent in a filer's city", EmployerCell::FilerCity, "San Jos\u00E9", Compare::Name, "San Jose"},
        {"U+043E inside an employer's name", EmployerCell::Name, "Juniper W\u043Erks", Compare::Text, kGap,
         "Employer Juniper W<U+043E>rks", "<U+043E>"},
        {"a lost letter in an employer's city", EmployerCell::City, "Akr?n", Compare::Text, kGap, "Employer",
         "\"?\""},
        {"a government entity in Cyrillic", EmployerCell::EntityName, "\u0410\u043B\u044C\u0444\u0430",
         Compare::Text, kGap, "(designated government entity)", "<U+0410>"},
        {"a government entity's street of emoji", EmployerCell::EntityStreet, "\U0001F600\U0001F600",
         Compare::Text, kGap, "(designated government entity)", "<U+1F600>"},
        {"a private-use character in a government entity's city", EmployerCell::EntityCity, "Xe\uE000nia",
         Compare::Text, kGap, "(designated government entity)", "<U+E000>"},
        {"a government contact in Cyrillic", EmployerCell::EntityContact, "\u0410\u043B\u044C\u0444\u0430",
         Compare::Text, kGap, "(designated government entity) (contact)", "<U+0410>"},
        {"a government entity of only a dash", EmployerCell::EntityName, "-", Compare::Text, kGap,
         "(designated government entity)", "the business name is missing"},
        {"a member of only an en dash", EmployerCell::Member, "\u2013", Compare::Text, kGap,
         "(other ALE member 1)", "the business name is missing"},
        {"a lost letter in a member's name", EmployerCell::Member, "Nguy?n Farms", Compare::Text, kGap,
         "(other ALE member 1)", "\"?\""},
        {"a filer of only an en dash", EmployerCell::FilerName, "\u2013", Compare::Text, kGap,
         "Employer \u2013", "the business name is missing"},
        {"U+0430 inside a filer's name", EmployerCell::FilerName, "Birch He\u0430lth", Compare::Text, kGap,
         "Employer Birch He<U+0430>lth", "correct the employer's name with Update Employer"},
        {"a lost letter in a filer's city", EmployerCell::FilerCity, "Akr?n", Compare::Text, kGap, "Employer",
         "\"?\""},
    };
    for (const EmployerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EmployerPlace place = PlaceOf(c.cell);
        if (place.ale) {
            CompanyALEInfo employer = SampleAleEmployer();
            employer.setPK(aleEmployer_);
            employer.setIsDesign(true);
            employer.setDesignName("County Schools");
            employer.setDesignEIN("33-4445555");
            employer.setDesignStreet("2 School St");
            employer.setDesignCity("Xenia");
            employer.setDesignState("Ohio-OH");
            employer.setDesignZip("45385");
            employer.setDesignCtName("Dan");
            employer.setDesignCtLName("Ortiz");
            switch (c.cell) {
            case EmployerCell::Name:
                employer.setName(c.planted);
                break;
            case EmployerCell::City:
                employer.setCity(c.planted);
                break;
            case EmployerCell::EntityName:
                employer.setDesignName(c.planted);
                break;
            case EmployerCell::EntityStreet:
                employer.setDesignStreet(c.planted);
                break;
            case EmployerCell::EntityCity:
                employer.setDesignCity(c.planted);
                break;
            case EmployerCell::EntityContact:
                employer.setDesignCtName(c.planted);
                break;
            default:
                employer.setName(1, c.planted);
                break;
            }
            ASSERT_TRUE(Db().updateCompanyALEInfo(employer));
        } else {
            CompanyGENInfo filer = Db().getCompanyInfo(0);
            if (c.cell == EmployerCell::FilerName) {
                filer.setName(c.planted);
            } else {
                filer.setCity(c.planted);
            }
            ASSERT_TRUE(Db().updateCompanyInfo(filer));
        }
        StoreOnly(place.ale, {"", Cell::Last, "Stone", Compare::Text, "Stone", {}, {}});
        const std::string page =
            Seen(TextAt(PlacedOn(PrintKind(place.ale ? 2 : 0), place.page), place.layout, place.entry));
        const Filing filing = File(place.ale);
        if (!filing.kept) {
            EXPECT_EQ(c.both, kGap) << filing.detail;
            const auto at = filing.detail.find(c.who);
            ASSERT_NE(at, std::string::npos) << filing.detail;
            EXPECT_NE(filing.detail.find(place.gapWord, at), std::string::npos) << filing.detail;
            EXPECT_NE(filing.detail.find(c.says, at), std::string::npos) << filing.detail;
            continue;
        }
        const std::string filed = ValueIn(filing.xml, place.group, place.element);
        EXPECT_NE(c.both, kGap) << "filed \"" << filed << "\", the page shows \"" << page << "\"";
        EXPECT_EQ(filed, c.compare == Compare::Name ? SpelledForFiling(page) : page);
        EXPECT_EQ(filed, c.both);
    }
}

// The print's messages call a person by the names printed, each character
// that shows nothing or that the filing cannot hold named by its code.
TEST(PrintedNameTest, NamesWhatShowsNothingOrCannotBeFiledByItsCode)
{
    EXPECT_EQ(::PrintedName({1, -1, "Ja\tne", "\u2800", "\u0410dams", {}}).toStdString(),
              "Ja<U+0009>ne <U+2800> <U+0410>dams");
    EXPECT_EQ(::PrintedName({1, -1, "Jos\u00E9", "", "O\u2019Neil", {}}).toStdString(),
              "Jos\u00E9 O\u2019Neil");
}

// A covered individual stored without a first name, with a last name, an SSN
// and every month, is printed on the employee's copy as stored, on a form's
// first rows and on the rows of a further page, while the filing names the
// row's missing name: the copy in the mail never leaves the person out.
TEST_F(PaperAndFilingTest, ACoveredRowWithoutAFirstNameIsPrinted)
{
    LW_REQUIRE_IRS_SCHEMAS();
    struct Row {
        int individual;
        int page;
        int layout;
        int base;
    };
    for (const bool ale : {false, true}) {
        const std::vector<Row> rows =
            ale ? std::vector<Row>{{2, 3, lw::print::kLayout1095CThird, CoveredRowBase1095C(2)},
                                   {14, 4, lw::print::kLayout1095CThird, CoveredRowBase1095C(1)}}
                : std::vector<Row>{{2, 1, lw::print::kLayout1095BFirst, CoveredRowBase1095B(2)},
                                   {7, 3, lw::print::kLayout1095BContinuation, CoveredRowBase1095B(7)}};
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(ale ? "1095-C" : "1095-B") + " covered individual " +
                         std::to_string(row.individual));
            const auto unnamed = [&row](auto& e) {
                e.setCName(row.individual, "");
                e.setCLName(row.individual, "Doe");
                e.setSSN(row.individual, "123-45-6780");
                e.setCovered(0, row.individual, true);
            };
            Case c{"", Cell::Last, "Stone", Compare::Text, kGap, unnamed, unnamed};
            StoreOnly(ale, c);
            const PlacedTexts page = PlacedOn(Print(ale), row.page);
            EXPECT_EQ(TextAt(page, row.layout, row.base + kRowLastName), "Doe");
            EXPECT_EQ(TextAt(page, row.layout, row.base + kRowSSN), "123-45-6780");
            const Filing filing = File(ale);
            EXPECT_FALSE(filing.kept);
            EXPECT_NE(filing.detail.find("Employee Stone, Ann (covered individual " +
                                         std::to_string(row.individual) + "): "),
                      std::string::npos)
                << filing.detail;
            EXPECT_NE(filing.detail.find("the first name is missing"), std::string::npos) << filing.detail;
        }
    }
}

} // namespace
} // namespace lw::test
