#include "app/employees/employee_editor_page.h"

#include "app/common/open_page.h"
#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_globals.h"
#include "app/state/menus.h"

#include <QStringList>

namespace lw {

EmployeeEditorPage::EmployeeEditorPage(const lw::ui::DialogTemplate& dialogTemplate,
                                       EmployeeEditorFrame& frame)
    : EditorPage(dialogTemplate, MainAccelerators()), frame_(frame)
{
}

void EmployeeEditorPage::EnterPressed()
{
    frame_.EnterPressed();
}

bool EmployeeEditorPage::OtherKey(QKeyEvent&)
{
    const EmployeeEditorState& state = frame_.State();
    if (state.recipientModified == 1 && state.enterMeansUpdate == 1 && state.updateButtonEnabled != 1) {
        return frame_.ChangeSeen();
    }
    return false;
}

void EmployeeEditorPage::ColourField(int id, bool valid)
{
    PaintField(id, !valid && employeeEditMode == 1);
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

QString JoinInstructionLines(std::span<const std::string_view> lines)
{
    QStringList joined;
    for (const std::string_view line : lines) {
        joined.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    }
    return joined.join(QLatin1Char('\n'));
}

void EmployeeEditorPage::OpenLinkOnClick(const InstructionsSetup& setup)
{
    const char* address = setup.address;
    OnCommand(setup.link, [address] { OpenPageOrSay(QString::fromStdString(address)); });
}

void EmployeeEditorPage::ShowInstructions(const InstructionsSetup& setup, const QString& text)
{
    const QFont arial = lw::ui::MakeFont(QStringLiteral("Arial"), 10);
    SetControlFont(setup.text, arial);
    SetControlFont(setup.linkCaption, arial);
    SetText(setup.text, text);
    SetText(setup.linkCaption, QString::fromUtf8(kInstructionsLinkText));
    const QString address = QString::fromUtf8(setup.address);
    SetText(setup.link, address);
    if (QWidget* link = Control(setup.link)) {
        link->setToolTip(address);
        link->resize(link->sizeHint().width(), link->height());
    }
}

} // namespace lw
