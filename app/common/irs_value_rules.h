#pragma once
// What each value written into an IRS AIR file must look like.
//
// Every value type the e-file writers and the e-file dialog use has one rule:
// how a stored text is cleaned before it is written, and the pattern and
// maximum length the IRS schemas accept. A value that is still not of its type
// after cleaning is a gap: the writers collect gaps and write no file at all
// rather than one the IRS would reject. The rules belong to the forms, not to
// the output: the field checks of the editors apply them too.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lw {

// The longest value the filing holds of each kind that every door counts as
// filed: a business's name, a person's name (first, middle filed whole or
// last), a street (the one address line of every address) and a city (a
// foreign address's too). The filing's rules (irs::RuleFor) and every
// door's typing limit (LimitBox) read them here.
inline constexpr int kFiledBusinessNameLength = 75;
inline constexpr int kFiledPersonNameLength = 20;
inline constexpr int kFiledStreetLength = 35;
inline constexpr int kFiledCityLength = 22;

} // namespace lw

namespace lw::irs {

enum class ValueType {
    BusinessNameLine1,
    BusinessNameLine2,
    PersonFirstName,
    PersonMiddleName,
    PersonLastName,
    PersonSuffix,
    Street,
    City,
    StateCode,
    Zip5,
    Zip4,
    ForeignCity,
    ForeignProvince,
    ForeignPostalCode,
    CountryCode,
    CountryName,
    Phone,
    Tin,
    Count,
    Date,
    Amount,
    Age,
    StartMonth,
    OfferCode,
    SafeHarborCode,
    OriginCode,
    ReceiptId,
    Tcc,
    Text80,
    SoftwareId,
    BirthDate,
    Ein, // an employer's identification number (Tin is a person's)
};

struct ValueRule {
    ValueType type;
    const char* name;      // shown in gap messages
    std::size_t minLength; // 0 when the type sets none
    std::size_t maxLength; // 0 when the type sets none
    // The punctuation the type's schema pattern allows, which filtering a
    // stored text for the type keeps beside letters, digits and blanks.
    std::string_view punctuation;
};

const ValueRule& RuleFor(ValueType type);

// Writes the letters outside A to Z of a UTF-8 text as their plain letters
// ("José Núñez" gives "Jose Nunez", "ß" "ss"), so that a name still says what
// was typed once the files' letters-only rules apply, the dashes that read
// as a hyphen (IsHyphenDash) as "-" and the look-alikes of the apostrophe
// (IsApostropheLike) as "'". Other characters are kept as they are.
std::string PlainLetters(std::string_view text);
// The same, by decomposing the whole text whatever it holds: what
// PlainLetters does beyond ASCII and precomposed Latin letters
// (PlainLatinLetters), and what it is held to.
std::string DecomposedPlainLetters(std::string_view text);

// What PlainLetters writes for one precomposed Latin letter of U+00C0 to
// U+024F or U+1E00 to U+1EFF ("e" for "\u00E9", "ss" for "\u00DF", "AE" for
// "\u00C6"), where it writes only ASCII letters; empty for any other
// character, and for one it writes otherwise (U+0149 as "'n", U+0138 as it
// stands). A lookup where DecomposedPlainLetters decomposes: a text of such
// letters is made plain, and an import judges a name of them, in one pass
// over its bytes.
std::string_view PlainLatinLetters(char32_t point);

// The dashes that read as a hyphen where a word processor or a spreadsheet
// writes one ("Lee\u2010Ray", "Lee\u2014Ray", a minus sign in a street
// number): the filing writes the hyphen the page shows, where the field
// holds one. The non-breaking hyphen and the small, vertical and full-width
// dashes come here once decomposed.
bool IsHyphenDash(char32_t point);

// The characters typed for an apostrophe: the typographic quotes, the acute
// and grave accents, the backtick, the primes and the modifier letters
// (U+02BB, the okina, U+02BC). Each is filed as the apostrophe is, so that
// "O\u2019Neil" and "O\u00B4Neil" file alike.
bool IsApostropheLike(char32_t point);

// The characters of a text that the IRS files cannot hold once the filing
// has done what it does with every value (PlainLetters; blanks, format and
// control characters by their own rule): letters of other scripts, symbols
// and emoji, noncharacters, the object replacement character, variation
// selectors of both planes, accents standing on their own and marks that
// change what they stand on. Each is a view into `text`, at most `most` of
// them; plain ASCII gives none, judged on its bytes.
std::vector<std::string_view> UnfiledCharacters(std::string_view text, std::size_t most = SIZE_MAX);
// The first of them; empty when there is none.
std::string_view UnfiledCharacter(std::string_view text);

// Whether the values of the type are names or places: a "?" in one stands
// for a letter that a file could not hold ("Nguy?n" from a spreadsheet saved
// in a Windows code page), which the filing cannot write as typed.
bool IsNameOrPlace(ValueType type);
// Whether a text holds "?", which in a name or a place stands for such a
// lost letter.
bool HoldsLostLetter(std::string_view text);
// The mark an export writes for each letter it could not hold.
inline constexpr std::string_view kLostLetter = "?";
// Where a business name holds the "?" of a lost letter: a "?" that cannot
// be English punctuation, at the start of the name or of a word, after a
// blank, doubled, beside a digit, between letters ("Nguy?n") or on its own;
// npos when it holds none. A single "?" ending a word ("Got Junk?", "Why Not?
// Grill", and "Ph? Hoa", which looks the same) is left out by the filing as
// "!" is, and the doors where a name is typed or imported show the name as it
// will be filed.
std::size_t LostLetterInBusinessName(std::string_view text);

// Why the filing cannot hold a business name as stored: the one rule of a
// business's name (an employer's, an issuer's, a group member's) that New
// Employer, the employer editors, the employer imports, Start New Year and the
// e-file ask alike.
struct BusinessNameFault {
    enum class Kind {
        None,
        Missing,    // nothing but blanks
        Character,  // a character the file cannot hold (UnfiledCharacter)
        LostLetter, // a "?" that ends no word (LostLetterInBusinessName)
        NoLetter,   // no letter or digit: only dashes or other punctuation
        TwoDashes,  // two dashes of any kind in a row, which the IRS refuses
        Invalid,    // what the filing writes is not of its type (too long)
    };
    Kind kind = Kind::None;
    std::string_view character; // Character and LostLetter: the character, a view into the name
    std::size_t at = 0;         // its offset in bytes
    std::string filed;          // what the filing writes of the name
    explicit operator bool() const { return kind != Kind::None; }
};
BusinessNameFault FindBusinessNameFault(std::string_view stored,
                                        ValueType type = ValueType::BusinessNameLine1);
// What the filing writes of a business name that it takes without a "?"
// ending a word ("Got Junk?" gives "Got Junk"): the doors where a name is
// typed or imported show it before the name is stored. Empty for any other
// name.
std::string FiledWithoutQuestionMark(std::string_view name);

// Whether a text holds a letter or a digit of any script, a filler aside
// (lw::IsFiller): something typed, which a file may not leave out unsaid.
bool HasLetterOrDigit(std::string_view text);

// Cleans a text for its type (its letters made plain and its format and
// control characters left out first, lw::IsFormatOrControl): inner runs of
// blanks, tabs and line breaks become one blank and the ends lose theirs; identifying numbers, ZIP codes,
// telephones and counts keep their digits only, and a ZIP code of nine digits (ZIP+4) its first five; the
// transmitter control code is upper-cased. Nothing is cut to the type's
// maximum length: a longer value is not of its type.
std::string Clean(ValueType type, std::string_view text);

// Filters a stored text for its type: its letters made plain and its format
// and control characters left out (they part no words), then the
// letters A to Z, the digits and the punctuation the type allows are kept; an
// apostrophe the type cannot hold goes ("O'Malley" gives "OMalley"), and any
// other character becomes a blank, so that it still parts two words
// ("Winston-Salem" gives the city "Winston Salem", "A & B, Inc." the business
// name "A & B  Inc"; cleaning then joins the blanks).
std::string KeepTypeCharacters(ValueType type, std::string_view stored);

// The signs a person's name holds besides its letters and blanks: the
// hyphen, and the period and the apostrophe (or the backtick typed for it),
// which the filing leaves out ("St. John", "O'Brien"). Any other sign
// ("N/A", "ann@x.com", "Ki_d", "#Ann") is no part of a name: the filing
// refuses the name rather than write the sign as a blank.
bool IsPersonNameSign(char ch);
// The signs a street keeps beside its letters, digits and blanks: those the
// editors have always taken ("Apt 4-B", "PO Box 5, Suite #2", "Main & 5th",
// "1/2"), and the apostrophe (or the backtick typed for it), which the filing
// leaves out of its word ("1 Rue de l'Eglise" is filed as "1 Rue de lEglise").
// Any other ASCII sign ("@", "(", "*", "_") the filing would write as a
// blank, filing a street the page does not show: it refuses the street.
bool IsStreetSign(char ch);
// What a refusal of a sign says a value of the type takes: "letters, blanks,
// hyphens, periods and apostrophes" for a person's name, "letters, digits,
// blanks and the signs - / \\ . , & : ; # and apostrophes" for a street;
// empty for a type whose signs the filing leaves out or writes as blanks.
std::string_view SignsTaken(ValueType type);

// A foreign province as the files carry it: the apostrophe and its
// look-alikes left out, as a city and a street leave them out, for the
// schema's province takes letters, digits, ".", "-", "/" and single blanks
// only ("Hawke's Bay" is filed as "Hawkes Bay", "B.C." as it stands). Every
// other character stays as stored, so that one the province cannot hold is a
// gap rather than a blank.
std::string ProvinceText(std::string_view stored);

// The one rule of an EIN at every box, import cell and in the filing: nine
// digits, or two digits, "-" and seven, the blanks around it aside and its
// format characters left out as from every value ("123456789 " is taken;
// "12-345678", "123-456789" and "12 3456789" are not).
bool IsEinText(std::string_view text);
// The one rule of a ZIP code of an address in the US at every box, import
// cell and in the filing: five digits, or five digits, "-" and four, read
// as an EIN is ("97401 " is taken; "9740", "ABCDE", "J3B 1A1", "97401-" and
// "974011234" are not).
bool IsZipText(std::string_view text);

// The four-digit extension of a ZIP+4 ("27101-4321" gives "4321"); empty for a
// ZIP code of any other length.
std::string ZipExtension(std::string_view stored);

// A stored text filtered and cleaned for its type: what the files would carry.
std::string Filtered(ValueType type, std::string_view stored);

// The dates of birth the files carry: a person the tax year can concern, born
// not after its end and not more than 120 years before it.
inline constexpr std::string_view kEarliestBirthDate = "1905-12-31";
inline constexpr std::string_view kLatestBirthDate = "2025-12-31";

// Whether a cleaned text is of its type. Besides the type's own pattern, no
// value may hold a control character, "--" or "#".
bool IsValid(ValueType type, std::string_view value);

// One problem that keeps a file from being written: who it concerns and what.
struct Gap {
    std::string who;
    std::string what;
};

// Who a gap concerns: a text at hand, or one built only once a gap is told,
// since a writer takes thousands of values and meets few gaps. It refers to
// what it was made from, so it lives no longer than the call it is passed to.
class GapWho {
public:
    GapWho(const std::string& text) : text_(text) {}
    GapWho(const char* text) : text_(text) {}
    template <class Build, class = std::enable_if_t<std::is_invocable_r_v<std::string, const Build&>>>
    GapWho(const Build& build)
        : build_(&build), call_([](const void* b) { return (*static_cast<const Build*>(b))(); })
    {
    }

    std::string Text() const { return call_ != nullptr ? call_(build_) : std::string(text_); }

private:
    std::string_view text_;
    const void* build_ = nullptr;
    std::string (*call_)(const void*) = nullptr;
};

// Collects the gaps of one file.
class GapList {
public:
    void Add(std::string who, std::string what) { gaps_.push_back({std::move(who), std::move(what)}); }
    bool Empty() const { return gaps_.empty(); }
    const std::vector<Gap>& Gaps() const { return gaps_; }
    // One line per gap: "who: what".
    std::string Text() const;

    // Cleans `text` for `type`. An empty result is a gap when `required` is set
    // and is otherwise left out (no value), and so is a person's name without
    // a letter ("-"); a business name without a letter or a digit is a gap
    // whenever something was typed; a result not of its type is a gap, and so
    // is a text with letters or digits of which cleaning leaves nothing, one
    // that holds a character the file cannot hold (UnfiledCharacter) and a
    // name or a place that holds "?" (HoldsLostLetter); a business name is
    // taken by FindBusinessNameFault alone. A person's name filtered here
    // (TakeFiltered) that holds a sign other than IsPersonNameSign, and a
    // street that holds one other than IsStreetSign, is a gap that names the
    // sign.
    // A gap quotes `stored`, the value as the database holds it, when the
    // caller filtered it into `text` first, else `text`; the characters of it
    // that show nothing are named by their code (lw::ShownText).
    std::optional<std::string> Take(ValueType type, std::string_view text, bool required, const GapWho& who,
                                    std::string_view element,
                                    std::optional<std::string_view> stored = std::nullopt);

    // Filters a stored text for its type (KeepTypeCharacters) and takes it
    // (Take), a gap quoting the text as stored: what the e-file does with
    // every stored value, and what the doors ask of a value before they take
    // it.
    std::optional<std::string> TakeFiltered(ValueType type, std::string_view stored, bool required,
                                            const GapWho& who, std::string_view element);

private:
    // Take, with the first sign a person's name or a street holds that it
    // cannot hold (SignsTaken), or 0.
    std::optional<std::string> TakeChecked(ValueType type, std::string_view text, bool required,
                                           const GapWho& who, std::string_view element,
                                           std::optional<std::string_view> stored, char refusedSign);
    // Takes a business name by FindBusinessNameFault.
    std::optional<std::string> TakeBusinessName(ValueType type, std::string_view stored, bool required,
                                                const GapWho& who, std::string_view element);

    std::vector<Gap> gaps_;
};

} // namespace lw::irs
