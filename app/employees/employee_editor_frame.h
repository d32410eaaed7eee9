#pragma once
// The frame both employee editors are built on: the two modes, Add and Update
// with the checks, the message list and the name stop, Previous and Next, the
// Enter key, the enabling of Update after a change, and the close prompt. The
// Form 1095-C and Form 1095-B frames supply their ids and texts as a table and
// their records, pages and store through the hooks below.

#include "app/common/editor_page.h"
#include "app/employees/employee_globals.h"
#include "library/records/content_stamp.h"
#include "library/records/edited_record.h"
#include "library/records/recipient_list_entry.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lw {

class EmployeeEditorPage;

struct EmployeeEditorSetup {
    // Control ids of the frame.
    int voided;
    int corrected;
    int tabs;
    int addButton;
    int updateButton;
    int previousButton;
    int nextButton;
    // Caption of the close prompt and of the move question.
    const char* promptCaption;
    // The one failed check that stops a save.
    const char* nameMessage;
    // Validity bytes set to 1 before each check run (the rest the checks write).
    int bytesReset;
    // The record kind of the employees Previous and Next step to.
    int entryType;
    // What every way out of the editor ends the dialog with.
    int resultCode;
    // Where each page sits inside the tab control, in pixels.
    int pageX;
    int pageY;
    // Differences between the two editors.
    bool reloadAfterSave;      // the pages show the record again after a save
    bool cancelDisablesUpdate; // Cancel in the message list disables Update in edit mode
    bool updateBecomesDefault; // enabling Update after a change makes it the default button
    bool updateDefaultInEdit;  // Update is the default button of a stored employee
};

inline constexpr const char* kSaveBeforeMovingHeading = "Save changes?";
inline constexpr const char* kSaveBeforeMovingDetail =
    "You may have unsaved changes. Would you like to save them before moving to another employee?";
inline constexpr const char* kStoreFailedText =
    "The employee could not be saved. Your changes are still in the editor.";

class EmployeeEditorFrame : public lw::ui::Dialog {
public:
    struct NavigationEntry {
        int type;
        int key;
    };
    // What a walk was read for: the employer whose employees it holds and
    // the main window's status filter.
    struct NavigationScope {
        int employer;
        int status;
        bool operator==(const NavigationScope&) const = default;
    };

    EmployeeEditorFrame(const lw::ui::DialogTemplate& dialogTemplate, const EmployeeEditorSetup& setup,
                        EmployeeEditorState& state, FormErrorDialog& errorList, lw::ui::Dialog* owner);

    // The main window's list of employees as `read` gives it. When it holds
    // the employees of one employer (`soleEmployer`, else -1) in the order an
    // editor walks them, by name from A with every name, the next editor of
    // `entryType` on that employer walks it instead of reading it again. The
    // stamp is taken before the read, so that a change meanwhile is read again.
    static std::vector<RecipientListEntry>
    ListForMainWindow(int entryType, int soleEmployer, const std::string& nameFilter, int sortDirection,
                      const std::function<std::vector<RecipientListEntry>()>& read);

    bool OnInitDialog() override;
    void OnSize(QSize client) override;
    void OnCancel() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    bool ValidateAllTabs();
    void SaveAllTabs();
    void LoadAllTabs();
    bool ConfirmErrors();
    // A failed field that is more than a value shown as it will be filed.
    bool HasErrors() const;
    void UpdateNavigationButtons();
    void OnAddEmployee();
    void OnUpdateEmployee();
    void OnPreviousEmployee();
    void OnNextEmployee();
    void OnVoidOrCorrected();
    void OnTabSelChange();

    // Enter, as the frame and every page see it: Update after a change of a
    // stored employee, Add for a new one.
    void EnterPressed();
    // The frame's answer to every other message while a change is pending:
    // enables Update once. False: the message goes on as usual.
    bool ChangeSeen();
    // A change on a page: marks a stored employee changed (and enables Update),
    // or notes input typed into a new one.
    void MarkEmployeeModified();
    // True while the frame writes a record into the pages.
    bool IsLoading() const { return loading_ > 0; }
    // Whether the editor did not open because another program held the
    // company file (it said so): its caller has nothing to read again.
    bool OpenedOnHeldFile() const { return fileHeld_; }

    EmployeeEditorState& State() const { return state_; }
    const EmployeeEditorSetup& Setup() const { return setup_; }
    int CurrentIndex() const { return currentIndex_; }
    const std::vector<NavigationEntry>& NavigationList() const { return navigationList_; }
    EmployeeEditorPage* CurrentPage() const { return currentPage_; }

protected:
    // --- the editor's record and store ---------------------------------------
    virtual std::vector<NavigationEntry> ReadNavigationList() = 0;
    // The walk an earlier editor read for the same scope while the file's
    // contents are unchanged, which is what a new read would give; else
    // what `read` gives now.
    std::vector<NavigationEntry>
    RememberedNavigation(NavigationScope scope,
                         const std::function<std::vector<NavigationEntry>()>& read) const;
    static std::vector<NavigationEntry> EntriesOf(int type, const std::vector<RecipientListEntry>& employees);
    // Reads the stored employee into the editor's record; false, the record
    // unchanged, when the read gave up on a file another program held.
    virtual bool ReadEmployee(int key) = 0;
    // Whether the employee of the key is still stored (another user may have
    // deleted it since the walk was read).
    virtual bool EmployeeStored(int key) = 0;
    virtual void StartNewEmployee() = 0;
    virtual int CurrentKey() const = 0;
    virtual bool CurrentVoided() const = 0;
    virtual bool CurrentCorrected() const = 0;
    // The record's validated flag as the store last gave or took it.
    virtual bool CurrentValidated() const = 0;
    // The first name as the checks last copied it into the record.
    virtual std::string CurrentFirstName() const = 0;
    virtual void StoreStatusBoxes(bool voided, bool corrected) = 0;
    virtual void StoreValidated(bool validated) = 0;
    // Employer key and printed flag of a new employee.
    virtual void PrepareNewEmployee() = 0;
    // The store's answer to an add: 1 stored, 0 not.
    virtual int AddCurrent() = 0;
    // The save of the stored employee the editor read.
    virtual EditedSave UpdateCurrent() = 0;
    // The employee's first and last name, as the record holds them now.
    virtual QString CurrentName() const = 0;
    virtual std::vector<QString> BuildErrorList() = 0;
    // Whether the failed validity byte only shows a value as it will be
    // filed (a business name without a "?" ending a word): listed, but no
    // error of the employee's once kept.
    virtual bool OnlyShownAsFiled(std::size_t /*byte*/) const { return false; }

    // --- the pages ------------------------------------------------------------
    // The three pages in tab order (Instructions, General, Covered); the frame
    // creates them last to first.
    virtual std::vector<EmployeeEditorPage*> Pages() = 0;
    virtual std::vector<QString> TabTitles() const;
    virtual void SavePages() = 0;
    virtual void LoadPages() = 0;
    virtual void CheckPages() = 0;
    // After the pages exist and the record is set: the employer block.
    virtual void ShowEmployerBlock() {}
    // After a stored employee was loaded into the pages.
    virtual void AfterEmployeeShown() {}
    // Notes what the pages show now as the employee read; ShownEmployeeChanged
    // then tells whether a value on a page or VOID/CORRECTED differs from it.
    // Neither changes the editor's record.
    virtual void NoteShownEmployee() = 0;
    virtual bool ShownEmployeeChanged() = 0;
    // The text of every edit box of the pages, page by page in template
    // order. A box may read back as the value it showed while its text
    // differs (a text typed over "INVALID" that is no amount either), and
    // such a text is still the user's change.
    std::vector<QString> PageTexts();

private:
    struct LoadScope;
    enum class MoveAnswer { Move, Stay };

    // Keeps `entries`, read for `scope` while the contents had the stamp
    // `contents`, as the walk the next editor of `entryType` takes.
    static void RememberWalk(int entryType, NavigationScope scope, const CompanyContentStamp& contents,
                             std::vector<NavigationEntry> entries);

    // Reads a stored employee and notes whether it is stored not validated;
    // false, nothing changed, when another program held the file.
    bool ReadStoredEmployee(int key);
    // Update stays available for an employee stored not validated (an
    // imported one, say), so that looking at it and pressing Update checks
    // and stores it; otherwise only a change enables it.
    void EnableUpdateForStoredState();

    // Validation, confirmation, the copy into the record and the store. False
    // when refused or not stored; `close` ends the editor once stored.
    bool SaveStoredEmployee(bool close);
    bool AddNewEmployee();
    // The store failure's message, with the store's reason when it gave one.
    void ReportStoreFailure(const std::string& reason = {});
    MoveAnswer AskBeforeMoving();
    // A stored employee shown with a value that differs from what was read.
    bool HasUnsavedChanges();
    // From the position on, in the direction of `step`, the first employee
    // of the walk's kind still stored; those another user deleted are taken
    // out of the walk. -1 when none is left; kFileHeld, the walk as it was,
    // when a read gave up on a file another program held (an employee not
    // read is no employee deleted).
    static constexpr int kFileHeld = -2;
    int StoredPositionFrom(int position, int step);
    // False, the editor as it was, when the read gave up on a held file.
    bool ShowEmployeeAt(int position);
    // Tells that the editor stays where it was: another program held the file.
    void SayStayed(const char* what);
    void Finish();
    void CreatePages();
    // The buttons that move to a row of their own in a narrow window.
    std::vector<int> Buttons() const;
    // Runs the close prompt; true when the editor ended.
    bool CloseWithPrompt();

    EmployeeEditorSetup setup_;
    EmployeeEditorState& state_;
    FormErrorDialog& errorList_;
    std::vector<NavigationEntry> navigationList_;
    int currentIndex_ = 0;
    EmployeeEditorPage* currentPage_ = nullptr;
    int loading_ = 0;
    bool finished_ = false;
    bool fileHeld_ = false;
    bool storedNotValidated_ = false;
};

// What both editors do alike with their record and pages: `current` is the
// global record the editor works on; the three pages are owned here and
// created in tab order. The page classes need only be complete where a frame's
// constructor and destructor are defined.
template <class Record, class Instructions, class General, class Covered>
class RecordEditorFrame : public EmployeeEditorFrame {
public:
    RecordEditorFrame(const lw::ui::DialogTemplate& dialogTemplate, const EmployeeEditorSetup& setup,
                      EmployeeEditorState& state, FormErrorDialog& errorList, lw::ui::Dialog* owner,
                      Record& current)
        : EmployeeEditorFrame(dialogTemplate, setup, state, errorList, owner), current_(current),
          instructions_(std::make_unique<Instructions>(*this)), general_(std::make_unique<General>(*this)),
          covered_(std::make_unique<Covered>(*this))
    {
    }
    ~RecordEditorFrame() override
    {
        // The pages' windows live inside the frame's; they go first.
        covered_->DestroyWindow();
        general_->DestroyWindow();
        instructions_->DestroyWindow();
    }

    Instructions& InstructionsPage() const { return *instructions_; }
    General& GeneralPage() const { return *general_; }
    Covered& CoveredPage() const { return *covered_; }

protected:
    int CurrentKey() const override { return current_.getPK(); }
    bool CurrentVoided() const override { return current_.getVoided(); }
    bool CurrentCorrected() const override { return current_.getCorrected(); }
    bool CurrentValidated() const override { return current_.getValidated(); }
    std::string CurrentFirstName() const override { return current_.getName(); }
    QString CurrentName() const override
    {
        return (QString::fromStdString(current_.getName()) + QLatin1Char(' ') +
                QString::fromStdString(current_.getLName()))
            .trimmed();
    }
    void StoreStatusBoxes(bool voided, bool corrected) override
    {
        current_.setVoided(voided);
        current_.setCorrected(corrected);
    }
    void StoreValidated(bool validated) override { current_.setValidated(validated); }
    void NoteShownEmployee() override
    {
        shown_ = PagesAsRecord();
        shownTexts_ = PageTexts();
    }
    bool ShownEmployeeChanged() override
    {
        return !(PagesAsRecord() == shown_) || PageTexts() != shownTexts_;
    }
    void PrepareNewEmployee() override
    {
        current_.setCompany_FK(State().NewEmployeeCompanyKey);
        current_.setPrinted(false);
    }

    std::vector<EmployeeEditorPage*> Pages() override
    {
        return {instructions_.get(), general_.get(), covered_.get()};
    }
    void SavePages() override
    {
        general_->SaveToRecord();
        covered_->SaveToRecord();
    }
    void LoadPages() override
    {
        general_->LoadFromRecord();
        covered_->LoadFromRecord();
    }
    void CheckPages() override
    {
        general_->ValidateFields();
        covered_->ValidateFields();
    }

    // The record the pages and the status boxes hold now, as a save would
    // copy it; the validated flag, which only the checks set, is left out.
    Record PagesAsRecord()
    {
        const Record kept = current_;
        StoreStatusBoxes(GetCheck(Setup().voided) != 0, GetCheck(Setup().corrected) != 0);
        SavePages();
        Record pages = current_;
        current_ = kept;
        pages.setValidated(false);
        return pages;
    }

    // The kind of this editor's records and the key of each employee listed.
    static std::vector<NavigationEntry> EntriesOf(const std::vector<RecipientListEntry>& employees)
    {
        return EmployeeEditorFrame::EntriesOf(Record().getType(), employees);
    }

    Record& current_;
    Record shown_;
    std::vector<QString> shownTexts_;
    std::unique_ptr<Instructions> instructions_;
    std::unique_ptr<General> general_;
    std::unique_ptr<Covered> covered_;
};

} // namespace lw
