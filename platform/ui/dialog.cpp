// Building a dialog's window from its template, running it, and the routing of
// keys, commands and notifications.
#include "platform/ui/dialog.h"

#include "platform/ui/dialog_internal.h"
#include "platform/ui/message_text.h"
#include "platform/ui/modal_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>

namespace lw::ui {

namespace {

constexpr const char* kDialogProperty = "lwDialog";

IconProvider& Icons()
{
    static IconProvider provider;
    return provider;
}

Dialog* DialogAt(const QWidget* widget)
{
    const QVariant value = widget->property(kDialogProperty);
    return value.isValid() ? reinterpret_cast<Dialog*>(value.value<quintptr>()) : nullptr;
}

Dialog::CommandHook& Hook()
{
    static Dialog::CommandHook hook;
    return hook;
}

// Each command under way, the innermost last: the modal depth it began at,
// and whether it ended the run of the window it was started in.
struct CommandLayer {
    int layer;
    bool endedWindow;
};

std::vector<CommandLayer>& CommandLayers()
{
    static std::vector<CommandLayer> layers;
    return layers;
}

// The key pressed last, when, and how long before it the same key was
// pressed last (-1 when another key came between).
struct KeyPresses {
    QElapsedTimer last;
    int key = 0;
    long long gapMs = -1;
};

KeyPresses& Presses()
{
    static KeyPresses presses;
    return presses;
}

void NoteKeyPress(const QKeyEvent& key)
{
    KeyPresses& presses = Presses();
    presses.gapMs = presses.key == key.key() && presses.last.isValid() ? presses.last.elapsed() : -1;
    presses.key = key.key();
    presses.last.start();
}

void WindowEnded(int layer)
{
    std::vector<CommandLayer>& layers = CommandLayers();
    for (auto command = layers.rbegin(); command != layers.rend(); ++command) {
        if (command->layer == layer) {
            command->endedWindow = true;
            return;
        }
    }
}

} // namespace

// --- the modal window --------------------------------------------------------

// Enter and Escape reach the dialog as commands, and the close box as
// OnClose, so that the handlers of the dialog decide how it ends.
class Dialog::ModalWindow : public QDialog {
public:
    ModalWindow(Dialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {}

    void reject() override { dialog_.SendCommand(IDCANCEL); }
    void accept() override { dialog_.SendCommand(IDOK); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier) {
            switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                dialog_.HandleEnter();
                return;
            case Qt::Key_Escape:
                dialog_.SendCommand(IDCANCEL);
                return;
            default:
                break;
            }
        }
        // Home and End that no control took move a message to its first or
        // last line, with Ctrl too, wherever the focus is.
        if ((modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) &&
            (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
            MoveMessage(*this, event->key() == Qt::Key_End)) {
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (!dialog_.ended_) {
            dialog_.OnClose();
        }
    }

    // The client of a resizable window follows the window's size, and the
    // dialog lays its controls out for it.
    void resizeEvent(QResizeEvent* event) override
    {
        QDialog::resizeEvent(event);
        if ((dialog_.template_.windowStyle & window_style::kSizing) == 0 || !dialog_.client_) {
            return;
        }
        const int menuHeight = dialog_.menuBar_ ? dialog_.menuBar_->sizeHint().height() : 0;
        const QSize client(width(), std::max(0, height() - menuHeight));
        dialog_.client_->setGeometry(QRect(QPoint(0, menuHeight), client));
        if (dialog_.menuBar_) {
            dialog_.menuBar_->setGeometry(0, 0, client.width(), menuHeight);
        }
        dialog_.OnSize(client);
    }

private:
    Dialog& dialog_;
};

// --- the key hook ------------------------------------------------------------

// Offers each key to the dialogs that hold the focused control, innermost
// first, before the control sees it; keeps the edits' undo to one level.
class KeyHook : public QObject {
public:
    static void Install()
    {
        static KeyHook* hook = nullptr;
        if (hook == nullptr && QCoreApplication::instance() != nullptr) {
            hook = new KeyHook(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(hook);
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            EndTypingRun(qobject_cast<QWidget*>(object));
            return false;
        }
        if (event->type() != QEvent::KeyPress || !object->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(object);
        QWidget* focus = widget->window()->focusWidget();
        // A key that a control ignored travels on to its parents; only its
        // first receiver is offered to the dialogs.
        if (focus != nullptr ? widget != focus : widget != widget->window()) {
            return false;
        }
        auto& key = static_cast<QKeyEvent&>(*event);
        NoteKeyPress(key);
        for (QPointer<QWidget> at = widget; at;) {
            if (Dialog* dialog = DialogAt(at); dialog != nullptr && dialog->PreTranslateKey(key)) {
                return true;
            }
            if (!at || at->isWindow()) {
                break;
            }
            at = at->parentWidget();
        }
        return HandleEditKey(widget, key);
    }

private:
    using QObject::QObject;

    static bool HandleEditKey(QWidget* widget, const QKeyEvent& key)
    {
        Dialog* dialog = Dialog::FromWidget(widget);
        if (dialog == nullptr) {
            return false;
        }
        const int id = dialog->ControlId(widget);
        if (id == kNoId || dialog->Edit(id) == nullptr) {
            return false;
        }
        if (key.matches(QKeySequence::Undo)) {
            dialog->Undo(id);
            return true;
        }
        return key.matches(QKeySequence::Redo); // an edit has no redo of its own
    }

    static void EndTypingRun(QWidget* widget)
    {
        if (widget == nullptr) {
            return;
        }
        if (Dialog* dialog = Dialog::FromWidget(widget); dialog != nullptr) {
            if (Dialog::EditState* state = dialog->Edit(dialog->ControlId(widget)); state != nullptr) {
                state->typingRun = false;
            }
        }
    }
};

// --- life of the window ------------------------------------------------------

Dialog::Dialog(const DialogTemplate& dialogTemplate, Dialog* owner) : template_(dialogTemplate), owner_(owner)
{
}

Dialog::~Dialog()
{
    delete window_.data();
}

int Dialog::DoModal()
{
    if (running_) {
        return -1;
    }
    running_ = true;
    ended_ = false;
    result_ = 0;
    // Commands started in this window are those of the layer its run makes.
    runLayer_ = ModalDepth() + 1;
    QWidget* parent = nullptr;
    if (owner_ != nullptr && owner_->HasWindow()) {
        parent = owner_->Window()->window();
    } else if (QApplication::activeModalWidget() != nullptr) {
        parent = QApplication::activeModalWidget();
    }
    auto* window = new ModalWindow(*this, parent);
    BuildWindow(window, nullptr);
    if (OnInitDialog() && !ended_) {
        for (const ControlTemplate& entry : template_.controls) {
            QWidget* control = Control(entry.id);
            if (control != nullptr && control->isEnabled() && !control->isHidden() &&
                (control->focusPolicy() & Qt::TabFocus) != 0) {
                control->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    int code = result_;
    if (!ended_) {
        const int runCode = RunModal(*window);
        code = ended_ ? result_ : runCode;
    }
    delete window;
    ForgetWindow();
    running_ = false;
    return code;
}

void Dialog::EndDialog(int code)
{
    result_ = code;
    if (running_ && !ended_) {
        WindowEnded(runLayer_);
    }
    ended_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(window_.data()); dialog != nullptr && running_) {
        dialog->QDialog::done(code);
    }
}

bool Dialog::Create(QWidget* host)
{
    if (HasWindow() || host == nullptr) {
        return false;
    }
    // A page scrolls inside the place its owner gives it when that place is
    // smaller than its controls.
    auto* page = new QScrollArea(host);
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(false);
    page->viewport()->setBackgroundRole(QPalette::Window);
    BuildWindow(page, host);
    page->setWidget(client_);
    OnInitDialog();
    return true;
}

void Dialog::DestroyWindow()
{
    delete window_.data();
    ForgetWindow();
}

void Dialog::ForgetWindow()
{
    window_.clear();
    client_.clear();
    menuBar_.clear();
    controls_.clear();
    built_.clear();
    edits_.clear();
    menuActions_.clear();
}

void Dialog::BuildWindow(QWidget* window, QWidget* host)
{
    KeyHook::Install();
    window_ = window;
    font_ = MakeFont(QString::fromUtf8(template_.fontFace), template_.fontPoints);
    const QFontMetrics metrics(font_);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    baseY_ = metrics.height();
    window->setFont(font_);
    window->setProperty(kDialogProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    if (host == nullptr) {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        const unsigned windowStyle = template_.windowStyle;
        if ((windowStyle & window_style::kNoCaption) == 0) {
            flags |= Qt::WindowTitleHint;
        }
        if ((windowStyle & window_style::kSysMenu) != 0) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if ((windowStyle & window_style::kMinMax) != 0) {
            flags |= Qt::WindowMinMaxButtonsHint;
        }
        window->setWindowFlags(flags);
        window->setWindowTitle(QString::fromUtf8(template_.caption));
    }
    client_ = new QWidget(window);
    const QRect clientRect = DluToPixels(QRect(0, 0, template_.width, template_.height));
    client_->setGeometry(clientRect);
    QButtonGroup* radioGroup = nullptr;
    ControlKind previous = ControlKind::Static;
    // The panes built so far: their template places and insides.
    struct PaneInside {
        QRect dlu;
        QPoint origin; // pixels
        QWidget* inside;
    };
    std::vector<PaneInside> panes;
    for (const ControlTemplate& entry : template_.controls) {
        QWidget* parent = client_;
        QPoint origin;
        for (const PaneInside& pane : panes) {
            if (pane.dlu.contains(QPoint(entry.x, entry.y))) {
                parent = pane.inside;
                origin = pane.origin;
            }
        }
        QWidget* control = BuildControl(entry, parent);
        control->move(control->pos() - origin);
        if (parent == client_) {
            built_.emplace_back(control, control->geometry());
        }
        if (entry.kind == ControlKind::Pane) {
            panes.push_back({QRect(entry.x, entry.y, entry.width, entry.height), control->pos(),
                             static_cast<QScrollArea*>(control)->widget()});
        }
        if (entry.kind == ControlKind::RadioButton) {
            if (radioGroup == nullptr || previous != ControlKind::RadioButton ||
                (entry.style & style::kGroup) != 0) {
                radioGroup = new QButtonGroup(control->parent());
            }
            radioGroup->addButton(static_cast<QAbstractButton*>(control));
        }
        previous = entry.kind;
        if (entry.id != kNoId) {
            controls_[entry.id] = control;
            ConnectNotifications(entry.id, control);
        }
    }
    if (host == nullptr) {
        SetWindowSize(clientRect.width() + kFrameWidth, clientRect.height() + kFrameHeight);
    } else {
        window->resize(clientRect.size());
    }
}

bool Dialog::OnInitDialog()
{
    return true;
}

void Dialog::OnOK()
{
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void Dialog::OnClose()
{
    SendCommand(IDCANCEL);
}

void Dialog::OnSize(QSize) {}

bool Dialog::PreTranslateKey(QKeyEvent& key)
{
    return TranslateAccelerator(key);
}

// --- commands and notifications ---------------------------------------------

void Dialog::OnCommand(int id, Handler handler)
{
    commandHandlers_[id] = std::move(handler);
}

void Dialog::OnChange(int id, Handler handler)
{
    changeHandlers_[id] = std::move(handler);
}

void Dialog::OnSelChange(int id, Handler handler)
{
    selChangeHandlers_[id] = std::move(handler);
}

void Dialog::OnDoubleClick(int id, Handler handler)
{
    doubleClickHandlers_[id] = std::move(handler);
}

bool Dialog::CommandEndedItsWindow()
{
    return !CommandLayers().empty() && CommandLayers().back().endedWindow;
}

long long Dialog::SinceSameKeyPressed()
{
    return Presses().gapMs;
}

bool Dialog::CommandUnderWay()
{
    return !CommandLayers().empty();
}

void Dialog::SetCommandHook(CommandHook hook)
{
    Hook() = std::move(hook);
}

void Dialog::AsCommand(const Handler& run)
{
    const int layer = ModalDepth();
    std::vector<CommandLayer>& layers = CommandLayers();
    if (!Hook() || (!layers.empty() && layers.back().layer >= layer)) {
        run();
        return;
    }
    layers.push_back({layer, false});
    struct Ended {
        ~Ended() { CommandLayers().pop_back(); }
    } ended;
    const CommandHook hook = Hook(); // the command may set another
    hook(*this, run);
}

void Dialog::RunHandler(const std::map<int, Handler>& map, int id)
{
    const auto found = map.find(id);
    if (found != map.end() && found->second) {
        const Handler handler = found->second; // the handler may replace itself
        AsCommand(handler);
    }
}

bool Dialog::SendCommand(int id)
{
    bool handled = false;
    AsCommand([this, id, &handled] { handled = RouteCommand(id); });
    return handled;
}

bool Dialog::RouteCommand(int id)
{
    if (commandHandlers_.count(id) != 0) {
        RunHandler(commandHandlers_, id);
        return true;
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return owner_ != nullptr && owner_->SendCommand(id);
}

void Dialog::HandleEnter()
{
    for (const auto& [id, control] : controls_) {
        auto* button = qobject_cast<QPushButton*>(control.data());
        if (button != nullptr && button->isDefault()) {
            if (button->isEnabled() && !button->isHidden()) {
                button->click();
            }
            return;
        }
    }
    SendCommand(IDOK);
}

void Dialog::ConnectNotifications(int id, QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(line, &QLineEdit::textEdited, line, [this, id, line] {
            if (quiet_ == 0) {
                UserEdited(id, line);
            }
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [this, id, text] {
            if (quiet_ == 0) {
                UserEdited(id, text);
            }
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [this, id] { SendCommand(id); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(combo, &QComboBox::activated, combo,
                         [this, id] { RunHandler(selChangeHandlers_, id); });
        if (combo->lineEdit() != nullptr) {
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, id] {
                if (quiet_ == 0) {
                    RunHandler(changeHandlers_, id);
                }
            });
        }
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, id] {
            if (quiet_ == 0) {
                RunHandler(selChangeHandlers_, id);
            }
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this, id] { RunHandler(doubleClickHandlers_, id); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, id] {
            if (quiet_ == 0) {
                RunHandler(selChangeHandlers_, id);
            }
        });
    } else if (auto* label = qobject_cast<QLabel*>(widget);
               label != nullptr && label->property(kLinkProperty).isValid()) {
        QObject::connect(label, &QLabel::linkActivated, label, [this, id] { SendCommand(id); });
    }
}

void Dialog::UserEdited(int id, QWidget* edit)
{
    EditState* state = Edit(id);
    if (state == nullptr) {
        return;
    }
    QString now = EditWidgetText(edit);
    const bool grew = state->limit > 0 && now.size() > state->lastText.size();
    if (grew && !state->cutPastLimit) {
        // Kept whole: what its checks refuse they list, nothing is lost.
        const qsizetype length = state->length ? state->length(now) : now.size();
        if (length > state->limit) {
            ShowTextPastLimit(edit, state->limit, length, state->counted);
        }
    } else if (grew && now.size() > state->limit) {
        // Typing or pasting beyond the limit keeps what the box's fit makes
        // of the text, else inserts what fits; the box says that the rest
        // was cut.
        const QString whole = state->fit ? state->fit(now) : QString();
        const bool fits = state->fit && whole.size() <= state->limit;
        const FittedInsert fitted = fits ? FittedInsert{whole, static_cast<int>(whole.size())}
                                         : FitInsert(state->lastText, now, state->limit);
        SetEditTextQuietly(edit, fitted.text);
        SetEditCursor(edit, fitted.cursor);
        ShowTextCut(edit, state->limit, fits ? state->told : QString());
        if (fitted.text == state->lastText) {
            return;
        }
        now = fitted.text;
    }
    if (!state->typingRun) {
        state->undoText = state->lastText;
        state->canUndo = true;
        state->typingRun = true;
    }
    state->lastText = now;
    RunHandler(changeHandlers_, id);
}

Dialog::FittedInsert Dialog::FitInsert(const QString& before, const QString& after, int limit)
{
    // What the edit inserted is what lies between the text the two share at
    // the start and at the end; a replaced selection is what `before` had there.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    qsizetype room = limit - (prefix + suffix);
    if (room <= 0) {
        return {before, static_cast<int>(prefix)};
    }
    QString inserted = after.mid(prefix, after.size() - prefix - suffix).left(room);
    if (!inserted.isEmpty() && inserted.back().isHighSurrogate()) {
        inserted.chop(1); // never half a character
    }
    return {after.left(prefix) + inserted + after.right(suffix), static_cast<int>(prefix + inserted.size())};
}

void Dialog::ShowTextCut(QWidget* edit, int limit, const QString& told)
{
    QApplication::beep();
    QToolTip::showText(
        edit->mapToGlobal(QPoint(0, edit->height())),
        told.isEmpty() ? QStringLiteral("This box takes at most %1 characters.").arg(limit) : told, edit);
}

void Dialog::ShowTextPastLimit(QWidget* edit, int limit, qsizetype length, const QString& counted)
{
    QApplication::beep();
    const QString characters =
        counted.isEmpty() ? QStringLiteral("characters") : QStringLiteral("characters ") + counted;
    QToolTip::showText(
        edit->mapToGlobal(QPoint(0, edit->height())),
        QStringLiteral("This box takes at most %1 %2; it holds %3.").arg(limit).arg(characters).arg(length),
        edit);
}

void Dialog::SetEditTextQuietly(QWidget* edit, const QString& text)
{
    ++quiet_;
    SetEditWidgetText(edit, text);
    --quiet_;
}

Dialog* Dialog::FromWidget(const QWidget* widget)
{
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (Dialog* dialog = DialogAt(at)) {
            return dialog;
        }
    }
    return nullptr;
}

Dialog* Dialog::OfWindow(const QWidget* window)
{
    return window != nullptr ? DialogAt(window) : nullptr;
}

// --- the screen ----------------------------------------------------------------

namespace {

QSize& ScreenRoomOverride()
{
    static QSize room;
    return room;
}

} // namespace

QSize ScreenRoom()
{
    if (ScreenRoomOverride().isValid()) {
        return ScreenRoomOverride();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize();
}

void SetScreenRoom(QSize room)
{
    ScreenRoomOverride() = room;
}

// --- icons and fonts ---------------------------------------------------------

void SetIconProvider(IconProvider provider)
{
    Icons() = std::move(provider);
}

QPixmap LoadIconResource(int resource, QSize size)
{
    return Icons() ? Icons()(resource, size) : QPixmap();
}

QFont MakeFont(const QString& face, int points, bool bold)
{
    static const QStringList dialogFaces = {QStringLiteral("MS Shell Dlg"),  QStringLiteral("MS Shell Dlg 2"),
                                            QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                                            QStringLiteral("Segoe UI"),      QStringLiteral("System")};
    QFont font = QApplication::font();
    if (!dialogFaces.contains(face, Qt::CaseInsensitive)) {
        font.setFamilies({face});
        if (face.contains(QStringLiteral("Courier"), Qt::CaseInsensitive) ||
            face.contains(QStringLiteral("Console"), Qt::CaseInsensitive) ||
            face.contains(QStringLiteral("Mono"), Qt::CaseInsensitive)) {
            font.setStyleHint(QFont::TypeWriter);
        } else if (face.contains(QStringLiteral("Times"), Qt::CaseInsensitive)) {
            font.setStyleHint(QFont::Serif);
        } else {
            font.setStyleHint(QFont::SansSerif);
        }
    }
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace lw::ui
