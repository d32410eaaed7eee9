#include "app/shell/new_company_frame.h"

#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/common/typing_limits.h"
#include "app/common/validators.h"

#include <QColor>
#include <QKeyEvent>

int newEmployerTestFile = 0;

namespace lw {

using ui::ControlKind;
using namespace new_company;
namespace style = ui::style;

namespace {

const ui::DialogTemplate kNewCompanyTemplate = {
    kDialogId,
    "New Employer",
    437,
    195,
    {
        {ui::kNoId, ControlKind::Static, "Test File", 107, 20, 30, 8},
        {kTestFile, ControlKind::CheckBox, "", 167, 19, 8, 10},
        {kTestFileHint, ControlKind::Static, "", 191, 19, 218, 8},
        {ui::kNoId, ControlKind::Static, "Form Type", 100, 42, 39, 8},
        {kFormType, ControlKind::DropDownList, "1094-B\n1094-C", 165, 39, 71, 30},
        {ui::kNoId, ControlKind::Static, "Employer's Name", 80, 66, 82, 8},
        {kName, ControlKind::Edit, "", 165, 63, 182, 14, style::kBorder},
        {kWarning, ControlKind::Static, "", 25, 98, 390, 35},
        {kCancel, ControlKind::PushButton, "Cancel", 156, 152, 50, 14},
        {kOk, ControlKind::PushButton, "OK", 227, 152, 50, 14},
    },
};

} // namespace

NewCompanyFrame::NewCompanyFrame() : Dialog(kNewCompanyTemplate)
{
    InstallProgramIcons();
    OnCommand(kOk, [this] { OnConfirm(); });
    OnCommand(kCancel, [this] { OnCancelButton(); });
    OnSelChange(kFormType, [this] { formTypeIndex = GetCurSel(kFormType); });
    OnChange(kName, [this] { OnChangeName(); });
}

bool NewCompanyFrame::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    // The name takes what the filing takes of a business's name, typed or
    // pasted, and is never cut: a longer one keeps OK grey and says why.
    LimitToFiledBusinessName(*this, kName);
    SetControlFont(kName, ui::MakeFont(QStringLiteral("Courier New"), 8));
    SetText(kWarning, QString::fromUtf8(kWarningText));
    SetText(kTestFileHint, QString::fromUtf8(kTestFileHintText));
    for (int id : {kWarning, kTestFileHint}) {
        SetTextColor(id, QColor(255, 0, 0));
    }
    SetCurSel(kFormType, 0);
    formTypeIndex = 0;
    confirmed = 0;
    Enable(kOk, false);
    // The name is what the window asks for: the first keystrokes go there.
    SetFocus(kName);
    return false;
}

bool NewCompanyFrame::HasName() const
{
    return !TrimSpaces(GetText(kName)).isEmpty();
}

QString NewCompanyFrame::NameNote() const
{
    return FiledBusinessNameNote(GetText(kName));
}

void NewCompanyFrame::OnChangeName()
{
    // The name cannot be changed once stored: what keeps it from being filed
    // as typed is said while it can still be corrected, in the warning's place.
    // A "?" the filing leaves out is told with the name as it will be filed,
    // above the warning, while OK takes the name.
    const QString note = NameNote();
    const QString filedAs = BusinessNameFiledAsNote(GetText(kName));
    const QString warning = QString::fromUtf8(kWarningText);
    SetText(kWarning, !note.isEmpty()     ? note
                      : filedAs.isEmpty() ? warning
                                          : filedAs + QLatin1Char('\n') + warning);
    Enable(kOk, HasName() && note.isEmpty());
}

bool NewCompanyFrame::PreTranslateKey(QKeyEvent& key)
{
    if (key.type() == QEvent::KeyPress && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        if (HasName()) {
            OnConfirm();
        }
        return true;
    }
    return Dialog::PreTranslateKey(key);
}

void NewCompanyFrame::OnConfirm()
{
    if (!HasName()) {
        return;
    }
    if (const QString note = NameNote(); !note.isEmpty()) {
        SetText(kWarning, note);
        SetFocus(kName);
        return;
    }
    employerName = GetText(kName).toStdString();
    formTypeIndex = GetCurSel(kFormType);
    confirmed = 1;
    newEmployerTestFile = GetCheck(kTestFile);
    EndDialog(kDialogId);
}

void NewCompanyFrame::OnCancelButton()
{
    confirmed = 0;
    EndDialog(kDialogId);
}

} // namespace lw
