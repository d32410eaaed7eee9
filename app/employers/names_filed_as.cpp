#include "app/employers/names_filed_as.h"

#include "app/common/blank_characters.h"
#include "app/common/name_characters.h"
#include "app/employees/recipient_gen_messages.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/company_ale_validity.h"
#include "app/employers/company_gen_frame.h"
#include "app/employers/employer_field_rules.h"

#include <algorithm>

namespace lw {

namespace {

// The lines of a name the e-file writes other than stored: the field's name
// from its editor's message, then how it will be filed or why it cannot be,
// and where to mend it (`editor`, "Update Employer" or "Update Employee").
void AddName(NamesAsFiled& names, const QString& message, const std::string& stored, const QString& editor,
             const QString& who = {})
{
    const QString name = QString::fromStdString(stored);
    if (const QString fault = FiledBusinessNameNote(name); !fault.isEmpty()) {
        names.refused.push_back(
            who + FailedFieldLine(message, fault + QStringLiteral(" Correct it in %1.").arg(editor)));
    } else if (const QString filedAs = BusinessNameFiledAsNote(name); !filedAs.isEmpty()) {
        names.filedAs.push_back(
            who + FailedFieldLine(message, filedAs + QStringLiteral(" Correct it in %1, or keep it with "
                                                                    "Continue Anyway.")
                                                         .arg(editor)));
    }
}

const QString kUpdateEmployer = QStringLiteral("Update Employer");

} // namespace

NamesAsFiled NamesFiledAs(const CompanyGENInfo& filer)
{
    NamesAsFiled names;
    for (const GenField& field : kGenFields) {
        if (field.rule != EmployerFieldRule::Name && field.rule != EmployerFieldRule::FixedName) {
            continue;
        }
        const auto message =
            std::find_if(kGenMessages.begin(), kGenMessages.end(),
                         [&field](const GenMessage& m) { return m.validity == field.validity; });
        AddName(names, QString::fromUtf8(message->text), (filer.*field.get)(), kUpdateEmployer);
    }
    return names;
}

NamesAsFiled NamesFiledAs(const CompanyALEInfo& employer)
{
    NamesAsFiled names;
    for (const AleGenField& field : kAleGenFields) {
        const bool name = field.rule == EmployerFieldRule::Name || field.rule == EmployerFieldRule::FixedName;
        if (name && (!field.entity || employer.getIsDesign())) {
            AddName(names, AleValidityEntryFor(AleGenValidityIndex(field.position))->message,
                    (employer.*field.get)(), kUpdateEmployer);
        }
    }
    for (int line = 0; line < kAleGroupLines && employer.getIsGroup(); ++line) {
        AddName(names, AleValidityEntryFor(GroupNameByte(line))->message, employer.getName(line + 1),
                kUpdateEmployer);
    }
    return names;
}

void AddSponsorFiledAs(NamesAsFiled& names, const RecipientGENInfo& employee, const std::string& last,
                       const std::string& first)
{
    if (employee.getSelf() || employee.getSponCheck() || employee.getSName().empty()) {
        return;
    }
    const QString who = QString::fromStdString(ShownText(last)) + QStringLiteral(", ") +
                        QString::fromStdString(ShownText(first)) + QStringLiteral(": ");
    AddName(names, QString::fromUtf8(kGenSponsorNameMessage), employee.getSName(),
            QStringLiteral("Update Employee"), who);
}

} // namespace lw
