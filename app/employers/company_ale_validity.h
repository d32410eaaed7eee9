#pragma once
// The validity bytes of a Form 1094-C employer: which page and field each
// byte checks, the message the error list gives when it is 0, and the order
// of that list.

#include "app/employers/employer_globals.h"

#include <QString>
#include <functional>
#include <vector>

namespace lw {

enum class AleEmployerPage { General, Monthly, Aggregated };

struct AleValidityEntry {
    int index;
    AleEmployerPage page;
    int control; // the field that turns red
    QString message;
};

// Every byte that can be 0, in index order. The other bytes (18, 21 to 26 and
// 126) are always 1.
const std::vector<AleValidityEntry>& AleValidityTable();
// The entry of a byte, null for the bytes that are always 1.
const AleValidityEntry* AleValidityEntryFor(int index);

// The one message of Part IV when line 21 is answered yes and no line is filled.
inline constexpr const char* kAleGroupEmptyMessage =
    "Enter at least any one of the other ALE Member of Aggregated Group information.";

// The error list of a failed check: one message per 0 byte, Parts I to III in
// the list's own order, then Part IV only while line 21 is answered yes.
// `noteOf(index)` gives the true reason a field failed, when it knows one (the
// character a name holds that the filing cannot write, a name left empty):
// the field's line then gives that reason in place of its general message,
// which would mislead ("upto 30 characters" for a name of five).
std::vector<QString> AleEmployerErrorList(const AleEmployerValidity& validity, bool isGroup,
                                          const std::function<QString(int index)>& noteOf = {});

} // namespace lw
