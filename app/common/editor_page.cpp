#include "app/common/editor_page.h"

#include <QApplication>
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

void PaintFieldText(lw::ui::Dialog& dialog, int id, bool red)
{
    dialog.SetTextColor(id, red ? kInvalidFieldColor : QApplication::palette().color(QPalette::Text));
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

// Places the buttons side by side from the tab control's corner; gives the
// height the row takes with the gap under it.
int PutButtonsInARow(lw::ui::Dialog& frame, const std::vector<int>& buttons, QPoint corner)
{
    constexpr int kGap = 6;
    int x = corner.x();
    int height = 0;
    for (const int id : buttons) {
        const QRect place = frame.ControlRect(id);
        frame.MoveControl(id, QRect(QPoint(x, corner.y()), place.size()));
        x += place.width() + kGap;
        height = std::max(height, place.height());
    }
    return height + kGap;
}

} // namespace

void FitEditorToScreen(lw::ui::Dialog& frame, int tabs, const std::vector<int>& buttons,
                       const std::vector<EditorPage*>& pages)
{
    const int menuHeight = frame.MenuBar() != nullptr ? frame.MenuBar()->sizeHint().height() : 0;
    const QSize room =
        lw::ui::ScreenRoom() - QSize(lw::ui::Dialog::kFrameWidth, lw::ui::Dialog::kFrameHeight + menuHeight);
    const QSize natural = frame.ClientSize();
    if (!room.isValid() || (natural.width() <= room.width() && natural.height() <= room.height())) {
        return;
    }
    QRect tabPlace = frame.ControlRect(tabs);
    const int rightMargin = natural.width() - tabPlace.right() - 1;
    const int bottomMargin = natural.height() - tabPlace.bottom() - 1;
    const int width = std::min(natural.width(), room.width());
    int height = natural.height();
    const bool fallOff = std::any_of(buttons.begin(), buttons.end(), [&](int id) {
        return frame.ControlRect(id).right() >= width - rightMargin;
    });
    if (fallOff) {
        const int row = PutButtonsInARow(frame, buttons, tabPlace.topLeft());
        tabPlace.translate(0, row);
        height += row;
    }
    height = std::min(height, room.height());
    tabPlace.setSize(QSize(width - tabPlace.left() - rightMargin, height - tabPlace.top() - bottomMargin));
    frame.MoveControl(tabs, tabPlace);
    for (EditorPage* page : pages) {
        const QPoint at = page->Window()->pos();
        page->MoveWindow(QRect(at, QSize(tabPlace.width() - at.x(), tabPlace.height() - at.y())));
    }
    frame.SetWindowSize(width + lw::ui::Dialog::kFrameWidth, height + lw::ui::Dialog::kFrameHeight);
}

void OnCancelButton(lw::ui::Dialog& dialog)
{
    dialog.OnCancel();
}

} // namespace lw
