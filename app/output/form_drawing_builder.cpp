/*
 * Appends the parts of a form drawing to drawing_: cells, frames, check boxes, rules, fills and
 * captions, all in thousandths of an inch, each kept in the order of the calls. The larger pieces
 * (part bars, masthead, page heading, signature block, footer, instructions page and the
 * covered-individual table) are built only from these same appends. Label places a box's line
 * number in bold and its caption after it, shifted by the width of the number's digits. Cells are
 * the boxes printed entries are looked up in; frames only carry captions.
 */
#include "app/output/form_drawing_builder.h"

#include "app/output/form_instructions.h"

#include <array>
#include <cstring>
#include <string>

namespace lw::forms {

namespace {

// Where a label starts inside its box, and how far a caption sits after the
// line number: about the width of a bold digit at the caption size.
constexpr int kLabelInset = 25;
constexpr int kLabelTop = 15;
constexpr int kDigitWidth = 46;
constexpr int kNumberGap = 30;

// The check boxes of the covered-individual table: 0.17 inch square, left
// edges 0.04 inch before the printed "X", tops 0.13 inch below the row's top.
constexpr int kCheckBoxSize = 170;
constexpr int kCheckBoxInRow = 130;
constexpr int kAllMonthsBoxLeft = 5320;
constexpr int kFirstMonthBoxLeft = 5800;
constexpr int kMonthBoxStep = 400;

// Columns of the covered-individual table.
constexpr int kNameLeft = 680;
constexpr int kTinLeft = 3050;
constexpr int kBirthLeft = 4250;
constexpr int kAllMonthsLeft = 5280;
constexpr int kMonthsLeft = 5780;
// Each table row is half an inch high, its line number set 140 below the row's top.
constexpr int kRowHeight = 500;
constexpr int kRowLabelTop = 140;

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Month column m of the table spans twelfths of the width right of "all 12 months".
int MonthColumnLeft(int m)
{
    // Multiplying before dividing puts column 0 exactly on kMonthsLeft and column 12 exactly on
    // kFormRight, with no rounding carried from one column to the next.
    return kMonthsLeft + (kFormRight - kMonthsLeft) * m / 12;
}

} // namespace

// Both texts must be non-null; an empty one is left out. For line "14" the caption starts 25 + 2 ×
// 46 + 30 = 147 from the box's left; with no line number it starts at the inset.
void FormDrawingBuilder::Label(const LabelledBox& box)
{
    const int x = box.box.left + kLabelInset;
    const int y = box.box.top + kLabelTop;
    const int digits = static_cast<int>(std::strlen(box.line));
    if (digits > 0) {
        Text(x, y, kCellCaptionSize, box.line, true);
    }
    if (*box.caption != '\0') {
        Text(digits > 0 ? x + digits * kDigitWidth + kNumberGap : x, y, kCellCaptionSize, box.caption);
    }
}

// Only boxes added here go into `cells`; Frame records the same kind of box as a frame instead.
void FormDrawingBuilder::Cell(const LabelledBox& cell)
{
    drawing_.cells.push_back(cell.box);
    Label(cell);
}

void FormDrawingBuilder::Cells(std::span<const LabelledBox> cells)
{
    for (const LabelledBox& cell : cells) {
        Cell(cell);
    }
}

void FormDrawingBuilder::Frame(const LabelledBox& frame)
{
    drawing_.frames.push_back(frame.box);
    Label(frame);
}

// A square of kCheckBoxSize whose top-left corner is the given point.
void FormDrawingBuilder::CheckBox(int left, int top)
{
    drawing_.checkBoxes.push_back({left, top, left + kCheckBoxSize, top + kCheckBoxSize});
}

void FormDrawingBuilder::Rule(int x1, int y1, int x2, int y2, int weight)
{
    drawing_.rules.push_back({x1, y1, x2, y2, weight});
}

void FormDrawingBuilder::Fill(const FormBox& box, int grey)
{
    drawing_.fills.push_back({box, grey});
}

// Captions made here are never inverse; PartBar is the one place that adds a white caption.
void FormDrawingBuilder::Text(int x, int y, int size, const char* text, bool bold, CaptionAlign align)
{
    drawing_.captions.push_back({x, y, size, bold, align, false, text});
}

// The part name is set white and centred on a black block 560 wide, the title in bold 80 to its
// right, both centred vertically on an 8-point line: for a bar from 1000 to 1300 the text top is
// 1000 + (300 − 124) / 2 = 1088.
void FormDrawingBuilder::PartBar(int top, int bottom, const char* part, const char* title)
{
    constexpr int kPartWidth = 560;
    constexpr int kTextHeight = 124; // an 8-point line
    const int textTop = top + (bottom - top - kTextHeight) / 2;
    Fill({kFormLeft, top, kFormLeft + kPartWidth, bottom}, 0);
    drawing_.captions.push_back(
        {kFormLeft + kPartWidth / 2, textTop, kPartTitleSize, true, CaptionAlign::Centre, true, part});
    Text(kFormLeft + kPartWidth + 80, textTop, kPartTitleSize, title, true);
    Rule(kFormLeft, top, kFormRight, top);
    Rule(kFormLeft, bottom, kFormRight, bottom);
}

void FormDrawingBuilder::MastheadOf(const Masthead& m)
{
    constexpr int kTop = 500;
    constexpr int kNumberRight = 2200;
    constexpr int kChecksLeft = 7600;
    constexpr int kYearLeft = 8900;
    constexpr int kYearCentre = 9700;
    // A negative voidTop or correctedTop means that box is absent; with neither, the check column
    // and its rule are left out and the title spans up to the year column.
    const bool checks = m.voidTop >= 0 || m.correctedTop >= 0;

    Text(kFormLeft + 20, 640, 70, "Form");
    Text(kFormLeft + 330, 540, 160, m.formNumber, true);
    Text(kFormLeft + 20, 900, 60, "Department of the Treasury");
    Text(kFormLeft + 20, 1000, 60, "Internal Revenue Service");
    Rule(kNumberRight, kTop, kNumberRight, m.bottom);

    const int titleRight = checks ? kChecksLeft : kYearLeft;
    const int centre = (kNumberRight + titleRight) / 2;
    Text(centre, 560, m.titleSize, m.title, true, CaptionAlign::Centre);
    int lines = 1;
    for (const char* c = m.title; *c != '\0'; ++c) {
        lines += *c == '\n' ? 1 : 0;
    }
    // Each title line takes 115% of the title's size, that size being tenths of a point at 1000/72
    // thousandths per point. Two lines at size 140 give 2 × 140 × 1000 / 72 = 3888, × 115 / 1000 =
    // 447, so the notes start at 560 + 447 + 60 = 1067, each 110 below the last.
    int y = 560 + lines * m.titleSize * 1000 / 72 * 115 / 1000 + 60;
    for (const char* note : m.notes) {
        Text(centre, y, 70, note, false, CaptionAlign::Centre);
        y += 110;
    }

    if (checks) {
        Rule(kChecksLeft, kTop, kChecksLeft, m.bottom);
        if (m.voidTop >= 0) {
            CheckBox(7790, m.voidTop);
            Text(8020, m.voidTop + 25, 70, "VOID", true);
        }
        if (m.correctedTop >= 0) {
            CheckBox(7790, m.correctedTop);
            Text(8020, m.correctedTop + 25, 70, "CORRECTED", true);
        }
    }
    Rule(kYearLeft, kTop, kYearLeft, m.bottom);
    Text(kYearCentre, 600, 65, m.omb, false, CaptionAlign::Centre);
    Text(kYearCentre, 780, 200, "2025", true, CaptionAlign::Centre);
    Rule(kFormLeft, m.bottom, kFormRight, m.bottom, kHeavyRule);
}

// The form name goes at the left and the page name right-aligned at the form's right edge, both at
// the masthead's top line.
void FormDrawingBuilder::PageHeading(const char* form, const char* page)
{
    Text(kFormLeft, 540, 70, form);
    Text(kFormRight, 540, 70, page, true, CaptionAlign::Right);
}

void FormDrawingBuilder::Signature(int top, int bottom)
{
    Text(kFormLeft + 25, top + 30, kCellCaptionSize,
         "Under penalties of perjury, I declare that I have examined this return and accompanying "
         "documents, and to the best of my knowledge and belief, they are true, correct, and complete.");
    Text(kFormLeft + 25, top + 220, 90, "Sign\nHere", true);
    // The signature, title and date lines lie 130 above the block's bottom, each with its caption
    // 15 below it.
    const int line = bottom - 130;
    struct Signed {
        int left;
        int right;
        const char* caption;
    };
    constexpr Signed kLines[] = {
        {1300, 5500, "Signature"}, {5800, 8300, "Title"}, {8600, kFormRight, "Date"}};
    for (const Signed& l : kLines) {
        Rule(l.left, line, l.right, line);
        Text(l.left, line + 15, kCellCaptionSize, l.caption);
    }
}

void FormDrawingBuilder::Footer(int top, const char* form, bool privacyNotice)
{
    // The privacy line is optional, but the heavy rule and the right-aligned form name are always
    // drawn.
    Rule(kFormLeft, top, kFormRight, top, kHeavyRule);
    if (privacyNotice) {
        Text(kFormLeft, top + 40, kLabelSize,
             "For Privacy Act and Paperwork Reduction Act Notice, see separate instructions.", true);
    }
    Text(kFormRight, top + 40, 70, form, true, CaptionAlign::Right);
}

void FormDrawingBuilder::InstructionsPage(const char* form, const char* page, const char* heading,
                                          std::span<const std::vector<FormCaption>> columns)
{
    constexpr FormBox kFrame = kInstructionFrame;
    PageHeading(form, page);
    Frame({kFrame});
    Rule(kInstructionMiddle, kInstructionHeadingRule, kInstructionMiddle, kFrame.bottom);
    Text(kFrame.left + 100, kFrame.top + 120, 120, heading, true);
    Rule(kFrame.left, kInstructionHeadingRule, kFrame.right, kInstructionHeadingRule);
    for (const std::vector<FormCaption>& column : columns) {
        // The column captions are added exactly as given, so the caller positions them; only the
        // frame, rules and heading come from here.
        drawing_.captions.insert(drawing_.captions.end(), column.begin(), column.end());
    }
}

// The header row splits at monthsTop, halfway down, between "(e) Months of coverage" and the month
// names. Each row then gets a numbered frame, four cells, twelve month cells and thirteen check
// boxes. Six rows from 5000 end at 8000, numbered from firstLine, for example 23 to 28.
void FormDrawingBuilder::CoveredTable(int headerTop, int rowsTop, int firstLine, int rows,
                                      const char* nameCaption)
{
    const int headerText = headerTop + 40;
    const int monthsTop = (headerTop + rowsTop) / 2;
    Frame({{kFormLeft, headerTop, kTinLeft, rowsTop}});
    Text((kFormLeft + kTinLeft) / 2, headerText, kCellCaptionSize, nameCaption, false, CaptionAlign::Centre);
    Frame({{kTinLeft, headerTop, kBirthLeft, rowsTop}});
    Text((kTinLeft + kBirthLeft) / 2, headerText, kCellCaptionSize, "(b) SSN or other TIN", false,
         CaptionAlign::Centre);
    Frame({{kBirthLeft, headerTop, kAllMonthsLeft, rowsTop}});
    Text((kBirthLeft + kAllMonthsLeft) / 2, headerText, kCellCaptionSize,
         "(c) DOB (if SSN or other\nTIN is not available)", false, CaptionAlign::Centre);
    Frame({{kAllMonthsLeft, headerTop, kMonthsLeft, rowsTop}});
    Text((kAllMonthsLeft + kMonthsLeft) / 2, headerText, kCellCaptionSize, "(d) Covered\nall 12\nmonths",
         false, CaptionAlign::Centre);
    Frame({{kMonthsLeft, headerTop, kFormRight, monthsTop}});
    Text((kMonthsLeft + kFormRight) / 2, headerText, kCellCaptionSize, "(e) Months of coverage", false,
         CaptionAlign::Centre);
    for (int m = 0; m < 12; ++m) {
        Frame({{MonthColumnLeft(m), monthsTop, MonthColumnLeft(m + 1), rowsTop}});
        Text((MonthColumnLeft(m) + MonthColumnLeft(m + 1)) / 2, monthsTop + 40, kCellCaptionSize,
             kMonthNames[static_cast<std::size_t>(m)], true, CaptionAlign::Centre);
    }

    for (int r = 0; r < rows; ++r) {
        const int top = rowsTop + r * kRowHeight;
        const int bottom = top + kRowHeight;
        // The line number sits in a frame, not a cell, so no printed entry is looked up there.
        Frame({{kFormLeft, top, kNameLeft, bottom}});
        drawing_.captions.push_back({kFormLeft + kLabelInset, top + kRowLabelTop, kLabelSize, true,
                                     CaptionAlign::Left, false, std::to_string(firstLine + r)});
        Cell({{kNameLeft, top, kTinLeft, bottom}});
        Cell({{kTinLeft, top, kBirthLeft, bottom}});
        Cell({{kBirthLeft, top, kAllMonthsLeft, bottom}});
        Cell({{kAllMonthsLeft, top, kMonthsLeft, bottom}});
        CheckBox(kAllMonthsBoxLeft, top + kCheckBoxInRow);
        for (int m = 0; m < 12; ++m) {
            Cell({{MonthColumnLeft(m), top, MonthColumnLeft(m + 1), bottom}});
            CheckBox(kFirstMonthBoxLeft + m * kMonthBoxStep, top + kCheckBoxInRow);
        }
    }
}

} // namespace lw::forms
