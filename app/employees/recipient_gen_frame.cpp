#include "app/employees/recipient_gen_frame.h"

#include "app/common/name_characters.h"
#include "app/employees/recipient_gen_cov_tab.h"
#include "app/employees/recipient_gen_gen_tab.h"
#include "app/employees/recipient_gen_instructions.h"
#include "app/employees/recipient_gen_messages.h"
#include "app/state/held_file_wait.h"
#include "library/interface/form_facades_gen.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::kNoId;
namespace style = lw::ui::style;
namespace window_style = lw::ui::window_style;

namespace {

const lw::ui::DialogTemplate& FrameTemplate()
{
    static const lw::ui::DialogTemplate dialog = {
        144,
        kGenEditorCaption,
        749,
        412,
        {
            {kNoId, ControlKind::Icon, "271", 6, 4, 20, 20},
            {kNoId, ControlKind::GroupBox, "", 150, 1, 170, 28},
            {kNoId, ControlKind::Static, "Form 1095-B", 156, 11, 50, 10},
            {kNoId, ControlKind::Static, "2025", 208, 11, 24, 10},
            {kNoId, ControlKind::Static, "OMB No. 1545-2252", 236, 11, 80, 10},
            {kGenVoid, ControlKind::CheckBox, "VOID", 326, 11, 38, 10},
            {kGenCorrected, ControlKind::CheckBox, "CORRECTED", 366, 11, 56, 10},
            {kGenTabs, ControlKind::Tab, "", 4, 32, 741, 376},
            {kGenPreviousEmployee, ControlKind::PushButton, "Previous Employee", 564, 9, 74, 15},
            {kGenUpdateEmployee, ControlKind::PushButton, "Update Employee", 494, 9, 66, 15, style::kDefault},
            {kGenAddEmployee, ControlKind::PushButton, "Add Employee", 428, 9, 62, 15, style::kDefault},
            {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 708, 9, 38, 15},
            {kGenNextEmployee, ControlKind::PushButton, "Next Employee", 642, 9, 62, 15},
        },
        window_style::kSysMenu | window_style::kSizing | window_style::kMinMax,
    };
    return dialog;
}

const EmployeeEditorSetup kGenSetup = {
    kGenVoid,
    kGenCorrected,
    kGenTabs,
    kGenAddEmployee,
    kGenUpdateEmployee,
    kGenPreviousEmployee,
    kGenNextEmployee,
    kGenEditorCaption,
    kGenNameMessage,
    kGenValidityBytesReset,
    1,
    kGenEditorResult,
    1,
    22,
    false,
    false,
    true,
    true,
};

} // namespace

RecipientGENFrame::RecipientGENFrame(lw::ui::Dialog* owner)
    : RecordEditorFrame(FrameTemplate(), kGenSetup, genEmployeeEditor, genEmployeeErrorList, owner,
                        currentGENEmployee)
{
}

RecipientGENFrame::~RecipientGENFrame() = default;

std::vector<EmployeeEditorFrame::NavigationEntry> RecipientGENFrame::ReadNavigationList()
{
    const int employer = selectedGENEmployers.empty() ? -1 : selectedGENEmployers.front().getPK();
    return RememberedNavigation({employer, statusFilter}, [] {
        return EntriesOf(recipientGENFacade.StepGENRecipients(selectedGENEmployers, statusFilter));
    });
}

bool RecipientGENFrame::ReadEmployee(int key)
{
    return ReadUnlessHeld(currentGENEmployee,
                          [key] { return recipientGENFacade.GetRecipientInfoToEdit(key); });
}

bool RecipientGENFrame::EmployeeStored(int key)
{
    return key >= 0 && recipientGENFacade.GetRecipientInfoToView(key).getPK() == key;
}

void RecipientGENFrame::StartNewEmployee()
{
    currentGENEmployee = RecipientGENInfo();
}

int RecipientGENFrame::AddCurrent()
{
    return recipientGENFacade.AddRecipientGENInfo(currentGENEmployee);
}

EditedSave RecipientGENFrame::UpdateCurrent()
{
    return recipientGENFacade.UpdateEditedRecipientGENInfo(currentGENEmployee);
}

void RecipientGENFrame::ShowEmployerBlock()
{
    if (employeeEditMode == 1) {
        ShowRecipientEmployer();
    } else {
        general_->SetSelfInsuredState(false);
    }
    general_->ShowIssuerBlock();
}

void RecipientGENFrame::AfterEmployeeShown()
{
    ShowRecipientEmployer();
}

void RecipientGENFrame::ShowRecipientEmployer()
{
    general_->SetSelfInsuredState(currentGENEmployee.getSelf());
    if (currentGENEmployee.getSponCheck()) {
        general_->CopyEmployerInformation();
    } else {
        general_->ShowEmployerBlock(currentGENEmployee.getPK());
    }
}

std::vector<QString> RecipientGENFrame::BuildErrorList()
{
    return GenEmployeeMessages(State().fieldValidity, currentGENEmployee);
}

bool RecipientGENFrame::OnlyShownAsFiled(std::size_t byte) const
{
    return byte == kGenSponsorNameByte &&
           OnlyFiledWithoutQuestionMark(QString::fromStdString(currentGENEmployee.getSName()));
}

std::vector<RecipientListEntry> QueryGENRecipientList(const std::string& filter, int sortDirection)
{
    const int soleFiler = selectedGENEmployers.size() == 1 ? selectedGENEmployers.front().getPK() : -1;
    return EmployeeEditorFrame::ListForMainWindow(kGenSetup.entryType, soleFiler, filter, sortDirection, [&] {
        return recipientGENFacade.ListGENRecipients(selectedGENEmployers, filter, sortDirection,
                                                    statusFilter);
    });
}

} // namespace lw
