#include "app/import/import_reader.h"

#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace lw::import {

namespace {

struct FlagWord {
    std::string_view word; // in lower case
    bool value;
};

// How payroll and spreadsheet programs write a check box.
constexpr FlagWord kFlagWords[] = {
    {"1", true},  {"y", true},  {"yes", true}, {"true", true},   {"x", true},
    {"0", false}, {"n", false}, {"no", false}, {"false", false}, {"", false},
};
// An item longer than this, blanks aside, is no word of the list.
constexpr std::size_t kLongestFlagWord = 5;
static_assert(std::all_of(std::begin(kFlagWords), std::end(kFlagWords),
                          [](const FlagWord& flag) { return flag.word.size() <= kLongestFlagWord; }));

// Words that head the columns of an export, compared in lower case without
// blanks or punctuation.
constexpr std::string_view kHeadingWords[] = {
    "name",       "firstname",
    "first",      "fname",
    "givenname",  "employeename",
    "employee",   "lastname",
    "last",       "lname",
    "surname",    "familyname",
    "middlename", "middleinitial",
    "middle",     "mi",
    "initial",    "street",
    "address",    "streetaddress",
    "address1",   "addressline1",
    "city",       "town",
    "cityortown", "state",
    "province",   "st",
    "zip",        "zipcode",
    "postalcode", "postcode",
    "ssn",        "socialsecuritynumber",
    "tin",        "ssntin",
    "ein",        "country",
    "dob",        "dateofbirth",
    "birthdate",  "phone",
    "telephone",  "employer",
};

// Letters and digits only, in lower case.
std::string Folded(std::string_view text)
{
    std::string folded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) {
            folded.push_back(static_cast<char>(std::tolower(byte)));
        }
    }
    return folded;
}

bool IsHeadingWord(const std::string& item)
{
    const std::string folded = Folded(item);
    for (const std::string_view word : kHeadingWords) {
        if (folded == word) {
            return true;
        }
    }
    return false;
}

} // namespace

ImportFlag parseImportFlag(const std::string& text)
{
    // Compared in place, as every check box of every line comes here.
    const std::string_view word = WithoutBlanks(text);
    char lower[kLongestFlagWord];
    if (word.size() > kLongestFlagWord) {
        return {false, false};
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    }
    const std::string_view lowered(lower, word.size());
    for (const FlagWord& flag : kFlagWords) {
        if (lowered == flag.word) {
            return {flag.value, true};
        }
    }
    return {false, false};
}

namespace {

// The state list's entry an item names once the blanks a spreadsheet pads a
// cell with are off (" OR ", "OR\u00A0"); empty when it names none. A format
// character that changes how the cell reads stays part of it: U+202E then
// "MN" shows "NM" and names no state.
QString ImportedEntry(const std::string& item)
{
    // A line's State item is asked twice, by its field and by the steps
    // after the items, and most lines of a file name the same state: the
    // last item asked keeps its answer.
    thread_local std::string lastItem;
    thread_local QString lastEntry;
    thread_local bool asked = false;
    if (!asked || item != lastItem) {
        lastEntry = lw::FiledStateEntry(item);
        lastItem = item;
        asked = true;
    }
    return lastEntry;
}

} // namespace

std::string matchImportedState(const std::string& text)
{
    const QString entry = ImportedEntry(text);
    if (!entry.isEmpty()) {
        return entry.toStdString();
    }
    if (text.empty()) {
        return "None";
    }
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool IsBlankItem(const std::string& item)
{
    return lw::IsAllBlank(item);
}

bool NamesNoState(const std::string& item)
{
    return !IsBlankItem(item) && ImportedEntry(item).isEmpty();
}

std::string StateItemProblem(bool notInUS, const std::string& item)
{
    if (!notInUS) {
        return NamesNoState(item) ? "State or province " + QuotedItem(item) + " is not a state of the list"
                                  : std::string();
    }
    if (IsBlankItem(item) || lw::IsProvinceText(QString::fromStdString(item))) {
        return {};
    }
    return "State or province " + QuotedItem(item) + " is not a province the IRS filing takes";
}

namespace {

// Whether an item is a ZIP code of plain digits, as most are, judged on its
// bytes: five digits, or five digits, "-" and four. Whatever else it holds
// goes the whole way (lw::IsValidZip).
bool IsPlainZip(std::string_view item)
{
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return (item.size() == 5 && digits(item)) ||
           (item.size() == 10 && item[5] == '-' && digits(item.substr(0, 5)) && digits(item.substr(6)));
}

} // namespace

bool IsImportedZip(const std::string& item, bool usOnly)
{
    if (IsPlainZip(item)) {
        return true;
    }
    if (IsBlankItem(item) || HoldsRefusedCharacter(item)) {
        return false;
    }
    const QString text = QString::fromStdString(item);
    return lw::IsValidZip(text) || (!usOnly && lw::IsForeignPostalCode(text));
}

std::string ZipItemProblem(bool notInUS, const std::string& item)
{
    if (notInUS || item.empty() || IsPlainZip(item) || !IsImportedZip(item, false) ||
        lw::IsValidZip(QString::fromStdString(item))) {
        return {};
    }
    return "ZIP or foreign postal code " + QuotedItem(item) + " is not a ZIP code of the U.S.: " + kZipNote;
}

QString NumberText(const std::string& item)
{
    const QString text = QString::fromStdString(item);
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from])) {
        ++from;
    }
    while (to > from && blank(text[to - 1])) {
        --to;
    }
    return text.mid(from, to - from);
}

bool HoldsRefusedCharacter(std::string_view item)
{
    return lw::irs::HoldsLostLetter(item) || lw::HasHiddenCharacterInside(item) ||
           !lw::irs::UnfiledCharacter(item).empty();
}

bool IsImportedStreet(const std::string& item)
{
    if (const std::optional<bool> plain = lw::PlainStreetVerdict(item)) {
        return *plain;
    }
    return lw::IsFiledStreet(QString::fromStdString(item));
}

std::string StreetRefusal(const std::string& item)
{
    // One of only blanks is listed as an empty one is, and one holding a
    // character the filing cannot write is quoted with its code, as every
    // place cell is.
    if (lw::IsAllBlank(item) || !lw::PlaceCharacterNote(item).isEmpty()) {
        return {};
    }
    // The editors' note, as a clause of the list's entry.
    std::string note = lw::FiledStreetNote(QString::fromStdString(item)).toStdString();
    if (!note.empty() && note.back() == '.') {
        note.pop_back();
    }
    if (!note.empty() && note.front() >= 'A' && note.front() <= 'Z') {
        note.front() = static_cast<char>(note.front() - 'A' + 'a');
    }
    return note;
}

bool ShowsHiddenCharacters(const std::string& item)
{
    return !lw::IsAllBlank(item) && (lw::irs::HoldsLostLetter(item) || lw::ShownText(item) != item);
}

std::string QuotedItem(const std::string& item)
{
    // Cut before the blanks are named, so that no code is cut in two.
    const QString text = QString::fromStdString(item);
    if (text.size() <= kQuotedItemLength) {
        return "\"" + lw::ShownText(item) + "\"";
    }
    const qsizetype keep =
        text[kQuotedItemLength - 1].isHighSurrogate() ? kQuotedItemLength - 1 : kQuotedItemLength;
    return "\"" + lw::ShownText(text.left(keep).toStdString()) + "...\"";
}

std::vector<std::string> ProblemRows(const std::string& entry)
{
    std::vector<std::string> rows;
    std::string_view rest = entry;
    std::string indent;
    while (rest.size() + indent.size() > kHeadingRowLength) {
        const std::size_t limit = kHeadingRowLength - indent.size();
        std::size_t cut = 0;
        for (std::size_t i = limit; i > 0 && cut == 0; --i) {
            if (rest[i] == ' ' && (rest[i - 1] == ',' || rest[i - 1] == ';')) {
                cut = i;
            }
        }
        for (std::size_t i = limit; i > 0 && cut == 0; --i) {
            if (rest[i] == ' ') {
                cut = i;
            }
        }
        if (cut == 0) {
            // No blank to break at: the row ends at a character's first byte.
            cut = limit;
            while (cut > 1 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) {
                --cut;
            }
        }
        rows.push_back(indent + std::string(rest.substr(0, cut)));
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        indent = kHeadingRowIndent;
    }
    if (!rest.empty() || rows.empty()) {
        rows.push_back(indent + std::string(rest));
    }
    return rows;
}

bool IsBlankRecord(const std::vector<std::string>& items)
{
    return std::all_of(items.begin(), items.end(), IsBlankItem);
}

std::vector<std::string> HeadingLineProblem(int line, const std::vector<std::string>& items)
{
    // The empty cells a spreadsheet writes to the right of its headings say
    // nothing; the others are joined by a visible mark, as a tab is not seen
    // in a list. The note comes first, so that a long line does not push it
    // out of view, and the cells go on in rows of their own where one row
    // would run past the list's width (it has no horizontal scroll bar).
    std::size_t count = items.size();
    while (count > 0 && IsBlankItem(items[count - 1])) {
        --count;
    }
    const bool digit = std::any_of(
        items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count),
        [](const std::string& item) { return item.find_first_of("0123456789") != std::string::npos; });
    if (!digit) {
        return {};
    }
    std::vector<std::string> rows = {"Line " + std::to_string(line) +
                                     " taken for column headings, not imported:"};
    bool first = true;
    for (std::size_t k = 0; k < count; ++k) {
        if (!first && rows.back().size() + 3 + items[k].size() > kHeadingRowLength) {
            rows.back() += " |";
            rows.push_back(kHeadingRowIndent);
            first = true;
        }
        rows.back() += (first ? (rows.size() == 1 ? " " : "") : " | ") + items[k];
        first = false;
    }
    return rows;
}

bool IsHeadingLine(const std::vector<std::string>& items, const std::vector<int>& columns,
                   const std::vector<std::string>& captions, int numberField, int stateField)
{
    int words = 0;
    bool caption = false;
    bool numberWord = false;
    const std::size_t count = std::min(items.size(), columns.size());
    for (std::size_t k = 0; k < count; ++k) {
        const int field = columns[k];
        if (field == numberField && NumberDigits(items[k]).size() >= 9) {
            return false; // a real identifying number: a record, whatever its names
        }
        const bool word =
            IsHeadingWord(items[k]) && !(field == stateField && !lw::FiledStateEntry(items[k]).isEmpty());
        words += word ? 1 : 0;
        numberWord = numberWord || (word && field == numberField);
        if (field >= 0 && static_cast<std::size_t>(field) < captions.size() && !Folded(items[k]).empty() &&
            Folded(items[k]) == Folded(captions[static_cast<std::size_t>(field)])) {
            caption = true;
        }
    }
    return caption || numberWord || words >= 2;
}

} // namespace lw::import
