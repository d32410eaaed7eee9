// The progress window of long work, offscreen: where it stands, how the
// keyboard ends it, and that it keeps its width while its counts grow.
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace lw::ui {
namespace {

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        delay_ = ProgressWindow::ShowDelay();
        ProgressWindow::SetShowDelay(0);
        owner_.setWindowTitle(QStringLiteral("Owner"));
        // Away from the corner, on the screen the offscreen platform has (800 x 600).
        owner_.setGeometry(QRect(230, 170, 500, 360));
    }
    void TearDown() override { ProgressWindow::SetShowDelay(delay_); }

    // The texts the wait for another program's write shows, the counts in
    // seconds on the second line only.
    static void WaitTexts(ProgressWindow& progress)
    {
        progress.SetTexts(QStringLiteral("Another program is writing to this company's file."),
                          QStringLiteral("%1 of %2 seconds waited for it to finish"));
        progress.SetNote(QStringLiteral("The forms have printed. Only their marks as printed wait to be "
                                        "stored, until the other program has finished writing."));
    }

    static QString PngPath(const char* name)
    {
        QDir().mkpath(QStringLiteral(LW_BINARY_DIR "/png/progress"));
        return QStringLiteral(LW_BINARY_DIR "/png/progress/") + QString::fromUtf8(name) + ".png";
    }

    QWidget owner_;
    int delay_ = 0;
};

// The window stands over the middle of the window the work runs from: a
// modal one, or the main window when it is the active one.
TEST_F(ProgressWindowTest, StandsCentredOnItsOwner)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "active");
        // A window's modality takes effect when it is shown.
        owner_.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        owner_.show();
        if (!modal) {
            QApplication::setActiveWindow(&owner_);
        }
        QApplication::processEvents();
        ProgressWindow progress(QStringLiteral("Marking the Forms Printed"), 30);
        WaitTexts(progress);
        ASSERT_TRUE(progress.Update(1, 1));
        ASSERT_TRUE(progress.IsShown());
        const QRect window = progress.Window()->frameGeometry();
        const QPoint offset = window.center() - owner_.frameGeometry().center();
        // Within the halves rounded and the frames.
        EXPECT_LE(offset.manhattanLength(), 4) << window.x() << "," << window.y();
        EXPECT_TRUE(progress.Window()->grab().save(PngPath(modal ? "modal" : "active")));
        progress.Close();
        owner_.hide();
    }
}

// Escape and Enter cancel as a click on Cancel does; the window keeps its
// width from the first second to the last.
TEST_F(ProgressWindowTest, EscapeOrEnterCancelsAndTheWidthHolds)
{
    owner_.show();
    QApplication::setActiveWindow(&owner_);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Enter");
        ProgressWindow progress(QStringLiteral("Importing"), 100000);
        WaitTexts(progress);
        ASSERT_TRUE(progress.Update(1, 1));
        const int width = progress.Window()->width();
        for (const int second : {9, 99, 999, 9999, 99999}) {
            // The window is painted anew at most every 50 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            ASSERT_TRUE(progress.Update(second, second));
            QApplication::processEvents();
            EXPECT_EQ(progress.Window()->width(), width) << second;
        }
        // Every text shows whole in that width.
        for (const QLabel* label : progress.Window()->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && !label->wordWrap()) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            }
        }
        testing::PressKey(*progress.Window(), key);
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_FALSE(progress.Update(100000, 100000));
    }
}

// Work that says each of its stages in the line sets longer texts once the
// window is shown: the window widens to hold each whole and stays centred.
TEST_F(ProgressWindowTest, ALongerLineSetOnceShownShowsWhole)
{
    owner_.show();
    QApplication::setActiveWindow(&owner_);
    ProgressWindow progress(QStringLiteral("Restore Database"), 0);
    progress.SetTexts(QStringLiteral("Copying the backup to check it"), QString());
    ASSERT_TRUE(progress.Update(0, 0));
    progress.SetTexts(QStringLiteral("Making the automatic backup of the restored database before it is "
                                     "opened again"),
                      QString());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_TRUE(progress.Update(0, 0));
    QApplication::processEvents();
    for (const QLabel* label : progress.Window()->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->wordWrap()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
    }
    const QPoint offset = progress.Window()->frameGeometry().center() - owner_.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4);
    EXPECT_TRUE(progress.Window()->grab().save(PngPath("longer_line")));
}

// A question that takes the window away before it was due to show lets it
// wait its whole delay again once the work goes on, so that a short end of
// the work after a long question shows no window; a window shown, or due,
// before the question comes back at the work's first report after it.
TEST_F(ProgressWindowTest, AfterAQuestionOnlyAWindowDueBeforeComesBackAtOnce)
{
    std::int64_t now = 0;
    ProgressWindow::SetClock([&] { return now; });
    ProgressWindow::SetShowDelay(500);
    owner_.show();
    QApplication::setActiveWindow(&owner_);
    struct Case {
        const char* name;
        std::int64_t reportedAt; // a report before the question
        std::int64_t askedAt;    // the question takes the window away
        bool shownAtOnceAfter;   // at the first report after the question
    };
    const Case cases[] = {
        {"asked before the delay ran out", 100, 200, false},
        {"shown before the question", 600, 700, true},
        {"the delay run out before the question, without a report", 100, 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = 0;
        ProgressWindow progress(QStringLiteral("Restore Database"), 0);
        now = c.reportedAt;
        ASSERT_TRUE(progress.Update(0, 0));
        EXPECT_EQ(progress.IsShown(), c.reportedAt >= 500);
        now = c.askedAt;
        progress.Close();
        // The question is answered three seconds later.
        now += 3000;
        ASSERT_TRUE(progress.Update(0, 0));
        EXPECT_EQ(progress.IsShown(), c.shownAtOnceAfter);
        now += 499;
        ASSERT_TRUE(progress.Update(0, 0));
        EXPECT_EQ(progress.IsShown(), c.shownAtOnceAfter);
        now += 1;
        ASSERT_TRUE(progress.Update(0, 0));
        EXPECT_TRUE(progress.IsShown());
    }
    ProgressWindow::SetClock({});
}

// Before the window is due the program's timers and painting still run, at
// most every 50 ms of the work, so that no stretch of the work's first half
// second passes without a turn of the event loop; the work's very start and
// a report within 50 ms of the last turn take none.
TEST_F(ProgressWindowTest, BeforeItIsDueTheEventLoopStillTurns)
{
    std::int64_t now = 0;
    ProgressWindow::SetClock([&] { return now; });
    ProgressWindow::SetShowDelay(500);
    int turns = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++turns; });
    timer.start();
    {
        ProgressWindow progress(QStringLiteral("Open Database"), 0);
        const struct {
            std::int64_t at;
            bool turned;
        } reports[] = {{0, false}, {49, false}, {50, true}, {60, false}, {120, true}, {499, true}};
        for (const auto& report : reports) {
            SCOPED_TRACE(report.at);
            now = report.at;
            const int before = turns;
            ASSERT_TRUE(progress.Keep(0, 0));
            EXPECT_EQ(turns > before, report.turned);
            EXPECT_FALSE(progress.IsShown());
        }
    }
    ProgressWindow::SetClock({});
}

} // namespace
} // namespace lw::ui
