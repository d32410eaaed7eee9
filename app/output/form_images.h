#pragma once
// Our own drawings of the eleven pages of the official forms, printed under
// the data of each form page.
//
// A drawing covers one landscape sheet of 11 by 8.5 inches in units of one
// thousandth of an inch: x from 0 (left edge of the sheet) to 11000, y from 0
// (top edge) to 8500, growing down. The print engine scales the painter so
// that 1000 units make one inch on paper and places the drawing's top-left
// corner at the page's image origin.

class QPainter;

namespace lw::forms {

inline constexpr int kUnitsPerInch = 1000;
inline constexpr int kPageWidthUnits = 11000;
inline constexpr int kPageHeightUnits = 8500;

// One value per page of the forms.
enum class FormPage {
    Form1094B,             // Form 1094-B
    Form1095BFirst,        // Form 1095-B, first page
    Form1095BSecond,       // Form 1095-B, second page (printed without data)
    Form1095BContinuation, // Form 1095-B, continuation page (covered individuals 7 to 18)
    Form1094CFirst,        // Form 1094-C, first page
    Form1094CSecond,       // Form 1094-C, second page (Part III)
    Form1094CThird,        // Form 1094-C, third page (Part IV)
    Form1095CFirst,        // Form 1095-C, first page
    Form1095CSecond,       // Form 1095-C, second page (printed without data)
    Form1095CThird,        // Form 1095-C, third page (covered individuals)
    Form1095CFourth,       // Form 1095-C, fourth page (printed without data)
};

// Draws the page with the painter's current transformation, in the units
// above. Leaves the painter's state as it found it.
void DrawFormImage(QPainter& painter, FormPage page);

} // namespace lw::forms
