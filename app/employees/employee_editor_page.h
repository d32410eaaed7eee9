#pragma once
// A page of an employee editor: a child dialog inside the frame's tab control.
// Every page of both editors routes keys the same way: Enter goes to the
// frame, a key of the editors' accelerator table undoes the focused edit and
// does nothing else, and any other key while a change is pending lets the
// frame enable Update first.

#include "platform/ui/dialog.h"

#include <QColor>
#include <QFont>
#include <vector>

namespace lw {

class EmployeeEditorFrame;

// Text colour of a field whose check failed.
inline const QColor kInvalidFieldColor(255, 0, 0);

class EmployeeEditorPage : public lw::ui::Dialog {
public:
    EmployeeEditorPage(const lw::ui::DialogTemplate& dialogTemplate, EmployeeEditorFrame& frame);

    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    // Paints the page's failed fields red while a stored employee is shown
    // (the frame runs this after every check).
    virtual void ShowValidity() {}

    EmployeeEditorFrame& Frame() const { return frame_; }

protected:
    // The page's edit font: Courier New, 8 points.
    static QFont EditFont();
    // Red for a failed flag in edit mode, the normal colour otherwise.
    void ColourField(int id, bool valid);
    // A change handler for each id that only marks the employee changed.
    void MarkChangesOf(const std::vector<int>& ids);
    void MarkEmployeeModified();
    // Scrolls every edit of the page back to the start of its text, so that a
    // text longer than its box shows its beginning.
    void ShowStartOfTexts();

private:
    EmployeeEditorFrame& frame_;
};

// True when the key is one of the accelerator table's (Enter excluded).
bool IsEditorAcceleratorKey(const QKeyEvent& key);
// True for Enter on the main or the number keys, without modifiers.
bool IsEnterKey(const QKeyEvent& key);

} // namespace lw
