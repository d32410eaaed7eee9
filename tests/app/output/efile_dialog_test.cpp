/*
 * Drives the e-file transmitter dialog and its small dialogs (Test File, Important Information,
 * How to E-File) through a ModalScript, whose steps run in order, each as the next modal window
 * opens, on the fresh company database of AirDatabaseTest. A test stores a transmitter row or
 * recipients, queues the answers to every window the run will open, and runs the dialog. It then
 * checks the result, the global texts the windows filled (messageHeading, messageDetail,
 * validationMessages, errorText), the stored row and the folder. Runs that create files save them
 * in the test folder and validate them against the IRS schemas. A step left unused or a problem
 * the script met fails the test.
 */
#include "app/common/dialog_png.h"
#include "app/common/digest.h"
#include "app/common/editor_page.h"
#include "app/common/error_dialog.h"
#include "app/common/failed_field_look.h"
#include "app/common/message_box.h"
#include "app/output/air_b_fixture.h"
#include "app/output/air_c_samples.h"
#include "app/output/efile_dialog.h"
#include "app/output/efile_small_dialogs.h"
#include "app/output/output_device.h"
#include "app/output/xml_schema_check.h"
#include "app/state/app_globals.h"
#include "app/state/menus.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "support/fake_opener.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using lw::test::ElementText;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
namespace ef = lw::efile;

// The manifest's schema, named for ValidateAgainstSchema; each family's form-data schema is named
// where its file is checked.
constexpr const char* kManifestSchema = "IRS-ACAUserInterfaceHeaderMessage.xsd";
// Pure red, the text colour compared exactly with a failed field's or an unanswered prompt's
// palette.
const QColor kRed(255, 0, 0);

// Every stored field of the transmitter row, to tell that a run left it alone.
std::vector<std::string> RowOf(const EFileInfo& t)
{
    // The three flags become one-letter marks or "-", so a changed flag shows in a failed
    // comparison as a changed string beside the text fields, in a fixed order that lets two rows
    // compare element by element.
    return {t.getTCC(),
            t.getTIN(),
            t.getName(),
            t.getCompany(),
            t.getAddress(),
            t.getCity(),
            t.getState(),
            t.getZip(),
            t.getContact(),
            t.getContact1(),
            t.getPhone(),
            t.getEmail(),
            t.getRecipitId(),
            t.getOrgRecipitId(),
            t.getTest() ? "T" : "-",
            t.getReSubmit() ? "R" : "-",
            t.getReSubmit1() ? "S" : "-"};
}

// AddEmployee is made public because the refusal cases arrange their records in a lambda given
// this fixture by reference, and a lambda outside the class cannot reach a protected member.
class EFileDialogTest : public lw::test::AirDatabaseTest {
public:
    using AirDatabaseTest::AddEmployee;

protected:
    void SetUp() override
    {
        AirDatabaseTest::SetUp();
        // The Test File dialog offers this name, the sample filer's. validationMessages is the
        // global the failures list fills, emptied so a test reads only its own run's lines.
        efileEmployerName = "Acme Health Group";
        lw::validationMessages.clear();
    }
    void TearDown() override
    {
        lw::FormErrorEmployeesHeading[0] = 0;
        AirDatabaseTest::TearDown();
    }

    // Stores the sample transmitter changed by `change`.
    static void StoreTransmitter(const std::function<void(EFileInfo&)>& change)
    {
        // Starting from the sample each time means the stored row differs from it only where
        // change says. ASSERT_TRUE in this void helper returns from the helper alone, so the test
        // goes on after a failed store.
        EFileInfo t = lw::test::SampleTransmitter();
        change(t);
        ASSERT_TRUE(Db().updateEFileInfo(t));
    }
    // Row 0 is the transmitter row that the dialog reads and writes in these tests.
    static std::vector<std::string> StoredRow() { return RowOf(Db().getEFileInfo(0)); }

    // Runs the dialog with the script's steps; the first step sees it open.
    int RunDialog(ModalScript& script)
    {
        // The script must be complete before this call: DoModal blocks, and each modal window
        // opened meanwhile runs the next step. The text streamed after the first expectation is
        // built only when it fails, so front() is read only when there is a problem. A Pending()
        // of zero means every step was used.
        lw::EFile dialog;
        const int result = dialog.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        return result;
    }

    // Accepts the form-data file's Save As in the test's folder under the
    // name offered; gives that name.
    std::string SaveAsOffered(ModalRun& run) const
    {
        // The name box is found by the object name "fileNameEdit", which Qt gives it in its own,
        // non-native QFileDialog. The bare name offered is returned for later comparison with the
        // manifest's DocumentSystemFileNm, while the dialog gets the full path in the test folder.
        auto& files = static_cast<QFileDialog&>(run.Window());
        QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const std::string offered = name->text().toStdString();
        name->setText(QString::fromStdString(Path(offered).string()));
        static_cast<QDialog&>(files).accept();
        return offered;
    }

    // The steps of a form-data file and its manifest saved in the test folder
    // under the names offered, each created, then both boxes confirmed.
    void SaveBothFiles(ModalScript& script, std::string* formDataName)
    {
        // Steps run in this order as the windows open: the form-data Save As, its create
        // confirmation, the manifest chosen as manifest.xml and confirmed, then the form-data
        // success box before the manifest's. formDataName is written only when the step runs,
        // inside DoModal, so the caller reads it after RunDialog.
        script.Then([this, formDataName](ModalRun& run) { *formDataName = SaveAsOffered(run); });
        script.Answer(lw::ui::IDYES); // create it
        script.ChooseFile(QString::fromStdString(Path("manifest.xml").string())).Answer(lw::ui::IDYES);
        script.Then([](ModalRun& run) {
            EXPECT_NE(lw::messageDetail.indexOf("Created Successfully"), -1)
                << lw::messageDetail.toStdString();
            run.End(lw::ui::IDOK);
        });
        script.Then([](ModalRun& run) {
            EXPECT_NE(lw::messageDetail.indexOf("Manifest File Created Successfully"), -1)
                << lw::messageDetail.toStdString();
            run.End(lw::ui::IDOK);
        });
    }
};

TEST_F(EFileDialogTest, OpeningShowsTheStoredRowAndCancelKeepsIt)
{
    StoreTransmitter([](EFileInfo& t) {
        t.setState("Ontario");
        t.setReSubmit(true);
        t.setReSubmit1(true);
        t.setTest(false);
    });
    // A test-file database overrides the stored flag: the row has setTest(false), yet the box must
    // show checked and locked.
    testFileDatabase = 1;
    const auto before = StoredRow();
    ModalScript script;
    script.Then([](ModalRun& run) {
        lw::ui::Dialog& d = *run.Target();
        EXPECT_EQ(run.Caption(), "Additional Information for E-File");
        EXPECT_EQ(d.GetText(ef::kTcc), "DLX7K");
        EXPECT_EQ(d.GetText(ef::kPhone), "(503) 555-0100");
        EXPECT_EQ(d.GetText(ef::kReceiptId), "1095B-25-00012345");
        EXPECT_EQ(d.GetCount(ef::kState), 63);    // "None" and the filing's 62 states
        EXPECT_EQ(d.GetText(ef::kState), "None"); // "Ontario" is no entry
        // QFont::fixedPitch reports what was asked for and QFontInfo the font actually matched;
        // the check passes if either is fixed-pitch.
        EXPECT_TRUE(d.Control(ef::kName)->font().fixedPitch() ||
                    QFontInfo(d.Control(ef::kName)->font()).fixedPitch());
        // Both stored flags show, each box enabled, until one is clicked.
        EXPECT_EQ(d.GetCheck(ef::kReplacementTransmission), 1);
        EXPECT_EQ(d.GetCheck(ef::kReplacementSubmission), 1);
        EXPECT_TRUE(d.IsEnabled(ef::kReplacementTransmission));
        EXPECT_TRUE(d.IsEnabled(ef::kReplacementSubmission));
        // A test-file database always files a test file.
        EXPECT_EQ(d.GetCheck(ef::kTestFile), 1);
        EXPECT_FALSE(d.IsEnabled(ef::kTestFile));

        run.Click(ef::kReplacementTransmission); // cleared: the other box stays as it is
        EXPECT_EQ(d.GetCheck(ef::kReplacementSubmission), 1);
        EXPECT_TRUE(d.IsEnabled(ef::kReplacementSubmission));
        run.Click(ef::kReplacementTransmission); // checked: the other box cleared and locked
        EXPECT_EQ(d.GetCheck(ef::kReplacementSubmission), 0);
        EXPECT_FALSE(d.IsEnabled(ef::kReplacementSubmission));
        // The third click clears the box again and frees the other one, which stays cleared. The
        // next click then checks Replacement Submission and locks Replacement Transmission, so the
        // two boxes lock each other in both directions.
        run.Click(ef::kReplacementTransmission);
        EXPECT_TRUE(d.IsEnabled(ef::kReplacementSubmission));
        run.Click(ef::kReplacementSubmission);
        EXPECT_EQ(d.GetCheck(ef::kReplacementTransmission), 0);
        EXPECT_FALSE(d.IsEnabled(ef::kReplacementTransmission));

        // Typing stops at each field's limit.
        run.Type(ef::kTcc, "ABCDEFG", true);
        EXPECT_EQ(d.GetText(ef::kTcc), "ABCDE");
        run.Type(ef::kReceiptId, "1095C-25-000123456789012", true);
        EXPECT_EQ(d.GetText(ef::kReceiptId).size(), 21);
        run.Type(ef::kCity, "Springfield", true);
        run.PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(RunDialog(script), lw::ui::IDCANCEL);
    EXPECT_EQ(StoredRow(), before);
}

TEST_F(EFileDialogTest, CloseCommandAndCloseBoxEndWith154AndStoreNothing)
{
    const auto before = StoredRow();
    // The 0 entry stands for the close box, the window's close(), rather than a command. All three
    // ways end with the dialog's own id, not IDCANCEL, and the name typed must not reach the
    // stored row.
    for (const int command : {lw::command::kWindowClose, lw::command::kWindowCloseAll, 0}) {
        ModalScript script;
        script.Then([command](ModalRun& run) {
            run.Type(ef::kName, "Someone Else", true);
            if (command == 0) {
                run.Window().close();
            } else {
                run.Target()->SendCommand(command);
            }
        });
        EXPECT_EQ(RunDialog(script), lw::kEFileDialogId) << command;
    }
    EXPECT_EQ(StoredRow(), before);
}

TEST_F(EFileDialogTest, EnterInTheStateBoxValidatesAndMarksTheFailedFieldsRed)
{
    StoreTransmitter([](EFileInfo& t) { t.setState("Ontario"); });
    const auto before = StoredRow();
    ModalScript script;
    script.Then([](ModalRun& run) {
        lw::ui::Dialog& d = *run.Target();
        // Only the state differs from the sample: "Ontario" has no entry, so the box shows "None".
        // Return with the focus in State must validate and turn just that box's text red, while
        // City keeps its usual colour.
        d.SetFocus(ef::kState);
        run.PressKey(Qt::Key_Return);
        EXPECT_EQ(d.Control(ef::kState)->palette().color(QPalette::Text), kRed);
        EXPECT_NE(d.Control(ef::kCity)->palette().color(QPalette::Text), kRed);
        run.PressKey(Qt::Key_Escape);
    });
    script.Then([](ModalRun& run) {
        // This is the failures list that Return opened. Its single line is the state's, and
        // cancelling it leaves the row as it was.
        const auto* list = run.Window().findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "Transmitter's State - Please select a State or Province.");
        run.End(lw::ui::IDCANCEL);
    });
    EXPECT_EQ(RunDialog(script), lw::ui::IDCANCEL);
    EXPECT_EQ(StoredRow(), before);
}

TEST_F(EFileDialogTest, EachCheckNamesItsFieldInTableOrder)
{
    // failedCheck indexes kTransmitterChecks, the table the dialog checks in order. A case gives
    // its own line where the message is built from the value. For example, the name ending "!!"
    // has 77 characters as typed and passes, its note giving 75 as filed, while the company ending
    // "Nebraskan" files as 76 and fails check 3.
    const struct Case {
        int control;
        const char* typed;
        int failedCheck;            // -1: passes
        const char* line = nullptr; // the list's line, when not the check's message
    } cases[] = {
        {ef::kTcc, "DLX7K", -1},
        {ef::kTcc, "DLX7 ", 0}, // five characters, but a blank is no letter or digit
        {ef::kTcc, "DL-7K", 0},
        {ef::kTcc, "DLX7", 0},
        {ef::kTin, "12-3456789", -1},
        {ef::kTin, "123456789", -1},
        {ef::kTin, "12345678", 1},
        {ef::kName, "", 2, "Transmitter Name: The name is missing: it must have 1 to 75 characters."},
        {ef::kName, "A", -1},
        // A business's name takes the filing's 75 characters, counted as filed.
        {ef::kName, "Northwestern Regional Payroll Services Inc", -1}, // 42 characters
        {ef::kName, "Northern Plains Mutual Health Insurance Company of the Dakotas and Nebraska!!",
         -1}, // 75 filed
        {ef::kCompany, "Northern Plains Mutual Health Insurance Company of the Dakotas and Nebraskan", 3,
         "Transmitter Company: The IRS filing writes \u201CNorthern Plains Mutual Health Insurance Company "
         "of the Dakotas and Nebraskan\u201D as \u201CNorthern Plains Mutual Health Insurance Company of the "
         "Dakotas and Nebraskan\u201D, 76 characters: it takes at most 75."},
        {ef::kCompany, "", 3,
         "Transmitter Company: The company is missing: it must have 1 to 75 characters."},
        {ef::kAddress, "", 4,
         "Transmitter's Mailing Address: The address is missing: it must have 1 to 35 characters."},
        // The manifest files the address as a street: 35 characters as
        // filed, an apostrophe left out.
        {ef::kAddress, "1200 North Commerce Parkway Suite 4", -1},
        {ef::kAddress, "1200 North Commerce Parkway O'Hare 4", -1}, // 36 typed, 35 filed
        {ef::kAddress, "1200 North Commerce Parkway Suite 40", 4,
         "Transmitter's Mailing Address: Must be at most 35 characters; it has 36."},
        {ef::kAddress, "PO Box 5 @ Mall", 4,
         "Transmitter's Mailing Address: A street takes letters, digits, blanks and the signs - / \\ . , & "
         ": ; # and apostrophes: \u201C@\u201D is not taken."},
        {ef::kCity, "", 5, "Transmitter's City: The city is missing: it must have 1 to 22 characters."},
        // The manifest's city and contact's names hold what every address
        // and person of the filing holds: 22 and 20 characters.
        {ef::kCity, "Brrrrrrrrrrrrrrrrrrrrx", -1},
        {ef::kCity, "Saint-Jean-sur-Richelieu", 5,
         "Transmitter's City: Must be at most 22 characters; it has 24."},
        {ef::kCity, "Brrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrx", 5,
         "Transmitter's City: Must be at most 22 characters; it has 40."},
        // A city refused for a digit says so, not its length.
        {ef::kCity, "Portland 2", 5,
         "Transmitter's City: The IRS filing does not take \u201CPortland 2\u201D as a city: a city holds "
         "letters, never a digit."},
        {ef::kZip, "97204-123", 7},
        {ef::kZip, "97204", -1},
        {ef::kContactFirst, "", 8,
         "Contact First Name: The first name is missing: it must have 1 to 20 characters."},
        {ef::kContactLast, "", 9,
         "Contact Last Name: The last name is missing: it must have 1 to 20 characters."},
        {ef::kContactFirst, "Abcdefghijklmnopqrst", -1},
        {ef::kContactFirst, "Abcdefghijklmnopqrstu", 8,
         "Contact First Name: Must be at most 20 characters; it has 21."},
        {ef::kContactLast, "O'Abcdefghijklmnopqrs", -1}, // filed as 20, without the apostrophe
        {ef::kContactLast, "Abcdefghijklmnopqrstuvwxyzabcd", 9,
         "Contact Last Name: Must be at most 20 characters; it has 30."},
        {ef::kPhone, "555-0100", 10},
        {ef::kPhone, "503-555-0100 ext. 12345", -1},
        {ef::kPhone, "5035550100123456", 10}, // sixteen digits
        {ef::kEmail, "", -1},
        {ef::kEmail, "a.very.long.mailbox.name.for.testing@example-domain.org", 11},
    };
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& d = static_cast<lw::EFile&>(*run.Target());
        // Each case changes one box from the sample and puts the old text back afterwards, so
        // every case is judged alone against an otherwise passing row and fails at most its own
        // check.
        for (const Case& c : cases) {
            const QString old = d.GetText(c.control);
            d.SetText(c.control, QString::fromUtf8(c.typed)); // past the typing limit too
            const bool passed = d.validateTransmitterInfo();
            const std::vector<QString> messages = d.transmitterErrorList();
            if (c.failedCheck < 0) {
                EXPECT_TRUE(passed) << c.typed;
                EXPECT_TRUE(messages.empty()) << c.typed;
            } else {
                EXPECT_FALSE(passed) << c.typed;
                ASSERT_EQ(messages.size(), 1u) << c.typed;
                EXPECT_EQ(messages[0],
                          c.line != nullptr
                              ? QString::fromUtf8(c.line)
                              : QString::fromUtf8(
                                    lw::kTransmitterChecks[static_cast<std::size_t>(c.failedCheck)].message));
                EXPECT_TRUE(lw::test::LooksFailed(d, c.control)) << c.typed;
            }
            d.SetText(c.control, old);
        }
        // Several failures keep the table's order.
        d.SetText(ef::kZip, "x");
        d.SetText(ef::kTcc, "x");
        // ZIP was set before TCC, yet check 0 (the TCC's) is listed before check 7 (the ZIP's), so
        // the order is the table's, not the order of the edits.
        d.validateTransmitterInfo();
        EXPECT_EQ(d.transmitterErrorList(), (std::vector<QString>{lw::kTransmitterChecks[0].message,
                                                                  lw::kTransmitterChecks[7].message}));
        run.End(lw::ui::IDCANCEL);
    });
    RunDialog(script);
}

// A row with nothing in it: every box the check refuses shows as the editors
// show a failed empty box, tinted, and its line says that the value is
// missing rather than how long it may be. A box given text loses the tint.
TEST_F(EFileDialogTest, EmptyFailedBoxesAreTintedAndListedAsMissing)
{
    // A default record with only its key set stores a row with every field empty, the state
    // included.
    StoreTransmitter([](EFileInfo& t) {
        t = EFileInfo();
        t.setPK(0);
    });
    const auto before = StoredRow();
    ModalScript script;
    script.Then([&](ModalRun& run) {
        lw::ui::Dialog& d = *run.Target();
        run.Click(ef::kCreateEFile); // the list opens, and is cancelled, in the next step
        for (const int id : {ef::kTcc, ef::kTin, ef::kName, ef::kCompany, ef::kAddress, ef::kCity, ef::kZip,
                             ef::kContactFirst, ef::kContactLast, ef::kPhone}) {
            // The ten text boxes that the check refuses show the empty-invalid base colour. State,
            // a combo box, is judged only by LooksFailed, and E-mail, which passes when empty,
            // keeps its ordinary base.
            EXPECT_EQ(d.Control(id)->palette().color(QPalette::Base), lw::kEmptyInvalidFieldColor) << id;
            EXPECT_TRUE(lw::test::LooksFailed(d, id)) << id;
        }
        EXPECT_TRUE(lw::test::LooksFailed(d, ef::kState));
        EXPECT_NE(d.Control(ef::kEmail)->palette().color(QPalette::Base), lw::kEmptyInvalidFieldColor);
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_missing_boxes")));
        // Typing into City lifts its tint at once, before any new check; the list built by the
        // click above still holds the city's missing line.
        run.Type(ef::kCity, "Portland");
        EXPECT_NE(d.Control(ef::kCity)->palette().color(QPalette::Base), lw::kEmptyInvalidFieldColor);
        run.End(lw::ui::IDCANCEL);
    });
    script.Then([&](ModalRun& run) {
        // Eleven lines, one for each refused box in table order, each saying the value is missing;
        // e-mail has no line because an empty address passes.
        EXPECT_EQ(
            lw::validationMessages,
            (std::vector<QString>{
                "Transmitter Control Code: The code is missing: it must be 5 letters or digits.",
                "Transmitter's TIN: The TIN is missing: it must be 9 digits.",
                "Transmitter Name: The name is missing: it must have 1 to 75 characters.",
                "Transmitter Company: The company is missing: it must have 1 to 75 characters.",
                "Transmitter's Mailing Address: The address is missing: it must have 1 to 35 characters.",
                "Transmitter's City: The city is missing: it must have 1 to 22 characters.",
                "Transmitter's State - Please select a State or Province.",
                "Transmitter's Zip: The ZIP code is missing: it must be of form XXXXX or XXXXX-XXXX.",
                "Contact First Name: The first name is missing: it must have 1 to 20 characters.",
                "Contact Last Name: The last name is missing: it must have 1 to 20 characters.",
                "Contact's Phone Number: The phone number is missing: it must be of form XXX-XXX-XXXX "
                "or XXX-XXX-XXXX ext. XXXXX."}));
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_missing_list")));
        run.Click(lw::ui::IDCANCEL);
    });
    EXPECT_EQ(RunDialog(script), lw::ui::IDCANCEL);
    EXPECT_EQ(StoredRow(), before);
}

// A State box left at "None" shows as every failed empty box does, its face
// tinted until a state is chosen; once the list is closed the focus is in the
// first box it names, to be mended.
TEST_F(EFileDialogTest, TheStateBoxIsTintedAndTheFocusGoesToTheFirstFailedBox)
{
    struct Case {
        const char* name;
        std::function<void(EFileInfo&)> change;
        int firstFailed;
    };
    const Case cases[] = {
        {"state and ZIP",
         [](EFileInfo& t) {
             t.setState("None");
             t.setZip("1234");
         },
         ef::kState},
        {"ZIP and e-mail",
         [](EFileInfo& t) {
             t.setZip("1234");
             t.setEmail(std::string(51, 'e'));
         },
         ef::kZip},
        {"everything",
         [](EFileInfo& t) {
             t = EFileInfo();
             t.setPK(0);
         },
         ef::kTcc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTransmitter(c.change);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            lw::ui::Dialog& d = *run.Target();
            run.Click(ef::kCreateEFile); // the list is cancelled in the next step
            EXPECT_EQ(d.GetFocusId(), c.firstFailed);
            // The state fails in the first case ("None") and in the last (an empty row). In "ZIP
            // and e-mail" the state is the sample's, and ZIP is the first failure because it comes
            // before e-mail in the table.
            const bool stateFailed = c.firstFailed != ef::kZip;
            EXPECT_EQ(d.Control(ef::kState)->palette().color(QPalette::Button) == lw::kEmptyInvalidFieldColor,
                      stateFailed);
            EXPECT_EQ(lw::test::LooksFailed(d, ef::kState), stateFailed);
            if (stateFailed) {
                EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", QStringLiteral("efile_state_failed"))));
                // Choosing an entry other than "None" must lift the tint on the box's Button
                // colour straight away.
                d.SetCurSel(ef::kState, 37);
                EXPECT_NE(d.Control(ef::kState)->palette().color(QPalette::Button),
                          lw::kEmptyInvalidFieldColor);
            }
            run.End(lw::ui::IDCANCEL);
        });
        // This step cancels the failures list that the click opened. Each case stores its own row
        // first, replacing the previous case's.
        script.Then([](ModalRun& run) { run.Click(lw::ui::IDCANCEL); });
        RunDialog(script);
    }
}

// The transmitter's name and company are business names, judged as one is
// in every box the clerk can change: before anything is stored, the list
// shows a name filed without its "?" as it will be filed, and names a "?"
// that ends no word.
TEST_F(EFileDialogTest, TheTransmittersNamesAreListedAsTheFilingTakesThem)
{
    const auto before = StoredRow();
    ModalScript script;
    script.Then([](ModalRun& run) {
        // "Got Junk?" can be filed without its final "?", so it is only listed in the form it will
        // be filed in. "?ngel Payroll" has a "?" at character 1 of 13 that ends no word, so it is
        // listed as unwritable. Both boxes look failed, and the unchanged row shows that neither
        // was stored.
        run.Type(ef::kName, "Got Junk?", true);
        run.Type(ef::kCompany, "?ngel Payroll", true);
        run.Click(ef::kCreateEFile); // the list is cancelled in the next step
        EXPECT_TRUE(lw::test::LooksFailed(*run.Target(), ef::kName));
        EXPECT_TRUE(lw::test::LooksFailed(*run.Target(), ef::kCompany));
        run.End(lw::ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(
            lw::validationMessages,
            (std::vector<QString>{
                "Transmitter Name: Will be filed as \u201CGot Junk\u201D: the IRS filing leaves out a "
                "\u201C?\u201D that ends a word. Type the name as it is to be filed, or keep it with "
                "Continue Anyway.",
                "Transmitter Company: The character \u201C?\u201D (character 1 of 13, \u201C[?]ngel "
                "Payroll\u201D) cannot be written on the IRS filing. A \u201C?\u201D in a name stands for a "
                "letter a file saved without it could not hold: type the letter itself."}));
        run.Click(lw::ui::IDCANCEL);
    });
    EXPECT_EQ(RunDialog(script), lw::ui::IDCANCEL);
    EXPECT_EQ(StoredRow(), before);
}

TEST_F(EFileDialogTest, ContinueAnywayStoresAndFilesAFieldTheIrsStillTakes)
{
    LW_REQUIRE_IRS_SCHEMAS();
    selectedRecipientKeys.clear();
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Type(ef::kPhone, "5035550100123456", true); // 16 digits: too many for the check, not for the IRS
        // Trailing blanks fail no check: the only line expected is check 10's (the phone), and the
        // stored address comes back trimmed.
        run.Type(ef::kAddress, "400 Commerce Ave.   ", true);
        run.Click(ef::kCreateEFile);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(lw::validationMessages, std::vector<QString>{lw::kTransmitterChecks[10].message});
        // Continue Anyway stores the row as typed and goes on to the Save As steps that
        // SaveBothFiles queues.
        run.Click(lw::kContinueAnyway);
    });
    std::string formData;
    SaveBothFiles(script, &formData);
    EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);

    const EFileInfo stored = Db().getEFileInfo(0);
    EXPECT_EQ(stored.getPhone(), "5035550100123456");
    EXPECT_EQ(stored.getAddress(), "400 Commerce Ave."); // trailing blanks trimmed
    const std::string manifest = lw::test::ReadFile(Path("manifest.xml"));
    // Only the first ten characters of the manifest's phone element are compared with the typed
    // digits.
    EXPECT_EQ(ElementText(manifest, "ContactPhoneNum").substr(0, 10), "5035550100");
    EXPECT_EQ(ElementText(manifest, "DocumentSystemFileNm"), formData);
    // ValidateAgainstSchema gives an empty string when the file is valid against the schema named.
    EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"), kManifestSchema), "");
    EXPECT_EQ(
        lw::test::ValidateAgainstSchema(Path(formData), "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd"),
        "");
}

TEST_F(EFileDialogTest, BothFamiliesWriteTheFormDataFileThenItsManifest)
{
    LW_REQUIRE_IRS_SCHEMAS();
    // family is the value formFamily takes: 0 for Forms 1094-B/1095-B, 1 for 1094-C/1095-C. prefix
    // is how the offered form-data name must start, including the stored TCC DLX7K.
    const struct Family {
        int family;
        const char* prefix;
        const char* schema;
    } families[] = {
        {0, "1094B_Request_DLX7K_", "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd"},
        {1, "1094C_Request_DLX7K_", "IRS-Form1094-1095CTransmitterUpstreamMessage.xsd"},
    };
    for (const Family& f : families) {
        // Keys from the previous family are cleared, so each run files only its own recipient. The
        // C run replaces the transmitter with TransmitterC and adds an ALE employer, made current
        // before its employee is filed under it.
        selectedRecipientKeys.clear();
        formFamily = f.family;
        if (f.family == 0) {
            AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
        } else {
            ASSERT_TRUE(Db().updateEFileInfo(lw::test::TransmitterC()));
            ASSERT_TRUE(Db().insertCompanyALEInfo(lw::test::SampleAleEmployer()));
            currentCompanyPK = Db().getCompanyALEPK();
            RecipientALEInfo employee = lw::test::SampleAleEmployee(0, "Bo", "Park");
            employee.setCompany_FK(currentCompanyPK);
            ASSERT_TRUE(Db().insertALERecipientInfo(employee));
            selectedRecipientKeys.push_back(Db().getALERecipientPK());
        }
        ModalScript script;
        // Return presses the dialog's default button, which starts the e-file; no failures-list
        // step is queued before the Save As, because the sample row passes every check.
        script.Then([](ModalRun& run) { run.PressKey(Qt::Key_Return); });
        std::string formData;
        SaveBothFiles(script, &formData);
        EXPECT_EQ(RunDialog(script), lw::kEFileDialogId) << f.family;

        // rfind with position 0 matches only at the start, so this checks that the offered name
        // begins with the prefix.
        EXPECT_EQ(formData.rfind(f.prefix, 0), 0u) << formData;
        EXPECT_EQ(lw::test::ValidateAgainstSchema(Path(formData), f.schema), "") << f.family;
        EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"), kManifestSchema), "") << f.family;
        const std::string manifest = lw::test::ReadFile(Path("manifest.xml"));
        EXPECT_EQ(ElementText(manifest, "DocumentSystemFileNm"), formData);
        // The manifest must give the form-data file's size in bytes and its SHA-256 in hex, both
        // matching the file on disk.
        EXPECT_EQ(ElementText(manifest, "AttachmentByteSizeNum"),
                  std::to_string(std::filesystem::file_size(Path(formData))));
        // Taken as the file was written, not read back: the file's own.
        EXPECT_EQ(ElementText(manifest, "irs:ChecksumAugmentationNum"),
                  lw::Sha256FileHex(QString::fromStdString(Path(formData).string())).toStdString());
        EXPECT_EQ(ElementText(manifest, "FormTypeCd"), f.family == 0 ? "1094/1095B" : "1094/1095C");
    }
}

// Either Save As cancelled ends the e-file before anything is written: no
// file, no numbering and no file name stored (the transmitter's details typed
// are kept, and the box says so), and a file the form-data file would have
// replaced stays as it was.
TEST_F(EFileDialogTest, ACancelledSaveAsWritesAndStoresNothingOfTheEFile)
{
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    // A file named as a 1094-B form-data file would be, holding known text, so a Save As that
    // picks it and is then cancelled can be seen to leave it untouched.
    const std::filesystem::path replaced = Path("1094B_Request_DLX7K_20250224T090000000Z.xml");
    std::ofstream(replaced, std::ios::binary) << "the filing of last week\r\n";
    // With false, the form-data Save As itself is escaped. With true, that Save As takes the
    // existing file, confirmed as a replacement, and the manifest's Save As is escaped instead.
    for (const bool manifestCancelled : {false, true}) {
        SCOPED_TRACE(manifestCancelled ? "manifest" : "form-data file");
        ModalScript script;
        script.Then([](ModalRun& run) {
            run.Type(ef::kCity, "Bend", true);
            run.Click(ef::kCreateEFile);
        });
        if (manifestCancelled) {
            script.ChooseFile(QString::fromStdString(replaced.string())).Answer(lw::ui::IDYES); // replace it
        }
        script.Then([](ModalRun& run) { run.PressKey(Qt::Key_Escape); });
        QString heading;
        QString detail;
        script.Then([&](ModalRun& run) {
            heading = lw::messageHeading;
            detail = lw::messageDetail;
            EXPECT_TRUE(run.SavePng(lw::test::PngPath("efile", QStringLiteral("not-created"))));
            run.End(lw::ui::IDOK);
        });
        EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);

        EXPECT_EQ(heading, QString::fromUtf8(kEFileNotCreatedHeading));
        EXPECT_TRUE(detail.startsWith(QString::fromUtf8(lw::air::kEFileCancelled))) << detail.toStdString();
        // The e-file dialog has closed: the way back to it is named.
        EXPECT_TRUE(detail.endsWith(QString::fromUtf8(kEFileDetailsKept))) << detail.toStdString();
        // The typed city is stored although the e-file was cancelled. File name, path and UUID
        // stay empty, and the old file keeps its bytes, CR LF included, so nothing was written
        // over it.
        EXPECT_EQ(Db().getEFileInfo(0).getCity(), "Bend");
        EXPECT_EQ(Db().getFileName(0), "");
        EXPECT_EQ(Db().getFilePath(0), "");
        EXPECT_EQ(Db().getUUID(0), "");
        EXPECT_EQ(lw::test::ReadFile(replaced), "the filing of last week\r\n");
    }
    // After both runs, the folder may hold no other Request file and no .tmp file.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(replaced.parent_path())) {
        const std::string name = entry.path().filename().string();
        if ((name.find("Request") != std::string::npos && name != replaced.filename().string()) ||
            name.find(".tmp") != std::string::npos) {
            left.push_back(name);
        }
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

// Creating the e-file shows a wait window while its writers check what it
// files, before the Save As, then one counting the forms written to the
// form-data file and those read for the manifest. A Cancel at any stage,
// before the files take their names, leaves no e-file: no
// form-data file or manifest, and neither the numbering nor the
// transmission's identifier stored.
TEST_F(EFileDialogTest, CancelInTheWaitWindowLeavesNoEFile)
{
    // Two employees under the ALE employer, so the check window starts at "0 of 2 forms checked".
    ASSERT_TRUE(Db().updateEFileInfo(lw::test::TransmitterC()));
    ASSERT_TRUE(Db().insertCompanyALEInfo(lw::test::SampleAleEmployer()));
    currentCompanyPK = Db().getCompanyALEPK();
    formFamily = 1;
    for (const char* first : {"Bo", "Cy"}) {
        RecipientALEInfo employee = lw::test::SampleAleEmployee(0, first, "Park");
        employee.setCompany_FK(currentCompanyPK);
        ASSERT_TRUE(Db().insertALERecipientInfo(employee));
        selectedRecipientKeys.push_back(Db().getALERecipientPK());
    }
    struct Case {
        const char* cancelledIn; // the line of the window whose Cancel is pressed
        QStringList shown = {};
        QStringList said = {};
    };
    // The three stages the wait window shows; each case presses Cancel in one of them.
    std::vector<Case> cases{
        {"Checking what the e-file files"}, {"Writing the form-data file"}, {"Writing the manifest"}};
    const int showDelay = lw::ui::ProgressWindow::ShowDelay();
    // A show delay of zero makes the window appear at once, so the observer sees every stage; the
    // old delay is restored after the last case.
    lw::ui::ProgressWindow::SetShowDelay(0);
    for (Case& c : cases) {
        SCOPED_TRACE(c.cancelledIn);
        const int submission = Db().getCompanyALEInfo(currentCompanyPK).getSubmissionID();
        lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
            // The title comes first, then each visible, non-empty label, all joined by "|".
            // texts.value(1) is therefore the stage line, and a combination seen before is neither
            // recorded nor pictured again.
            QStringList texts{window.Window()->windowTitle()};
            for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty()) {
                    texts << label->text();
                }
            }
            const QString shown = texts.join(QLatin1Char('|'));
            if (!c.shown.contains(shown)) {
                c.shown << shown;
                EXPECT_TRUE(window.Window()->grab().save(lw::test::PngPath(
                    "efile", QStringLiteral("waiting-") + QString::number(c.shown.size()))));
            }
            if (texts.value(1) == c.cancelledIn) {
                window.CancelButton()->click();
            }
        });
        ModalScript script;
        script.Answer(ef::kCreateEFile);
        // The check before the Save As, stopped, asks no file name.
        if (c.cancelledIn != std::string("Checking what the e-file files")) {
            script.Then([this](ModalRun& run) { SaveAsOffered(run); });
            script.Answer(lw::ui::IDYES); // create it
            script.ChooseFile(QString::fromStdString(Path("manifest.xml").string())).Answer(lw::ui::IDYES);
        }
        script.Then([&c](ModalRun& run) {
            // Every box shown is recorded as heading and detail; the first must be the
            // e-file-not-created box saying it was cancelled.
            c.said << lw::messageHeading + QStringLiteral(": ") + lw::messageDetail;
            run.End(lw::ui::IDOK);
        });
        EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);
        lw::ui::ProgressWindow::SetObserver(nullptr);

        ASSERT_FALSE(c.shown.isEmpty());
        // The first window seen is the check at its start. The last window's title and stage line
        // must name the stage cancelled; only the first two "|" fields are compared because the
        // count after them changes.
        EXPECT_EQ(c.shown.front().toStdString(),
                  "Creating the E-File|Checking what the e-file files|0 of 2 forms checked");
        EXPECT_EQ(c.shown.back().section(QLatin1Char('|'), 0, 1).toStdString(),
                  std::string("Creating the E-File|") + c.cancelledIn);
        ASSERT_FALSE(c.said.isEmpty());
        EXPECT_TRUE(c.said[0].startsWith(QString::fromUtf8(kEFileNotCreatedHeading)));
        EXPECT_TRUE(c.said[0].contains(QString::fromUtf8(lw::air::kEFileCancelled)))
            << c.said.join(QStringLiteral(" / ")).toStdString();
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(Path(""))) {
            const std::string name = entry.path().filename().string();
            // Any .xml name, in either case, counts as a file left behind. The UUID, the file path
            // and the 1094-C submission ID must be as they were before the run.
            if (name.find(".xml") != std::string::npos || name.find(".XML") != std::string::npos) {
                left.push_back(name);
            }
        }
        EXPECT_EQ(left, std::vector<std::string>{});
        EXPECT_EQ(Db().getUUID(0), "");
        EXPECT_EQ(Db().getFilePath(0), "");
        EXPECT_EQ(Db().getCompanyALEInfo(currentCompanyPK).getSubmissionID(), submission);
    }
    lw::ui::ProgressWindow::SetShowDelay(showDelay);
}

// The mailing address is filed as a street: one of 36 characters is listed
// with its true reason before anything is saved, and one of 35 as filed,
// its apostrophe left out, is typed whole and written to a manifest the
// IRS schema takes.
TEST_F(EFileDialogTest, TheMailingAddressIsFiledAsAStreetOf35)
{
    LW_REQUIRE_IRS_SCHEMAS();
    selectedRecipientKeys.clear();
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    // A right single quotation mark, U+2019, not the ASCII apostrophe: the box keeps it as typed
    // and the row stores it, while the manifest files the address without it, at 35 characters.
    const QString apostrophe = QStringLiteral("1200 North Commerce Parkway O\u2019Hare 4");
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // With 36 characters the check fails, and the box looks failed until the shorter address
        // is typed. The list this click opens is cancelled in the second step. The second click
        // then passes and goes on to the files that SaveBothFiles queues.
        run.Type(ef::kAddress, "1200 North Commerce Parkway Suite 40", true);
        run.Click(ef::kCreateEFile); // the list, cancelled in the next step
        EXPECT_TRUE(lw::test::LooksFailed(*run.Target(), ef::kAddress));
        run.Type(ef::kAddress, apostrophe, true);
        EXPECT_EQ(run.Target()->GetText(ef::kAddress), apostrophe);
        run.Click(ef::kCreateEFile); // the files, saved in the steps after
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(
            lw::validationMessages,
            std::vector<QString>{"Transmitter's Mailing Address: Must be at most 35 characters; it has 36."});
        run.Click(lw::ui::IDCANCEL);
    });
    std::string formData;
    SaveBothFiles(script, &formData);
    EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);

    EXPECT_EQ(QString::fromStdString(Db().getEFileInfo(0).getAddress()), apostrophe);
    const std::string manifest = lw::test::ReadFile(Path("manifest.xml"));
    EXPECT_EQ(ElementText(manifest, "AddressLine1Txt"), "1200 North Commerce Parkway OHare 4");
    EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"), kManifestSchema), "");
}

TEST_F(EFileDialogTest, EachRefusalStoresNothingAndSaysWhatToFix)
{
    // arrange runs before the stored row is read and adds what the case needs, and type changes
    // the dialog's boxes. continueAnyway says whether a failures list comes first and is passed.
    // heading and the parts of detail are looked for in the refusal box that follows.
    struct Case {
        const char* name;
        std::function<void(EFileDialogTest&)> arrange;
        std::function<void(ModalRun&)> type;
        bool continueAnyway;
        const char* heading;
        std::vector<const char*> detail;
    };
    const Case cases[] = {
        {"empty city",
         nullptr,
         [](ModalRun& run) { run.Target()->SetText(ef::kCity, ""); },
         true,
         ef::kMissingHeading,
         {ef::kMissingDetail, "Transmitter: city: the city is missing"}},
        // The box asks the filing's own rule: listed first, then refused.
        {"city the IRS refuses",
         nullptr,
         [](ModalRun& run) { run.Type(ef::kCity, "Portland 2", true); },
         true,
         ef::kMissingHeading,
         {ef::kMissingDetail, "\"Portland 2\" is not a valid city"}},
        {"street the IRS refuses",
         nullptr,
         [](ModalRun& run) { run.Type(ef::kAddress, "1200 North Commerce Parkway Suite 40", true); },
         true,
         ef::kMissingHeading,
         {ef::kMissingDetail,
          "is not a valid street address: it has 36 characters, the IRS takes at most 35"}},
        // A business name is listed first, as in every box the clerk can change.
        {"company the IRS refuses",
         nullptr,
         [](ModalRun& run) { run.Type(ef::kCompany, "@@@", true); },
         true,
         ef::kMissingHeading,
         {"company"}},
        {"state None",
         nullptr,
         [](ModalRun& run) { run.Select(ef::kState, 0); },
         true,
         ef::kMissingHeading,
         {"state"}},
        {"corrected employee",
         [](EFileDialogTest& t) {
             RecipientGENInfo e = lw::test::SampleEmployee("Ann", "Lee");
             e.setCorrected(true);
             t.AddEmployee(e);
         },
         [](ModalRun& run) { run.Target()->SetText(ef::kReceiptId, ""); },
         false,
         ef::kReceiptMissingHeading,
         {ef::kReceiptForCorrected}},
        {"corrected Form 1094-C",
         [](EFileDialogTest&) {
             CompanyALEInfo employer = lw::test::SampleAleEmployer();
             employer.setCorrected(true);
             ASSERT_TRUE(Db().insertCompanyALEInfo(employer));
             // The corrected employer is made current with formFamily 1, so the refusal asks for
             // the receipt ID that a corrected Form 1094-C needs.
             currentCompanyPK = Db().getCompanyALEPK();
             formFamily = 1;
         },
         [](ModalRun& run) { run.Target()->SetText(ef::kReceiptId, ""); },
         false,
         ef::kReceiptMissingHeading,
         {ef::kReceiptForCorrected}},
        {"replacement transmission",
         nullptr,
         [](ModalRun& run) {
             run.Target()->SetText(ef::kReceiptId, "");
             // A cleared receipt ID with a replacement box checked is refused directly: no
             // failures-list step is queued for these cases.
             run.Click(ef::kReplacementTransmission);
         },
         false,
         ef::kReceiptMissingHeading,
         {ef::kReceiptForReplacement}},
        {"replacement submission",
         nullptr,
         [](ModalRun& run) {
             run.Target()->SetText(ef::kReceiptId, "");
             run.Click(ef::kReplacementSubmission);
         },
         false,
         ef::kReceiptMissingHeading,
         {ef::kReceiptForReplacement}},
    };
    for (const Case& c : cases) {
        // The globals are reset because earlier cases change them; recipients added by earlier
        // cases stay in the database but are no longer selected.
        currentCompanyPK = 0;
        formFamily = 0;
        selectedRecipientKeys.clear();
        if (c.arrange) {
            c.arrange(*this);
        }
        const auto before = StoredRow();
        ModalScript script;
        // The click runs the failures list and the refusal box as nested steps. When it returns
        // the dialog must still be open for correction, and Escape then ends it with IDCANCEL.
        script.Then([&](ModalRun& run) {
            c.type(run);
            run.Click(ef::kCreateEFile);
            EXPECT_TRUE(run.Window().isVisible()) << c.name; // the dialog stays open
            run.PressKey(Qt::Key_Escape);
        });
        if (c.continueAnyway) {
            script.Answer(lw::kContinueAnyway);
        }
        script.Then([&](ModalRun& run) {
            // The refusal box carries the dialog's caption and is of the information kind; each
            // expected part must appear somewhere in its detail.
            EXPECT_EQ(run.Caption(), "Additional Information for E-File") << c.name;
            EXPECT_EQ(lw::messageHeading, c.heading) << c.name;
            EXPECT_EQ(lw::messageKind, lw::kMessageInformation) << c.name;
            for (const char* part : c.detail) {
                EXPECT_NE(lw::messageDetail.indexOf(QString::fromUtf8(part)), -1)
                    << c.name << ": " << lw::messageDetail.toStdString();
            }
            run.End(lw::ui::IDOK);
        });
        EXPECT_EQ(RunDialog(script), lw::ui::IDCANCEL) << c.name;
        EXPECT_EQ(StoredRow(), before) << c.name;
    }
}

TEST_F(EFileDialogTest, OriginalReceiptIdIsTakenOnlyWhenReplacementIsFirstChecked)
{
    // A file of no form is refused before its Save As.
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    // The stored original receipt ID the three runs start from.
    ASSERT_TRUE(Db().UpdateOrgRecipitId("1095B-25-00000001", 0));
    const struct Run {
        const char* receipt;
        bool checkReplacement;
        const char* expectedOriginal;
    } runs[] = {
        {"1095B-25-00012345", false, "1095B-25-00000001"}, // no replacement: untouched
        {"1095B-25-00022222", true, "1095B-25-00022222"},  // box newly set: copied
        {"1095B-25-00033333", false, "1095B-25-00022222"}, // box still set: kept
    };
    // The runs share one database. The second run's checked box is stored, so in the third run the
    // box is already set, not newly checked, and the original it copied is kept although the
    // receipt ID changes.
    for (const Run& r : runs) {
        ModalScript script;
        script.Then([&](ModalRun& run) {
            run.Type(ef::kReceiptId, QString::fromUtf8(r.receipt), true);
            if (r.checkReplacement) {
                run.Click(ef::kReplacementTransmission);
            }
            run.Click(ef::kCreateEFile);
        });
        script.Then([](ModalRun& run) { run.End(QDialog::Rejected); }); // the form-data Save As
        script.Answer(lw::ui::IDOK);                                    // the e-file not created
        EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);
        const EFileInfo stored = Db().getEFileInfo(0);
        // Receipt ID and original are stored before the Save As, so rejecting the Save As does not
        // undo them.
        EXPECT_EQ(stored.getRecipitId(), r.receipt);
        EXPECT_EQ(stored.getOrgRecipitId(), r.expectedOriginal) << r.receipt;
    }
}

TEST_F(EFileDialogTest, FirstStoreOfTheRowAlsoKeepsTheOriginalReceiptId)
{
    // A file of no form is refused before its Save As.
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    // With no transmitter row, every box is typed by hand. Checking Replacement Transmission on
    // this first store also copies the typed receipt ID as the original.
    ASSERT_TRUE(Db().runStatement("delete from transmitter;") >= 0);
    ModalScript script;
    script.Then([](ModalRun& run) {
        const EFileInfo t = lw::test::SampleTransmitter();
        const std::pair<int, std::string> fields[] = {{ef::kTcc, t.getTCC()},
                                                      {ef::kTin, t.getTIN()},
                                                      {ef::kName, t.getName()},
                                                      {ef::kCompany, t.getCompany()},
                                                      {ef::kAddress, t.getAddress()},
                                                      {ef::kCity, t.getCity()},
                                                      {ef::kZip, t.getZip()},
                                                      {ef::kContactFirst, t.getContact()},
                                                      {ef::kContactLast, t.getContact1()},
                                                      {ef::kPhone, t.getPhone()},
                                                      {ef::kReceiptId, t.getRecipitId()}};
        for (const auto& [id, text] : fields) {
            run.Type(id, QString::fromStdString(text));
        }
        // The state is chosen by its exact entry text, the form the row stores.
        run.Select(ef::kState, run.Target()->FindStringExact(ef::kState, "Oregon-OR"));
        run.Click(ef::kReplacementTransmission);
        run.Click(ef::kCreateEFile);
    });
    script.Then([](ModalRun& run) { run.End(QDialog::Rejected); }); // the form-data Save As
    script.Answer(lw::ui::IDOK);                                    // the e-file not created
    EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);
    EXPECT_EQ(Db().getEFileInfo(0).getState(), "Oregon-OR");
    EXPECT_EQ(Db().getEFileInfo(0).getOrgRecipitId(), "1095B-25-00012345");
}

TEST_F(EFileDialogTest, TestFileDatabaseAlwaysAsksForTheEmployerName)
{
    // A file of no form is refused before its Save As.
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    StoreTransmitter([](EFileInfo& t) { t.setTest(false); });
    // On a test-file database Create asks for the test file's employer name. The box offers
    // efileEmployerName, not the earlier name held in testFileEmployerName.
    testFileDatabase = 1;
    testFileEmployerName = "Earlier Name";
    ModalScript script;
    script.Answer(ef::kCreateEFile);
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Test File");
        EXPECT_EQ(run.Text(lw::kTestFileEmployerName), "Acme Health Group");
        run.Type(lw::kTestFileEmployerName, "Test Employer Co", true);
        run.Click(lw::kTestFileOk);
    });
    script.Then([](ModalRun& run) { run.End(QDialog::Rejected); }); // the form-data Save As
    script.Answer(lw::ui::IDOK);                                    // the e-file not created
    EXPECT_EQ(RunDialog(script), lw::kEFileDialogId);
    // The stored test flag was false and the run stores true; the typed name replaces the earlier
    // one although the Save As was rejected.
    EXPECT_TRUE(Db().getEFileInfo(0).getTest());
    EXPECT_EQ(testFileEmployerName, "Test Employer Co");
}

// --- the small dialogs -----------------------------------------------------------------

TEST_F(EFileDialogTest, TestFileOkNeedsANameAndEscapeKeepsThePreviousOne)
{
    testFileEmployerName = "Previous";
    // With no employer name offered, OK starts disabled and the prompt red. Typing enables OK,
    // backspacing to empty disables it again, and Return does nothing while it is disabled.
    efileEmployerName.clear();
    {
        ModalScript script;
        script.Then([](ModalRun& run) {
            lw::ui::Dialog& d = *run.Target();
            EXPECT_FALSE(d.IsEnabled(lw::kTestFileOk));
            EXPECT_EQ(d.Control(lw::kTestFilePrompt)->palette().color(QPalette::WindowText), kRed);
            run.Type(lw::kTestFileEmployerName, "A");
            EXPECT_TRUE(d.IsEnabled(lw::kTestFileOk));
            run.PressKey(Qt::Key_Backspace);
            EXPECT_FALSE(d.IsEnabled(lw::kTestFileOk));
            run.PressKey(Qt::Key_Return); // OK is disabled: nothing happens
            EXPECT_TRUE(run.Window().isVisible());
            run.Type(lw::kTestFileEmployerName, "Someone");
            run.PressKey(Qt::Key_Escape);
        });
        lw::TransmitterTestFile dialog;
        EXPECT_EQ(dialog.DoModal(), lw::ui::IDCANCEL);
        EXPECT_TRUE(script.Problems().empty());
    }
    // Escape after typing "Someone" leaves the previous name in place.
    EXPECT_EQ(testFileEmployerName, "Previous");

    efileEmployerName = "Acme Health Group";
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Target()->IsEnabled(lw::kTestFileOk));
        run.Click(lw::kTestFileOk);
    });
    lw::TransmitterTestFile dialog;
    // OK ends the dialog with its own id rather than IDOK and stores the offered name.
    EXPECT_EQ(dialog.DoModal(), lw::kTransmitterTestFileId);
    EXPECT_EQ(testFileEmployerName, "Acme Health Group");
}

// The test file's employer name is filed as the employer's: the filing's
// rule judges it at OK. A name it cannot take is refused with why; one it
// files without a "?" ending a word is shown as filed, Cancel going back to
// the box and Continue Anyway keeping it.
TEST_F(EFileDialogTest, TestFileNameIsJudgedByTheFilingsRule)
{
    const struct {
        const char* name;
        const char* refusal; // the error box's text, when refused
        int listAnswer;      // 0: no list
        bool kept;
    } cases[] = {
        {"Nguy?n Farms", "Employer's Name: The character \u201C?\u201D (character 5 of 12", 0, false},
        {"Cedar--Pine", "Employer's Name: \u201CCedar--Pine\u201D holds two dashes in a row", 0, false},
        {"Got Junk?", nullptr, lw::ui::IDCANCEL, false},
        {"Got Junk?", nullptr, lw::kContinueAnyway, true},
        {"Acme Test Co", nullptr, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testFileEmployerName = "Previous";
        efileEmployerName = QString::fromUtf8(c.name);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            // After OK the dialog is still open when the name was refused or the list cancelled;
            // Escape then closes it, leaving "Previous".
            run.Click(lw::kTestFileOk);
            if (run.Window().isVisible()) {
                run.PressKey(Qt::Key_Escape);
            }
        });
        if (c.refusal != nullptr) {
            script.Then([&](ModalRun& run) {
                EXPECT_TRUE(lw::errorText.startsWith(QString::fromUtf8(c.refusal)))
                    << lw::errorText.toStdString();
                run.End(lw::ui::IDOK);
            });
        }
        if (c.listAnswer != 0) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(
                    lw::validationMessages,
                    (std::vector<QString>{"Employer's Name: Will be filed as \u201CGot Junk\u201D: the IRS "
                                          "filing leaves out a \u201C?\u201D that ends a word. Type the name "
                                          "as it is to be filed, or keep it with Continue Anyway."}));
                run.Click(c.listAnswer);
            });
        }
        lw::TransmitterTestFile dialog;
        dialog.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(testFileEmployerName, c.kept ? QString::fromUtf8(c.name) : QStringLiteral("Previous"));
    }
}

// The employer's stored name of 36 characters, refused for its lost letter,
// is mended in place in the Test File dialog and kept whole.
TEST_F(EFileDialogTest, TestFileNameTakesTheCorrectionOfALongStoredName)
{
    testFileEmployerName = "Previous";
    // 36 characters with a "?" first. The refusal is answered by the second step while the first
    // step is still inside its OK click.
    efileEmployerName = QStringLiteral("?ngel Roofing and Supply Company Inc");
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Click(lw::kTestFileOk);
        auto& dialog = *run.Target();
        EXPECT_EQ(dialog.GetText(lw::kTestFileEmployerName), efileEmployerName);
        dialog.SetFocus(lw::kTestFileEmployerName);
        // Home, Delete and Shift+A replace only the first character, so the rest of the long name
        // is kept as stored.
        lw::ui::testing::PressKey(dialog, Qt::Key_Home);
        lw::ui::testing::PressKey(dialog, Qt::Key_Delete);
        lw::ui::testing::PressKey(dialog, Qt::ShiftModifier | Qt::Key_A);
        EXPECT_EQ(dialog.GetText(lw::kTestFileEmployerName).toStdString(),
                  "Angel Roofing and Supply Company Inc");
        run.Click(lw::kTestFileOk);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_TRUE(lw::errorText.startsWith(QStringLiteral("Employer's Name: The character \u201C?\u201D")))
            << lw::errorText.toStdString();
        run.End(lw::ui::IDOK);
    });
    lw::TransmitterTestFile dialog;
    dialog.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(testFileEmployerName, QStringLiteral("Angel Roofing and Supply Company Inc"));
}

TEST_F(EFileDialogTest, ImportantInformationGivesOneOnlyForContinueAnyway)
{
    const struct {
        std::function<void(ModalRun&)> answer;
        // result is 1 when OK or Return accepts the dialog and 0 for Cancel, Escape or the close
        // box. DoModal returns the dialog's id every time, so only this field tells them apart.
        int result;
    } cases[] = {
        {[](ModalRun& run) { run.Click(lw::ui::IDOK); }, 1},
        {[](ModalRun& run) { run.PressKey(Qt::Key_Return); }, 1},
        {[](ModalRun& run) { run.Click(lw::ui::IDCANCEL); }, 0},
        {[](ModalRun& run) { run.PressKey(Qt::Key_Escape); }, 0},
        {[](ModalRun& run) { run.Window().close(); }, 0},
    };
    for (const auto& c : cases) {
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Information");
            EXPECT_EQ(run.Target()->GetItemText(lw::kImportantEFileInfoList, 0), lw::kOfferCodeWarning);
            c.answer(run);
        });
        lw::importantefileinfo dialog;
        EXPECT_EQ(dialog.DoModal(), lw::kImportantEFileInfoId);
        EXPECT_EQ(dialog.result, c.result);
        EXPECT_TRUE(script.Problems().empty());
    }
}

TEST_F(EFileDialogTest, HowToEFileLinksOpenTheIrsPages)
{
    // opener.Next() gives the next request recorded, whose text must hold the IRS page's address
    // built from the link's path.
    lw::test::FakeOpener opener(Path(""));
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Click(ef::kHowToEFile);
        run.PressKey(Qt::Key_Escape);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "How to E-File");
        // Top to bottom in the IRS's order: the application for a TCC is
        // made and signed in e-Services, so its account comes first.
        std::map<int, QString> steps;
        for (const lw::EFileStepLink& link : lw::EFileStepLinks()) {
            EXPECT_EQ(run.Text(link.id), link.text);
            // The map is keyed on each link's top edge, so going through it lists the link texts
            // from top to bottom, whatever order EFileStepLinks has.
            steps[run.Target()->ControlRect(link.id).top()] = run.Text(link.id);
            EXPECT_TRUE(run.Click(link.id));
            EXPECT_EQ(opener.Next(), "1\nhttps://www.irs.gov" + std::string(link.path) + "\n");
        }
        QStringList order;
        for (const auto& [top, text] : steps) {
            order << text;
        }
        EXPECT_EQ(order, (QStringList{"Create ACA System Account",
                                      "Apply for a TCC online (ACA Application for TCC)",
                                      "Login to your ACA Account", "Send a Test File!"}));
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "how_to_e_file")));
        run.PressKey(Qt::Key_Escape);
    });
    RunDialog(script);
}

// --- the transmitter values a manifest needs ---------------------------------------------

// With settings of the test's own, as an installed program has them.
class TransmitterGaps : public lw::test::AirDatabaseTest {};

TEST_F(TransmitterGaps, NameEachValueTheManifestWouldRefuse)
{
    const struct {
        const char* name;
        std::function<void(EFileInfo&)> change;
        const char* gap; // nullptr: none
    } cases[] = {
        {"sample", [](EFileInfo&) {}, nullptr},
        {"sixteen-digit phone", [](EFileInfo& t) { t.setPhone("5035550100123456"); }, nullptr},
        {"city with a digit", [](EFileInfo& t) { t.setCity("Portland 2"); }, "city"},
        {"no company", [](EFileInfo& t) { t.setCompany(""); }, "company"},
        {"control code with a vowel", [](EFileInfo& t) { t.setTCC("DLA7K"); }, "transmitter control code"},
        {"state None", [](EFileInfo& t) { t.setState("None"); }, "state"},
        {"contact without last name", [](EFileInfo& t) { t.setContact1(""); }, "Transmitter contact"},
        {"replacement with a bad receipt id",
         [](EFileInfo& t) {
             t.setReSubmit(true);
             t.setRecipitId("not a receipt");
         },
         "receipt ID"},
    };
    for (const auto& c : cases) {
        EFileInfo t = lw::test::SampleTransmitter();
        c.change(t);
        // TransmitterGaps judges a row for family 'B' without the dialog. A sixteen-digit phone is
        // no gap here though the dialog's check refuses it, and each other case must name the
        // field it found wrong.
        const lw::irs::GapList gaps = lw::air::TransmitterGaps(t, 'B');
        if (c.gap == nullptr) {
            EXPECT_TRUE(gaps.Empty()) << c.name << ": " << gaps.Text();
        } else {
            EXPECT_NE(gaps.Text().find(c.gap), std::string::npos) << c.name << ": " << gaps.Text();
        }
    }
}

// --- pictures ---------------------------------------------------------------------------------

TEST_F(EFileDialogTest, PicturesWithLongValues)
{
    // Long values in every box, to picture how the dialog lays them out.
    StoreTransmitter([](EFileInfo& t) {
        t.setName("Northwestern Regional Payroll Services");
        t.setCompany("Northwestern Regional Payroll Svcs LLC");
        t.setAddress("12345 Southwest Commerce Boulevard #900");
        t.setCity("North Vancouver Heights Township");
        t.setState("District of Columbia-DC");
        t.setContact("Maximiliana-Josephine Alexandrova");
        t.setContact1("Worthington-Fitzgerald-Montgomery");
        t.setPhone("503-555-0100 x12");
        t.setEmail("maximiliana.worthington@northwesternpayroll.com");
        t.setRecipitId("1095C-25-00012345678");
    });
    efileEmployerName = "Northwestern Regional Payroll Svcs";
    ModalScript script;
    script.Then([](ModalRun& run) {
        // An invalid ZIP is validated directly, with no list, so the first picture shows a failed
        // box. The ZIP is then mended and the city given a digit before Create.
        run.Type(ef::kZip, "x", true);
        static_cast<lw::EFile*>(run.Target())->validateTransmitterInfo();
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_dialog")));
        run.Type(ef::kZip, "97204-1234", true);
        run.Type(ef::kCity, "Portland 2", true);
        run.Click(ef::kCreateEFile);
        run.Click(ef::kHowToEFile);
        run.PressKey(Qt::Key_Escape);
    });
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_missing_box")));
        run.End(lw::ui::IDOK);
    });
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_how_to")));
        run.End(lw::ui::IDCANCEL);
    });
    RunDialog(script);

    ModalScript more;
    more.Then([](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_important_information")));
        run.End(lw::ui::IDCANCEL);
    });
    more.Then([](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("output", "efile_test_file")));
        run.PressKey(Qt::Key_Escape);
    });
    // The two small dialogs run on their own, each taking the next step of the second script as it
    // opens.
    lw::importantefileinfo information;
    information.DoModal();
    lw::TransmitterTestFile testFile;
    testFile.DoModal();
    EXPECT_TRUE(more.Problems().empty());
}

} // namespace
