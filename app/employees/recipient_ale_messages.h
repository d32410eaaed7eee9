#pragma once
// The Form 1095-C employee's message list: one message per failed validity
// byte, in the order of the form's fields.

#include "library/records/records.h"

#include <QString>
#include <vector>

namespace lw {

// Reads the validity bytes and, for the date-of-birth texts, the covered
// individuals' SSNs of the record.
std::vector<QString> AleEmployeeMessages(const std::vector<unsigned char>& validity,
                                         const RecipientALEInfo& record);

} // namespace lw
