#pragma once
// The kinds of value the filing judges each by one rule of its own, at
// whichever door (an editor's box, an import's cell, a dialog's box) the
// value comes in. A field table names the kind of each of its fields, so
// that every door of a kind is known and asks that kind's rule.

namespace lw {

enum class ValueKind {
    Other,         // judged by its field's own check: none of the kinds below
    BusinessName,  // a business's name: the filing's rule, 75 characters as filed
    PersonName,    // a first or last name, or a middle name filed whole: 20 as filed
    MiddleInitial, // a middle name of which the filing takes only the initial
    Street,        // a street address line: 35 characters as filed
    City,          // 22 characters as filed, no digit
    State,         // the state of an address in the US
    Province,      // a state or province outside the US
    Ein,           // an employer identification number
    Zip,           // the ZIP code of an address in the US, or a postal code outside it
};

// The kind a field table names for a field. It has no default: a table entry
// that leaves its kind out does not compile, so that no new box or cell is
// taken for Other (cut at its typed limit and asked no rule) unsaid.
class NamedKind {
public:
    constexpr NamedKind(ValueKind kind) : kind_(kind) {}
    constexpr operator ValueKind() const { return kind_; }

private:
    ValueKind kind_;
};

} // namespace lw
