#include "app/employees/recipient_ale_instructions.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::kNoId;

// Lines that start a new paragraph begin with a carriage return; the indented
// lines with thirteen blanks.
const std::array<std::string_view, 16> kAleInstructionLines = {
    "1095-C",
    "",
    "Instructions to enter the values in the Boxes from 14 to 17:",
    "",
    "\rBox 14 : Should enter any value between(1A, 1B, 1C, 1D, 1E, 1F, 1G, 1H, 1J, 1K, 1L, 1M, 1N, 1O, 1P, "
    "1Q, "
    "1R, 1S, 1T, 1U).",
    "             1H : No offer of coverage.",
    "             1I, 1V, 1W, 1X, 1Y and 1Z : Reserved by IRS for future use.",
    "",
    "\rBox 15 : The amounts will be filled for the offer codes of(1B, 1C, 1D, 1E, 1J, 1K, 1L, 1M, 1N, 1O, "
    "1P, or "
    "1Q) of box 14.",
    "\r             The amount should be less than equal to $3500.$0.00 will be entered for the amount not "
    "required to contribute.",
    "",
    "\rBox 16 : Should enter applicable code(2A, 2B, 2C, 2D, 2E, 2F, 2G or 2H).",
    "",
    "\rBox 17 : Enter the Zip Code only for the Offer coverages of 1L, 1M, 1N, 1O, 1P or 1Q of the box 14.",
    "",
    "\rFor covered Individuals, First Name, Last Name, and SSN or DOB are Mandatory.",
};

QString AleInstructionText()
{
    return JoinInstructionLines(kAleInstructionLines);
}

namespace {

constexpr InstructionsSetup kAleInstructions = {kAleInstructionsText, kAleInstructionsLinkCaption,
                                                kAleInstructionsLink, kAleInstructionsAddress};

const lw::ui::DialogTemplate& InstructionsTemplate()
{
    static const lw::ui::DialogTemplate page = {
        309,
        "",
        902,
        339,
        {
            {kAleInstructionsHeading, ControlKind::Static, "", 335, 9, 266, 12},
            {kAleInstructionsText, ControlKind::Static, "", 12, 15, 715, 161},
            {kAleInstructionsLink, ControlKind::Link, kAleInstructionsAddress, 185, 178, 343, 14},
            {kAleInstructionsLinkCaption, ControlKind::Static, "", 11, 178, 174, 15},
        },
        lw::ui::window_style::kNoCaption,
    };
    return page;
}

} // namespace

RecipientALEOfferCovarage::RecipientALEOfferCovarage(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(InstructionsTemplate(), frame)
{
    // On a narrow screen the text wraps to the page instead of running off it.
    WrapToPageWidth(kAleInstructionsHeading);
    WrapToPageWidth(kAleInstructionsText);
    OpenLinkOnClick(kAleInstructions);
}

bool RecipientALEOfferCovarage::OnInitDialog()
{
    EmployeeEditorPage::OnInitDialog();
    SetControlFont(kAleInstructionsHeading, lw::ui::MakeFont(QStringLiteral("Arial"), 10));
    ShowInstructions(kAleInstructions, AleInstructionText());
    return true;
}

} // namespace lw
