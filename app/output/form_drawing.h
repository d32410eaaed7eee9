#pragma once
// The form drawings as data: the cells and check boxes the printed entries
// fall into, the rules, shaded areas and captions around them. Everything is
// in thousandths of an inch from the sheet's top-left corner. The painter
// draws these lists as they stand; the tests read them to check that every
// printed entry has its cell.

#include "app/output/form_images.h"

#include <array>
#include <string>
#include <vector>

class QFont;
class QPaintDevice;
class QRectF;
class QString;

namespace lw::forms {

// Every form page, in the order of the enumeration.
inline constexpr std::array<FormPage, 11> kFormPages = {
    FormPage::Form1094B,       FormPage::Form1095BFirst,
    FormPage::Form1095BSecond, FormPage::Form1095BContinuation,
    FormPage::Form1094CFirst,  FormPage::Form1094CSecond,
    FormPage::Form1094CThird,  FormPage::Form1095CFirst,
    FormPage::Form1095CSecond, FormPage::Form1095CThird,
    FormPage::Form1095CFourth,
};

struct FormBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Line weights in thousandths of an inch.
inline constexpr int kThinRule = 7;
inline constexpr int kHeavyRule = 22;

struct FormRule {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int weight = kThinRule;
};

// A filled area; grey 0 is black, 255 white.
struct FormFill {
    FormBox box;
    int grey = 0;
};

enum class CaptionAlign { Left, Centre, Right };

// A caption's x is its left edge, centre or right edge as `align` says, its
// y the top of its first line. Lines are separated by "\n".
struct FormCaption {
    int x = 0;
    int y = 0;
    int size = 65; // tenths of a point
    bool bold = false;
    CaptionAlign align = CaptionAlign::Left;
    bool inverse = false; // white, on a black fill
    std::string text;
};

struct FormDrawing {
    std::vector<FormFill> fills;
    std::vector<FormRule> rules;
    std::vector<FormBox> cells;      // the boxes text entries are printed into
    std::vector<FormBox> checkBoxes; // the boxes an "X" is printed into
    std::vector<FormBox> frames;     // outlined boxes that hold only captions
    std::vector<FormCaption> captions;
};

// The drawing of one page, built once.
const FormDrawing& FormDrawingOf(FormPage page);

// Captions are set in the report font's face, sized in drawing units.
QString FormFontFamily(const QPaintDevice& device);
QFont FormCaptionFont(const QString& family, const FormCaption& caption);
// The area a caption covers, in drawing units.
QRectF FormCaptionRect(const QString& family, const FormCaption& caption);

// The pages of each form family, in their own files.
FormDrawing Draw1094B();
FormDrawing Draw1095BFirstPage();
FormDrawing Draw1095BSecondPage();
FormDrawing Draw1095BContinuationPage();
FormDrawing Draw1094CFirstPage();
FormDrawing Draw1094CSecondPage();
FormDrawing Draw1094CThirdPage();
FormDrawing Draw1095CFirstPage();
FormDrawing Draw1095CSecondPage();
FormDrawing Draw1095CThirdPage();
FormDrawing Draw1095CFourthPage();

} // namespace lw::forms
