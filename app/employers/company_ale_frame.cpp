#include "app/employers/company_ale_frame.h"

#include "app/common/editor_page.h"
#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_monthly_tab.h"
#include "app/employers/company_ale_validity.h"
#include "app/employers/employer_editing.h"
#include "app/employers/employer_globals.h"
#include "app/employers/new_instructions.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::kNoId;
namespace style = lw::ui::style;
namespace window_style = lw::ui::window_style;

namespace {

const lw::ui::DialogTemplate& FrameTemplate()
{
    static const lw::ui::DialogTemplate dialog = {
        202,
        kAleEmployerCaption,
        783,
        405,
        {
            {kNoId, ControlKind::Icon, "271", 6, 6, 20, 20},
            {kNoId, ControlKind::GroupBox, "", 150, 3, 170, 28},
            {kNoId, ControlKind::Static, "Form 1094-C", 156, 13, 50, 10},
            {kNoId, ControlKind::Static, "2025", 208, 13, 24, 10},
            {kNoId, ControlKind::Static, "OMB No. 1545-2251", 236, 13, 80, 10},
            {kAleEmployerCorrected, ControlKind::CheckBox, "CORRECTED", 332, 13, 60, 10},
            {kAleEmployerTabs, ControlKind::Tab, "", 6, 41, 769, 356},
            {kAleAddEmployer, ControlKind::PushButton, "Add Employer", 548, 11, 72, 15, style::kDefault},
            {kAleUpdateEmployer, ControlKind::PushButton, "Update Employer", 626, 11, 72, 15,
             style::kDefault},
            {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 704, 11, 72, 15},
        },
        window_style::kSysMenu | window_style::kSizing | window_style::kMinMax,
    };
    return dialog;
}

// Where the pages sit inside the tab control, in pixels.
constexpr int kPageX = 2;
constexpr int kPageY = 22;
// The buttons that move to a row of their own in a narrow window.
const std::vector<int> kFrameButtons = {kAleAddEmployer, kAleUpdateEmployer, lw::ui::IDCANCEL};

} // namespace

struct CompanyALEFrame::QuietScope {
    explicit QuietScope(CompanyALEFrame& frame) : frame_(frame) { ++frame_.quiet_; }
    ~QuietScope() { --frame_.quiet_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    CompanyALEFrame& frame_;
};

CompanyALEFrame::CompanyALEFrame(lw::ui::Dialog* owner)
    : Dialog(FrameTemplate(), owner), instructions_(std::make_unique<Newinstructions>(*this)),
      general_(std::make_unique<CompanyALEGenTab>(*this)),
      monthly_(std::make_unique<CompanyALEMonthlyTab>(*this)),
      aggregated_(std::make_unique<CompanyALEAggTab>(*this))
{
    InstallProgramIcons();
    OnSelChange(kAleEmployerTabs, [this] { OnTabChange(); });
    OnCommand(kAleUpdateEmployer, [this] { OnUpdateEmployer(); });
    OnCommand(lw::ui::IDCANCEL, [this] { OnCancelButton(*this); });
    OnCommand(kAleEmployerCorrected, [this] { OnCorrected(); });
}

CompanyALEFrame::~CompanyALEFrame()
{
    // The pages' windows live inside the frame's; they go first.
    aggregated_->DestroyWindow();
    monthly_->DestroyWindow();
    general_->DestroyWindow();
    instructions_->DestroyWindow();
}

std::vector<CompanyALEPage*> CompanyALEFrame::DataPages() const
{
    return {general_.get(), monthly_.get(), aggregated_.get()};
}

bool CompanyALEFrame::OnInitDialog()
{
    LoadAccelerators(MainAccelerators());
    SetMenu(EditorMenu());
    SetProgramWindowIcon(*this);
    for (const char* title : {"Instructions", "General Information", "ALE Member Information - Monthly",
                              "Aggregated ALE Group"}) {
        AddString(kAleEmployerTabs, QString::fromUtf8(title));
    }
    {
        QuietScope quiet(*this);
        const std::vector<EditorPage*> pages = {instructions_.get(), general_.get(), monthly_.get(),
                                                aggregated_.get()};
        currentPage_ = CreateTabPages(Control(kAleEmployerTabs), pages, kPageX, kPageY);
        FitEditorToScreen(*this, kAleEmployerTabs, kFrameButtons, pages);
        // The record starts as the empty pages hold it ("US" in both country
        // fields, for one), then the pages show that start.
        currentALEEmployer = CompanyALEInfo();
        currentALEEmployer.setCorrected(GetCheck(kAleEmployerCorrected) != 0);
        for (CompanyALEPage* page : DataPages()) {
            page->SaveToRecord();
        }
        LoadAllTabs();
        general_->EnableDependentFields();
        monthly_->EnableAggregatedColumn(currentALEEmployer.getIsGroup() ? 1 : 0,
                                         currentALEEmployer.getIsMember() ? 1 : 0);
        monthly_->EnableOfferColumns(currentALEEmployer.getIsMember() ? 1 : 0);
        aggregated_->EnableMemberFields(currentALEEmployer.getIsGroup() ? 1 : 0);

        Enable(kAleAddEmployer, false);
        // An employer read from a file another program holds is no employer
        // to show: the editor does not open, and says why.
        const QString caption = QString::fromUtf8(kAleEmployerCaption);
        if (!ReadUnlessHeld(
                currentALEEmployer, [] { return companyALEFacade.GetCompanyInfoToEdit(currentCompanyPK); },
                caption)) {
            SayFileHeld(caption, QString::fromUtf8(kEmployerNotOpenedText));
            EndDialog(ui::IDCANCEL);
            return false;
        }
        LoadAllTabs();
        nameAsRead_ = currentALEEmployer.getName();
        OpenNameToCorrect(*general_, kAleName, QString::fromStdString(nameAsRead_));
        if (employerRedMarking != 0) {
            ValidateAllTabs();
        }
    }
    employerModified = 0;
    employerUpdateEnabled = -1;
    Enable(kAleUpdateEmployer, false);
    return true;
}

void CompanyALEFrame::OnSize(QSize client)
{
    FollowEditorSize(*this, kAleEmployerTabs, kFrameButtons,
                     {instructions_.get(), general_.get(), monthly_.get(), aggregated_.get()}, client);
}

void CompanyALEFrame::OnTabChange()
{
    if (currentPage_ == nullptr) {
        return;
    }
    currentPage_->Window()->hide();
    currentPage_ = nullptr;
    const unsigned char modifiedBefore = employerModified;
    switch (GetCurSel(kAleEmployerTabs)) {
    case 0:
        currentPage_ = instructions_.get();
        break;
    case 1:
        currentPage_ = general_.get();
        break;
    case 2: {
        currentPage_ = monthly_.get();
        QuietScope quiet(*this);
        monthly_->EnableAggregatedColumn(aleLine21State, aleLine19State);
        monthly_->EnableOfferColumns(aleLine19State);
        break;
    }
    case 3: {
        currentPage_ = aggregated_.get();
        QuietScope quiet(*this);
        aggregated_->EnableMemberFields(aleLine21State);
        break;
    }
    default:
        return;
    }
    // What the enable rules empty on showing a page is no change of the user's.
    if (modifiedBefore == 0) {
        employerModified = 0;
    }
    currentPage_->Window()->show();
    currentPage_->Window()->raise();
}

bool CompanyALEFrame::ValidateAllTabs()
{
    fieldValidity.fill(1);
    for (CompanyALEPage* page : DataPages()) {
        page->ValidateFields();
    }
    PaintValidity();
    const bool valid =
        std::all_of(fieldValidity.begin(), fieldValidity.end(), [](unsigned char byte) { return byte != 0; });
    // A name kept as the filing writes it, without a "?" ending a word, is
    // listed, but is no error of the employer's.
    bool errors = false;
    for (std::size_t index = 0; index < fieldValidity.size(); ++index) {
        const std::optional<CheckedField> field = CheckedFieldAt(static_cast<int>(index));
        errors = errors || (fieldValidity[index] == 0 && !(field && OnlyFiledAs(field->rule, field->text)));
    }
    currentALEEmployer.setValidated(!errors);
    return valid;
}

std::optional<CompanyALEFrame::CheckedField> CompanyALEFrame::CheckedFieldAt(int index) const
{
    for (const AleGenField& field : kAleGenFields) {
        if (AleGenValidityIndex(field.position) == index) {
            return CheckedField{field.rule, general_->GetText(field.id)};
        }
    }
    for (int line = 0; line < kAleGroupLines; ++line) {
        if (GroupNameByte(line) == index) {
            return CheckedField{EmployerFieldRule::Name,
                                QString::fromStdString(currentALEEmployer.getName(line + 1))};
        }
    }
    return std::nullopt;
}

void CompanyALEFrame::PaintValidity()
{
    for (CompanyALEPage* page : DataPages()) {
        page->PaintValidity();
    }
}

void CompanyALEFrame::LoadAllTabs()
{
    QuietScope quiet(*this);
    SetCheck(kAleEmployerCorrected, currentALEEmployer.getcorrected() ? 1 : 0);
    for (CompanyALEPage* page : DataPages()) {
        page->LoadFromRecord();
    }
}

void CompanyALEFrame::SaveAllTabs()
{
    currentALEEmployer.setCorrected(GetCheck(kAleEmployerCorrected) != 0);
    for (CompanyALEPage* page : DataPages()) {
        page->SaveToRecord();
    }
}

std::vector<QString> CompanyALEFrame::BuildErrorList() const
{
    // A field of the General page, or a member's name that the filing
    // cannot write as typed, says why.
    return AleEmployerErrorList(fieldValidity, currentALEEmployer.getIsGroup(), [this](int index) {
        const std::optional<CheckedField> field = CheckedFieldAt(index);
        return field ? RuleNote(field->rule, field->text) : QString();
    });
}

bool CompanyALEFrame::ConfirmErrors()
{
    // Only a missing name stops a save; a name too long for the form (which an
    // import can store) is listed like any other failed field.
    const bool nameMissing = fieldValidity[0] == 0 && currentALEEmployer.getName().empty();
    const ErrorAnswer answer = ConfirmEmployerErrors(nameMissing, BuildErrorList(),
                                                     currentALEEmployer.getValidated(), aleEmployerErrorList);
    PaintValidity();
    return answer == ErrorAnswer::GoOn;
}

void CompanyALEFrame::OnUpdateEmployer()
{
    if (!ValidateAllTabs() && !ConfirmErrors()) {
        // The changes are still there to save: Update stays usable, so that a
        // clerk with the mouse is not left without a way to save them.
        return;
    }
    SaveAllTabs();
    if (!SaveEmployer([] { return companyALEFacade.UpdateEditedCompanyALEInfo(currentALEEmployer); },
                      currentALEEmployer.getName(), kAleEmployerCaption)) {
        return;
    }
    CatalogueCorrectedName(nameAsRead_, currentALEEmployer.getName());
    employerRedMarking = 1;
    Finish();
}

void CompanyALEFrame::Finish()
{
    EndDialog(kAleEmployerEditorResult);
}

// --- keys and changes -------------------------------------------------------------

void CompanyALEFrame::EnterPressed()
{
    if (employerModified == 1) {
        OnUpdateEmployer();
    }
}

bool CompanyALEFrame::ChangeSeen()
{
    if (employerModified != 0 && employerUpdateEnabled != 1) {
        Enable(kAleUpdateEmployer, true);
        employerUpdateEnabled = 1;
    }
    return false;
}

void CompanyALEFrame::MarkEmployerModified()
{
    employerModified = 1;
    // A user's change enables Update at once; the editor's own writes into
    // the pages are followed by no message of the user's.
    if (quiet_ == 0) {
        ChangeSeen();
    }
}

bool CompanyALEFrame::PreTranslateKey(QKeyEvent& key)
{
    if (IsEnterKey(key)) {
        EnterPressed();
        return true;
    }
    if (IsAcceleratorKey(key, MainAccelerators())) {
        // The table's commands have no handler here: each key undoes.
        Dialog::EditFocused(lw::ui::EditAction::Undo);
        return true;
    }
    return ChangeSeen();
}

void CompanyALEFrame::OnCorrected()
{
    employerModified = 1;
    employerUpdateEnabled = 1;
    Enable(kAleUpdateEmployer, true);
}

// --- closing ----------------------------------------------------------------------

void CompanyALEFrame::OnCancel()
{
    employerRedMarking = 1;
    PaintValidity();
    if (employerModified == 0) {
        Finish();
        return;
    }
    AskSaveBeforeClosing(
        kAleEmployerCaption, [this] { OnUpdateEmployer(); }, [this] { Finish(); });
}

} // namespace lw
