#pragma once
// The dialog base of the program's windows. A Dialog object lives as long as
// its owner wants (several are global and reused); its window exists only
// while DoModal runs, or from Create to DestroyWindow for a child page.
//
// Controls are addressed by id. The notification rules every window relies on:
// - setting an edit's text from code runs its change handler at once, even
//   when the text does not change; setting a check mark or a selection from
//   code runs nothing; what the user does runs the handlers;
// - a typing limit binds typing and pasting only (a paste inserts what fits),
//   text set from code may be longer;
// - an edit has one level of undo, and undoing twice restores the text;
// - PreTranslateKey sees every key of the dialog's controls before they do;
// - EndDialog ends the modal run once the running handler has returned.

#include "platform/ui/dialog_template.h"

#include <QColor>
#include <QFont>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDialog;
class QKeyEvent;
class QMenu;
class QAction;

namespace lw::ui {

// Answer codes of the standard buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Edit operations on the control that has the keyboard focus.
enum class EditAction { Undo, Cut, Copy, Paste };

class Dialog {
public:
    explicit Dialog(const DialogTemplate& dialogTemplate, Dialog* owner = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // --- running ---------------------------------------------------------
    // Builds the window, runs OnInitDialog and the modal run; returns the code
    // given to EndDialog (-1 when the dialog is already running).
    int DoModal();
    void EndDialog(int code);
    // Builds the window as a child page inside `host` (a control of the
    // owner, usually its tab control); the page is shown by its owner and
    // scrolls when the place it is given is smaller than its controls.
    bool Create(QWidget* host);
    void DestroyWindow();
    bool HasWindow() const { return !window_.isNull(); }
    bool IsRunning() const { return running_; }
    QWidget* Window() const { return window_.data(); }
    QWidget* Client() const { return client_.data(); }
    Dialog* Owner() const { return owner_; }
    void SetOwner(Dialog* owner) { owner_ = owner; }
    const DialogTemplate& Template() const { return template_; }

    // --- overridables ----------------------------------------------------
    // Runs once the controls exist. True puts the focus on the first control
    // that takes it.
    virtual bool OnInitDialog();
    virtual void OnOK();     // command 1 without a handler: EndDialog(IDOK)
    virtual void OnCancel(); // command 2 without a handler: EndDialog(IDCANCEL)
    virtual void OnClose();  // the close box: command 2
    // A resizable window (window_style::kSizing) was resized, by the user or
    // by code: its client, under the menu bar, now fills it and is `client`
    // large. The base does nothing more.
    virtual void OnSize(QSize client);
    // Sees every key pressed in the dialog before the control does; true
    // consumes the key. The base offers the key to the accelerator table.
    virtual bool PreTranslateKey(QKeyEvent& key);

    // --- message map -----------------------------------------------------
    using Handler = std::function<void()>;
    void OnCommand(int id, Handler handler);     // clicks, menu items, accelerators
    void OnChange(int id, Handler handler);      // an edit's (or combo edit's) text changed
    void OnSelChange(int id, Handler handler);   // list, combo or tab selection changed by the user
    void OnDoubleClick(int id, Handler handler); // list box row double-clicked
    // Runs the command's handler, else OK or Cancel for 1 and 2, else passes
    // the command on to the owner. False when nobody handled it.
    bool SendCommand(int id);

    // The one door of the commands a person starts: a button, a menu item,
    // an accelerator, a selection, a double click, typing. Each handler runs
    // through the hook as one command, unless it is part of a command under
    // way in the same layer of windows (a handler calling another, a text
    // set from code). A window a command opens is a layer of its own: what
    // the person starts there is a command of its own. The hook gets the
    // dialog and the command, and must run the command once; none (the
    // default) runs it as it is.
    using CommandHook = std::function<void(Dialog& dialog, const Handler& command)>;
    static void SetCommandHook(CommandHook hook);
    // In the hook, once the command has run: whether it ended the modal run
    // of the window it was started in (a question's Yes that goes on to do
    // the work), which makes it a part of the command that opened the
    // window rather than a command of its own.
    static bool CommandEndedItsWindow();
    // Whether a command a person started is under way (its windows, or the
    // events it lets through while it works).
    static bool CommandUnderWay();
    // While a key press is offered: how many milliseconds before it the same
    // key was pressed last, in any window; -1 when another key came between.
    static long long SinceSameKeyPressed();

    // --- controls by id ----------------------------------------------------
    QWidget* Control(int id) const;
    template <class W> W* ControlAs(int id) const { return qobject_cast<W*>(Control(id)); }
    int ControlId(const QWidget* widget) const; // kNoId when not ours

    QString GetText(int id) const;
    void SetText(int id, const QString& text);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool IsEnabled(int id) const;
    void Enable(int id, bool enabled = true);
    bool IsVisible(int id) const; // not hidden (the window itself may be)
    void Show(int id, bool visible = true);
    void SetFocus(int id);
    int GetFocusId() const; // kNoId when no control of this dialog has it
    int GetCheck(int id) const;
    void SetCheck(int id, int checked);

    // List boxes, combo boxes and tab controls. Rows count from 0; -1 is none.
    int AddString(int id, const QString& text); // sorted lists insert in order
    // Adds the texts in their order, in consecutive rows unless the list is
    // sorted; gives the row of the first.
    int AddStrings(int id, const QStringList& texts);
    int InsertString(int id, int row, const QString& text);
    void DeleteString(int id, int row);
    void ResetContent(int id);
    int GetCount(int id) const;
    QString GetItemText(int id, int row) const;
    void SetItemData(int id, int row, qint64 data);
    qint64 GetItemData(int id, int row) const;
    int FindStringExact(int id, const QString& text) const;
    int GetCurSel(int id) const; // extended list boxes: the caret row
    void SetCurSel(int id, int row);
    // Calls `pressed` with the row under each left-button press on the list
    // box (a double click's second press included), before the list handles
    // it; when it returns true the list never sees the press. Qt keeps a
    // single-selection row selected when it is clicked again and reports
    // nothing, so a dialog that treats such a click as a deselection takes the
    // press here. Call once the window exists (OnInitDialog).
    void WatchRowPresses(int id, std::function<bool(int row)> pressed);
    // Extended-selection list boxes.
    std::vector<int> GetSelItems(int id) const;
    int GetSelCount(int id) const;
    void SetSel(int id, int row, bool selected); // row -1: every row
    // Adds the rows (any order; repeats and rows out of range are passed
    // over) to the selection in one step, as runs of consecutive rows, so that
    // marking thousands of rows costs about what selecting all of them does.
    // Fires nothing and leaves the caret where it was.
    void SetSelItems(int id, const std::vector<int>& rows);
    int GetCaretIndex(int id) const;
    void SetCaretIndex(int id, int row);
    // The order of sorted lists: case-insensitive, then by exact text.
    static int CompareItems(const QString& a, const QString& b);

    // Edits.
    void LimitText(int id, int maxCharacters); // 0 removes the limit
    // A limit that never cuts: typing or pasting past it is kept whole (the
    // box's checks judge it), and the user is told as a cut is told. When
    // `length` is given, it counts the text against the limit (say, the
    // characters a filing writes of it), and the tip names how with
    // `counted` ("This box takes at most 20 characters as filed; ...").
    void LimitTextKeepingWhole(int id, int maxCharacters,
                               std::function<qsizetype(const QString&)> length = {},
                               const QString& counted = {});
    // A limit past which the box keeps what `fit` makes of its whole text
    // (say, of a middle name pasted whole, the initial a filing takes of
    // it), when that is within the limit; else it cuts as LimitText does.
    // A text within the limit is kept as typed. The tip says `told` (the cut's
    // own words when empty).
    void LimitTextFitting(int id, int maxCharacters, std::function<QString(const QString&)> fit,
                          const QString& told = {});
    bool CanUndo(int id) const;
    void Undo(int id);
    void SetReadOnly(int id, bool readOnly);

    // Looks and places.
    void SetControlFont(int id, const QFont& font);
    void SetTextColor(int id, const QColor& color);
    void SetBackgroundColor(int id, const QColor& color);
    // Lets the user select the text of the static `id` with the mouse and
    // copy it (Ctrl+C or the context menu): an address to open by hand. The
    // static becomes a read-only text box that looks the same and wraps a
    // word longer than its line anywhere, so that an address is seen whole;
    // a line indented with tabs wraps under its own start.
    void SetTextSelectable(int id);
    // Shows the text of the read-only multi-line edit `id` as a message: the
    // same box, with its lines indented with tabs wrapping under their own
    // start as in the text box SetTextSelectable makes. GrowToText can then
    // make room for it.
    void ShowAsMessage(int id);
    void SetIcon(int id, const QPixmap& picture); // the control takes the picture's size
    // Client pixels; for a control that a pane holds, pixels of the pane's
    // inside.
    void MoveControl(int id, const QRect& pixels);
    QRect ControlRect(int id) const;
    // Makes room for the whole text of the static `id` (or of the text box
    // SetTextSelectable or ShowAsMessage made of it): it grows downwards,
    // the controls below it move down and the window grows by as much, up to
    // the height of the screen's room (ScreenRoom); a text that needs more
    // scrolls inside the static's place. A message's text box that scrolls
    // keeps the question its text ends with (a last paragraph that ends with
    // "?") in view under it, in a text box of its own, while GetText still
    // gives the whole text. Returns the growth in pixels, 0 when the text
    // fits.
    int GrowToText(int id);
    void SetDefaultButton(int id);
    int GetDefaultButton() const;
    QFont DialogFont() const { return font_; }
    QRect DluToPixels(const QRect& dlu) const;
    // Window size including a standard frame, as the layouts give it.
    void SetWindowSize(int width, int height);
    QSize ClientSize() const;
    void MoveWindow(const QRect& pixels); // child pages: place within the host
    // A child page whose controls stand in two columns, the second from
    // `splitDlu` dialog units on: given less width than both columns need,
    // the page sets the second column under the first (each control keeps
    // its place within its column), so that every box stays beside its label
    // and the page scrolls down only. Call before the page is placed.
    //
    // A page of several bands, one under the other, calls it once for each
    // band with the band's top (`fromDlu`): a band holds the controls whose
    // top lies from there down to the next band's top, and wraps only when
    // it is wider than the page; a splitDlu of 0 gives a band of one column.
    // A frame (group box) that spans both columns of a wrapped band encloses
    // them where they now stand, and the bands below move down by as much as
    // the band grew. When the page is narrower than its template, a pane that
    // would reach past the page's right edge ends there and scrolls sideways
    // (it grows by the height of its scroll bar), and so do the frames around
    // it: what stands left of the pane stays in view.
    void WrapSecondColumnAt(int splitDlu, int fromDlu = 0);
    // The static `id` of a child page narrows to the page when the page is
    // given less width than its template: its text wraps onto more lines and
    // what stands under it moves down, so that the page scrolls down only.
    // Call before the page is placed.
    void WrapToPageWidth(int id) { widthTexts_.push_back(id); }

    // Menus and accelerators.
    void SetMenu(const std::vector<MenuItem>& items);
    QMenuBar* MenuBar() const { return menuBar_.data(); }
    void EnableMenuItem(int command, bool enabled);
    void CheckMenuItem(int command, bool checked);
    bool IsMenuItemEnabled(int command) const;
    bool IsMenuItemChecked(int command) const;
    // The line a pointer resting on the item shows, greyed or not ("" none).
    void SetMenuItemTip(int command, const QString& tip);
    QString MenuItemTip(int command) const;
    void LoadAccelerators(const std::vector<Accelerator>& table);
    // Sends the command of a matching accelerator; true when one matched.
    bool TranslateAccelerator(const QKeyEvent& key);

    // Edit commands on whatever control has the keyboard focus; false when
    // none does.
    static bool EditFocused(EditAction action);
    // The dialog whose window (or page) holds the widget, innermost first.
    static Dialog* FromWidget(const QWidget* widget);
    // The dialog whose own window or page this widget is; null otherwise.
    static Dialog* OfWindow(const QWidget* window);

    // Border and caption added to a client area to make the window sizes that
    // the layouts give.
    static constexpr int kFrameWidth = 16;
    static constexpr int kFrameHeight = 39;

private:
    struct EditState;
    class ModalWindow;
    friend class KeyHook;

    void BuildWindow(QWidget* window, QWidget* host);
    QWidget* BuildControl(const ControlTemplate& entry, QWidget* parent);
    void ConnectNotifications(int id, QWidget* widget);
    void RunHandler(const std::map<int, Handler>& map, int id);
    // Runs `run` through the command hook when it starts a command.
    void AsCommand(const Handler& run);
    bool RouteCommand(int id);
    void UserEdited(int id, QWidget* edit);
    // The text an edit holds after an insertion that went past its limit:
    // the inserted characters that fit, and where the cursor goes.
    struct FittedInsert {
        QString text;
        int cursor;
    };
    static FittedInsert FitInsert(const QString& before, const QString& after, int limit);
    // Tells the user that text did not fit: a beep and a tip below the box,
    // saying `told` when given.
    static void ShowTextCut(QWidget* edit, int limit, const QString& told = {});
    // Tells the user that text went past the limit of a box that keeps it.
    static void ShowTextPastLimit(QWidget* edit, int limit, qsizetype length, const QString& counted = {});
    void SetEditTextQuietly(QWidget* edit, const QString& text);
    // Places the controls of a page with a wrapping second column for a
    // client `width` pixels wide; returns the size the controls then need.
    QSize ArrangeColumns(int width);
    // Places the controls of a page whose statics follow its width; returns
    // the size the controls then need.
    QSize ArrangeTexts(int width);
    // Either arrangement for a page that has one; the template's size else.
    QSize ArrangePage(int width);
    void HandleEnter();
    void ForgetWindow();
    QAction* MenuAction(int command) const;
    EditState* Edit(int id) const;

    DialogTemplate template_;
    Dialog* owner_;
    QPointer<QWidget> window_;
    QPointer<QWidget> client_;
    QPointer<QMenuBar> menuBar_;
    QFont font_;
    int baseX_ = 6;
    int baseY_ = 13;
    std::map<int, QPointer<QWidget>> controls_;
    // Every control the client holds directly, with its place as built.
    std::vector<std::pair<QPointer<QWidget>, QRect>> built_;
    // The bands of a page whose columns wrap, by their tops, in dialog units;
    // none: the columns never wrap.
    struct ColumnBand {
        int top;
        int split; // 0: one column
    };
    std::vector<ColumnBand> bands_;
    std::vector<int> widthTexts_; // the statics WrapToPageWidth names
    std::map<int, std::unique_ptr<EditState>> edits_;
    std::map<int, QAction*> menuActions_;
    std::vector<Accelerator> accelerators_;
    std::map<int, Handler> commandHandlers_;
    std::map<int, Handler> changeHandlers_;
    std::map<int, Handler> selChangeHandlers_;
    std::map<int, Handler> doubleClickHandlers_;
    int quiet_ = 0; // > 0 while code changes controls
    int result_ = 0;
    bool running_ = false;
    bool ended_ = false;
    int runLayer_ = 0;
};

// The room a window may take: the available area of the primary screen, or
// the size a test set with SetScreenRoom (an invalid size gives the screen's
// back).
QSize ScreenRoom();
void SetScreenRoom(QSize room);

// The pictures of icon controls, supplied by the program.
using IconProvider = std::function<QPixmap(int resource, QSize size)>;
void SetIconProvider(IconProvider provider);
QPixmap LoadIconResource(int resource, QSize size);

// A font by the name a template gives; faces the system lacks are matched by
// kind (sans serif, monospace).
QFont MakeFont(const QString& face, int points, bool bold = false);

} // namespace lw::ui
