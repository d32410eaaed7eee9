// The reader without widgets: line ends, items, conversions, the checks that
// stop a file, and the questions it asks.
#include "app/import/employee_import.h"
#include "app/import/import_reader.h"
#include "app/state/app_globals.h"
#include "library/records/record_fields.h"
#include "library/records/records.h"
#include "support/temp_folder.h"

#include <deque>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace lw::import {
namespace {

using R = RecipientALEInfo;

// 0 name, 1 last name, 2 street, 3 state, 4 SSN, 5 country, 6 not in U.S., 7 age.
FieldTable<R> SmallTable()
{
    // The column lists passed to Read pick entries of this table by index, and each item of a line
    // fills the entry at the same position in its list. So {0, 3, 6, 7} reads name, state,
    // not-in-U.S. flag and age, and the tests' column lists depend on this order.
    return {
        TextField<R>(lw::ValueKind::Other, "First Name", &R::setName, LengthCheck(1, 40)),
        TextField<R>(lw::ValueKind::Other, "Last Name", &R::setLName, LengthCheck(1, 40)),
        StreetField<R>("Street", &R::setStreet),
        StateField<R>("State", &R::setState),
        TextField<R>(
            lw::ValueKind::Other, "SSN", [](R& r, std::string v) { r.setSSN(std::move(v)); },
            CheckWith(lw::IsValidSSN)),
        TextField<R>(lw::ValueKind::Other, "Country", &R::setCountry),
        FlagField<R>("Not in U.S.", &R::setaddress_alerec_notus),
        NumberField<R>("Age", &R::setEmpage, kAgeRule),
    };
}

// Answers the reader's questions from fields each test sets, and records which lines it was asked
// about.
class ScriptedPrompts : public ReadPrompts {
public:
    bool Continue(std::uint64_t, std::uint64_t, int line) override { return line <= stopBefore; }
    bool CancelAtEmptyName(int line) override
    {
        // Kept in order so a test can compare the exact lines asked about, as {6} in the headings
        // test and {2} in the Unicode blanks test.
        asked.push_back(line);
        // Left false, reading goes on past a line with no name. The tests then see no record for
        // that line, and later lines are still kept.
        return cancelAtEmptyName;
    }
    int stopBefore = 1 << 30;
    bool cancelAtEmptyName = false;
    std::vector<int> asked;
};

// What the reader handed on, record by record.
struct Collected : RecordSink<R> {
    // Clearing the scratch record first keeps fields from the previous line out of this one. Keep
    // copies whatever the reader wrote here, so the reader fills this slot before it calls Keep
    // for the same line.
    R& Slot() override
    {
        scratch = R();
        return scratch;
    }
    // Appends to four parallel vectors, so entry i of records, lines, texts and failed all
    // describe the same kept line. Always returns true.
    bool Keep(int line, const std::string& text, const std::string& problems) override
    {
        records.push_back(scratch);
        lines.push_back(line);
        texts.push_back(text);
        // The street tests show this text is empty exactly when the stored record is validated.
        failed.push_back(problems);
        return true;
    }
    R scratch;
    // Filled from ReadImportFile's return value in Read, not through the sink calls.
    ReadSummary summary;
    std::vector<R> records;
    std::vector<int> lines;
    std::vector<std::string> texts;
    std::vector<std::string> failed;
};

class ReaderTest : public ::testing::Test {
protected:
    // Writes the bytes to a file in the temporary folder, reads it back with the small table, and
    // returns what the sink collected. It uses the .csv name and comma delimiter when csv is set,
    // otherwise the .txt name and tabs.
    Collected Read(const std::string& bytes, std::vector<int> columns, bool csv = false)
    {
        // A global the reader stamps on each record. LineEndsAndItems checks every record's
        // company key is 7.
        currentCompanyPK = 7;
        const std::string path = (folder_ / (csv ? "in.csv" : "in.txt")).string();
        // Binary mode keeps the test's line ends byte for byte. The temporary stream is flushed
        // and closed at the end of this statement, before ReadImportFile opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
        ImportRules<R> rules = EmployeeRules<R>(3, 2);
        // Index 4 is the SSN entry of SmallTable, the field the same-SSN stop compares.
        rules.numberField = 4;
        // table_ is a member, so the pointer outlives the ReadImportFile call.
        rules.fields = &table_;
        // Reads the flag field. The state cases show that with the flag set, an unlisted state
        // such as Ontario is stored as read and not listed as a problem.
        rules.notInUS = [](const R& r) { return r.getaddress_alerec_notus(); };
        ReadOptions options;
        options.csv = csv;
        options.delimiter = csv ? ',' : '\t';
        Collected collected;
        collected.summary = ReadImportFile(path, columns, rules, options, prompts_, collected);
        return collected;
    }

    lw::test::TempFolder folder_{"lw-reader"};
    FieldTable<R> table_ = SmallTable();
    ScriptedPrompts prompts_;
};

TEST_F(ReaderTest, LineEndsAndItems)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool csv;
        std::vector<std::string> firstNames;
        std::vector<std::string> lastNames;
    };
    // Three columns: first name, last name, street.
    const std::vector<int> columns = {0, 1, 2};
    // "Bob\tDay\t" is 8 bytes, so this line is exactly kMaxLineBytes long before any Ctrl-Z or
    // line end is added to it.
    const std::string fullLast = "Bob\tDay\t" + std::string(kMaxLineBytes - 8, 'x');
    // Every case must read without a stop. UTF-16 input, in either byte order with its mark, comes
    // out as UTF-8: the surrogate pair becomes one four-byte character, and the lone Windows-1252
    // byte 0xE9 becomes the two bytes C3 A9. Ctrl-Z is tolerated only after all text, even after a
    // line of the longest length, and blank cells past the three columns do not count as items.
    const std::vector<Case> cases = {
        {"LF", "Ann\tLee\tMain\nBob\tDay\tElm\n", false, {"Ann", "Bob"}, {"Lee", "Day"}},
        {"CR LF", "Ann\tLee\tMain\r\nBob\tDay\tElm\r\n", false, {"Ann", "Bob"}, {"Lee", "Day"}},
        {"CR", "Ann\tLee\tMain\rBob\tDay\tElm\r", false, {"Ann", "Bob"}, {"Lee", "Day"}},
        {"no end after the last line",
         "Ann\tLee\tMain\nBob\tDay\tElm",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"trailing tab adds no item", "Ann\tLee\tMain\t\n", false, {"Ann"}, {"Lee"}},
        {"two tabs give an empty item", "Ann\t\tMain\n", false, {"Ann"}, {""}},
        {"a quoted comma is data", "\"Lee, Ann\",\"Day\",Main\n", true, {"Lee, Ann"}, {"Day"}},
        {"a doubled quote is one quote", "\"Ann \"\"Q\"\"\",Lee,Main\n", true, {"Ann \"Q\""}, {"Lee"}},
        {"a quote inside an item is a character", "Ann\t5'10\" Lee\tMain\n", false, {"Ann"}, {"5'10\" Lee"}},
        {"a quoted line break is data, read as a space",
         "Ann,\"Lee\r\nJr\",Main\r\nBob,Day,Elm\r\n",
         true,
         {"Ann", "Bob"},
         {"Lee Jr", "Day"}},
        {"UTF-16 LE with its mark",
         std::string("\xFF\xFE"
                     "A\0n\0n\0\t\0L\0\xE9\0\t\0M\0\r\0\n\0",
                     20),
         false,
         {"Ann"},
         {"L\xC3\xA9"}},
        {"UTF-16 LE with a character of two units",
         std::string("\xFF\xFE"
                     "A\0\t\0=\xD8\0\xDE\t\0M\0",
                     14),
         false,
         {"A"},
         {"\xF0\x9F\x98\x80"}},
        {"UTF-16 BE with its mark", std::string("\xFE\xFF\0A\0\t\0L\0\n", 10), false, {"A"}, {"L"}},
        {"blank lines and lines of separators", "\n,,,\nAnn,Lee,Main\n  \n,\"\",\n", true, {"Ann"}, {"Lee"}},
        {"byte-order mark dropped",
         "\xEF\xBB\xBF"
         "Ann\tLee\tMain\n",
         false,
         {"Ann"},
         {"Lee"}},
        {"Windows-1252 byte", "Ren\xE9\tLee\tMain\n", false, {"Ren\xC3\xA9"}, {"Lee"}},
        {"a Ctrl-Z after the last line end",
         "Ann\tLee\tMain\r\nBob\tDay\tElm\r\n\x1A",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"a Ctrl-Z ending the last line",
         "Ann\tLee\tMain\r\nBob\tDay\tElm\x1A",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"two Ctrl-Zs after the last line end",
         "Ann\tLee\tMain\r\nBob\tDay\tElm\r\n\x1A\x1A",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"a Ctrl-Z and a line end ending the last line",
         "Ann\tLee\tMain\r\nBob\tDay\tElm\x1A\r\n",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"a Ctrl-Z on a line of its own", "Ann\tLee\tMain\n\x1A\n\x1A\n", false, {"Ann"}, {"Lee"}},
        {"a last line of the longest length and a Ctrl-Z",
         "Ann\tLee\tMain\n" + fullLast + "\x1A",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"a last line of the longest length, two Ctrl-Zs and a line end",
         "Ann\tLee\tMain\n" + fullLast + "\x1A\x1A\r\n",
         false,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"tabs and non-breaking spaces past the columns",
         "Ann,Lee,Main,\t,\xC2\xA0, \t\xC2\xA0\r\nBob,Day,Elm,\xA0\r\n",
         true,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
        {"empty cells past the columns",
         "Ann,Lee,Main,,,\r\nBob,Day,Elm,, ,\"\"\r\n",
         true,
         {"Ann", "Bob"},
         {"Lee", "Day"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Collected read = Read(c.bytes, columns, c.csv);
        // ASSERT stops the whole test at the first failing case, so later cases are not run once
        // one fails.
        ASSERT_EQ(read.summary.stop, ReadStop::None);
        ASSERT_EQ(read.records.size(), c.firstNames.size());
        for (std::size_t i = 0; i < read.records.size(); ++i) {
            EXPECT_EQ(read.records[i].getName(), c.firstNames[i]);
            EXPECT_EQ(read.records[i].getLName(), c.lastNames[i]);
            EXPECT_EQ(read.records[i].getCompany_FK(), 7);
        }
    }
}

TEST_F(ReaderTest, StopsOnTooManyItemsUnreadableLongAndOpenQuotedLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        ReadStop stop;
        int line;
        // Only compared when the stop is Control.
        char character = 0; // of a Control stop
    };
    std::string longLine = "Ann\t" + std::string(70000, 'x') + "\n";
    // 2000 lines of 41 bytes, 82,000 bytes in all, held inside one open quote.
    std::string manyLines;
    for (int i = 0; i < 2000; ++i) {
        manyLines += std::string(40, 'x') + "\n";
    }
    const std::vector<Case> cases = {
        {"too many items on line 3", "A\tB\nC\tD\nE\tF\tG\tH\n", ReadStop::TooManyItems, 3},
        {"an item past empty ones", "A\tB\tC\t\t \tD\t\n", ReadStop::TooManyItems, 1},
        {"UTF-16 without its mark", std::string("A\0\t\0B\0\n\0", 8), ReadStop::Unreadable, 1},
        {"a binary file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ReadStop::Control, 2, '\x1A'},
        {"a Ctrl-Z before the end", "A\tB\nC\x1A\nD\tE\n", ReadStop::Control, 2, '\x1A'},
        {"a NUL among text", std::string("A\tB\nCarl\0Day\n", 13), ReadStop::Control, 2, '\0'},
        {"a 70,000-byte line", "A\tB\n" + longLine, ReadStop::TooLong, 2},
        {"a longest line and a Ctrl-Z before more text",
         "A\tB\n" + std::string(kMaxLineBytes, 'x') + "\x1A\r\nC\n", ReadStop::TooLong, 2},
        {"a Ctrl-Z, a line end and text", "A\tB\nC\x1A\r\n\x1A\nD\n", ReadStop::Control, 2, '\x1A'},
        {"a NUL in a short line", std::string("A\tB\nC\0\n", 7), ReadStop::Control, 2, '\0'},
        {"a NUL alone on a line", std::string("A\tB\n\0\n", 6), ReadStop::Control, 2, '\0'},
        {"a run of NULs", std::string("A\tB\n\0\0\0\0\n", 9), ReadStop::Control, 2, '\0'},
        {"a tab past the columns beside text", "A\tB\tC\t\"\tD\"\n", ReadStop::TooManyItems, 1},
        {"a form feed", "A\tB\n\f\n", ReadStop::Control, 2, '\f'},
        {"a quote never closed", "A\tB\n\"C\tD\nE\tF\n", ReadStop::OpenQuote, 2},
        {"a quote left open for 80,000 bytes", "A\tB\n\"C\n" + manyLines + "D\"\n", ReadStop::OpenQuote, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is tab-separated with three columns, so a fourth item with text on a line is
        // too many.
        const Collected read = Read(c.bytes, {0, 1, 2});
        EXPECT_EQ(read.summary.stop, c.stop);
        EXPECT_EQ(read.summary.line, c.line);
        if (c.stop == ReadStop::Control) {
            EXPECT_EQ(read.summary.character, c.character);
        }
    }
}

TEST_F(ReaderTest, BlankLinesAndHeadingsPassQuietlyAndLineNumbersStay)
{
    // Columns: name, last name, street, SSN.
    const std::string bytes = "First Name,Last Name,Street,SSN\r\n\r\nAnn,\"Lee\nJr\",Main,111-22-3333\r\n"
                              ",,,\r\n,Day,Elm,\r\nBob,Day,Elm,\r\n";
    const Collected read = Read(bytes, {0, 1, 2, 4}, true);
    EXPECT_EQ(read.summary.stop, ReadStop::None);
    EXPECT_EQ(prompts_.asked, std::vector<int>{6}); // a line with items but no name still asks
    EXPECT_EQ(read.lines, (std::vector<int>{3, 7}));
    // The kept text is the record as written, quotes and the inner line break included, without
    // its CR LF.
    EXPECT_EQ(read.texts.front(), "Ann,\"Lee\nJr\",Main,111-22-3333");

    struct Heading {
        const char* line;
        bool heading;
    };
    // Indexed by field number, so columns {0, 1, 2, 4} compare against First Name, Last Name,
    // Street and SSN.
    const std::vector<std::string> captions = {"First Name", "Last Name", "Street", "State", "SSN"};
    const std::vector<int> columns = {0, 1, 2, 4};
    // Headings in another case or other wording count, and so does a line whose last item is the
    // caption SSN itself. A real SSN or ordinary record values keep a line from being taken for
    // headings.
    for (const Heading& c :
         {Heading{"first name,LAST NAME,Street,SSN", true},
          Heading{"FName,LName,Address,Social Security Number", true}, Heading{"Employee,Surname,,", true},
          Heading{"Ann,Lee,Main,SSN", true}, Heading{"Name,Lee,Main,123-45-6789", false},
          Heading{"Ann,Lee,Main,", false}, Heading{"Ann,Lee,1 Street,", false}}) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> items;
        // The items are split as a comma-separated line, the same way the CSV reader splits a
        // record.
        SplitRecord(c.line, ',', items);
        EXPECT_EQ(IsHeadingLine(items, columns, captions, 4), c.heading);
    }
}

TEST_F(ReaderTest, AFirstLineTakenForHeadingsIsListedWhenItHoldsADigit)
{
    // Columns: name, last name, street, state, SSN.
    const std::vector<int> columns = {0, 1, 2, 3, 4};
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> stored; // first names
        std::vector<std::string> problems;
    };
    // A first line taken for headings is dropped. The reader lists it, with its items joined by "
    // | ", only when it holds a digit, since such a line may have been a record.
    const std::vector<Case> cases = {
        // A first name Mi and the state MI are a record, not two heading words.
        {"a recipient Mi of MI without an SSN",
         "Mi,Park,1 Main,MI,\r\nAnn,Lee,2 Main,oh,\r\n",
         {"Mi", "Ann"},
         {}},
        {"the same without a digit", "Mi,Park,Main St,MI,\r\n", {"Mi"}, {}},
        {"headings with a digit",
         "Name,Last,Address 1,State,SSN\r\nAnn,Lee,2 Main,oh,\r\n",
         {"Ann"},
         {"Line 1 taken for column headings, not imported: Name | Last | Address 1 | State | SSN"}},
        {"a record of two heading words",
         "Tin,Street,3 Elm,oh,\r\nAnn,Lee,2 Main,oh,\r\n",
         {"Ann"},
         {"Line 1 taken for column headings, not imported: Tin | Street | 3 Elm | oh"}},
        {"headings without a digit pass quietly",
         "First Name,Last Name,Street,State,SSN\r\nAnn,Lee,2 Main,oh,\r\n",
         {"Ann"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Collected read = Read(c.bytes, columns, true);
        EXPECT_EQ(read.summary.stop, ReadStop::None);
        std::vector<std::string> names;
        for (const R& record : read.records) {
            names.push_back(record.getName());
        }
        EXPECT_EQ(names, c.stored);
        std::vector<std::string> headings; // the lines without an SSN fail its check besides
        for (const std::string& problem : read.summary.problems) {
            // Only the heading entries are compared; the SSN check adds its own entries for these
            // lines.
            if (problem.find("column headings") != std::string::npos) {
                headings.push_back(problem);
            }
        }
        EXPECT_EQ(headings, c.problems);
    }
}

TEST_F(ReaderTest, SameSsnStopsWithBothLinesWhateverTheHyphens)
{
    // The same number with and without hyphens must count as the same SSN.
    for (const char* second : {"123-45-6789", "123456789"}) {
        SCOPED_TRACE(second);
        const Collected read =
            Read(std::string("Ann\t123456789\nBob\t\nCal\t\nDee\t") + second + "\n", {0, 4});
        EXPECT_EQ(read.summary.stop, ReadStop::SameSsn);
        EXPECT_EQ(read.summary.earlierLine, 1);
        EXPECT_EQ(read.summary.line, 4);
    }
}

TEST_F(ReaderTest, StatesCountryStreetAndChecks)
{
    struct Case {
        std::string line;
        std::string state;
        std::string failed;
    };
    // Columns: name, state, not in U.S., age; no Street and no Country column.
    const std::vector<Case> cases = {
        {"Ann\tca\t0\t42", "California-CA", "Street"},
        {"Ann\tCalifornia\t\t", "California-CA", "Street"},
        {"Ann\tCALIFORNIA-CA", "California-CA", "Street"},
        {"Ann\t\t0", "None", "Street"},
        // In the U.S. a state the list does not name is listed.
        {"Ann\tOntario", "ONTARIO", "Street; State or province \"Ontario\" is not a state of the list"},
        {"Ann\tOntario\t1", "Ontario", "Street"},
        {"Ann\tOntario\tX", "Ontario", "Street"},
        {"Ann\tOntario\tmaybe", "ONTARIO",
         "Not in U.S., Street; a check box takes 1/0, Y/N, Yes/No, True/False or X/blank; State or province "
         "\"Ontario\" is not a state of the list"},
        {"\xC3\x81nn\tca", "California-CA", "Street"},
        // A name is counted in characters, whatever its bytes.
        {std::string(39, 'a') + "\xC3\xA9\tca", "California-CA", "Street"},
        {std::string(41, 'a') + "\tca", "California-CA", "First Name, Street"},
        // A state padded with blanks of any kind is the state it names; a
        // blank inside it is not padding.
        {"Ann\t OR ", "Oregon-OR", "Street"},
        {"Ann\t\xC2\xA0OR\xE2\x80\x8B", "Oregon-OR", "Street"},
        {"Ann\t\xE3\x80\x80oregon-or ", "Oregon-OR", "Street"},
        {"Ann\tO R", "O R", "Street; State or province \"O R\" is not a state of the list"},
        {std::string(65, 'a') + "\tca", "California-CA", "First Name, Street"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // No Street column, so every record fails the Street check and is not validated. With no
        // Country column, the country is always US.
        const Collected read = Read(c.line + "\n", {0, 3, 6, 7});
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.records[0].getState(), c.state);
        EXPECT_EQ(read.records[0].getCountry(), "US");
        EXPECT_FALSE(read.records[0].getValidated());
        EXPECT_EQ(read.failed[0], c.failed);
    }
    // The test expects -2 for an age that is not a number.
    const Collected age = Read("Ann\tca\t0\t4x\n", {0, 3, 6, 7});
    EXPECT_EQ(age.records[0].getEmpage(), -2);
    // Columns name, last name, street, SSN and country. The country item is stored as read, and
    // with every check passing the record is validated with an empty problem text.
    const Collected valid = Read("Ann\tLee\t1 Main St\t123-45-6789\tCA\n", {0, 1, 2, 4, 5});
    EXPECT_TRUE(valid.records[0].getValidated());
    EXPECT_EQ(valid.records[0].getCountry(), "CA");
    EXPECT_EQ(valid.failed[0], "");
}

// A street is judged by the filing's rule of a street, counted as filed,
// and listed with why; a line without one is listed once, a street of
// blanks as an empty one. What is read is stored as read.
TEST_F(ReaderTest, AStreetIsListedWithWhyTheFilingRefusesIt)
{
    // Lengths count the street as filed. The apostrophe is dropped, so 36 typed is 35 filed; runs
    // of blanks close up, so 44 typed is 26 filed; ß becomes ss, so 35 typed is 36 filed and over
    // the limit of 35.
    const struct {
        std::string street;
        std::string failed;
    } cases[] = {
        {"1200 North Commerce Parkway Suite 4", ""},
        {"1200 North Commerce Parkway Suite 40", "Street: must be at most 35 characters; it has 36"},
        {"1200 North Commerce Parkway O'Hare 4", ""},         // 36 typed, 35 filed
        {"12    Main    St    Apt    4    Rear    Bldg", ""}, // 44 typed, 26 filed
        {"1 Rue de l'\u00C9glise", ""},
        {"1200 North Commerce Stra\u00DFe Suite 4", ""}, // 34 typed, 35 filed
        {"1200 North Commerce Stra\u00DFe Suite 40",     // 35 typed, 36 filed
         "Street: must be at most 35 characters as filed (\u201C1200 North Commerce Strasse Suite 40\u201D); "
         "it has 36"},
        {"9 Prairie Road (rear)",
         "Street: a street takes letters, digits, blanks and the signs - / \\ . , & : ; # "
         "and apostrophes: \u201C(\u201D is not taken"},
        {"12 Main -- Rear", "Street: the IRS filing does not take \u201C12 Main -- Rear\u201D as a street: a "
                            "street starts with a letter or a digit and holds no two hyphens in a row"},
        {"12 Main St\u00A0", "Street \"12 Main St<U+00A0>\""},
        {"", "Street"},
        {"   ", "Street"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.street);
        // Columns: name, street, SSN.
        const Collected read = Read("Ann\t" + c.street + "\t123-45-6789\n", {0, 2, 4});
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.failed[0], c.failed);
        EXPECT_EQ(read.records[0].getValidated(), c.failed.empty());
        // The street is stored as typed even when the filing's form of it differs or is refused.
        EXPECT_EQ(read.records[0].getStreet(), c.street);
    }
}

TEST_F(ReaderTest, CancelBetweenLinesStopsThere)
{
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        // 100 lines of name and street, one per line, numbered 1 to 100.
        bytes += "Ann" + std::to_string(i) + "\tMain\n";
    }
    prompts_.stopBefore = 50;
    const Collected read = Read(bytes, {0, 2});
    EXPECT_EQ(read.summary.stop, ReadStop::Cancelled);
    EXPECT_EQ(read.summary.line, 51);
    EXPECT_EQ(read.records.size(), 50u); // the dialog's storing rolls back what it took
}

TEST(ImportConversionsTest, FlagsAndStates)
{
    struct FlagCase {
        const char* text;
        bool value;
        bool acceptable;
    };
    // Blanks around a flag are trimmed, and an empty flag is an acceptable false. A word that only
    // starts like a flag word, such as yess or falsehood, is not accepted and gives false.
    for (const FlagCase& c :
         {FlagCase{"1", true, true}, FlagCase{"Y", true, true}, FlagCase{"yes", true, true},
          FlagCase{"TRUE", true, true}, FlagCase{"x", true, true}, FlagCase{" Yes ", true, true},
          FlagCase{"0", false, true}, FlagCase{"n", false, true}, FlagCase{"No", false, true},
          FlagCase{"False", false, true}, FlagCase{"", false, true}, FlagCase{"2", false, false},
          FlagCase{"maybe", false, false}, FlagCase{"yess", false, false}, FlagCase{"\tTrue ", true, true},
          FlagCase{"falsehood", false, false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseImportFlag(c.text).value, c.value);
        EXPECT_EQ(parseImportFlag(c.text).acceptable, c.acceptable);
    }
    // A state abbreviation or full name in any case becomes the "Name-AB" form. An unlisted name
    // is upper-cased, and an empty item becomes "None".
    EXPECT_EQ(matchImportedState("al"), "Alabama-AL");
    EXPECT_EQ(matchImportedState("alabama-al"), "Alabama-AL");
    EXPECT_EQ(matchImportedState("Ontario"), "ONTARIO");
    EXPECT_EQ(matchImportedState(""), "None");
    // The blanks a spreadsheet pads a cell with are no part of the state it
    // names; an item that names none is kept as read.
    for (const char* padded :
         {" OR ", "OR\xC2\xA0", "\xE2\x80\x8BOR", "\tOregon\xE3\x80\x80", " oregon-or "}) {
        SCOPED_TRACE(padded);
        EXPECT_EQ(matchImportedState(padded), "Oregon-OR");
        EXPECT_FALSE(NamesNoState(padded));
    }
    // Padding is dropped only when the item names a listed state; otherwise the whole item, blanks
    // included, is kept and upper-cased.
    EXPECT_EQ(matchImportedState(" Ontario "), " ONTARIO ");
    EXPECT_TRUE(NamesNoState(" Ontario "));
    EXPECT_TRUE(NamesNoState("O R"));
    // An item of blanks alone is not a state the list lacks, so it is not listed as a problem.
    EXPECT_FALSE(NamesNoState(" \xC2\xA0"));
    // Items start non-empty to show that SplitRecord clears them before filling.
    std::vector<std::string> items{"left over"};
    EXPECT_TRUE(SplitRecord("", '\t', items));
    EXPECT_TRUE(items.empty());
    // Two tabs give one empty item; the final separator adds none.
    EXPECT_TRUE(SplitRecord("a\t\t", '\t', items));
    EXPECT_EQ(items, (std::vector<std::string>{"a", ""}));
    // Quoted and unquoted parts join into one item, "a" then b giving ab, and a pair of quotes
    // alone is an empty item.
    EXPECT_TRUE(SplitRecord("\"a\"b\t\"\"", '\t', items));
    EXPECT_EQ(items, (std::vector<std::string>{"ab", ""}));
    // A quote left open makes SplitRecord return false.
    EXPECT_FALSE(SplitRecord("a\t\"b", '\t', items));
}

TEST(ImportNumbersTest, LongErrorListEntriesGoOnInRowsOfTheirOwn)
{
    const std::string shortEntry = "Ann (line 1: Employee Age \"1200\"; an age is a number from 0 to 120)";
    EXPECT_EQ(ProblemRows(shortEntry), std::vector<std::string>{shortEntry});
    // Twelve month entries make one entry far longer than a single row.
    std::string longEntry = "Ann (line 1: ";
    for (int month = 1; month <= 12; ++month) {
        longEntry += (month > 1 ? ", " : "") + std::string("Employee Required Contribution ") +
                     lw::records::kPeriodNames[month] + " \"$95.00\"";
    }
    longEntry += ")";
    const std::vector<std::string> rows = ProblemRows(longEntry);
    ASSERT_GT(rows.size(), 1u);
    std::string joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        // Every row fits kHeadingRowLength, and only rows after the first start with the indent.
        EXPECT_LE(rows[i].size(), kHeadingRowLength);
        EXPECT_EQ(rows[i].rfind(kHeadingRowIndent, 0) == 0, i > 0);
        // Each row except the last ends in a comma, so breaks fall only after a comma.
        EXPECT_TRUE(i + 1 == rows.size() || rows[i].back() == ',');
        // Stripping each indent and putting back the space after the comma must give the entry
        // exactly, so splitting loses and adds nothing else.
        joined += (i > 0 ? " " : "") + rows[i].substr(i > 0 ? std::string(kHeadingRowIndent).size() : 0);
    }
    EXPECT_EQ(joined, longEntry);
    // An item's text is quoted up to a length, so that a row cannot grow without end.
    EXPECT_EQ(QuotedItem(std::string(30, '9')), "\"" + std::string(kQuotedItemLength, '9') + "...\"");
}

// What counts as an item of blanks: spaces, tabs, every Unicode white space,
// the control characters (DEL and the C1 controls) and the format
// characters, a byte-order mark among them; any other character, before,
// between or after blanks, makes text of it. A name of blanks asks, a line
// of them passes as a blank line, and cells of them past the columns are
// empty ones.
TEST(ImportBlanksTest, OnlyBlanksOfEveryKindMakeABlankItem)
{
    const struct {
        const char* item;
        bool blank;
    } cases[] = {
        {"", true},
        {" \t", true},
        {"\xC2\xA0", true},                             // no-break space
        {"\xE2\x80\x80\xE2\x80\x83\xE2\x80\x8B", true}, // en quad, em space, zero width space
        {"\xE2\x80\xAF \xE2\x81\x9F", true},            // narrow no-break, medium mathematical
        {"\xE3\x80\x80\xE3\x80\x80", true},             // ideographic
        {"\xEF\xBB\xBF", true},                         // a byte-order mark alone
        {" \xEF\xBB\xBF\t", true},
        {"  Smith", false},
        {"\xE3\x80\x80Smith", false},
        {"Sm\xEF\xBB\xBFith", false},
        {"\xEF\xBB\xBFSmith", false},
        {"\xC2\x85", true},                             // next line
        {"\xE1\x9A\x80", true},                         // Ogham space mark
        {"\xE1\xA0\x8E", true},                         // Mongolian vowel separator
        {"\xE2\x80\x8C\xE2\x80\x8D", true},             // zero width non-joiner, joiner
        {"\xE2\x80\x8E\xE2\x80\x8F", true},             // left-to-right, right-to-left marks
        {"\xE2\x80\xA8 \xE2\x80\xA9", true},            // line and paragraph separators
        {"\xE2\x81\xA0\xE2\x81\xA0\xE2\x81\xA0", true}, // word joiner, repeated
        {"\xC2\xAD", true},                             // soft hyphen
        {"\xE2\x80\xAA\xE2\x81\xA6", true},             // an embedding and an isolate
        {"\xF3\xA0\x80\x81", true},                     // language tag
        {"\x0B\x0C", true},                             // vertical tab, form feed
        {"\x7F", true},                                 // DEL
        {"\xC2\x80\xC2\x81\xC2\x8D\xC2\x9F", true},     // C1 controls
        {"\xD8\x80\xDB\x9D\xDC\x8F", true}, // Arabic number sign, end of ayah, Syriac abbreviation mark
        {"\xEF\xBF\xB9\xEF\xBF\xBB", true}, // interlinear annotation anchor and terminator
        {"\xF0\x93\x90\xB0 \xF0\x9B\xB2\xA0", true}, // Egyptian hieroglyph joiner, shorthand format
        {"\xF0\x9D\x85\xB3", true},                  // musical symbol begin beam
        {"\xE2\x81\xA5", false}, // unassigned, between the invisible operators and isolates
        {"\xE2\x80\xA6", false}, // ellipsis, a Windows-1252 file's 0x85
        {"Bob\xE2\x80\x8C", false},
        {"\xE2\x80\x8F"
         "Ali",
         false},
        {"\xE2\x80\x90", false}, // hyphen
        {"\xC2\xA7", false},     // section sign
        {"\xE1\xA0\x8F", false}, // the next Mongolian character
        {"\xE3\x80\x81", false}, // ideographic comma
        {"\xE2\x80", false},     // a cut sequence
        {"_", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(IsBlankItem(c.item), c.blank);
        // NonBlank gives an empty string for an item of blanks and otherwise the item unchanged,
        // leading blanks included.
        EXPECT_EQ(NonBlank(c.item), c.blank ? std::string() : std::string(c.item));
    }
}

TEST_F(ReaderTest, UnicodeBlanksAreAskedAboutPassAsBlankLinesAndEndLines)
{
    // Columns: name, last name, street, SSN.
    const std::string ideographic = "\xE3\x80\x80";
    const std::string bytes = "Ann,Lee,Main,111-22-3333\r\n" + ideographic + ",Day,Elm,\r\n" + ideographic +
                              "," + ideographic +
                              ",\xEF\xBB\xBF,\xE2\x80\x83\r\nBob,Day,Elm,,\xE2\x80\xAF\r\n";
    const Collected read = Read(bytes, {0, 1, 2, 4}, true);
    EXPECT_EQ(read.summary.stop, ReadStop::None);
    EXPECT_EQ(prompts_.asked, std::vector<int>{2});
    EXPECT_EQ(read.lines, (std::vector<int>{1, 4}));
}

} // namespace
} // namespace lw::import
