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

// What the doors do with a name: refuse it, take it as the filing writes
// it, or take it and show the name as it will be filed without its "?".
enum class Verdict { Refused, Taken, FiledWithout };

struct NameCase {
    const char* name;
    Verdict verdict;
    const char* shown; // what the e-file writes of it, or what its refusal says
};

// Dashes of any kind in a row, "?" in every position, signs the filing
// leaves out, a name of digits only.
const NameCase kNames[] = {
    {"Cedar--Pine", Verdict::Refused, "two dashes in a row"},
    {"Acme -- West", Verdict::Refused, "two dashes in a row"},
    {"Acme\u2014\u2014West", Verdict::Refused, "two dashes in a row"},
    {"Acme \u2013- West", Verdict::Refused, "two dashes in a row"},
    {"\u2013-", Verdict::Refused, "holds no letter"},
    // A "?" that cannot be English punctuation stands for a lost letter.
    {"?ngel Roofing", Verdict::Refused, "character 1 of 13"},
    {"Acme ?dams", Verdict::Refused, "character 6 of 10"},
    {"Golden Dragon ??", Verdict::Refused, "character 15 of 16"},
    {"Route?66 Diner", Verdict::Refused, "character 6 of 14"},
    {"Route 66? Diner", Verdict::Refused, "character 9 of 15"},
    {"Nguy?n Farms", Verdict::Refused, "character 5 of 12"},
    {"Nguy??n Farms", Verdict::Refused, "character 5 of 13"},
    {"Got Junk??", Verdict::Refused, "character 9 of 10"},
    {"?", Verdict::Refused, "character 1 of 1"},
    // One "?" ending a word is left out, and the name as filed is shown.
    {"Got Junk?", Verdict::FiledWithout, "Got Junk"},
    {"Why Not? Grill", Verdict::FiledWithout, "Why Not Grill"},
    {"Ph? Hoa Restaurant", Verdict::FiledWithout, "Ph Hoa Restaurant"},
    {"Why Not?, Inc.", Verdict::FiledWithout, "Why Not Inc"},
    {"Got Junk?!", Verdict::FiledWithout, "Got Junk"},
    {"Yahoo!", Verdict::Taken, "Yahoo"},
    {"Got Junk!", Verdict::Taken, "Got Junk"},
    {"A+ Plumbing", Verdict::Taken, "A Plumbing"},
    {"A & B Supply", Verdict::Taken, "A & B Supply"},
    {"#1 Diner", Verdict::Taken, "1 Diner"},
    {"1800", Verdict::Taken, "1800"},
    {"Cedar-Pine", Verdict::Taken, "Cedar-Pine"},
    {"Birch W\u043Erks Cooperative Assn", Verdict::Refused,
     "character 8 of 28, \u201CBirch W[<U+043E>]rks Coope"},
    {"\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389\u3389"
     "\u3389\u3389\u3389",
     Verdict::Refused, "80 characters: it takes at most 75"},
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
        if (name == QStringLiteral("Why Not? Grill")) {
            EXPECT_TRUE(run.SavePng(PngPath("new-employer", QStringLiteral("new_employer_filed_as"))));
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
    const QString warning = QString::fromUtf8(new_company::kWarningText);
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QString shown = QString::fromUtf8(c.shown);
        const bool filed = c.verdict != Verdict::Refused;
        const QString filedAs = QStringLiteral("Will be filed as \u201C%1\u201D").arg(shown);
        // The e-file.
        lw::irs::GapList gaps;
        const auto written = lw::air::TakeFiltered(gaps, lw::irs::ValueType::BusinessNameLine1, c.name, true,
                                                   "Employer", "name");
        EXPECT_EQ(written.has_value(), filed) << gaps.Text();
        if (filed) {
            EXPECT_EQ(written.value_or(gaps.Text()), c.shown);
        }
        // New Employer, both families: a name taken without its "?" is shown
        // as it will be filed, above the warning.
        for (const int family : {0, 1}) {
            const auto [taken, note] = NewEmployerVerdict(name, family);
            EXPECT_EQ(taken, filed) << note.toStdString();
            switch (c.verdict) {
            case Verdict::Refused:
                EXPECT_TRUE(note.contains(shown)) << note.toStdString();
                break;
            case Verdict::Taken:
                EXPECT_EQ(note, warning);
                break;
            case Verdict::FiledWithout:
                EXPECT_TRUE(note.startsWith(filedAs)) << note.toStdString();
                EXPECT_TRUE(note.endsWith(warning)) << note.toStdString();
                break;
            }
        }
        // Update in both editors. The employer's own name is judged by the
        // filing, and so is a box the clerk can change (the entity's, the
        // issuer's, a group member's): each lists a "?" the filing would
        // leave out, its note showing the name as it would be filed.
        for (const EmployerFieldRule rule : {EmployerFieldRule::FixedName, EmployerFieldRule::Name}) {
            EXPECT_EQ(PassesRule(rule, name, false), c.verdict == Verdict::Taken);
            EXPECT_EQ(OnlyFiledAs(rule, name), c.verdict == Verdict::FiledWithout);
            if (!filed) {
                EXPECT_TRUE(RuleNote(rule, name).contains(shown)) << RuleNote(rule, name).toStdString();
            }
            if (c.verdict == Verdict::FiledWithout) {
                EXPECT_TRUE(RuleNote(rule, name).startsWith(filedAs)) << RuleNote(rule, name).toStdString();
            }
        }
        // Both employer imports, each business name cell: listed unless
        // taken as it stands, a name filed without its "?" with the name as
        // it will be filed.
        CompanyALEInfo aleRecord;
        CompanyGENInfo genRecord;
        const std::string note = "will be filed as \"" + std::string(c.shown) + "\"";
        const auto expectListed = [&](const auto& field, bool taken) {
            EXPECT_EQ(taken, c.verdict == Verdict::Taken) << field.caption;
            ASSERT_NE(field.itemNote, nullptr) << field.caption;
            EXPECT_EQ(field.itemNote(c.name), c.verdict == Verdict::FiledWithout ? note : std::string())
                << field.caption;
        };
        for (const std::size_t field : {std::size_t{0}, kAleEntityName, kAleMember1}) {
            expectListed(ale[field], ale[field].store(aleRecord, c.name, {}));
        }
        for (const std::size_t field : {std::size_t{0}, kGenIssuerName}) {
            expectListed(gen[field], gen[field].store(genRecord, c.name, {}));
        }
        EXPECT_EQ(aleRecord.getName(), c.name) << "stored as read, and listed";
    }
}

// Of a generated set of names, none is taken at New Employer and refused by
// the filing, nor the other way round: both ask one rule. The editors' boxes
// take what the filing takes but a "?" it would leave out.
TEST(BusinessNameDoorsTest, NoGeneratedNameIsTakenAtEntryAndRefusedAtFiling)
{
    const std::vector<std::string> pieces = {
        "A", "b", "7", " ", "-", "\u2013", "\u2014", "?",      "!",      "#",      "&", "'",
        "(", ")", ".", ",", "/", "%",      "\u00E9", "\u043E", "\u00DF", "\u3389", "@", "  "};
    int tried = 0;
    for (const std::string& a : pieces) {
        for (const std::string& b : pieces) {
            for (const std::string& c : pieces) {
                const std::string name = "X" + a + b + c + "Y";
                lw::irs::GapList gaps;
                const bool filed = lw::air::TakeFiltered(gaps, lw::irs::ValueType::BusinessNameLine1, name,
                                                         true, "Employer", "name")
                                       .has_value();
                const QString typed = QString::fromStdString(name);
                for (const EmployerFieldRule rule : {EmployerFieldRule::FixedName, EmployerFieldRule::Name}) {
                    ASSERT_EQ(PassesRule(rule, typed, false),
                              filed && lw::irs::FiledWithoutQuestionMark(name).empty())
                        << name << ": " << gaps.Text();
                }
                ++tried;
            }
        }
    }
    EXPECT_EQ(tried, 24 * 24 * 24);
}

} // namespace
} // namespace lw::test
