#pragma once
// The Instructions page of the Form 1094-C employer editor: how to fill in
// Parts I and II of the form (lines 1 to 22). It holds no data and changes
// nothing.

#include "app/common/editor_page.h"

#include <array>
#include <string_view>

namespace lw {

class CompanyALEFrame;

inline constexpr int kAleEmployerInstructionsText = 2452;

// The instruction text, line by line; the lines are joined by a line feed.
extern const std::array<std::string_view, 30> kAleEmployerInstructionLines;
QString AleEmployerInstructionText();

class Newinstructions : public EditorPage {
public:
    explicit Newinstructions(CompanyALEFrame& frame);
    bool OnInitDialog() override;

protected:
    void EnterPressed() override;

private:
    CompanyALEFrame& frame_;
};

} // namespace lw
