// Form 1095-C: the first page (Part I employee and employer, Part II offer of
// coverage by month), the covered individuals of Part III on the third page,
// and the two pages of instructions.

#include "app/output/form_drawing_builder.h"
#include "app/output/form_instructions.h"

#include <algorithm>
#include <array>
#include <string>

namespace lw::forms {

namespace {

constexpr const char* kFormName = "Form 1095-C (2025)";

constexpr std::array<const char*, 2> kNotes = {
    "Do not attach to your tax return. Keep for your records.",
    "Go to www.irs.gov/Form1095C for instructions and the latest information.",
};

// Part I: the employee on the left half, the employer on the right.
constexpr LabelledBox kPart1Cells[] = {
    {{500, 1640, 3700, 2010}, "1", "Name of employee (first name, middle initial, last name)"},
    {{3700, 1640, 5500, 2010}, "2", "Social security number (SSN)"},
    {{500, 2010, 5500, 2340}, "3", "Street address (including apartment no.)"},
    {{500, 2340, 2300, 2670}, "4", "City or town"},
    {{2300, 2340, 3650, 2670}, "5", "State or province"},
    {{3650, 2340, 5500, 2670}, "6", "Country and ZIP or foreign postal code"},
    {{5500, 1640, 8700, 2010}, "7", "Name of employer"},
    {{8700, 1640, 10500, 2010}, "8", "Employer identification number (EIN)"},
    {{5500, 2010, 8700, 2340}, "9", "Street address (including room or suite no.)"},
    {{8700, 2010, 10500, 2340}, "10", "Contact telephone number"},
    {{5500, 2340, 7150, 2670}, "11", "City or town"},
    {{7150, 2340, 8650, 2670}, "12", "State or province"},
    {{8650, 2340, 10500, 2670}, "13", "Country and ZIP or foreign postal code"},
};

// Part II: a column for all 12 months and one for each month, a row for each
// of lines 14 to 17.
constexpr int kPart2Top = 2670;
// The Part II bar spans kPart2Top to kPart2Bar, and the month header lies below it down to
// kMonthHeaderBottom.
constexpr int kPart2Bar = 2880;
constexpr int kMonthHeaderBottom = 3050;
// Thirteen columns of 700 start at 1400 and end at 1400 + 9100 = 10500, the form's right edge.
constexpr int kAllMonthsLeft = 1400;
constexpr int kMonthWidth = 700;
constexpr int kLabelTextLeft = 660;
// This is smaller than kLabelSize so that the wrapped captions fit between kLabelTextLeft and
// kAllMonthsLeft.
constexpr int kLineCaptionSize = 55; // the line captions fill a narrow column

struct OfferLine {
    int top;
    int bottom;
    const char* line;
    const char* caption;
};
constexpr OfferLine kOfferLines[] = {
    {kMonthHeaderBottom, 3500, "14", "Offer of\nCoverage (enter\nrequired code)"},
    {3500, 4000, "15", "Employee Required\nContribution (see\ninstructions)"},
    {4000, 4500, "16", "Section 4980H Safe\nHarbor and Other\nRelief (enter code,\nif applicable)"},
    {4500, 5000, "17", "ZIP Code"},
};
constexpr int kPart2Bottom = 5000;

constexpr std::array<const char*, 13> kColumnNames = {
    "All 12 Months", "Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec",
};

void DrawPart2(FormDrawingBuilder& b)
{
    b.PartBar(kPart2Top, kPart2Bar, "Part II", "Employee Offer of Coverage");
    // The right-aligned caption ends at 6150, 50 units left of the entry cell inside the bar. The
    // plan start month caption does the same at 9400 and 9450.
    b.Text(6150, 2715, kLabelSize, "Employee's Age on January 1", true, CaptionAlign::Right);
    b.Cell({{6200, kPart2Top, 6700, kPart2Bar}});
    b.Text(9400, 2715, kLabelSize, "Plan Start Month (enter 2-digit number):", true, CaptionAlign::Right);
    b.Cell({{9450, kPart2Top, 10000, kPart2Bar}});

    b.Frame({{kFormLeft, kPart2Bar, kAllMonthsLeft, kMonthHeaderBottom}});
    for (int c = 0; c < 13; ++c) {
        const int left = kAllMonthsLeft + c * kMonthWidth;
        b.Frame({{left, kPart2Bar, left + kMonthWidth, kMonthHeaderBottom}});
        b.Text(left + kMonthWidth / 2, kPart2Bar + 35, kLabelSize, kColumnNames[static_cast<std::size_t>(c)],
               true, CaptionAlign::Centre);
    }
    for (const OfferLine& line : kOfferLines) {
        b.Frame({{kFormLeft, line.top, kAllMonthsLeft, line.bottom}});
        b.Text(kFormLeft + 25, line.top + 30, kLabelSize, line.line, true);
        b.Text(kLabelTextLeft, line.top + 30, kLineCaptionSize, line.caption);
        for (int c = 0; c < 13; ++c) {
            const int left = kAllMonthsLeft + c * kMonthWidth;
            b.Cell({{left, line.top, left + kMonthWidth, line.bottom}});
            if (line.line == std::string("15")) {
                b.Text(left + 25, line.top + 180, kLabelSize, "$");
            }
        }
    }
}

} // namespace

// FlowText fills the columns in order. The first kInstructionColumns.size() boxes are page 2's
// columns, and the second copy of the same boxes is page 4's, so text that overflows page 2
// continues on page 4.
FlowedText Instructions1095C()
{
    // The instructions run over the columns of page 2, then those of page 4.
    std::array<FormBox, 2 * kInstructionColumns.size()> columns{};
    std::copy(kInstructionColumns.begin(), kInstructionColumns.end(), columns.begin());
    std::copy(kInstructionColumns.begin(), kInstructionColumns.end(),
              columns.begin() + kInstructionColumns.size());
    return FlowText(RecipientInstructions1095C(), columns);
}

FormDrawing Draw1095CFirstPage()
{
    FormDrawingBuilder b;
    b.MastheadOf({.formNumber = "1095-C",
                  .title = "Employer-Provided Health Insurance\nOffer and Coverage",
                  .titleSize = 120,
                  .notes = kNotes,
                  .omb = "OMB No. 1545-2251",
                  .voidTop = 860,
                  .correctedTop = 1190,
                  .bottom = 1420});
    b.PartBar(1420, 1640, "Part I", "Employee");
    b.Rule(5500, 1420, 5500, 1640);
    b.Text(5580, 1468, kPartTitleSize, "Applicable Large Employer Member (Employer)", true);
    b.Cells(kPart1Cells);
    DrawPart2(b);
    b.Footer(kPart2Bottom, kFormName, true);
    return b.Take();
}

FormDrawing Draw1095CSecondPage()
{
    FormDrawingBuilder b;
    const FlowedText text = Instructions1095C();
    b.InstructionsPage(kFormName, "Page 2", "Instructions for Recipient",
                       std::span(text.columns).first(kInstructionColumns.size()));
    return b.Take();
}

FormDrawing Draw1095CThirdPage()
{
    FormDrawingBuilder b;
    b.PageHeading(kFormName, "Page 3");
    b.PartBar(700, 1000, "Part III", "Covered Individuals");
    b.Text(2900, 745, kCellCaptionSize,
           "If Employer provided self-insured coverage, check the box and enter the information for each\n"
           "individual enrolled in coverage, including the employee.");
    b.CheckBox(9550, 790);
    b.CoveredTable(1000, 1360, 18, 13,
                   "(a) Name of covered individual(s)\nFirst name, middle initial, last name");
    // The footer starts where the table's last row ends.
    b.Footer(1360 + 13 * 500, kFormName, false);
    return b.Take();
}

FormDrawing Draw1095CFourthPage()
{
    FormDrawingBuilder b;
    const FlowedText text = Instructions1095C();
    // The flow is computed again here, so it has the same breaks as on page 2, and the columns
    // page 2 did not use are taken.
    b.InstructionsPage(kFormName, "Page 4", "Instructions for Recipient (continued)",
                       std::span(text.columns).subspan(kInstructionColumns.size()));
    return b.Take();
}

} // namespace lw::forms
