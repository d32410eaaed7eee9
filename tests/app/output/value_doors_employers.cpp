#include "app/common/name_characters.h"
#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_gen_frame.h"
#include "app/employers/employer_field_rules.h"
#include "value_doors.h"

#include <gtest/gtest.h>

namespace lw::test {

namespace {

template <class Fields> EmployerFieldRule RuleOf(const Fields& fields, int id)
{
    for (const auto& field : fields) {
        if (field.id == id) {
            return field.rule;
        }
    }
    ADD_FAILURE() << "no employer field " << id;
    return EmployerFieldRule::Name;
}

EmployerFieldRule RuleOf(EmployerBox box)
{
    using B = EmployerBox;
    switch (box) {
    case B::AleName:
        return RuleOf(kAleGenFields, kAleName);
    case B::AleEntityName:
        return RuleOf(kAleGenFields, kAleEntityName);
    case B::AleContactFirst:
        return RuleOf(kAleGenFields, kAleContactFirst);
    case B::AleContactLast:
        return RuleOf(kAleGenFields, kAleContactLast);
    case B::AleEntityFirst:
        return RuleOf(kAleGenFields, kAleEntityFirst);
    case B::AleEntityLast:
        return RuleOf(kAleGenFields, kAleEntityLast);
    case B::AleCity:
        return RuleOf(kAleGenFields, kAleCity);
    case B::AleEntityCity:
        return RuleOf(kAleGenFields, kAleEntityCity);
    case B::GenName:
        return RuleOf(kGenFields, kGenName);
    case B::GenIssuerName:
        return RuleOf(kGenFields, kGenIssuerName);
    case B::GenContactFirst:
        return RuleOf(kGenFields, kGenContactFirst);
    case B::GenContactMiddle:
        return RuleOf(kGenFields, kGenContactMiddle);
    case B::GenContactLast:
        return RuleOf(kGenFields, kGenContactLast);
    case B::GenCity:
        return RuleOf(kGenFields, kGenCity);
    case B::GenIssuerCity:
        return RuleOf(kGenFields, kGenIssuerCity);
    }
    return EmployerFieldRule::Name;
}

} // namespace

bool EmployerEditorTakes(EmployerBox box, const std::string& value)
{
    const EmployerFieldRule rule = RuleOf(box);
    const QString text = QString::fromStdString(value);
    return PassesRule(rule, text, false) ||
           RuleNote(rule, text).startsWith(QStringLiteral("Will be filed as"));
}

bool GroupMemberTakes(const std::string& value)
{
    AleGroupTexts texts;
    texts[0] = QString::fromStdString(value);
    texts[1] = QStringLiteral("23-4567890");
    const AleGroupValidity bytes = CheckAleGroup(texts, true);
    return bytes[0] == 1 || OnlyFiledWithoutQuestionMark(texts[0]);
}

} // namespace lw::test
