#include "app/employees/recipient_ale_frame.h"

#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_ale_instructions.h"
#include "app/employees/recipient_ale_messages.h"
#include "app/state/held_file_wait.h"
#include "library/interface/form_facades_ale.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::kNoId;
namespace style = lw::ui::style;
namespace window_style = lw::ui::window_style;

namespace {

const lw::ui::DialogTemplate& FrameTemplate()
{
    static const lw::ui::DialogTemplate dialog = {
        216,
        "Employee ALE Details",
        901,
        395,
        {
            {kNoId, ControlKind::Icon, "271", 6, 4, 20, 20},
            {kNoId, ControlKind::GroupBox, "", 150, 1, 170, 28},
            {kNoId, ControlKind::Static, "Form 1095-C", 156, 11, 50, 10},
            {kNoId, ControlKind::Static, "2025", 208, 11, 24, 10},
            {kNoId, ControlKind::Static, "OMB No. 1545-2251", 236, 11, 80, 10},
            {kAleVoid, ControlKind::CheckBox, "VOID", 332, 11, 40, 10},
            {kAleCorrected, ControlKind::CheckBox, "CORRECTED", 376, 11, 60, 10},
            {kAleTabs, ControlKind::Tab, "", 4, 32, 893, 359},
            {kAleAddEmployee, ControlKind::PushButton, "Add Employee", 460, 9, 72, 15, style::kDefault},
            {kAleUpdateEmployee, ControlKind::PushButton, "Update Employee", 538, 9, 72, 15, style::kDefault},
            {kAlePreviousEmployee, ControlKind::PushButton, "Previous Employee", 620, 9, 80, 15},
            {kAleNextEmployee, ControlKind::PushButton, "Next Employee", 708, 9, 72, 15},
            {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 820, 9, 72, 15},
        },
        window_style::kSysMenu | window_style::kSizing | window_style::kMinMax,
    };
    return dialog;
}

const EmployeeEditorSetup kAleSetup = {
    kAleVoid,
    kAleCorrected,
    kAleTabs,
    kAleAddEmployee,
    kAleUpdateEmployee,
    kAlePreviousEmployee,
    kAleNextEmployee,
    kAleEditorCaption,
    kAleNameMessage,
    kAleValidityBytes,
    2,
    kAleEditorResult,
    0,
    22,
    true,
    true,
    false,
    false,
};

} // namespace

RecipientALEFrame::RecipientALEFrame(lw::ui::Dialog* owner)
    : RecordEditorFrame(FrameTemplate(), kAleSetup, aleEmployeeEditor, aleEmployeeErrorList, owner,
                        currentALEEmployee)
{
}

RecipientALEFrame::~RecipientALEFrame() = default;

std::vector<EmployeeEditorFrame::NavigationEntry> RecipientALEFrame::ReadNavigationList()
{
    const int employer = selectedALEEmployers.empty() ? -1 : selectedALEEmployers.front().getPK();
    return RememberedNavigation({employer, statusFilter}, [] {
        return EntriesOf(recipientALEFacade.StepALERecipients(selectedALEEmployers, statusFilter));
    });
}

bool RecipientALEFrame::ReadEmployee(int key)
{
    return ReadUnlessHeld(currentALEEmployee,
                          [key] { return recipientALEFacade.GetRecipientInfoToEdit(key); });
}

bool RecipientALEFrame::EmployeeStored(int key)
{
    return key >= 0 && recipientALEFacade.GetRecipientInfoToView(key).getPK() == key;
}

void RecipientALEFrame::StartNewEmployee()
{
    currentALEEmployee = RecipientALEInfo();
    currentALEEmployee.setEmpage(0);
    currentALEEmployee.setRecordID(0);
    currentALEEmployee.setSubmissionID(0);
}

int RecipientALEFrame::AddCurrent()
{
    return recipientALEFacade.AddRecipientALEInfo(currentALEEmployee);
}

EditedSave RecipientALEFrame::UpdateCurrent()
{
    return recipientALEFacade.UpdateEditedRecipientALEInfo(currentALEEmployee);
}

void RecipientALEFrame::ShowEmployerBlock()
{
    general_->ShowEmployerBlock();
}

std::vector<QString> RecipientALEFrame::BuildErrorList()
{
    return AleEmployeeMessages(State().fieldValidity, currentALEEmployee);
}

std::vector<RecipientListEntry> QueryALERecipientList(const std::string& filter, int sortDirection)
{
    const int soleEmployer = selectedALEEmployers.size() == 1 ? selectedALEEmployers.front().getPK() : -1;
    return EmployeeEditorFrame::ListForMainWindow(
        kAleSetup.entryType, soleEmployer, filter, sortDirection, [&] {
            return recipientALEFacade.ListALERecipients(selectedALEEmployers, filter, sortDirection,
                                                        statusFilter);
        });
}

} // namespace lw
