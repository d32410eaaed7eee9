// The controls of a dialog: building them from the template, and reading and
// changing them by id.
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_internal.h"
#include "platform/ui/message_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <limits>

namespace lw::ui {

namespace {

// Splits a template's item text into one row per line. A null or empty text gives no rows, and a
// trailing newline gives a last empty row because empty parts are kept.
QStringList Items(const char* text)
{
    const QString all = QString::fromUtf8(text != nullptr ? text : "");
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

QString LinkMarkup(const QString& caption)
{
    // The caption is HTML-escaped, so characters such as '<' or '&' show as written. The link
    // itself goes nowhere; the plain caption is kept in kLinkProperty for GetText and SetText.
    return QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped());
}

// A one-line static that draws its text cut in the middle when it is too
// long for the control; text() stays the whole text.
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        // Draws the text elided in the middle to fit the contents width, with the label's
        // alignment and palette. Only the drawing is shortened; text() still returns the whole
        // text.
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
        style()->drawItemText(&painter, area, alignment(), palette(), isEnabled(), shown, foregroundRole());
    }
};

Qt::Alignment TextAlignment(unsigned controlStyle)
{
    // Centre wins when both centre and right bits are set. Every choice keeps the text at the top
    // of its place, as a static's text starts there.
    if ((controlStyle & style::kCenter) != 0) {
        return Qt::AlignHCenter | Qt::AlignTop;
    }
    if ((controlStyle & style::kRight) != 0) {
        return Qt::AlignRight | Qt::AlignTop;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Gives a control's role a colour while it is enabled; disabled, the role
// keeps the platform's own disabled colour, so that a disabled control never
// looks usable whatever was painted on it.
void SetEnabledBrush(QPalette& palette, QPalette::ColorRole role, const QBrush& brush, const QWidget* control)
{
    // Active and Inactive take the new brush, so the colour holds whether or not the window has
    // the focus.
    palette.setBrush(QPalette::Active, role, brush);
    palette.setBrush(QPalette::Inactive, role, brush);
    // The Disabled group is reset from the application palette for this kind of control, which
    // undoes any colour set earlier.
    palette.setBrush(QPalette::Disabled, role,
                     QApplication::palette(control).brush(QPalette::Disabled, role));
}

// A one-line edit that takes no typing has the window's background, as on
// the platform the layouts come from, so that it does not look like a box to
// type into.
void SetLineReadOnly(QLineEdit* edit, bool readOnly)
{
    // Only the Base role (the box's inside) changes. Turning read-only off restores the
    // application's Base brush rather than whatever the box had before.
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    SetEnabledBrush(
        palette, QPalette::Base,
        readOnly ? palette.brush(QPalette::Window) : QApplication::palette(edit).brush(QPalette::Base), edit);
    edit->setPalette(palette);
}

Qt::ScrollBarPolicy ScrollPolicy(unsigned controlStyle, unsigned bit)
{
    // A style bit set gives a scroll bar only when the content overflows; without the bit the bar
    // never shows.
    return (controlStyle & bit) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

// What holds a control's place in the client area, or inside the pane that
// holds it: the control itself, or the scroll area that GrowToText put it in.
QWidget* PlaceHolder(QWidget* control, const QWidget* client)
{
    // Walks up from the control until it finds the widget that sits directly in the client or in a
    // pane's inside. For a label that GrowToText put in a scroll area, the label's parent is the
    // area's viewport, so the area is returned.
    for (QWidget* at = control; at != nullptr; at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        // Pane insides are marked with kPaneInsideProperty when built, so a control inside a pane
        // is placed in the pane's own coordinates.
        if (parent == client || (parent != nullptr && parent->property(kPaneInsideProperty).isValid())) {
            return at;
        }
    }
    // A control not under the client at all is its own place holder.
    return control;
}

QWidget* FocusedWidget()
{
    // Tries the application's focus widget first.
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    // When no widget has the application focus, the modal window, or else the active window, is
    // asked for the widget it would give the focus to.
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
        window = QApplication::activeWindow();
    }
    return window != nullptr ? window->focusWidget() : nullptr;
}

// Where a sorted list places a new row: after every row that sorts before it
// or equal to it.
template <class Rows> int SortedRow(const Rows& rowText, int count, const QString& text)
{
    // A linear scan that steps past every row comparing less than or equal. Equal rows therefore
    // keep the order they were added in. Example: rows "A", "b" and the new text "a" give row 1,
    // since "A" sorts before "a".
    int row = 0;
    while (row < count && Dialog::CompareItems(rowText(row), text) <= 0) {
        ++row;
    }
    return row;
}

} // namespace

// --- building ----------------------------------------------------------------

QWidget* Dialog::BuildControl(const ControlTemplate& entry, QWidget* parent)
{
    // A null template text is treated as empty, like the Items helper treats it.
    const QString text = QString::fromUtf8(entry.text != nullptr ? entry.text : "");
    const unsigned controlStyle = entry.style;
    QWidget* control = nullptr;
    // Template places are in dialog units; all later geometry is in client pixels.
    QRect place = DluToPixels(QRect(entry.x, entry.y, entry.width, entry.height));
    switch (entry.kind) {
    case ControlKind::Static: {
        // A path-ellipsis static stays on one line and is elided by PathLabel; every other static
        // wraps at words.
        const bool path = (controlStyle & style::kPathEllipsis) != 0;
        auto* label = path ? new PathLabel(text, parent) : new QLabel(text, parent);
        // Plain text, so a caption that looks like markup shows as typed.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(!path);
        label->setAlignment(TextAlignment(controlStyle));
        control = label;
        break;
    }
    case ControlKind::Edit: {
        if ((controlStyle & style::kMultiLine) != 0) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setPlainText(text);
            // A multi-line edit uses QPlainTextEdit. Horizontal scrolling turns off wrapping, so
            // long lines scroll instead of folding.
            edit->setReadOnly((controlStyle & style::kReadOnly) != 0);
            edit->setVerticalScrollBarPolicy(ScrollPolicy(controlStyle, style::kVScroll));
            edit->setHorizontalScrollBarPolicy(ScrollPolicy(controlStyle, style::kHScroll));
            edit->setLineWrapMode((controlStyle & style::kHScroll) != 0 ? QPlainTextEdit::NoWrap
                                                                        : QPlainTextEdit::WidgetWidth);
            // Tab moves to the next control instead of inserting a tab character, as in the
            // dialog's other controls.
            edit->setTabChangesFocus(true);
            control = edit;
        } else {
            auto* edit = new QLineEdit(text, parent);
            // A single-line edit gets the read-only look (window background) as well as the
            // read-only flag.
            SetLineReadOnly(edit, (controlStyle & style::kReadOnly) != 0);
            if ((controlStyle & style::kPassword) != 0) {
                edit->setEchoMode(QLineEdit::Password);
            }
            control = edit;
        }
        // Every edit, single- or multi-line, gets an EditState. Edit(id) finds it there, and
        // limits and undo depend on it. lastText starts as the template's text.
        auto state = std::make_unique<EditState>();
        state->lastText = text;
        edits_[entry.id] = std::move(state);
        break;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // autoDefault lets a focused push button take Enter. The template's kDefault bit picks the
        // one that is default at the start.
        button->setAutoDefault(true);
        button->setDefault((controlStyle & style::kDefault) != 0);
        control = button;
        break;
    }
    case ControlKind::CheckBox:
        control = new QCheckBox(text, parent);
        break;
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        // Qt's own exclusivity would uncheck siblings by itself; here unchecking is left to the
        // group logic, and SetCheck can set any state.
        radio->setAutoExclusive(false); // its group keeps it exclusive
        control = radio;
        break;
    }
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(entry.kind == ControlKind::DropDownCombo);
        // NoInsert stops Enter in an editable combo from adding its text as a new row.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The sorted flag is kept on the widget because AddString reads it from there, not from
        // the template.
        combo->setProperty(kSortedProperty, (controlStyle & style::kSorted) != 0);
        control = combo;
        // The template's height includes the dropped list.
        place.setHeight(combo->sizeHint().height());
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setProperty(kSortedProperty, (controlStyle & style::kSorted) != 0);
        // Style bits are checked in order: no-selection wins over extended, which wins over
        // multiple. A plain list allows one selected row.
        if ((controlStyle & style::kNoSelection) != 0) {
            list->setSelectionMode(QAbstractItemView::NoSelection);
        } else if ((controlStyle & style::kExtendedSel) != 0) {
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        } else if ((controlStyle & style::kMultipleSel) != 0) {
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        } else {
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        }
        list->setHorizontalScrollBarPolicy(ScrollPolicy(controlStyle, style::kHScroll));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // ElideNone keeps long row text whole, so a horizontal scroll bar can reach it.
        list->setTextElideMode(Qt::ElideNone);
        // Uniform rows take their size from one row, which keeps long lists
        // fast but would size a horizontal scroll bar to that row's text.
        list->setUniformItemSizes((controlStyle & style::kHScroll) == 0);
        control = list;
        break;
    }
    case ControlKind::Tab:
        control = new QTabWidget(parent);
        break;
    case ControlKind::RichText: {
        auto* rich = new QTextEdit(parent);
        rich->setReadOnly(true);
        rich->setAcceptRichText(true);
        // The template text is set as plain text even though rich text is accepted.
        rich->setPlainText(text);
        rich->setVerticalScrollBarPolicy(ScrollPolicy(controlStyle, style::kVScroll));
        rich->setHorizontalScrollBarPolicy(ScrollPolicy(controlStyle, style::kHScroll));
        rich->setLineWrapMode((controlStyle & style::kHScroll) != 0 ? QTextEdit::NoWrap
                                                                    : QTextEdit::WidgetWidth);
        control = rich;
        break;
    }
    case ControlKind::Link: {
        auto* link = new QLabel(LinkMarkup(text), parent);
        // The plain caption is stored apart from the markup. GetText returns it, and SetText
        // rebuilds the markup from it.
        link->setProperty(kLinkProperty, text);
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The link takes the focus by Tab only, so a click on it does not move the focus.
        link->setFocusPolicy(Qt::TabFocus);
        control = link;
        break;
    }
    case ControlKind::GroupBox:
        control = new QGroupBox(text, parent);
        break;
    case ControlKind::Icon: {
        auto* icon = new QLabel(parent);
        // An icon control's template text holds the resource number. A text that is not a number
        // gives 0 from toInt. The picture is requested at the template size.
        icon->setPixmap(LoadIconResource(text.toInt(), place.size()));
        icon->setScaledContents(false);
        control = icon;
        break;
    }
    case ControlKind::Pane: {
        auto* pane = new QScrollArea(parent);
        pane->setFrameShape(QFrame::NoFrame);
        // The pane itself never takes the focus; Tab reaches the controls inside it.
        pane->setFocusPolicy(Qt::NoFocus); // the focus goes to the controls it holds
        pane->viewport()->setBackgroundRole(QPalette::Window);
        // The inside fills a larger pane and never gets smaller than the
        // pane's template place: a smaller pane scrolls.
        auto* inside = new QWidget;
        // The inside's minimum is the pane's template size, so a pane given less room scrolls
        // instead of squeezing its controls.
        inside->setMinimumSize(place.size());
        inside->setProperty(kPaneInsideProperty, true);
        pane->setWidget(inside);
        // A resizable widget lets the inside grow to fill a pane larger than its template.
        pane->setWidgetResizable(true);
        control = pane;
        break;
    }
    }
    // The icon resize below comes after this, so an icon's picture size overrides its template
    // size.
    control->setGeometry(place);
    // The kind check matters because statics are QLabels too, and they must keep their template
    // size.
    if (auto* icon = qobject_cast<QLabel*>(control); icon != nullptr && entry.kind == ControlKind::Icon) {
        // An icon control takes its picture's size.
        if (!icon->pixmap().isNull()) {
            icon->resize(icon->pixmap().deviceIndependentSize().toSize());
        }
    }
    if (entry.kind == ControlKind::GroupBox) {
        // Lowering keeps a frame behind controls that the template lists before it, so it does not
        // cover them.
        control->lower(); // under the controls it groups, whatever their order
    }
    if ((controlStyle & style::kHidden) != 0) {
        control->hide();
    }
    if ((controlStyle & style::kDisabled) != 0) {
        control->setEnabled(false);
    }
    if (entry.kind == ControlKind::DropDownList || entry.kind == ControlKind::DropDownCombo ||
        entry.kind == ControlKind::ListBox) {
        for (const QString& item : Items(entry.text)) {
            // AddString finds the control through controls_, so the entry must be registered
            // before each item is added. A sorted list then places each template item in order.
            controls_[entry.id] = control;
            AddString(entry.id, item);
        }
    }
    return control;
}

QRect Dialog::DluToPixels(const QRect& dlu) const
{
    // Converts with rounding to the nearest pixel. With baseX_ 6 and baseY_ 13, an x of 10 units
    // gives (60+2)/4 = 15 pixels, and a y of 8 units gives (104+4)/8 = 13 pixels.
    const auto x = [this](int units) { return (units * baseX_ + 2) / 4; };
    const auto y = [this](int units) { return (units * baseY_ + 4) / 8; };
    return QRect(x(dlu.x()), y(dlu.y()), x(dlu.width()), y(dlu.height()));
}

// --- controls by id ------------------------------------------------------------

QWidget* Dialog::Control(int id) const
{
    // Without a window every id answers null, even though controls_ may still hold entries from an
    // earlier run.
    if (!HasWindow()) {
        return nullptr;
    }
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second.data() : nullptr;
}

int Dialog::ControlId(const QWidget* widget) const
{
    // Starts at the widget and climbs its parents up to the client. A child widget inside a
    // control (a combo's line edit, a list's viewport) therefore maps to the control's id. At each
    // level every control is compared, so the cost is depth times control count.
    for (const QWidget* at = widget; at != nullptr && at != client_; at = at->parentWidget()) {
        for (const auto& [id, control] : controls_) {
            if (control == at) {
                return id;
            }
        }
    }
    return kNoId;
}

Dialog::EditState* Dialog::Edit(int id) const
{
    const auto found = edits_.find(id);
    // An EditState counts only while its control exists. ShowAsMessage erases the state, which
    // turns the box into a non-edit for SetText, Undo and limits.
    return found != edits_.end() && Control(id) != nullptr ? found->second.get() : nullptr;
}

QString Dialog::GetText(int id) const
{
    QWidget* control = Control(id);
    // Labels come first, and links answer with their stored plain caption rather than the markup.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QVariant link = label->property(kLinkProperty);
        return link.isValid() ? link.toString() : label->text();
    }
    // Message boxes are checked before plain edits, so MessageText reads their text rather than
    // the widget's own text.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control); plain != nullptr && IsMessageText(*plain)) {
        return MessageText(*plain);
    }
    if (qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QPlainTextEdit*>(control) != nullptr) {
        return EditWidgetText(control);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        return rich->toPlainText();
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        return group->title();
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // For a list this is the current (caret) row's text, whether or not that row is selected.
        // An unknown control or a missing id gives an empty string.
        return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
    }
    return {};
}

void Dialog::SetText(int id, const QString& text)
{
    QWidget* control = Control(id);
    // Edits take their own path: the text is set, the undo step and typing run are cleared, and
    // the change handler always runs, even when the text is unchanged.
    if (EditState* state = Edit(id)) {
        SetEditTextQuietly(control, text);
        state->lastText = text;
        state->canUndo = false;
        state->typingRun = false;
        RunHandler(changeHandlers_, id);
        return;
    }
    // Raising quiet_ marks the changes below as made by code, so the notification handlers do not
    // take them for user actions.
    ++quiet_;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // A link keeps its plain caption in the property and its escaped markup as the shown text.
        if (label->property(kLinkProperty).isValid()) {
            label->setProperty(kLinkProperty, text);
            label->setText(LinkMarkup(text));
        } else {
            label->setText(text);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo takes any text. A drop-down list only selects a row whose text
        // matches.
        combo->isEditable() ? combo->setEditText(text) : combo->setCurrentText(text);
    } else if (auto* message = qobject_cast<QPlainTextEdit*>(control)) {
        // A plain text edit that is neither an edit nor a message is left unchanged.
        if (IsMessageText(*message)) {
            SetMessageText(*message, text);
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    }
    --quiet_;
}

QString Dialog::Caption() const
{
    // Before the window exists, or after it is gone, the template's caption is returned.
    // SetCaption then does nothing.
    return HasWindow() ? window_->windowTitle() : QString::fromUtf8(template_.caption);
}

void Dialog::SetCaption(const QString& caption)
{
    if (HasWindow()) {
        window_->setWindowTitle(caption);
    }
}

bool Dialog::IsEnabled(int id) const
{
    QWidget* control = Control(id);
    return control != nullptr && control->isEnabled();
}

void Dialog::Enable(int id, bool enabled)
{
    if (QWidget* control = Control(id)) {
        control->setEnabled(enabled);
    }
}

bool Dialog::IsVisible(int id) const
{
    QWidget* control = Control(id);
    // isHidden reports only explicit hiding, so a control shown inside a hidden or not yet shown
    // window still counts as visible.
    return control != nullptr && !control->isHidden();
}

void Dialog::Show(int id, bool visible)
{
    if (QWidget* control = Control(id)) {
        control->setVisible(visible);
        // The place holder is shown or hidden too, so a label in a scroll area hides together with
        // its area.
        PlaceHolder(control, client_)->setVisible(visible);
    }
}

void Dialog::SetFocus(int id)
{
    if (QWidget* control = Control(id)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

int Dialog::GetFocusId() const
{
    // The focus is read from the top-level window, so a child page also sees focus that sits in
    // its owner's controls. ControlId then returns kNoId for any widget that is not this dialog's.
    return HasWindow() ? ControlId(window_->window()->focusWidget()) : kNoId;
}

int Dialog::GetCheck(int id) const
{
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    // Only 0 or 1 comes back: there is no third state, and a missing control or a non-button reads
    // 0.
    return button != nullptr && button->isChecked() ? 1 : 0;
}

void Dialog::SetCheck(int id, int checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        // Quiet, so setting a check mark from code runs no handler, as the header's rules say.
        ++quiet_;
        button->setChecked(checked != 0);
        --quiet_;
    }
}

// --- lists, combos and tabs ----------------------------------------------------

int Dialog::CompareItems(const QString& a, const QString& b)
{
    // Compares case-insensitively first, then exactly, so only identical texts compare equal.
    // Example: "Banana" and "banana" fold equal, then "B" (66) before "b" (98) puts "Banana"
    // first.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}

int Dialog::AddString(int id, const QString& text)
{
    QWidget* control = Control(id);
    const bool sorted = control != nullptr && control->property(kSortedProperty).toBool();
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // A sorted list searches for its row from the top; an unsorted one appends.
        const int row =
            sorted ? SortedRow([list](int at) { return list->item(at)->text(); }, list->count(), text)
                   : list->count();
        return InsertString(id, row, text);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int row = sorted
                            ? SortedRow([combo](int at) { return combo->itemText(at); }, combo->count(), text)
                            : combo->count();
        return InsertString(id, row, text);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // Tabs always append; they have no sorted style.
        return InsertString(id, tabs->count(), text);
    }
    // A control that holds no rows, or a missing id, gives -1.
    return -1;
}

int Dialog::AddStrings(int id, const QStringList& texts)
{
    QWidget* control = Control(id);
    auto* list = qobject_cast<QListWidget*>(control);
    const bool sorted = list != nullptr && control->property(kSortedProperty).toBool();
    // The fast path applies only to an empty sorted list box. Combos, tab controls and non-empty
    // sorted lists go one text at a time.
    if (sorted && list->count() == 0) {
        // Into an empty sorted list, each row added after its equals is the
        // texts in a stable sort: one step, where a search of the rows per text
        // would grow with the square of the rows.
        QStringList ordered = texts;
        // A stable sort keeps equal texts in their given order, just as SortedRow places each new
        // row after its equals. Example: "b", "A", "a" become "A", "a", "b".
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const QString& a, const QString& b) { return CompareItems(a, b) < 0; });
        ++quiet_;
        list->addItems(ordered);
        --quiet_;
        // Gives 0, the top row of the refilled list, or -1 when nothing was added.
        return texts.isEmpty() ? -1 : 0;
    }
    if (list == nullptr || sorted) {
        int first = -1;
        for (const QString& text : texts) {
            const int row = AddString(id, text);
            // Keeps the row AddString reported for the first text; later texts do not change it.
            first = first < 0 ? row : first;
        }
        return first;
    }
    // A long list is filled in one step rather than one insert per row.
    const int first = list->count();
    ++quiet_;
    list->addItems(texts);
    --quiet_;
    return texts.isEmpty() ? -1 : first;
}

int Dialog::InsertString(int id, int row, const QString& text)
{
    QWidget* control = Control(id);
    ++quiet_;
    int at = -1;
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // A negative row or a row past the end appends. Example: with 3 rows, inserting at row 9
        // goes to row 3.
        at = row < 0 || row > list->count() ? list->count() : row;
        list->insertItem(at, text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        at = row < 0 || row > combo->count() ? combo->count() : row;
        combo->insertItem(at, text);
        // Qt selects the first item put into an empty drop-down list. Clearing it keeps the list
        // without a selection until code or the user picks one.
        if (!combo->isEditable() && combo->currentIndex() >= 0 && combo->count() == 1) {
            combo->setCurrentIndex(-1); // a new list starts without a selection
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        at = row < 0 || row > tabs->count() ? tabs->count() : row;
        // Each tab gets an empty page widget; the dialog's pages live elsewhere. DeleteString
        // frees it.
        tabs->insertTab(at, new QWidget(), text);
    }
    --quiet_;
    return at;
}

void Dialog::DeleteString(int id, int row)
{
    QWidget* control = Control(id);
    ++quiet_;
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // takeItem gives null for a row out of range, and deleting null does nothing.
        delete list->takeItem(row);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->removeItem(row);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        QWidget* page = tabs->widget(row);
        // removeTab leaves the page alive, so it is deleted here.
        tabs->removeTab(row);
        delete page;
    }
    --quiet_;
}

void Dialog::ResetContent(int id)
{
    QWidget* control = Control(id);
    ++quiet_;
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Tab controls are not cleared by ResetContent.
        list->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->clear();
    }
    --quiet_;
}

int Dialog::GetCount(int id) const
{
    QWidget* control = Control(id);
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        return list->count();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->count();
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        return tabs->count();
    }
    // -1 tells a control without rows from an empty list, which gives 0.
    return -1;
}

QString Dialog::GetItemText(int id, int row) const
{
    QWidget* control = Control(id);
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        return list->item(row) != nullptr ? list->item(row)->text() : QString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->itemText(row);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        return tabs->tabText(row);
    }
    return {};
}

void Dialog::SetItemData(int id, int row, qint64 data)
{
    QWidget* control = Control(id);
    if (auto* list = qobject_cast<QListWidget*>(control); list != nullptr && list->item(row) != nullptr) {
        list->item(row)->setData(Qt::UserRole, data);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setItemData(row, data, Qt::UserRole);
    }
}

qint64 Dialog::GetItemData(int id, int row) const
{
    QWidget* control = Control(id);
    if (auto* list = qobject_cast<QListWidget*>(control); list != nullptr && list->item(row) != nullptr) {
        return list->item(row)->data(Qt::UserRole).toLongLong();
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->itemData(row, Qt::UserRole).toLongLong();
    }
    return 0;
}

int Dialog::FindStringExact(int id, const QString& text) const
{
    const int count = GetCount(id);
    for (int row = 0; row < count; ++row) {
        // The match ignores case and returns the first such row. Example: searching "APPLE" finds
        // a row "apple". Each row's text is fetched by index, so a long list costs one lookup per
        // row.
        if (GetItemText(id, row).compare(text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

int Dialog::GetCurSel(int id) const
{
    QWidget* control = Control(id);
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Multi-selection lists have no single selected row, so their caret row is returned, as
        // the header says. It may be a row that is not selected.
        if (list->selectionMode() == QAbstractItemView::ExtendedSelection ||
            list->selectionMode() == QAbstractItemView::MultiSelection) {
            return list->currentRow();
        }
        const auto selected = list->selectedItems();
        // A single-selection list answers its selected row, or -1 when none is selected, even if
        // the caret rests on a row.
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->currentIndex();
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        return tabs->currentIndex();
    }
    return -1;
}

void Dialog::SetCurSel(int id, int row)
{
    QWidget* control = Control(id);
    ++quiet_;
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Clearing first means a row of -1 or out of range leaves no row selected.
        list->clearSelection();
        if (row >= 0 && row < list->count()) {
            list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A row at or past the end gives -1, no selection. A negative row passes through as given.
        combo->setCurrentIndex(row < combo->count() ? row : -1);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        tabs->setCurrentIndex(row);
    }
    --quiet_;
}

std::vector<int> Dialog::GetSelItems(int id) const
{
    std::vector<int> rows;
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        // The rows of the selected indexes, without finding each one's item.
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        rows.reserve(static_cast<std::size_t>(selected.size()));
        for (const QModelIndex& index : selected) {
            rows.push_back(index.row());
        }
        // Qt gives the rows of one range of rows in order, and a selection of
        // one range (all rows, a refill's highlight) needs no sort.
        if (!std::is_sorted(rows.begin(), rows.end())) {
            std::sort(rows.begin(), rows.end());
        }
    }
    return rows;
}

int Dialog::GetSelCount(int id) const
{
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        return static_cast<int>(list->selectionModel()->selectedIndexes().size());
    }
    return 0;
}

void Dialog::SetSel(int id, int row, bool selected)
{
    auto* list = qobject_cast<QListWidget*>(Control(id));
    if (list == nullptr) {
        return;
    }
    ++quiet_;
    if (row < 0) {
        // Row -1 acts on every row, as SetSel's declaration says. Any other row with no item is
        // passed over.
        selected ? list->selectAll() : list->clearSelection();
    } else if (QListWidgetItem* item = list->item(row)) {
        item->setSelected(selected);
    }
    --quiet_;
}

void Dialog::SetSelItems(int id, const std::vector<int>& rows)
{
    auto* list = qobject_cast<QListWidget*>(Control(id));
    if (list == nullptr || rows.empty()) {
        return;
    }
    // Sorting and removing repeats make runs of consecutive rows easy to find.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const QAbstractItemModel* model = list->model();
    QItemSelection runs;
    for (std::size_t at = 0; at < sorted.size();) {
        std::size_t end = at + 1;
        // Extends the run while each row is one more than the previous one.
        while (end < sorted.size() && sorted[end] == sorted[end - 1] + 1) {
            ++end;
        }
        const int first = sorted[at];
        const int last = sorted[end - 1];
        at = end;
        // A run lying wholly outside the rows is dropped. One that straddles an end is clamped
        // below. Example: rows {-2, 3, 4, 5, 7, 100} with 10 rows give the ranges 3–5 and 7; -2
        // and 100 are dropped.
        if (last < 0 || first >= list->count()) {
            continue;
        }
        runs.append(QItemSelectionRange(model->index(std::max(first, 0), 0),
                                        model->index(std::min(last, list->count() - 1), 0)));
    }
    ++quiet_;
    // Select adds to the existing selection without clearing it, and does not move the current
    // index, so the caret stays where it was.
    list->selectionModel()->select(runs, QItemSelectionModel::Select);
    --quiet_;
}

int Dialog::GetCaretIndex(int id) const
{
    auto* list = qobject_cast<QListWidget*>(Control(id));
    return list != nullptr ? list->currentRow() : -1;
}

void Dialog::SetCaretIndex(int id, int row)
{
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        ++quiet_;
        // NoUpdate moves the caret alone and leaves the selection as it was.
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        --quiet_;
    }
}

// --- edits ---------------------------------------------------------------------

void Dialog::LimitText(int id, int maxCharacters)
{
    if (EditState* state = Edit(id)) {
        // A negative limit counts as 0, which LimitText's declaration says removes the limit.
        state->limit = std::max(0, maxCharacters);
        // Each call clears any keep-whole or fitting setup, so the last limit call decides how the
        // box behaves.
        state->cutPastLimit = true;
        state->length = nullptr;
        state->counted.clear();
        state->fit = nullptr;
        state->told.clear();
    }
}

void Dialog::LimitTextFitting(int id, int maxCharacters, std::function<QString(const QString&)> fit,
                              const QString& told)
{
    // LimitText must run first: it clears the fit and told settings, which are set again just
    // after.
    LimitText(id, maxCharacters);
    if (EditState* state = Edit(id)) {
        state->fit = std::move(fit);
        state->told = told;
    }
}

void Dialog::LimitTextKeepingWhole(int id, int maxCharacters, std::function<qsizetype(const QString&)> length,
                                   const QString& counted)
{
    if (EditState* state = Edit(id)) {
        state->limit = std::max(0, maxCharacters);
        // The keep-whole variant does not cut text; a given length function and its wording
        // replace the plain character count.
        state->cutPastLimit = false;
        state->length = std::move(length);
        state->counted = counted;
        state->fit = nullptr;
        state->told.clear();
    }
}

bool Dialog::CanUndo(int id) const
{
    const EditState* state = Edit(id);
    return state != nullptr && state->canUndo;
}

void Dialog::Undo(int id)
{
    EditState* state = Edit(id);
    if (state == nullptr || !state->canUndo) {
        return;
    }
    QWidget* edit = Control(id);
    // The text before undoing becomes the next undo text. Example: "a" typed on to "ab"; Undo
    // shows "a" and stores "ab"; a second Undo shows "ab" again. canUndo stays true.
    const QString before = EditWidgetText(edit);
    SetEditTextQuietly(edit, state->undoText);
    state->lastText = state->undoText;
    state->undoText = before; // a second undo brings the text back
    // Ends the run of typing. The change handler then runs as for text set from code.
    state->typingRun = false;
    RunHandler(changeHandlers_, id);
}

void Dialog::SetReadOnly(int id, bool readOnly)
{
    QWidget* control = Control(id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        // Single-line edits also switch background; multi-line edits only change the flag.
        SetLineReadOnly(line, readOnly);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        text->setReadOnly(readOnly);
    }
}

bool Dialog::EditFocused(EditAction action)
{
    QWidget* focus = FocusedWidget();
    if (focus == nullptr) {
        return false;
    }
    // Undo goes through the dialog's own one-level undo, not the widget's. The return is true
    // whenever some widget has the focus, even one that is not an edit.
    if (action == EditAction::Undo) {
        Dialog* dialog = FromWidget(focus);
        const int id = dialog != nullptr ? dialog->ControlId(focus) : kNoId;
        if (dialog != nullptr && dialog->Edit(id) != nullptr) {
            dialog->Undo(id);
        }
        return true;
    }
    auto* line = qobject_cast<QLineEdit*>(focus);
    auto* text = qobject_cast<QPlainTextEdit*>(focus);
    switch (action) {
    case EditAction::Cut:
        // Both branches of each conditional are void, so the expression does nothing for focus
        // widgets that are not edits.
        line != nullptr ? line->cut() : text != nullptr ? text->cut() : void();
        break;
    case EditAction::Copy:
        line != nullptr ? line->copy() : text != nullptr ? text->copy() : void();
        break;
    case EditAction::Paste:
        line != nullptr ? line->paste() : text != nullptr ? text->paste() : void();
        break;
    case EditAction::Undo:
        break;
    }
    return true;
}

QString EditWidgetText(const QWidget* edit)
{
    // A free helper shared by both edit kinds. Any other widget reads as empty.
    if (auto* line = qobject_cast<const QLineEdit*>(edit)) {
        return line->text();
    }
    if (auto* text = qobject_cast<const QPlainTextEdit*>(edit)) {
        return text->toPlainText();
    }
    return {};
}

void SetEditWidgetText(QWidget* edit, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) {
        plain->setPlainText(text);
    }
}

int EditCursor(const QWidget* edit)
{
    if (auto* line = qobject_cast<const QLineEdit*>(edit)) {
        return line->cursorPosition();
    }
    if (auto* text = qobject_cast<const QPlainTextEdit*>(edit)) {
        return text->textCursor().position();
    }
    return 0;
}

void SetEditCursor(QWidget* edit, int position)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->setCursorPosition(position);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(edit)) {
        QTextCursor cursor = text->textCursor();
        // The position is clamped to the text's length before it is set. Example: a position of 50
        // in a 10-character text puts the cursor at 10.
        cursor.setPosition(std::clamp(position, 0, static_cast<int>(text->toPlainText().size())));
        text->setTextCursor(cursor);
    }
}

// --- looks and places ------------------------------------------------------------

void Dialog::SetControlFont(int id, const QFont& font)
{
    if (QWidget* control = Control(id)) {
        control->setFont(font);
    }
}

void Dialog::SetTextColor(int id, const QColor& color)
{
    if (QWidget* control = Control(id)) {
        QPalette palette = control->palette();
        // WindowText covers statics, Text covers edits and lists, and ButtonText covers buttons.
        // While disabled, each role keeps the platform's own colour.
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            SetEnabledBrush(palette, role, color, control);
        }
        control->setPalette(palette);
    }
}

void Dialog::SetBackgroundColor(int id, const QColor& color)
{
    if (QWidget* control = Control(id)) {
        QPalette palette = control->palette();
        // setColor without a group sets every group, disabled included. autoFillBackground is
        // needed for widgets, such as labels, that paint no background of their own.
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::Window, color);
        control->setPalette(palette);
        control->setAutoFillBackground(true);
    }
}

void Dialog::SetTextSelectable(int id)
{
    auto* label = qobject_cast<QLabel*>(Control(id));
    // Only plain statics are converted. A link, or a control already converted (no longer a
    // QLabel), is left alone, so a second call does nothing.
    if (label == nullptr || label->property(kLinkProperty).isValid()) {
        return;
    }
    // A label wraps only between words: an address longer than its line runs
    // off the edge, and what the mouse can select of it is cut. A read-only
    // text box in its place wraps such a word anywhere, and a selection is
    // copied as it stands, without the breaks of the wrapping.
    auto* box = new QPlainTextEdit(label->parentWidget());
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click gives it the focus for Ctrl+C; Tab stays with the buttons.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setTabChangesFocus(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFont(label->font());
    QPalette palette = label->palette();
    // Base takes the window colour so the box looks like the static it replaces.
    palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
    box->setPalette(palette);
    box->setGeometry(label->geometry());
    QTextDocument* document = box->document();
    // A zero document margin puts the first line where the label's text began.
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    // Only the label's horizontal alignment carries over; a text document has no vertical
    // alignment.
    option.setAlignment(label->alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    SetMessageText(*box, label->text());
    box->setVisible(!label->isHidden());
    // The id is repointed before the label is deleted, so GetText and the rest address the box,
    // which the message path reads and writes.
    controls_[id] = box;
    delete label;
}

void Dialog::ShowAsMessage(int id)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(Control(id));
    // Only a read-only multi-line edit qualifies; anything else is left unchanged.
    if (edit == nullptr || !edit->isReadOnly()) {
        return;
    }
    // The box keeps the text already set: a text of thousands of lines is
    // not set a second time. Its text reads back as the edit shows it, each
    // line break one "\n" whatever the caller's breaks.
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowAsMessageText(*edit);
    // With the EditState gone, SetText treats the box as a message: it runs no change handler and
    // has no undo or limits.
    edits_.erase(id);
}

void Dialog::SetIcon(int id, const QPixmap& picture)
{
    if (auto* label = qobject_cast<QLabel*>(Control(id))) {
        label->setPixmap(picture);
        if (!picture.isNull()) {
            // A null picture leaves the control's size unchanged. deviceIndependentSize divides
            // the pixel size by the device pixel ratio.
            label->resize(picture.deviceIndependentSize().toSize());
        }
    }
}

void Dialog::MoveControl(int id, const QRect& pixels)
{
    if (QWidget* control = Control(id)) {
        // Moves the place holder, so a label inside a scroll area moves with its area.
        PlaceHolder(control, client_)->setGeometry(pixels);
    }
}

QRect Dialog::ControlRect(int id) const
{
    QWidget* control = Control(id);
    return control != nullptr ? PlaceHolder(control, client_)->geometry() : QRect();
}

int Dialog::GrowToText(int id)
{
    QWidget* control = Control(id);
    auto* label = qobject_cast<QLabel*>(control);
    auto* box = qobject_cast<QPlainTextEdit*>(control);
    if (box != nullptr && !IsMessageText(*box)) {
        box = nullptr;
    }
    if (control == nullptr || (label == nullptr && box == nullptr) ||
        (label != nullptr && !label->wordWrap()) || PlaceHolder(control, client_) != control) {
        return 0;
    }
    const QRect place = control->geometry();
    const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
    // Rebuilds the whole window size from the client, adding the menu bar and the standard frame,
    // to compare with the screen's room.
    const QSize window(client_->width() + kFrameWidth, client_->height() + menuHeight + kFrameHeight);
    const QSize screen = ScreenRoom();
    // The most the text can have: its place and the room the screen has left.
    // A text box lays its text out no further than that.
    const int most = screen.isValid() ? place.height() + std::max(0, screen.height() - window.height())
                                      : std::numeric_limits<int>::max();
    const int needed =
        label != nullptr ? label->heightForWidth(place.width()) : MessageHeight(*box, place.width(), most);
    if (needed <= place.height()) {
        return 0;
    }
    // Example: needed 600 and most 340 give a growth of 300. The window becomes 800 tall and the
    // text scrolls.
    const int growth = std::min(needed, most) - place.height();
    for (QObject* child : client_->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Only controls whose top lies below the grown control move. bottom() is top plus height
        // minus one, so a control starting right under it moves too.
        if (widget != nullptr && widget != control && widget->y() > place.bottom()) {
            widget->move(widget->x(), widget->y() + growth);
        }
    }
    control->resize(place.width(), place.height() + growth);
    // SetWindowSize takes the frame off again and adds the menu height, so the client grows by
    // exactly the growth.
    SetWindowSize(window.width(), window.height() - menuHeight + growth);
    // A text box scrolls by itself, the question it ends with held in view
    // under it; a label goes into a scroll area.
    if (box != nullptr && needed > most) {
        KeepQuestionInView(*box);
    }
    // After the resize the label is as tall as it may be, so this holds only when the text needed
    // more room than the screen gave.
    if (label != nullptr && needed > label->height()) {
        auto* area = new QScrollArea(client_);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setWidgetResizable(true);
        area->setGeometry(label->geometry());
        area->setVisible(!label->isHidden());
        // Reparenting moves the label into the area. PlaceHolder then finds the area for Show,
        // MoveControl and ControlRect.
        area->setWidget(label); // the label keeps its id and its text
    }
    return growth;
}

void Dialog::SetDefaultButton(int id)
{
    for (const auto& [otherId, control] : controls_) {
        if (auto* button = qobject_cast<QPushButton*>(control.data())) {
            // Every other push button loses default. An id that is not a push button leaves none
            // default.
            button->setDefault(otherId == id);
        }
    }
}

int Dialog::GetDefaultButton() const
{
    // Controls are searched in ascending id order, so the lowest default id wins.
    for (const auto& [id, control] : controls_) {
        auto* button = qobject_cast<QPushButton*>(control.data());
        if (button != nullptr && button->isDefault()) {
            return id;
        }
    }
    return kNoId;
}

void Dialog::SetWindowSize(int width, int height)
{
    if (!HasWindow()) {
        return;
    }
    const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
    // The arguments are whole-window sizes. Example: 316 by 239 gives a 300 by 200 client, set
    // below the menu bar.
    const QSize client(std::max(0, width - kFrameWidth), std::max(0, height - kFrameHeight));
    client_->setGeometry(0, menuHeight, client.width(), client.height());
    if (menuBar_) {
        menuBar_->setGeometry(0, 0, client.width(), menuHeight);
    }
    const QSize size(client.width(), client.height() + menuHeight);
    // A top-level window without the sizing style gets a fixed size, so the user cannot resize it.
    // Child pages and sizable windows are only resized.
    if ((template_.windowStyle & window_style::kSizing) != 0 || !window_->isWindow()) {
        window_->resize(size);
    } else {
        window_->setFixedSize(size);
    }
}

QSize Dialog::ClientSize() const
{
    return client_ ? client_->size() : QSize();
}

void Dialog::MoveWindow(const QRect& pixels)
{
    if (HasWindow()) {
        window_->setGeometry(pixels);
        // The client fills the place, and never gets smaller than its
        // template: a page given a smaller place scrolls only as far as its
        // controls need, however large a place it had before.
        QSize natural = DluToPixels(QRect(0, 0, template_.width, template_.height)).size();
        QSize fill = pixels.size();
        if (auto* area = qobject_cast<QScrollArea*>(window_.data());
            area != nullptr && (!bands_.empty() || !widthTexts_.empty())) {
            const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
            // When the content is taller than the place, the vertical scroll bar's width is taken
            // from the width the page arranges for.
            const int width = natural.height() > fill.height() ? fill.width() - bar : fill.width();
            natural = ArrangePage(width);
            // Wrapped, the page may need the vertical scroll bar it did not
            // need before, which takes its width from the page.
            if (natural.width() > width || (width == fill.width() && natural.height() > fill.height())) {
                // Arranging again after a page wraps catches a page that now needs the scroll bar
                // it was not given room for.
                natural = ArrangePage(fill.width() - bar);
            }
        }
        if (auto* area = qobject_cast<QScrollArea*>(window_.data())) {
            // A scroll bar one way takes its room from the other.
            const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
            // Example: natural 400 by 300 and fill 350 by 250 with 16-pixel bars: the height
            // overflows, so the width becomes 334; the width overflows, so the height becomes 234;
            // the client is then 400 by 300.
            if (natural.height() > fill.height()) {
                fill.rwidth() -= bar;
            }
            if (natural.width() > fill.width()) {
                fill.rheight() -= bar;
            }
        }
        client_->resize(std::max(natural.width(), fill.width()), std::max(natural.height(), fill.height()));
    }
}

// --- menus and accelerators --------------------------------------------------------

void Dialog::SetMenu(const std::vector<MenuItem>& items)
{
    // Child pages and windows not yet built get no menu.
    if (!HasWindow() || !window_->isWindow()) {
        return;
    }
    // A second call replaces the whole bar and forgets the old commands.
    delete menuBar_.data();
    menuActions_.clear();
    menuBar_ = new QMenuBar(window_);
    // The lambda is a std::function so it can call itself for submenus.
    const std::function<void(QWidget*, const std::vector<MenuItem>&)> add =
        [this, &add](QWidget* menu, const std::vector<MenuItem>& entries) {
            for (const MenuItem& entry : entries) {
                const QString caption = QString::fromUtf8(entry.caption != nullptr ? entry.caption : "");
                if (!entry.items.empty()) {
                    auto* popup = new QMenu(caption, menu);
                    menu->addAction(popup->menuAction());
                    add(popup, entry.items);
                } else if (entry.command == 0) {
                    auto* separator = new QAction(menu);
                    separator->setSeparator(true);
                    menu->addAction(separator);
                } else {
                    auto* action = new QAction(caption, menu);
                    const int command = entry.command;
                    QObject::connect(action, &QAction::triggered, action,
                                     [this, command] { SendCommand(command); });
                    menu->addAction(action);
                    menuActions_[command] = action;
                }
            }
        };
    add(menuBar_, items);
    menuBar_->show();
    const QSize client = client_->size();
    // The client keeps its size and the window grows by the menu bar's height, because
    // SetWindowSize adds it back.
    SetWindowSize(client.width() + kFrameWidth, client.height() + kFrameHeight);
}

QAction* Dialog::MenuAction(int command) const
{
    const auto found = menuActions_.find(command);
    // Checking the bar keeps recorded actions unused once the bar is gone with its window.
    return found != menuActions_.end() && menuBar_ ? found->second : nullptr;
}

void Dialog::EnableMenuItem(int command, bool enabled)
{
    if (QAction* action = MenuAction(command)) {
        action->setEnabled(enabled);
    }
}

void Dialog::CheckMenuItem(int command, bool checked)
{
    if (QAction* action = MenuAction(command)) {
        // Made checkable on first use, so a plain item becomes checkable only when code checks or
        // unchecks it.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool Dialog::IsMenuItemEnabled(int command) const
{
    QAction* action = MenuAction(command);
    return action != nullptr && action->isEnabled();
}

bool Dialog::IsMenuItemChecked(int command) const
{
    QAction* action = MenuAction(command);
    return action != nullptr && action->isChecked();
}

void Dialog::SetMenuItemTip(int command, const QString& tip)
{
    if (QAction* action = MenuAction(command)) {
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // QMenu hides action tooltips by default. The nearest menu holding the action is told to
        // show them, while a bar-level item leaves every menu as it is.
        for (QObject* owner = action->parent(); owner != nullptr; owner = owner->parent()) {
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->setToolTipsVisible(true);
                break;
            }
        }
    }
}

QString Dialog::MenuItemTip(int command) const
{
    QAction* action = MenuAction(command);
    // The status tip is read back; SetMenuItemTip sets it and the tooltip alike.
    return action != nullptr ? action->statusTip() : QString();
}

void Dialog::LoadAccelerators(const std::vector<Accelerator>& table)
{
    // The table is copied and replaces any earlier one.
    accelerators_ = table;
}

bool Dialog::TranslateAccelerator(const QKeyEvent& key)
{
    // The keypad modifier is dropped, so a keypad digit matches the same digit in the table.
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key()));
    for (const Accelerator& accelerator : accelerators_) {
        // The first matching entry wins. True is returned even when the command found no handler.
        if (accelerator.keys == pressed) {
            SendCommand(accelerator.command);
            return true;
        }
    }
    return false;
}

namespace {

// Offers the list's left-button presses to a handler before the list sees them.
class RowPressFilter : public QObject {
public:
    // Parented to the list so it is destroyed with the list. The viewport is kept only for
    // comparison.
    RowPressFilter(QListWidget& list, std::function<bool(int)> pressed)
        : QObject(&list), list_(list), viewport_(list.viewport()), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport is compared as it was: the list may be half destroyed
        // while its children still send events.
        if (watched == viewport_ &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int row = list_.indexAt(mouse->position().toPoint()).row();
            // Presses on empty space (row -1) and buttons other than the left one always pass
            // through to the list.
            if (mouse->button() == Qt::LeftButton && row >= 0 && pressed_(row)) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget& list_;
    const QObject* viewport_;
    std::function<bool(int)> pressed_;
};

} // namespace

void Dialog::WatchRowPresses(int id, std::function<bool(int row)> pressed)
{
    if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
        // Does nothing before the list exists or for another kind of control. Each call adds one
        // more filter, and each filter offers every press to its own handler.
        list->viewport()->installEventFilter(new RowPressFilter(*list, std::move(pressed)));
    }
}

} // namespace lw::ui
