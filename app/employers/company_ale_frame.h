#pragma once
// The Form 1094-C employer editor: the stored employer selected in the main
// window (currentCompanyPK) on four pages (Instructions, General Information,
// the monthly Part III and the aggregated group's Part IV), checked on every
// page before it is stored, with the error list and "Continue Anyway".

#include "app/employers/employer_field_rules.h"
#include "app/employers/employer_globals.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace lw {

class CompanyALEPage;
class CompanyALEGenTab;
class CompanyALEMonthlyTab;
class CompanyALEAggTab;
class Newinstructions;

inline constexpr int kAleEmployerCorrected = 1225;
inline constexpr int kAleEmployerTabs = 1226;
inline constexpr int kAleUpdateEmployer = 1289;
inline constexpr int kAleAddEmployer = 1290;
// What every way out of the editor ends it with.
inline constexpr int kAleEmployerEditorResult = 202;

inline constexpr const char* kAleEmployerCaption = "ALE Employer Details";

class CompanyALEFrame : public lw::ui::Dialog {
public:
    explicit CompanyALEFrame(lw::ui::Dialog* owner = nullptr);
    ~CompanyALEFrame() override;

    bool OnInitDialog() override;
    void OnSize(QSize client) override;
    void OnCancel() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    void OnTabChange();
    bool ValidateAllTabs();
    void LoadAllTabs();
    void SaveAllTabs();
    bool ConfirmErrors();
    std::vector<QString> BuildErrorList() const;
    void OnUpdateEmployer();
    void OnCorrected();

    // Enter on the editor or a page: Update Employer after a change.
    void EnterPressed();
    // The first message after a change enables Update Employer. Returns
    // whether the message was consumed (never: it goes on as usual).
    bool ChangeSeen();
    // A change of the employer on a page.
    void MarkEmployerModified();
    // Paints every page's failed fields as employerRedMarking now says.
    void PaintValidity();

    Newinstructions& InstructionsPage() const { return *instructions_; }
    CompanyALEGenTab& GeneralPage() const { return *general_; }
    CompanyALEMonthlyTab& MonthlyPage() const { return *monthly_; }
    CompanyALEAggTab& AggregatedPage() const { return *aggregated_; }
    lw::ui::Dialog* CurrentPage() const { return currentPage_; }

private:
    struct QuietScope;
    std::vector<CompanyALEPage*> DataPages() const;
    // The rule and text of the field a validity byte checks, where it is a
    // field of the General page or a member's name.
    struct CheckedField {
        EmployerFieldRule rule;
        QString text;
    };
    std::optional<CheckedField> CheckedFieldAt(int index) const;
    void Finish();

    std::unique_ptr<Newinstructions> instructions_;
    std::unique_ptr<CompanyALEGenTab> general_;
    std::unique_ptr<CompanyALEMonthlyTab> monthly_;
    std::unique_ptr<CompanyALEAggTab> aggregated_;
    lw::ui::Dialog* currentPage_ = nullptr;
    // > 0 while the editor itself changes the pages: their change reports are
    // not the user's and enable nothing.
    int quiet_ = 0;
    // The employer's name as it was read: the name a save may correct.
    std::string nameAsRead_;
};

} // namespace lw
