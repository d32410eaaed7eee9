#pragma once
// Building blocks shared by the form drawings: labelled cells, part bars,
// the masthead of a form's first page, page headings and footers, and the
// covered-individual table of Forms 1095-B and 1095-C.

#include "app/output/form_drawing.h"

#include <span>

namespace lw::forms {

// Caption sizes in tenths of a point.
inline constexpr int kCellCaptionSize = 60;
inline constexpr int kLabelSize = 65;
inline constexpr int kPartTitleSize = 80;

inline constexpr int kFormLeft = 500;
inline constexpr int kFormRight = 10500;

// A box with its line number in bold and its caption along the top.
struct LabelledBox {
    FormBox box;
    const char* line = "";
    const char* caption = "";
};

// The first page's masthead: form number, title, tax year, and the VOID and
// CORRECTED check boxes where the form has them.
struct Masthead {
    const char* formNumber = "";
    const char* title = ""; // "\n" between lines
    int titleSize = 120;
    std::span<const char* const> notes; // small lines under the title
    const char* omb = "";
    int voidTop = -1;      // top of the VOID check box; -1 for none
    int correctedTop = -1; // top of the CORRECTED check box; -1 for none
    int bottom = 1300;
};

class FormDrawingBuilder {
public:
    // Entry cells: outlined boxes that printed texts fall into.
    void Cell(const LabelledBox& cell);
    void Cells(std::span<const LabelledBox> cells);
    // An outlined box with its label, which no entry is printed into.
    void Frame(const LabelledBox& frame);
    // A check box 0.17 inch square with its top-left corner at (left, top).
    void CheckBox(int left, int top);
    void Rule(int x1, int y1, int x2, int y2, int weight = kThinRule);
    void Fill(const FormBox& box, int grey);
    void Text(int x, int y, int size, const char* text, bool bold = false,
              CaptionAlign align = CaptionAlign::Left);

    // A bar across the form: "Part I" in white on black, then the title.
    void PartBar(int top, int bottom, const char* part, const char* title);
    void MastheadOf(const Masthead& masthead);
    // The heading of a later page: the form and its page number.
    void PageHeading(const char* form, const char* page);
    // The signature block of a transmittal: the declaration, then lines for
    // signature, title and date ending 0.13 inch above `bottom`.
    void Signature(int top, int bottom);
    // The line under the form: the privacy notice and the form's name.
    void Footer(int top, const char* form, bool privacyNotice);
    // A page of the recipient's instructions: frame, heading and the lines of
    // its two text columns.
    void InstructionsPage(const char* form, const char* page, const char* heading,
                          std::span<const std::vector<FormCaption>> columns);

    // The covered-individual table: a header from `headerTop` to `rowsTop`,
    // then `rows` rows half an inch high numbered from `firstLine`, each
    // with its name, TIN and birth-date cells and thirteen check boxes.
    void CoveredTable(int headerTop, int rowsTop, int firstLine, int rows, const char* nameCaption);

    FormDrawing Take() { return std::move(drawing_); }

private:
    void Label(const LabelledBox& box);

    FormDrawing drawing_;
};

} // namespace lw::forms
