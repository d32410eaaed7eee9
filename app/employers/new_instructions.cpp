#include "app/employers/new_instructions.h"

#include "app/employers/company_ale_frame.h"
#include "app/state/menus.h"

#include <QStringList>

namespace lw {

using lw::ui::ControlKind;

// Continuation lines are indented so that they start under the text of their
// heading.
const std::array<std::string_view, 30> kAleEmployerInstructionLines = {
    "1094-C",
    "",
    "Lines 1\u20136: Give the full details of the ALE (applicable large employer) Member: its name, its EIN "
    "(employer identification number),",
    "              its street address with room or suite number, city, state or province, country and ZIP "
    "or foreign postal code.",
    "              Use the same address that the ALE Member shows as the employer\u2019s address on its "
    "Forms "
    "1095-C.",
    "",
    "Lines 7 and 8 : Name and telephone number of the person the IRS may contact about this return. This "
    "person need not be",
    "              the contact named on line 10 of the Forms 1095-C.",
    "",
    "Lines 9 - 16 : Only when a Designated Government Entity (DGE) files this return for the ALE Member: "
    "check the box",
    "              \u201cDesignated Government Entity\u201d and enter the entity\u2019s name, EIN, address "
    "and "
    "contact person with telephone.",
    "              Otherwise leave the box unchecked and these lines empty.",
    "",
    "Line 19 : Check this box when this transmittal is the authoritative transmittal, the one that reports "
    "the aggregate",
    "              employer-level data of the ALE Member, and then complete Part II, Part III and, where it "
    "applies, Part IV.",
    "              Leave it unchecked for any other transmittal of the same ALE Member.",
    "",
    "Line 20: The total number of Forms 1095-C filed by or for the ALE Member. Count the forms sent with "
    "this transmittal,",
    "              the forms for people enrolled in a self-insured plan of the employer, and the forms sent "
    "with any",
    "              other transmittal of the ALE Member.",
    "",
    "Line 21 : Answer \u201cYes\u201d when the ALE Member belonged to an Aggregated ALE Group for any month "
    "of "
    "the year. Then",
    "              mark the aggregated group indicator of each such month in column (d) of Part III and "
    "list the other",
    "              members of the group in Part IV. Answer \u201cNo\u201d when it belonged to no group in "
    "any "
    "of the 12 months,",
    "              and leave column (d) empty.",
    "",
    "Line 22 : Check the box of each offer method whose eligibility requirements the ALE Member meets: "
    "A. Qualifying Offer",
    "              Method, D. 98% Offer Method. Boxes B and C are reserved. Check none when the ALE Member "
    "meets neither.",
    "",
    "Parts III and IV have their own pages in this editor.",
};

QString AleEmployerInstructionText()
{
    QStringList lines;
    for (const std::string_view line : kAleEmployerInstructionLines) {
        lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

const lw::ui::DialogTemplate& InstructionsTemplate()
{
    static const lw::ui::DialogTemplate page = {
        325,
        "",
        786,
        355,
        {
            {kAleEmployerInstructionsText, ControlKind::Static, "", 7, 7, 772, 331},
        },
        lw::ui::window_style::kNoCaption,
    };
    return page;
}

} // namespace

Newinstructions::Newinstructions(CompanyALEFrame& frame)
    : EditorPage(InstructionsTemplate(), MainAccelerators()), frame_(frame)
{
    // On a narrow screen the text wraps to the page instead of running off it.
    WrapToPageWidth(kAleEmployerInstructionsText);
}

bool Newinstructions::OnInitDialog()
{
    EditorPage::OnInitDialog();
    SetControlFont(kAleEmployerInstructionsText, lw::ui::MakeFont(QStringLiteral("Arial"), 10));
    SetText(kAleEmployerInstructionsText, AleEmployerInstructionText());
    return true;
}

void Newinstructions::EnterPressed()
{
    frame_.EnterPressed();
}

} // namespace lw
