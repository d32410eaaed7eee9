#pragma once
// Field checks and conversions that every editor and importer of the program
// uses. A check only answers yes or no; the caller keeps the answer as the
// field's validity flag and decides what to tell the user. Nothing here shows
// anything, keeps state or fails in any other way.
//
// Character classes are ASCII: a digit is "0" to "9", a letter "A" to "Z" or
// "a" to "z"; any character above U+007F belongs to no class. Lengths count
// characters (a character outside the Basic Multilingual Plane counts once).

#include <QString>
#include <QtGlobal>
#include <string_view>

namespace lw {

// Codes that whole-number and money fields of the records hold besides their
// value (money is kept in whole cents).
inline constexpr int kFieldBlank = -1;
inline constexpr int kFieldInvalid = -2;
// What an invalid field shows until the user replaces it.
inline constexpr const char* kInvalidFieldText = "INVALID";

// The largest line 15 employee required contribution, in cents.
inline constexpr int kMaxContributionCents = 350000;
// The longest text of an amount up to the largest contribution ("3,500.00").
inline constexpr int kContributionAmountLimit = 8;

// --- identifiers, numbers, amounts and codes ---------------------------------

// NNNNNNNNN or NN-NNNNNNN, the blanks around it aside: the one rule of an
// EIN, the filing's (irs::IsEinText).
bool IsValidEIN(const QString& text);
// NNNNNNNNN or NNN-NN-NNNN.
bool IsValidSSN(const QString& text);
// The same forms as IsValidSSN.
bool IsHyphenatedSSN(const QString& text);
// A covered individual's identifying number (SSN or ITIN): the forms of
// IsValidSSN, which the editors accept for the same fields.
bool IsHyphenatedTIN(const QString& text);
// NNNNN or NNNNN-NNNN, the blanks around it aside: the one rule of a ZIP code
// of an address in the US, the filing's (irs::IsZipText).
bool IsValidZip(const QString& text);
// A postal code of an address outside the US as the IRS takes it: letters,
// digits, ".", "/", "-" and single blanks, starting with a letter or digit, at
// most 16 characters. The one rule of every editor's foreign ZIP.
bool IsForeignPostalCode(const QString& text);
// 10 to 15 digits; every other character is ignored.
bool IsValidPhone(const QString& text);
// Not empty, and digits only.
bool IsAllDigits(const QString& text);
// 0 to 12 (the blank and invalid codes fail).
bool IsValidMonthNumber(int value);
// 0 to 120 (the blank and invalid codes fail).
bool IsValidAge(int value);
// Empty, or "1A" to "1U" exactly (case matters, nothing is trimmed).
bool IsValidLine14Code(const QString& text);
// Empty, or "2A" to "2H" exactly.
bool IsValidLine16Code(const QString& text);
// Empty, or an amount ParseAmountCents reads that is at most 3500.
bool IsValidContributionAmount(const QString& text);
// The texts that the whole-number boxes take, the same in the editors and
// the imports: empty, or digits that ParseNonNegativeInt reads whose value
// the box allows (a plan start month 0 to 12, an age 0 to 120, any count).
bool IsPlanStartMonthText(const QString& text);
bool IsAgeText(const QString& text);
bool IsCountText(const QString& text);
// The same rules on the value that ParseAmountCents or ParseNonNegativeInt
// gives for the text, for a caller that keeps the value and so reads the text
// once: IsContributionCents(ParseAmountCents(text)) is
// IsValidContributionAmount(text), and so on. kFieldBlank (the empty text)
// passes, kFieldInvalid fails.
bool IsContributionCents(int cents);
bool IsPlanStartMonthValue(int value);
bool IsAgeValue(int value);
bool IsCountValue(int value);

// kFieldBlank for the empty text, kFieldInvalid for anything but digits or a
// value above the int range, otherwise the value (leading zeros allowed).
int ParseNonNegativeInt(const QString& text);
// Reads the number at the start of the text the way a formatted stream
// extraction of an int does (leading white space skipped, optional sign, stops
// at the first other character); 0 when the text does not begin with a number.
// -1 when the leading run of digits, "-" and "." holds two "-" or two ".". A
// number beyond the int range gives INT_MAX or INT_MIN.
int ParseIntText(const QString& text);
// kFieldBlank for the empty text; otherwise an amount in cents: digits, with
// "," only between groups of three ("1,200"), then at most one "." followed by
// at most two digits; at least one digit. Anything else ("$95", "12.345",
// "12,00"), or more cents than an int holds, gives kFieldInvalid.
int ParseAmountCents(const QString& text);

// "" for kFieldBlank and any other negative value, "INVALID" for kFieldInvalid,
// otherwise units "." two-digit cents without separators (1250 -> "12.50").
QString FormatCents(int cents);
// "" for kFieldBlank, "INVALID" for kFieldInvalid, otherwise the value in decimal.
QString FormatIntField(int value);
// Decimal digits, "-" first when negative, no fill or separators.
QString Int64ToString(qint64 value);

// Size of the buffer that IntToChars fills: sign, ten digits, terminating zero.
inline constexpr int kIntCharsSize = 12;
// Writes the value in decimal, "-" first when negative, and a terminating zero
// byte into the caller's buffer.
void IntToChars(int value, char (&buffer)[kIntCharsSize]);

// --- names, addresses, dates, e-mail and states ------------------------------

// Length from minimum to maximum, both included.
bool IsLengthInRange(const QString& text, int minimum, int maximum);
bool IsEmptyText(const QString& text);
// 1 to maximum characters, none of them a digit.
bool IsTextWithoutDigits(const QString& text, int maximum);
// 1 to maximum characters, each a letter, "-" or a space (spaces anywhere).
bool IsLettersText(const QString& text, int maximum);
// 1 to 30 characters: letters, "-", "," and single spaces, not starting with one.
bool IsPersonNameText(const QString& text);
// 1 to 30 characters: letters, digits, "-", "'", "&", "(", ")", "{", "}", "[",
// "]", ".", "," and single spaces, not starting with one.
bool IsBusinessNameText(const QString& text);
// A character of IsBusinessNameText other than the space.
bool IsBusinessNameCharacter(QChar c);
// A real calendar date written YYYY-MM-DD.
bool IsValidDate(const QString& text);
// One "@", no "..", space or ">", and a known top-level domain.
bool IsValidEmail(const QString& text);

// The position in the full state list (with "None" at 0) of the entry that the
// text names: the entry itself, its name or its code in any case, or the code
// written with periods ("N.Y."); -1 for none. "None" names no entry.
int StateListIndex(const QString& text);
// The text itself when it is exactly an entry of the state list, else "".
QString MatchStateEntry(const QString& text);
// A state list entry, a state's name or its code, in any case, or the code
// written with periods.
bool IsStateText(const QString& text);
// The code of a state list entry given in any case ("Alabama-AL" -> "AL");
// "" for a text that names no state or holds no "-".
QString StateCode(const QString& text);

// The one reading of the state of an address in the US, at every state box,
// import cell and in the e-file: the position in kStateList (the filing's
// own list of states, the armed forces' AA, AE and AP among them) of the
// entry the text names once the blanks padding it are off (" mn ", "OR"
// after a zero-width space): the entry itself, its name or its code in any
// letter case, or the code written with periods ("N.Y.", "MN."); -1 when it
// names none. A format character that changes how the text reads stays part
// of it: U+202E then "MN", which shows "NM", names no state, and neither do
// "Oregano", "XX" and "N-Y".
int FiledStateIndex(std::string_view text);
// The entry the text names by that reading ("Minnesota-MN" for " mn "), ""
// for none.
QString FiledStateEntry(std::string_view text);
// The code the filing files for the text ("NY" for "N.Y."), "" for none.
std::string_view FiledStateCode(std::string_view text);

// When the text has two or more characters and ends with a space, removes the
// whole run of white space at its end; otherwise leaves it alone. Changes the
// caller's text and returns a copy of the result.
QString TrimTrailingSpaces(QString& text);
// Removes leading and trailing spaces (only the space character).
QString TrimSpaces(const QString& text);
// A database name made from free text: characters other than letters, digits,
// spaces, "-" and "_" become "_", surrounding spaces go, and "_" goes in front
// of a leading digit.
QString SanitizeIdentifier(const QString& text);

} // namespace lw
