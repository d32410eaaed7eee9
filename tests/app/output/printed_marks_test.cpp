// The printed marks a print job stores: the mark alone, so that what another
// user saved while the job printed stays, the whole job's marks in one
// transaction, and marks that another program's write keeps out said and
// stored on Retry.
#include "app/output/form_print_fixture.h"
#include "app/output/output_device.h"
#include "app/output/prt_form.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "platform/ui/dialog.h"
#include "platform/ui/progress_window.h"
#include "support/held_by_child.h"
#include "support/sql_exec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace lw::test {
namespace {

RecipientGENInfo Recipient(const std::string& first)
{
    RecipientGENInfo r;
    r.setName(first);
    r.setLName("Stone");
    r.setSSN("321-54-9876");
    r.setStreet("8 Elm St");
    r.setCity("Kettering");
    r.setState("Ohio-OH");
    r.setZip("45429");
    r.setPolicyOrigin("B");
    return r;
}

// A PDF job that lets something happen elsewhere as each page starts.
class HookedSurface : public print::PrintSurface {
public:
    HookedSurface(std::unique_ptr<print::PrintSurface> pdf, std::function<void(int page)> atPageStart)
        : pdf_(std::move(pdf)), atPageStart_(std::move(atPageStart))
    {
    }
    print::PrinterMetrics Metrics() const override { return pdf_->Metrics(); }
    print::FontMeasures Measure(const QFont& font) const override { return pdf_->Measure(font); }
    int TextWidth(const QFont& font, const QString& text) const override
    {
        return pdf_->TextWidth(font, text);
    }
    bool StartPage() override
    {
        atPageStart_(++pages_);
        return pdf_->StartPage();
    }
    bool EndPage() override { return pdf_->EndPage(); }
    bool EndDocument() override { return pdf_->EndDocument(); }
    QString Destination() const override { return pdf_->Destination(); }
    QString Failure() const override { return pdf_->Failure(); }
    void DrawText(const QFont& font, int x, int y, const QString& text) override
    {
        pdf_->DrawText(font, x, y, text);
    }
    void DrawFormImage(forms::FormPage page, int x, int y, double scaleX, double scaleY) override
    {
        pdf_->DrawFormImage(page, x, y, scaleX, scaleY);
    }

private:
    std::unique_ptr<print::PrintSurface> pdf_;
    std::function<void(int)> atPageStart_;
    int pages_ = 0;
};

// Another program in the middle of a write: a child process holds the
// company file's write lock (with `begin`, the lock that keeps out readers
// too) until the test lets it go.
class OtherWriter {
public:
    explicit OtherWriter(const std::string& path, const char* begin = "begin immediate transaction;")
        : child_(
              [this, path, begin] {
                  return sqlite3_open(path.c_str(), &db_) == SQLITE_OK &&
                         sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
              },
              [this] {
                  sqlite3_exec(db_, "rollback transaction;", nullptr, nullptr, nullptr);
                  sqlite3_close(db_);
              })
    {
    }
    bool Holds() const { return child_.Held(); }
    void Finish() { child_.LetGo(); }

private:
    sqlite3* db_ = nullptr; // the child's
    HeldByChild child_;
};

// The company database's reads give up on another program's lock after 50 ms
// instead of a minute, while this lives. The marks' wait sets the timeout
// back to the database's own: it stays short for the whole test, and long
// again for the tests after it. The database is opened again with it.
class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(const std::string& file)
    {
        DatabaseHolder1095::companyDatabase.setBusyTimeout(50);
        DatabaseHolder1095::companyDatabase.Close();
        EXPECT_TRUE(DatabaseHolder1095::companyDatabase.Init(file, false, true));
    }
    ~ShortBusyTimeout()
    {
        DatabaseHolder1095::companyDatabase.setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs);
    }
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;
};

// What another clerk saves over a record: the texts given, the rest as stored.
struct Correction {
    std::optional<std::string> first = {};
    std::optional<std::string> middle = {};
    std::optional<std::string> ssn = {};
    std::optional<std::string> city = {};
};

template <class Record> void Apply(Record& record, const Correction& correction)
{
    if (correction.first) {
        record.setName(*correction.first);
    }
    if (correction.middle) {
        record.setMName(*correction.middle);
    }
    if (correction.ssn) {
        record.setSSN(*correction.ssn);
    }
    if (correction.city) {
        record.setCity(*correction.city);
    }
}

// The two families of employee forms: how a test stores an employee and
// saves a correction of it through a company database (the job's own or
// another clerk's), and how it reads the employee back.
struct Family {
    const char* name;
    int kind;
    int pagesPerForm;
    const char* table;
    const char* columns;   // of a new employee: key, employer, names, printed
    const char* firstName; // the column of the first name
    std::function<int(CompanyDatabase1095&, const std::string& first)> add;
    std::function<void(CompanyDatabase1095&, int key, const Correction&)> save;
    std::function<void(CompanyDatabase1095&, int key)> remove;
    std::function<bool(int)> printed;
    std::function<std::string(int)> first;
};

const std::vector<Family>& Families()
{
    static const std::vector<Family> families = {
        {"Form 1095-C", kKindForms1095C, 4, "recipient_C_1", "pk, Company_FK, name, Lname, printed", "name",
         [](CompanyDatabase1095& db, const std::string& first) {
             RecipientALEInfo employee = PlainEmployee(first);
             employee.setCompany_FK(currentCompanyPK);
             EXPECT_TRUE(db.insertALERecipientInfo(employee));
             return db.getALERecipientPK();
         },
         [](CompanyDatabase1095& db, int key, const Correction& correction) {
             RecipientALEInfo employee = db.getALERecipientInfo(key);
             Apply(employee, correction);
             EXPECT_TRUE(db.updateALERecipientInfo(employee));
         },
         [](CompanyDatabase1095& db, int key) {
             EXPECT_TRUE(db.deleteALERecipient(db.getALERecipientInfo(key)));
         },
         [](int key) { return DatabaseHolder1095::companyDatabase.getALERecipientInfo(key).getPrinted(); },
         [](int key) { return DatabaseHolder1095::companyDatabase.getALERecipientInfo(key).getName(); }},
        {"Form 1095-B", kKindForms1095B, 2, "recipient_B_1", "pk, company_FK, respo_name, Lname, printed",
         "respo_name",
         [](CompanyDatabase1095& db, const std::string& first) {
             RecipientGENInfo recipient = Recipient(first);
             recipient.setCompany_FK(currentCompanyPK);
             EXPECT_TRUE(db.insertGENRecipientInfo(recipient));
             return db.getGENRecipientPK();
         },
         [](CompanyDatabase1095& db, int key, const Correction& correction) {
             RecipientGENInfo recipient = db.getGENRecipientInfo(key);
             Apply(recipient, correction);
             EXPECT_TRUE(db.updateGENRecipientInfo(recipient));
         },
         [](CompanyDatabase1095& db, int key) {
             EXPECT_TRUE(db.deleteGENRecipient(db.getGENRecipientInfo(key)));
         },
         [](int key) { return DatabaseHolder1095::companyDatabase.getGENRecipientInfo(key).getPrinted(); },
         [](int key) { return DatabaseHolder1095::companyDatabase.getGENRecipientInfo(key).getName(); }},
    };
    return families;
}

class PrintedMarksTest : public FormPrintTest {
protected:
    void SetUp() override
    {
        FormPrintTest::SetUp();
        AddEmployerAndFiler();
    }

    void TearDown() override
    {
        selectedALEEmployees.clear();
        selectedGENEmployees.clear();
        FormPrintTest::TearDown();
    }

    std::string File() const { return (folder_ / "company.lwdb").string(); }

    // Selects the keys as the main window does, each stored employee listed
    // with its names.
    void SelectListed(std::vector<int> keys)
    {
        selectedRecipientKeys = std::move(keys);
        selectedALEEmployees.clear();
        selectedGENEmployees.clear();
        for (const int key : selectedRecipientKeys) {
            if (const RecipientALEInfo e = Db().getALERecipientInfo(key); e.getPK() == key) {
                selectedALEEmployees.push_back(e);
            }
            if (const RecipientGENInfo r = Db().getGENRecipientInfo(key); r.getPK() == key) {
                selectedGENEmployees.push_back(r);
            }
        }
    }

    // Prints the kind to a PDF file of the folder, `atPageStart` run as each
    // page starts (counted from 1); gives what the job's message said and the
    // file's path.
    std::pair<QString, QString> PrintPdfHooked(int kind, const std::string& name,
                                               std::function<void(int page)> atPageStart)
    {
        print::testing::SetSurfaceMaker([&](QPrinter& printer) {
            return std::make_unique<HookedSurface>(print::MakePrinterSurface(printer), atPageStart);
        });
        const QString pdf = QString::fromStdString((folder_ / (name + ".pdf")).string());
        const QString said = RunPrintJob(kind, AcceptPrinter(0, 0, pdf));
        print::testing::SetSurfaceMaker(nullptr);
        return {said, pdf};
    }

    // SQLite's file change counter: one more with each write transaction
    // that commits.
    std::uint32_t ChangeCounter() const
    {
        QFile file(QString::fromStdString(File()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(28);
        EXPECT_EQ(header.size(), 28);
        std::uint32_t counter = 0;
        for (int i = 24; i < 28; ++i) {
            counter = (counter << 8) | static_cast<unsigned char>(header[i]);
        }
        return counter;
    }
};

// Another program saves the record while page 2 of its form prints; once the
// job is done the record holds that save and the printed mark.
TEST_F(PrintedMarksTest, APrintDuringAnotherUsersSaveKeepsThatSave)
{
    const int employee = AddEmployee(PlainEmployee("Abe"));
    selectedRecipientKeys.clear();
    const int recipient = AddRecipient(Recipient("Bea"));
    const struct {
        const char* name;
        int kind;
        int key;
        std::string save;
        std::function<std::string()> stored;
        std::function<bool()> printed;
    } cases[] = {
        {"Form 1094-C", kKindForm1094C, 0,
         "update companies_C_1 set City = 'Springfield', contactPhone = '217-555-0199' where pk = 0;",
         [] {
             const CompanyALEInfo e = Db().getCompanyALEInfo(0);
             return e.getCity() + " " + e.getContactPhone();
         },
         [] { return Db().getCompanyALEInfo(0).getPrinted(); }},
        {"Form 1095-C", kKindForms1095C, employee,
         "update recipient_C_1 set City = 'Springfield', Address = '9 Oak Ave' where pk = " +
             std::to_string(employee) + ";",
         [employee] {
             const RecipientALEInfo e = Db().getALERecipientInfo(employee);
             return e.getCity() + " " + e.getStreet();
         },
         [employee] { return Db().getALERecipientInfo(employee).getPrinted(); }},
        {"Form 1095-B", kKindForms1095B, recipient,
         "update recipient_B_1 set city = 'Springfield', street = '9 Oak Ave' where pk = " +
             std::to_string(recipient) + ";",
         [recipient] {
             const RecipientGENInfo r = Db().getGENRecipientInfo(recipient);
             return r.getCity() + " " + r.getStreet();
         },
         [recipient] { return Db().getGENRecipientInfo(recipient).getPrinted(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys = {c.key};
        FakePrinter printer;
        printer.atPageStart = [&](int page) {
            if (page == 2) {
                ExecOnFile(File(), c.save);
            }
        };
        RecordPrinting recording(printer);
        EXPECT_EQ(PrintRecorded(recording, c.kind), QString());
        EXPECT_GE(recording.Log().pagesStarted, 2);
        EXPECT_TRUE(c.printed());
        const std::string expected =
            c.kind == kKindForm1094C ? "Springfield 217-555-0199" : "Springfield 9 Oak Ave";
        EXPECT_EQ(c.stored(), expected);
    }
}

// Three forms printed cost one commit, which marks all three.
TEST_F(PrintedMarksTest, AJobStoresItsMarksInOneTransaction)
{
    const int first = AddEmployee(PlainEmployee("Abe"));
    const int second = AddEmployee(PlainEmployee("Ann"));
    const int third = AddEmployee(PlainEmployee("Amy"));
    const std::uint32_t before = ChangeCounter();
    RecordPrinting recording;
    EXPECT_EQ(PrintRecorded(recording, kKindForms1095C), QString());
    EXPECT_EQ(ChangeCounter() - before, 1u);
    for (const int key : {first, second, third}) {
        EXPECT_TRUE(Db().getALERecipientInfo(key).getPrinted()) << key;
    }
}

// Another clerk, while the second of three forms prints, deletes the first
// employee printed (the one with the largest key) and adds one, which takes
// the freed key, then deletes the third before its form is printed. The job
// prints no form for the third, marks only the employee whose form it printed
// and who is still stored, and names both that it passed over.
TEST_F(PrintedMarksTest, APrintMarksOnlyTheEmployeesItPrintedWhileAnotherClerkDeletesAndAdds)
{
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        const int abe = f.add(Db(), "Abe");
        const int ann = f.add(Db(), "Ann");
        const int amy = f.add(Db(), "Amy");
        ASSERT_GT(amy, ann);
        SelectListed({amy, abe, ann});
        const std::string table = f.table;
        const std::string deleteAmyAddZed =
            "delete from " + table + " where pk = " + std::to_string(amy) + "; insert into " + table + " (" +
            f.columns + ") values ((select max(pk) + 1 from " + table +
            "), 0, 'Zed', 'Quill', 0); delete from " + table + " where pk = " + std::to_string(ann) + ";";
        const auto [said, pdf] = PrintPdfHooked(f.kind, f.name, [&](int page) {
            if (page == f.pagesPerForm + 1) { // Abe's form begins
                ExecOnFile(File(), deleteAmyAddZed);
            }
        });

        ASSERT_EQ(f.first(amy), "Zed"); // the new employee holds the freed key
        EXPECT_FALSE(f.printed(amy));
        EXPECT_TRUE(f.printed(abe));
        EXPECT_TRUE(said.contains("deleted them while the job printed:\r\n    Ann Stone"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("not marked printed:\r\n    Amy Stone")) << said.toStdString();
        EXPECT_EQ(lw::messageHeading, "Not every selected form was printed and marked.");

        // Amy's and Abe's forms, and no blank one for Ann.
        EXPECT_EQ(PdfPageCount(pdf), 2 * f.pagesPerForm);
        const auto words = PdfWords(pdf);
        EXPECT_EQ(Find(words, "Amy").size(), 1u);
        EXPECT_EQ(Find(words, "Abe").size(), 1u);
        EXPECT_TRUE(Find(words, "Ann").empty());
        EXPECT_EQ(Find(words, "Abe").front().page, f.pagesPerForm + 1);
    }
}

// While the first of five forms prints, another clerk corrects the first
// name of the second employee, adds a middle initial to the third and
// corrects the SSN of the fourth; once the second form begins, the clerk
// saves the city of the first, whose name was stored with a trailing blank
// (the save drops it), and the first name of the fifth, printed last, is
// corrected after its form began. Each form prints its record as stored when
// its turn came; all are marked but the fifth, named as printed and as now
// stored, and no one is named deleted.
TEST_F(PrintedMarksTest, CorrectionsWhileTheJobPrintsArePrintedAndMarked)
{
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        CompanyDatabase1095 other;
        ASSERT_TRUE(other.Init(File(), false, true));
        const int eve = f.add(Db(), "Eve");
        const int bob = f.add(Db(), "Bob");
        const int cal = f.add(Db(), "Cal");
        const int dan = f.add(Db(), "Dan");
        const int fay = f.add(Db(), "Fay");
        ExecOnFile(File(), std::string("update ") + f.table + " set " + f.firstName +
                               " = 'Eve ' where pk = " + std::to_string(eve) + ";");
        SelectListed({eve, bob, cal, dan, fay});
        const auto [said, pdf] = PrintPdfHooked(f.kind, f.name, [&](int page) {
            if (page == 1) {
                f.save(other, bob, {.first = "Robert"});
                f.save(other, cal, {.middle = "Q"});
                f.save(other, dan, {.ssn = "321-54-9877"});
            } else if (page == f.pagesPerForm + 1) {
                f.save(other, eve, {.city = "Dayton"});
            } else if (page == 4 * f.pagesPerForm + 1) {
                f.save(other, fay, {.first = "Faye"});
            }
        });
        other.Close();

        EXPECT_EQ(f.first(eve), "Eve"); // the city's save dropped the blank
        for (const int key : {eve, bob, cal, dan}) {
            EXPECT_TRUE(f.printed(key)) << key;
        }
        EXPECT_FALSE(f.printed(fay));
        EXPECT_FALSE(said.contains("deleted")) << said.toStdString();
        EXPECT_TRUE(said.contains("after its form printed, so they are not marked printed:\r\n"
                                  "    Fay Stone, now Faye Stone"))
            << said.toStdString();

        EXPECT_EQ(PdfPageCount(pdf), 5 * f.pagesPerForm);
        const auto words = PdfWords(pdf);
        EXPECT_EQ(Find(words, "Robert").size(), 1u);
        EXPECT_TRUE(Find(words, "Bob").empty());
        EXPECT_EQ(Find(words, "Q").size(), 1u);
        EXPECT_EQ(Find(words, "321-54-9877").size(), 1u);
        EXPECT_EQ(Find(words, "Fay").size(), 1u);
        selectedRecipientKeys.clear();
    }
}

// Another clerk deletes an employee and adds the same person again, who
// takes the freed key (the largest): before the employee's turn, the form is
// not printed; after its form printed, it is not marked. Either way the job
// names the employee deleted. A selected key that held no employee as the job
// began is named as the employee list showed it.
TEST_F(PrintedMarksTest, TheSamePersonAddedAgainUnderTheFreedKeyIsNeitherPrintedNorMarked)
{
    for (const Family& f : Families()) {
        for (const auto& [beforeItsTurn, addedByAnEarlierEdition] :
             {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
            SCOPED_TRACE(std::string(f.name) + (beforeItsTurn ? ", before its turn" : ", after its form") +
                         (addedByAnEarlierEdition ? ", added by an earlier edition" : ""));
            CompanyDatabase1095 other;
            ASSERT_TRUE(other.Init(File(), false, true));
            const int abe = f.add(Db(), "Abe");
            const int amy = f.add(Db(), "Amy");
            if (addedByAnEarlierEdition) {
                // A file an earlier edition wrote keeps no count of the serials given.
                ExecOnFile(File(), "pragma user_version = 0;");
            }
            const int gone = amy + 1;
            SelectListed(beforeItsTurn ? std::vector<int>{abe, amy} : std::vector<int>{amy, abe});
            // A key the list showed, whose employee was deleted before the job began.
            selectedRecipientKeys.push_back(gone);
            RecipientALEInfo listedGone;
            listedGone.setPK(gone);
            listedGone.setName("Gus");
            listedGone.setLName("Gone");
            selectedALEEmployees.push_back(listedGone);
            RecipientGENInfo listedGoneB;
            listedGoneB.setPK(gone);
            listedGoneB.setName("Gus");
            listedGoneB.setLName("Gone");
            selectedGENEmployees.push_back(listedGoneB);
            const auto [said, pdf] = PrintPdfHooked(f.kind, f.name, [&](int page) {
                if (page == (beforeItsTurn ? 1 : f.pagesPerForm + 1)) {
                    f.remove(other, amy);
                    ASSERT_EQ(f.add(other, "Amy"), amy);
                }
            });
            other.Close();

            EXPECT_TRUE(f.printed(abe));
            EXPECT_FALSE(f.printed(amy));
            EXPECT_EQ(Find(PdfWords(pdf), "Amy").size(), beforeItsTurn ? 0u : 1u);
            const std::string lead = beforeItsTurn
                                         ? "deleted them while the job printed:"
                                         : "deleted their record while the job printed, so they are "
                                           "not marked printed:";
            EXPECT_TRUE(said.contains(QString::fromStdString(lead + "\r\n    Amy Stone")))
                << said.toStdString();
            EXPECT_TRUE(said.contains("\r\n    Gus Gone")) << said.toStdString();
            for (const int key : {abe, amy}) {
                f.remove(Db(), key);
            }
        }
    }
}

// The printed mark and the e-file identifiers are bookkeeping of print jobs and
// e-files: an editor open while another program prints or files the employee
// saves what was typed, and the saved record keeps those marks.
TEST_F(PrintedMarksTest, AnEditorOpenDuringAPrintOrAnEFileSavesAndKeepsTheMarks)
{
    const int employee = AddEmployee(PlainEmployee("Abe"));
    selectedRecipientKeys.clear();
    const int recipient = AddRecipient(Recipient("Bea"));
    // The form printed, then its identifiers stored by an e-file of another program.
    const auto printAndFile = [this](int kind, int key, const std::string& table) {
        RecordPrinting recording;
        selectedRecipientKeys = {key};
        EXPECT_EQ(PrintRecorded(recording, kind), QString());
        ExecOnFile(File(), "update " + table + " set RecordID = 41, SubmissionID = 7 where pk = " +
                               std::to_string(key) + ";");
    };
    const struct {
        const char* name;
        std::function<EditedSave()> editMeanwhile;
        std::function<std::string()> stored;
    } cases[] = {
        {"Form 1095-C",
         [&] {
             RecipientALEFrameClass editor;
             RecipientALEInfo e = editor.GetRecipientInfoToEdit(employee);
             printAndFile(kKindForms1095C, employee, "recipient_C_1");
             e.setCity("Springfield");
             return editor.UpdateEditedRecipientALEInfo(e);
         },
         [&] {
             const RecipientALEInfo e = Db().getALERecipientInfo(employee);
             return e.getCity() + (e.getPrinted() ? " printed " : " ") + std::to_string(e.getRecordID()) +
                    "/" + std::to_string(e.getSubmissionID());
         }},
        {"Form 1095-B",
         [&] {
             RecipientGENFrameClass editor;
             RecipientGENInfo r = editor.GetRecipientInfoToEdit(recipient);
             printAndFile(kKindForms1095B, recipient, "recipient_B_1");
             r.setCity("Springfield");
             return editor.UpdateEditedRecipientGENInfo(r);
         },
         [&] {
             const RecipientGENInfo r = Db().getGENRecipientInfo(recipient);
             return r.getCity() + (r.getPrinted() ? " printed " : " ") + std::to_string(r.getRecordID()) +
                    "/" + std::to_string(r.getSubmissionID());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.editMeanwhile(), EditedSave::Saved);
        EXPECT_EQ(c.stored(), "Springfield printed 41/7");
    }
}

// Another program holds the write lock as the job ends. The wait shows in a
// window of its own, which says that the forms have printed and only their
// marks wait; once it runs out, or Escape ends it, a box says the forms
// printed but are not marked, and why. Retry, after that program finished,
// marks them; Cancel leaves them unmarked.
TEST_F(PrintedMarksTest, MarksThatMeetAHeldWriteLockAreSaidAndStoredOnRetry)
{
    const int abe = AddEmployee(PlainEmployee("Abe"));
    const int ann = AddEmployee(PlainEmployee("Ann"));
    const int showDelay = ui::ProgressWindow::ShowDelay();
    ui::ProgressWindow::SetShowDelay(0);
    const struct {
        const char* name;
        bool escape; // pressed on the wait's window, which would wait a minute else
        bool retry;
    } cases[] = {{"Retry", false, true}, {"Cancel", false, false}, {"Escape, then Retry", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetMarkLockWait(c.escape ? 60000 : 300);
        ExecOnFile(File(), "update recipient_C_1 set printed = 0;");
        QStringList waiting;
        ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
            if (window.Window()->windowTitle() == "Marking the Forms Printed" && waiting.isEmpty()) {
                for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                    waiting << label->text();
                }
                EXPECT_TRUE(window.Window()->grab().save(PngPath("print", "marks_waiting")));
                if (c.escape) {
                    ui::testing::PressKey(*window.Window(), Qt::Key_Escape);
                }
            }
        });
        auto other = std::make_unique<OtherWriter>(File());
        ASSERT_TRUE(other->Holds());
        QString said;
        QString heading;
        QString button;
        bool markedMeanwhile = true;
        RecordPrinting recording;
        currentReportKind = kKindForms1095C;
        ui::testing::ModalScript script;
        script.Then(AcceptPrinter()).Then([&](ui::testing::ModalRun& run) {
            said = messageDetail;
            heading = messageHeading;
            button = run.Text(kBoxButton1);
            markedMeanwhile = Db().getALERecipientInfo(abe).getPrinted();
            EXPECT_TRUE(run.SavePng(PngPath("print", "marks_not_stored")));
            other->Finish();
            run.Click(c.retry ? kBoxButton1 : kBoxButton2);
        });
        QElapsedTimer took;
        took.start();
        createOutputDevice(kDevicePrinter);
        EXPECT_LT(took.elapsed(), 30000) << "Escape ends the wait";
        EXPECT_TRUE(script.Problems().empty());
        ui::ProgressWindow::SetObserver(nullptr);

        EXPECT_EQ(waiting.value(0), "The forms have printed. Only their marks as printed wait to be stored, "
                                    "until the other program has finished with the file.");
        // The seconds waited are said once, beside the most the wait takes.
        EXPECT_EQ(waiting.value(1), "Another program is using this company's file.")
            << waiting.join('|').toStdString();
        EXPECT_TRUE(QRegularExpression("^\\d+ of \\d+ seconds waited for it to finish$")
                        .match(waiting.value(2))
                        .hasMatch())
            << waiting.join('|').toStdString();
        EXPECT_EQ(waiting.filter(QRegularExpression("\\d")).size(), 1) << waiting.join('|').toStdString();
        EXPECT_EQ(heading, "The printed forms are not marked printed.");
        EXPECT_TRUE(said.startsWith("2 forms of this job printed, but could not be marked printed.\r\n\r\n"
                                    "Another program is using this company's file."))
            << said.toStdString();
        EXPECT_EQ(button, "Retry");
        EXPECT_FALSE(markedMeanwhile);
        EXPECT_EQ(Db().getALERecipientInfo(abe).getPrinted(), c.retry);
        EXPECT_EQ(Db().getALERecipientInfo(ann).getPrinted(), c.retry);
    }
    ui::ProgressWindow::SetShowDelay(showDelay);
    SetMarkLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
}

// The SSN of a record corrected after its form printed is named as such, by
// its last four digits only; a name corrected too is named as now stored,
// an SSN cleared as removed, and an employer's EIN as its SSN is.
TEST_F(PrintedMarksTest, AnSSNCorrectedAfterItsFormPrintedIsNamedAsAnSSNChange)
{
    for (const Family& f : Families()) {
        SCOPED_TRACE(f.name);
        CompanyDatabase1095 other;
        ASSERT_TRUE(other.Init(File(), false, true));
        const int dan = f.add(Db(), "Dan");
        const int fay = f.add(Db(), "Fay");
        const int gil = f.add(Db(), "Gil");
        SelectListed({dan, fay, gil});
        const auto [said, pdf] = PrintPdfHooked(f.kind, f.name, [&](int page) {
            if (page == 2 * f.pagesPerForm + 1) { // Gil's form begins, the others printed
                f.save(other, dan, {.ssn = "321-54-9877"});
                f.save(other, fay, {.first = "Faye", .ssn = "987-65-4321"});
                f.save(other, gil, {.ssn = ""});
            }
        });
        other.Close();

        EXPECT_TRUE(said.contains("after its form printed, so they are not marked printed:\r\n"
                                  "    Dan Stone, SSN changed to one ending in 9877\r\n"
                                  "    Fay Stone, now Faye Stone, SSN changed to one ending in 4321\r\n"
                                  "    Gil Stone, SSN removed"))
            << said.toStdString();
        EXPECT_FALSE(said.contains("54-9877") || said.contains("65-4321")) << said.toStdString();
        for (const int key : {dan, fay, gil}) {
            EXPECT_FALSE(f.printed(key)) << key;
            f.remove(Db(), key);
        }
    }

    selectedRecipientKeys.clear();
    CompanyDatabase1095 other;
    ASSERT_TRUE(other.Init(File(), false, true));
    const auto [said, pdf] = PrintPdfHooked(kKindForm1094C, "Form 1094-C", [&](int page) {
        if (page == 2) {
            CompanyALEInfo employer = other.getCompanyALEInfo(0);
            employer.setEIN("12-3456780");
            EXPECT_TRUE(other.updateCompanyALEInfo(employer));
        }
    });
    other.Close();
    EXPECT_TRUE(said.contains("not marked printed:\r\n    Birch Manufacturing Inc, EIN changed to one ending "
                              "in 6780"))
        << said.toStdString();
    EXPECT_FALSE(Db().getCompanyALEInfo(0).getPrinted());
}

// Another program holds the company file as the job begins, keeping out its
// reads past their busy timeout, or the employer's rows cannot be read. The
// job says so, with the reason, before any page (another program's lock in
// words, then SQLite's): Cancel prints and marks nothing, and Retry, once the
// file can be read, prints and marks the forms. Form 1094-B marks nothing.
TEST_F(PrintedMarksTest, AReadThatFailsAsTheJobBeginsIsSaidAndNothingIsPrintedOrMarked)
{
    const int employee = AddEmployee(PlainEmployee("Abe"));
    selectedRecipientKeys.clear();
    const int recipient = AddRecipient(Recipient("Bea"));
    const ShortBusyTimeout shortTimeout(File());
    const struct {
        const char* name;
        int kind;
        int key;
        int pages;
        const char* employerRows;      // a table of the employer's rows, which a rename takes away
        std::function<bool()> printed; // none where the form is not marked
    } cases[] = {
        {"Form 1094-B", kKindForm1094B, 0, 1, "Companies_B_Issuer", nullptr},
        {"Form 1095-C", kKindForms1095C, employee, 4, "companies_C_3",
         [&] { return Db().getALERecipientInfo(employee).getPrinted(); }},
        {"Form 1095-B", kKindForms1095B, recipient, 2, "Companies_B_Issuer",
         [&] { return Db().getGENRecipientInfo(recipient).getPrinted(); }},
        {"Form 1094-C", kKindForm1094C, 0, 3, "companies_C_3",
         [] { return Db().getCompanyALEInfo(0).getPrinted(); }},
    };
    for (const auto& c : cases) {
        for (const char* fault : {"lock, Cancel", "lock, Retry", "employer's rows, Cancel"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + fault);
            const bool lock = std::string(fault).starts_with("lock");
            const bool retry = std::string(fault).ends_with("Retry");
            selectedRecipientKeys = {c.key};
            std::unique_ptr<OtherWriter> other;
            if (lock) {
                other = std::make_unique<OtherWriter>(File(), "begin exclusive transaction;");
                ASSERT_TRUE(other->Holds());
            } else {
                ExecOnFile(File(), std::string("alter table ") + c.employerRows + " rename to away;");
            }
            QString heading;
            QString said;
            QString button;
            RecordPrinting recording;
            currentReportKind = c.kind;
            ui::testing::ModalScript script;
            script.Then(AcceptPrinter()).Then([&](ui::testing::ModalRun& run) {
                heading = messageHeading;
                said = messageDetail;
                button = run.Text(kBoxButton1);
                EXPECT_TRUE(run.SavePng(PngPath("print", "start_not_read")));
                other.reset();
                run.Click(retry ? kBoxButton1 : kBoxButton2);
            });
            createOutputDevice(kDevicePrinter);
            EXPECT_TRUE(script.Problems().empty());
            if (!lock) {
                ExecOnFile(File(), std::string("alter table away rename to ") + c.employerRows + ";");
            }

            EXPECT_EQ(heading, "The forms are not printed.");
            EXPECT_TRUE(said.startsWith("The company's file could not be read as the job began.\r\n\r\n"))
                << said.toStdString();
            EXPECT_TRUE(said.contains(lock ? "\r\n\r\nAnother program is writing to this company's file and "
                                             "held it locked for longer than this program waits. SQLite "
                                             "reports: database is locked\r\n\r\n"
                                           : "\r\n\r\nno such table"))
                << said.toStdString();
            EXPECT_TRUE(said.endsWith("Choose Retry to read the file again and print, or Cancel to print "
                                      "nothing."))
                << said.toStdString();
            EXPECT_EQ(button, "Retry");
            EXPECT_EQ(recording.Log().pagesStarted, retry ? c.pages : 0);
            if (c.printed) {
                EXPECT_EQ(c.printed(), retry);
            }
            ExecOnFile(File(), "update recipient_C_1 set printed = 0; update recipient_B_1 set printed = 0; "
                               "update companies_C_1 set printed = 0;");
        }
    }
}

// Another program takes the company file (keeping out readers too) as the
// first form's last page prints, and holds it past the busy timeout across
// the second form's read. The job says that the form could not be read, and
// why, and never calls it deleted: Retry, once the file is free, prints it
// and the third and marks all three; Cancel ends the job there, marks only
// the form that printed and names the other two as not printed because the
// file could not be read, to be printed again.
TEST_F(PrintedMarksTest, AFormWhoseReadMeetsAnotherProgramsLockIsSaidWithRetryNotCalledDeleted)
{
    const ShortBusyTimeout shortTimeout(File());
    // Should the lock outlast the form's read, the marks do not wait a minute.
    SetMarkLockWait(1000);
    ui::SetScreenRoom(QSize(1024, 768));
    for (const Family& f : Families()) {
        for (const bool retry : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (retry ? ", Retry" : ", Cancel"));
            const int abe = f.add(Db(), "Abe");
            const int bob = f.add(Db(), "Bob");
            const int cal = f.add(Db(), "Cal");
            // A name as long as the editors take, for the boxes' pictures.
            f.save(Db(), bob, {.first = "Bartholomew-Chris", .middle = "Maximilian-Alexan"});
            const QString bobName = "Bartholomew-Chris Maximilian-Alexan Stone";
            SelectListed({abe, bob, cal});

            std::unique_ptr<OtherWriter> other;
            print::testing::SetSurfaceMaker([&](QPrinter& printer) {
                return std::make_unique<HookedSurface>(print::MakePrinterSurface(printer), [&](int page) {
                    if (page == f.pagesPerForm) { // Abe's last page
                        other = std::make_unique<OtherWriter>(File(), "begin exclusive transaction;");
                        EXPECT_TRUE(other->Holds());
                    }
                });
            });
            const QString pdf = QString::fromStdString((folder_ / "held.pdf").string());
            QString heading;
            QString said;
            QString button;
            QString ended;
            bool markedMeanwhile = true;
            currentReportKind = f.kind;
            const std::string png = std::string(f.kind == kKindForms1095C ? "form_c" : "form_b");
            ui::testing::ModalScript script;
            script.Then(AcceptPrinter(0, 0, pdf)).Then([&](ui::testing::ModalRun& run) {
                heading = messageHeading;
                said = messageDetail;
                button = run.Text(kBoxButton1);
                markedMeanwhile = f.printed(abe);
                EXPECT_TRUE(run.SavePng(PngPath("print", QString::fromStdString(png + "_not_read"))));
                other.reset();
                run.Click(retry ? kBoxButton1 : kBoxButton2);
            });
            if (!retry) {
                script.Then([&](ui::testing::ModalRun& run) {
                    ended = messageDetail;
                    EXPECT_TRUE(run.SavePng(PngPath("print", QString::fromStdString(png + "_end_not_read"))));
                    run.End(ui::IDOK);
                });
            }
            createOutputDevice(kDevicePrinter);
            print::testing::SetSurfaceMaker(nullptr);
            EXPECT_TRUE(script.Problems().empty());

            EXPECT_EQ(heading, "A form could not be read.");
            EXPECT_TRUE(said.startsWith("The form of " + bobName +
                                        " could not be read from the company's file.\r\n\r\nAnother program "
                                        "is writing to this company's file"))
                << said.toStdString();
            EXPECT_TRUE(said.contains("SQLite reports: database is locked")) << said.toStdString();
            EXPECT_EQ(button, "Retry");
            EXPECT_FALSE(markedMeanwhile);
            EXPECT_FALSE(ended.contains("deleted")) << ended.toStdString();

            EXPECT_TRUE(f.printed(abe));
            EXPECT_EQ(f.printed(bob), retry);
            EXPECT_EQ(f.printed(cal), retry);
            const auto words = PdfWords(pdf);
            EXPECT_EQ(PdfPageCount(pdf), (retry ? 3 : 1) * f.pagesPerForm);
            EXPECT_EQ(Find(words, "Bartholomew-Chris").size(), retry ? 1u : 0u);
            EXPECT_EQ(Find(words, "Cal").size(), retry ? 1u : 0u);
            if (!retry) {
                EXPECT_EQ(ended,
                          "No form was printed for these, as the company's file could not be read when "
                          "the job came to them:\r\n    " +
                              bobName +
                              "\r\n    Cal Stone\r\nPrint these employees again once the file "
                              "can be read.");
            }
            for (const int key : {abe, bob, cal}) {
                f.remove(Db(), key);
            }
        }
    }
    ui::SetScreenRoom(QSize());
    SetMarkLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
}

// The end of a job names the forms it did not print or could not mark, and
// says what to do where something is left to do: print again the employees
// whose record changed after their form printed, and any deleted before
// their turn that is stored again. A record deleted after its form printed
// leaves nothing to print.
TEST_F(PrintedMarksTest, TheEndOfAJobSaysWhatToDoAboutTheFormsItNames)
{
    const struct {
        const char* name;
        bool firstPrinted; // the other user acts once the first form printed, else as it begins
        std::function<void(const Family&, CompanyDatabase1095& other, int abe, int bob)> meanwhile;
        const char* paragraph;
    } cases[] = {
        {"deleted before its turn", false,
         [](const Family& f, CompanyDatabase1095& other, int, int bob) { f.remove(other, bob); },
         "No form was printed for these, as another user deleted them while the job printed:\r\n"
         "    Bob Stone\r\n"
         "Should one of them be in the employee list again, print that employee again."},
        {"changed after it printed", true,
         [](const Family& f, CompanyDatabase1095& other, int abe, int) {
             f.save(other, abe, {.first = "Abby"});
         },
         "These forms were printed, but another user changed the name or SSN of their record after its form "
         "printed, so they are not marked printed:\r\n"
         "    Abe Stone, now Abby Stone\r\n"
         "Their forms show what was stored before the change: print them again."},
        {"deleted after it printed", true,
         [](const Family& f, CompanyDatabase1095& other, int abe, int) { f.remove(other, abe); },
         "These forms were printed, but another user deleted their record while the job printed, so they "
         "are not marked printed:\r\n"
         "    Abe Stone"},
    };
    for (const Family& f : Families()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            CompanyDatabase1095 other;
            ASSERT_TRUE(other.Init(File(), false, true));
            const int abe = f.add(Db(), "Abe");
            const int bob = f.add(Db(), "Bob");
            SelectListed({abe, bob});
            const int page = c.firstPrinted ? f.pagesPerForm + 1 : 1;
            const auto [said, pdf] = PrintPdfHooked(f.kind, f.name, [&](int started) {
                if (started == page) {
                    c.meanwhile(f, other, abe, bob);
                }
            });
            other.Close();
            EXPECT_EQ(said, c.paragraph);
            for (const int key : {abe, bob}) {
                if (!f.first(key).empty()) {
                    f.remove(Db(), key);
                }
            }
        }
    }
}

} // namespace
} // namespace lw::test
