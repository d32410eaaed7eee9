/*
 * Runs a tabbed modal editor for one employee record; the record, pages and store come from
 * derived editors through virtual hooks. OnInitDialog builds the pages and reads the walk. In edit
 * mode it reads the stored employee, otherwise it starts a new one, then loads and checks the
 * pages and notes what they show as the unchanged baseline. Page edits reach MarkEmployeeModified
 * and ChangeSeen, which enable Update; Add and Update validate, confirm errors, copy the pages
 * into the record, store it and end through Finish. Previous and Next step through
 * navigationList_, asking to save first and dropping employees no longer stored, and a
 * process-wide remembered walk spares rereading the list.
 */
#include "app/employees/employee_editor_frame.h"

#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/employees/employee_editor_page.h"
#include "app/employees/employee_field_rules.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"
#include "app/state/open_elsewhere.h"
#include "library/database/list_query.h"
#include "library/interface/content_stamp.h"
#include "library/interface/database_holder.h"

#include <QKeyEvent>
#include <algorithm>

namespace lw {

// Change notifications raised while the frame writes a record into the pages
// are not the user's changes.
struct EmployeeEditorFrame::LoadScope {
    // A counter rather than a flag, because scopes nest: LoadAllTabs opens one inside
    // OnInitDialog's scope, and its end must not clear the outer one.
    explicit LoadScope(EmployeeEditorFrame& frame) : frame_(frame) { ++frame_.loading_; }
    ~LoadScope() { --frame_.loading_; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    EmployeeEditorFrame& frame_;
};

EmployeeEditorFrame::EmployeeEditorFrame(const lw::ui::DialogTemplate& dialogTemplate,
                                         const EmployeeEditorSetup& setup, EmployeeEditorState& state,
                                         FormErrorDialog& errorList, lw::ui::Dialog* owner)
    : Dialog(dialogTemplate, owner), setup_(setup), state_(state), errorList_(errorList)
{
    InstallProgramIcons();
    // Each button id from the setup table is bound to its handler, so the derived editors supply
    // only ids, not wiring.
    OnCommand(setup_.addButton, [this] { OnAddEmployee(); });
    OnCommand(setup_.updateButton, [this] { OnUpdateEmployee(); });
    OnCommand(setup_.previousButton, [this] { OnPreviousEmployee(); });
    OnCommand(setup_.nextButton, [this] { OnNextEmployee(); });
    OnCommand(setup_.voided, [this] { OnVoidOrCorrected(); });
    OnCommand(setup_.corrected, [this] { OnVoidOrCorrected(); });
    OnSelChange(setup_.tabs, [this] { OnTabSelChange(); });
    // Close and Close All close the active window, which is the editor; Exit
    // asks about the editor's changes before the main window ends.
    OnCommand(lw::command::kWindowClose, [this] { OnClose(); });
    OnCommand(lw::command::kWindowCloseAll, [this] { OnClose(); });
    // Exit is passed on to the owner only when the close prompt actually ended the editor; a
    // Cancel in the prompt keeps both windows open.
    OnCommand(lw::command::kExit, [this] {
        if (CloseWithPrompt() && Owner() != nullptr) {
            Owner()->SendCommand(lw::command::kExit);
        }
    });
}

std::vector<QString> EmployeeEditorFrame::TabTitles() const
{
    return {QStringLiteral("Instructions"), QStringLiteral("General Information"),
            QStringLiteral("Covered Individuals")};
}

namespace {

// The walk the last editor read, kept for the next editor of the same scope.
struct RememberedWalk {
    int type = 0;
    EmployeeEditorFrame::NavigationScope scope{-1, 0};
    CompanyContentStamp contents;
    std::vector<EmployeeEditorFrame::NavigationEntry> entries;
};

RememberedWalk& LastWalk()
{
    // One function-local static shared by every editor instance, so a walk read by one editor
    // serves the next.
    static RememberedWalk walk;
    return walk;
}

} // namespace

std::vector<EmployeeEditorFrame::NavigationEntry>
EmployeeEditorFrame::RememberedNavigation(NavigationScope scope,
                                          const std::function<std::vector<NavigationEntry>()>& read) const
{
    // Reading a large employer's walk means sorting all its employees by
    // name; opening one employee after another changes nothing of that.
    RememberedWalk& last = LastWalk();
    // A stamp equal to a default-constructed one counts as unknown: no remembered walk is reused
    // then, and RememberWalk clears the memory instead of keeping one.
    const CompanyContentStamp contents = GetCompanyContentStamp();
    const bool known = !(contents == CompanyContentStamp());
    // The walk is reused only when all four match: a non-empty walk, the same contents stamp, the
    // same record type and the same employer and status scope.
    if (known && !last.entries.empty() && last.contents == contents && last.type == setup_.entryType &&
        last.scope == scope) {
        return last.entries;
    }
    std::vector<NavigationEntry> entries = read();
    // Whatever was read now replaces the remembered walk, even for another scope.
    RememberWalk(setup_.entryType, scope, contents, entries);
    return entries;
}

void EmployeeEditorFrame::RememberWalk(int entryType, NavigationScope scope,
                                       const CompanyContentStamp& contents,
                                       std::vector<NavigationEntry> entries)
{
    // Assigning an empty RememberedWalk makes the next RememberedNavigation read again, since its
    // entries are empty.
    LastWalk() = contents == CompanyContentStamp()
                     ? RememberedWalk{}
                     : RememberedWalk{entryType, scope, contents, std::move(entries)};
}

std::vector<EmployeeEditorFrame::NavigationEntry>
EmployeeEditorFrame::EntriesOf(int type, const std::vector<RecipientListEntry>& employees)
{
    std::vector<NavigationEntry> entries;
    entries.reserve(employees.size());
    for (const RecipientListEntry& employee : employees) {
        // Every entry takes the same type; only the key differs, taken from each listed employee's
        // pk.
        entries.push_back({type, employee.pk});
    }
    return entries;
}

std::vector<RecipientListEntry>
EmployeeEditorFrame::ListForMainWindow(int entryType, int soleEmployer, const std::string& nameFilter,
                                       int sortDirection,
                                       const std::function<std::vector<RecipientListEntry>()>& read)
{
    // Taken before the read, so a change made while reading leaves a stamp that no longer matches
    // the next check and forces a reread.
    const CompanyContentStamp contents = GetCompanyContentStamp();
    std::vector<RecipientListEntry> listed = read();
    // Only a list of one employer, in the default sort, with a filter matching every name, has the
    // order and content of an editor's walk; the scope's status is the current statusFilter.
    if (soleEmployer >= 0 && sortDirection == 0 && MatchesEveryName(nameFilter)) {
        RememberWalk(entryType, {soleEmployer, statusFilter}, contents, EntriesOf(entryType, listed));
    }
    return listed;
}

bool EmployeeEditorFrame::OnInitDialog()
{
    // Reset so that a dialog shown again starts unfinished; EnterPressed and PreTranslateKey test
    // this flag.
    finished_ = false;
    LoadAccelerators(MainAccelerators());
    SetMenu(EditorMenu());
    SetProgramWindowIcon(*this);
    for (const QString& title : TabTitles()) {
        AddString(setup_.tabs, title);
    }
    // An employee read from a file another program holds is no employee to
    // show: the editor does not open, and says why.
    const HeldFileWatch held(QString::fromUtf8(setup_.promptCaption));
    {
        // Every page write from here to the closing brace raises change notifications that
        // MarkEmployeeModified must not count as the user's.
        LoadScope loading(*this);
        CreatePages();
        // currentIndex_ starts at 0 and is corrected by UpdateNavigationButtons once the current
        // key is known.
        navigationList_ = ReadNavigationList();
        currentIndex_ = 0;
        if (employeeEditMode == 1) {
            ReadStoredEmployee(employeeToOpen);
        } else {
            storedNotValidated_ = false;
            StartNewEmployee();
        }
        if (employeeEditMode == 1) {
            // In edit mode the employee counts as saved and unmodified, and Add stays disabled,
            // before the pages are loaded.
            state_.recipientModified = 0;
            employeeSaved = 1;
            Enable(setup_.addButton, false);
            LoadAllTabs();
        }
        ShowEmployerBlock();
        ValidateAllTabs();
        UpdateNavigationButtons();
    }
    // Checked only after the whole load, so a hold met by any read during it stops the editor.
    fileHeld_ = held.Held();
    if (fileHeld_) {
        SayFileHeld(QString::fromUtf8(setup_.promptCaption), QStringLiteral("The employee was not opened."));
        EndDialog(lw::ui::IDCANCEL);
        return false;
    }
    // Repeated after the load because load-time notifications may have set these flags.
    state_.recipientModified = 0;
    state_.newEmployeeInput = false;
    // The baseline for HasUnsavedChanges: later differences from what the pages show now count as
    // changes.
    NoteShownEmployee();
    EnableUpdateForStoredState();
    // -1 lets the first real change enable Update through ChangeSeen.
    state_.updateButtonEnabled = -1;
    if (employeeEditMode == 1) {
        state_.enterMeansUpdate = 1;
        // Enter still means Update only after a change, because EnterPressed tests
        // recipientModified.
        if (setup_.updateDefaultInEdit) {
            SetDefaultButton(setup_.updateButton);
        }
    } else {
        state_.enterMeansUpdate = -1;
        SetDefaultButton(setup_.addButton);
    }
    return true;
}

std::vector<int> EmployeeEditorFrame::Buttons() const
{
    return {setup_.addButton, setup_.updateButton, setup_.previousButton, setup_.nextButton,
            lw::ui::IDCANCEL};
}

void EmployeeEditorFrame::CreatePages()
{
    const std::vector<EmployeeEditorPage*> pages = Pages();
    const std::vector<EditorPage*> editorPages(pages.begin(), pages.end());
    // CreateTabPages returns the page left shown, which becomes currentPage_ for OnTabSelChange.
    currentPage_ = static_cast<EmployeeEditorPage*>(
        CreateTabPages(Control(setup_.tabs), editorPages, setup_.pageX, setup_.pageY));
    FitEditorToScreen(*this, setup_.tabs, Buttons(), editorPages);
}

void EmployeeEditorFrame::OnSize(QSize client)
{
    const std::vector<EmployeeEditorPage*> pages = Pages();
    FollowEditorSize(*this, setup_.tabs, Buttons(), std::vector<EditorPage*>(pages.begin(), pages.end()),
                     client);
}

void EmployeeEditorFrame::OnTabSelChange()
{
    // Before CreatePages there is no current page to hide, and the selection change is ignored.
    if (currentPage_ == nullptr) {
        return;
    }
    currentPage_->Window()->hide();
    currentPage_ = nullptr;
    const std::vector<EmployeeEditorPage*> pages = Pages();
    const int selected = GetCurSel(setup_.tabs);
    if (selected >= 0 && selected < static_cast<int>(pages.size())) {
        currentPage_ = pages[static_cast<std::size_t>(selected)];
        currentPage_->Window()->show();
        currentPage_->Window()->raise();
    }
}

bool EmployeeEditorFrame::ValidateAllTabs()
{
    // Only the first bytesReset bytes are preset to 1; the page checks write the rest.
    std::fill_n(state_.fieldValidity.begin(), setup_.bytesReset, 1);
    StoreStatusBoxes(GetCheck(setup_.voided) != 0, GetCheck(setup_.corrected) != 0);
    CheckPages();
    for (EmployeeEditorPage* page : Pages()) {
        page->ShowValidity();
    }
    // Any zero byte, including one only shown as filed, makes the check fail and leads callers
    // into ConfirmErrors.
    const bool valid = std::all_of(state_.fieldValidity.begin(), state_.fieldValidity.end(),
                                   [](unsigned char byte) { return byte != 0; });
    // The stored validated flag ignores bytes OnlyShownAsFiled excuses: with byte 3 failed and
    // excused, valid is false but the record is still marked validated.
    StoreValidated(!HasErrors());
    return valid;
}

bool EmployeeEditorFrame::HasErrors() const
{
    for (std::size_t byte = 0; byte < state_.fieldValidity.size(); ++byte) {
        // A failed byte is an error unless the derived editor says it only shows a value as it
        // will be filed.
        if (state_.fieldValidity[byte] == 0 && !OnlyShownAsFiled(byte)) {
            return true;
        }
    }
    return false;
}

void EmployeeEditorFrame::SaveAllTabs()
{
    StoreStatusBoxes(GetCheck(setup_.voided) != 0, GetCheck(setup_.corrected) != 0);
    SavePages();
}

void EmployeeEditorFrame::LoadAllTabs()
{
    LoadScope loading(*this);
    SetCheck(setup_.voided, CurrentVoided() ? 1 : 0);
    SetCheck(setup_.corrected, CurrentCorrected() ? 1 : 0);
    LoadPages();
}

bool EmployeeEditorFrame::ConfirmErrors()
{
    // Byte 0 is the name check: it alone stops a save outright, with the message and an optional
    // note about the first name.
    if (state_.fieldValidity[0] == 0) {
        QString text = QString::fromUtf8(setup_.nameMessage);
        const QString note = FiledPersonNameNote(QString::fromStdString(CurrentFirstName()));
        if (!note.isEmpty()) {
            text += QStringLiteral("\n\n           ") + note;
        }
        setMessage(nullptr, QStringLiteral("Error"), text, 0);
        errorDialog.DoModal();
        return false;
    }
    validationMessages.clear();
    // Rebuilt on each call from the current validity bytes; an empty list lets the save go on.
    validationMessages = BuildErrorList();
    if (validationMessages.empty()) {
        return true;
    }
    if (!HasErrors()) {
        // When every failed byte is only shown as filed, the list is presented as a note rather
        // than as errors.
        errorList_.ShowAsNamesFiledNote();
    }
    errorList_.DoModal();
    // Result 1 is the user choosing to save anyway.
    if (errorList_.GetResult() == 1) {
        return true;
    }
    if (setup_.cancelDisablesUpdate && employeeEditMode == 1) {
        // Editors with cancelDisablesUpdate reset Update to what the stored state alone allows.
        EnableUpdateForStoredState();
    }
    return false;
}

void EmployeeEditorFrame::UpdateNavigationButtons()
{
    if (employeeEditMode != 1) {
        Enable(setup_.updateButton, false);
        Enable(setup_.previousButton, false);
        Enable(setup_.nextButton, false);
        return;
    }
    Enable(setup_.addButton, false);
    // The employee is read again before its key is looked up in the walk.
    ReadStoredEmployee(employeeToOpen);
    const int count = static_cast<int>(navigationList_.size());
    const auto found =
        std::find_if(navigationList_.begin(), navigationList_.end(), [this](const NavigationEntry& entry) {
            return entry.type == setup_.entryType && entry.key == CurrentKey();
        });
    if (count == 0) {
        Enable(setup_.previousButton, false);
        Enable(setup_.nextButton, false);
    } else if (found == navigationList_.end()) {
        // An employee the list does not hold (another status, say): Next
        // starts at the first entry.
        Enable(setup_.previousButton, false);
        Enable(setup_.nextButton, true);
        // -1 makes OnNextEmployee start at index 0 through its max with 0.
        currentIndex_ = -1;
    } else {
        // For example, a key found at index 2 of 5 enables both buttons; at index 4 only Previous.
        const int position = static_cast<int>(found - navigationList_.begin());
        Enable(setup_.previousButton, position > 0);
        Enable(setup_.nextButton, position < count - 1);
        currentIndex_ = position;
    }
    // Loading, then the derived step, then the checks, so validity marks reflect the loaded
    // values.
    LoadAllTabs();
    AfterEmployeeShown();
    ValidateAllTabs();
}

// --- saving ---------------------------------------------------------------------

void EmployeeEditorFrame::OnAddEmployee()
{
    AddNewEmployee();
}

bool EmployeeEditorFrame::AddNewEmployee()
{
    // Switched to edit mode before the checks, so a later close prompt sees a stored-employee
    // editor.
    employeeEditMode = 1;
    state_.enterMeansUpdate = -1;
    // ConfirmErrors runs only when validation failed; a clean check saves without asking.
    if (!ValidateAllTabs() && !ConfirmErrors()) {
        return false;
    }
    SaveAllTabs();
    // Some editors show the record again after the copy, so the pages show what will be stored.
    if (setup_.reloadAfterSave) {
        LoadAllTabs();
    }
    PrepareNewEmployee();
    // Constructed before the store so it notices a hold met during AddCurrent.
    const HeldFileWatch held;
    // A failed add leaves the dialog open with the user's input still in the pages.
    if (AddCurrent() == 0) {
        if (held.Held()) {
            SayFileHeld(QString::fromUtf8(setup_.promptCaption), QString::fromUtf8(kStoreFailedText));
        } else {
            ReportStoreFailure(CompanyStoreFailureReason());
        }
        return false;
    }
    employeeSaved = 1;
    Finish();
    return true;
}

void EmployeeEditorFrame::OnUpdateEmployee()
{
    SaveStoredEmployee(true);
}

bool EmployeeEditorFrame::SaveStoredEmployee(bool close)
{
    state_.enterMeansUpdate = 1;
    if (!ValidateAllTabs() && !ConfirmErrors()) {
        // A refused save leaves Update in its stored-state setting and lets the next change enable
        // it again.
        state_.updateButtonEnabled = -1;
        EnableUpdateForStoredState();
        return false;
    }
    SaveAllTabs();
    if (setup_.reloadAfterSave) {
        LoadAllTabs();
    }
    const HeldFileWatch held;
    const EditedSave saved = UpdateCurrent();
    // A held file takes precedence over the save result's own reason.
    if (saved != EditedSave::Saved && held.Held()) {
        // Not saved because another program held the file: the box says so,
        // and the changes stay in the editor.
        SayFileHeld(QString::fromUtf8(setup_.promptCaption), QString::fromUtf8(kStoreFailedText));
        return false;
    }
    switch (saved) {
    case EditedSave::Saved:
        break;
    case EditedSave::ChangedByAnotherUser:
    case EditedSave::DeletedByAnotherUser:
    case EditedSave::NotCompared:
        // These three results come from another user's change, deletion or a comparison that could
        // not be made, and keep the editor open.
        ReportRefusedSave(saved, "employee", CurrentName());
        return false;
    case EditedSave::NotSaved:
        ReportStoreFailure();
        return false;
    }
    // Set only after a successful store; the dialog ends only when close is true, so moving on can
    // save without ending.
    savedEmployeeKey = CurrentKey();
    if (close) {
        Finish();
    }
    return true;
}

void EmployeeEditorFrame::ReportStoreFailure(const std::string& reason)
{
    // A file replaced under the open database is the reason, and closing and
    // opening the database the way on.
    const QString replaced = ReplacedFileText();
    // Replaced-file text wins; the store's reason is appended only to the generic failure text.
    QString text = replaced.isEmpty() ? QString::fromUtf8(kStoreFailedText) : replaced;
    if (!reason.empty() && replaced.isEmpty()) {
        text += QStringLiteral("\n\n") + QString::fromStdString(reason);
    }
    setMessage(nullptr, QStringLiteral("Error"), text, 0);
    errorDialog.DoModal();
}

void EmployeeEditorFrame::Finish()
{
    // Every way out of the editor ends with the setup's result code, never an IDOK of its own.
    finished_ = true;
    EndDialog(setup_.resultCode);
}

// --- keys and changes -------------------------------------------------------------

void EmployeeEditorFrame::EnterPressed()
{
    // Update runs only for a modified stored employee; this check comes first, and Add follows
    // only when the editor did not finish.
    if (state_.recipientModified != 0 && employeeEditMode == 1 && state_.enterMeansUpdate == 1) {
        OnUpdateEmployee();
    }
    if (newEmployeeMode == 1 && !finished_) {
        OnAddEmployee();
    }
}

bool EmployeeEditorFrame::ChangeSeen()
{
    // updateButtonEnabled of 1 makes this run once per change, so later messages do nothing.
    if (state_.recipientModified != 0 && employeeEditMode == 1 && employeeSaved != 0 &&
        state_.updateButtonEnabled != 1) {
        Enable(setup_.updateButton, true);
        if (setup_.updateBecomesDefault) {
            SetDefaultButton(setup_.updateButton);
        }
        state_.updateButtonEnabled = 1;
    }
    // Always false, so the message is handled further as usual.
    return false;
}

void EmployeeEditorFrame::MarkEmployeeModified()
{
    // In edit mode the flag is set even while loading; only the Update enabling is held back.
    if (employeeEditMode == 1) {
        state_.recipientModified = 1;
        // The first message after a user's change enables Update; the pages'
        // own writes during a load are not followed by one.
        if (!IsLoading()) {
            ChangeSeen();
        }
    } else if (!IsLoading()) {
        // A new employee only records that something was typed, which the close prompt tests.
        state_.newEmployeeInput = true;
    }
}

bool EmployeeEditorFrame::PreTranslateKey(QKeyEvent& key)
{
    // Enter is consumed here for every page, so dialog controls never see it as a default-button
    // press.
    if (IsEnterKey(key)) {
        EnterPressed();
        return true;
    }
    if (TranslateAccelerator(key)) {
        if (!finished_) {
            Dialog::EditFocused(lw::ui::EditAction::Undo);
        }
        return true;
    }
    // Every key that was neither Enter nor an accelerator may follow a change, so the Update check
    // runs here.
    ChangeSeen();
    return false;
}

void EmployeeEditorFrame::OnVoidOrCorrected()
{
    // The status boxes do not go through MarkEmployeeModified and enable Update directly, even for
    // a change made during loading.
    if (employeeSaved != 0 && employeeEditMode == 1) {
        state_.recipientModified = 1;
        state_.updateButtonEnabled = 1;
        Enable(setup_.updateButton, true);
        if (setup_.updateBecomesDefault) {
            SetDefaultButton(setup_.updateButton);
        }
    } else if (employeeEditMode != 1) {
        state_.newEmployeeInput = true;
    }
}

// --- closing ----------------------------------------------------------------------

void EmployeeEditorFrame::OnCancel()
{
    CloseWithPrompt();
}

bool EmployeeEditorFrame::CloseWithPrompt()
{
    // A new employee with typed input counts as pending even though HasUnsavedChanges needs edit
    // mode.
    const bool pending = HasUnsavedChanges() || state_.newEmployeeInput;
    if (!pending) {
        employeeSaved = 0;
        Finish();
        return true;
    }
    SetMessageBoxText2(QString::fromUtf8(setup_.promptCaption), QString::fromUtf8(kSaveBeforeClosingHeading),
                       QString::fromUtf8(kSaveBeforeClosingDetail), kMessageQuestion);
    message2AltButtons = true;
    const int answer = messageBox2.DoModal();
    // The first button saves through Add or Update, which end the editor only if the store
    // succeeds.
    if (answer == kAnswerButton1) {
        if (newEmployeeMode == 1) {
            OnAddEmployee();
        } else {
            OnUpdateEmployee();
        }
    } else if (answer == kModalResultButton7) {
        Finish();
    }
    // False when the user cancelled or the save failed, which tells the Exit handler not to pass
    // Exit on.
    return finished_;
}

// --- Previous and Next ----------------------------------------------------------------

bool EmployeeEditorFrame::HasUnsavedChanges()
{
    // Typing a value and typing it back, or an edit the load itself raised,
    // marks the employee modified; only a value or a box's text that differs
    // is a change.
    return state_.recipientModified != 0 && employeeEditMode == 1 &&
           (newEmployeeMode == 1 || ShownEmployeeChanged());
}

std::vector<QString> EmployeeEditorFrame::PageTexts()
{
    std::vector<QString> texts;
    for (EmployeeEditorPage* page : Pages()) {
        // Pages without a window yet are skipped, so the list is shorter before the pages exist.
        if (!page->HasWindow()) {
            continue;
        }
        // Only identified edit and drop-down combo controls count, in template order, so lists
        // from two calls line up.
        for (const lw::ui::ControlTemplate& entry : page->Template().controls) {
            if (entry.id != lw::ui::kNoId && (entry.kind == lw::ui::ControlKind::Edit ||
                                              entry.kind == lw::ui::ControlKind::DropDownCombo)) {
                texts.push_back(page->GetText(entry.id));
            }
        }
    }
    return texts;
}

EmployeeEditorFrame::MoveAnswer EmployeeEditorFrame::AskBeforeMoving()
{
    // An unchanged employee stored not validated is left as it is stored:
    // Update stays there for it, and the list shows its status.
    if (!HasUnsavedChanges()) {
        return MoveAnswer::Move;
    }
    SetMessageBoxText2(QString::fromUtf8(setup_.promptCaption), QString::fromUtf8(kSaveBeforeMovingHeading),
                       QString::fromUtf8(kSaveBeforeMovingDetail), kMessageQuestion);
    message2AltButtons = true;
    const int answer = messageBox2.DoModal();
    if (answer == kAnswerButton1) {
        // Saving without closing; a refused or failed save keeps the editor on the current
        // employee.
        return SaveStoredEmployee(false) ? MoveAnswer::Move : MoveAnswer::Stay;
    }
    return answer == kModalResultButton7 ? MoveAnswer::Move : MoveAnswer::Stay;
}

void EmployeeEditorFrame::OnPreviousEmployee()
{
    const int position = currentIndex_ - 1;
    const int count = static_cast<int>(navigationList_.size());
    // Previous stops at index 0 and at an entry of another type.
    if (position < 0 || position >= count ||
        navigationList_[static_cast<std::size_t>(position)].type != setup_.entryType) {
        return;
    }
    if (AskBeforeMoving() == MoveAnswer::Stay) {
        return;
    }
    // Searches backward for a still-stored employee, taking deleted ones out of the walk.
    const int shown = StoredPositionFrom(position, -1);
    // A held file, or a read that gave up, keeps the editor on the current employee with a
    // message.
    if (shown == kFileHeld || (shown >= 0 && !ShowEmployeeAt(shown))) {
        SayStayed("The previous employee was not shown.");
        return;
    }
    // No stored employee left before this one; only Previous is disabled.
    if (shown < 0) {
        Enable(setup_.previousButton, false);
        return;
    }
    // Next is enabled again because the employee just left lies after the one shown.
    Enable(setup_.previousButton, shown != 0);
    Enable(setup_.nextButton, true);
}

void EmployeeEditorFrame::OnNextEmployee()
{
    const int count = static_cast<int>(navigationList_.size());
    const int key = CurrentKey();
    // Starts after the current index; -1 becomes 0.
    int position = std::max(currentIndex_ + 1, 0);
    // Skips entries of another type and any entry of the current key. For example, with
    // currentIndex_ -1 and the first entry holding the current key, the search starts at index 1.
    while (position < count &&
           (navigationList_[static_cast<std::size_t>(position)].type != setup_.entryType ||
            navigationList_[static_cast<std::size_t>(position)].key == key)) {
        ++position;
    }
    if (position >= count) {
        return;
    }
    if (AskBeforeMoving() == MoveAnswer::Stay) {
        return;
    }
    const int shown = StoredPositionFrom(position, 1);
    // Read after StoredPositionFrom, because that may have erased entries; the last index compares
    // against the shortened walk.
    const int left = static_cast<int>(navigationList_.size());
    if (shown == kFileHeld || (shown >= 0 && !ShowEmployeeAt(shown))) {
        SayStayed("The next employee was not shown.");
        return;
    }
    if (shown < 0) {
        Enable(setup_.nextButton, false);
        return;
    }
    Enable(setup_.previousButton, shown > 0);
    Enable(setup_.nextButton, shown != left - 1);
}

void EmployeeEditorFrame::SayStayed(const char* what)
{
    SayFileHeld(QString::fromUtf8(setup_.promptCaption),
                QString::fromUtf8(what) + QStringLiteral(" The editor stays on the employee it shows."));
}

int EmployeeEditorFrame::StoredPositionFrom(int position, int step)
{
    const HeldFileWatch held;
    // The loop stays within the walk, which shrinks as deleted employees are erased.
    while (position >= 0 && position < static_cast<int>(navigationList_.size())) {
        const NavigationEntry& entry = navigationList_[static_cast<std::size_t>(position)];
        // A walk of another type ends the search as if nothing were left.
        if (entry.type != setup_.entryType) {
            return -1;
        }
        if (EmployeeStored(entry.key)) {
            return position;
        }
        // An employee read as missing while the file was held is not taken as deleted, and the
        // walk stops changing there.
        if (held.Held()) {
            return kFileHeld;
        }
        // After the erase the next entry moves into position, so a forward step needs no
        // increment. With [A,B,C], currentIndex_ 2 and B erased at 1 going back, currentIndex_
        // becomes 1 and position 0.
        navigationList_.erase(navigationList_.begin() + position);
        if (position < currentIndex_) {
            --currentIndex_;
        }
        if (step < 0) {
            --position;
        }
    }
    return -1;
}

bool EmployeeEditorFrame::ShowEmployeeAt(int position)
{
    {
        LoadScope loading(*this);
        // On failure the frame's state, including currentIndex_, stays as it was.
        if (!ReadStoredEmployee(navigationList_[static_cast<std::size_t>(position)].key)) {
            return false;
        }
        LoadAllTabs();
        AfterEmployeeShown();
        ValidateAllTabs();
    }
    // Set only once the employee is read and loaded.
    currentIndex_ = position;
    // The employee now shown starts unchanged.
    NoteShownEmployee();
    state_.recipientModified = 0;
    // -1 lets ChangeSeen enable Update again on this employee's first change.
    state_.updateButtonEnabled = -1;
    EnableUpdateForStoredState();
    return true;
}

bool EmployeeEditorFrame::ReadStoredEmployee(int key)
{
    if (!ReadEmployee(key)) {
        return false;
    }
    // Remembered at read time, so EnableUpdateForStoredState follows the stored flag rather than
    // any later check.
    storedNotValidated_ = !CurrentValidated();
    return true;
}

void EmployeeEditorFrame::EnableUpdateForStoredState()
{
    // Outside edit mode Update is always disabled here.
    Enable(setup_.updateButton, employeeEditMode == 1 && storedNotValidated_);
}

} // namespace lw
