#include "app/employers/names_filed_as.h"

#include "app/common/name_characters.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/company_ale_validity.h"
#include "app/employers/company_gen_frame.h"
#include "app/employers/employer_field_rules.h"

#include <algorithm>

namespace lw {

namespace {

// The line of a name filed without its "?": the field's name from the
// editor's message for it, then the name as it will be filed.
void AddIfFiledAs(std::vector<QString>& lines, const QString& message, const std::string& stored)
{
    const QString filedAs = BusinessNameFiledAsNote(QString::fromStdString(stored));
    if (!filedAs.isEmpty()) {
        lines.push_back(FailedFieldLine(
            message,
            filedAs + QStringLiteral(" Correct it in Update Employer, or keep it with Continue Anyway.")));
    }
}

} // namespace

std::vector<QString> NamesFiledAs(const CompanyGENInfo& filer)
{
    std::vector<QString> lines;
    for (const GenField& field : kGenFields) {
        if (field.rule != EmployerFieldRule::Name && field.rule != EmployerFieldRule::FixedName) {
            continue;
        }
        const auto message =
            std::find_if(kGenMessages.begin(), kGenMessages.end(),
                         [&field](const GenMessage& m) { return m.validity == field.validity; });
        AddIfFiledAs(lines, QString::fromUtf8(message->text), (filer.*field.get)());
    }
    return lines;
}

std::vector<QString> NamesFiledAs(const CompanyALEInfo& employer)
{
    std::vector<QString> lines;
    for (const AleGenField& field : kAleGenFields) {
        const bool name = field.rule == EmployerFieldRule::Name || field.rule == EmployerFieldRule::FixedName;
        if (name && (!field.entity || employer.getIsDesign())) {
            AddIfFiledAs(lines, AleValidityEntryFor(AleGenValidityIndex(field.position))->message,
                         (employer.*field.get)());
        }
    }
    for (int line = 0; line < kAleGroupLines && employer.getIsGroup(); ++line) {
        AddIfFiledAs(lines, AleValidityEntryFor(GroupNameByte(line))->message, employer.getName(line + 1));
    }
    return lines;
}

} // namespace lw
