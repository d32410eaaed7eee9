#pragma once
// A page of an employee editor: a child dialog inside the frame's tab control.
// Every page of both editors routes keys the same way: Enter goes to the
// frame, a key of the editors' accelerator table undoes the focused edit and
// does nothing else, and any other key while a change is pending lets the
// frame enable Update first.

#include "app/common/editor_page.h"

#include <span>
#include <string_view>
#include <vector>

namespace lw {

class EmployeeEditorFrame;

// The controls of an Instructions page: the text, the caption before the
// link, the link and the address it opens.
struct InstructionsSetup {
    int text;
    int linkCaption;
    int link;
    const char* address;
};
inline constexpr const char* kInstructionsLinkText = "For further instructions refer the publication:";

// An instruction text from its lines, joined by a line feed.
QString JoinInstructionLines(std::span<const std::string_view> lines);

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
    // Sets up an Instructions page: the link opens its address, the text and
    // the caption are in 10-point Arial.
    void OpenLinkOnClick(const InstructionsSetup& setup);
    void ShowInstructions(const InstructionsSetup& setup, const QString& text);

private:
    EmployeeEditorFrame& frame_;
};

} // namespace lw
