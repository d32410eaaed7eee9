#pragma once
// The program's wait window as the backup and restore tests watch it: shown
// at once, each of its paints seen, and whether it ever stands beside
// another modal window.

#include "platform/ui/progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

namespace lw::test {

class WaitWindowWatch {
public:
    // `act` works in the window after each paint (presses Cancel, looks).
    explicit WaitWindowWatch(std::function<void(ui::ProgressWindow&)> act = {})
        : delay_(ui::ProgressWindow::ShowDelay()), act_(std::move(act))
    {
        ui::ProgressWindow::SetShowDelay(0);
        ui::ProgressWindow::SetObserver([this](ui::ProgressWindow& window) {
            ++paints;
            captions << window.Window()->windowTitle();
            for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                if (label->isVisible() && !lines.contains(label->text())) {
                    lines << label->text();
                }
            }
            if (OtherModalShown(window.Window(), beneath)) {
                ++besideAnother;
            }
            if (act_) {
                act_(window);
            }
        });
    }
    ~WaitWindowWatch()
    {
        ui::ProgressWindow::SetObserver({});
        ui::ProgressWindow::SetShowDelay(delay_);
    }
    WaitWindowWatch(const WaitWindowWatch&) = delete;
    WaitWindowWatch& operator=(const WaitWindowWatch&) = delete;

    // Whether a wait window is on the screen now.
    static bool Shown()
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->findChild<QProgressBar*>() != nullptr) {
                return true;
            }
        }
        return false;
    }

    // Whether a modal window other than `own` and those the work started
    // from (`beneath`) is on the screen.
    static bool OtherModalShown(const QWidget* own, const QList<const QWidget*>& beneath = {})
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window != own && !beneath.contains(window) && window->isVisible() && window->isModal()) {
                return true;
            }
        }
        return false;
    }

    // The modal windows the work was started from: the main window.
    QList<const QWidget*> beneath;
    int paints = 0;
    int besideAnother = 0;
    QStringList captions;
    QStringList lines;

private:
    int delay_;
    std::function<void(ui::ProgressWindow&)> act_;
};

} // namespace lw::test
