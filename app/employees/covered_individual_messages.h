#pragma once
// The messages of the covered individuals' failed fields, one generator for
// both employee editors: individual k stands on form line firstLine + k - 1,
// and its bytes follow from the rule.

#include "app/common/name_characters.h"

#include <QString>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lw {

// A message added when its validity byte is 0.
struct ByteMessage {
    int byte;
    const char* text;
};

// The true cause of a failed byte, when it is known (a name's character that
// the filing cannot write): it takes the general message's place, after the
// field's name.
using ByteNote = std::function<QString(int byte)>;

// Adds the texts of the failed bytes in the table's order, each told by its
// note when it has one (FailedFieldLine).
void AddByteMessages(std::vector<QString>& messages, const std::vector<unsigned char>& validity,
                     std::span<const ByteMessage> table, const ByteNote& noteOf = {});

// The bytes of an employee's street, city, state or province and country.
struct PlaceBytes {
    int street;
    int city;
    int province;
    int country;
};

// The note after a failed place byte: the character of that place the filing
// cannot write (of a street, else the sign it does not take, its length as
// filed or the filing's refusal; of a city, else its length past the
// filing's or the digit it refuses; of a province, also one it does not
// take, or its length); empty for any other byte.
template <class Record> QString PlaceNote(int byte, PlaceBytes bytes, const Record& record)
{
    if (byte == bytes.street) {
        return FiledStreetNote(QString::fromStdString(record.getStreet()));
    }
    if (byte == bytes.city) {
        return FiledCityNote(QString::fromStdString(record.getCity()));
    }
    if (byte == bytes.province) {
        return ProvinceCharacterNote(QString::fromStdString(record.getState()));
    }
    return byte == bytes.country ? CountryCharacterNote(record.getCountry()) : QString();
}

// The validity byte of individual k's middle initial: after the bytes of the
// months of coverage of every row.
constexpr int CoveredInitialByte(int monthsBase, int rows, int k)
{
    return monthsBase + rows + k;
}

struct CoveredMessageRule {
    int individuals;          // how many rows the list covers
    int firstLine;            // the form line of individual 1
    int nameBase;             // first name at nameBase + 3k, SSN one after, date of birth two after
    int lastNameBase;         // last name at lastNameBase + k
    int monthsBase;           // a month of coverage checked at monthsBase + k; the middle
                              // initial at CoveredInitialByte
    int lineWithoutStop = -1; // a line whose first-name message has no final full stop
};

// The texts of individual k that the messages depend on: its SSN and date of
// birth choose the date-of-birth text, its names the notes on characters.
struct CoveredTextsOf {
    std::function<std::string(int)> ssn;
    std::function<std::string(int)> firstName;
    std::function<std::string(int)> lastName;
    std::function<std::string(int)> dateOfBirth;
    std::function<std::string(int)> middleInitial;
};

// Adds the messages of individuals 1 to rule.individuals whose bytes are 0.
void AddCoveredIndividualMessages(std::vector<QString>& messages, const std::vector<unsigned char>& validity,
                                  const CoveredMessageRule& rule, const CoveredTextsOf& textsOf);

} // namespace lw
