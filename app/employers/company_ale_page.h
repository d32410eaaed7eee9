#pragma once
// A data page of the Form 1094-C employer editor. The editor calls, in the
// order General Information, Monthly, Aggregated, each page's check (which
// writes its bytes of fieldValidity), its fill from currentALEEmployer and its
// collect into it; each page adds its own enable rules, which the editor calls
// by name.

#include "app/common/editor_page.h"

#include <vector>

namespace lw {

class CompanyALEFrame;

class CompanyALEPage : public EditorPage {
public:
    CompanyALEPage(const lw::ui::DialogTemplate& dialogTemplate, CompanyALEFrame& frame);

    virtual bool ValidateFields() = 0;
    virtual void LoadFromRecord() = 0;
    virtual void SaveToRecord() = 0;
    // Paints the fields whose last check failed red while employerRedMarking
    // is set, and the others in the normal colour.
    virtual void PaintValidity() {}

    CompanyALEFrame& Frame() const { return frame_; }

protected:
    void EnterPressed() override;
    bool OtherKey(QKeyEvent& key) override;
    // Sets employerModified.
    void MarkEmployerModified();
    // A change handler for each id that only marks the employer modified.
    void MarkChangesOf(const std::vector<int>& ids);
    // Red for a failed field while employerRedMarking is set.
    void PaintCheck(int id, bool valid);

private:
    CompanyALEFrame& frame_;
};

} // namespace lw
