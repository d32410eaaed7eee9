// Print jobs as a user meets them: the page set-up the print dialog opens
// with, printers and files that fail, copies and page ranges a job cannot
// honour, a job of more pages than one job prints, and values as long as the
// editors take them, each in its box.
#include "app/output/form_drawing.h"
#include "app/output/form_print_fixture.h"
#include "app/output/output_device.h"
#include "app/output/print_layouts.h"
#include "app/output/print_surface.h"
#include "app/output/prt_report.h"
#include "platform/ui/progress_window.h"
#include "support/full_disk.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace lw::test {
namespace {

// Checks print jobs end to end through the form-printing fixture: each case puts employers,
// employees or recipients into the database, runs a job through a scripted print dialog or a
// recording printer, then checks the message the job returns, the pages recorded or the PDF read
// back, and which recipients were marked printed. SetUp adds the employer every test prints with,
// Path builds file names in the test folder, and Marked reads the printed flag of a 1095-C
// recipient. The tests set globals the code under test reads (currentReportKind,
// selectedRecipientKeys, the progress window's observer and delay, the all-pages limit) before
// each job, and put the observer, delay and limit back afterwards. Checks that read a PDF back
// need poppler-utils and skip without them.
class PrintJobTest : public FormPrintTest {
protected:
    void SetUp() override
    {
        // The fixture's own set-up runs first so that Db() is ready before the employer row goes
        // in; tests that need other employer values update this row.
        FormPrintTest::SetUp();
        ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
    }

    // Nothing here checks or creates the path, so "missing/forms.pdf" names a file under a folder
    // that was never made.
    QString Path(const char* name) const { return QString::fromStdString((folder_ / name).string()); }

    // Only 1095-C (ALE) recipients are read here; the tests read 1095-B recipients with
    // getGENRecipientInfo inline.
    bool Marked(int key) { return Db().getALERecipientInfo(key).getPrinted(); }
};

TEST_F(PrintJobTest, FormsOpenTheDialogOnLandscapeLetterOverTheWholeSheet)
{
    // Kind 1095-C and kind 0, which a later test prints as the 1094-B transmittal, expect
    // landscape letter and a full page; the message kind expects neither.
    const struct {
        int kind;
        bool forms;
    } cases[] = {{kKindForms1095C, true}, {0, true}, {kKindMessage, false}};
    for (const auto& c : cases) {
        QPageLayout seen;
        bool fullPage = false;
        // Set before createOutputDevice, because the dialog's page set-up follows the current
        // report kind.
        currentReportKind = c.kind;
        lw::ui::testing::ModalScript script;
        // The step runs once the dialog is shown modal, reads the printer's settings and rejects
        // the dialog, so no case prints anything.
        script.Then([&](lw::ui::testing::ModalRun& run) {
            QPrinter* printer = qobject_cast<QPrintDialog*>(&run.Window())->printer();
            seen = printer->pageLayout();
            fullPage = printer->fullPage();
            run.End(QDialog::Rejected);
        });
        createOutputDevice(kDevicePrinter);
        // Problems() collects what went wrong while running the script, so an empty list means the
        // step ran as written.
        EXPECT_TRUE(script.Problems().empty());
        const bool letterLandscape =
            seen.pageSize().id() == QPageSize::Letter && seen.orientation() == QPageLayout::Landscape;
        EXPECT_EQ(letterLandscape, c.forms) << c.kind;
        EXPECT_EQ(fullPage, c.forms) << c.kind;
    }

    // The skip comes after the dialog cases so that those cases still run on machines without
    // poppler.
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    AddEmployee(PlainEmployee("Abe"));
    const QString pdf = PrintPdf(kKindForms1095C, "letter.pdf");
    // pdfinfo gives width by height, and 792 x 612 points is an 11 by 8.5 inch letter sheet turned
    // landscape.
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("792 x 612 pts (letter)"));
    // The right third of the sheet is on it: the employer's EIN.
    const auto ein = Find(PdfWords(pdf), "12-3456789");
    ASSERT_EQ(ein.size(), 1u);
    // The EIN must end more than 36 points (half an inch) inside the right edge, that is before
    // 756, so the right third is not cut off.
    EXPECT_LT(ein[0].xMax, 792 - 36);
}

TEST_F(PrintJobTest, AFailedJobIsReportedAndMarksNothing)
{
    // Returns without a skip message when the shim is absent, so the test then counts as passed.
    if (!RunsWithFullDiskShim()) {
        return;
    }
    // Each reason is text the problem message must contain; for the full disk it is the system's
    // own ENOSPC text, so the check holds in whatever language strerror uses.
    const struct {
        const char* name;
        QString path;
        bool fullDisk;
        const char* reason;
    } cases[] = {
        {"a missing folder", Path("missing/forms.pdf"), false, "No such file or directory"},
        {"a folder", QString::fromStdString(folder_.path().string()), false, "directory"},
        {"a disk that fills up", Path("full.pdf"), true, std::strerror(ENOSPC)},
    };
    for (const auto& c : cases) {
        // AddEmployee appends each new key to selectedRecipientKeys, so clearing first makes each
        // case print only its own employee.
        selectedRecipientKeys.clear();
        const int key = AddEmployee(PlainEmployee("Abe"));
        // The room ends inside a block the file writes, which the system
        // takes in part before it refuses the rest.
        std::optional<FullDisk> full;
        if (c.fullDisk) {
            // The full disk lasts only while the job runs; the reset below gives later cases and
            // the file checks an ordinary disk again.
            full.emplace(folder_.path().string(), 10000);
        }
        // From and to of 0 choose no range, so the whole job is printed to c.path.
        const QString problem = RunPrintJob(kKindForms1095C, AcceptPrinter(0, 0, c.path));
        full.reset();
        EXPECT_TRUE(problem.contains(c.path)) << c.name << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(c.reason)) << c.name << ": " << problem.toStdString();
        EXPECT_FALSE(Marked(key)) << c.name;
    }
    // A failed job must neither create the folder on the way to its file nor leave the partly
    // written file behind.
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    EXPECT_FALSE(QFileInfo::exists(Path("full.pdf"))); // no part of a file is left

    // A printer that fails only when the document ends, after its pages went out; the message must
    // still name it, and nothing is marked.
    FakePrinter failing;
    failing.failsAtEnd = true;
    selectedRecipientKeys.clear();
    const int key = AddEmployee(PlainEmployee("Amy"));
    RecordPrinting recording(failing);
    const QString problem = PrintRecorded(recording, kKindForms1095C);
    EXPECT_TRUE(problem.contains("Test Printer"));
    EXPECT_TRUE(problem.contains("The job did not reach the printer."));
    EXPECT_FALSE(Marked(key));
}

TEST_F(PrintJobTest, CopiesOrARangeTheJobCannotHonourAreReported)
{
    const int key = AddEmployee(PlainEmployee("Abe")); // four pages
    const QString path = Path("kept.pdf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    const struct {
        const char* name;
        int from, to, copies;
        const char* says;
    } cases[] = {
        {"three copies into a file", 0, 0, 3, "3 copies were chosen, but a PDF file takes one copy"},
        {"pages beyond the job", 9, 12, 1, "The pages chosen, 9 to 12, lie beyond the 4 pages of this job."},
    };
    for (const auto& c : cases) {
        // The copy count is set before AcceptPrinter accepts the dialog, so the job sees the
        // copies and the range together and must refuse before it writes.
        const QString problem = RunPrintJob(kKindForms1095C, [&c, &path](lw::ui::testing::ModalRun& run) {
            qobject_cast<QPrintDialog*>(&run.Window())->printer()->setCopyCount(c.copies);
            AcceptPrinter(c.from, c.to, path)(run);
        });
        EXPECT_TRUE(problem.contains(c.says)) << c.name << ": " << problem.toStdString();
        EXPECT_FALSE(Marked(key)) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "earlier") << c.name; // nothing replaced it
    }
}

// Cancel is no page limit: the job says nothing of forms left out.
TEST_F(PrintJobTest, ALongRunShowsItsProgressAndCancelStopsAfterTheFormAtHand)
{
    // pagesPerForm lets the cancel check count pages: two forms printed come to 8 pages for 1095-C
    // and 4 for 1095-B.
    const struct {
        const char* form;
        int kind;
        int pagesPerForm;
    } cases[] = {{"Form 1095-C", kKindForms1095C, 4}, {"Form 1095-B", kKindForms1095B, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        selectedRecipientKeys.clear();
        std::vector<int> keys;
        for (const char* name : {"Abe", "Amy", "Ann", "Art"}) {
            if (c.kind == kKindForms1095C) {
                keys.push_back(AddEmployee(PlainEmployee(name)));
            } else {
                RecipientGENInfo recipient;
                recipient.setName(name);
                recipient.setLName("Stone");
                keys.push_back(AddRecipient(recipient));
            }
        }
        QStringList seen;
        int reports = 0;
        bool waitCursor = false;
        // A delay of 0 shows the window on the first report rather than after a wait; the delay
        // goes back to 500 once the job ends.
        lw::ui::ProgressWindow::SetShowDelay(0);
        // The observer is called on each progress report. Report 1 comes before form 1 and report
        // 3 before form 3, so clicking Cancel there leaves forms 1 and 2 printed and marked and
        // forms 3 and 4 untouched.
        lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
            if (++reports == 1) { // shown at once, before the first form
                for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                    if (label->isVisible()) {
                        seen << label->text();
                    }
                }
                waitCursor = QApplication::overrideCursor() != nullptr &&
                             QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                // The grab is saved as a PNG of the progress window, and saving it must succeed.
                EXPECT_TRUE(window.Window()->grab().save(PngPath("print", "print_progress")));
            }
            if (reports == 3) { // before the third form
                window.CancelButton()->click();
            }
        });
        RecordPrinting recording;
        const QString said = PrintRecorded(recording, c.kind);
        // The observer captures locals of this loop by reference, so it is cleared before they go
        // out of scope and before any later job.
        lw::ui::ProgressWindow::SetObserver(nullptr);
        lw::ui::ProgressWindow::SetShowDelay(500);

        EXPECT_EQ(seen,
                  QStringList({QStringLiteral("Printing %1 1 of 4").arg(c.form), "0 of 4 forms printed"}));
        EXPECT_TRUE(waitCursor);
        // A cancelled job returns no message, because a cancel is not a page limit.
        EXPECT_EQ(said, QString());
        EXPECT_EQ(recording.Log().pagesStarted, 2 * c.pagesPerForm);
        // The document is still ended after the cancel, so the two forms already sent make a
        // complete job.
        EXPECT_TRUE(recording.Log().documentEnded);
        const bool expected[] = {true, true, false, false};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool printed =
                c.kind == kKindForms1095C ? Marked(keys[i]) : Db().getGENRecipientInfo(keys[i]).getPrinted();
            EXPECT_EQ(printed, expected[i]) << i;
        }
        // The wait cursor seen during the job must be gone once the job returns.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A job of all pages stops at the most pages one job prints (here a smaller
// limit stands in for it): it says how many selected forms it left out, which
// are not marked, and how to print them. A job that ends on the limit, and a
// range the user chose, of either form, say nothing.
TEST_F(PrintJobTest, AJobStoppedAtThePageLimitSaysHowManyFormsItLeftOut)
{
    // The 1095-B cases print with this filer row in the database.
    CompanyGENInfo filer;
    filer.setName("Birch Health Plan");
    ASSERT_TRUE(Db().insertCompanyInfo(filer));
    const struct {
        const char* name;
        int kind;
        int forms;
        int limit;
        int from, to;
        int marked;
        const char* says;
    } cases[] = {
        // Four pages a form: the third form's third page is beyond page 10.
        {"Forms 1095-C", kKindForms1095C, 4, 10, 0, 0, 2,
         "The job stopped at page 10, the most one job prints. Left out, and not marked printed: 2 of the 4 "
         "selected forms. To print them, choose \"NOT Printed\" in the status list of the main window, "
         "highlight the employees it lists, and print again."},
        // Two pages a form; a form whose first page printed counts as printed.
        {"Forms 1095-B", kKindForms1095B, 3, 3, 0, 0, 2,
         "The job stopped at page 3, the most one job prints. Left out, and not marked printed: 1 of the 3 "
         "selected forms."},
        {"Forms 1095-C ending on the limit", kKindForms1095C, 2, 8, 0, 0, 2, ""},
        {"Forms 1095-C, a range chosen", kKindForms1095C, 4, 0, 1, 10, 2, ""},
        {"Forms 1095-B, a range chosen", kKindForms1095B, 4, 0, 1, 2, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        for (int form = 0; form < c.forms; ++form) {
            const std::string first = "Abe" + std::to_string(form);
            if (c.kind == kKindForms1095C) {
                AddEmployee(PlainEmployee(first));
            } else {
                RecipientGENInfo recipient;
                recipient.setName(first);
                recipient.setLName("Stone");
                AddRecipient(recipient);
            }
        }
        // The limit applies only to this job; 0, which the range cases pass and which the line
        // after the job restores, sets no smaller limit.
        print::testing::SetAllPagesLast(c.limit);
        RecordPrinting recording;
        const QString said = PrintRecorded(recording, c.kind, c.from, c.to);
        print::testing::SetAllPagesLast(0);
        // An empty expected text means the job must say nothing; otherwise only the start is
        // compared, since the message may go on.
        if (*c.says == '\0') {
            EXPECT_EQ(said, QString());
        } else {
            EXPECT_TRUE(said.startsWith(c.says)) << said.toStdString();
            // A job stopped at the limit also sets the heading the message is shown under.
            EXPECT_EQ(lw::messageHeading, "Not every selected form was printed and marked.");
        }
        for (int form = 0; form < c.forms; ++form) {
            // Keys sit in selectedRecipientKeys in the order they were added, so index form is the
            // form's place in the job, and only the first c.marked forms may be marked.
            const int key = selectedRecipientKeys[static_cast<std::size_t>(form)];
            const bool printed =
                c.kind == kKindForms1095C ? Marked(key) : Db().getGENRecipientInfo(key).getPrinted();
            EXPECT_EQ(printed, form < c.marked) << form;
        }
    }
}

// --- every value in its box ---------------------------------------------------------

// A value in capitals of the editor's longest length.
std::string Capitals(int length)
{
    // The value is built by repeating the pattern and cutting it to length: Capitals(20) gives
    // "WESTMORELAND-HAWK-WE" and Capitals(17) gives "WESTMORELAND-HAWK".
    const std::string pattern = "WESTMORELAND-HAWK-";
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        text += pattern;
    }
    return text.substr(0, static_cast<std::size_t>(length));
}

// Returns the first cell of the page's drawing that holds the point, or nullptr. The bounds
// include left and top but exclude right and bottom, so a point on an edge two cells share belongs
// to only one of them.
const forms::FormBox* CellOf(forms::FormPage page, double x, double y)
{
    for (const forms::FormBox& cell : forms::FormDrawingOf(page).cells) {
        if (cell.left <= x && x < cell.right && cell.top <= y && y < cell.bottom) {
            return &cell;
        }
    }
    return nullptr;
}

// Each word of the page that is a value, or the start of one, lies inside the
// drawing's cell it starts in and overlaps no other value on its line; each
// value is found.
void ExpectEachValueInItsBox(const QString& pdf, int page, forms::FormPage form, const QStringList& values)
{
    // Converts PDF points to drawing units, 1000 units for every 72 points.
    constexpr double kUnitsPerPoint = 1000.0 / 72;
    constexpr double kSlack = 10; // the image sits up to 8 printer pixels left of the sheet's edge
    std::vector<PdfWord> found;
    for (const PdfWord& word : PdfWords(pdf)) {
        // A word counts as a value if it equals one, or if it has at least 4 characters and starts
        // one; a value made of several words is matched by its first word, and short words such as
        // "AND" are left out.
        const bool value = std::any_of(values.begin(), values.end(), [&word](const QString& v) {
            return v == word.text || (word.text.size() >= 4 && v.startsWith(word.text));
        });
        if (word.page == page && value) {
            found.push_back(word);
        }
    }
    // Each value must have at least one word on the page that starts it, so a value dropped from
    // the page fails here.
    for (const QString& value : values) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&value](const PdfWord& w) {
            return value.startsWith(w.text);
        })) << value.toStdString();
    }
    for (const PdfWord& word : found) {
        // The cell is found at the word's left edge, moved right by the slack, and at its vertical
        // middle, so a word that starts just left of its cell still finds that cell.
        const forms::FormBox* cell =
            CellOf(form, word.xMin * kUnitsPerPoint + kSlack, (word.yMin + word.yMax) / 2 * kUnitsPerPoint);
        ASSERT_NE(cell, nullptr) << word.text.toStdString();
        // The word may end past the cell's right edge by no more than the slack.
        EXPECT_LE(word.xMax * kUnitsPerPoint, cell->right + kSlack) << word.text.toStdString();
        for (const PdfWord& other : found) {
            // Words whose tops lie within 3 points count as one line, and the address test skips
            // the word itself; overlapping x spans on one line mean two values ran into each
            // other.
            const bool sameLine = std::abs(other.yMin - word.yMin) < 3 && &other != &word;
            EXPECT_FALSE(sameLine && word.xMin < other.xMax && other.xMin < word.xMax)
                << word.text.toStdString() << " runs into " << other.text.toStdString();
        }
    }
}

TEST_F(PrintJobTest, TheLongestValuesStayInTheirBoxes)
{
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    CompanyALEInfo employer = PrintedEmployer();
    employer.setPK(0);
    // Each Capitals length is, by the test's own comments, the longest the editor for that field
    // takes.
    employer.setName(Capitals(30));
    employer.setStreet(Capitals(35));
    employer.setCity(Capitals(25));
    employer.setState("Federal States of Micronesia-FM");
    employer.setCountry(Capitals(15));
    employer.setZip("12345-6789");
    ASSERT_TRUE(Db().updateCompanyALEInfo(employer));

    RecipientALEInfo employee = PlainEmployee(Capitals(17));
    employee.setMName("W");
    employee.setLName(Capitals(17));
    employee.setSSN("123-45-6789");
    employee.setStreet(Capitals(35)); // as long as the street box takes
    employee.setCity(Capitals(25));
    // Marking the address as outside the US is what lets a province stand as the state.
    employee.setaddress_alerec_notus(true);
    employee.setState("NEWFOUNDLAND AND LABRADOR"); // a province, 25 characters
    employee.setCountry(Capitals(15));
    employee.setZip("12345-6789");
    employee.setCName(1, Capitals(20));
    employee.setCLName(1, Capitals(20));
    employee.setSSN(1, "123-45-6789");
    employee.setDOB(1, "2010-10-10");
    AddEmployee(employee);

    const QString pdf = PrintPdf(kKindForms1095C, "longest.pdf");
    // "WESTMORELAND-HAWK" is Capitals(17), the employee's first and last name alike.
    ExpectEachValueInItsBox(pdf, 1, forms::FormPage::Form1095CFirst,
                            {"WESTMORELAND-HAWK", "123-45-6789", QString::fromStdString(Capitals(30)),
                             QString::fromStdString(Capitals(25)), QString::fromStdString(Capitals(15)),
                             QString::fromStdString(Capitals(35)), "12345-6789", "12-3456789", "NEWFOUNDLAND",
                             "LABRADOR"});
    ExpectEachValueInItsBox(pdf, 3, forms::FormPage::Form1095CThird,
                            {QString::fromStdString(Capitals(20)), "123-45-6789", "2010-10-10"});
    // Within the editors' limits the names and the city shrink; nothing is left off.
    const auto words = PdfWords(pdf);
    const auto names = Find(words, "WESTMORELAND-HAWK");
    // The employee's first and last name are both Capitals(17), so page 1 must show that word
    // exactly twice, shrunk to fit rather than cut.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const PdfWord& w) { return w.page == 1; }), 2);
    EXPECT_EQ(Find(words, QString::fromStdString(Capitals(25))).size(), 2u); // the city, the employer's city
    // Page 1 is saved as an image to look at.
    SavePages(pdf, "longest_1095c", 1);
}

TEST_F(PrintJobTest, TheLongestValuesOfTheOtherFormsStayInTheirBoxes)
{
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    const std::string c15 = Capitals(15), c22 = Capitals(22), c25 = Capitals(25), c30 = Capitals(30);
    CompanyALEInfo employer = PrintedEmployer();
    employer.setPK(0);
    // Each member pointer is applied to the same employer, giving seven fields the 30-character
    // value.
    for (const auto set :
         {&CompanyALEInfo::setName, &CompanyALEInfo::setContact, &CompanyALEInfo::setContact1,
          &CompanyALEInfo::setDesignName, &CompanyALEInfo::setDesignStreet, &CompanyALEInfo::setDesignCtName,
          &CompanyALEInfo::setDesignCtLName}) {
        (employer.*set)(c30);
    }
    employer.setStreet(Capitals(35));
    employer.setCity(c25);
    employer.setDesignCity(c25);
    employer.setState("Federal States of Micronesia-FM");
    employer.setDesignState("Federal States of Micronesia-FM");
    employer.setCountry(c15);
    employer.setDesignCountry(c15);
    employer.setZip("12345-6789");
    employer.setDesignZip("12345-6789");
    ASSERT_TRUE(Db().updateCompanyALEInfo(employer));

    CompanyGENInfo filer;
    // The same way, seven filer fields get the 30-character value.
    for (const auto set :
         {&CompanyGENInfo::setName, &CompanyGENInfo::setContact, &CompanyGENInfo::setContactmiddle,
          &CompanyGENInfo::setContact1, &CompanyGENInfo::setAddress, &CompanyGENInfo::setIssuerName,
          &CompanyGENInfo::setIssuerStreet}) {
        (filer.*set)(c30);
    }
    filer.setTaxID1("12-3456789");
    filer.setContactPhone("937-555-0142");
    filer.setCity(c25);
    filer.setIssuerCity(c25);
    filer.setnot_US_gencheck(true);
    filer.setState(c25); // a province
    filer.setIssuerState("Federal States of Micronesia-FM");
    filer.setCountry(c15);
    filer.setIssuerCountry(c15);
    filer.setZip("12345-6789");
    filer.setIssuerZip("12345-6789");
    filer.setIssuerEIN("12-3456789");
    filer.setIssuerCtPhone("937-555-0142");
    ASSERT_TRUE(Db().insertCompanyInfo(filer));

    RecipientGENInfo recipient;
    recipient.setName(Capitals(23));
    recipient.setMName(c22);
    recipient.setLName(c22);
    recipient.setSSN("123-45-6789");
    recipient.setDOB("1980-04-02");
    recipient.setStreet(Capitals(35));
    recipient.setCity(c22);
    recipient.setState("Federal States of Micronesia-FM");
    recipient.setCountry(c15);
    recipient.setZip("12345-6789");
    recipient.setPolicyOrigin("B");
    recipient.setSName(c30);
    recipient.setSEIN("12-3456789");
    recipient.setSStreet(c30);
    recipient.setSCity(c25);
    recipient.setSState(Capitals(35)); // free text
    recipient.setSCountry(c15);
    recipient.setSZip("12345-6789");
    recipient.setCName(1, Capitals(20));
    recipient.setCLName(1, Capitals(20));
    recipient.setSSN(1, "123-45-6789");
    recipient.setCompany_FK(0);
    ASSERT_TRUE(Db().insertGENRecipientInfo(recipient));

    // One list serves both transmittals, since the employer and filer fields they print come from
    // the values set above.
    const QStringList values = {QString::fromStdString(c30),
                                QString::fromStdString(c25),
                                QString::fromStdString(c15),
                                "12-3456789",
                                "12345-6789",
                                "937-555-0142"};
    // Kind 2 prints the 1094-C transmittal and kind 0 the 1094-B transmittal, as the file names
    // show.
    const QString transmittalC = PrintPdf(2, "longest_1094c.pdf");
    ExpectEachValueInItsBox(transmittalC, 1, forms::FormPage::Form1094CFirst, values);
    const QString transmittalB = PrintPdf(0, "longest_1094b.pdf");
    ExpectEachValueInItsBox(transmittalB, 1, forms::FormPage::Form1094B, values);
    // The 1095-B statement prints only the selected recipients, so the selection is set to the GEN
    // recipient just inserted.
    selectedRecipientKeys = {Db().getGENRecipientPK()};
    const QString statement = PrintPdf(1, "longest_1095b.pdf");
    ExpectEachValueInItsBox(statement, 1, forms::FormPage::Form1095BFirst,
                            {QString::fromStdString(Capitals(23)), QString::fromStdString(c22), "123-45-6789",
                             QString::fromStdString(Capitals(35)), QString::fromStdString(c15), "12345-6789",
                             QString::fromStdString(c30), QString::fromStdString(Capitals(20))});
    SavePages(statement, "longest_1095b", 1);
    SavePages(transmittalC, "longest_1094c", 1);
}

// Covered names of the editors' longest length in capitals print whole on both
// forms, each in its own box: the widest letters, and names clerks met cut.
TEST_F(PrintJobTest, CoveredNamesOfTwentyCapitalsPrintWholeOnBothForms)
{
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    }
    // Each name is 20 capitals; W and M are the widest letters, so the second row tests width at
    // its worst.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"MONTGOMERY-FITZWATER", "HUMPHREY-WORTHINGTON"},
        {"WWWWWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMMMMM"},
    };
    RecipientALEInfo employee = PlainEmployee("Abe");
    RecipientGENInfo recipient;
    recipient.setName("Bea");
    recipient.setLName("Stone");
    recipient.setSSN("321-54-9876");
    recipient.setCompany_FK(0);
    // The 1095-B form is printed with a default filer row.
    ASSERT_TRUE(Db().insertCompanyInfo(CompanyGENInfo()));
    for (std::size_t row = 0; row < names.size(); ++row) {
        // Covered individuals are numbered from 1, so row 0 fills individual 1.
        const int individual = static_cast<int>(row) + 1;
        employee.setCName(individual, names[row].first);
        employee.setCLName(individual, names[row].second);
        recipient.setCName(individual, names[row].first);
        recipient.setCLName(individual, names[row].second);
    }
    ASSERT_TRUE(Db().insertGENRecipientInfo(recipient));
    const int recipientKey = Db().getGENRecipientPK();
    AddEmployee(employee);

    QStringList expected;
    for (const auto& [first, last] : names) {
        expected << QString::fromStdString(first) << QString::fromStdString(last);
    }
    const QString formC = PrintPdf(kKindForms1095C, "covered_1095c.pdf");
    selectedRecipientKeys = {recipientKey};
    const QString formB = PrintPdf(1, "covered_1095b.pdf");
    const struct {
        const char* name;
        QString pdf;
        int page;
        forms::FormPage form;
    } prints[] = {{"Form 1095-C Part III", formC, 3, forms::FormPage::Form1095CThird},
                  {"Form 1095-B Part IV", formB, 1, forms::FormPage::Form1095BFirst}};
    for (const auto& print : prints) {
        SCOPED_TRACE(print.name);
        const auto words = PdfWords(print.pdf);
        for (const QString& name : expected) {
            const auto found = Find(words, name);
            // Each first and last name must appear exactly once on its page: neither cut into
            // pieces nor printed twice.
            EXPECT_EQ(std::count_if(found.begin(), found.end(),
                                    [&](const PdfWord& w) { return w.page == print.page; }),
                      1)
                << name.toStdString();
        }
        // The box check then puts each of the four names in its own cell, clear of the others on
        // its line.
        ExpectEachValueInItsBox(print.pdf, print.page, print.form, expected);
    }
    SavePages(formC, "covered_names_1095c", 3);
    SavePages(formB, "covered_names_1095b", 1);
}

} // namespace
} // namespace lw::test
