#pragma once
// The tables a dialog is built from: its controls, its menu and its
// accelerator keys. Positions and sizes of controls are in dialog units, which
// the dialog turns into pixels from the metrics of its own font.

#include <QKeyCombination>
#include <vector>

namespace lw::ui {

enum class ControlKind {
    Static,        // text; wraps inside its rectangle
    Edit,          // single-line unless style::kMultiLine
    PushButton,    // style::kDefault makes it the default button
    CheckBox,      // toggles itself when clicked
    RadioButton,   // a run of radio buttons forms one exclusive group
    DropDownList,  // combo box without an edit field; height is the dropped list's
    DropDownCombo, // combo box with an edit field
    ListBox,       // single selection unless style::kExtendedSel, kMultipleSel or kNoSelection
    Tab,           // tab strip; pages are child dialogs placed by their owner
    RichText,      // read-only formatted text
    Link,          // clickable text that sends its command
    GroupBox,      // frame with a title, drawn under the controls it groups
    Icon,          // picture; the text names the icon resource ("260")
    Pane,          // area without a frame that holds the controls after it whose top-left corner lies
                   // inside it; they scroll when the area is made smaller than they need
};

// Control style bits, combined with |.
namespace style {
inline constexpr unsigned kDefault = 1u << 0;
inline constexpr unsigned kMultiLine = 1u << 1;
inline constexpr unsigned kReadOnly = 1u << 2;
inline constexpr unsigned kPassword = 1u << 3;
inline constexpr unsigned kVScroll = 1u << 4;
inline constexpr unsigned kHScroll = 1u << 5;
inline constexpr unsigned kBorder = 1u << 6;
inline constexpr unsigned kSorted = 1u << 7;
inline constexpr unsigned kExtendedSel = 1u << 8;
inline constexpr unsigned kNoSelection = 1u << 9;
inline constexpr unsigned kCenter = 1u << 10;
inline constexpr unsigned kRight = 1u << 11;
inline constexpr unsigned kHidden = 1u << 12;
inline constexpr unsigned kDisabled = 1u << 13;
inline constexpr unsigned kGroup = 1u << 14;       // starts a new radio-button group
inline constexpr unsigned kMultipleSel = 1u << 15; // list box: each click toggles its row
// Static on one line: a text too long for its place is shown cut in the
// middle, so that a path keeps its file name; the control's text stays whole.
inline constexpr unsigned kPathEllipsis = 1u << 16;
} // namespace style

// Window style bits of a dialog template.
namespace window_style {
inline constexpr unsigned kSysMenu = 1u << 0; // close box
inline constexpr unsigned kSizing = 1u << 1;  // resizable
inline constexpr unsigned kMinMax = 1u << 2;  // minimise and maximise boxes
inline constexpr unsigned kNoCaption = 1u << 3;
} // namespace window_style

// Control id of statics and pictures that nothing addresses.
inline constexpr int kNoId = -1;

struct ControlTemplate {
    int id;
    ControlKind kind;
    // Caption; for list and combo boxes the items, separated by '\n'; for an
    // icon the icon resource number.
    const char* text;
    int x, y, width, height;
    unsigned style = 0;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int width, height;
    std::vector<ControlTemplate> controls;
    unsigned windowStyle = window_style::kSysMenu;
    const char* fontFace = "MS Shell Dlg";
    int fontPoints = 8;
};

// A menu item: a command (id > 0), a separator (id 0 and no items) or a popup
// (items not empty). The caption may carry a shortcut text after a tab.
struct MenuItem {
    const char* caption;
    int command = 0;
    std::vector<MenuItem> items = {};
};

struct Accelerator {
    QKeyCombination keys;
    int command;
};

} // namespace lw::ui
