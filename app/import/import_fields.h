#pragma once
// The tables of importable fields. Each import dialog offers a fixed table; a
// field's number is its position in the table, and the column order of an
// import file is a list of those numbers. A field knows its caption, how its
// item is converted, which setter of the record receives it, and the check the
// item must pass (a failed check leaves the record not validated and is named
// in the error list; the item is stored all the same).

#include "app/common/validators.h"

#include <QString>
#include <functional>
#include <string>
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
    std::string caption;
    FieldStore<Record> store;
    bool flag = false; // a check box, whose accepted words the error list names
};

template <class Record> using FieldTable = std::vector<ImportField<Record>>;

// A check on an item's text; an empty check accepts everything.
using ItemCheck = std::function<bool(const QString&, const ItemContext&)>;

// --- conversions --------------------------------------------------------------

struct ImportFlag {
    bool value = false;
    bool acceptable = true;
};
// A check box as exports write it, in any letter case and between blanks:
// 1, Y, Yes, True and X are yes; 0, N, No, False and an empty item are no;
// anything else is no and not acceptable.
ImportFlag parseImportFlag(const std::string& text);

// The state to store for an item: the state list's entry that the item names
// (entry, name or code, in any letter case), else the item in capitals, or
// "None" for an empty item. With `noneWhenUnmatched` an item that names no
// entry gives "None" too.
std::string matchImportedState(const std::string& text, bool noneWhenUnmatched = false);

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

// Text stored as read, checked when a check is given.
template <class Record, class Setter>
ImportField<Record> TextField(std::string caption, Setter setter, ItemCheck check = {})
{
    return {std::move(caption),
            [setter, check](Record& record, const std::string& item, const ItemContext& context) {
                std::invoke(setter, record, item);
                return !check || check(QString::fromStdString(item), context);
            }};
}

// A check box: parseImportFlag; a text it does not accept fails the check.
template <class Record, class Setter> ImportField<Record> FlagField(std::string caption, Setter setter)
{
    return {std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                const ImportFlag flag = parseImportFlag(item);
                std::invoke(setter, record, flag.value);
                return flag.acceptable;
            },
            true};
}

// A whole number: -1 for an empty item, -2 for anything but digits; no check.
template <class Record, class Setter> ImportField<Record> NumberField(std::string caption, Setter setter)
{
    return {std::move(caption), [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, lw::ParseNonNegativeInt(QString::fromStdString(item)));
                return true;
            }};
}

// An amount in cents: -1 for an empty item, -2 for no amount; no check.
template <class Record, class Setter> ImportField<Record> AmountField(std::string caption, Setter setter)
{
    return {std::move(caption), [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, lw::ParseAmountCents(QString::fromStdString(item)));
                return true;
            }};
}

// A state (matchImportedState); no check.
template <class Record, class Setter>
ImportField<Record> StateField(std::string caption, Setter setter, bool noneWhenUnmatched = false)
{
    return {std::move(caption),
            [setter, noneWhenUnmatched](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, matchImportedState(item, noneWhenUnmatched));
                return true;
            }};
}

// Captions and numbering of the repeated rows.
inline std::string Numbered(const char* caption, int n)
{
    return caption + std::to_string(n);
}

} // namespace lw::import
