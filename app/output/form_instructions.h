#pragma once
// The recipient's instructions printed on the instruction pages of Forms
// 1095-B and 1095-C, and how they are set in the columns of those pages.

#include "app/output/form_drawing.h"

#include <array>
#include <span>
#include <vector>

namespace lw::forms {

// One paragraph; a heading is set in bold.
struct TextBlock {
    bool heading = false;
    const char* text = "";
};

std::span<const TextBlock> RecipientInstructions1095B();
std::span<const TextBlock> RecipientInstructions1095C();

// Caption size of the instructions, tenths of a point.
inline constexpr int kInstructionSize = 85;

// The blocks set one after another down the columns, each line broken at
// blanks to fit its column's width: the captions of each column, and the
// lines that found no room (none when everything fits).
struct FlowedText {
    std::vector<std::vector<FormCaption>> columns;
    int linesLeftOver = 0;
};
FlowedText FlowText(std::span<const TextBlock> blocks, std::span<const FormBox> columns);
// The Form 1095-C instructions over the columns of pages 2 and 4, in order.
FlowedText Instructions1095C();

// An instruction page: its frame, the rule under its heading, and the two
// text columns left and right of its middle rule.
inline constexpr FormBox kInstructionFrame{500, 720, 10500, 8000};
inline constexpr int kInstructionHeadingRule = 1250;
inline constexpr int kInstructionMiddle = 5500;
inline constexpr std::array<FormBox, 2> kInstructionColumns = {{
    {kInstructionFrame.left + 100, kInstructionHeadingRule + 80, kInstructionMiddle - 100,
     kInstructionFrame.bottom - 80},
    {kInstructionMiddle + 100, kInstructionHeadingRule + 80, kInstructionFrame.right - 100,
     kInstructionFrame.bottom - 80},
}};

} // namespace lw::forms
