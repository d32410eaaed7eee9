#pragma once
// What every page of an editor's tab control shares, in the employee and the
// employer editors alike: the edit font, the red of a failed field, and the
// way a page routes keys. Enter goes to the editor that owns the page; a key
// of the editors' accelerator table only undoes the focused edit (its command
// reaches no handler); any other key goes to the page's own rule and then on
// to the editor.

#include "platform/ui/dialog.h"

#include <QColor>
#include <QFont>
#include <vector>

class QKeyEvent;

namespace lw {

// Text colour of a field whose check failed.
inline const QColor kInvalidFieldColor(255, 0, 0);
// Background of a failed box left empty, which has no text to show red.
inline const QColor kEmptyInvalidFieldColor(255, 200, 200);

// The question every editor asks before it closes with unsaved changes.
inline constexpr const char* kSaveBeforeClosingHeading = "Save before closing?";
inline constexpr const char* kSaveBeforeClosingDetail =
    "You may have unsaved changes. Would you like to save before closing?";

// True for Enter on the main or the number keys, without modifiers.
bool IsEnterKey(const QKeyEvent& key);
// True when the key is one of the table's.
bool IsAcceleratorKey(const QKeyEvent& key, const std::vector<lw::ui::Accelerator>& table);

// Red when `red`, the normal text colour otherwise. A red edit shows its
// background in kEmptyInvalidFieldColor for as long as it is empty, and a red
// drop-down list its face for as long as it shows no entry or "None".
// `tip`, when given, says on the red box why it failed; a box painted in the
// normal colour has no tip.
void PaintFieldText(lw::ui::Dialog& dialog, int id, bool red, const QString& tip = {});
// Scrolls every edit of the dialog back to the start of its text, so that a
// text longer than its box shows its beginning.
void ShowStartOfTexts(lw::ui::Dialog& dialog);

class EditorPage : public lw::ui::Dialog {
public:
    // `accelerators` is the table whose keys the page turns into an undo.
    EditorPage(const lw::ui::DialogTemplate& dialogTemplate,
               const std::vector<lw::ui::Accelerator>& accelerators);

    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent& key) override;

protected:
    // Enter anywhere on the page.
    virtual void EnterPressed() = 0;
    // Any other key that is not one of the table's; true consumes it.
    virtual bool OtherKey(QKeyEvent& key);

    // The editors' edit font: Courier New, 8 points.
    static QFont EditFont();
    // Red when `red`, the normal text colour otherwise.
    void PaintField(int id, bool red);
    // Scrolls every edit of the page back to the start of its text, so that a
    // text longer than its box shows its beginning.
    void ShowStartOfTexts();

private:
    const std::vector<lw::ui::Accelerator>& accelerators_;
};

// Creates the pages as child dialogs of the tab control, last to first. Each
// fills the tab's page area from (x, y) on (y at least the tab strip's height)
// and is shown as it is made, hiding the one before, so the first page of the
// list is left showing. Returns it.
EditorPage* CreateTabPages(QWidget* tabs, const std::vector<EditorPage*>& pages, int x, int y);

// Fits an editor's window into the room the screen gives (lw::ui::ScreenRoom)
// as it opens, and keeps the window from being made smaller than what shows
// every button. `tabs` is the editor's tab control, with its pages, or the
// pane that holds an editor's fields (no pages). When the window is larger
// than the room, that control shrinks to the room left and the pages or
// fields scroll inside it; when the buttons would then fall off the right
// edge, they move to a row of their own under the header, at the control's
// left.
void FitEditorToScreen(lw::ui::Dialog& frame, int tabs, const std::vector<int>& buttons,
                       const std::vector<EditorPage*>& pages);
// The same fit for a window the user resized (Dialog::OnSize): the tab control
// follows the client's new size, larger or smaller, and the buttons go back
// to their places when there is room for them.
void FollowEditorSize(lw::ui::Dialog& frame, int tabs, const std::vector<int>& buttons,
                      const std::vector<EditorPage*>& pages, QSize client);

// The Cancel button, Escape and the close box of the editors and of the
// dialogs they open take the dialog's own cancel path.
void OnCancelButton(lw::ui::Dialog& dialog);

} // namespace lw
