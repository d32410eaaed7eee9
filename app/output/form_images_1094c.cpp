// Form 1094-C: the first page (Part I, the ALE member and the designated
// government entity, lines 17 to 22 and the signature), Part III on the
// second page and Part IV on the third.

#include "app/output/form_drawing_builder.h"

#include <array>
#include <string>

namespace lw::forms {

namespace {

constexpr const char* kFormName = "Form 1094-C (2025)";

constexpr std::array<const char*, 1> kNotes = {
    "Go to www.irs.gov/Form1094C for instructions and the latest information.",
};

// Part I rows are a third of an inch high.
constexpr int R0 = 1500, R1 = 1833, R2 = 2167, R3 = 2500, R4 = 2833, R5 = 3167, R6 = 3500, R7 = 3833,
              R8 = 4167;
// Part I's cells end here; the strip from here to the right edge of the form is the grey
// official-use area.
constexpr int kPart1Right = 8500;

// Each row spans from one R value to the next. The cells of a row share edges at 4550, 6350 and
// kPart1Right, so the columns line up from row to row.
constexpr LabelledBox kPart1Cells[] = {
    {{500, R0, 6350, R1}, "1", "Name of ALE Member (Employer)"},
    {{6350, R0, kPart1Right, R1}, "2", "Employer identification number (EIN)"},
    {{500, R1, kPart1Right, R2}, "3", "Street address (including room or suite no.)"},
    {{500, R2, 4550, R3}, "4", "City or town"},
    {{4550, R2, 6350, R3}, "5", "State or province"},
    {{6350, R2, kPart1Right, R3}, "6", "Country and ZIP or foreign postal code"},
    {{500, R3, 6350, R4}, "7", "Name of person to contact"},
    {{6350, R3, kPart1Right, R4}, "8", "Contact telephone number"},
    {{500, R4, 6350, R5}, "9", "Name of Designated Government Entity (only if applicable)"},
    {{6350, R4, kPart1Right, R5}, "10", "Employer identification number (EIN)"},
    {{500, R5, kPart1Right, R6}, "11", "Street address (including room or suite no.)"},
    {{500, R6, 4550, R7}, "12", "City or town"},
    {{4550, R6, 6350, R7}, "13", "State or province"},
    {{6350, R6, kPart1Right, R7}, "14", "Country and ZIP or foreign postal code"},
    {{500, R7, 6350, R8}, "15", "Name of person to contact"},
    {{6350, R7, kPart1Right, R8}, "16", "Contact telephone number"},
};

// A line of the form below Part I: its text on the left, its answer (a cell
// or check boxes) on the right.
struct FormLine {
    int top;
    int bottom;
    const char* line;
    const char* text;
};
constexpr FormLine kLines17To19[] = {
    {R8, 4450, "17", "Reserved for Future Use"},
    {4450, 4850, "18", "Total number of Forms 1095-C submitted with this transmittal"},
    {4850, 5200, "19",
     "Is this the authoritative transmittal for this ALE Member? If \"Yes,\" check the box and "
     "continue. If \"No,\" see instructions"},
};
constexpr FormLine kLines20To21[] = {
    {5400, 5720, "20", "Total number of Forms 1095-C filed by and/or on behalf of ALE Member"},
    {5720, 6050, "21", "Is ALE Member a member of an Aggregated ALE Group?"},
};
constexpr int kAnswerLeft = 9250;

// Draws only the row's bottom rule, its bold number and its text. The caller adds any answer cell
// or check box separately.
void DrawLine(FormDrawingBuilder& b, const FormLine& line)
{
    // Puts the number and text 0.14 inch below the row's top.
    constexpr int kTextTop = 140;
    b.Rule(kFormLeft, line.bottom, kFormRight, line.bottom);
    b.Text(kFormLeft + 25, line.top + kTextTop, kLabelSize, line.line, true);
    b.Text(kFormLeft + 170, line.top + kTextTop, kLabelSize, line.text);
}

// Line 22: the certification check boxes and their captions.
struct Certification {
    int boxLeft;
    const char* caption;
};
constexpr Certification kCertifications[] = {
    {590, "A. Qualifying Offer Method"},
    {2890, "B. Reserved"},
    {5190, "C. Reserved"},
    {7590, "D. 98% Offer Method"},
};

} // namespace

FormDrawing Draw1094CFirstPage()
{
    FormDrawingBuilder b;
    b.MastheadOf({.formNumber = "1094-C",
                  .title = "Transmittal of Employer-Provided Health Insurance Offer and\n"
                           "Coverage Information Returns",
                  .titleSize = 100,
                  .notes = kNotes,
                  .omb = "OMB No. 1545-2251",
                  .correctedTop = 690,
                  .bottom = 1300});
    b.PartBar(1300, R0, "Part I", "Applicable Large Employer Member (ALE Member)");
    b.Cells(kPart1Cells);
    // The grey fill has no outline of its own; the rule on the next line closes the form's right
    // edge beside it.
    b.Fill({kPart1Right, R0, kFormRight, R8}, 225);
    b.Rule(kFormRight, R0, kFormRight, R8);
    // The caption is centred between kPart1Right and the form's right edge, 2000 units wide, so it
    // sits at x 9500.
    b.Text((kPart1Right + kFormRight) / 2, R0 + 60, kLabelSize, "For Official Use Only", true,
           CaptionAlign::Centre);

    for (const FormLine& line : kLines17To19) {
        DrawLine(b, line);
    }
    b.Cell({{kAnswerLeft, 4450, kFormRight, 4850}});
    b.CheckBox(10200, 4950);

    b.PartBar(5200, 5400, "Part II", "ALE Member Information");
    for (const FormLine& line : kLines20To21) {
        DrawLine(b, line);
    }
    b.Cell({{kAnswerLeft, 5400, kFormRight, 5720}});
    // Each Yes and No caption starts 210 units right of its box and 25 units lower.
    b.CheckBox(9390, 5850);
    b.Text(9600, 5875, kLabelSize, "Yes", true);
    b.CheckBox(10090, 5850);
    b.Text(10300, 5875, kLabelSize, "No", true);

    constexpr int kLine22Top = 6050, kLine22Bottom = 6950;
    b.Text(kFormLeft + 25, kLine22Top + 80, kLabelSize, "22", true);
    b.Text(kFormLeft + 170, kLine22Top + 80, kLabelSize,
           "Certifications of Eligibility (select all that apply):", true);
    for (const Certification& c : kCertifications) {
        b.CheckBox(c.boxLeft, 6690);
        // Each caption starts 60 units beyond the 170-unit-wide box.
        b.Text(c.boxLeft + 230, 6715, kLabelSize, c.caption, true);
    }
    b.Rule(kFormLeft, kLine22Bottom, kFormRight, kLine22Bottom);

    b.Signature(kLine22Bottom, 7450);
    b.Footer(7450, kFormName, true);
    return b.Take();
}

FormDrawing Draw1094CSecondPage()
{
    // The header runs from 900 to 1550, and column (a) splits into Yes and No at kYesNoTop. There
    // are 13 rows of 500, so the table ends at 1550 + 6500 = 8050.
    constexpr int kHeaderTop = 900, kYesNoTop = 1330, kRowsTop = 1550, kRowHeight = 500;
    constexpr int kLabelRight = 1900, kYesRight = 3050, kOfferRight = 4200, kFullTimeRight = 6000,
                  kTotalRight = 7600, kGroupRight = 9050;
    constexpr std::array<const char*, 13> kRowNames = {
        "All 12 Months", "Jan", "Feb",  "Mar", "Apr", "May", "June",
        "July",          "Aug", "Sept", "Oct", "Nov", "Dec",
    };

    FormDrawingBuilder b;
    b.PageHeading(kFormName, "Page 2");
    b.PartBar(700, kHeaderTop, "Part III", "ALE Member Information\u2014Monthly");

    struct Column {
        int left;
        int right;
        const char* caption;
    };
    constexpr Column kColumns[] = {
        {kLabelRight, kOfferRight, "(a) Minimum Essential Coverage\nOffer Indicator"},
        {kOfferRight, kFullTimeRight, "(b) Section 4980H Full-Time\nEmployee Count for ALE Member"},
        {kFullTimeRight, kTotalRight, "(c) Total Employee Count\nfor ALE Member"},
        {kTotalRight, kGroupRight, "(d) Aggregated\nGroup Indicator"},
        {kGroupRight, kFormRight, "(e) Reserved"},
    };
    // The header's row-label column is framed but has no caption.
    b.Frame({{kFormLeft, kHeaderTop, kLabelRight, kRowsTop}});
    for (const Column& c : kColumns) {
        b.Frame({{c.left, kHeaderTop, c.right, kRowsTop}});
        b.Text((c.left + c.right) / 2, kHeaderTop + 50, kLabelSize, c.caption, true, CaptionAlign::Centre);
    }
    // This rule and the vertical rule below split column (a)'s header into Yes (1900 to 3050) and
    // No (3050 to 4200).
    b.Rule(kLabelRight, kYesNoTop, kOfferRight, kYesNoTop);
    b.Rule(kYesRight, kYesNoTop, kYesRight, kRowsTop);
    b.Text((kLabelRight + kYesRight) / 2, kYesNoTop + 50, kLabelSize, "Yes", true, CaptionAlign::Centre);
    b.Text((kYesRight + kOfferRight) / 2, kYesNoTop + 50, kLabelSize, "No", true, CaptionAlign::Centre);

    for (int c = 0; c < 13; ++c) {
        const int top = kRowsTop + c * kRowHeight;
        const int bottom = top + kRowHeight;
        b.Frame({{kFormLeft, top, kLabelRight, bottom}});
        // Rows are numbered 23 to 35, that is, 23 plus the row index.
        b.Text(kFormLeft + 25, top + 150, kLabelSize, std::to_string(23 + c).c_str(), true);
        b.Text(kFormLeft + 250, top + 150, kLabelSize, kRowNames[static_cast<std::size_t>(c)]);
        b.Cell({{kLabelRight, top, kYesRight, bottom}});
        // There are check boxes only in the Yes and No halves of column (a) and in column (d);
        // columns (b) and (c) are plain entry cells.
        b.CheckBox(2360, top + 140);
        b.Cell({{kYesRight, top, kOfferRight, bottom}});
        b.CheckBox(3460, top + 140);
        b.Cell({{kOfferRight, top, kFullTimeRight, bottom}});
        b.Cell({{kFullTimeRight, top, kTotalRight, bottom}});
        b.Cell({{kTotalRight, top, kGroupRight, bottom}});
        b.CheckBox(7960, top + 140);
        // Column (e) is reserved, so it is filled grey and framed rather than made an entry cell.
        b.Fill({kGroupRight, top, kFormRight, bottom}, 225);
        b.Frame({{kGroupRight, top, kFormRight, bottom}});
    }
    // The footer starts at the bottom of the last row, 8050.
    b.Footer(kRowsTop + 13 * kRowHeight, kFormName, false);
    return b.Take();
}

FormDrawing Draw1094CThirdPage()
{
    constexpr int kHeaderTop = 1300, kRowsTop = 1670;
    struct Half {
        int numberLeft;
        int nameLeft;
        int einLeft;
        int right;
        int firstLine;
    };
    constexpr Half kHalves[] = {{500, 900, 4000, 5500, 36}, {5500, 5850, 9000, 10500, 51}};

    FormDrawingBuilder b;
    b.PageHeading(kFormName, "Page 3");
    b.PartBar(700, 900, "Part IV", "Other ALE Members of Aggregated ALE Group");
    b.Text(kFormLeft, 960, kLabelSize,
           "Enter the names and EINs of Other ALE Members of the Aggregated ALE Group (who were members at "
           "any time during the calendar year).");
    for (const Half& h : kHalves) {
        b.Frame({{h.numberLeft, kHeaderTop, h.nameLeft, kRowsTop}});
        b.Frame({{h.nameLeft, kHeaderTop, h.einLeft, kRowsTop}});
        b.Text((h.nameLeft + h.einLeft) / 2, kHeaderTop + 120, kLabelSize, "Name", true,
               CaptionAlign::Centre);
        b.Frame({{h.einLeft, kHeaderTop, h.right, kRowsTop}});
        b.Text((h.einLeft + h.right) / 2, kHeaderTop + 60, kLabelSize,
               "Employer identification\nnumber (EIN)", true, CaptionAlign::Centre);
        // Fifteen rows a third of an inch high.
        for (int r = 0; r < 15; ++r) {
            // Top and bottom come from the same integer formula, so adjacent rows share an edge
            // and the rounding does not build up. For example, row 1 spans 333 to 666, and row 15
            // ends exactly 5000 below kRowsTop.
            const int top = kRowsTop + r * 1000 / 3;
            const int bottom = kRowsTop + (r + 1) * 1000 / 3;
            b.Frame({{h.numberLeft, top, h.nameLeft, bottom}});
            b.Text(h.numberLeft + 40, top + 120, kLabelSize, std::to_string(h.firstLine + r).c_str(), true);
            b.Cell({{h.nameLeft, top, h.einLeft, bottom}});
            b.Cell({{h.einLeft, top, h.right, bottom}});
        }
    }
    // A heavy rule down x 5500 separates the two halves over the header and all fifteen rows, from
    // 1300 to 6670.
    b.Rule(5500, kHeaderTop, 5500, kRowsTop + 5000, kHeavyRule);
    b.Footer(kRowsTop + 5000, kFormName, false);
    return b.Take();
}

} // namespace lw::forms
