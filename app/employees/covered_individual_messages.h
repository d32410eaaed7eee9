#pragma once
// The messages of the covered individuals' failed fields, one generator for
// both employee editors: individual k stands on form line firstLine + k - 1,
// and its bytes follow from the rule.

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

// Adds the texts of the failed bytes in the table's order.
void AddByteMessages(std::vector<QString>& messages, const std::vector<unsigned char>& validity,
                     std::span<const ByteMessage> table);

struct CoveredMessageRule {
    int individuals;          // how many rows the list covers
    int firstLine;            // the form line of individual 1
    int nameBase;             // first name at nameBase + 3k, SSN one after, date of birth two after
    int lastNameBase;         // last name at lastNameBase + k
    int lineWithoutStop = -1; // a line whose first-name message has no final full stop
};

// Adds the messages of individuals 1 to rule.individuals whose bytes are 0;
// `ssnOf(k)` is the SSN of individual k, which chooses the date-of-birth text.
void AddCoveredIndividualMessages(std::vector<QString>& messages, const std::vector<unsigned char>& validity,
                                  const CoveredMessageRule& rule,
                                  const std::function<std::string(int)>& ssnOf);

} // namespace lw
