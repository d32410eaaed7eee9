#include "platform/ui/modal_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace lw::ui::testing {

namespace {

QWidget* KeyTarget(QWidget& window)
{
    QWidget* focus = window.window()->focusWidget();
    return focus != nullptr ? focus : window.window();
}

QString KeyText(QKeyCombination keys)
{
    const int key = keys.key();
    if ((keys.keyboardModifiers() & ~Qt::ShiftModifier) != Qt::NoModifier) {
        return {};
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return QStringLiteral("\r");
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar c(key);
        return (keys.keyboardModifiers() & Qt::ShiftModifier) != 0 ? QString(c) : QString(c.toLower());
    }
    return {};
}

void SendKey(QWidget* target, QKeyCombination keys, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers(), text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, keys.key(), keys.keyboardModifiers(), text);
    QApplication::sendEvent(target, &release);
}

Qt::Key KeyOf(QChar c)
{
    const char16_t code = c.toUpper().unicode();
    return code >= 0x20 && code < 0x7f ? static_cast<Qt::Key>(code) : Qt::Key_unknown;
}

} // namespace

// --- user input -----------------------------------------------------------------

bool Click(Dialog& dialog, int id)
{
    QWidget* control = dialog.Control(id);
    if (control == nullptr || !control->isEnabled() || control->isHidden()) {
        return false;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        return true;
    }
    if (auto* link = qobject_cast<QLabel*>(control)) {
        emit link->linkActivated(QStringLiteral("#"));
        return true;
    }
    return false;
}

void Type(Dialog& dialog, int id, const QString& text, bool replace)
{
    QWidget* control = dialog.Control(id);
    if (control == nullptr) {
        return;
    }
    control->setFocus(Qt::MouseFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        replace ? line->selectAll() : line->end(false);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        replace ? plain->selectAll() : plain->moveCursor(QTextCursor::End);
    } else if (auto* combo = qobject_cast<QComboBox*>(control);
               combo != nullptr && combo->lineEdit() != nullptr) {
        replace ? combo->lineEdit()->selectAll() : combo->lineEdit()->end(false);
    }
    for (const QChar c : text) {
        QWidget* target = KeyTarget(*control);
        if (!control->isAncestorOf(target) && target != control) {
            target = control;
        }
        SendKey(target, QKeyCombination(Qt::NoModifier, KeyOf(c)), QString(c));
    }
}

void PressKey(QWidget& window, QKeyCombination keys)
{
    SendKey(KeyTarget(window), keys, KeyText(keys));
}

void PressKey(Dialog& dialog, QKeyCombination keys)
{
    if (dialog.Window() != nullptr) {
        PressKey(*dialog.Window(), keys);
    }
}

bool Select(Dialog& dialog, int id, int row)
{
    QWidget* control = dialog.Control(id);
    if (control == nullptr || !control->isEnabled() || control->isHidden()) {
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (row < 0 || row >= combo->count()) {
            return false;
        }
        combo->setCurrentIndex(row);
        emit combo->activated(row);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (row < 0 || row >= list->count() || list->selectionMode() == QAbstractItemView::NoSelection) {
            return false;
        }
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        if (row < 0 || row >= tabs->count()) {
            return false;
        }
        tabs->setCurrentIndex(row);
        return true;
    }
    return false;
}

bool SelectRows(Dialog& dialog, int id, const std::vector<int>& rows)
{
    auto* list = qobject_cast<QListWidget*>(dialog.Control(id));
    if (list == nullptr || rows.empty() || !Select(dialog, id, rows.front())) {
        return false;
    }
    for (std::size_t at = 1; at < rows.size(); ++at) {
        list->setCurrentRow(rows[at], QItemSelectionModel::Select);
    }
    return true;
}

namespace {

// Sends the mouse events `types` to the middle of a list row; false when
// the row cannot be clicked.
bool MouseOnRow(Dialog& dialog, int id, int row, std::initializer_list<QEvent::Type> types)
{
    auto* list = qobject_cast<QListWidget*>(dialog.Control(id));
    if (list == nullptr || list->item(row) == nullptr || !list->isEnabled() || list->isHidden()) {
        return false;
    }
    const QPointF at = list->visualItemRect(list->item(row)).center();
    const QPointF global = list->viewport()->mapToGlobal(at);
    for (const QEvent::Type type : types) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
    return true;
}

} // namespace

bool ClickRow(Dialog& dialog, int id, int row)
{
    return MouseOnRow(dialog, id, row, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

bool DoubleClickRow(Dialog& dialog, int id, int row)
{
    return MouseOnRow(dialog, id, row,
                      {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                       QEvent::MouseButtonRelease});
}

// --- one run ------------------------------------------------------------------------

bool ModalRun::Click(int id)
{
    return dialog_ != nullptr && testing::Click(*dialog_, id);
}

void ModalRun::Type(int id, const QString& text, bool replace)
{
    if (dialog_ != nullptr) {
        testing::Type(*dialog_, id, text, replace);
    }
}

void ModalRun::PressKey(QKeyCombination keys)
{
    testing::PressKey(window_, keys);
}

bool ModalRun::Select(int id, int row)
{
    return dialog_ != nullptr && testing::Select(*dialog_, id, row);
}

QString ModalRun::Text(int id) const
{
    return dialog_ != nullptr ? dialog_->GetText(id) : QString();
}

bool ModalRun::IsVisible(int id) const
{
    return dialog_ != nullptr && dialog_->IsVisible(id);
}

bool ModalRun::SavePng(const QString& path)
{
    return SaveWindowImage(window_, path.toUtf8().constData());
}

void ModalRun::End(int code)
{
    if (dialog_ != nullptr) {
        code == IDCANCEL ? (void)dialog_->SendCommand(IDCANCEL) : dialog_->EndDialog(code);
    } else {
        window_.done(code);
    }
}

// --- the script ---------------------------------------------------------------------

ModalScript::ModalScript() : previous_(lw::ui::detail::CurrentModalRunner())
{
    lw::ui::detail::SetModalRunner(this);
}

namespace {
ModalScript::UnrunStepsReport unrunStepsReport = nullptr;
} // namespace

void ModalScript::SetUnrunStepsReport(UnrunStepsReport report)
{
    unrunStepsReport = report;
}

ModalScript::~ModalScript()
{
    lw::ui::detail::SetModalRunner(previous_);
    const auto unrun = static_cast<std::size_t>(std::count(optional_.begin(), optional_.end(), false));
    if (unrun > 0 && unrunStepsReport != nullptr) {
        std::string ran;
        for (const QString& caption : captions_) {
            ran += (ran.empty() ? "\"" : ", \"") + caption.toStdString() + "\"";
        }
        unrunStepsReport(std::to_string(unrun) + " scripted step(s) never ran; the windows that ran: " +
                         (ran.empty() ? std::string("none") : ran));
    }
}

ModalScript& ModalScript::Then(Step step)
{
    steps_.push_back(std::move(step));
    optional_.push_back(false);
    return *this;
}

ModalScript& ModalScript::ThenIfShown(Step step)
{
    steps_.push_back(std::move(step));
    optional_.push_back(true);
    return *this;
}

ModalScript& ModalScript::Answer(int buttonId)
{
    return Then([this, buttonId](ModalRun& run) {
        if (!run.Click(buttonId)) {
            problems_.push_back("no button " + std::to_string(buttonId) + " to press in \"" +
                                run.Caption().toStdString() + "\"");
        }
    });
}

ModalScript& ModalScript::Press(QKeyCombination keys)
{
    return Then([keys](ModalRun& run) { run.PressKey(keys); });
}

ModalScript& ModalScript::FillAndAccept(std::vector<std::pair<int, QString>> fields, int buttonId)
{
    return Then([fields = std::move(fields), buttonId](ModalRun& run) {
        for (const auto& [id, text] : fields) {
            run.Type(id, text, true);
        }
        run.Click(buttonId);
    });
}

ModalScript& ModalScript::ChooseFile(const QString& path)
{
    return Then([this, path](ModalRun& run) {
        auto* files = qobject_cast<QFileDialog*>(&run.Window());
        if (files == nullptr) {
            problems_.push_back("\"" + run.Caption().toStdString() + "\" is not a file dialog");
            run.End(QDialog::Rejected);
            return;
        }
        files->selectFile(path);
        // With the name field focused, selectFile leaves the field alone; the
        // user would type the name there.
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(path);
        }
        static_cast<QDialog*>(files)->accept(); // QFileDialog checks the name first
    });
}

ModalScript& ModalScript::Dismiss()
{
    return Then([](ModalRun& run) {
        if (run.Target() != nullptr) {
            run.Target()->SendCommand(IDCANCEL);
        } else {
            run.Window().reject();
        }
    });
}

int ModalScript::Run(QDialog& window)
{
    captions_.push_back(window.windowTitle());
    Dialog* dialog = Dialog::OfWindow(&window);
    if (steps_.empty()) {
        problems_.push_back("unexpected modal run: \"" + window.windowTitle().toStdString() + "\"");
        return dialog != nullptr ? IDCANCEL : QDialog::Rejected;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    optional_.pop_front();
    QTimer::singleShot(0, &window, [this, &window, dialog, step = std::move(step)] {
        // The user works in the window in front, so it is the active one.
        window.activateWindow();
        QCoreApplication::processEvents();
        ModalRun run(window, dialog);
        step(run);
        if (window.isVisible()) {
            problems_.push_back("a step left \"" + window.windowTitle().toStdString() + "\" open");
            run.End(dialog != nullptr ? IDCANCEL : QDialog::Rejected);
            if (window.isVisible()) {
                window.QDialog::done(dialog != nullptr ? IDCANCEL : QDialog::Rejected);
            }
        }
    });
    return window.exec();
}

} // namespace lw::ui::testing
