#include "app/common/editor_page.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace lw {

bool IsEnterKey(const QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

EditorPage::EditorPage(const lw::ui::DialogTemplate& dialogTemplate,
                       const std::vector<lw::ui::Accelerator>& accelerators)
    : Dialog(dialogTemplate), accelerators_(accelerators)
{
}

bool EditorPage::OnInitDialog()
{
    LoadAccelerators(accelerators_);
    return true;
}

bool IsAcceleratorKey(const QKeyEvent& key, const std::vector<lw::ui::Accelerator>& table)
{
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key()));
    return std::any_of(table.begin(), table.end(), [pressed](const lw::ui::Accelerator& accelerator) {
        return accelerator.keys == pressed;
    });
}

bool EditorPage::PreTranslateKey(QKeyEvent& key)
{
    if (IsEnterKey(key)) {
        EnterPressed();
        return true;
    }
    if (IsAcceleratorKey(key, accelerators_)) {
        Dialog::EditFocused(lw::ui::EditAction::Undo);
        return true;
    }
    return OtherKey(key);
}

bool EditorPage::OtherKey(QKeyEvent&)
{
    return false;
}

QFont EditorPage::EditFont()
{
    return lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
}

namespace {

constexpr const char* kFailedProperty = "lwFailedCheck";
constexpr const char* kPlainBaseProperty = "lwPlainBase";

// Whether a box shows no value: an edit without text, a list that shows no
// entry or its "None".
bool ShowsNothing(const QWidget& box)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&box)) {
        return edit->text().isEmpty();
    }
    const auto* list = qobject_cast<const QComboBox*>(&box);
    return list != nullptr &&
           (list->currentText().isEmpty() || list->currentText() == QStringLiteral("None"));
}

// Tints the background of a failed box while it shows no value, and gives
// back the background it had once it holds one or passes. Disabled, it keeps
// the platform's own colours. A drop-down list draws its face as a button.
void ShowEmptyFailure(QWidget& box)
{
    const bool tinted = box.property(kFailedProperty).toBool() && ShowsNothing(box);
    const QVariant plain = box.property(kPlainBaseProperty);
    if (tinted == plain.isValid()) {
        return;
    }
    const QPalette::ColorRole role =
        qobject_cast<QComboBox*>(&box) != nullptr ? QPalette::Button : QPalette::Base;
    QPalette palette = box.palette();
    if (tinted) {
        box.setProperty(kPlainBaseProperty, palette.color(QPalette::Active, role));
    } else {
        box.setProperty(kPlainBaseProperty, QVariant());
    }
    const QColor base = tinted ? kEmptyInvalidFieldColor : plain.value<QColor>();
    palette.setColor(QPalette::Active, role, base);
    palette.setColor(QPalette::Inactive, role, base);
    box.setPalette(palette);
}

} // namespace

void PaintFieldText(lw::ui::Dialog& dialog, int id, bool red, const QString& tip)
{
    dialog.SetTextColor(id, red ? kInvalidFieldColor : QApplication::palette().color(QPalette::Text));
    QWidget* box = dialog.Control(id);
    if (box != nullptr && (!red || !tip.isEmpty())) {
        box->setToolTip(red ? tip : QString());
    }
    auto* edit = qobject_cast<QLineEdit*>(box);
    auto* list = qobject_cast<QComboBox*>(box);
    if (edit == nullptr && list == nullptr) {
        return;
    }
    if (!box->property(kFailedProperty).isValid()) {
        if (edit != nullptr) {
            QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { ShowEmptyFailure(*edit); });
        } else {
            QObject::connect(list, &QComboBox::currentTextChanged, list, [list] { ShowEmptyFailure(*list); });
        }
    }
    box->setProperty(kFailedProperty, red);
    ShowEmptyFailure(*box);
}

void ShowStartOfTexts(lw::ui::Dialog& dialog)
{
    if (dialog.Window() == nullptr) {
        return;
    }
    for (QLineEdit* edit : dialog.Window()->findChildren<QLineEdit*>()) {
        edit->setCursorPosition(0);
    }
}

void EditorPage::PaintField(int id, bool red)
{
    PaintFieldText(*this, id, red);
}

void EditorPage::ShowStartOfTexts()
{
    lw::ShowStartOfTexts(*this);
}

EditorPage* CreateTabPages(QWidget* tabs, const std::vector<EditorPage*>& pages, int x, int y)
{
    auto* tabWidget = qobject_cast<QTabWidget*>(tabs);
    const int top = tabWidget != nullptr ? std::max(y, tabWidget->tabBar()->sizeHint().height()) : y;
    const QSize room(tabs->width() - x, tabs->height() - top);
    EditorPage* shown = nullptr;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        (*page)->DestroyWindow(); // left from an earlier run of the editor
        (*page)->Create(tabs);
        (*page)->MoveWindow(QRect(QPoint(x, top), room));
        if (shown != nullptr) {
            shown->Window()->hide();
        }
        (*page)->Window()->show();
        (*page)->Window()->raise();
        shown = *page;
    }
    return shown;
}

namespace {

// The place a control has in the frame's template, in pixels.
QRect TemplatePlace(const lw::ui::Dialog& frame, int id)
{
    for (const lw::ui::ControlTemplate& entry : frame.Template().controls) {
        if (entry.id == id) {
            return frame.DluToPixels(QRect(entry.x, entry.y, entry.width, entry.height));
        }
    }
    return {};
}

constexpr int kButtonGap = 6;
// The least of a page the window keeps in view when it is made smaller.
constexpr QSize kLeastPageRoom(240, 120);

// Where the editor's tab control and buttons go in a client of a given size:
// the tab control keeps its template's margins to the right and below; the
// buttons keep their template places unless one would fall off the right
// edge, and then stand in a row of their own under the header, at the tab
// control's left, the tab control moving down by the row.
struct EditorPlaces {
    lw::ui::Dialog& frame;
    int tabs;
    const std::vector<int>& buttons;

    QSize Natural() const
    {
        return frame.DluToPixels(QRect(0, 0, frame.Template().width, frame.Template().height)).size();
    }
    QRect TemplateTabs() const { return TemplatePlace(frame, tabs); }
    int RightMargin() const { return Natural().width() - TemplateTabs().right() - 1; }
    int BottomMargin() const { return Natural().height() - TemplateTabs().bottom() - 1; }

    bool ButtonsFallOff(int clientWidth) const
    {
        return std::any_of(buttons.begin(), buttons.end(), [&](int id) {
            return TemplatePlace(frame, id).right() >= clientWidth - RightMargin();
        });
    }
    // The height of the buttons' own row with the gap under it.
    int RowHeight() const
    {
        int height = 0;
        for (const int id : buttons) {
            height = std::max(height, TemplatePlace(frame, id).height());
        }
        return height + kButtonGap;
    }
    int RowWidth() const
    {
        int width = 0;
        for (const int id : buttons) {
            width += TemplatePlace(frame, id).width() + kButtonGap;
        }
        return width;
    }
    // The smallest client that still shows every button and some of a page.
    QSize Least() const
    {
        const QRect place = TemplateTabs();
        return {std::max(place.left() + RowWidth(), place.left() + kLeastPageRoom.width()) + RightMargin(),
                place.top() + RowHeight() + kLeastPageRoom.height() + BottomMargin()};
    }

    void LayOut(QSize client, const std::vector<EditorPage*>& pages) const
    {
        QRect tabPlace = TemplateTabs();
        if (ButtonsFallOff(client.width())) {
            int x = tabPlace.left();
            for (const int id : buttons) {
                const QRect place = TemplatePlace(frame, id);
                frame.MoveControl(id, QRect(QPoint(x, tabPlace.top()), place.size()));
                x += place.width() + kButtonGap;
            }
            tabPlace.translate(0, RowHeight());
        } else {
            for (const int id : buttons) {
                frame.MoveControl(id, TemplatePlace(frame, id));
            }
        }
        tabPlace.setSize(QSize(std::max(1, client.width() - tabPlace.left() - RightMargin()),
                               std::max(1, client.height() - tabPlace.top() - BottomMargin())));
        frame.MoveControl(tabs, tabPlace);
        for (EditorPage* page : pages) {
            if (page->HasWindow()) {
                const QPoint at = page->Window()->pos();
                page->MoveWindow(QRect(at, QSize(tabPlace.width() - at.x(), tabPlace.height() - at.y())));
            }
        }
    }
};

} // namespace

void FitEditorToScreen(lw::ui::Dialog& frame, int tabs, const std::vector<int>& buttons,
                       const std::vector<EditorPage*>& pages)
{
    const EditorPlaces places{frame, tabs, buttons};
    const int menuHeight = frame.MenuBar() != nullptr ? frame.MenuBar()->sizeHint().height() : 0;
    const QSize room =
        lw::ui::ScreenRoom() - QSize(lw::ui::Dialog::kFrameWidth, lw::ui::Dialog::kFrameHeight + menuHeight);
    if (frame.Window() != nullptr) {
        const QSize least = room.isValid() ? places.Least().boundedTo(room) : places.Least();
        frame.Window()->setMinimumSize(least + QSize(0, menuHeight));
    }
    const QSize natural = places.Natural();
    if (!room.isValid() || (natural.width() <= room.width() && natural.height() <= room.height())) {
        return;
    }
    const int width = std::min(natural.width(), room.width());
    const int row = places.ButtonsFallOff(width) ? places.RowHeight() : 0;
    const QSize client(width, std::min(natural.height() + row, room.height()));
    places.LayOut(client, pages);
    frame.SetWindowSize(client.width() + lw::ui::Dialog::kFrameWidth,
                        client.height() + lw::ui::Dialog::kFrameHeight);
}

void FollowEditorSize(lw::ui::Dialog& frame, int tabs, const std::vector<int>& buttons,
                      const std::vector<EditorPage*>& pages, QSize client)
{
    EditorPlaces{frame, tabs, buttons}.LayOut(client, pages);
}

void OnCancelButton(lw::ui::Dialog& dialog)
{
    dialog.OnCancel();
}

} // namespace lw
