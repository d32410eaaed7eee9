#pragma once
// The Instructions page of the Form 1095-B employee editor: what each part of
// the form holds, and a link to the IRS instructions for Forms 1094-B and
// 1095-B.

#include "app/employees/employee_editor_page.h"

#include <array>
#include <string_view>

namespace lw {

inline constexpr int kGenInstructionsText = 2447;
inline constexpr int kGenInstructionsLinkCaption = 2449;
inline constexpr int kGenInstructionsLink = 2450;

inline constexpr const char* kGenInstructionsAddress = "https://www.irs.gov/pub/irs-pdf/i109495b.pdf";

// The instruction text, line by line; the lines are joined by a line feed.
extern const std::array<std::string_view, 25> kGenInstructionLines;
QString GenInstructionText();

class Instruction1095B : public EmployeeEditorPage {
public:
    explicit Instruction1095B(EmployeeEditorFrame& frame);
    bool OnInitDialog() override;

protected:
    // Enter and the accelerator keys only: this page does not hand other
    // keys to the frame while a change is pending.
    bool OtherKey(QKeyEvent& key) override;
};

} // namespace lw
