#include "platform/ui/progress_window.h"

#include "platform/system/termination.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

namespace lw::ui {

namespace {

int showDelay = 500;

std::function<void(ProgressWindow&)>& Observer()
{
    static std::function<void(ProgressWindow&)> observer;
    return observer;
}

// Painting and input are let through this often while the window is shown.
constexpr int kRepaintInterval = 50;

} // namespace

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

ProgressWindow::ProgressWindow(const QString& caption, std::uint64_t total) : caption_(caption), total_(total)
{
    started_.start();
}

ProgressWindow::~ProgressWindow()
{
    Close();
}

void ProgressWindow::SetShowDelay(int milliseconds)
{
    showDelay = milliseconds;
}

int ProgressWindow::ShowDelay()
{
    return showDelay;
}

void ProgressWindow::SetObserver(std::function<void(ProgressWindow&)> observer)
{
    Observer() = std::move(observer);
}

bool ProgressWindow::Update(std::uint64_t bytesRead, int line)
{
    // The session's end is handled from the event loop, which this work holds
    // up: it is let through here, between two steps.
    if (lw::system::CaughtTerminationSignal() != 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (cancelled_) {
        return false;
    }
    if (window_.isNull()) {
        if (started_.elapsed() < showDelay) {
            return true;
        }
        Build();
        Show(bytesRead, line);
    } else if (lastPaint_.elapsed() >= kRepaintInterval) {
        Show(bytesRead, line);
    }
    if (Observer()) {
        Observer()(*this);
    }
    return !cancelled_;
}

void ProgressWindow::Build()
{
    auto* window = new QWidget(QApplication::activeModalWidget(),
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(caption_);
    auto* layout = new QVBoxLayout(window);
    lineText_ = new QLabel(window);
    bytesText_ = new QLabel(window);
    bar_ = new QProgressBar(window);
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(320);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), window);
    QObject::connect(cancel_.data(), &QPushButton::clicked, window, [this] { cancelled_ = true; });
    layout->addWidget(lineText_);
    layout->addWidget(bytesText_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    window_ = window;
}

void ProgressWindow::Show(std::uint64_t bytesRead, int line)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    lineText_->setText(lineFormat_.arg(locale.toString(line)));
    if (total_ > 0) {
        bytesText_->setText(amountFormat_.arg(locale.toString(static_cast<qulonglong>(bytesRead)),
                                              locale.toString(static_cast<qulonglong>(total_))));
        bar_->setValue(static_cast<int>(bytesRead >= total_ ? 1000 : bytesRead * 1000 / total_));
    } else {
        bytesText_->setText(
            QStringLiteral("%1 bytes read").arg(locale.toString(static_cast<qulonglong>(bytesRead))));
    }
    if (!window_->isVisible()) {
        window_->adjustSize();
        window_->show();
    }
    QApplication::processEvents();
    lastPaint_.start();
}

void ProgressWindow::SetTexts(const QString& line, const QString& amount)
{
    lineFormat_ = line;
    amountFormat_ = amount;
}

void ProgressWindow::Close()
{
    delete window_.data();
    window_.clear();
}

} // namespace lw::ui
