// The wait window of a command's long work, offscreen: a single statement or
// a file copy that runs long keeps it painted and its Cancel live without
// being stopped by it, and greyed Cancel cannot be pressed.
#include "app/common/file_copy.h"
#include "app/state/long_work.h"
#include "library/database/long_work.h"
#include "library/database/lw_database.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace lw {
namespace {

class LongWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        delay_ = ui::ProgressWindow::ShowDelay();
        ui::ProgressWindow::SetShowDelay(0);
    }
    void TearDown() override
    {
        ui::ProgressWindow::SetObserver({});
        ui::ProgressWindow::SetShowDelay(delay_);
    }

    test::TempFolder folder_;
    int delay_ = 0;
};

// One statement over three million rows paints the window many times, and a
// Cancel clicked in it is kept for the work's next step without cutting the
// statement short; the work's end gives the ticks back to the work around it.
TEST_F(LongWorkTest, LongStatementPaintsAndKeepsCancelForTheNextStep)
{
    int outerTicks = 0;
    const auto outside = SetLongWorkListener([&] { ++outerTicks; });
    lwDatabase db;
    db.setPath((folder_ / "count.db").string());
    ASSERT_TRUE(db.open());
    const auto count = [&db] {
        return db
            .runQuery("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000000) "
                      "select count(*) as rows from n;")
            .getInt64Column("rows");
    };
    {
        LongWork work(QStringLiteral("Counting"), QStringLiteral("Counting the rows"), QString(), 0);
        ASSERT_TRUE(work.Step(0));
        int paints = 0;
        ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& progress) {
            if (++paints == 1) {
                progress.CancelButton()->click();
            }
        });
        EXPECT_EQ(count(), 3000000);
        EXPECT_GE(paints, 2);
        EXPECT_TRUE(work.Cancelled());
        EXPECT_FALSE(work.Step(1));
        EXPECT_EQ(outerTicks, 0);
    }
    EXPECT_EQ(count(), 3000000);
    EXPECT_GT(outerTicks, 0);
    SetLongWorkListener(outside);
}

// A file copy ticks between its chunks; once the work cannot stop, its
// Cancel is greyed and Escape does not cancel.
TEST_F(LongWorkTest, CopyTicksAndGreyedCancelCannotBePressed)
{
    const std::string from = (folder_ / "large.db").string();
    {
        std::ofstream out(from, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 40; ++i) {
            out << block;
        }
    }
    LongWork work(QStringLiteral("Copying"), QStringLiteral("Copying the file"), QString(), 0);
    work.CannotStop();
    int paints = 0;
    ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& progress) {
        ++paints;
        EXPECT_FALSE(progress.CancelButton()->isEnabled());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(progress.Window(), &escape);
    });
    ASSERT_TRUE(CopyScratchFile(from, (folder_ / "copy.db").string()));
    EXPECT_GE(paints, 1);
    EXPECT_FALSE(work.Cancelled());
    EXPECT_TRUE(work.Step(1));
}

// A modal window the work did not announce (a login, a library's message)
// takes the wait window away while it is up, whatever ticks meanwhile; one
// the work shows through Aside keeps it away also before the box is up. The
// window comes back at the first tick after.
TEST_F(LongWorkTest, AnotherModalWindowTakesTheWaitWindowAway)
{
    LongWork work(QStringLiteral("Opening"), QStringLiteral("Opening the database"), QString(), 0);
    ASSERT_TRUE(work.Step(0));
    ASSERT_TRUE(work.Window().IsShown());
    const auto visible = [&] { return work.Window().IsShown() && work.Window().Window()->isVisible(); };
    {
        QDialog login;
        login.setModal(true);
        login.show();
        EXPECT_FALSE(visible());
        LongWorkTick();
        EXPECT_TRUE(work.Step(1));
        EXPECT_FALSE(visible());
    }
    LongWorkTick();
    EXPECT_TRUE(visible());
    const int answer = work.Aside([&] {
        EXPECT_FALSE(visible());
        LongWorkTick();
        EXPECT_TRUE(work.Step(2));
        EXPECT_FALSE(visible());
        return 7;
    });
    EXPECT_EQ(answer, 7);
    LongWorkTick();
    EXPECT_TRUE(visible());
}

// Long work begun inside other long work (the database opened again at the
// end of a backup) keeps the outer window, and only the outer Cancel counts.
TEST_F(LongWorkTest, WorkInsideWorkKeepsTheOuterWindow)
{
    LongWork backup(QStringLiteral("Backup Database"), QStringLiteral("Copying the database"), QString(), 0);
    ASSERT_TRUE(backup.Step(0));
    int paints = 0;
    QStringList captions;
    ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& progress) {
        ++paints;
        captions << progress.Window()->windowTitle();
        progress.CancelButton()->click();
    });
    {
        LongWork opening(QStringLiteral("Opening the Database"), QStringLiteral("Opening"), QString(), 0);
        opening.CannotStop();
        EXPECT_TRUE(opening.Step(0));
        EXPECT_FALSE(opening.Window().IsShown());
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        LongWorkTick();
        EXPECT_TRUE(opening.Step(1));
        EXPECT_FALSE(opening.Cancelled());
    }
    EXPECT_GE(paints, 1);
    EXPECT_EQ(captions.filter(QStringLiteral("Backup Database")).size(), captions.size());
    EXPECT_TRUE(backup.Window().CancelButton()->isEnabled());
    EXPECT_TRUE(backup.Cancelled());
}

// A login that comes up before the wait window was due to show takes the
// window's half second away with it: once the login has closed, the window
// waits its whole delay again, and a short end of the work shows none.
TEST_F(LongWorkTest, ALoginBeforeTheWindowWasDueLetsItWaitItsDelayAgain)
{
    std::int64_t now = 0;
    ui::ProgressWindow::SetClock([&] { return now; });
    ui::ProgressWindow::SetShowDelay(500);
    {
        LongWork work(QStringLiteral("Opening"), QStringLiteral("Opening the database"), QString(), 0);
        now = 100;
        ASSERT_TRUE(work.Step(0));
        {
            QDialog login;
            login.setModal(true);
            login.show();
            now = 3000;
        }
        ASSERT_TRUE(work.Step(1));
        EXPECT_FALSE(work.Window().IsShown());
        now += 500;
        ASSERT_TRUE(work.Step(2));
        EXPECT_TRUE(work.Window().IsShown());
    }
    ui::ProgressWindow::SetClock({});
}

} // namespace
} // namespace lw
