#pragma once
// The Instructions page of the Form 1095-C employee editor: how to fill in
// lines 14 to 17 and the covered individuals, and a link to the IRS
// instructions for Forms 1094-C and 1095-C.

#include "app/employees/employee_editor_page.h"

#include <array>
#include <string_view>

namespace lw {

inline constexpr int kAleInstructionsHeading = 2410;
inline constexpr int kAleInstructionsText = 2411;
inline constexpr int kAleInstructionsLink = 2418;
inline constexpr int kAleInstructionsLinkCaption = 2419;

inline constexpr const char* kAleInstructionsAddress = "https://www.irs.gov/pub/irs-pdf/i109495c.pdf";

// The instruction text, line by line; the lines are joined by a line feed.
extern const std::array<std::string_view, 16> kAleInstructionLines;
QString AleInstructionText();

class RecipientALEOfferCovarage : public EmployeeEditorPage {
public:
    explicit RecipientALEOfferCovarage(EmployeeEditorFrame& frame);
    bool OnInitDialog() override;
};

} // namespace lw
