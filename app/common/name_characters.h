#pragma once
// Names as the filing writes them: a letter outside A-Z is written as its
// plain letters ("Jos\u00e9" is filed as "Jose"), while a character that has no
// plain form cannot be filed. Every name check of the editors judges the
// characters of a name this way.

#include "app/common/irs_value_rules.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

// The name passes `check` (IsBusinessNameText, IsPersonNameText) once each
// letter the e-file writes as plain letters counts as one plain letter, and
// it holds no character the e-file cannot write.
bool IsFiledNameText(const QString& text, bool (*check)(const QString&));
// The first character of the name that is neither a character of a business
// name (IsBusinessNameCharacter) nor one the e-file can write as plain
// letters; empty when there is none.
QString UnwritableNameCharacter(const QString& text);
// What a refusal says about a name that holds such a character; empty when
// it holds none.
QString NameCharacterNote(const std::string& name);
QString NameCharacterNote(const QString& name);

// A place (city, state or province, country) as the filing writes it: its
// letters outside A-Z count as the plain letters the e-file writes for them
// ("Qu\u00e9bec" is filed as "Quebec"), a character the e-file cannot write fails
// it, and `check` judges the rest, every character below 0x80 as typed.
bool IsFiledPlaceText(const QString& text, bool (*check)(const QString&));
// What a refusal says about a place that holds a character the e-file cannot
// write; empty when it holds none.
QString PlaceCharacterNote(const std::string& place);
QString PlaceCharacterNote(const QString& place);
// What a refusal of a country says after its message, which speaks only of
// length and numerics: the character the e-file cannot write, else the first
// one that is no letter, space, hyphen or digit ("U.S.", "C\u00f4te d'Ivoire").
QString CountryCharacterNote(const std::string& country);
QString CountryCharacterNote(const QString& country);
// What a refusal of a required person's name says after its message, which
// speaks only of the longest name: that the name is missing, when it is.
QString EmptyNameNote(const QString& name);

// What keeps a name filed as a business's (an employer's, an issuer's, a
// group member's) from being filed, its length at entry aside: the filing's
// own rule (lw::irs::FindBusinessNameFault) told to the clerk, a character
// named with where it stands. Empty for an empty name and for any name the
// filing takes: its other characters ("!", "#", a "?" standing as
// punctuation) are the filing's to leave out.
QString FiledBusinessNameNote(const QString& name);
// What the clerk is shown of a business name that the filing takes without
// a "?" ending a word ("Got Junk?", "Ph? Hoa"): the name as it will be filed,
// before it is stored. Empty for any other name.
QString BusinessNameFiledAsNote(const QString& name);
// Whether the filing takes a business name only without a "?" ending a word:
// BusinessNameFiledAsNote gives a note and FiledBusinessNameNote none. Kept
// so with Continue Anyway, the name is no error of its record.
bool OnlyFiledWithoutQuestionMark(const QString& name);
// Why a business name typed into a box the clerk can change (the government
// entity's, a group member's, the issuer's, the transmitter's) is refused:
// FiledBusinessNameNote, else, for a "?" the filing leaves out, the name as
// it will be filed (BusinessNameFiledAsNote) and how to keep it. Empty for a
// name the box takes.
QString TypedBusinessNameNote(const QString& name);

// Whether a name holds a letter or a digit once the filing has made its
// letters plain: one of only dashes or other punctuation is no name, and the
// filing takes it for missing.
bool HoldsNameLetter(const QString& name);
// What a refusal of a person's name says after its message: the character
// the e-file cannot write (NameCharacterNote), else that a name of no letter
// is missing; empty for any other name.
QString PersonNameNote(const std::string& name);
QString PersonNameNote(const QString& name);

// A city as the filing writes it (its letters made plain, "\u00DF" as "ss",
// an apostrophe or an accent left out, other signs blanks), and whether a
// door takes it: the filing's own verdict on it, counted on what it files,
// and no character the filing cannot write or that shows nothing
// (PlaceCharacterNote). A city of 23 typed characters with an apostrophe is
// taken; "Gro\u00DFenkneten Ahlhornxx", 22 typed and 23 filed, is not.
std::string FiledCity(std::string_view city);
// The filing's verdict alone, for a cell whose characters the import judges.
bool IsFiledCity(std::string_view city);
bool IsFiledCity(const QString& city);
// Why a door refuses a city, said after the field's message: a character the
// filing cannot write (PlaceCharacterNote), its length as filed
// (CityLengthNote), else the filing's refusal ("Dayton 2": no digit); empty
// for a city taken or left empty.
QString FiledCityNote(const QString& city);
// What a refusal of a city longer than the filing holds says after its
// message, counted on what is filed; empty for a city that is not too long.
QString CityLengthNote(const QString& city);

// A street as the filing writes it: its letters made plain, an apostrophe
// (or a look-alike typed for it) left out of its word, every sign but "-"
// and "/" a blank ("1 Rue de l'\u00C9glise" is filed as "1 Rue de lEglise",
// "PO Box 5, Suite #2" as "PO Box 5 Suite 2"), and its length so counted.
std::string FiledStreet(std::string_view street);
qsizetype FiledStreetLength(const QString& street);
// The one rule of a street at every box: the filing's own verdict on it
// (1 to 35 characters as filed, starting with a letter or a digit, no two
// hyphens in a row), no character the filing cannot write or that shows
// nothing (PlaceCharacterNote), and no ASCII sign beside the street's own:
// "-", "/", "\\", ".", ",", "&", ":", ";", "#" and the apostrophe. The
// filing writes any other ("@", "(", "_") as a blank, a street the page
// does not show.
bool IsFiledStreet(const QString& street);
// Why a box refuses a street, said after the field's message: a character
// the filing cannot write, a sign the street does not take (named), its
// length as filed, else the filing's refusal; empty for a street taken or
// left empty.
QString FiledStreetNote(const QString& street);
// The same verdict as IsFiledStreet for a street of printable ASCII, most
// of every import, given in one pass over its bytes; std::nullopt for a
// street holding any other character (unless a "?" or a sign the street
// does not take before it refuses it). Such a street holds nothing hidden
// and nothing the file cannot hold, so the verdict is the whole rule.
std::optional<bool> PlainStreetVerdict(std::string_view street);

// A person's name (first, last, or a middle name filed whole) as the filing
// writes it: "O'Brien" as "OBrien", "St. John" as "St John". A name of
// printable ASCII and precomposed Latin letters ("Jos\u00E9", "\u00D8rsted")
// is filtered on its bytes, any other by the filing's own filter
// (irs::Filtered): both give the same text.
std::string FiledPersonName(std::string_view name);
// The one rule of a person's name at every door: the filing's own verdict
// (irs::GapList::TakeFiltered), so that "J." and "O'Brien" are taken and
// "J3", "N/A" and "Ki_d" are not (irs::IsPersonNameSign); the QString form also refuses a character the
// filing cannot write or that shows nothing (PersonNameNote) and an empty name.
bool IsFiledPersonName(std::string_view name);
bool IsFiledPersonName(const QString& name);
// The same verdict for a name of printable ASCII and precomposed Latin
// letters (irs::PlainLatinLetters), most of every import, given in one pass
// over its bytes; std::nullopt for a name holding any other character, a
// combining mark among them (unless a digit, a "?" or two hyphens before it
// refuse it). Such a name holds no character the file cannot hold nor one
// that shows nothing, so the verdict is every rule of a person's name in
// one.
std::optional<bool> PlainPersonNameVerdict(std::string_view name);
// How many characters the filing writes of a person's name, and whether that
// is at most the filing's length; a name is judged by what is filed, so that
// "O'Brien" counts 6.
qsizetype FiledPersonNameLength(const QString& name);
bool IsFiledPersonNameLength(std::string_view name);
bool IsFiledPersonNameLength(const QString& name);
// What a refusal of a person's name longer than the filing holds says;
// empty when it is not too long.
QString PersonNameLengthNote(const QString& name);
// What a refusal of a person's name holding a sign it cannot hold says
// ("N/A", "ann@x.com"), naming the sign; empty for any other name.
QString PersonNameSignNote(const QString& name);
// PersonNameNote, else PersonNameSignNote, else PersonNameLengthNote, else
// why the filing refuses it ("J3"): the true cause of a person's name
// refused at entry.
QString FiledPersonNameNote(const QString& name);

// A middle name of which only the initial is filed (a Form 1095-C
// employee's, a covered individual's): what the filing takes of it, its
// first letter (lw::InitialOf: blanks, accents typed on their own and
// punctuation before it passed over) made plain ("J." and "Jos\u00E9" give
// "J", "St. John" "S"). Anything else stays as typed, so that its gap
// quotes it: "\u00BD" and "\u2460" are no "1".
std::string MiddleInitial(std::string_view middle);
// What a one-letter box or column shows of such a middle name as stored:
// one character at most as it stands, a longer text (a whole middle name an
// older version stored) as its initial (MiddleInitial), the letter filed.
std::string ShownMiddleInitial(std::string_view stored);
// The one rule of such a middle name at every door, the filing's: none at
// all (only blanks), or one whose initial the filing takes. "J.", "j" and
// "St. John" are taken; "3", "3rd" and "#" are not. The QString form also
// refuses a character the filing cannot write or that shows nothing.
bool IsFiledMiddleInitial(std::string_view middle);
bool IsFiledMiddleInitial(const QString& middle);
// What a refusal of such a middle name says after its field's name; empty
// when it is taken.
QString MiddleInitialNote(const QString& middle);
// A state or province outside the US: what the filing's province takes
// (letters, digits, ".", "-", "/" and single blanks, at most 17 characters,
// starting with a letter or a digit), and the apostrophe, which the filing
// leaves out as it does from a city ("Hawke's Bay", "B.C.").
bool IsProvinceText(const QString& text);
// What a refusal of such a province says after its message: the character
// that the filing cannot write or the province does not take, else its
// length or shape as the filing writes it; empty when it is taken or blank.
QString ProvinceCharacterNote(const QString& province);
bool IsCountryText(const QString& text);

} // namespace lw
