// A business's name is judged by one rule wherever it enters and where it is
// filed: New Employer (both families), the employer editors, both employer
// imports and the e-file give each name the same verdict.
#include "app/common/dialog_png.h"
#include "app/employers/employer_field_rules.h"
#include "app/import/employer_import.h"
#include "app/output/air_groups.h"
#include "app/shell/new_company_frame.h"
#include "platform/ui/modal_script.h"

#include <gtest/gtest.h>

namespace lw::test {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

struct NameCase {
    const char* name;
    bool filed;        // the filing takes it
    const char* shown; // what the e-file writes of it, or what its refusal says
};

// Dashes of any kind in a row, "?" as punctuation and as a lost letter,
// signs the filing leaves out, a name of digits only.
const NameCase kNames[] = {
    {"Cedar--Pine", false, "two dashes in a row"},
    {"Acme -- West", false, "two dashes in a row"},
    {"Acme\u2014\u2014West", false, "two dashes in a row"},
    {"Acme \u2013- West", false, "two dashes in a row"},
    {"\u2013-", false, "holds no letter"},
    {"Got Junk?", true, "Got Junk"},
    {"Why Not? Grill", true, "Why Not Grill"},
    {"Nguy?n Farms", false, "character 5 of 12"},
    {"Nguy??n Farms", false, "character 5 of 13"},
    {"Yahoo!", true, "Yahoo"},
    {"A & B Supply", true, "A & B Supply"},
    {"#1 Diner", true, "1 Diner"},
    {"1800", true, "1800"},
    {"Cedar-Pine", true, "Cedar-Pine"},
    {"Birch W\u043Erks Cooperative Assn", false, "character 8 of 28, \u201CBirch W[<U+043E>]rks Coope"},
    {"\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389"
     "\u3389\u3389\u3389",
     false, "80 characters: it takes at most 75"},
};

// What New Employer does with a typed name: whether OK takes it, and the
// note it shows in the warning's place.
std::pair<bool, QString> NewEmployerVerdict(const QString& name, int family)
{
    NewCompanyFrame frame;
    bool taken = false;
    QString note;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Select(new_company::kFormType, family);
        run.Type(new_company::kName, name);
        note = frame.GetText(new_company::kWarning);
        taken = frame.IsEnabled(new_company::kOk);
        // The note is read whole in the warning's place.
        const QRect place = frame.ControlRect(new_company::kWarning);
        const QRect needed = QFontMetrics(frame.Control(new_company::kWarning)->font())
                                 .boundingRect(QRect(0, 0, place.width(), 100000), Qt::TextWordWrap, note);
        EXPECT_LE(needed.height(), place.height()) << note.toStdString();
        if (name.startsWith(QStringLiteral("Birch"))) {
            EXPECT_TRUE(run.SavePng(PngPath("new-employer", QStringLiteral("new_employer_cyrillic_o"))));
        }
        run.Click(new_company::kCancel);
    });
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    return {taken, note};
}

TEST(BusinessNameDoorsTest, EveryDoorGivesTheFilingsVerdict)
{
    const auto ale = lw::import::AleEmployerFields();
    const auto gen = lw::import::GenEmployerFields();
    constexpr std::size_t kAleEntityName = 10;
    constexpr std::size_t kAleMember1 = 90;
    constexpr std::size_t kGenIssuerName = 10;
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // The e-file.
        lw::irs::GapList gaps;
        const auto filed =
            lw::air::TakeFiltered(gaps, lw::irs::ValueType::BusinessNameLine1, c.name, true, "Employer", "name");
        EXPECT_EQ(filed.has_value(), c.filed) << gaps.Text();
        if (c.filed) {
            EXPECT_EQ(filed.value_or(gaps.Text()), c.shown);
        }
        // New Employer, both families.
        for (const int family : {0, 1}) {
            const auto [taken, note] = NewEmployerVerdict(name, family);
            EXPECT_EQ(taken, c.filed) << note.toStdString();
            if (!c.filed) {
                EXPECT_TRUE(note.contains(QString::fromUtf8(c.shown))) << note.toStdString();
            }
        }
        // Update in both editors: the employer's own name, the entity's, the
        // issuer's and a group member's.
        EXPECT_EQ(PassesRule(EmployerFieldRule::FixedName, name, false), c.filed);
        EXPECT_EQ(PassesRule(EmployerFieldRule::Name, name, false), c.filed);
        if (!c.filed) {
            EXPECT_TRUE(RuleNote(EmployerFieldRule::FixedName, name).contains(QString::fromUtf8(c.shown)))
                << RuleNote(EmployerFieldRule::FixedName, name).toStdString();
        }
        // The entity's name keeps the narrower characters of its own rule as well.
        if (!c.filed) {
            EXPECT_FALSE(PassesRule(EmployerFieldRule::Business, name, false));
        }
        // Both employer imports, each business name cell.
        CompanyALEInfo aleRecord;
        CompanyGENInfo genRecord;
        for (const std::size_t field : {std::size_t{0}, kAleEntityName, kAleMember1}) {
            EXPECT_EQ(ale[field].store(aleRecord, c.name, {}), c.filed) << ale[field].caption;
        }
        for (const std::size_t field : {std::size_t{0}, kGenIssuerName}) {
            EXPECT_EQ(gen[field].store(genRecord, c.name, {}), c.filed) << gen[field].caption;
        }
        EXPECT_EQ(aleRecord.getName(), c.name) << "stored as read, and listed";
    }
}

// Of a generated set of names, none is taken at New Employer and refused by
// the filing, nor the other way round: both ask one rule.
TEST(BusinessNameDoorsTest, NoGeneratedNameIsTakenAtEntryAndRefusedAtFiling)
{
    const std::vector<std::string> pieces = {"A",  "b",  "7",      " ",      "-",      "\u2013", "\u2014", "?",
                                             "!",  "#",  "&",      "'",      "(",      ")",      ".",      ",",
                                             "/",  "%",  "\u00E9", "\u043E", "\u00DF", "\u3389", "@",      "  "};
    int tried = 0;
    for (const std::string& a : pieces) {
        for (const std::string& b : pieces) {
            for (const std::string& c : pieces) {
                const std::string name = "X" + a + b + c + "Y";
                lw::irs::GapList gaps;
                const bool filed = lw::air::TakeFiltered(gaps, lw::irs::ValueType::BusinessNameLine1, name, true,
                                                         "Employer", "name")
                                       .has_value();
                const bool entered = PassesRule(EmployerFieldRule::Name, QString::fromStdString(name), false);
                ASSERT_EQ(entered, filed) << name << ": " << gaps.Text();
                ++tried;
            }
        }
    }
    EXPECT_EQ(tried, 24 * 24 * 24);
}

} // namespace
} // namespace lw::test
