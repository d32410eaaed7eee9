#include "app/employees/employee_editor_page.h"

#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_globals.h"
#include "app/shell/menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace lw {

bool IsEnterKey(const QKeyEvent& key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

bool IsEditorAcceleratorKey(const QKeyEvent& key)
{
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key()));
    for (const lw::ui::Accelerator& accelerator : MainAccelerators()) {
        if (accelerator.keys == pressed && accelerator.command != lw::command::kEnterKey) {
            return true;
        }
    }
    return false;
}

EmployeeEditorPage::EmployeeEditorPage(const lw::ui::DialogTemplate& dialogTemplate,
                                       EmployeeEditorFrame& frame)
    : Dialog(dialogTemplate), frame_(frame)
{
}

bool EmployeeEditorPage::OnInitDialog()
{
    LoadAccelerators(MainAccelerators());
    return true;
}

bool EmployeeEditorPage::PreTranslateKey(QKeyEvent& key)
{
    if (IsEnterKey(key)) {
        frame_.EnterPressed();
        return true;
    }
    if (IsEditorAcceleratorKey(key)) {
        // On a page these keys only undo; their commands reach no handler.
        Dialog::EditFocused(lw::ui::EditAction::Undo);
        return true;
    }
    const EmployeeEditorState& state = frame_.State();
    if (state.recipientModified == 1 && state.enterMeansUpdate == 1 && state.updateButtonEnabled != 1) {
        return frame_.ChangeSeen();
    }
    return false;
}

QFont EmployeeEditorPage::EditFont()
{
    return lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
}

void EmployeeEditorPage::ColourField(int id, bool valid)
{
    const bool red = !valid && employeeEditMode == 1;
    SetTextColor(id, red ? kInvalidFieldColor : QApplication::palette().color(QPalette::Text));
}

void EmployeeEditorPage::MarkChangesOf(const std::vector<int>& ids)
{
    for (const int id : ids) {
        OnChange(id, [this] { MarkEmployeeModified(); });
    }
}

void EmployeeEditorPage::MarkEmployeeModified()
{
    frame_.MarkEmployeeModified();
}

} // namespace lw

namespace lw {

void EmployeeEditorPage::ShowStartOfTexts()
{
    if (Window() == nullptr) {
        return;
    }
    for (QLineEdit* edit : Window()->findChildren<QLineEdit*>()) {
        edit->setCursorPosition(0);
    }
}

} // namespace lw
