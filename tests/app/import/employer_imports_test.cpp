// The employer imports: the chooser, the two tables, and the completion that
// makes a new company database for the file's first employer.
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_monthly_tab.h"
#include "app/import/employer_import.h"
#include "app/import/new_database_name.h"
#include "import_fixture.h"
#include "library/database/company_database.h"
#include "library/interface/larchwell_dir.h"
#include "support/as_ordinary_user.h"

#include <QRadioButton>
#include <iterator>
#include <map>

namespace lw::test {
namespace {

using lw::import::ItemContext;

template <class Record>
bool Store(const lw::import::FieldTable<Record>& table, int field, Record& record, const std::string& item)
{
    return table[static_cast<std::size_t>(field)].store(record, item, ItemContext{});
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmployerImportTablesTest, NumberingCaptionsAndConversions)
{
    const auto ale = lw::import::AleEmployerFields();
    const auto gen = lw::import::GenEmployerFields();
    EXPECT_EQ(static_cast<int>(ale.size()), CompanyDatabase1095::kCompALEImportFieldCount);
    EXPECT_EQ(static_cast<int>(gen.size()), CompanyDatabase1095::kCompGENImportFieldCount);
    struct Case {
        int field;
        const char* caption;
        const char* item;
        std::function<std::string(const CompanyALEInfo&)> stored;
    };
    const std::vector<Case> cases = {
        {4, "State or province", "texas", [](const CompanyALEInfo& r) { return r.getState(); }},
        {14, "State or province", "Ontario", [](const CompanyALEInfo& r) { return r.getDesignState(); }},
        {20, "Total number of Forms 1095-C filed by and/or on behalf of ALE Member", "1x",
         [](const CompanyALEInfo& r) { return std::to_string(r.getNoOFAdd()); }},
        {25, "Essential Coverage Offer All 12 Months If Yes", "1",
         [](const CompanyALEInfo& r) { return std::string(r.getAllCover() ? "yes" : "no"); }},
        {27, "Full Time Employee Count All 12 Months", "120",
         [](const CompanyALEInfo& r) { return r.getAllCount(); }},
        {30, "Essential Coverage Offer Jan If Yes", "1",
         [](const CompanyALEInfo& r) { return std::string(r.getJanCover() ? "yes" : "no"); }},
        {33, "Total Employee Count Jan", "130", [](const CompanyALEInfo& r) { return r.getJanTotal(); }},
        {89, "Aggregated Group Dec", "1",
         [](const CompanyALEInfo& r) { return std::string(r.getDecAgg() ? "yes" : "no"); }},
        {90, "Name1", "Member", [](const CompanyALEInfo& r) { return r.getName1(); }},
        {91, "EIN1", "11-2233445", [](const CompanyALEInfo& r) { return r.getEIN1(); }},
        {148, "Name30", "Last", [](const CompanyALEInfo& r) { return r.getName30(); }},
        {149, "EIN30", "112233445", [](const CompanyALEInfo& r) { return r.getEIN30(); }},
        {150, "6a.Country", "CA", [](const CompanyALEInfo& r) { return r.getCountry(); }},
        {151, "14a.Country", "MX", [](const CompanyALEInfo& r) { return r.getDesignCountry(); }},
        {152, "Address not in U.S. - Checkbox", "1",
         [](const CompanyALEInfo& r) { return std::string(r.getalecomp_notus_check() ? "yes" : "no"); }},
    };
    const std::map<int, std::string> expected = {{4, "Texas-TX"}, {14, "ONTARIO"}, {20, "-2"},  {25, "yes"},
                                                 {30, "yes"},     {89, "yes"},     {152, "yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ale[static_cast<std::size_t>(c.field)].caption, c.caption);
        CompanyALEInfo record;
        Store(ale, c.field, record, c.item);
        const auto found = expected.find(c.field);
        EXPECT_EQ(c.stored(record), found != expected.end() ? found->second : std::string(c.item));
    }
    CompanyALEInfo record;
    Store(ale, 20, record, "");
    EXPECT_EQ(record.getNoOFAdd(), -1);
    EXPECT_EQ(gen[0].caption, "Employer's Name ");
    struct Ein {
        const char* item;
        bool passes;
    };
    for (const Ein& c : {Ein{"123456789", true}, Ein{"12-3456789", true}, Ein{"123-45-6789", false}}) {
        SCOPED_TRACE(c.item);
        CompanyGENInfo filer;
        EXPECT_EQ(Store(gen, 1, filer, c.item), c.passes);
        EXPECT_EQ(filer.getTaxID1(), c.item);
        EXPECT_EQ(Store(ale, 1, record, c.item), c.passes);
    }
    CompanyGENInfo filer;
    Store(gen, 4, filer, "ontario");
    Store(gen, 15, filer, "ontario");
    EXPECT_EQ(filer.getState(), "ONTARIO");
    EXPECT_EQ(filer.getIssuerState(), "ONTARIO"); // never "None" for a state typed
    EXPECT_EQ(lw::CompanyDatabaseName("  A/B Co "), "A_B Co");
    EXPECT_EQ(lw::CompanyDatabaseName("3M"), "_3M");
    EXPECT_EQ(lw::CompanyDatabaseName("a\\b"), "a_b");
    EXPECT_EQ(lw::CompanyDatabaseName("   "), "");
}

// The import takes a count exactly when the Form 1094-C editor's box takes
// its text: line 20 while line 19 is checked, and a monthly count.
TEST(EmployerImportTablesTest, CountsTakeWhatTheEditorTakes)
{
    const auto ale = lw::import::AleEmployerFields();
    for (const char* text : kNumberTexts) {
        SCOPED_TRACE(text);
        AleGenTexts line20;
        line20.line19 = true;
        line20.line20 = QString::fromLatin1(text);
        EXPECT_EQ(ImportTakes(ale, 20, text), CheckAleEmployerGeneral(line20)[kAleLine20Byte] != 0);
        EXPECT_EQ(ImportTakes(ale, 33, text),
                  CheckMonthRow(QString(), QString::fromLatin1(text)).totalIsNumber);
    }
}

// A contact's name and a city are judged as the filing takes them: a name of
// at most 20 characters as filed, a city of at most 22, a name cell of only
// blanks of any kind listed as the empty cell is; a middle name may be none.
TEST(EmployerImportTablesTest, ContactNamesAndCitiesTakeWhatTheFilingHolds)
{
    const auto ale = lw::import::AleEmployerFields();
    const auto gen = lw::import::GenEmployerFields();
    const std::vector<int> aleNames = {7, 8, 16, 17}; // the contact's and the entity contact's
    const std::vector<int> genNames = {7, 9};         // first and last
    const int genMiddle = 8;
    const std::vector<int> aleCities = {3, 13};
    const std::vector<int> genCities = {3, 14}; // the filer's and the issuer's
    EXPECT_EQ(ale[7].caption, "First Name of person to contact");
    EXPECT_EQ(ale[17].caption, "Last Name of person to contact");
    EXPECT_EQ(gen[genMiddle].caption, "Middle Name of person to contact");
    EXPECT_EQ(ale[13].caption, "City or town");
    EXPECT_EQ(gen[14].caption, "City or town");
    const struct {
        std::string item;
        bool name;   // a first or last name takes it
        bool middle; // a middle name takes it
    } names[] = {
        {std::string(20, 'n'), true, true},
        {std::string(21, 'n'), false, false},
        {std::string(30, 'n'), false, false},
        {std::string(40, 'n'), false, false},
        {"O'Abcdefghijklmnopqrs", true, true}, // 21 typed, filed as 20
        {"", false, true},
        {" ", false, true},
        {"\u00A0", false, true},
        {"\u200B", false, true},
        {"\u3000", false, true},
        {" \u00A0\u200B\u3000 ", false, true},
    };
    for (const auto& c : names) {
        SCOPED_TRACE("name \"" + c.item + "\"");
        for (const int field : aleNames) {
            CompanyALEInfo record;
            EXPECT_EQ(Store(ale, field, record, c.item), c.name) << field;
        }
        for (const int field : genNames) {
            CompanyGENInfo record;
            EXPECT_EQ(Store(gen, field, record, c.item), c.name) << field;
        }
        CompanyGENInfo record;
        EXPECT_EQ(Store(gen, genMiddle, record, c.item), c.middle);
        EXPECT_EQ(record.getContactmiddle(), c.item); // stored as read
    }
    const struct {
        std::string item;
        bool taken;
    } cities[] = {
        {std::string(22, 'c'), true},  {std::string(23, 'c'), false},       {std::string(25, 'c'), false},
        {std::string(50, 'c'), false}, {"Saint-Jean-sur-Richelieu", false}, {"", true},
    };
    for (const auto& c : cities) {
        SCOPED_TRACE("city \"" + c.item + "\"");
        for (const int field : aleCities) {
            CompanyALEInfo record;
            EXPECT_EQ(Store(ale, field, record, c.item), c.taken) << field;
        }
        for (const int field : genCities) {
            CompanyGENInfo record;
            EXPECT_EQ(Store(gen, field, record, c.item), c.taken) << field;
        }
    }
}

// A business-name cell of only blanks (spaces, no-break, zero-width,
// ideographic) is no name: every business-name column of both employer
// imports lists it (the filing takes it for missing), while a name is taken.
template <class Record> void ExpectBlankBusinessNamesListed(const lw::import::FieldTable<Record>& table)
{
    int columns = 0;
    for (std::size_t field = 0; field < table.size(); ++field) {
        if (table[field].itemNote == nullptr) {
            continue; // only a business name shows the name as it will be filed
        }
        ++columns;
        SCOPED_TRACE(table[field].caption + " (" + std::to_string(field) + ")");
        for (const std::string item : {" ", "   ", "\u00A0", "\u200B", "\u3000", " \u00A0\u200B\u3000 "}) {
            Record record;
            EXPECT_FALSE(Store(table, static_cast<int>(field), record, item)) << "\"" << item << "\"";
        }
        Record record;
        EXPECT_TRUE(Store(table, static_cast<int>(field), record, "Acme Roofing"));
        // The filing's 75 characters as filed, as every editor's box takes
        // them: an entity's or a member's name of 41 is no longer listed.
        for (const std::size_t length : {30u, 31u, 40u, 41u, 75u}) {
            EXPECT_TRUE(Store(table, static_cast<int>(field), record, std::string(length, 'n'))) << length;
        }
        EXPECT_TRUE(Store(table, static_cast<int>(field), record, std::string(75, 'n') + "!"));
        EXPECT_FALSE(Store(table, static_cast<int>(field), record, std::string(76, 'n')));
    }
    EXPECT_GE(columns, 2);
}

TEST(EmployerImportTablesTest, ABusinessNameCellOfOnlyBlanksIsListedInEveryColumn)
{
    ExpectBlankBusinessNamesListed(lw::import::AleEmployerFields()); // employer, entity, members 1 to 30
    ExpectBlankBusinessNamesListed(lw::import::GenEmployerFields()); // filer, issuer
}

class EmployerImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        std::filesystem::create_directories(folder_ / "home/Documents");
        dir_ = larchwellDir(); // the documents folder of the test's HOME
        ASSERT_TRUE(dir_.Init1());
        ASSERT_TRUE(DatabaseHolder1095::appDatabase.Init(dir_.GetConfigDir() + "Larchwell_1095_2025.db"));
        newCompanyFlag = 1;
    }

    void TearDown() override
    {
        DatabaseHolder1095::appDatabase.close();
        ImportTest::TearDown();
    }

    std::string PathOf(const std::string& databaseName) { return dir_.GetDir() + databaseName + " 2025.db"; }

    std::vector<DatabaseInfo> Catalogue() { return createDatabaseFacade.SelectdatabaseList({}); }

    // Runs the chooser, picks the family, presses `button` in its dialog and
    // chooses the file; `then` answers the rest.
    void Import(bool ale, int button, const std::string& name, const std::string& bytes,
                const std::function<void(ModalScript&)>& then, const char* png = nullptr)
    {
        ModalScript script;
        const std::string path = WriteFile(name, bytes);
        lw::ImportEmployer chooser(nullptr, search_ ? search_ : lw::import::CatalogueDuplicateSearch());
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(chooser.GetCheck(lw::import::kChooseGeneral), 1);
            if (png != nullptr) {
                EXPECT_TRUE(run.SavePng(PngPath("import", "import_employer_chooser")));
            }
            if (ale) {
                EXPECT_TRUE(run.Click(lw::import::kChooseAle));
            }
            EXPECT_TRUE(run.Click(lw::ui::IDOK));
        });
        script.Then([&](ModalRun& run) {
            auto* dialog = static_cast<lw::import::ImportDialog*>(run.Target());
            if (png != nullptr) {
                EXPECT_TRUE(run.SavePng(PngPath("import", png)));
            }
            EXPECT_TRUE(Press(*dialog, button));
            if (run.Window().isVisible()) {
                run.Window().close();
            }
        });
        script.ChooseFile(QString::fromStdString(path));
        then(script);
        EXPECT_EQ(chooser.DoModal(), lw::import::kEmployerChooser);
        ExpectNoProblems(script);
    }

    void ImportAle(const std::string& bytes, const std::function<void(ModalScript&)>& then)
    {
        Import(true, lw::import::kAleEmployerIds.importTxt, "employers.txt", bytes, then);
    }

    void Complete(ModalScript& script, QString* text = nullptr)
    {
        ExpectMessage(script, "Import Complete", text);
    }

    CompanyALEInfo StoredAleEmployer(const std::string& path)
    {
        EXPECT_TRUE(DatabaseHolder1095::companyDatabase.Init(path, false, true));
        const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(0);
        EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 1);
        DatabaseHolder1095::companyDatabase.Close();
        return employer;
    }

    larchwellDir dir_{"/nonexistent"};
    std::vector<std::string> searched_;
    std::string duplicateIn_;
    lw::import::DuplicateSearch search_ = [this](const std::string& name, std::string& database) {
        searched_.push_back(name);
        database = duplicateIn_;
        return !duplicateIn_.empty();
    };
};

TEST_F(EmployerImportTest, TheFirstLineBecomesTheEmployerOfANewDatabase)
{
    // Field 9 makes it a designated entity, whose country the store reads back.
    importCompALEFacade.InsertcompImportList({0, 1, 2, 4, 9});
    std::vector<QString> listed;
    QString text;
    ImportAle("  A/B Co \t12-3456789\t1 Main\ttx\t1\nSecond\tbad\t2 Main\t\nThird\t11-1111111\t3 Main\n",
              [&](ModalScript& s) {
                  s.Then([&](ModalRun& run) {
                      listed = lw::validationMessages;
                      run.Click(lw::kContinueAnyway);
                  });
                  s.Then([&](ModalRun& run) {
                      EXPECT_EQ(run.Caption(), "Import Complete");
                      text = lw::errorText;
                      EXPECT_TRUE(run.SavePng(PngPath("import", "import_employer_complete")));
                      run.Click(lw::ui::IDOK);
                  });
              });
    EXPECT_EQ(listed, (std::vector<QString>{"Second (line 2: Employer identification number (EIN))"}));
    // Nothing is open afterwards: the message says where the employer went
    // and how to open it.
    const std::string path = PathOf("A_B Co");
    EXPECT_EQ(text,
              "\n\t\tImported ALE Employer will be marked as 'NOT Validated'. \n\t\tUntil you review the "
              "Employer's data using the 'Update Employer' button. \n\t\tSome employers may still need more "
              "information before filing.\n\nOnly the file's first employer, on line 1, was imported: an "
              "employer import makes one employer. The other 2 employers, on lines 2-3, were not imported."
              "\n\n'A/B Co' is in a new company database, 'A_B Co', which is not "
              "open. Its file is:\n" +
                  QString::fromStdString(path) +
                  "\nTo work with it, choose 'Open Database' on the 'File' menu and select 'A_B Co'.");
    EXPECT_EQ(searched_, std::vector<std::string>{"A/B Co"});
    EXPECT_FALSE(DatabaseHolder1095::companyDatabase.isOpen());
    EXPECT_EQ(newCompanyFlag, 0);
    const auto entries = Catalogue();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "A_B Co");
    EXPECT_EQ(entries[0].path, path);
    EXPECT_EQ(entries[0].year, 2025);
    const CompanyALEInfo employer = StoredAleEmployer(path);
    EXPECT_EQ(employer.getName(), "A/B Co");
    EXPECT_EQ(employer.getState(), "Texas-TX");
    EXPECT_EQ(employer.getCountry(), "US");
    EXPECT_EQ(employer.getDesignCountry(), "US");
    EXPECT_FALSE(employer.getValidated());
}

// The completion says which lines held the employers the import left: one
// line, runs of lines, and the first ten runs of a longer list.
TEST_F(EmployerImportTest, TheCompletionNamesTheLinesOfTheEmployersNotImported)
{
    std::string many = "Many,12-3456789,1 Main\n";
    for (int i = 0; i < 11; ++i) {
        many += "\nOther,12-3456789,1 Main\n";
    }
    struct Case {
        std::string bytes;
        bool listed;      // the error list comes first
        const char* says; // after the first employer's line; none for a file of one
    };
    const std::vector<Case> cases = {
        {"One,12-3456789,1 Main\n", false, nullptr},
        {"Two,12-3456789,1 Main\n\nBolt,12-3456789,2 Main\n", false,
         "The employer on line 3 was not imported."},
        {"Runs,12-3456789,1 Main\nB,1,2\nC,1,2\nD,1,2\n\nE,1,2\n", true,
         "The other 4 employers, on lines 2-4 and 6, were not imported."},
        {many, false,
         "The other 11 employers, on lines 3, 5, 7, 9, 11, 13, 15, 17, 19, 21 and more, were not imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        importCompGENFacade.InsertcompImportList({0, 1, 2});
        QString text;
        Import(false, lw::import::kGenEmployerIds.importCsv, "filers.csv", c.bytes, [&](ModalScript& s) {
            if (c.listed) {
                s.Answer(lw::kContinueAnyway);
            }
            Complete(s, &text);
        });
        const QString only = "\n\nOnly the file's first employer, on line 1, was imported: an employer "
                             "import makes one employer. ";
        if (c.says == nullptr) {
            EXPECT_FALSE(text.contains("Only the file's first employer")) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(only + QString::fromUtf8(c.says))) << text.toStdString();
        }
    }
}

// A count the Form 1094-C editor would not take is listed with the text
// found; line 20 keeps the invalid code, a monthly count its text. Blanks
// around a count are not part of it.
TEST_F(EmployerImportTest, CountsTheEditorWouldNotTakeAreListedWithTheTextFound)
{
    // Name, EIN, street, line 20, and the full-time and total counts of all 12 months.
    importCompALEFacade.InsertcompImportList({0, 1, 2, 20, 27, 28});
    std::vector<QString> listed;
    ImportAle("Acme\t12-3456789\t1 Main\t1,200\t 120 \t1,300\n", [&](ModalScript& s) {
        s.Then([&](ModalRun& run) {
            listed = lw::validationMessages;
            run.Click(lw::kContinueAnyway);
        });
        Complete(s);
    });
    EXPECT_EQ(
        listed,
        (std::vector<QString>{
            "Acme (line 1: Total number of Forms 1095-C filed by and/or on behalf of ALE Member \"1,200\",",
            "      Total Employee Count All 12 Months \"1,300\"; a count is digits only, such as 1200)"}));
    const CompanyALEInfo employer = StoredAleEmployer(PathOf("Acme"));
    EXPECT_EQ(employer.getNoOFAdd(), -2);
    EXPECT_EQ(employer.getAllCount(), "120");
    EXPECT_EQ(employer.getAllTotal(), "1,300");
    EXPECT_FALSE(employer.getValidated());
}

TEST_F(EmployerImportTest, StopsCreateNothing)
{
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    QString text;
    // A later line with too many items.
    ImportAle("Acme\t12-3456789\t1 Main\nBolt\t12-3456789\t2 Main\tx\n",
              [&](ModalScript& s) { ExpectMessage(s, "Import Failed", &text); });
    EXPECT_EQ(text, "\n\n\n\t\t\t\t   Too many import fields on line2");
    // Cancel in the error list.
    ImportAle("Acme\tbad\t1 Main\n", [&](ModalScript& s) { s.Answer(lw::ui::IDCANCEL); });
    // A file without a record.
    ImportAle("", [&](ModalScript& s) { ExpectMessage(s, "Import Failed", &text); });
    EXPECT_EQ(text, "\n\n\n\t\t\t\t   No Employer was found in the file.");
    // Cancel in the progress window.
    lw::ui::ProgressWindow::SetShowDelay(0);
    lw::ui::ProgressWindow::SetObserver(
        [](lw::ui::ProgressWindow& progress) { progress.CancelButton()->click(); });
    ImportAle("Acme\t12-3456789\t1 Main\n", [](ModalScript&) {});
    lw::ui::ProgressWindow::SetObserver({});
    lw::ui::ProgressWindow::SetShowDelay(500);
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("Acme")));
    EXPECT_TRUE(searched_.empty());
    // The database open before is still open.
    EXPECT_TRUE(DatabaseHolder1095::companyDatabase.isOpen());
}

TEST_F(EmployerImportTest, SkippingLineOneTakesTheNextNamedLine)
{
    importCompGENFacade.InsertcompImportList({0, 1, 2});
    QString question;
    QString complete;
    Import(false, lw::import::kGenEmployerIds.importCsv, "filers.csv",
           ",12-3456789,1 Main\n3M,12-3456789,2 Main\n", [&](ModalScript& s) {
               ExpectMessage(s, "Import Error", &question, lw::ui::IDCANCEL); // No: skip the line
               Complete(s, &complete);
           });
    EXPECT_TRUE(complete.startsWith("\n\t\tImported General Employer will be marked as 'NOT Validated'."));
    EXPECT_TRUE(complete.endsWith("choose 'Open Database' on the 'File' menu and select '_3M'."));
    EXPECT_TRUE(
        question.startsWith("\n\t\tUnable to import General Employer information on line 1.\n\t\tDoes"));
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(PathOf("_3M"), false, true));
    const CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(0);
    EXPECT_EQ(filer.getName(), "3M");
    EXPECT_EQ(filer.getCountry(), "US");
    EXPECT_EQ(filer.getIssuerCountry(), "US");
}

// An employer's name of only blanks, spaces or the Unicode ones, is as good
// as none in both families: the required-field question is asked, and the
// line skipped leaves no employer and so no database, nor a duplicate search
// for a blank name.
TEST_F(EmployerImportTest, ANameOfBlanksIsAskedAboutAndMakesNoDatabase)
{
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    importCompGENFacade.InsertcompImportList({0, 1, 2});
    for (const std::string name : {"  ", "\xE3\x80\x80", " \xE3\x80\x80\xE2\x80\x83 "}) {
        for (const bool ale : {true, false}) {
            SCOPED_TRACE(std::string(ale ? "ALE \"" : "General \"") + name + "\"");
            QString question;
            QString failed;
            Import(ale, ale ? lw::import::kAleEmployerIds.importCsv : lw::import::kGenEmployerIds.importCsv,
                   "employers.csv", name + ",12-3456789,1 Main\n", [&](ModalScript& s) {
                       ExpectMessage(s, "Import Error", &question, lw::ui::IDCANCEL); // No: skip the line
                       ExpectMessage(s, "Import Failed", &failed);
                   });
            EXPECT_TRUE(question.contains(ale ? "Unable to import Employer information on line 1."
                                              : "Unable to import General Employer information on line 1."))
                << question.toStdString();
            EXPECT_EQ(failed, "\n\n\n\t\t\t\t   No Employer was found in the file.");
            EXPECT_TRUE(Catalogue().empty());
            EXPECT_TRUE(searched_.empty());
            for (const auto& file : std::filesystem::directory_iterator(dir_.GetDir())) {
                EXPECT_FALSE(file.path().string().ends_with(" 2025.db")) << file.path();
            }
        }
    }
}

// Every name and place cell of both employer lines, the government entity's,
// the issuer's, the contacts' and the group members' among them, is checked
// as an employee's is: one holding a character the IRS file cannot hold, the
// "?" a code page writes for a letter it lacks, or a name of only a dash is
// listed with its caption and its code; accents and look-alike apostrophes
// are not.
TEST_F(EmployerImportTest, EveryNameAndPlaceCellListsWhatTheFilingCannotHold)
{
    struct Planted {
        std::size_t item;
        const char* text;
        const char* shown; // as the list quotes it; "" for the caption alone, none when not listed
    };
    struct Family {
        bool ale;
        std::vector<int> columns;
        std::vector<std::string> good;
        std::vector<Planted> planted;
    };
    const Family families[] = {
        {true,
         // Name, EIN, street, city, contact, the government entity's name,
         // EIN, street, city and contact, group member 1 and the country.
         {0, 1, 2, 3, 7, 8, 10, 11, 12, 13, 16, 90, 150},
         {"Acme", "12-3456789", "1 Main St", "Akron", "Bob", "Hara", "County of Lane", "93-6002306",
          "5 Court St", "Eugene", "Pat", "Birch Mills", "US"},
         {{0, "\u0410lpha Works", "<U+0410>lpha Works"},
          {0, "\u2013", ""},
          {3, "Ak\u0440on", "Ak<U+0440>on"},
          {4, "J\U0001F600n", "J<U+1F600>n"},
          {5, "Nguy?n", "Nguy?n"},
          {6, "\u0410\u043B\u044C\u0444\u0430", "<U+0410><U+043B><U+044C><U+0444><U+0430>"},
          {8, "2 \u0395lm St", "2 <U+0395>lm St"},
          {9, "Akr?n", "Akr?n"},
          {10, "\uE000", "<U+E000>"},
          {11, "\u2013", ""},
          {12, "\u0423S", "<U+0423>S"},
          {0, "M\u00FCller & S\u00F8n", nullptr},
          {3, "Ca\u00F1on City", nullptr},
          {5, "O\u2019Neil", nullptr}}},
        {false,
         // Name, EIN, street, city, contact's three names, the issuer's name,
         // street and city, the filer's country.
         {0, 1, 2, 3, 7, 8, 9, 10, 13, 14, 17},
         {"Acme Health", "12-3456789", "1 Main St", "Akron", "Bob", "Q", "Hara", "Cascade Plan", "9 Plan Way",
          "Bend", "US"},
         {{0, "\u0410lpha", "<U+0410>lpha"},
          {2, "2 ?lm St", "2 ?lm St"},
          {3, "Akr?n", "Akr?n"},
          {4, "\u2013", ""},
          {5, "J\U0001F600", "J<U+1F600>"},
          {6, "Nguy?n", "Nguy?n"},
          {7, "\u0410\u043B\u044C\u0444\u0430", "<U+0410><U+043B><U+044C><U+0444><U+0430>"},
          {7, "-", ""},
          {8, "2 \u0395lm St", "2 <U+0395>lm St"},
          {9, "\uE000", "<U+E000>"},
          {10, "Ca?ada", "Ca?ada"},
          {7, "\u00C6ther & \u0141\u00F3d\u017A", nullptr},
          {9, "Qu\u00E9bec", nullptr}}},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.ale ? "1094-C" : "1094-B");
        // The import before closed the user's database.
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        if (family.ale) {
            importCompALEFacade.InsertcompImportList(family.columns);
        } else {
            importCompGENFacade.InsertcompImportList(family.columns);
        }
        std::string bytes;
        std::vector<std::string> expected;
        // The first line is the employer the import makes; each further
        // line plants one cell.
        for (std::size_t line = 0; line <= family.planted.size(); ++line) {
            const Planted* p = line == 0 ? nullptr : &family.planted[line - 1];
            for (std::size_t k = 0; k < family.good.size(); ++k) {
                bytes += (k == 0 ? "" : "\t") + (p != nullptr && p->item == k ? p->text : family.good[k]);
            }
            bytes += "\n";
            if (p == nullptr || p->shown == nullptr) {
                continue;
            }
            const std::string caption =
                family.ale
                    ? lw::import::AleEmployerFields()[static_cast<std::size_t>(family.columns[p->item])]
                          .caption
                    : lw::import::GenEmployerFields()[static_cast<std::size_t>(family.columns[p->item])]
                          .caption;
            const auto fieldOf = [&](auto fields) {
                const auto& f = fields[static_cast<std::size_t>(family.columns[p->item])];
                return std::make_pair(f.showsItem, f.takes);
            };
            const auto [showsItem, fieldTakes] = family.ale ? fieldOf(lw::import::AleEmployerFields())
                                                            : fieldOf(lw::import::GenEmployerFields());
            const std::string name = p->item != 0 ? family.good[0] : *p->shown == '\0' ? p->text : p->shown;
            // A business name cell is quoted always, and says once what it takes.
            const std::string quoted = *p->shown != '\0' ? " \"" + std::string(p->shown) + "\""
                                       : showsItem       ? " \"" + std::string(p->text) + "\""
                                                         : "";
            const std::string takes = fieldTakes != nullptr ? std::string("; ") + fieldTakes : "";
            expected.push_back(name + " (line " + std::to_string(line + 1) + ": " + caption + quoted + takes +
                               ")");
        }
        std::vector<QString> listed;
        QString text;
        Import(family.ale,
               family.ale ? lw::import::kAleEmployerIds.importTxt : lw::import::kGenEmployerIds.importTxt,
               "employers.txt", bytes, [&](ModalScript& s) {
                   s.Then([&](ModalRun& run) {
                       listed = lw::validationMessages;
                       run.Click(lw::kContinueAnyway);
                   });
                   Complete(s, &text);
               });
        EXPECT_EQ(ListedEntries(listed), expected);
        EXPECT_TRUE(
            text.contains(QString::fromStdString("'" + family.good[0] + "' is in a new company database")))
            << text.toStdString();
    }
}

// The employer's name cannot be changed once stored and names its new
// database: one the filing cannot write as typed is listed, then refused
// with its character named, and no database is made for it.
TEST_F(EmployerImportTest, AFirstEmployersNameTheFilingCannotHoldMakesNoDatabase)
{
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    importCompGENFacade.InsertcompImportList({0, 1, 2});
    const struct {
        const char* name;
        const char* says;
    } names[] = {
        {"Juniper W\u043Erks",
         "'Juniper W<U+043E>rks' cannot be filed as it stands: The character \u201C<U+043E>\u201D"},
        {"Nguy?n Farms",
         "The character \u201C?\u201D (character 5 of 12, \u201CNguy[?]n Farms\u201D) cannot be written"},
        {"?ngel Roofing",
         "The character \u201C?\u201D (character 1 of 13, \u201C[?]ngel Roofing\u201D) cannot be written"},
        {"Route?66 Diner", "The character \u201C?\u201D (character 6 of 14, \u201CRoute[?]66 Diner\u201D)"},
        {"Cedar--Pine", "holds two dashes in a row"},
        {"\u2013", "holds no letter"},
    };
    for (const auto& n : names) {
        for (const bool ale : {true, false}) {
            SCOPED_TRACE(std::string(ale ? "1094-C " : "1094-B ") + n.name);
            QString failed;
            Import(ale, ale ? lw::import::kAleEmployerIds.importTxt : lw::import::kGenEmployerIds.importTxt,
                   "employers.txt", std::string(n.name) + "\t12-3456789\t1 Main St\n", [&](ModalScript& s) {
                       s.Answer(lw::kContinueAnyway);
                       ExpectMessage(s, "Import Failed", &failed);
                   });
            EXPECT_TRUE(failed.contains(QString::fromUtf8(n.says))) << failed.toStdString();
            EXPECT_TRUE(failed.contains("Correct it in the file and import it again."))
                << failed.toStdString();
            EXPECT_TRUE(Catalogue().empty());
            EXPECT_TRUE(searched_.empty());
            for (const auto& file : std::filesystem::directory_iterator(dir_.GetDir())) {
                EXPECT_FALSE(file.path().string().ends_with(" 2025.db")) << file.path();
            }
        }
    }
}

// A "?" in a business name cell of either employer import: one ending a
// word is listed with the name as it will be filed, and the employer is made
// with its name as read; one that ends no word is listed as a lost letter.
TEST_F(EmployerImportTest, AQuestionMarkInABusinessNameCellIsListedWithTheNameAsFiled)
{
    for (const bool ale : {true, false}) {
        SCOPED_TRACE(ale ? "1094-C" : "1094-B");
        // The import before closed the user's database.
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        // Name, EIN, and the government entity's name or the issuer's.
        const std::vector<int> columns = {0, 1, 10};
        if (ale) {
            importCompALEFacade.InsertcompImportList(columns);
        } else {
            importCompGENFacade.InsertcompImportList(columns);
        }
        std::vector<std::string> entries;
        QString text;
        Import(ale, ale ? lw::import::kAleEmployerIds.importTxt : lw::import::kGenEmployerIds.importTxt,
               "employers.txt", "Got Junk?\t12-3456789\tWhy Not? Grill\nAcme\t12-3456789\t?ngel County\n",
               [&](ModalScript& s) {
                   s.Then([&](ModalRun& run) {
                       entries = ListedEntries(lw::validationMessages);
                       run.Click(lw::kContinueAnyway);
                   });
                   Complete(s, &text);
               });
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_NE(entries[0].find("\"Got Junk?\" will be filed as \"Got Junk\""), std::string::npos)
            << entries[0];
        EXPECT_NE(entries[0].find("\"Why Not? Grill\" will be filed as \"Why Not Grill\""), std::string::npos)
            << entries[0];
        EXPECT_NE(entries[1].find("\"?ngel County\""), std::string::npos) << entries[1];
        EXPECT_EQ(entries[1].find("will be filed as"), std::string::npos) << entries[1];
        EXPECT_TRUE(text.contains("'Got Junk?' is in a new company database")) << text.toStdString();
    }
}

// A state the list does not know and a telephone number that is none are
// listed by their cells in both families, and a state is stored as the
// clerk typed it, never as "None"; a known state, a province outside the US
// and a good number are not listed.
TEST_F(EmployerImportTest, StateAndPhoneCellsAreListedAndNoStateBecomesNone)
{
    struct Family {
        bool ale;
        std::vector<int> columns;
        std::string line;
        std::vector<std::string> listed;
    };
    const Family families[] = {
        {true,
         // Name, EIN, street, city, state, phone, entity state, entity phone.
         {0, 1, 2, 3, 4, 6, 14, 18},
         "Acme\t12-3456789\t1 Main St\tAkron\tXX\t555-01\tZZ\t937-555-0199\n",
         {"State or province \"ZZ\"", "Contact telephone number \"555-01\"",
          "State or province \"XX\" is not a state of the list"}},
        {false,
         // Name, EIN, street, city, state, phone, issuer phone, issuer state.
         {0, 1, 2, 3, 4, 6, 12, 15},
         "Acme Health\t12-3456789\t1 Main St\tAkron\tohio\t6145550142\t12\tQQ\n",
         {"Contact telephone number \"12\"", "State or province \"QQ\""}},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.ale ? "1094-C" : "1094-B");
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        if (family.ale) {
            importCompALEFacade.InsertcompImportList(family.columns);
        } else {
            importCompGENFacade.InsertcompImportList(family.columns);
        }
        std::vector<QString> rows;
        Import(family.ale,
               family.ale ? lw::import::kAleEmployerIds.importTxt : lw::import::kGenEmployerIds.importTxt,
               "employers.txt", family.line, [&](ModalScript& s) {
                   s.Then([&](ModalRun& run) {
                       rows = lw::validationMessages;
                       run.Click(lw::kContinueAnyway);
                   });
                   Complete(s);
               });
        const std::vector<std::string> entries = ListedEntries(rows);
        ASSERT_EQ(entries.size(), 1u);
        for (const std::string& cell : family.listed) {
            EXPECT_NE(entries[0].find(cell), std::string::npos) << entries[0];
        }
        EXPECT_EQ(entries[0].find("937-555-0199"), std::string::npos) << entries[0];
        EXPECT_EQ(entries[0].find("6145550142"), std::string::npos) << entries[0];
        const std::string path = Catalogue().back().path;
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(path, false, true));
        if (family.ale) {
            const CompanyALEInfo stored = companyALEFacade.GetCompanyInfoToView(0);
            EXPECT_EQ(stored.getState(), "XX");
            EXPECT_EQ(stored.getDesignState(), "ZZ");
        } else {
            const CompanyGENInfo stored = companyGENFacade.CompanytoViewInfo(0);
            EXPECT_EQ(stored.getState(), "Ohio-OH");
            EXPECT_EQ(stored.getIssuerState(), "QQ");
        }
        DatabaseHolder1095::companyDatabase.Close();
    }
}

TEST_F(EmployerImportTest, ADuplicateNameWarnsAndCreatesNothing)
{
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    duplicateIn_ = "Acme Holdings";
    QString text;
    ImportAle("Acme\t12-3456789\t1 Main\n",
              [&](ModalScript& s) { ExpectMessage(s, "Duplicate Company Warning", &text); });
    EXPECT_EQ(text,
              "A company with the same Name is already created in the following database:\n\n   Acme "
              "Holdings\n\nTo avoid duplication issues. we recommend not importing a new company with this "
              "name");
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("Acme")));
}

TEST_F(EmployerImportTest, TheCatalogueSearchFindsTheSameNameOnly)
{
    // Another catalogued database holds "Acme"; the one open stays open.
    search_ = {};
    const std::string other = (folder_ / "Other 2025.db").string();
    {
        CompanyDatabase1095 made;
        ASSERT_TRUE(made.Init(other, false, true));
        made.Close();
    }
    DatabaseHolder1095::companyDatabase.Close();
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(other, false, true));
    CompanyALEInfo acme;
    acme.setName("Acme");
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(acme), 1);
    DatabaseHolder1095::companyDatabase.Close();
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo("Other", other, 2025, false, "", "", 0));
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    QString text;
    ImportAle("Acme\t12-3456789\t1 Main\n",
              [&](ModalScript& s) { ExpectMessage(s, "Duplicate Company Warning", &text); });
    EXPECT_TRUE(text.contains("\n\n   Other\n\n"));
    EXPECT_TRUE(DatabaseHolder1095::companyDatabase.isOpen());
    EXPECT_FALSE(std::filesystem::exists(PathOf("Acme")));
    // Another letter case is another name.
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    ImportAle("ACME\t12-3456789\t1 Main\n", [&](ModalScript& s) { Complete(s); });
    EXPECT_TRUE(std::filesystem::exists(PathOf("ACME")));
}

// The employer import stores nothing of the file's until its error list has
// been answered: the duplicate search and the new database's name come after
// that wait, so an employer of the same name that another user stored
// meanwhile is found.
TEST_F(EmployerImportTest, WhatAnotherUserStoresWhileTheErrorListWaitsIsSearched)
{
    search_ = {};
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    const std::string other = (folder_ / "Other 2025.db").string();
    QString text;
    ImportAle("Acme\tbad\t1 Main\n", [&](ModalScript& s) {
        s.Then([&](ModalRun& run) {
            CompanyDatabase1095 made;
            ASSERT_TRUE(made.Init(other, false, true));
            CompanyALEInfo acme;
            acme.setName("Acme");
            ASSERT_TRUE(made.insertCompanyALEInfo(acme));
            made.Close();
            createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo("Other", other, 2025, false, "", "", 0));
            run.Click(lw::kContinueAnyway);
        });
        ExpectMessage(s, "Duplicate Company Warning", &text);
    });
    EXPECT_TRUE(text.contains("\n\n   Other\n\n")) << text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(PathOf("Acme")));
}

// Names that clean alike give a database each: the file that is there is
// never opened, the second import takes the next free name, and each new
// database stores the name its catalogue entry shows.
TEST_F(EmployerImportTest, EmployersWhoseNamesCleanAlikeGetADatabaseEach)
{
    const std::string first = PathOf("Acme_ Inc_");
    const std::string second = PathOf("Acme_ Inc_ (2)");
    QString text;
    for (const char* line : {"Acme, Inc.\t12-3456789\t1 Main\n", "Acme; Inc!\t98-7654321\t2 Main\n"}) {
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        importCompALEFacade.InsertcompImportList({0, 1, 2});
        ImportAle(line, [&](ModalScript& s) { Complete(s, &text); });
    }
    // The message names the database the second employer went to.
    EXPECT_TRUE(text.contains("'Acme; Inc!' is in a new company database, 'Acme_ Inc_ (2)', which is not "
                              "open. Its file is:\n" +
                              QString::fromStdString(second) + "\n"));
    const auto entries = Catalogue();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Acme_ Inc_");
    EXPECT_EQ(entries[0].path, first);
    EXPECT_EQ(entries[1].name, "Acme_ Inc_ (2)");
    EXPECT_EQ(entries[1].path, second);
    EXPECT_EQ(StoredAleEmployer(first).getName(), "Acme, Inc.");
    EXPECT_EQ(StoredAleEmployer(second).getName(), "Acme; Inc!");
    for (const DatabaseInfo& entry : entries) {
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(entry.path, false, true));
        EXPECT_EQ(createDatabaseFacade.getname(), entry.name);
        DatabaseHolder1095::companyDatabase.Close();
    }
}

// A file that no entry lists is still not free: it stays as it was. A
// database that cannot be catalogued is removed again.
TEST_F(EmployerImportTest, AFileThereIsLeftAloneAndAnUncataloguedDatabaseIsRemoved)
{
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    const std::string there = PathOf("Refusing");
    std::ofstream(there) << "someone else's file";
    ImportAle("Refusing\t12-3456789\t1 Main\n", [&](ModalScript& s) { Complete(s); });
    EXPECT_EQ(ReadBytes(there), "someone else's file");
    ASSERT_EQ(Catalogue().size(), 1u);
    EXPECT_EQ(Catalogue()[0].path, PathOf("Refusing (2)"));
    EXPECT_EQ(StoredAleEmployer(PathOf("Refusing (2)")).getName(), "Refusing");

    // A trigger stored in the file would never fire; one on the program's own
    // connection does.
    ExecOnConnection(
        DatabaseHolder1095::appDatabase,
        "create temp trigger refuse before insert on databaseList begin select raise(abort, 'no'); end;");
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    QString text;
    ImportAle("Other\t12-3456789\t1 Main\n",
              [&](ModalScript& s) { ExpectMessage(s, "Import Failed", &text); });
    EXPECT_EQ(text, "\n\n\n\t\t\t\t   Unable to create the database for the imported Employer.");
    EXPECT_FALSE(std::filesystem::exists(PathOf("Other")));
    EXPECT_EQ(Catalogue().size(), 1u);
}

// The search for a free name always ends: the longest name the filing takes
// fits a file name, a longer one makes no database, and a folder that cannot
// be searched is said.
TEST_F(EmployerImportTest, TheSearchForAFreeNameEndsWithAFileOrAMessage)
{
    importCompALEFacade.InsertcompImportList({0, 1, 2});
    QString refused;
    ImportAle(std::string(300, 'L') + "\t12-3456789\t1 Main\n", [&](ModalScript& s) {
        s.Answer(lw::kContinueAnyway);
        ExpectMessage(s, "Import Failed", &refused);
    });
    EXPECT_TRUE(refused.contains("300 characters: it takes at most 75")) << refused.toStdString();
    EXPECT_TRUE(Catalogue().empty());
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    const std::string longName(75, 'L');
    // A name of 75 is the filing's to take, as the editors take it: no list.
    ImportAle(longName + "\t12-3456789\t1 Main\n", [&](ModalScript& s) { Complete(s); });
    ASSERT_EQ(Catalogue().size(), 1u);
    const std::string made = Catalogue()[0].path;
    const std::string fileName = std::filesystem::path(made).filename().string();
    EXPECT_LE(fileName.size() + std::string(" (999)-journal").size(), 255u);
    EXPECT_EQ(fileName, std::string(fileName.size() - 8, 'L') + " 2025.db");
    EXPECT_EQ(StoredAleEmployer(made).getName(), longName);

    // The data folder without search permission: nothing is made, and the
    // message names the folder and the reason.
    const std::filesystem::path folder = std::filesystem::path(made).parent_path();
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    lw::test::AsOrdinaryUser::OpenToAll(folder_.path());
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    QString text;
    {
        lw::test::AsOrdinaryUser nobody;
        ASSERT_TRUE(nobody.ready());
        ImportAle("Blocked\t12-3456789\t1 Main\n",
                  [&](ModalScript& s) { ExpectMessage(s, "Import Failed", &text); });
    }
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    EXPECT_TRUE(text.contains("Permission denied")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.string()))) << text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(PathOf("Blocked")));
    EXPECT_EQ(Catalogue().size(), 1u);
}

TEST_F(EmployerImportTest, PayrollFilesOfSevenAndEightColumns)
{
    struct Case {
        bool ale;
        const char* eighth;
        std::string ein;
        std::string issuerZip;
    };
    for (const Case& c : {Case{true, "", "12-3456789", ""}, Case{true, "\t98-7654321", "98-7654321", ""},
                          Case{false, "", "12-3456789", ""}, Case{false, "\t45402", "12-3456789", "45402"}}) {
        SCOPED_TRACE(std::string(c.ale ? "1094-C" : "1094-B") + c.eighth);
        const std::string name = std::string("Pay") + (c.ale ? "C" : "B") + (*c.eighth != 0 ? "8" : "7");
        const lw::import::ImportDialogIds& ids =
            c.ale ? lw::import::kAleEmployerIds : lw::import::kGenEmployerIds;
        Import(
            c.ale, ids.payroll, "payroll.txt",
            name + "\t12-3456789\t1 Main\tDayton\toh\t45402\t9375550100" + c.eighth + "\n",
            [&](ModalScript& s) { Complete(s); }, c.ale ? "import_ale_employer" : "import_gen_employer");
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(PathOf(name), false, true));
        if (c.ale) {
            EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getEIN(), c.ein);
        } else {
            EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getTaxID1(), c.ein);
            EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getIssuerZip(), c.issuerZip);
        }
        DatabaseHolder1095::companyDatabase.Close();
    }
}

TEST_F(EmployerImportTest, TheColumnChoiceStaysWithTheUsersDatabaseAndGoesWithTheNewOne)
{
    const std::vector<int> payroll = {0, 1, 2, 3, 4, 5, 6, 1};
    const auto savedIn = [](const std::string& path) {
        EXPECT_TRUE(DatabaseHolder1095::companyDatabase.Init(path, false, true));
        std::vector<int> list = importCompALEFacade.SelectimportComplist();
        DatabaseHolder1095::companyDatabase.Close();
        return list;
    };
    importCompALEFacade.InsertcompImportList({0, 2});
    // A completed import: the user's database and the new one keep the choice.
    Import(true, lw::import::kAleEmployerIds.payroll, "payroll.txt",
           "Kept Co\t12-3456789\t1 Main\tDayton\toh\t45402\t9375550100\n",
           [&](ModalScript& s) { Complete(s); });
    EXPECT_FALSE(DatabaseHolder1095::companyDatabase.isOpen());
    EXPECT_EQ(savedIn(PathOf("Kept Co")), payroll);
    EXPECT_EQ(savedIn(file_), payroll);
    // A duplicate warning: only the database the list came from is written.
    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    importCompALEFacade.InsertcompImportList({0, 2});
    duplicateIn_ = "Kept Co";
    Import(true, lw::import::kAleEmployerIds.payroll, "payroll.txt",
           "Kept Co\t12-3456789\t1 Main\tDayton\toh\t45402\t9375550100\n",
           [&](ModalScript& s) { ExpectMessage(s, "Duplicate Company Warning"); });
    EXPECT_EQ(DatabaseHolder1095::companyDatabase.path(), file_);
    EXPECT_EQ(importCompALEFacade.SelectimportComplist(), payroll);
}

TEST_F(EmployerImportTest, DesignatedEntityFieldsSetItsFlagOrTheErrorListSaysTheyAreLost)
{
    // Name, EIN, street, flag 9, entity name 10, entity EIN 11, entity city 13.
    importCompALEFacade.InsertcompImportList({0, 1, 2, 9, 10, 11, 13});
    Import(true, lw::import::kAleEmployerIds.importCsv, "entity.csv",
           "City Works,12-3456789,1 Main,,Dayton Water Board,98-7654321,Dayton\r\n",
           [&](ModalScript& s) { Complete(s); });
    const CompanyALEInfo named = StoredAleEmployer(PathOf("City Works"));
    EXPECT_TRUE(named.getIsDesign());
    EXPECT_EQ(named.getDesignName(), "Dayton Water Board");
    EXPECT_EQ(named.getDesignEIN(), "98-7654321");
    EXPECT_EQ(named.getDesignCity(), "Dayton");
    EXPECT_EQ(named.getDesignCountry(), "US");

    ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    importCompALEFacade.InsertcompImportList({0, 1, 2, 9, 10, 11, 13});
    std::vector<QString> listed;
    Import(true, lw::import::kAleEmployerIds.importCsv, "entity-no.csv",
           "Town Works,12-3456789,1 Main,N,Dayton Water Board,98-7654321,Dayton\r\n", [&](ModalScript& s) {
               s.Then([&](ModalRun& run) {
                   listed = lw::validationMessages;
                   run.Click(lw::kContinueAnyway);
               });
               Complete(s);
           });
    EXPECT_EQ(listed, (std::vector<QString>{
                          "Town Works (line 1: the Designated Government Entity's fields are not kept,",
                          "      because 'Designated Government Entity, check if yes' is not yes)"}));
    const CompanyALEInfo refused = StoredAleEmployer(PathOf("Town Works"));
    EXPECT_FALSE(refused.getIsDesign());
    EXPECT_EQ(refused.getDesignName(), "");
}

} // namespace
} // namespace lw::test
