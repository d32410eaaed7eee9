// Forms 1094-B and 1095-B: the transmittal, the first page of Form 1095-B
// (Parts I to IV), its page of instructions and the continuation page of
// covered individuals.

#include "app/output/form_drawing_builder.h"
#include "app/output/form_instructions.h"

#include <array>

namespace lw::forms {

namespace {

constexpr const char* kForm1094B = "Form 1094-B (2025)";
constexpr const char* kForm1095B = "Form 1095-B (2025)";
constexpr const char* kOmb = "OMB No. 1545-2252";

constexpr std::array<const char*, 1> kNotes1094B = {
    "Go to www.irs.gov/Form1094B for instructions and the latest information.",
};
constexpr std::array<const char*, 2> kNotes1095B = {
    "Do not attach to your tax return. Keep for your records.",
    "Go to www.irs.gov/Form1095B for instructions and the latest information.",
};

// Form 1094-B: the nine boxes of lines 1 to 9.
constexpr LabelledBox kTransmittalCells[] = {
    {{500, 1600, 5900, 2100}, "1", "Filer's name"},
    {{5900, 1600, 10500, 2100}, "2", "Employer identification number (EIN)"},
    {{500, 2100, 5900, 2570}, "3", "Name of person to contact"},
    {{5900, 2100, 10500, 2570}, "4", "Contact telephone number"},
    {{500, 2570, 4800, 3050}, "5", "Street address (including room or suite no.)"},
    {{4800, 2570, 10500, 3050}, "6", "City or town"},
    {{500, 3050, 4800, 3520}, "7", "State or province"},
    {{4800, 3050, 10500, 3520}, "8", "Country and ZIP or foreign postal code"},
};
constexpr FormBox kTotalCell{6400, 3520, 8400, 3900};

// Form 1095-B, first page. Rows of Parts I to III are a third of an inch high.
constexpr LabelledBox kResponsibleCells[] = {
    {{500, 1500, 6050, 1830}, "1", "Name of responsible individual\u2014First name, middle name, last name"},
    {{6050, 1500, 8150, 1830}, "2", "Social security number (SSN) or other TIN"},
    {{8150, 1500, 10500, 1830}, "3", "Date of birth (if SSN or other TIN is not available)"},
    {{500, 1830, 4150, 2160}, "4", "Street address (including apartment no.)"},
    {{4150, 1830, 6050, 2160}, "5", "City or town"},
    {{6050, 1830, 8150, 2160}, "6", "State or province"},
    {{8150, 1830, 10500, 2160}, "7", "Country and ZIP or foreign postal code"},
};
constexpr FormBox kOriginCell{5550, 2160, 6050, 2500};

constexpr LabelledBox kSponsorCells[] = {
    {{500, 2660, 8150, 2990}, "10", "Employer name"},
    {{8150, 2660, 10500, 2990}, "11", "Employer identification number (EIN)"},
    {{500, 2990, 4150, 3320}, "12", "Street address (including room or suite no.)"},
    {{4150, 2990, 6050, 3320}, "13", "City or town"},
    {{6050, 2990, 8150, 3320}, "14", "State or province"},
    {{8150, 2990, 10500, 3320}, "15", "Country and ZIP or foreign postal code"},
};

constexpr LabelledBox kIssuerCells[] = {
    {{500, 3500, 6050, 3830}, "16", "Name"},
    {{6050, 3500, 8150, 3830}, "17", "Employer identification number (EIN)"},
    {{8150, 3500, 10500, 3830}, "18", "Contact telephone number"},
    {{500, 3830, 4150, 4160}, "19", "Street address (including room or suite no.)"},
    {{4150, 3830, 6050, 4160}, "20", "City or town"},
    {{6050, 3830, 8150, 4160}, "21", "State or province"},
    {{8150, 3830, 10500, 4160}, "22", "Country and ZIP or foreign postal code"},
};

// The continuation page repeats the responsible individual.
constexpr LabelledBox kContinuationCells[] = {
    {{500, 800, 5900, 1200}, "", "Name of responsible individual\u2014First name, middle name, last name"},
    {{5900, 800, 8050, 1200}, "", "Social security number (SSN) or other TIN"},
    {{8050, 800, 10500, 1200}, "", "Date of birth (if SSN or other TIN is not available)"},
};

constexpr const char* kCoveredNameCaption =
    "(a) Name of covered individual(s)\nFirst name, middle name, last name";

} // namespace

FormDrawing Draw1094B()
{
    FormDrawingBuilder b;
    b.MastheadOf({.formNumber = "1094-B",
                  .title = "Transmittal of Health Coverage\nInformation Returns",
                  .titleSize = 140,
                  .notes = kNotes1094B,
                  .omb = kOmb,
                  .bottom = 1600});
    b.Cells(kTransmittalCells);
    b.Text(kFormLeft + 25, 3650, kLabelSize, "9", true);
    b.Text(kFormLeft + 170, 3650, kLabelSize, "Total number of Forms 1095-B submitted with this transmittal");
    b.Cell({kTotalCell});
    b.Fill({kTotalCell.right, kTotalCell.top, kFormRight, kTotalCell.bottom}, 225);
    b.Text((kTotalCell.right + kFormRight) / 2, kTotalCell.top + 130, kLabelSize, "For Official Use Only",
           true, CaptionAlign::Centre);
    b.Rule(kFormLeft, kTotalCell.bottom, kFormRight, kTotalCell.bottom);

    constexpr int kSignTop = 3900, kSignBottom = 4550;
    b.Signature(kSignTop, kSignBottom);
    b.Footer(kSignBottom, kForm1094B, true);
    return b.Take();
}

FormDrawing Draw1095BFirstPage()
{
    FormDrawingBuilder b;
    b.MastheadOf({.formNumber = "1095-B",
                  .title = "Health Coverage",
                  .titleSize = 160,
                  .notes = kNotes1095B,
                  .omb = kOmb,
                  .voidTop = 690,
                  .correctedTop = 1020,
                  .bottom = 1300});
    b.PartBar(1300, 1500, "Part I", "Responsible Individual");
    b.Cells(kResponsibleCells);
    b.Text(kFormLeft + 25, 2340, kLabelSize, "8", true);
    b.Text(kFormLeft + 170, 2340, kLabelSize,
           "Enter letter identifying Origin of the Health Coverage (see instructions for codes):");
    b.Cell({kOriginCell});
    b.Frame({{kOriginCell.right, 2160, kFormRight, 2500}, "9", "Reserved for Future Use"});
    b.Fill({kOriginCell.right, 2160, kFormRight, 2500}, 225);

    b.PartBar(2500, 2660, "Part II",
              "Information About Certain Employer-Sponsored Coverage (see instructions)");
    b.Cells(kSponsorCells);
    b.PartBar(3320, 3500, "Part III", "Issuer or Other Coverage Provider (see instructions)");
    b.Cells(kIssuerCells);
    b.PartBar(4160, 4340, "Part IV",
              "Covered Individuals (Enter the information for each covered individual(s).)");
    b.CoveredTable(4340, 4880, 23, 6, kCoveredNameCaption);
    b.Footer(4880 + 6 * 500, kForm1095B, true);
    return b.Take();
}

FormDrawing Draw1095BSecondPage()
{
    FormDrawingBuilder b;
    const FlowedText text = FlowText(RecipientInstructions1095B(), kInstructionColumns);
    b.InstructionsPage(kForm1095B, "Page 2", "Instructions for Recipient", text.columns);
    return b.Take();
}

FormDrawing Draw1095BContinuationPage()
{
    FormDrawingBuilder b;
    b.PageHeading(kForm1095B, "Page 3");
    b.Cells(kContinuationCells);
    b.PartBar(1200, 1420, "Part IV", "Covered Individuals (continued)");
    b.CoveredTable(1420, 1880, 29, 12, kCoveredNameCaption);
    b.Footer(1880 + 12 * 500, kForm1095B, false);
    return b.Take();
}

} // namespace lw::forms
