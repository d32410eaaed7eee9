#pragma once
// The business names an e-file writes other than they are stored, told
// before anything is written, for the clerk may never have seen them so:
// a name filed without a "?" ending a word ("Caf? Bistro" as "Caf
// Bistro"), and a name the filing cannot take at all ("?ngel Roofing"),
// which would stop the e-file only once its files were asked for.

#include "library/records/company_ale_info.h"
#include "library/records/company_gen_info.h"
#include "library/records/recipient_gen_info.h"

#include <QString>
#include <vector>

namespace lw {

// One line for each such name, as the editor's list words it: the field's
// name and the name as it will be filed, or why the filing refuses it.
struct NamesAsFiled {
    std::vector<QString> filedAs; // filed without a "?": a note, kept with Continue Anyway
    std::vector<QString> refused; // not filed at all: an error
};

// The employer's names that its e-file writes: its own and the issuer's
// (Form 1094-B), or its own, the government entity's and the group
// members' while the form holds them (Form 1094-C).
NamesAsFiled NamesFiledAs(const CompanyGENInfo& filer);
NamesAsFiled NamesFiledAs(const CompanyALEInfo& employer);
// Adds a Form 1095-B employee's sponsor (line 10) when its form files the
// name as stored: not self-insured, and not a copy of the filer's own
// (whose name the filer's lines tell). Each line starts with the employee's
// last and first name, which `employee` need not hold.
void AddSponsorFiledAs(NamesAsFiled& names, const RecipientGENInfo& employee, const std::string& last,
                       const std::string& first);

} // namespace lw
