/*
 * Tests of createOutputDevice with the file device. Each test sets the global currentReportKind
 * and scripts the dialogs it expects with ModalScript: the file dialog, yes/no answers and message
 * boxes. It then checks the return value, what the documents folder holds and what the e-file
 * record stores at index 0. The fixture gives each test a fresh folder as home, documents and
 * config, opens a database there, stores a transmitter code and fixes the clock, so offered names
 * carry a known stamp; TearDown undoes each of these.
 */
#include "app/common/message_box.h"
#include "app/output/output_device.h"
#include "app/state/app_globals.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/efile_facade.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/modal_script.h"

#include <QFileDialog>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Test 75 shows this moment written as 20260302T081506007Z: the date, T, hours, minutes, seconds,
// three digits of milliseconds, then Z.
lw::Clock::time_point FixedMoment()
{
    using namespace std::chrono;
    // 2026-03-02 08:15:06.007 UTC
    return lw::Clock::time_point(sys_days(year(2026) / 3 / 2).time_since_epoch() + hours(8) + minutes(15) +
                                 seconds(6) + milliseconds(7));
}

// The files in the documents folder besides the program's own folder: what a
// run left there, temporary files included.
std::vector<std::string> OutputsIn(const fs::path& folder)
{
    std::vector<std::string> names;
    // directory_iterator yields entries in no fixed order, so these tests only compare against an
    // empty list or a single name.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "Larchwell") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

class OutputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes apart, and remove_all clears whatever an
        // earlier run with the same id left behind.
        root_ = fs::temp_directory_path() / ("lw-output-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "docs");
        // These variables point the program's home, documents and config folders under root_, so
        // nothing a test writes lands outside it.
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (root_ / "docs").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ASSERT_TRUE(larchwellDir().Init1());
        ASSERT_EQ(create_.getinfopath1((root_ / "Acme 2025.db").string()), 1);
        EFileInfo transmitter;
        // Test 85 expects this stored code "bc-dfg" to appear in the offered name as BCDFG.
        transmitter.setTCC("bc-dfg");
        ASSERT_TRUE(efile_.updateEFileInfo(transmitter));
        lw::SetNowForTests(FixedMoment());
    }
    void TearDown() override
    {
        // The clock is released before the database closes, so later tests read the real time.
        lw::SetNowForTests(std::nullopt);
        create_.dbclose();
        fs::remove_all(root_);
    }

    fs::path root_;
    CreateDatabaseClass create_;
    EFileClass efile_;
};

TEST_F(OutputDeviceTest, FormDataFileNameUsesTheUtcStamp)
{
    // Report kind 6 gives the 1094C prefix and kind 4 the 1094B prefix; the rest of each name is
    // the same stamp.
    EXPECT_EQ(FormDataFileName(6, "BCDFG", FixedMoment()), "1094C_Request_BCDFG_20260302T081506007Z.xml");
    EXPECT_EQ(FormDataFileName(4, "BCDFG", FixedMoment()), "1094B_Request_BCDFG_20260302T081506007Z.xml");
}

// The name offered is stored only with the numbering of a file written
// under it: a cancelled Save As stores none.
TEST_F(OutputDeviceTest, AFormDataRunOffersItsNameAndStoresNoneWhenCancelled)
{
    currentReportKind = 6;
    ModalScript script;
    script.Then([](ModalRun& run) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        EXPECT_EQ(files.nameFilters(), QStringList{"XML Files (*.XML)"});
        EXPECT_TRUE(files.directory().absolutePath().endsWith("Larchwell/1095/2025/_Reports"));
        EXPECT_EQ(files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                  "1094C_Request_BCDFG_20260302T081506007Z.xml");
        // Rejecting the dialog is a cancel: createOutputDevice returns false and nothing is
        // stored.
        run.End(QDialog::Rejected);
    });
    EXPECT_FALSE(createOutputDevice(kDeviceFile));
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(efile_.getFileName(0), "");
    EXPECT_EQ(efile_.getFilePath(0), "");
}

TEST_F(OutputDeviceTest, ARefusedRunLeavesTheChosenPathAndStoresNothing)
{
    currentReportKind = 6;
    const fs::path chosen = root_ / "docs/filing.xml";
    ModalScript script;
    bool writerRan = false;
    // The chosen file does not exist yet, so IDYES answers the question whether to create it.
    script.ChooseFile(QString::fromStdString(chosen.string())).Answer(lw::ui::IDYES); // create it
    // The kind's writer runs; with no employer in the database it gives the
    // file up and says why.
    script.Then([&](ModalRun& run) {
        // This heading marks the message box as coming from kind 6's writer, which shows the
        // writer really ran.
        writerRan = lw::messageHeading == "1094-1095C Message File";
        run.End(lw::ui::IDOK);
    });
    createOutputDevice(kDeviceFile);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_TRUE(writerRan);
    EXPECT_NE(lw::messageDetail.indexOf("no employer"), -1) << lw::messageDetail.toStdString();
    // An empty list means neither the given-up file nor any temporary file remains.
    EXPECT_EQ(OutputsIn(root_ / "docs"), std::vector<std::string>{});
    EXPECT_EQ(efile_.getFilePath(0), "");
    EXPECT_EQ(efile_.getFileName(0), "");
}

TEST_F(OutputDeviceTest, ManifestsAreOfferedTheirDefaultNames)
{
    // Kind 5 is offered a name with .xml, while kind 7 is offered one with no extension.
    const struct {
        int kind;
        const char* offered;
    } cases[] = {
        {5, "109495B_Manifest.xml"},
        {7, "109495C_Manifest"},
    };
    for (const auto& c : cases) {
        currentReportKind = c.kind;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& files = static_cast<QFileDialog&>(run.Window());
            const auto* edit = files.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), c.offered) << c.kind;
            run.End(QDialog::Rejected);
        });
        EXPECT_FALSE(createOutputDevice(kDeviceFile));
        EXPECT_TRUE(script.Problems().empty());
    }
}

TEST_F(OutputDeviceTest, AnExistingFileIsReplacedOnlyAfterAsking)
{
    const fs::path existing = root_ / "docs/out.XML";
    // "old content" is 11 bytes, the size that both later checks expect.
    std::ofstream(existing) << "old content";
    currentReportKind = 8; // the empty operation: the file is only opened
    ModalScript script;
    // The name is chosen without an extension, yet the replace question follows, so the existing
    // out.XML is the file being asked about.
    script.ChooseFile(QString::fromStdString((root_ / "docs/out").string()));
    script.Answer(lw::ui::IDNO); // keep it: back to the file dialog
    script.Dismiss();
    EXPECT_FALSE(createOutputDevice(kDeviceFile));
    EXPECT_EQ(fs::file_size(existing), 11u);

    // Agreeing to replace it replaces nothing yet: only a file that a
    // writer keeps takes its place.
    ModalScript replace;
    replace.ChooseFile(QString::fromStdString(existing.string())).Answer(lw::ui::IDYES);
    // Kind 8 writes nothing, so the run succeeds and the old file stays unchanged.
    EXPECT_TRUE(createOutputDevice(kDeviceFile));
    EXPECT_TRUE(replace.Problems().empty());
    EXPECT_EQ(fs::file_size(existing), 11u);
    EXPECT_EQ(OutputsIn(root_ / "docs"), std::vector<std::string>{"out.XML"});
}

TEST_F(OutputDeviceTest, OpenFailureIsReportedAndStoresNothing)
{
    currentReportKind = 4;
    ModalScript script;
    // The parent folder is missing, so opening fails; the box names the path and its first button
    // closes it.
    script.ChooseFile(QString::fromStdString((root_ / "docs/no-such-folder/x.xml").string()));
    script.Answer(lw::ui::IDYES); // create it
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell 1095");
        EXPECT_TRUE(run.Text(lw::kBoxDetail).contains("no-such-folder/x.xml"));
        run.Click(lw::kBoxButton1);
    });
    EXPECT_FALSE(createOutputDevice(kDeviceFile));
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(efile_.getFilePath(0), "");
}

TEST_F(OutputDeviceTest, NoOutputWithoutADeviceOrAKnownKind)
{
    // The script has no steps, so any dialog that appears is recorded as a problem.
    ModalScript script; // any dialog would be a problem
    currentReportKind = 6;
    EXPECT_FALSE(createOutputDevice(kDeviceNone));
    // 42 is neither kDeviceNone nor kDeviceFile, and kinds 10 and -1 lie outside the kinds these
    // tests use.
    EXPECT_FALSE(createOutputDevice(42));
    currentReportKind = 10;
    EXPECT_FALSE(createOutputDevice(kDeviceFile));
    currentReportKind = -1;
    EXPECT_FALSE(createOutputDevice(kDeviceFile));
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(script.Captions().size(), 0u);
}

} // namespace
