#pragma once
// A page of an employee editor: a child dialog inside the frame's tab control.
// Every page of both editors routes keys the same way: Enter goes to the
// frame, a key of the editors' accelerator table undoes the focused edit and
// does nothing else, and any other key while a change is pending lets the
// frame enable Update first.

#include "app/common/editor_page.h"

#include <vector>

namespace lw {

class EmployeeEditorFrame;

class EmployeeEditorPage : public EditorPage {
public:
    EmployeeEditorPage(const lw::ui::DialogTemplate& dialogTemplate, EmployeeEditorFrame& frame);

    // Paints the page's failed fields red while a stored employee is shown
    // (the frame runs this after every check).
    virtual void ShowValidity() {}

    EmployeeEditorFrame& Frame() const { return frame_; }

protected:
    void EnterPressed() override;
    bool OtherKey(QKeyEvent& key) override;
    // Red for a failed flag in edit mode, the normal colour otherwise.
    void ColourField(int id, bool valid);
    // A change handler for each id that only marks the employee changed.
    void MarkChangesOf(const std::vector<int>& ids);
    void MarkEmployeeModified();

private:
    EmployeeEditorFrame& frame_;
};

} // namespace lw
