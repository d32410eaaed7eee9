/*
 * Holds the text of the Form 1095-B Instructions page and the page that shows it. The 25 lines are
 * joined into one string and placed in a static text control above a caption and a link. The
 * constructor wraps the text and hooks the link's click. OnInitDialog fills the text after the
 * base class has set up the page.
 */
#include "app/employees/recipient_gen_instructions.h"

namespace lw {

using lw::ui::ControlKind;

// Lines that start a new paragraph begin with a carriage return; the indented
// lines with eleven, twenty-one or twenty-nine blanks.
const std::array<std::string_view, 25> kGenInstructionLines = {
    "1095-B",
    "",
    "Lines 1-7:  Enter the Responsible Individual Name and address details where SSN (111-11-1111) DOB in "
    "the "
    "format as YYYY/MM/DD if SSN is blank.",
    "",
    "\rLine 8: This is the code for the type of coverage in which you or other covered individuals were "
    "enrolled.Only one letter will be entered on this line. (A - G / a - g)",
    "           A.Small Business Health Options Program(SHOP)",
    "           B.Employer - sponsored coverage",
    "           C.Government - sponsored program",
    "           D.Individual market insurance",
    "           E.Multiemployer plan",
    "           F.Other designated minimum essential coverage",
    "           G.Individual coverage health reimbursement arrangement(HRA)",
    "",
    "\rLines 10 - 15: If you had employer - sponsored health insurance, this section may provide information "
    "on the employer that provided the coverage.",
    "                     Even if you have employer - sponsored health insurance, you may leave this section "
    "blank.",
    "                     If this section is left blank, you do not need to fill it out or submit it to your "
    "employer or other coverage provider.",
    "",
    "\rLines 16 - 22: This section contains information about the coverage provider(insurance company, self "
    "- "
    "insured employer, government agency sponsoring",
    "                     coverage through a government programme such as Medicaid or Medicare, or other "
    "coverage sponsor).",
    "",
    "\rCovered Individuals: This section includes each covered individual's name, SSN, or other TIN, and "
    "coverage details.",
    "\r                             If no SSN or other TIN is supplied in column(b), a date of birth will be "
    "entered in column (c).",
    "\r                             If the individual was covered for at least one day in each month of the "
    "year, column (d) will be checked.",
    "\r                             Individuals who were covered for some but not all months will have data "
    "entered in column (e) showing the months for which they were covered.",
    "\r                             If there are more than six covered individuals, information regarding "
    "the "
    "extra covered individuals can be found in Continuation Sheet(s).",
};

// Builds the joined text on each call; the page asks for it once, in OnInitDialog.
QString GenInstructionText()
{
    return JoinInstructionLines(kGenInstructionLines);
}

namespace {

// Groups the text, caption and link ids with the link's address, so that the link hook and
// ShowInstructions work on the same controls.
constexpr InstructionsSetup kGenInstructions = {kGenInstructionsText, kGenInstructionsLinkCaption,
                                                kGenInstructionsLink, kGenInstructionsAddress};

const lw::ui::DialogTemplate& InstructionsTemplate()
{
    // Dialog 316 is 648 by 352 units. The text takes the top 253 units, and the caption and link
    // share the row just below it.
    static const lw::ui::DialogTemplate page = {
        316,
        "",
        648,
        352,
        {
            {kGenInstructionsText, ControlKind::Static, "", 7, 7, 634, 253},
            {kGenInstructionsLinkCaption, ControlKind::Static, "", 7, 262, 177, 12},
            {kGenInstructionsLink, ControlKind::Link, kGenInstructionsAddress, 182, 260, 338, 14},
        },
        lw::ui::window_style::kNoCaption,
    };
    return page;
}

} // namespace

Instruction1095B::Instruction1095B(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(InstructionsTemplate(), frame)
{
    // On a narrow screen the text wraps to the page instead of running off it.
    WrapToPageWidth(kGenInstructionsText);
    OpenLinkOnClick(kGenInstructions);
}

bool Instruction1095B::OnInitDialog()
{
    EmployeeEditorPage::OnInitDialog();
    // The text is filled only after the base OnInitDialog has run, not in the constructor.
    ShowInstructions(kGenInstructions, GenInstructionText());
    return true;
}

bool Instruction1095B::OtherKey(QKeyEvent&)
{
    // Returns false for every key event without acting on it.
    return false;
}

} // namespace lw
