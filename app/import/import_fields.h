#pragma once
// The tables of importable fields. Each import dialog offers a fixed table; a
// field's number is its position in the table, and the column order of an
// import file is a list of those numbers. A field knows its caption, how its
// item is converted, which setter of the record receives it, and the check the
// item must pass (a failed check leaves the record not validated and is named
// in the error list; a text is stored all the same, a number the field does
// not take as the invalid code).

#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/common/value_kind.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw::import {

// What a field's conversion or check may depend on besides the item.
struct ItemContext {
    bool csv = false; // the comma-separated reader (else the tab-separated one)
};

// Converts one item (UTF-8), stores it in the record and answers whether it
// passed the field's check.
template <class Record>
using FieldStore = std::function<bool(Record&, const std::string&, const ItemContext&)>;

template <class Record> struct ImportField {
    // The kind of value the cell holds, whose one rule its check asks. Every
    // field names one (Other where it holds none of the kinds): it has no
    // default, so that a field that leaves it out does not compile.
    lw::NamedKind kind;
    std::string caption;
    FieldStore<Record> store;
    // What the error list says, once, about what a field of this kind takes
    // (the words of a check box, the form of a number); none for text.
    const char* takes = nullptr;
    // The error list names a failed item of this field with its text.
    bool showsItem = false;
    // What the error list says after a failed item's text: a business name
    // the filing takes without a "?" shows the name as it will be filed.
    std::string (*itemNote)(const std::string& item) = nullptr;
    // Why the cell's rule refuses a failed item, which the error list says
    // after its caption (a street's length as filed, a sign it does not
    // take); empty where the caption says enough.
    std::string (*refusal)(const std::string& item) = nullptr;
};

template <class Record> using FieldTable = std::vector<ImportField<Record>>;

// A check on an item's text; an empty check accepts everything. The text may
// borrow the item's characters (ItemText): a check keeps no copy of it.
using ItemCheck = std::function<bool(const QString&, const ItemContext&)>;

inline constexpr const char* kFlagValuesNote = "a check box takes 1/0, Y/N, Yes/No, True/False or X/blank";

// A number field: how the editor's box reads its text and which values it
// takes (the one rule of both; the box's text check is the two together),
// and the error list's word on what it takes.
struct NumberRule {
    int (*parse)(const QString&);
    bool (*takes)(int value);
    const char* note;
};

inline constexpr NumberRule kContributionRule{
    lw::ParseAmountCents, lw::IsContributionCents,
    "an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00"};
inline constexpr NumberRule kPlanStartMonthRule{lw::ParseNonNegativeInt, lw::IsPlanStartMonthValue,
                                                "a plan start month is a number from 0 to 12"};
inline constexpr NumberRule kAgeRule{lw::ParseNonNegativeInt, lw::IsAgeValue,
                                     "an age is a number from 0 to 120"};
inline constexpr NumberRule kCountRule{lw::ParseNonNegativeInt, lw::IsCountValue,
                                       "a count is digits only, such as 1200"};

// --- conversions --------------------------------------------------------------

// The text of a number item without the blanks around it (spaces, tabs and
// non-breaking spaces, as spreadsheets pad their cells).
QString NumberText(const std::string& item);

// The item without the spaces and tabs around it.
inline std::string_view WithoutBlanks(std::string_view item)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!item.empty() && blank(item.front())) {
        item.remove_prefix(1);
    }
    while (!item.empty() && blank(item.back())) {
        item.remove_suffix(1);
    }
    return item;
}

// The text of an item, QString::fromStdString(item) or with `trimmed`
// NumberText(item), for the checks and conversions of one field, which keep
// no copy of it. Most items are short and plain ASCII, whose characters are
// the bytes themselves: they are widened into this object's own buffer, which
// the text borrows, so that reading them allocates nothing. Any other item is
// converted as always (invalid UTF-8 turns into replacement characters).
class ItemText {
public:
    explicit ItemText(const std::string& item, bool trimmed = false)
    {
        // Of the blanks NumberText takes off, a plain ASCII item can hold
        // only spaces and tabs.
        const std::string_view ascii = trimmed ? WithoutBlanks(item) : std::string_view(item);
        const bool borrowed = !ascii.empty() && ascii.size() <= kBufferLength &&
                              std::all_of(ascii.begin(), ascii.end(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!borrowed) {
            text_ = trimmed ? NumberText(item) : QString::fromStdString(item);
            return;
        }
        std::copy(ascii.begin(), ascii.end(), buffer_);
        text_ = QString::fromRawData(reinterpret_cast<const QChar*>(buffer_),
                                     static_cast<qsizetype>(ascii.size()));
    }
    ItemText(const ItemText&) = delete;
    ItemText& operator=(const ItemText&) = delete;

    const QString& Text() const { return text_; }

private:
    static constexpr std::size_t kBufferLength = 64;
    char16_t buffer_[kBufferLength];
    QString text_;
};

struct ImportFlag {
    bool value = false;
    bool acceptable = true;
};
// A check box as exports write it, in any letter case and between blanks:
// 1, Y, Yes, True and X are yes; 0, N, No, False and an empty item are no;
// anything else is no and not acceptable.
ImportFlag parseImportFlag(const std::string& text);

// The state to store for an item: the state list's entry that the item names
// (entry, name or code, in any letter case, the blanks around it aside), else
// the item in capitals, or
// "None" for an empty item: a state the clerk did not type is never stored
// as "None".
std::string matchImportedState(const std::string& text);
// An item of nothing but blanks (lw::IsAllBlank): the Unicode white space and
// separators, the control characters (DEL and the C1 controls among them)
// and the format characters, whatever file or encoding they came from.
bool IsBlankItem(const std::string& item);
// Whether an item that is not blank names no entry of the state list.
bool NamesNoState(const std::string& item);

// --- checks -------------------------------------------------------------------

inline ItemCheck LengthCheck(int minimum, int maximum)
{
    return [minimum, maximum](const QString& text, const ItemContext&) {
        return lw::IsLengthInRange(text, minimum, maximum);
    };
}

inline ItemCheck CheckWith(bool (*check)(const QString&))
{
    return [check](const QString& text, const ItemContext&) { return check(text); };
}

// A middle name or initial: none at all is fine (the editors take it), else
// from 1 to `maximum` characters.
inline ItemCheck MiddleNameCheck(int maximum)
{
    return [maximum](const QString& text, const ItemContext&) {
        return text.isEmpty() || lw::IsLengthInRange(text, 1, maximum);
    };
}

// --- field builders -----------------------------------------------------------

// Text of the kind stored as read, checked when a check is given.
template <class Record, class Setter>
ImportField<Record> TextField(lw::ValueKind kind, std::string caption, Setter setter, ItemCheck check = {})
{
    return {kind, std::move(caption),
            [setter, check](Record& record, const std::string& item, const ItemContext& context) {
                std::invoke(setter, record, item);
                return !check || check(ItemText(item).Text(), context);
            }};
}

// A check box: parseImportFlag; a text it does not accept fails the check.
template <class Record, class Setter> ImportField<Record> FlagField(std::string caption, Setter setter)
{
    return {lw::ValueKind::Other, std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                const ImportFlag flag = parseImportFlag(item);
                std::invoke(setter, record, flag.value);
                return flag.acceptable;
            },
            kFlagValuesNote};
}

// A number field reads its item without the blanks around it, once, and
// stores -1 for none, the value for a text the editor's box takes, and -2 for
// any other text, which fails the check.
template <class Record, class Setter>
ImportField<Record> NumberField(std::string caption, Setter setter, NumberRule rule)
{
    return {lw::ValueKind::Other, std::move(caption),
            [setter, rule](Record& record, const std::string& item, const ItemContext&) {
                const int value = rule.parse(ItemText(item, true).Text());
                const bool taken = rule.takes(value);
                std::invoke(setter, record, taken ? value : lw::kFieldInvalid);
                return taken;
            },
            rule.note, true};
}

// A line 15 employee share in cents.
template <class Record, class Setter> ImportField<Record> AmountField(std::string caption, Setter setter)
{
    return NumberField<Record>(std::move(caption), setter, kContributionRule);
}

// A count kept as text: stored without the blanks around it, checked as the
// editor checks its box.
template <class Record, class Setter> ImportField<Record> CountTextField(std::string caption, Setter setter)
{
    return {lw::ValueKind::Other, std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                const ItemText number(item, true);
                const QString& text = number.Text();
                std::invoke(setter, record, text.toStdString());
                return kCountRule.takes(kCountRule.parse(text));
            },
            kCountRule.note, true};
}

// A state (matchImportedState). With `usOnly`, the state of an address that
// is always in the US (a government entity's, an issuer's), an item that
// names no state of the list fails the check and is listed with its text.
template <class Record, class Setter>
ImportField<Record> StateField(std::string caption, Setter setter, bool usOnly = false)
{
    return {lw::ValueKind::State, std::move(caption),
            [setter, usOnly](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, matchImportedState(item));
                return !usOnly || !NamesNoState(item);
            },
            nullptr, usOnly};
}

// A telephone number: stored as read; one that is given and is not a number
// the editors take (IsValidPhone) is listed with its text.
template <class Record, class Setter> ImportField<Record> PhoneField(std::string caption, Setter setter)
{
    return {lw::ValueKind::Other, std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                return IsBlankItem(item) || lw::IsValidPhone(ItemText(item, true).Text());
            },
            "a telephone number is of the form XXXXXXXXXX or XXX-XXX-XXXX", true};
}

// Whether a ZIP cell given is one the filing takes: a ZIP code by the one rule
// of a ZIP (lw::IsValidZip), or with `usOnly` not set, for an address that
// may be outside the US, a foreign postal code (lw::IsForeignPostalCode); the
// line's own address is judged again once it is known where it is
// (ZipItemProblem). One of only blanks, or holding a character the editors
// refuse, is none of them.
bool IsImportedZip(const std::string& item, bool usOnly);
inline constexpr const char* kZipNote =
    "a ZIP code is 5 digits, or 5 digits, \"-\" and 4, such as 97401-1234";

// A ZIP or postal code: stored as read; an empty one is taken, as it always
// was (the editors ask for it before the forms are filed), and one given that
// IsImportedZip refuses is listed.
template <class Record, class Setter>
ImportField<Record> ZipField(std::string caption, Setter setter, bool usOnly = false)
{
    return {lw::ValueKind::Zip, std::move(caption),
            [setter, usOnly](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                return item.empty() || IsImportedZip(item, usOnly);
            }};
}

// An EIN: stored as read, judged by the one rule of an EIN (lw::IsValidEIN:
// nine digits or NN-NNNNNNN, the blanks around it aside) and listed when it
// fails.
template <class Record, class Setter> ImportField<Record> EinField(std::string caption, Setter setter)
{
    return {lw::ValueKind::Ein, std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                return lw::IsValidEIN(ItemText(item).Text());
            }};
}

// A city field: its place field (of the kind City), and a city given that the filing does not
// take (lw::IsFiledCity: longer than it holds as filed, or a digit) is
// listed too.
template <class Record> ImportField<Record> CityField(ImportField<Record> field)
{
    field.store = [place = std::move(field.store)](Record& record, const std::string& item,
                                                   const ItemContext& context) {
        return place(record, item, context) && (item.empty() || lw::IsFiledCity(std::string_view(item)));
    };
    return field;
}

// Whether a street given is one the filing takes, by the one rule of a
// street at every door (lw::IsFiledStreet: 35 characters as filed, no
// character the filing cannot write, no sign beside the street's own); a
// plain ASCII street on its bytes (lw::PlainStreetVerdict).
bool IsImportedStreet(const std::string& item);
// Why the rule refuses a street, as the editors say it (lw::FiledStreetNote):
// a sign it does not take, its length as filed, the filing's refusal; empty
// for one of only blanks or holding a character the filing cannot write,
// listed as every place cell is.
std::string StreetRefusal(const std::string& item);

// A street: stored as read; a street given that IsImportedStreet refuses is
// listed with why. An empty item is taken here: a record that needs a street
// (an employer's own, an employee's) is listed without one by the reader.
template <class Record, class Setter> ImportField<Record> StreetField(std::string caption, Setter setter)
{
    ImportField<Record> field{lw::ValueKind::Street, std::move(caption),
                              [setter](Record& record, const std::string& item, const ItemContext&) {
                                  std::invoke(setter, record, item);
                                  return item.empty() || IsImportedStreet(item);
                              }};
    field.refusal = StreetRefusal;
    return field;
}

// Captions and numbering of the repeated rows.
inline std::string Numbered(const char* caption, int n)
{
    return caption + std::to_string(n);
}

} // namespace lw::import
