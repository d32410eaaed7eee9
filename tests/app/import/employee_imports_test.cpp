// The Form 1095-C and Form 1095-B employee imports: their tables, their
// conversions and checks, the payroll split, and whole imports through the
// dialogs into a real company file.
#include "app/common/blank_characters.h"
#include "app/employees/recipient_ale_gen_checks.h"
#include "app/import/employee_import.h"
#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/import/recipient_conflict_import.h"
#include "app/state/exit_guard.h"
#include "app/state/open_elsewhere.h"
#include "app/state/write_lock_wait.h"
#include "import_fixture.h"
#include "library/database/company_database.h"
#include "platform/system/text_conversion.h"
#include "support/record_dump.h"
#include "support/unfinished_change.h"

#include <QChar>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace lw::test {
namespace {

// A number spelt with the letters a to j for its digits: the filing takes no
// digit in a person's name.
std::string Spelt(int n)
{
    std::string text = std::to_string(n);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>('a' + (c - '0')); });
    return text;
}

using lw::import::ItemContext;

template <class Record>
bool Store(const lw::import::FieldTable<Record>& table, int field, Record& record, const std::string& item,
           bool csv = false)
{
    return table[static_cast<std::size_t>(field)].store(record, item, ItemContext{csv});
}

TEST(EmployeeImportTablesTest, NumberingCaptionsAndSetters)
{
    const auto ale = lw::import::AleEmployeeFields();
    const auto gen = lw::import::GenEmployeeFields();
    EXPECT_EQ(static_cast<int>(ale.size()), CompanyDatabase1095::kRecipientALEImportFieldCount);
    EXPECT_EQ(static_cast<int>(gen.size()), CompanyDatabase1095::kRecipientGENImportFieldCount);
    struct AleCase {
        int field;
        const char* caption;
        std::function<std::string(const RecipientALEInfo&)> stored;
    };
    const std::vector<AleCase> aleCases = {
        {14, "Offer of Coverage Jan", [](const RecipientALEInfo& r) { return r.getJanOffCov(); }},
        {17, "JANZIP", [](const RecipientALEInfo& r) { return r.getJanzip(); }},
        {58, "Offer of Coverage Dec", [](const RecipientALEInfo& r) { return r.getDecOffCov(); }},
        {61, "DECZIP", [](const RecipientALEInfo& r) { return r.getDeczip(); }},
        {63, "First Name of Covered Individual1", [](const RecipientALEInfo& r) { return r.getCName1(); }},
        {80, "DEC1", [](const RecipientALEInfo& r) { return std::string(r.getDec1() ? "1" : "0"); }},
        {296, "DEC13", [](const RecipientALEInfo& r) { return std::string(r.getDec13() ? "1" : "0"); }},
        {297, "6a.Country", [](const RecipientALEInfo& r) { return r.getCountry(); }},
        {298, "Address not in U.S. - Checkbox",
         [](const RecipientALEInfo& r) { return std::string(r.getaddress_alerec_notus() ? "1" : "0"); }},
    };
    for (const AleCase& c : aleCases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ale[static_cast<std::size_t>(c.field)].caption, c.caption);
        RecipientALEInfo record;
        Store(ale, c.field, record, "1");
        EXPECT_EQ(c.stored(record), "1");
    }
    struct GenCase {
        int field;
        const char* caption;
        std::function<std::string(const RecipientGENInfo&)> stored;
    };
    const std::vector<GenCase> genCases = {
        {11, "First Name of CoveredIndividual1", [](const RecipientGENInfo& r) { return r.getCName1(); }},
        {28, "DEC1", [](const RecipientGENInfo& r) { return std::string(r.getDec1() ? "1" : "0"); }},
        {317, "First Name of CoveredIndividual18", [](const RecipientGENInfo& r) { return r.getCName18(); }},
        {334, "DEC18", [](const RecipientGENInfo& r) { return std::string(r.getDec18() ? "1" : "0"); }},
        {335, "7a.Country", [](const RecipientGENInfo& r) { return r.getCountry(); }},
        {336, "Address not in U.S. - Checkbox",
         [](const RecipientGENInfo& r) { return std::string(r.getsetrecnotinusstate() ? "1" : "0"); }},
    };
    for (const GenCase& c : genCases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(gen[static_cast<std::size_t>(c.field)].caption, c.caption);
        RecipientGENInfo record;
        Store(gen, c.field, record, "1");
        EXPECT_EQ(c.stored(record), "1");
    }
}

TEST(EmployeeImportTablesTest, ConversionsAndChecks)
{
    const auto ale = lw::import::AleEmployeeFields();
    const auto gen = lw::import::GenEmployeeFields();
    // Numbers: the value, -1 for none, and -2 with a failed check for a text
    // the editor's box would not take.
    struct Number {
        int field;
        const char* item;
        int stored;
        bool passes;
    };
    const auto janShare = [](const RecipientALEInfo& r) { return r.getJanEmpShare(); };
    const auto startMonth = [](const RecipientALEInfo& r) { return r.getStartMonth(); };
    const auto age = [](const RecipientALEInfo& r) { return r.getEmpage(); };
    const std::map<int, std::function<int(const RecipientALEInfo&)>> read = {
        {15, janShare}, {8, startMonth}, {9, age}};
    for (const Number& c :
         {Number{15, "12.50", 1250, true}, Number{15, "12", 1200, true}, Number{15, "", -1, true},
          Number{15, "  ", -1, true}, Number{15, " 95.00", 9500, true},
          Number{15, "1,200.00\t", 120000, true}, Number{15, "abc", -2, false},
          Number{15, "$95.00", -2, false}, Number{15, "1 200,00", -2, false},
          Number{15, "1.200,00", -2, false}, Number{15, "3,500.01", -2, false}, Number{8, "07", 7, true},
          Number{8, "13", -2, false}, Number{8, "abc", -2, false}, Number{9, "1200", -2, false},
          Number{9, " 42 ", 42, true},
          Number{9,
                 "\xC2\xA0"
                 "42\t",
                 42, true},
          Number{15, "95\xC2\xA0\xC2\xA0", 9500, true}}) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.item + "\"");
        RecipientALEInfo record;
        EXPECT_EQ(Store(ale, c.field, record, c.item), c.passes);
        EXPECT_EQ(read.at(c.field)(record), c.stored);
    }
    RecipientALEInfo record;
    EXPECT_TRUE(Store(ale, 14, record, "1a"));
    EXPECT_EQ(record.getJanOffCov(), "1a");
    struct Flag {
        const char* item;
        bool value;
        bool passes;
    };
    for (const Flag& c : {Flag{"1", true, true}, Flag{"0", false, true}, Flag{"", false, true},
                          Flag{"Y", true, true}, Flag{"no", false, true}, Flag{"2", false, false}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Store(ale, 62, record, c.item), c.passes);
        EXPECT_EQ(record.getSelfCoverage(), c.value);
    }
    // Field 1 keeps the initial the filing takes of the item; none at all is fine.
    EXPECT_TRUE(Store(ale, 1, record, "Q."));
    EXPECT_EQ(record.getMName(), "Q");
    EXPECT_TRUE(Store(ale, 1, record, "\xC3\x89")); // one character in two bytes
    EXPECT_EQ(record.getMName(), "E");              // as the filing writes it
    EXPECT_TRUE(Store(ale, 1, record, ""));
    EXPECT_EQ(record.getMName(), "");
    // So are the covered individuals' middle initials, in both tables.
    RecipientGENInfo blankMiddle;
    EXPECT_TRUE(Store(ale, 64, record, ""));
    EXPECT_TRUE(Store(gen, 12, blankMiddle, ""));
    EXPECT_TRUE(Store(gen, 12, blankMiddle, "AB")); // filed as its initial, A
    EXPECT_TRUE(Store(gen, 1, blankMiddle, ""));
    EXPECT_TRUE(Store(ale, 1, record, "Q"));
    // The initial is the first character that is not blank; the blanks
    // around a middle name are not part of it.
    EXPECT_TRUE(Store(ale, 1, record, "\xC2\xA0Q\xC2\xA0"));
    EXPECT_EQ(record.getMName(), "Q");
    EXPECT_TRUE(Store(ale, 1, record, "\xE2\x80\x8B"));
    EXPECT_EQ(record.getMName(), "");
    EXPECT_TRUE(Store(gen, 12, blankMiddle, " Q\xE2\x80\x8D"));
    EXPECT_EQ(blankMiddle.getCMName(1), "Q");
    // A date of birth, of the 1095-B responsible individual (field 8) or of a
    // covered individual (DOB1), is a real date written YYYY-MM-DD that the
    // e-file takes, or none; it is stored without the blanks around it.
    struct Date {
        const char* item;
        bool passes;
        const char* stored;
    };
    for (const Date& c : {Date{"2010-01-02", true, "2010-01-02"}, Date{"", true, ""}, Date{" ", true, ""},
                          Date{"1905-12-31", true, "1905-12-31"}, Date{"2025-12-31", true, "2025-12-31"},
                          Date{"01/02/2010", false, "01/02/2010"}, Date{"2010/01/02", false, "2010/01/02"},
                          Date{"2-1-2010", false, "2-1-2010"}, Date{"2010-13-01", false, "2010-13-01"},
                          Date{"2010-02-30", false, "2010-02-30"}, Date{"1905-12-30", false, "1905-12-30"},
                          Date{"2026-01-01", false, "2026-01-01"}, Date{" 2010-01-02", true, "2010-01-02"},
                          Date{"\xE2\x80\x8B"
                               "2010-01-02\xC2\x85\t",
                               true, "2010-01-02"},
                          Date{"\xC2\xAD", true, ""}, Date{"2010 -01-02", false, "2010 -01-02"},
                          Date{"20100102", false, "20100102"}}) {
        SCOPED_TRACE(c.item);
        RecipientGENInfo recipient;
        EXPECT_EQ(Store(gen, 8, recipient, c.item), c.passes);
        EXPECT_EQ(recipient.getDOB(), c.stored);
        EXPECT_EQ(Store(gen, 15, recipient, c.item), c.passes);
        EXPECT_EQ(recipient.getDOB(1), c.stored);
        RecipientALEInfo employee;
        EXPECT_EQ(Store(ale, 67, employee, c.item), c.passes);
        EXPECT_EQ(employee.getDOB(1), c.stored);
    }
    // Field 7 of both tables: the SSN forms pass, the EIN form fails.
    struct Ssn {
        const char* item;
        bool passes;
    };
    for (const Ssn& c : {Ssn{"123456789", true}, Ssn{"123-45-6789", true}, Ssn{"12-3456789", false}}) {
        SCOPED_TRACE(c.item);
        RecipientGENInfo recipient;
        EXPECT_EQ(Store(ale, 7, record, c.item), c.passes);
        EXPECT_EQ(Store(gen, 7, recipient, c.item), c.passes);
        EXPECT_EQ(recipient.getSSN(), c.item);
        // A covered individual's SSN takes the same forms.
        EXPECT_EQ(Store(ale, 66, record, c.item), c.passes);
        EXPECT_EQ(Store(gen, 14, recipient, c.item), c.passes);
    }
}

// Every name the filing writes whole, the employee's, the responsible
// individual's middle name and the covered individuals', is held to its 20
// characters as filed, in a text file and a comma-separated one alike; a
// city to its 22. What is read is stored, listed or not.
TEST(EmployeeImportTablesTest, NamesAndCitiesTakeWhatTheFilingHolds)
{
    const auto ale = lw::import::AleEmployeeFields();
    const auto gen = lw::import::GenEmployeeFields();
    EXPECT_EQ(ale[63].caption, "First Name of Covered Individual1");
    EXPECT_EQ(gen[13].caption, "Last Name of CoveredIndividual1");
    const std::vector<int> aleNames = {0, 2, 63, 65}; // first, last, covered individual 1's
    const std::vector<int> genNames = {0, 1, 2, 11, 13};
    const struct {
        std::string item;
        bool taken;
    } names[] = {
        {std::string(20, 'n'), true},     {std::string(21, 'n'), false},
        {std::string(30, 'n'), false},    {"O'Abcdefghijklmnopqrs", true}, // 21 typed, filed as 20
        {" Abcdefghijklmnopqrst ", true},                                  // the blanks around it aside
    };
    for (const auto& c : names) {
        for (const bool csv : {false, true}) {
            SCOPED_TRACE("\"" + c.item + (csv ? "\" in CSV" : "\" in TXT"));
            for (const int field : aleNames) {
                RecipientALEInfo record;
                EXPECT_EQ(Store(ale, field, record, c.item, csv), c.taken) << field;
            }
            for (const int field : genNames) {
                RecipientGENInfo record;
                EXPECT_EQ(Store(gen, field, record, c.item, csv), c.taken) << field;
            }
        }
    }
    RecipientGENInfo recipient;
    EXPECT_FALSE(Store(gen, 1, recipient, std::string(30, 'm'), true));
    EXPECT_EQ(recipient.getMName(), std::string(30, 'm'));
    const struct {
        std::string item;
        bool taken;
    } cities[] = {
        {std::string(22, 'c'), true},        {std::string(23, 'c'), false},
        {std::string(25, 'c'), false},       {std::string(50, 'c'), false},
        {"Saint-Jean-sur-Richelieu", false}, {" Rancho Santa Margarita ", true},
    };
    for (const auto& c : cities) {
        SCOPED_TRACE("city \"" + c.item + "\"");
        RecipientALEInfo employee;
        EXPECT_EQ(Store(ale, 4, employee, c.item), c.taken);
        RecipientGENInfo individual;
        EXPECT_EQ(Store(gen, 4, individual, c.item), c.taken);
        EXPECT_EQ(individual.getCity(), c.item);
    }
}

// Every street cell of the four imports (an employee's, the employer's own,
// the government entity's, the issuer's) takes what every street box takes:
// 35 characters as filed and the street's own signs. An empty cell is taken
// here; the reader lists a record that needs a street without one.
TEST(EmployeeImportTablesTest, EveryStreetCellTakesWhatTheStreetBoxesTake)
{
    const struct {
        std::string item;
        bool taken;
    } streets[] = {
        {"12 North Commerce Parkway Suite 23", true},           // 34
        {"1200 North Commerce Parkway Suite 4", true},          // 35
        {"1200 North Commerce Parkway Suite 40", false},        // 36
        {"1200 North Commerce Parkway Suite 4000", false},      // 38
        {"1200 North Commerce Parkway O'Hare 4", true},         // 36 typed, 35 filed
        {"12    Main    St    Apt    4    Rear    Bldg", true}, // 44 typed, 26 filed
        {"1 Rue de l'\u00C9glise", true},
        {"1200 North Commerce Stra\u00DFe Suite 40", false}, // 35 typed, 36 filed
        {"PO Box 5, Suite #2", true},
        {"9 Prairie Road (rear)", false},
        {"12 Main -- Rear", false},
        {"12 Main St\u00A0", false},
        {"   ", false},
        {"", true},
    };
    const auto expectStreets = [&](const auto& table, int field, auto record) {
        SCOPED_TRACE(field);
        const auto& cell = table[static_cast<std::size_t>(field)];
        EXPECT_TRUE(cell.caption.starts_with("Street address")) << cell.caption;
        EXPECT_EQ(cell.kind, lw::ValueKind::Street);
        for (const auto& c : streets) {
            SCOPED_TRACE("\"" + c.item + "\"");
            EXPECT_EQ(cell.store(record, c.item, ItemContext{}), c.taken);
        }
    };
    expectStreets(lw::import::AleEmployeeFields(), 3, RecipientALEInfo());
    expectStreets(lw::import::GenEmployeeFields(), 3, RecipientGENInfo());
    for (const int field : {2, 12}) { // the employer's and the government entity's
        expectStreets(lw::import::AleEmployerFields(), field, CompanyALEInfo());
    }
    for (const int field : {2, 13}) { // the filer's and the issuer's
        expectStreets(lw::import::GenEmployerFields(), field, CompanyGENInfo());
    }
}

// Whether the Form 1095-C editor's General Information checks pass with
// one text changed on a page that passes them.
bool EmployeeEditorTakes(const std::function<void(AleGeneralTexts&)>& change)
{
    AleGeneralTexts texts;
    texts.firstName = "Ann";
    texts.lastName = "Adams";
    texts.ssn = "123-45-6789";
    texts.street = "22 Oak Lane";
    texts.city = "Columbus";
    texts.stateEntry = "Ohio-OH";
    texts.country = "US";
    texts.zip = "43004";
    texts.offers[kLine14][1] = "1E"; // January's line 15 is judged beside a code
    change(texts);
    const AleGeneralFlags flags = CheckAleGeneral(texts);
    return std::all_of(flags.begin(), flags.end(), [](unsigned char flag) { return flag != 0; });
}

// The import takes a number exactly when the editor's box takes its text.
TEST(EmployeeImportTablesTest, NumbersTakeWhatTheEditorTakes)
{
    const auto ale = lw::import::AleEmployeeFields();
    struct Box {
        const char* name;
        int field;
        std::function<void(AleGeneralTexts&, const QString&)> type;
    };
    const std::vector<Box> boxes = {
        {"line 15 January", 15, [](AleGeneralTexts& t, const QString& text) { t.offers[kLine15][1] = text; }},
        {"plan start month", 8, [](AleGeneralTexts& t, const QString& text) { t.planStartMonth = text; }},
        {"age", 9, [](AleGeneralTexts& t, const QString& text) { t.age = text; }},
    };
    for (const Box& box : boxes) {
        for (const char* text : kNumberTexts) {
            SCOPED_TRACE(std::string(box.name) + " \"" + text + "\"");
            EXPECT_EQ(ImportTakes(ale, box.field, text), EmployeeEditorTakes([&](AleGeneralTexts& t) {
                          box.type(t, QString::fromLatin1(text));
                      }));
        }
    }
}

class EmployeeImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ImportALEEmployee::payrollMode = false;
        ImportGeneralEmployee::payrollMode = false;
        lw::import::SetImportLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
    }

    void TearDown() override
    {
        lw::import::SetImportLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
        ImportTest::TearDown();
    }

    // Runs the dialog and presses `button`; a file dialog follows unless the
    // column list lacks field 0, then `then` answers the rest.
    template <class Dialog>
    void Import(Dialog& dialog, int button, const std::string& name, const std::string& bytes,
                const std::function<void(ModalScript&)>& then, const char* png = nullptr)
    {
        ModalScript script;
        const std::string path = WriteFile(name, bytes);
        script.Then([&](ModalRun& run) {
            if (png != nullptr) {
                EXPECT_TRUE(run.SavePng(PngPath("import", png)));
            }
            EXPECT_TRUE(Press(dialog, button));
            if (run.Window().isVisible()) {
                run.Window().close();
            }
        });
        script.ChooseFile(QString::fromStdString(path));
        then(script);
        dialog.DoModal();
        ExpectNoProblems(script);
    }

    void Complete(ModalScript& script, QString* text = nullptr)
    {
        ExpectMessage(script, "Import Complete", text);
    }

    // Imports `bytes` with one family's dialog through its CSV or TXT reader,
    // into an employer without employees; gives how many it then has.
    std::size_t ImportInto(bool ale, bool csv, const std::string& bytes,
                           const std::function<void(ModalScript&)>& then)
    {
        ExecOnFile(file_, "delete from recipient_C_1; delete from recipient_C_2; delete from recipient_C_3; "
                          "delete from recipient_B_1; delete from recipient_B_2; delete from recipient_B_3;");
        const std::string name = csv ? "items.csv" : "items.txt";
        if (ale) {
            SelectAle();
            ImportALEEmployee dialog;
            const auto& ids = lw::import::kAleEmployeeIds;
            Import(dialog, csv ? ids.importCsv : ids.importTxt, name, bytes, then);
            return StoredAle().size();
        }
        SelectGen();
        ImportGeneralEmployee dialog;
        const auto& ids = lw::import::kGenEmployeeIds;
        Import(dialog, csv ? ids.importCsv : ids.importTxt, name, bytes, then);
        return StoredGen().size();
    }

    // Imports two lines through the TXT reader (ImportInto), keeping the
    // error list with Continue Anyway when `listed` says one shows; gives the
    // list's lines, and how many employees were stored in `stored`.
    std::vector<QString> ListedOnImport(bool ale, const std::string& bytes, bool listed, std::size_t& stored)
    {
        std::vector<QString> lines;
        stored = ImportInto(ale, false, bytes, [&](ModalScript& s) {
            if (listed) {
                s.Then([&](ModalRun& run) {
                    lines = lw::validationMessages;
                    run.Click(lw::kContinueAnyway);
                });
            }
            Complete(s);
        });
        return lines;
    }

    // What an import says of a second line whose first name, last name or
    // street (`item` 0, 1 or 2) is `blank`, the columns being those four and
    // the SSN: the question about a line without a first name (answered No:
    // skip it), or the error list (answered Continue Anyway), and how many
    // employees are stored.
    struct Said {
        QString question;
        std::vector<QString> listed;
        std::size_t stored = 0;
    };
    Said ImportWithBlank(bool ale, bool csv, std::size_t item, const std::string& blank)
    {
        std::vector<std::string> bob = {"Bob", "Lee", "2 Elm St", "222-33-4444"};
        bob[item] = blank;
        const char d = csv ? ',' : '\t';
        const std::string bytes = std::string("Ann") + d + "Lee" + d + "1 Main" + d + "111-11-1111\n" +
                                  bob[0] + d + bob[1] + d + bob[2] + d + bob[3] + "\n";
        Said said;
        said.stored = ImportInto(ale, csv, bytes, [&](ModalScript& s) {
            if (item == 0) {
                ExpectMessage(s, "Import Error", &said.question, lw::ui::IDCANCEL); // No: skip
            } else {
                s.Then([&](ModalRun& run) {
                    said.listed = lw::validationMessages;
                    run.Click(lw::kContinueAnyway);
                });
            }
            Complete(s);
        });
        return said;
    }

    // Each blank (after the empty item, the first) in the item is asked about
    // or listed exactly as the empty item is, and leaves as many stored.
    void ExpectBlanksActAsEmpty(bool ale, bool csv, std::size_t item, const std::vector<std::string>& blanks)
    {
        Said empty;
        for (const std::string& blank : blanks) {
            SCOPED_TRACE(std::string(ale ? "ALE" : "General") + (csv ? " CSV" : " TXT") + " item " +
                         std::to_string(item) + " \"" + blank + "\"");
            const Said said = ImportWithBlank(ale, csv, item, blank);
            if (blank.empty()) {
                // The empty item itself is asked about or listed.
                EXPECT_NE(said.question.isEmpty(), item == 0);
                EXPECT_EQ(said.listed.size(), item == 0 ? 0u : 1u);
                empty = said;
            } else {
                EXPECT_EQ(said.question, empty.question);
                EXPECT_EQ(said.listed, empty.listed);
                EXPECT_EQ(said.stored, empty.stored);
            }
        }
    }

    // A validated stored employee of the employer, its countries "US" as an
    // import makes empty ones, so that a chosen line changes only its columns.
    template <class Record> static void AsImported(Record& record, int employerKey)
    {
        record.setCountry("US");
        if constexpr (std::is_same_v<Record, RecipientGENInfo>) {
            record.setSCountry("US");
        }
        record.setCompany_FK(employerKey);
        record.setValidated(true);
    }

    // The files that a test run afresh in a process of its own shares with
    // this one: this test's folder, named to the fresh run by `variable`,
    // with an import file of 2,100 employees after `firstLine`.
    struct FreshRunFiles {
        std::string company;
        std::string before;
        std::string import;
    };
    FreshRunFiles ShareWithFreshRun(const char* variable, const std::string& firstLine)
    {
        const char* given = std::getenv(variable);
        const std::filesystem::path shared = given != nullptr ? given : folder_.path();
        setenv(variable, shared.c_str(), 1);
        const FreshRunFiles files{(shared / "Acme 2025.db").string(), (shared / "before.db").string(),
                                  (shared / "large.txt").string()};
        importRecALEFacade.InsertcompImportList3({0, 3, 7});
        if (given == nullptr) {
            // The fresh run makes its own temporary folders and ends without
            // removing them: they go inside this test's folder, removed with it.
            const char* tmp = std::getenv("TMPDIR");
            tmpBefore_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
            std::filesystem::create_directory(shared / "fresh-run-tmp");
            setenv("TMPDIR", (shared / "fresh-run-tmp").c_str(), 1);
            std::ofstream out(files.import, std::ios::binary);
            out << firstLine;
            for (int i = 0; i < 2100; ++i) {
                out << "Emp" << Spelt(i) << "\tMain\t" << 300000000 + i << "\r\n";
            }
        }
        return files;
    }

    // In the fresh run: the program's exit guard, and the company file opened
    // as the program opens it (which marks it in use), kept as it was before
    // the import.
    static void OpenAsTheProgram(const FreshRunFiles& files)
    {
        lw::InstallExitGuard();
        if (!DatabaseHolder1095::companyDatabase.Init(files.company, false, true)) {
            std::_Exit(2);
        }
        std::filesystem::copy_file(files.company, files.before,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // After a fresh run ended: the company file as it was, without a journal.
    static void ExpectAsBefore(const FreshRunFiles& files)
    {
        EXPECT_FALSE(std::filesystem::exists(files.company + "-journal"));
        EXPECT_TRUE(FileBytesOf(files.company) == FileBytesOf(files.before));
    }

    // The end of the sharing: the company file, opened here again, holds no
    // employee of the import.
    void EndSharing(const char* variable, const FreshRunFiles& files)
    {
        unsetenv(variable);
        if (tmpBefore_) {
            setenv("TMPDIR", tmpBefore_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(files.company, false, true));
        EXPECT_TRUE(StoredAle().empty());
    }

    std::optional<std::string> tmpBefore_;
};

TEST_F(EmployeeImportTest, PayrollSplitsTheFirstNameOfItsOwnImportOnly)
{
    const std::string payroll = "John Q\tDOE\t12 ELM ST\tSPRINGFIELD\til\t62701\t123-45-6789\n";
    const std::vector<int> own = {0, 2, 3, 7, 9};
    importRecALEFacade.InsertcompImportList3(own);
    {
        ImportALEEmployee dialog;
        QString text;
        Import(
            dialog, lw::import::kAleEmployeeIds.payroll, "payroll.txt", payroll,
            [&](ModalScript& s) { Complete(s, &text); }, "import_ale_employee");
        EXPECT_EQ(
            text,
            "\n\t\tEmployees imported: 1 added, 0 updated, 0 left unchanged.\n"
            "\n\t\tAll imported Employees will be marked as 'NOT Validated'. \n\t\tUntil you review the "
            "Employee's data using the 'Update Employee' button. \n\t\tSome Employees may still need "
            "more information before filing.");
    }
    ASSERT_EQ(StoredAle().size(), 1u);
    RecipientALEInfo stored = recipientALEFacade.GetRecipientInfoToView(StoredAle()[0].getPK());
    EXPECT_EQ(stored.getName(), "John");
    EXPECT_EQ(stored.getMName(), "Q");
    EXPECT_EQ(stored.getState(), "Illinois-IL");
    EXPECT_EQ(stored.getCountry(), "US");
    EXPECT_FALSE(stored.getValidated());
    // The user's columns come back and are what the dialog saves.
    EXPECT_FALSE(ImportALEEmployee::payrollMode);
    EXPECT_EQ(importRecALEFacade.SelectimportComplist3(), own);

    // A 1095-B payroll run keeps the whole remainder; a long one fails.
    SelectGen();
    {
        ImportGeneralEmployee dialog;
        std::vector<QString> listed;
        QString text;
        Import(
            dialog, lw::import::kGenEmployeeIds.payroll, "payroll-b.txt",
            "MARY ANN LEE\tDOE\t1 Elm\tX\til\t62701\t111-22-3333\nJO " + std::string(23, 'x') +
                "\tDOE\t1 Elm\tX\til\t62701\t111-22-4444\n",
            [&](ModalScript& s) {
                s.Then([&](ModalRun& run) {
                    listed = lw::validationMessages;
                    run.Click(lw::kContinueAnyway);
                });
                Complete(s, &text);
            },
            "import_gen_employee");
        // The count takes the indent of the Form 1095-B text.
        EXPECT_TRUE(text.startsWith("\n\t      Employees imported: 2 added, 0 updated, 0 left unchanged.\n"
                                    "\n\t      All imported Employees will be marked"));
        EXPECT_EQ(listed, (std::vector<QString>{"JO (line 2: Middle Name of responsible individual)"}));
    }
    const auto recipients = StoredGen();
    ASSERT_EQ(recipients.size(), 2u);
    const RecipientGENInfo mary = recipientGENFacade.GetRecipientInfoToView(recipients[0].getPK());
    EXPECT_EQ(mary.getName(), "MARY");
    EXPECT_EQ(mary.getMName(), "ANN LEE");
    EXPECT_EQ(mary.getSCountry(), "US");
}

// The payroll split's 1095-C middle name is judged by the filing's rule of
// an initial: "J." and "St. John" give J and S, "3rd" gives no letter and is
// listed.
TEST_F(EmployeeImportTest, APayrollMiddleNameIsJudgedAsItsInitial)
{
    importRecALEFacade.InsertcompImportList3({0, 2, 7});
    std::vector<QString> listed;
    ImportALEEmployee dialog;
    Import(
        dialog, lw::import::kAleEmployeeIds.payroll, "payroll.txt",
        "Ann J.\tLee\t111-22-3333\nBo St. John\tLee\t111-22-4444\nCy 3rd\tLee\t111-22-5555\n",
        [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                listed = lw::validationMessages;
                run.Click(lw::kContinueAnyway);
            });
            Complete(s);
        },
        "import_ale_employee");
    EXPECT_EQ(ListedEntries(listed),
              (std::vector<std::string>{"Cy (line 3: Middle Name of employee (Initial))"}));
    const auto stored = StoredAle();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].getMName(), "J");
    EXPECT_EQ(stored[1].getMName(), "S");
    EXPECT_EQ(stored[2].getMName(), "3");
}

// A covered individual's middle name cell of either import, like a Form
// 1095-C employee's own, is stored as the initial the filing takes of it, so
// that the editor's box, the paper form and the e-file show the same letter;
// a cell whose initial the filing refuses is listed and stored as that
// initial. The 1095-B responsible individual's middle name, filed whole, is
// stored whole.
TEST_F(EmployeeImportTest, AMiddleInitialCellStoresTheInitialFiled)
{
    // First, middle, last name; then covered individuals 1 to 4 the same.
    importRecALEFacade.InsertcompImportList3({0, 1, 2, 63, 64, 65, 81, 82, 83, 99, 100, 101, 117, 118, 119});
    importRecGENFacade.InsertcompImportList2({0, 1, 2, 11, 12, 13, 29, 30, 31, 47, 48, 49, 65, 66, 67});
    const std::string line =
        "Ann\tSt. John\tLee\tKit\tSt. John\tLee\tBo\tO'Brien\tLee\tCy\tJ.\tLee\tDi\t3rd\tLee\n";
    const std::vector<std::string> initials = {"S", "O", "J", "3"};
    for (const bool ale : {true, false}) {
        SCOPED_TRACE(ale ? "ALE" : "General");
        std::vector<QString> listed;
        const std::size_t count = ImportInto(ale, false, line, [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                listed = lw::validationMessages;
                run.Click(lw::kContinueAnyway);
            });
            Complete(s);
        });
        ASSERT_EQ(count, 1u);
        // The street, a required column left out, is listed too.
        const std::string listedFor4 = std::string("Ann (line 1: Middle Name of ") +
                                       (ale ? "Covered Individual4" : "CoveredIndividual4") +
                                       ", Street address (including apartment no.))";
        EXPECT_EQ(ListedEntries(listed), std::vector<std::string>{listedFor4});
        if (ale) {
            const RecipientALEInfo stored = recipientALEFacade.GetRecipientInfoToView(StoredAle()[0].getPK());
            EXPECT_EQ(stored.getMName(), "S");
            for (int k = 1; k <= 4; ++k) {
                EXPECT_EQ(stored.getCMName(k), initials[static_cast<std::size_t>(k - 1)]) << k;
            }
        } else {
            const RecipientGENInfo stored = recipientGENFacade.GetRecipientInfoToView(StoredGen()[0].getPK());
            EXPECT_EQ(stored.getMName(), "St. John");
            for (int k = 1; k <= 4; ++k) {
                EXPECT_EQ(stored.getCMName(k), initials[static_cast<std::size_t>(k - 1)]) << k;
            }
        }
    }
}

// A payroll line replaces a chosen stored employee's first name with its
// first-name item, and so its middle name too: none when the item has no blank.
TEST_F(EmployeeImportTest, APayrollLineReplacesAChosenEmployeesMiddleName)
{
    for (const char* name : {"Ann", "Ann M"}) {
        SCOPED_TRACE(name);
        RecipientALEInfo stored;
        stored.setName("Anne");
        stored.setMName("Q");
        stored.setSSN("123-45-6789");
        AsImported(stored, aleKey_);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(stored), 1);
        ImportALEEmployee dialog;
        Import(dialog, lw::import::kAleEmployeeIds.payroll, "payroll.txt",
               std::string(name) + "\tDOE\t12 ELM ST\tSPRINGFIELD\til\t62701\t123-45-6789\n",
               [&](ModalScript& s) {
                   s.Then([](ModalRun& run) {
                       lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
                       run.Click(lw::import::kConflictOk);
                   });
                   Complete(s);
               });
        ASSERT_EQ(StoredAle().size(), 1u);
        const RecipientALEInfo now = recipientALEFacade.GetRecipientInfoToView(StoredAle()[0].getPK());
        EXPECT_EQ(now.getName(), "Ann");
        EXPECT_EQ(now.getMName(), std::string(name) == "Ann" ? "" : "M");
        EXPECT_EQ(recipientALEFacade.DeleteRecipientInfo(now), 1);
    }
}

TEST_F(EmployeeImportTest, PlainTxtAndCsvKeepTheFirstNameWhole)
{
    importRecALEFacade.InsertcompImportList3({0, 2, 7});
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv);
        ImportALEEmployee dialog;
        const std::string line = csv ? "JOHN Q,1 Main,12345678" : "JOHN Q\t1 Main\t12345678";
        Import(dialog, csv ? lw::import::kAleEmployeeIds.importCsv : lw::import::kAleEmployeeIds.importTxt,
               csv ? "plain.csv" : "plain.txt", line + std::string(csv ? "9\n" : "8\n"), [&](ModalScript& s) {
                   s.Answer(lw::kContinueAnyway); // no Street column: every line fails its check
                   Complete(s);
               });
    }
    const auto stored = StoredAle();
    ASSERT_EQ(stored.size(), 2u);
    for (const RecipientALEInfo& e : stored) {
        EXPECT_EQ(e.getName(), "JOHN Q");
        EXPECT_EQ(recipientALEFacade.GetRecipientInfoToView(e.getPK()).getMName(), "");
    }
}

// A payroll import whose file is not chosen gives back the user's columns,
// and the Import TXT after it keeps a first name of two words whole.
TEST_F(EmployeeImportTest, ACancelledPayrollImportLeavesTheColumnsAndNamesAlone)
{
    const lw::import::ImportDialogIds& ids = lw::import::kAleEmployeeIds;
    const std::vector<int> own = {0, 2, 3, 7}; // first name, last name, street, SSN
    importRecALEFacade.InsertcompImportList3(own);
    const std::string path = WriteFile("plain.txt", "Mary Ann\tLee\t1 Elm St\t123-45-6789\r\n");
    ImportALEEmployee dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_TRUE(Press(dialog, ids.payroll)); // its file dialog: dismissed
        ASSERT_TRUE(run.Window().isVisible());
        EXPECT_EQ(dialog.ColumnList(), own);
        EXPECT_EQ(dialog.GetCount(ids.selected), 4);
        EXPECT_FALSE(ImportALEEmployee::payrollMode);
        for (const int id : {ids.remove, ids.removeAll, ids.importTxt, ids.importCsv}) {
            EXPECT_TRUE(dialog.IsEnabled(id)) << id;
        }
        EXPECT_TRUE(run.SavePng(PngPath("import", "payroll_cancelled_columns_back")));
        EXPECT_TRUE(Press(dialog, ids.importTxt));
    });
    script.Dismiss();
    script.ChooseFile(QString::fromStdString(path));
    Complete(script);
    dialog.DoModal();
    ExpectNoProblems(script);
    const auto stored = StoredAle();
    ASSERT_EQ(stored.size(), 1u);
    const RecipientALEInfo mary = recipientALEFacade.GetRecipientInfoToView(stored[0].getPK());
    EXPECT_EQ(mary.getName(), "Mary Ann");
    EXPECT_EQ(mary.getMName(), "");
    EXPECT_EQ(mary.getLName(), "Lee");
    EXPECT_EQ(importRecALEFacade.SelectimportComplist3(), own);
}

TEST_F(EmployeeImportTest, TheFailingSsnLineIsNamedInTheErrorList)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    ImportALEEmployee dialog;
    std::vector<QString> listed;
    Import(dialog, lw::import::kAleEmployeeIds.importTxt, "ssn.txt",
           "Ann\t1 Main\t123456789\nBob\t2 Main\t98-7654321\nCal\t3 Main\t111-22-3333\n",
           [&](ModalScript& s) {
               s.Then([&](ModalRun& run) {
                   listed = lw::validationMessages;
                   run.Click(lw::kContinueAnyway);
               });
               Complete(s);
           });
    EXPECT_EQ(listed, (std::vector<QString>{"Bob (line 2: Social security number (SSN))"}));
    EXPECT_EQ(StoredAle().size(), 3u);
}

// A first name, last name or street of only blanks, as fixed-width exports
// pad an empty cell, is asked about or listed exactly as an empty item is, in
// both families' imports: spaces, tabs, no-break spaces, the other Unicode
// spaces, a byte-order mark alone and a mix of them.
TEST_F(EmployeeImportTest, AnItemOfOnlyBlanksIsAskedAboutOrListedAsAnEmptyOne)
{
    importRecALEFacade.InsertcompImportList3({0, 2, 3, 7});
    importRecGENFacade.InsertcompImportList2({0, 2, 3, 7});
    const std::vector<std::string> blanks = {"",
                                             "   ",
                                             "\t\t",
                                             "\xC2\xA0\xC2\xA0",
                                             " \xC2\xA0\t ",
                                             "\xE3\x80\x80",
                                             "\xE2\x80\x83\xE2\x80\xAF\xE2\x81\x9F\xE2\x80\x8B",
                                             "\xEF\xBB\xBF"};
    for (const bool ale : {true, false}) {
        for (const std::size_t item : {0u, 1u, 2u}) { // first name, last name, street
            ExpectBlanksActAsEmpty(ale, true, item, blanks);
        }
    }
}

// The error-list rows of one record joined again into its entry.
QString JoinedEntry(const std::vector<QString>& rows)
{
    QStringList parts;
    for (const QString& row : rows) {
        parts << row.trimmed();
    }
    return parts.join(QLatin1Char(' '));
}

// A first or last name made only of the other Unicode white space and
// zero-width format characters (next line, Ogham space, Mongolian vowel
// separator, zero-width non-joiner and joiner, direction marks, line and
// paragraph separators, word joiner), alone, repeated or with spaces, is as
// blank as an empty item: asked about or listed, in both families' imports
// and both readers.
TEST_F(EmployeeImportTest, NamesOfUnicodeWhiteSpaceOrZeroWidthCharactersAreBlank)
{
    importRecALEFacade.InsertcompImportList3({0, 2, 3, 7});
    importRecGENFacade.InsertcompImportList2({0, 2, 3, 7});
    // Each character alone counts as blank (ImportBlanksTest); here they are
    // all in one item, repeated and with spaces.
    const std::vector<std::string> blanks = {
        "", // the empty item, to compare with
        " \xC2\x85\xE1\x9A\x80 \xE1\xA0\x8E\xE2\x80\x8C\xE2\x80\x8D\xE2\x80\x8E \xE2\x80\x8F\xE2\x80\xA8"
        "\xE2\x80\xA9\xE2\x81\xA0 \xE2\x81\xA0\xE2\x80\x8C ",
        "\xE2\x80\x8C\xE2\x80\x8C\xE2\x80\x8C",
    };
    for (const bool ale : {true, false}) {
        for (const bool csv : {true, false}) {
            for (const std::size_t item : {0u, 1u}) { // first name, last name
                ExpectBlanksActAsEmpty(ale, csv, item, blanks);
            }
        }
    }
}

// A date of birth not written YYYY-MM-DD, as a spreadsheet writes
// "01/02/2010", or not a date the e-file takes, is listed at import with the
// text found (a character that shows nothing named by its code) and the form
// it must take, as a bad SSN is; it is stored after "Continue Anyway". None at
// all, or a date of the form, passes; the blanks around a date are not
// stored, so one of only blanks is none. Both families (the 1095-B
// responsible individual's own date and a covered individual's), both
// readers.
TEST_F(EmployeeImportTest, DatesOfBirthNotInTheFormTheFilingTakesAreListed)
{
    // First name, last name, street, SSN, then the dates of birth.
    importRecALEFacade.InsertcompImportList3({0, 2, 3, 7, 67});
    importRecGENFacade.InsertcompImportList2({0, 2, 3, 7, 8, 15});
    const std::string note = "a date of birth is written YYYY-MM-DD, such as 2010-01-02, from 1905-12-31 to "
                             "2025-12-31";
    // Other dates are checked by the field alone (EmployeeImportTablesTest).
    const struct {
        const char* date;
        bool listed;
        const char* stored;
        const char* shown; // as the error list quotes it
    } cases[] = {{"01/02/2010", true, "01/02/2010", "01/02/2010"},
                 {"1890-01-01", true, "1890-01-01", "1890-01-01"},
                 {"2010-\xE2\x80\x8B"
                  "01-02",
                  true,
                  "2010-\xE2\x80\x8B"
                  "01-02",
                  "2010-<U+200B>01-02"},
                 {"2010-01-02", false, "2010-01-02", ""},
                 {" 2010-01-02\xC2\xA0", false, "2010-01-02", ""},
                 {"\xE2\x80\x8B", false, "", ""},
                 {"", false, "", ""}};
    for (const bool ale : {true, false}) {
        for (const bool csv : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(ale ? "ALE" : "General") + (csv ? " CSV " : " TXT ") + c.date);
                const char d = csv ? ',' : '\t';
                const std::string dates = ale ? std::string(c.date) : std::string(c.date) + d + c.date;
                const std::string good = ale ? "2010-01-02" : std::string("1980-04-02") + d + "2010-01-02";
                const std::string bytes = std::string("Ann") + d + "Lee" + d + "1 Main" + d + "111-11-1111" +
                                          d + good + "\nBob" + d + "Lee" + d + "2 Elm St" + d +
                                          "222-33-4444" + d + dates + "\n";
                std::vector<QString> listed;
                ASSERT_EQ(ImportInto(ale, csv, bytes,
                                     [&](ModalScript& s) {
                                         if (c.listed) {
                                             s.Then([&](ModalRun& run) {
                                                 listed = lw::validationMessages;
                                                 run.Click(lw::kContinueAnyway);
                                             });
                                         }
                                         Complete(s);
                                     }),
                          2u);
                const std::string stored = ale ? StoredAle()[1].getDOB(1) : StoredGen()[1].getDOB(1);
                if (!ale) {
                    EXPECT_EQ(StoredGen()[1].getDOB(), c.stored);
                }
                EXPECT_EQ(stored, c.stored);
                if (!c.listed) {
                    continue;
                }
                const std::string quoted = std::string("\"") + c.shown + "\"";
                const std::string entry =
                    ale ? "Bob (line 2: DOB1 " + quoted + "; " + note + ")"
                        : "Bob (line 2: Date of birth(If SSN or other TIN is not available) " + quoted +
                              ", DOB1 " + quoted + "; " + note + ")";
                EXPECT_EQ(JoinedEntry(listed), QString::fromStdString(entry));
            }
        }
    }
}

// Every character that shows nothing and can reach an item, from the
// character data: the white space and separators, DEL and the C1 controls,
// the format characters. A C0 control stops the reading, and a tab parts the
// items of a TXT line but may stand in a CSV item.
std::vector<char32_t> BlankCharacters(bool csv)
{
    std::vector<char32_t> points;
    if (csv) {
        points.push_back(0x0009);
    }
    for (char32_t point = 0x20; point <= 0x10FFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF) {
            continue;
        }
        switch (QChar::category(point)) {
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
            points.push_back(point);
            break;
        default:
            break;
        }
    }
    return points;
}

// How an import judges the name and date cells of a line.
enum class Cell {
    First,    // the employee's first name: a line without one is asked about
    Required, // a last name, a covered individual's first or last name: listed when blank
    Middle,   // a middle name or initial: stored without the blanks around it
    Date,     // a date of birth: stored without the blanks around it
    Other,    // the street and SSN, which every line holds
};

struct CellColumn {
    int field;
    Cell cell;
};

// The name and date cells of each family: the employee's own, and those of
// the first and the last covered individual it imports.
const std::vector<CellColumn> kAleCells = {
    {0, Cell::First},  {1, Cell::Middle},     {2, Cell::Required}, {3, Cell::Other},
    {7, Cell::Other},  {63, Cell::Required},  {64, Cell::Middle},  {65, Cell::Required},
    {67, Cell::Date},  {279, Cell::Required}, {280, Cell::Middle}, {281, Cell::Required},
    {283, Cell::Date},
};
const std::vector<CellColumn> kGenCells = {
    {0, Cell::First},      {1, Cell::Middle}, {2, Cell::Required},   {3, Cell::Other},
    {7, Cell::Other},      {8, Cell::Date},   {11, Cell::Required},  {12, Cell::Middle},
    {13, Cell::Required},  {15, Cell::Date},  {317, Cell::Required}, {318, Cell::Middle},
    {319, Cell::Required}, {321, Cell::Date},
};

// What the import stores of a cell, read from the record by its field: the
// employee's names, the 1095-B responsible individual's date of birth
// (field 8), or a covered individual's names and date of birth.
template <class Record> std::string StoredCell(const Record& r, int field)
{
    constexpr bool kAle = std::is_same_v<Record, RecipientALEInfo>;
    constexpr int kFirstCovered = kAle ? 63 : 11;
    if (field < 3) {
        return field == 0 ? r.getName() : field == 1 ? r.getMName() : r.getLName();
    }
    if constexpr (!kAle) {
        if (field == 8) {
            return r.getDOB();
        }
    }
    const int k = (field - kFirstCovered) / 18 + 1;
    switch ((field - kFirstCovered) % 18) {
    case 0:
        return r.getCName(k);
    case 1:
        return r.getCMName(k);
    case 2:
        return r.getCLName(k);
    default:
        return r.getDOB(k);
    }
}

// One blank as the file holds it and as the import reads it (UTF-8).
struct Blank {
    std::string file;
    std::string read;
};

// One import file of lines that each try one blank in every name and date
// cell, and what the import must say and store of it. For each blank, made
// of the character alone, three times, or with spaces: a line whose other
// name and date cells are the blank (the required names listed, the middle
// names and dates stored as none); a line whose cells hold a real name or
// date with the blank around it (nothing listed; middle names and dates
// stored without it, the initial its letter); a line whose first name is the
// blank (asked about, skipped).
struct BlankFile {
    std::string bytes;
    std::vector<int> asked;                                   // the lines asked about
    std::vector<std::string> listed;                          // the entries, in line order
    std::map<std::string, std::map<int, std::string>> stored; // by SSN: each cell's stored text
};

template <class Record>
BlankFile MakeBlankFile(const std::vector<CellColumn>& cells, const std::vector<Blank>& blanks,
                        char delimiter, const std::string& start)
{
    BlankFile made;
    made.bytes = start;
    int line = 0;
    const auto add = [&](const std::vector<std::string>& items) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            made.bytes += (k == 0 ? "" : std::string(1, delimiter)) + items[k];
        }
        made.bytes += "\r\n";
        return ++line;
    };
    const auto ssn = [](int n) {
        const std::string digits = std::to_string(100000000 + n);
        return digits.substr(0, 3) + "-" + digits.substr(3, 2) + "-" + digits.substr(5);
    };
    std::vector<std::string> captions;
    for (const CellColumn& column : cells) {
        captions.push_back(
            std::is_same_v<Record, RecipientALEInfo>
                ? lw::import::AleEmployeeFields()[static_cast<std::size_t>(column.field)].caption
                : lw::import::GenEmployeeFields()[static_cast<std::size_t>(column.field)].caption);
    }
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        const std::string pattern[] = {"%", "%%%", " % % "};
        const auto form = [&](bool file) {
            std::string text;
            for (const char c : pattern[i % 3]) {
                text += c == '%' ? (file ? blanks[i].file : blanks[i].read) : std::string(1, c);
            }
            return text;
        };
        const std::string inFile = form(true);
        const std::string read = form(false);
        const std::string name = "Ann" + Spelt(i);
        // The cells of only blanks.
        std::vector<std::string> items;
        std::map<int, std::string> expected;
        std::string failed;
        const std::string number = ssn(line + 1);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const CellColumn& column = cells[c];
            switch (column.cell) {
            case Cell::First:
                items.push_back(name);
                expected[column.field] = name;
                break;
            case Cell::Other:
                items.push_back(column.field == 7 ? number : "1 Main");
                break;
            case Cell::Required:
                items.push_back(inFile);
                expected[column.field] = read;
                failed += (failed.empty() ? "" : ", ") + captions[c];
                break;
            case Cell::Middle:
            case Cell::Date:
                items.push_back(inFile);
                expected[column.field] = "";
                break;
            }
        }
        const int blankLine = add(items);
        made.listed.push_back(name + " (line " + std::to_string(blankLine) + ": " + failed + ")");
        made.stored[number] = expected;
        // Real names and dates with the blank around them.
        items.clear();
        expected.clear();
        const std::string around = ssn(line + 1);
        const auto wrap = [&](const char* text, bool file) {
            return (file ? inFile : read) + text + (file ? inFile : read);
        };
        for (const CellColumn& column : cells) {
            switch (column.cell) {
            case Cell::First:
                items.push_back(wrap("Bo", true));
                expected[column.field] = wrap("Bo", false);
                break;
            case Cell::Other:
                items.push_back(column.field == 7 ? around : "1 Main");
                break;
            case Cell::Required:
                items.push_back(wrap("Lee", true));
                expected[column.field] = wrap("Lee", false);
                break;
            case Cell::Middle:
                items.push_back(wrap("Q", true));
                expected[column.field] = "Q";
                break;
            case Cell::Date:
                items.push_back(wrap("2010-01-02", true));
                expected[column.field] = "2010-01-02";
                break;
            }
        }
        add(items);
        made.stored[around] = expected;
        // A first name of only blanks.
        items.clear();
        for (const CellColumn& column : cells) {
            switch (column.cell) {
            case Cell::First:
                items.push_back(inFile);
                break;
            case Cell::Other:
                items.push_back(column.field == 7 ? ssn(line + 1) : "1 Main");
                break;
            case Cell::Required:
                items.push_back("Kid");
                break;
            case Cell::Middle:
                items.push_back("Q");
                break;
            case Cell::Date:
                items.push_back("2010-01-02");
                break;
            }
        }
        made.asked.push_back(add(items));
    }
    return made;
}

// A text as the store keeps it: one of two bytes or more that ends in a
// space loses the white space at its end.
std::string AsStored(std::string text)
{
    if (text.size() >= 2 && text.back() == ' ') {
        while (!text.empty() && std::string_view(" \t\n\r\v\f").find(text.back()) != std::string_view::npos) {
            text.pop_back();
        }
    }
    return text;
}

// Every character that shows nothing, alone, three times or with spaces, in
// every name and date cell of both families, through both readers, in UTF-8
// files with and without a byte-order mark and as the bytes of a Windows-1252
// file: a first name of only blanks is asked about, any other required name
// of only blanks is listed as an empty one is (a covered individual's too),
// a middle name or date of birth of only blanks is stored as none; a real
// name or date with blanks around it is never listed for them, its initial
// is its letter and its date is stored clean. The end message counts what
// was stored.
TEST_F(EmployeeImportTest, EveryNameAndDateCellTakesOneBlankRule)
{
    std::vector<int> aleColumns;
    std::vector<int> genColumns;
    for (const CellColumn& column : kAleCells) {
        aleColumns.push_back(column.field);
    }
    for (const CellColumn& column : kGenCells) {
        genColumns.push_back(column.field);
    }
    importRecALEFacade.InsertcompImportList3(aleColumns);
    importRecGENFacade.InsertcompImportList2(genColumns);
    // The bytes of a Windows-1252 file that read as characters that show
    // nothing: DEL, the five it leaves undefined (C1 controls), the no-break
    // space and the soft hyphen.
    const std::vector<Blank> windows1252 = {{"\x7F", "\x7F"},     {"\x81", "\xC2\x81"}, {"\x8D", "\xC2\x8D"},
                                            {"\x8F", "\xC2\x8F"}, {"\x90", "\xC2\x90"}, {"\x9D", "\xC2\x9D"},
                                            {"\xA0", "\xC2\xA0"}, {"\xAD", "\xC2\xAD"}};
    for (const bool ale : {true, false}) {
        for (const bool csv : {true, false}) {
            std::vector<Blank> unicode;
            for (const char32_t point : BlankCharacters(csv)) {
                // Not through QString, which takes a lone U+FEFF for a byte-order mark.
                const std::string text = lw::WideToUtf8(std::wstring(1, static_cast<wchar_t>(point)));
                unicode.push_back({text, text});
            }
            const struct {
                const char* name;
                const std::vector<Blank>& blanks;
                const char* start;
            } encodings[] = {{"UTF-8", unicode, ""},
                             {"UTF-8 with a byte-order mark", unicode, "\xEF\xBB\xBF"},
                             {"Windows-1252", windows1252, ""}};
            for (const auto& encoding : encodings) {
                SCOPED_TRACE(std::string(ale ? "ALE" : "General") + (csv ? " CSV " : " TXT ") +
                             encoding.name);
                const char d = csv ? ',' : '\t';
                const BlankFile file =
                    ale ? MakeBlankFile<RecipientALEInfo>(kAleCells, encoding.blanks, d, encoding.start)
                        : MakeBlankFile<RecipientGENInfo>(kGenCells, encoding.blanks, d, encoding.start);
                std::vector<int> questions; // the lines asked about
                std::vector<QString> listed;
                QString end;
                const std::size_t count = ImportInto(ale, csv, file.bytes, [&](ModalScript& s) {
                    for (std::size_t i = 0; i < file.asked.size(); ++i) {
                        s.Then([&](ModalRun& run) {
                            EXPECT_EQ(run.Caption().toStdString(), "Import Error")
                                << lw::errorText.toStdString();
                            const QString text = lw::errorText;
                            const qsizetype at = text.indexOf(QStringLiteral("on line ")) + 8;
                            questions.push_back(text.mid(at, text.indexOf(u'.', at) - at).toInt());
                            run.Click(lw::ui::IDCANCEL); // No: skip the line
                        });
                    }
                    s.Then([&](ModalRun& run) {
                        listed = lw::validationMessages;
                        run.Click(lw::kContinueAnyway);
                    });
                    Complete(s, &end);
                });
                std::vector<int> notAsked;
                std::set_difference(file.asked.begin(), file.asked.end(), questions.begin(), questions.end(),
                                    std::back_inserter(notAsked));
                EXPECT_TRUE(notAsked.empty())
                    << "not asked: line " << notAsked.front() << " and " << notAsked.size() - 1 << " more";
                EXPECT_EQ(questions.size(), file.asked.size());
                EXPECT_EQ(ListedEntries(listed), file.listed);
                EXPECT_EQ(count, file.stored.size());
                EXPECT_NE(
                    end.indexOf(QStringLiteral("Employees imported: %1 added, 0 updated, 0 left unchanged.")
                                    .arg(count)),
                    -1)
                    << end.toStdString();
                std::vector<std::string> wrong;
                const auto compare = [&](const auto& records) {
                    for (const auto& record : records) {
                        const auto at = file.stored.find(record.getSSN());
                        if (at == file.stored.end()) {
                            wrong.push_back("unexpected " + record.getSSN());
                            continue;
                        }
                        for (const auto& [field, text] : at->second) {
                            if (StoredCell(record, field) != AsStored(text)) {
                                wrong.push_back(record.getSSN() + " field " + std::to_string(field) + ": \"" +
                                                StoredCell(record, field) + "\", not \"" + text + "\"");
                            }
                        }
                    }
                };
                if (ale) {
                    compare(StoredAle());
                } else {
                    compare(StoredGen());
                }
                EXPECT_TRUE(wrong.empty())
                    << wrong.size() << " cells stored otherwise, the first: " << wrong.front();
            }
        }
    }
}

// A city, ZIP code or country of only blanks is listed as a name of only
// blanks is, by its caption; a format or control character inside a name,
// middle name, street, city, ZIP code or country is listed with the item
// quoted and the character named by its code, as the editors refuse it typed,
// and so is an SSN the check fails for such a character. Blanks around a
// value are no fault. Every item is stored as read. Both families, both
// readers, employees and covered individuals.
TEST_F(EmployeeImportTest, HiddenCharactersInsideAndCellsOfOnlyBlanksAreListedWithTheirCode)
{
    // First name, last name, street, city, ZIP, SSN, country and covered
    // individual 1's last name; the 1095-B file adds the middle name.
    const std::vector<int> aleColumns = {0, 2, 3, 4, 6, 7, 297, 65};
    const std::vector<int> genColumns = {0, 2, 3, 4, 6, 7, 335, 13, 1};
    importRecALEFacade.InsertcompImportList3(aleColumns);
    importRecGENFacade.InsertcompImportList2(genColumns);
    const std::vector<std::string> good = {"Bob",         "Lee", "2 Elm St", "Akron", "44308",
                                           "222-33-4444", "US",  "Kid",      "Q"};
    const struct {
        std::size_t item; // position in the line
        const char* text;
        const char* shown; // as the list quotes it; none for a caption alone, "-" when not listed
    } cases[] = {
        {1, "Le\u200Be", "Le<U+200B>e"},
        {1, "Le\u00ADe", "Le<U+00AD>e"},
        {1, "Le\u0081e", "Le<U+0081>e"},
        {2, "2 Elm\u2060 St", "2 Elm<U+2060> St"},
        {3, "Ak\u200Bron", "Ak<U+200B>ron"},
        {3, "\u200B\u00A0", nullptr},
        {3, "\u200BAkron\u00A0", "-"},
        {3, "New\u00A0York", "-"},
        {4, "443\uFEFF08", "443<U+FEFF>08"},
        {4, "\u00A0\u3000", nullptr},
        {5, "222-33-4444\u200B", "222-33-4444<U+200B>"},
        {6, "\u2060", nullptr},
        {6, "U\u200BS", "U<U+200B>S"},
        {7, "Ki\u200Bd", "Ki<U+200B>d"},
        {8, "Q\u200BR", "Q<U+200B>R"},
        // Fillers show as blanks, or as whatever a font makes of them.
        {1, "Le\u3164e", "Le<U+3164>e"},
        {2, "2 Elm\uE000 St", "2 Elm<U+E000> St"},
        {3, "Ak\u2800ron", "Ak<U+2800>ron"},
        {7, "Ki\u115Fd", "Ki<U+115F>d"},
        {8, "Q\uFFA0R", "Q<U+FFA0>R"},
    };
    for (const bool ale : {true, false}) {
        const std::vector<int>& columns = ale ? aleColumns : genColumns;
        for (const bool csv : {true, false}) {
            for (const auto& c : cases) {
                if (c.item >= columns.size()) {
                    continue;
                }
                SCOPED_TRACE(std::string(ale ? "ALE" : "General") + (csv ? " CSV " : " TXT ") +
                             lw::ShownText(c.text));
                const char d = csv ? ',' : '\t';
                std::string bytes = "Ann";
                std::string line = "Bob";
                for (std::size_t k = 1; k < columns.size(); ++k) {
                    bytes += d + (k == 5 ? std::string("111-11-1111") : good[k]);
                    line += d + (k == c.item ? std::string(c.text) : good[k]);
                }
                bytes += "\n" + line + "\n";
                const bool listedExpected = c.shown == nullptr || std::string(c.shown) != "-";
                std::vector<QString> listed;
                ASSERT_EQ(ImportInto(ale, csv, bytes,
                                     [&](ModalScript& s) {
                                         if (listedExpected) {
                                             s.Then([&](ModalRun& run) {
                                                 listed = lw::validationMessages;
                                                 run.Click(lw::kContinueAnyway);
                                             });
                                         }
                                         Complete(s);
                                     }),
                          2u);
                const int field = columns[c.item];
                const std::string caption =
                    ale ? lw::import::AleEmployeeFields()[static_cast<std::size_t>(field)].caption
                        : lw::import::GenEmployeeFields()[static_cast<std::size_t>(field)].caption;
                if (listedExpected) {
                    const std::string quoted = c.shown == nullptr ? "" : std::string(" \"") + c.shown + "\"";
                    EXPECT_EQ(JoinedEntry(listed).toStdString(), "Bob (line 2: " + caption + quoted + ")");
                }
                const auto stored = [&](const auto& e) {
                    const std::string cells[] = {e.getName(),    e.getLName(),   e.getStreet(),
                                                 e.getCity(),    e.getZip(),     e.getSSN(),
                                                 e.getCountry(), e.getCLName(1), e.getMName()};
                    EXPECT_EQ(cells[c.item], AsStored(c.text));
                };
                if (ale) {
                    stored(StoredAle()[1]);
                } else {
                    stored(StoredGen()[1]);
                }
            }
        }
    }
}

// A state cell is judged as the filing reads it, in both employee imports:
// for an address in the US one that names no state of the list is listed
// (U+202E before "MN" reads "NM"), for one outside it one the filing's
// province does not take. Every cell is stored as read.
TEST_F(EmployeeImportTest, AStateCellTheFilingCannotTakeIsListed)
{
    const struct {
        const char* state;
        bool foreign;
        const char* listed;           // the end of the list's entry; nullptr when not listed
        const char* stored = nullptr; // the entry stored for a state taken in the US
    } cases[] = {
        {"\u202EMN", false, "is not a state of the list"},
        {"\u200FMN", false, "is not a state of the list"},
        {"\u00ADMN", false, "is not a state of the list"},
        {"Oregano", false, "is not a state of the list"},
        {"XX", false, "is not a state of the list"},
        {"N-Y", false, "is not a state of the list"},
        {" mn ", false, nullptr, "Minnesota-MN"},
        {"Minnesota", false, nullptr, "Minnesota-MN"},
        {"mn", false, nullptr, "Minnesota-MN"},
        // An APO or FPO address, and a code written with periods: stored as
        // the entry the state box shows and the e-file files.
        {"AE", false, nullptr, "Armed Forces Europe-AE"},
        {"AP", false, nullptr, "Armed Forces Pacific-AP"},
        {"N.Y.", false, nullptr, "New York-NY"},
        {"\u202EMN", true, "is not a province the IRS filing takes"},
        {"#1", true, "is not a province the IRS filing takes"},
        {"Oregano", true, nullptr},
        {"B.C.", true, nullptr},
    };
    for (const bool ale : {true, false}) {
        // First name, last name, street, state, SSN and "Address not in U.S.".
        const std::vector<int> columns = {0, 2, 3, 5, 7, ale ? 298 : 336};
        if (ale) {
            importRecALEFacade.InsertcompImportList3(columns);
        } else {
            importRecGENFacade.InsertcompImportList2(columns);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ale ? "ALE " : "General ") + lw::ShownText(c.state) +
                         (c.foreign ? " outside the US" : ""));
            // A first line of plain values, so that the line judged is never
            // taken for headings.
            const std::string line =
                std::string("Ann\tLee\t1 Elm St\tOH\t111-22-3333\t0\nBob\tLee\t2 Elm St\t") + c.state +
                "\t222-33-4444\t" + (c.foreign ? "1" : "0") + "\n";
            std::size_t stored = 0;
            const std::vector<QString> listed = ListedOnImport(ale, line, c.listed != nullptr, stored);
            ASSERT_EQ(stored, 2u);
            if (c.listed != nullptr) {
                const std::string entry = JoinedEntry(listed).toStdString();
                EXPECT_NE(entry.find(c.listed), std::string::npos) << entry;
            }
            const std::string state = ale ? StoredAle()[1].getState() : StoredGen()[1].getState();
            if (c.foreign) {
                EXPECT_EQ(state, c.state);
            } else if (c.listed != nullptr) {
                EXPECT_NE(state, "Minnesota-MN"); // never the state it does not show
            } else if (c.stored != nullptr) {
                EXPECT_EQ(state, c.stored);
            }
        }
    }
}

// A ZIP cell of an address in the US is a ZIP code by the one rule of a ZIP,
// the filing's, or it is listed: never found only at the e-file. Abroad it
// is a postal code the filing takes. Each is stored as read.
TEST_F(EmployeeImportTest, AZipCellTheFilingCannotTakeIsListed)
{
    const struct {
        const char* zip;
        bool foreign;
        bool listed;
    } cases[] = {
        {"9740", false, true},        {"ABCDE", false, true},     {"J3B 1A1", false, true},
        {"97401-", false, true},      {"974011234", false, true}, {"97401", false, false},
        {"97401-1234", false, false}, {"J3B 1A1", true, false},   {"", false, false},
    };
    for (const bool ale : {true, false}) {
        // First name, last name, street, state, ZIP, SSN and "Address not in U.S.".
        const std::vector<int> columns = {0, 2, 3, 5, 6, 7, ale ? 298 : 336};
        if (ale) {
            importRecALEFacade.InsertcompImportList3(columns);
        } else {
            importRecGENFacade.InsertcompImportList2(columns);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ale ? "ALE " : "General ") + c.zip +
                         (c.foreign ? " outside the US" : ""));
            const std::string line =
                std::string("Ann\tLee\t1 Elm St\tOH\t43004\t111-22-3333\t0\nBob\tLee\t2 Elm St\t") +
                (c.foreign ? "Quebec" : "OR") + "\t" + c.zip + "\t222-33-4444\t" + (c.foreign ? "1" : "0") +
                "\n";
            std::size_t stored = 0;
            const std::vector<QString> listed = ListedOnImport(ale, line, c.listed, stored);
            ASSERT_EQ(stored, 2u);
            if (c.listed) {
                const std::string entry = JoinedEntry(listed).toStdString();
                EXPECT_NE(entry.find(std::string("ZIP or foreign postal code \"") + c.zip), std::string::npos)
                    << entry;
            }
            EXPECT_EQ(ale ? StoredAle()[1].getZip() : StoredGen()[1].getZip(), c.zip);
        }
    }
}

// A cell typed over two lines, as a spreadsheet writes an address in a quoted
// item, is imported as one line, its lines joined by a space, and so is one
// holding a line or paragraph separator or NEL inside: the printed form and
// the filing then show the same text. Nothing is listed for it.
TEST_F(EmployeeImportTest, ACellTypedOverTwoLinesIsImportedAsOneLine)
{
    importRecALEFacade.InsertcompImportList3({0, 2, 3, 4});
    importRecGENFacade.InsertcompImportList2({0, 2, 3, 4});
    for (const bool ale : {true, false}) {
        for (const bool csv : {true, false}) {
            SCOPED_TRACE(std::string(ale ? "ALE" : "General") + (csv ? " CSV" : " TXT"));
            const std::string d = csv ? "," : "\t";
            const std::string bytes = "Bob" + d + "Lee" + d + "\"22 Oak Lane \r\nApt 4\"" + d +
                                      "Ak\u2028ron\r\n"
                                      "Cy" +
                                      d + "Le\u0085e" + d + "\"1 Elm St\n\nRear\"" + d + "Akron\u2029\r\n";
            ASSERT_EQ(ImportInto(ale, csv, bytes, [&](ModalScript& s) { Complete(s); }), 2u);
            const auto check = [](const auto& stored) {
                ASSERT_EQ(stored.size(), 2u);
                EXPECT_EQ(stored[0].getStreet(), "22 Oak Lane Apt 4");
                EXPECT_EQ(stored[0].getCity(), "Ak ron");
                EXPECT_EQ(stored[1].getLName(), "Le e");
                EXPECT_EQ(stored[1].getStreet(), "1 Elm St Rear");
                EXPECT_EQ(stored[1].getCity(), "Akron\u2029"); // blanks around a value stay as read
            };
            if (ale) {
                check(StoredAle());
            } else {
                check(StoredGen());
            }
        }
    }
}

// A number the employee editor would not take is listed with its line, its
// field and the text found before anything is stored, and is stored as the
// invalid code; blanks around a number are not part of it. With a check-box
// column its faults join the same entries.
TEST_F(EmployeeImportTest, NumbersTheEditorWouldNotTakeAreListedWithTheTextFound)
{
    struct Case {
        const char* name;
        bool csv;
        std::string bytes;
        std::vector<int> columns;
        std::vector<QString> listed;
    };
    // Columns: first name, last name, street, SSN, plan start month, line 15
    // for all 12 months and for January, and in the second case the
    // self-insured check box.
    const std::vector<int> plain = {0, 2, 3, 7, 8, 11, 15};
    std::vector<int> flagged = plain;
    flagged.push_back(62);
    const std::vector<Case> cases = {
        {"CSV without a check-box column",
         true,
         "Ann,Lee,1 Main,123-45-6781,1,\"$95.00\",\r\n"
         "Bob,Day,2 Main,123-45-6782,1,,\"1 200,00\"\r\n"
         "Cal,Fox,3 Main,123-45-6783,13,95.00,\r\n"
         "Dee,Gay,4 Main,123-45-6784,01,\" 95.00\",\r\n"
         "Eve,Hay,5 Main,123-45-6785,,\"1,200.00\",\"1.200,00\"\r\n",
         plain,
         {"Ann (line 1: Employee Required Contribution 12M \"$95.00\";",
          "      an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00)",
          "Bob (line 2: Employee Required Contribution Jan \"1 200,00\";",
          "      an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00)",
          "Cal (line 3: Plan Start Month(Enter 2-digit number): \"13\";",
          "      a plan start month is a number from 0 to 12)",
          "Eve (line 5: Employee Required Contribution Jan \"1.200,00\";",
          "      an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00)"}},
        {"TXT with a check-box column",
         false,
         "Ann\tLee\t1 Main\t123-45-6781\t1\t$95.00\t\t1\n"
         "Bob\tDay\t2 Main\t123-45-6782\t1\t\t1 200,00\t0\n"
         "Cal\tFox\t3 Main\t123-45-6783\t13\t95.00\t\t1\n"
         "Dee\tGay\t4 Main\t123-45-6784\t01\t 95.00\t\t\n"
         "Eve\tHay\t5 Main\t123-45-6785\t\t1,200.00\t1.200,00\tmaybe\n",
         flagged,
         {"Ann (line 1: Employee Required Contribution 12M \"$95.00\";",
          "      an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00)",
          "Bob (line 2: Employee Required Contribution Jan \"1 200,00\";",
          "      an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00)",
          "Cal (line 3: Plan Start Month(Enter 2-digit number): \"13\";",
          "      a plan start month is a number from 0 to 12)",
          "Eve (line 5: Employee Required Contribution Jan \"1.200,00\",",
          "      Is Employee Provided Self Insured Coverage;",
          "      an employee share is digits such as 95 or 1,250.00, without $, at most 3,500.00;",
          "      a check box takes 1/0, Y/N, Yes/No, True/False or X/blank)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        importRecALEFacade.InsertcompImportList3(c.columns);
        std::vector<QString> listed;
        {
            ImportALEEmployee dialog;
            Import(dialog,
                   c.csv ? lw::import::kAleEmployeeIds.importCsv : lw::import::kAleEmployeeIds.importTxt,
                   c.csv ? "payroll.csv" : "payroll.txt", c.bytes, [&](ModalScript& s) {
                       s.Then([&](ModalRun& run) {
                           listed = lw::validationMessages;
                           EXPECT_TRUE(StoredAle().empty()); // nothing is stored before the list
                           run.Click(lw::kContinueAnyway);
                       });
                       Complete(s);
                   });
        }
        EXPECT_EQ(listed, c.listed);
        struct Stored {
            int startMonth;
            int share12;
            int shareJan;
        };
        const std::map<std::string, Stored> expected = {
            {"Ann", {1, -2, -1}},   {"Bob", {1, -1, -2}},      {"Cal", {-2, 9500, -1}},
            {"Dee", {1, 9500, -1}}, {"Eve", {-1, 120000, -2}},
        };
        const auto stored = StoredAle();
        ASSERT_EQ(stored.size(), expected.size());
        for (const RecipientALEInfo& entry : stored) {
            const RecipientALEInfo e = recipientALEFacade.GetRecipientInfoToView(entry.getPK());
            SCOPED_TRACE(e.getName());
            const Stored& want = expected.at(e.getName());
            EXPECT_EQ(e.getStartMonth(), want.startMonth);
            EXPECT_EQ(e.getEmpShare(0), want.share12);
            EXPECT_EQ(e.getEmpShare(1), want.shareJan);
            EXPECT_FALSE(e.getValidated());
            EXPECT_EQ(recipientALEFacade.DeleteRecipientInfo(e), 1);
        }
    }
}

TEST_F(EmployeeImportTest, AChosenConflictReplacesOnlyTheChosenColumns)
{
    // A stored employee with lines 14 to 16, covered individuals and a city.
    RecipientALEInfo kept;
    kept.setName("Ann");
    kept.setLName("Lee");
    kept.setSSN("123-45-6789");
    kept.setStreet("1 Old Rd");
    kept.setCity("Dayton");
    kept.setState("Ohio-OH");
    kept.setOffCov(0, "1E");
    kept.setJanEmpShare(5000);
    kept.setSection(3, "2C");
    kept.setCName1("Kid");
    kept.setCovered(0, 1, true);
    kept.setCompany_FK(aleKey_);
    kept.setValidated(true);
    ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(kept), 1);
    const int key = StoredAle().at(0).getPK();
    // An address refresh: name, street, city, state, ZIP and SSN.
    importRecALEFacade.InsertcompImportList3({0, 3, 4, 5, 6, 7});
    ImportALEEmployee dialog;
    std::vector<QString> rows;
    Import(dialog, lw::import::kAleEmployeeIds.importCsv, "address.csv",
           "Ann,\"9 Oak St, Apt 4\",Columbus,oh,43004,123456789\r\n", [&](ModalScript& s) {
               s.Then([&](ModalRun& run) {
                   rows.push_back(run.Target()->GetItemText(lw::import::kConflictList, 0));
                   EXPECT_TRUE(run.SavePng(PngPath("import", "conflict_stored_and_file")));
                   lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
                   run.Click(lw::import::kConflictOk);
               });
               Complete(s);
           });
    EXPECT_EQ(rows, (std::vector<QString>{"Ann Lee, SSN ***-**-6789   <--   line 1: Ann"}));
    ASSERT_EQ(StoredAle().size(), 1u);
    const RecipientALEInfo now = recipientALEFacade.GetRecipientInfoToView(key);
    // The chosen columns come from the file.
    EXPECT_EQ(now.getName(), "Ann");
    EXPECT_EQ(now.getStreet(), "9 Oak St, Apt 4");
    EXPECT_EQ(now.getCity(), "Columbus");
    EXPECT_EQ(now.getState(), "Ohio-OH");
    EXPECT_EQ(now.getZip(), "43004");
    EXPECT_EQ(now.getSSN(), "123456789");
    // Everything else stays as stored; the record waits for review.
    EXPECT_EQ(now.getLName(), "Lee");
    EXPECT_EQ(now.getAllOffCov(), "1E");
    EXPECT_EQ(now.getJanEmpShare(), 5000);
    EXPECT_EQ(now.getSection(3), "2C");
    EXPECT_EQ(now.getCName1(), "Kid");
    EXPECT_TRUE(now.getCovered(0, 1));
    EXPECT_EQ(now.getCompany_FK(), aleKey_);
    EXPECT_FALSE(now.getValidated());
}

TEST_F(EmployeeImportTest, AChosenRecipientConflictKeepsWhatTheFileDoesNotHold)
{
    SelectGen();
    RecipientGENInfo kept;
    kept.setName("Ann");
    kept.setLName("Lee");
    kept.setSSN("123-45-6789");
    kept.setStreet("1 Old Rd");
    kept.setCity("Dayton");
    kept.setPolicyOrigin("B");
    kept.setCName1("Kid");
    kept.setCovered(0, 1, true);
    kept.setCompany_FK(genKey_);
    ASSERT_GE(recipientGENFacade.AddRecipientGENInfo(kept), 0);
    const int key = StoredGen().at(0).getPK();
    importRecGENFacade.InsertcompImportList2({0, 3, 7});
    ImportGeneralEmployee dialog;
    Import(dialog, lw::import::kGenEmployeeIds.importCsv, "recipients.csv",
           "Ann,\"9 Oak St, Apt 4\",123-45-6789\n", [&](ModalScript& s) {
               s.Then([](ModalRun& run) {
                   EXPECT_EQ(run.Target()->GetItemText(lw::import::kConflictList, 0),
                             "Ann Lee, SSN ***-**-6789   <--   line 1: Ann");
                   lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
                   run.Click(lw::import::kConflictOk);
               });
               Complete(s);
           });
    ASSERT_EQ(StoredGen().size(), 1u);
    const RecipientGENInfo now = recipientGENFacade.GetRecipientInfoToView(key);
    EXPECT_EQ(now.getStreet(), "9 Oak St, Apt 4");
    EXPECT_EQ(now.getLName(), "Lee");
    EXPECT_EQ(now.getCity(), "Dayton");
    EXPECT_EQ(now.getPolicyOrigin(), "B");
    EXPECT_EQ(now.getCName1(), "Kid");
    EXPECT_TRUE(now.getCovered(0, 1));
    EXPECT_FALSE(now.getValidated());
}

// The chosen conflicts of a file whose lines name the stored employees out of
// their stored order each take their own line's columns onto their own whole
// stored record; the conflict left out stays as it was.
TEST_F(EmployeeImportTest, ChosenConflictsOutOfStoredOrderUpdateEachTheirOwnEmployee)
{
    // Lines name the stored employees 3, 1, 0 and 2; rows 0, 2 and 3 are chosen.
    const std::vector<int> lineKeys{3, 1, 0, 2};
    const auto check = [&](auto stored, auto read, auto add, auto& dialog, int button, int employerKey,
                           const std::vector<std::string>& ssns) {
        using Record = decltype(stored);
        std::vector<Record> before;
        for (std::size_t i = 0; i < ssns.size(); ++i) {
            Record record;
            record.setName("Stored" + std::to_string(i));
            record.setLName("Lee" + std::to_string(i));
            record.setSSN(ssns[i]);
            record.setStreet(std::to_string(i) + " Elm St");
            record.setCity("Town" + std::to_string(i));
            record.setCName1("Kid" + std::to_string(i));
            record.setCovered(static_cast<int>(i), 1, true);
            AsImported(record, employerKey);
            ASSERT_EQ(add(record), 1);
            before.push_back(read(static_cast<int>(i)));
            ASSERT_EQ(before.back().getPK(), static_cast<int>(i));
        }
        std::string file;
        for (const int key : lineKeys) {
            file += "New" + std::string(1, static_cast<char>('a' + key)) + "," + std::to_string(key) +
                    " Oak St,City" + std::string(1, static_cast<char>('a' + key)) + "," +
                    ssns[static_cast<std::size_t>(key)] + "\n";
        }
        Import(dialog, button, "again.csv", file, [&](ModalScript& s) {
            s.Then([](ModalRun& run) {
                lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0, 2, 3});
                run.Click(lw::import::kConflictOk);
            });
            Complete(s);
        });
        for (std::size_t row = 0; row < lineKeys.size(); ++row) {
            const int key = lineKeys[row];
            SCOPED_TRACE(key);
            Record expected = before[static_cast<std::size_t>(key)];
            if (row != 1) {
                expected.setName("New" + std::string(1, static_cast<char>('a' + key)));
                expected.setStreet(std::to_string(key) + " Oak St");
                expected.setCity("City" + std::string(1, static_cast<char>('a' + key)));
                expected.setValidated(false);
            }
            EXPECT_TRUE(read(key) == expected);
        }
    };
    importRecALEFacade.InsertcompImportList3({0, 3, 4, 7});
    ImportALEEmployee ale;
    check(
        RecipientALEInfo(), [](int key) { return recipientALEFacade.GetRecipientInfoToView(key); },
        [](const RecipientALEInfo& r) { return recipientALEFacade.AddRecipientALEInfo(r); }, ale,
        lw::import::kAleEmployeeIds.importCsv, aleKey_, {"111111111", "222222222", "333333333", "444444444"});
    SelectGen();
    importRecGENFacade.InsertcompImportList2({0, 3, 4, 7});
    ImportGeneralEmployee gen;
    check(
        RecipientGENInfo(), [](int key) { return recipientGENFacade.GetRecipientInfoToView(key); },
        [](const RecipientGENInfo& r) { return recipientGENFacade.AddRecipientGENInfo(r); }, gen,
        lw::import::kGenEmployeeIds.importCsv, genKey_,
        {"111-11-1111", "222-22-2222", "333-33-3333", "444-44-4444"});
}

// A chosen line rewrites of its stored employee's covered individuals only
// the columns the file holds; an employee whose covered individuals' row is
// missing (older editions did not always write it) gets one, holding what the
// line gives and otherwise what the missing row read.
TEST_F(EmployeeImportTest, AChosenConflictRewritesOnlyTheCoveredColumnsTheFileHolds)
{
    const auto check = [&](auto stored, auto read, auto add, auto& dialog, int button, int employerKey,
                           const char* coveredTable, const char* link) {
        using Record = decltype(stored);
        std::vector<Record> before;
        for (const char* ssn : {"111111111", "222222222"}) {
            Record record;
            record.setName("Stored");
            record.setSSN(ssn);
            record.setCName1("Kid");
            record.setCLName1("Lee");
            record.setSSN(1, "123-45-6789");
            record.setCovered(0, 1, true);
            record.setCovered(1, 1, true);
            record.setCName2("Sis");
            record.setCovered(0, 2, true);
            AsImported(record, employerKey);
            ASSERT_EQ(add(record), 1);
        }
        const std::vector<RecipientListEntry> keys =
            std::is_same_v<Record, RecipientGENInfo>
                ? recipientGENFacade.ListGENRecipients(selectedGENEmployers, "", 0, 0)
                : recipientALEFacade.ListALERecipients(selectedALEEmployers, "", 0, 0);
        ASSERT_EQ(keys.size(), 2u);
        const int kept = keys[0].pk;
        const int missing = keys[1].pk;
        const auto coveredRows = [&](int key) {
            sqlite3* db = nullptr;
            EXPECT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
            sqlite3_stmt* count = nullptr;
            const std::string sql = std::string("select count(*) from ") + coveredTable + " where " + link +
                                    " = " + std::to_string(key) + ";";
            EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_step(count), SQLITE_ROW);
            const int rows = sqlite3_column_int(count, 0);
            sqlite3_finalize(count);
            sqlite3_close(db);
            return rows;
        };
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
            const std::string sql = std::string("delete from ") + coveredTable + " where " + link + " = " +
                                    std::to_string(missing) + ";";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_EQ(coveredRows(missing), 0);
        for (const int key : {kept, missing}) {
            before.push_back(read(key));
        }
        Import(dialog, button, "again.csv",
               "Ann,1 Elm St,111111111,Newkid,Lee,0\nBob,2 Elm St,222222222,Other,Lee,1\n",
               [&](ModalScript& s) {
                   s.Then([](ModalRun& run) {
                       lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0, 1});
                       run.Click(lw::import::kConflictOk);
                   });
                   Complete(s);
               });
        const std::vector<std::tuple<int, const char*, const char*, const char*, bool>> lines = {
            {kept, "Ann", "1 Elm St", "Newkid", false}, {missing, "Bob", "2 Elm St", "Other", true}};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& [key, name, street, child, allYear] = lines[i];
            SCOPED_TRACE(name);
            Record expected = before[i];
            expected.setName(name);
            expected.setStreet(street);
            expected.setCName1(child);
            expected.setCLName1("Lee");
            expected.setCovered(0, 1, allYear);
            expected.setValidated(false);
            EXPECT_TRUE(read(key) == expected);
            EXPECT_EQ(coveredRows(key), 1);
        }
        // The kept employee's other covered columns are as stored.
        EXPECT_EQ(before[0].getSSN(1), "123-45-6789");
        EXPECT_TRUE(before[0].getCovered(1, 1));
        EXPECT_EQ(before[0].getCName2(), "Sis");
    };
    // Name, street, SSN, the first covered individual's names and all 12 months.
    importRecALEFacade.InsertcompImportList3({0, 3, 7, 63, 65, 68});
    ImportALEEmployee ale;
    check(
        RecipientALEInfo(), [](int key) { return recipientALEFacade.GetRecipientInfoToView(key); },
        [](const RecipientALEInfo& r) { return recipientALEFacade.AddRecipientALEInfo(r); }, ale,
        lw::import::kAleEmployeeIds.importCsv, aleKey_, "recipient_C_3", "Rec_C_1_FK");
    SelectGen();
    importRecGENFacade.InsertcompImportList2({0, 3, 7, 11, 13, 16});
    ImportGeneralEmployee gen;
    check(
        RecipientGENInfo(), [](int key) { return recipientGENFacade.GetRecipientInfoToView(key); },
        [](const RecipientGENInfo& r) { return recipientGENFacade.AddRecipientGENInfo(r); }, gen,
        lw::import::kGenEmployeeIds.importCsv, genKey_, "recipient_B_2", "recipient_B_1_FK");
}

// The steps after the items run on the stored employee: its own flag for an
// address outside the U.S. keeps the line's state as written, and its empty
// country becomes "US" while a stored one stays.
TEST_F(EmployeeImportTest, AChosenConflictTakesTheStateAndCountryByItsStoredAddress)
{
    struct Stored {
        const char* ssn;
        bool abroad;
        const char* country;
        const char* line;
        const char* state;
        const char* countryAfter;
        bool abroadAfter;
    };
    // The file's columns: name, street, state, SSN, and in the second file
    // the address-not-in-U.S. check box, which its short line leaves out.
    const int notInUS = static_cast<int>(lw::import::AleEmployeeFields().size()) - 1;
    const std::vector<std::pair<std::vector<int>, std::vector<Stored>>> files = {
        {{0, 3, 5, 7},
         {{"111111111", true, "Canada", "Ann,1 Elm St,Ontario,111111111", "Ontario", "Canada", true},
          {"222222222", false, "", "Bob,2 Elm St,oh,222222222", "Ohio-OH", "US", false},
          {"333333333", true, "Canada", "Cy,3 Elm St,\"Ontario, North\",333333333", "Ontario, North",
           "Canada", true},
          {"444444444", true, "Canada", "Di,4 Elm St,District of Columbia,444444444", "District of Columbia",
           "Canada", true},
          {"555555555", false, "", "Ed,5 Elm St,Ontario,555555555", "ONTARIO", "US", false}}},
        {{0, 3, 5, 7, notInUS},
         {{"666666666", true, "Canada", "Flo,6 Elm St,Ontario,666666666,N", "ONTARIO", "Canada", false},
          {"777777777", true, "Canada", "Gus,7 Elm St,Ontario,777777777", "Ontario", "Canada", true}}},
    };
    // A line that does not say where its address is updates the stored
    // employee where it is: a province of one abroad is judged as a province
    // (Ann's taken, Cy's and Di's refused as the filing refuses them), a state
    // in the U.S. as a state (Ed's). A line that says so is judged by what it
    // says (Flo's).
    const std::vector<std::vector<std::string>> listed = {
        {"Cy (line 3: State or province \"Ontario, North\" is not a province the IRS filing takes)",
         "Di (line 4: State or province \"District of Columbia\" is not a province the IRS filing takes)",
         "Ed (line 5: State or province \"Ontario\" is not a state of the list)"},
        {"Flo (line 1: State or province \"Ontario\" is not a state of the list)"},
    };
    for (std::size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(f);
        std::string file;
        std::vector<int> keys;
        std::vector<int> rows;
        for (const Stored& c : files[f].second) {
            RecipientALEInfo record;
            record.setName("Stored");
            record.setSSN(c.ssn);
            record.setaddress_alerec_notus(c.abroad);
            record.setCountry(c.country);
            record.setCompany_FK(aleKey_);
            ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(record), 1);
            keys.push_back(recipientALEFacade.getALERecipientPK());
            rows.push_back(static_cast<int>(rows.size()));
            file += std::string(c.line) + "\n";
        }
        importRecALEFacade.InsertcompImportList3(files[f].first);
        ImportALEEmployee dialog;
        std::vector<QString> said;
        Import(dialog, lw::import::kAleEmployeeIds.importCsv, "again.csv", file, [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                said = lw::validationMessages;
                run.Click(lw::kContinueAnyway);
            });
            s.Then([&rows](ModalRun& run) {
                lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, rows);
                run.Click(lw::import::kConflictOk);
            });
            Complete(s);
        });
        EXPECT_EQ(ListedEntries(said), listed[f]);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Stored& c = files[f].second[i];
            SCOPED_TRACE(c.line);
            const RecipientALEInfo now = recipientALEFacade.GetRecipientInfoToView(keys[i]);
            EXPECT_EQ(now.getState(), c.state);
            EXPECT_EQ(now.getaddress_alerec_notus(), c.abroadAfter);
            EXPECT_EQ(now.getCountry(), c.countryAfter);
        }
    }
}

// The Form 1095-B import judges such a line alike.
TEST_F(EmployeeImportTest, AChosenRecipientConflictAbroadTakesItsProvince)
{
    SelectGen();
    RecipientGENInfo stored;
    stored.setName("Ann");
    stored.setSSN("123-45-6789");
    stored.setrecnotinusstate(true);
    stored.setCountry("Canada");
    stored.setCompany_FK(genKey_);
    ASSERT_GE(recipientGENFacade.AddRecipientGENInfo(stored), 0);
    const int key = StoredGen().at(0).getPK();
    importRecGENFacade.InsertcompImportList2({0, 3, 5, 7});
    ImportGeneralEmployee dialog;
    Import(dialog, lw::import::kGenEmployeeIds.importCsv, "recipients.csv",
           "Ann,1 King St,Ontario,123-45-6789\n", [&](ModalScript& s) {
               // No error list: the conflict dialog comes first.
               s.Then([](ModalRun& run) {
                   ASSERT_TRUE(run.IsVisible(lw::import::kConflictList));
                   lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
                   run.Click(lw::import::kConflictOk);
               });
               Complete(s);
           });
    const RecipientGENInfo now = recipientGENFacade.GetRecipientInfoToView(key);
    EXPECT_EQ(now.getState(), "Ontario");
    EXPECT_TRUE(now.getsetrecnotinusstate());
}

// A stored employee with a value in every column a chosen line may leave
// alone: an address outside the U.S., plan numbers, lines 14 to 17 for the
// year and a month, and two covered individuals.
template <class Record> Record AbroadWithCoverage(const std::string& ssn, int employerKey)
{
    Record record;
    record.setName("Stored");
    record.setMName("Q");
    record.setLName("Lee");
    record.setSSN(ssn);
    record.setStreet("1 King St");
    record.setCity("Toronto");
    record.setState("Ontario");
    record.setZip("M5V 2T6");
    record.setCountry("Canada");
    record.setCName1("Kid");
    record.setCMName1("K");
    record.setCLName1("Lee");
    record.setSSN(1, "123-45-6789");
    record.setDOB(1, "2010-01-01");
    record.setCovered(0, 1, true);
    record.setCovered(3, 1, true);
    record.setCName2("Sis");
    record.setCovered(5, 2, true);
    if constexpr (std::is_same_v<Record, RecipientALEInfo>) {
        record.setaddress_alerec_notus(true);
        record.setStartMonth(3);
        record.setEmpage(44);
        record.setSelfCoverage(true);
        for (const int period : {0, 2}) {
            record.setOffCov(period, period == 0 ? "1E" : "1B");
            record.setEmpShare(period, period == 0 ? 10000 : 5000);
            record.setSection(period, period == 0 ? "2C" : "2A");
            record.setzip(period, period == 0 ? "43004" : "45402");
        }
    } else {
        record.setrecnotinusstate(true);
        record.setDOB("1980-02-03");
        record.setPolicyOrigin("B");
        record.setSelf(true);
        record.setSCountry("Canada");
    }
    record.setCompany_FK(employerKey);
    record.setValidated(true);
    return record;
}

// A chosen line writes only the columns of the items it holds: a line of two
// items, or one whose last cell is empty (and so not written), leaves the
// stored city, state, foreign country, plan numbers, lines 14 to 17 and
// covered individuals of the columns it does not reach as they were.
TEST_F(EmployeeImportTest, AChosenShortLineKeepsWhatItDoesNotHold)
{
    const auto check = [&](auto stored, auto read, auto add, auto& dialog, int button, int employerKey,
                           const std::vector<int>& columns, const std::string& held) {
        using Record = decltype(stored);
        const std::vector<std::string> ssns{"100-00-0005", "100-00-0006"};
        std::vector<Record> before;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(add(AbroadWithCoverage<Record>(ssns[static_cast<std::size_t>(i)], employerKey)), 1);
            before.push_back(read(i));
        }
        // The first line holds the name and the SSN; the second every item
        // but the last, whose empty cell ends the line.
        Import(dialog, button, "short.csv", "Abroad," + ssns[0] + "\nAbroad," + ssns[1] + "," + held + ",\n",
               [&](ModalScript& s) {
                   s.Answer(lw::kContinueAnyway); // lines without a street are listed
                   s.Then([](ModalRun& run) {
                       lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0, 1});
                       run.Click(lw::import::kConflictOk);
                   });
                   Complete(s);
               });
        Record twoItems = before[0];
        twoItems.setName("Abroad");
        twoItems.setValidated(false);
        EXPECT_TRUE(read(0) == twoItems);
        // Every item the second line holds is read onto the stored employee
        // by its field; the last column's stored value stays.
        Record emptyLast = before[1];
        std::vector<std::string> items;
        lw::import::SplitRecord("Abroad," + ssns[1] + "," + held, ',', items);
        std::vector<int> failed;
        lw::import::ApplyItems(emptyLast, columns, items, dialog.Rules(), lw::import::ReadOptions{',', true},
                               failed);
        lw::import::AfterItems(emptyLast, lw::import::LineItems(columns, items), dialog.Rules());
        emptyLast.setValidated(false);
        EXPECT_TRUE(failed.empty());
        const Record now = read(1);
        EXPECT_TRUE(now == emptyLast);
        EXPECT_EQ(now.getCity(), "Paris");
        EXPECT_EQ(now.getState(), "Ile-de-France");
        EXPECT_EQ(now.getCountry(), "France");
        EXPECT_EQ(now.getCName1(), "Jo");
        if constexpr (std::is_same_v<Record, RecipientALEInfo>) {
            EXPECT_EQ(now.getOffCov(0), "1A");
            EXPECT_TRUE(now.getSelfCoverage());
        } else {
            EXPECT_EQ(now.getPolicyOrigin(), "A");
            EXPECT_TRUE(now.getSelf());
        }
    };
    // Name, SSN, city, state, plan start month, age, lines 14 to 17 for the
    // year and February, covered individual 1's first name and all 12
    // months, country, and self-insured coverage last.
    const std::vector<int> aleColumns = {0, 7, 4, 5, 8, 9, 10, 11, 12, 13, 18, 19, 20, 21, 63, 68, 297, 62};
    importRecALEFacade.InsertcompImportList3(aleColumns);
    ImportALEEmployee ale;
    check(
        RecipientALEInfo(), [](int key) { return recipientALEFacade.GetRecipientInfoToView(key); },
        [](const RecipientALEInfo& r) { return recipientALEFacade.AddRecipientALEInfo(r); }, ale,
        lw::import::kAleEmployeeIds.importCsv, aleKey_, aleColumns,
        "Paris,Ile-de-France,4,45,1A,200.00,2B,75001,1H,,2F,75002,Jo,0,France");
    SelectGen();
    // Name, SSN, city, state, date of birth, origin, covered individual 1's
    // first name and all 12 months, country, and self-insured coverage last.
    const std::vector<int> genColumns = {0, 7, 4, 5, 8, 9, 11, 16, 335, 10};
    importRecGENFacade.InsertcompImportList2(genColumns);
    ImportGeneralEmployee gen;
    check(
        RecipientGENInfo(), [](int key) { return recipientGENFacade.GetRecipientInfoToView(key); },
        [](const RecipientGENInfo& r) { return recipientGENFacade.AddRecipientGENInfo(r); }, gen,
        lw::import::kGenEmployeeIds.importCsv, genKey_, genColumns,
        "Paris,Ile-de-France,1981-03-04,A,Jo,0,France");
}

// Every cell of a form family's employee tables, as "table row column=value"
// in the rows' stored order.
std::vector<std::string> EmployeeCells(const std::string& file, const std::vector<std::string>& tables)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> cells;
    for (const std::string& table : tables) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "select * from " + table + " order by rowid;";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        for (int row = 0; sqlite3_step(statement) == SQLITE_ROW; ++row) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                cells.push_back(table + " " + std::to_string(row) + " " + sqlite3_column_name(statement, i) +
                                "=" + (text != nullptr ? text : "NULL"));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return cells;
}

// A chosen line's stored rows are those that reading the line onto the
// stored employee whole and saving it through the editor's update stores,
// for lines of every length (some ending in an empty cell, which holds
// nothing) and cells left empty on purpose: only the columns the line holds
// change.
TEST_F(EmployeeImportTest, AChosenLineStoresWhatTheEditorsUpdateOfItsEmployeeStores)
{
    DatabaseHolder1095::companyDatabase.Close();
    const std::string empty = (folder_ / "empty.db").string();
    const std::string before = (folder_ / "before.db").string();
    std::filesystem::copy_file(file_, empty);
    // The company file, opened again after it was closed (and replaced by a copy).
    const auto reopen = [&](const std::string& from) {
        DatabaseHolder1095::companyDatabase.Close();
        if (from != file_) {
            std::filesystem::copy_file(from, file_, std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
    };
    struct Case {
        std::vector<int> columns;
        std::vector<std::string> cells; // the whole line; the SSN's cell is each line's own
    };
    const auto check = [&](auto stored, auto read, auto add, auto update, auto select, auto& dialog,
                           int button, int employerKey, const std::vector<std::string>& tables,
                           const std::string& covered, const Case& c) {
        using Record = decltype(stored);
        const std::size_t ssnAt =
            static_cast<std::size_t>(std::find(c.columns.begin(), c.columns.end(), 7) - c.columns.begin());
        ASSERT_LT(ssnAt, 2u);
        reopen(empty);
        select(c.columns);
        std::vector<std::string> lines;
        for (std::size_t count = 2; count <= c.cells.size(); ++count) {
            const std::string ssn = "100-00-" + std::to_string(1000 + count);
            std::string line;
            for (std::size_t i = 0; i < count; ++i) {
                line += (i == 0 ? "" : ",") + (i == ssnAt ? ssn : c.cells[i]);
            }
            lines.push_back(count % 2 == 0 ? line + "," : line);
            ASSERT_EQ(add(AbroadWithCoverage<Record>(ssn, employerKey)), 1);
        }
        // A covered individual's name stored with trailing blanks, as older
        // editions left it, in a column no line holds.
        DatabaseHolder1095::companyDatabase.Close();
        ExecOnFile(file_, "update " + covered + " set name12 = 'Tom  ';");
        reopen(file_);
        std::filesystem::copy_file(file_, before, std::filesystem::copy_options::overwrite_existing);
        // What the editor's update of each employee stores.
        const lw::import::ReadOptions options{',', true};
        for (std::size_t key = 0; key < lines.size(); ++key) {
            Record record = read(static_cast<int>(key));
            std::vector<std::string> items;
            std::vector<int> failed;
            lw::import::SplitRecord(lines[key], ',', items);
            lw::import::ApplyItems(record, c.columns, items, dialog.Rules(), options, failed);
            lw::import::AfterItems(record, lw::import::LineItems(c.columns, items), dialog.Rules());
            record.setValidated(false);
            ASSERT_EQ(update(record), 1);
        }
        DatabaseHolder1095::companyDatabase.Close();
        const std::vector<std::string> edited = EmployeeCells(file_, tables);
        reopen(before);
        std::string file;
        std::vector<int> all;
        for (const std::string& line : lines) {
            file += line + "\n";
            all.push_back(static_cast<int>(all.size()));
        }
        Import(dialog, button, "lines.csv", file, [&](ModalScript& s) {
            s.Answer(lw::kContinueAnyway); // lines without a street are listed
            s.Then([&all](ModalRun& run) {
                lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, all);
                run.Click(lw::import::kConflictOk);
            });
            Complete(s);
        });
        DatabaseHolder1095::companyDatabase.Close();
        const std::vector<std::string> imported = EmployeeCells(file_, tables);
        ASSERT_EQ(imported.size(), edited.size());
        // The one intended difference: a covered column that no line holds
        // stays as stored, where the editor's update rewrites it trimmed.
        std::vector<std::string> intended;
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const std::string cell = covered + " " + std::to_string(row) + " name12=Tom";
            intended.push_back(cell + "   / " + cell);
        }
        EXPECT_EQ(Differences(imported, edited), intended);
        EXPECT_NE(imported, EmployeeCells(before, tables));
        reopen(file_);
    };
    const auto ale = [&](const Case& c) {
        ImportALEEmployee dialog;
        check(
            RecipientALEInfo(), [](int key) { return recipientALEFacade.GetRecipientInfoToView(key); },
            [](const RecipientALEInfo& r) { return recipientALEFacade.AddRecipientALEInfo(r); },
            [](const RecipientALEInfo& r) { return recipientALEFacade.UpdateRecipientALEInfo(r); },
            [this](const std::vector<int>& columns) {
                SelectAle();
                importRecALEFacade.InsertcompImportList3(columns);
            },
            dialog, lw::import::kAleEmployeeIds.importCsv, aleKey_,
            {"recipient_C_1", "recipient_C_2", "recipient_C_3"}, "recipient_C_3", c);
    };
    const auto gen = [&](const Case& c) {
        ImportGeneralEmployee dialog;
        check(
            RecipientGENInfo(), [](int key) { return recipientGENFacade.GetRecipientInfoToView(key); },
            [](const RecipientGENInfo& r) { return recipientGENFacade.AddRecipientGENInfo(r); },
            [](const RecipientGENInfo& r) { return recipientGENFacade.UpdateRecipientGENInfo(r); },
            [this](const std::vector<int>& columns) {
                SelectGen();
                importRecGENFacade.InsertcompImportList2(columns);
            },
            dialog, lw::import::kGenEmployeeIds.importCsv, genKey_,
            {"recipient_B_1", "recipient_B_2", "recipient_B_3"}, "recipient_B_2", c);
    };
    {
        SCOPED_TRACE("Form 1095-C: address, plan numbers, lines 14 to 17, covered individual, flags");
        ale({{0, 7, 4, 5, 8, 9, 10, 11, 12, 13, 18, 19, 20, 21, 62, 63, 64, 65, 66, 67, 68, 72, 297, 298},
             {"Abroad", "",    "Paris",       "",           "4",  "",      "1A", "200.00",
              "2B",     "",    "1H",          "",           "2F", "75002", "0",  "Jo",
              "",       "Doe", "123-45-6780", "2011-02-03", "0",  "1",     "",   "0"}});
    }
    {
        SCOPED_TRACE("Form 1095-C: the SSN first, names, street and ZIP, covered individual 2");
        ale({{7, 0, 1, 2, 3, 6, 81, 83, 86, 87, 297, 5},
             {"", "Ann", "B", "Doe", "9 Oak St", "43004", "Max", "Doe", "1", "0", "France", "Bavaria"}});
    }
    {
        SCOPED_TRACE("Form 1095-B: address, origin, self-insured, covered individuals, flags");
        gen({{0, 7, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 29, 34, 335, 336},
             {"Abroad", "", "Paris", "", "1981-03-04", "", "0", "Jo", "", "Doe", "123-45-6780", "", "0", "1",
              "Max", "1", "", "0"}});
    }
    {
        SCOPED_TRACE("Form 1095-B: the SSN first, names, street and ZIP");
        gen({{7, 0, 1, 2, 3, 6, 335, 5},
             {"", "Ann", "Beth", "Doe", "9 Oak St", "43004", "France", "Bavaria"}});
    }
}

// The chosen lines are read onto their stored employees, whichever of the
// selected employers each belongs to, past a line the import skips; a line
// matching two stored employees updates each of them.
TEST_F(EmployeeImportTest, ChosenConflictsOfEverySelectedEmployerKeepTheirEmployer)
{
    CompanyALEInfo second;
    second.setName("Birch Foods");
    second.setEIN("22-3456789");
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(second), 1);
    const int secondKey = companyALEFacade.GetCompanyPK();
    ASSERT_NE(secondKey, aleKey_);
    selectedALEEmployers = {companyALEFacade.GetCompanyInfoToView(aleKey_),
                            companyALEFacade.GetCompanyInfoToView(secondKey)};
    struct Stored {
        const char* name;
        const char* ssn;
        int employer;
    };
    const std::vector<Stored> stored = {{"Ann", "111111111", aleKey_},
                                        {"Bob", "222222222", secondKey},
                                        {"Cal", "333333333", aleKey_},
                                        {"Cy", "33-3333333", secondKey}};
    std::vector<RecipientALEInfo> before;
    for (const Stored& s : stored) {
        RecipientALEInfo record;
        record.setName(s.name);
        record.setLName("Lee");
        record.setSSN(s.ssn);
        record.setCity("Dayton");
        record.setCName1("Kid");
        AsImported(record, s.employer);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(record), 1);
        before.push_back(recipientALEFacade.GetRecipientInfoToView(static_cast<int>(before.size())));
        ASSERT_EQ(before.back().getName(), s.name);
    }
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    ImportALEEmployee dialog;
    QString complete;
    Import(
        dialog, lw::import::kAleEmployeeIds.importCsv, "again.csv",
        "Bobb,2 Oak St,222222222\n,9 Elm St,999999999\nAnnb,1 Oak St,111-11-1111\nCalb,3 Oak St,333333333\n",
        [&](ModalScript& s) {
            ExpectMessage(s, "Import Error", nullptr, lw::ui::IDCANCEL); // No: skip the line
            s.Then([](ModalRun& run) {
                lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0, 1, 2, 3});
                run.Click(lw::import::kConflictOk);
            });
            Complete(s, &complete);
        });
    EXPECT_TRUE(complete.contains("0 added, 4 updated, 0 left unchanged")) << complete.toStdString();
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"Annb", "1 Oak St"}, {"Bobb", "2 Oak St"}, {"Calb", "3 Oak St"}, {"Calb", "3 Oak St"}};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(stored[i].name);
        RecipientALEInfo expected = before[i];
        expected.setName(lines[i].first);
        expected.setStreet(lines[i].second);
        expected.setSSN(i == 0 ? "111-11-1111" : i == 1 ? "222222222" : "333333333");
        expected.setValidated(false);
        const RecipientALEInfo now = recipientALEFacade.GetRecipientInfoToView(static_cast<int>(i));
        EXPECT_EQ(now.getCompany_FK(), stored[i].employer);
        EXPECT_TRUE(now == expected);
    }
}

// While the conflict dialog waits, the import holds no lock: another program
// writes to the file. What it changed meanwhile is found before anything is
// stored.
TEST_F(EmployeeImportTest, TheConflictDialogWaitsWithoutALock)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    struct Case {
        const char* name;
        const char* otherProgram; // run while the dialog waits, with {key} the stored Ann's
        const char* message;
        std::vector<std::string> stored; // first names, after
    };
    const std::vector<Case> cases = {
        {"another program reads and writes",
         "select count(*) from recipient_C_1; update companies_C_1 set name = name;",
         "Import Complete",
         {"Ann", "Bob"}},
        {"another program deletes the stored employee",
         "delete from recipient_C_1 where pk = {key};",
         "Import Failed",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecOnFile(file_, "delete from recipient_C_1;");
        RecipientALEInfo kept;
        kept.setName("Ann");
        kept.setLName("Lee");
        kept.setSSN("123-45-6789");
        kept.setStreet("1 Old Rd");
        kept.setCompany_FK(aleKey_);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(kept), 1);
        const int key = StoredAle().at(0).getPK();
        std::string sql = c.otherProgram;
        if (const auto at = sql.find("{key}"); at != std::string::npos) {
            sql.replace(at, 5, std::to_string(key));
        }
        ImportALEEmployee dialog;
        QString text;
        Import(dialog, lw::import::kAleEmployeeIds.importTxt, "conflict.txt",
               "Ann\t9 Oak St\t123-45-6789\r\nBob\t2 Elm St\t222-33-4444\r\n", [&](ModalScript& s) {
                   s.Then([&](ModalRun& run) {
                       sqlite3* other = nullptr;
                       ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
                       char* error = nullptr;
                       EXPECT_EQ(sqlite3_exec(other,
                                              ("begin immediate transaction; " + sql + " commit;").c_str(),
                                              nullptr, nullptr, &error),
                                 SQLITE_OK)
                           << (error != nullptr ? error : "");
                       sqlite3_free(error);
                       sqlite3_close(other);
                       lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
                       run.Click(lw::import::kConflictOk);
                   });
                   ExpectMessage(s, c.message, &text);
               });
        std::vector<std::string> names;
        for (const RecipientALEInfo& e : StoredAle()) {
            names.push_back(recipientALEFacade.GetRecipientInfoToView(e.getPK()).getName());
        }
        EXPECT_EQ(names, c.stored);
        if (c.stored.empty()) {
            EXPECT_EQ(text, lw::import::kEmployeesChangedText);
        } else {
            EXPECT_EQ(recipientALEFacade.GetRecipientInfoToView(key).getStreet(), "9 Oak St");
        }
    }
}

// Every row of the employee tables, as text: what "the database is unchanged" compares.
std::string EmployeeRows(const std::string& file)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string rows;
    for (const char* table : {"recipient_C_1", "recipient_C_2", "recipient_C_3", "recipient_B_1",
                              "recipient_B_2", "recipient_B_3"}) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("select * from ") + table + " order by pk;";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows += table;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                rows += std::string("|") + (text != nullptr ? text : "NULL");
            }
            rows += "\n";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// A text as a spreadsheet saves "Unicode Text": UTF-16 LE after its byte-order mark.
std::string Utf16WithMark(const QString& text)
{
    std::string bytes = "\xFF\xFE";
    for (const QChar c : text) {
        bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

TEST_F(EmployeeImportTest, FilesAsExportsWriteThemStoreEveryFieldAsWritten)
{
    // First, middle, last name, street, city, state, ZIP, SSN, self-insured,
    // covered individual 1's first and last name, all 12 months, January.
    const std::vector<int> columns = {0, 1, 2, 3, 4, 5, 6, 7, 62, 63, 65, 68, 69};
    using Get = std::function<std::string(const RecipientALEInfo&)>;
    const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
    const std::vector<std::pair<const char*, Get>> fields = {
        {"first", [](const RecipientALEInfo& r) { return r.getName(); }},
        {"middle", [](const RecipientALEInfo& r) { return r.getMName(); }},
        {"last", [](const RecipientALEInfo& r) { return r.getLName(); }},
        {"street", [](const RecipientALEInfo& r) { return r.getStreet(); }},
        {"city", [](const RecipientALEInfo& r) { return r.getCity(); }},
        {"state", [](const RecipientALEInfo& r) { return r.getState(); }},
        {"zip", [](const RecipientALEInfo& r) { return r.getZip(); }},
        {"ssn", [](const RecipientALEInfo& r) { return r.getSSN(); }},
        {"self", [&](const RecipientALEInfo& r) { return flag(r.getSelfCoverage()); }},
        {"covered first", [](const RecipientALEInfo& r) { return r.getCName1(); }},
        {"covered last", [](const RecipientALEInfo& r) { return r.getCLName1(); }},
        {"all year", [&](const RecipientALEInfo& r) { return flag(r.getCovered(0, 1)); }},
        {"january", [&](const RecipientALEInfo& r) { return flag(r.getCovered(1, 1)); }},
        {"country", [](const RecipientALEInfo& r) { return r.getCountry(); }},
    };
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::vector<std::vector<std::string>> stored; // per employee, the fields above in order
        // An employee without covered individuals still fails their name checks.
        std::vector<QString> listed;
    };
    const std::vector<Case> cases = {
        {"spreadsheet CSV: header, quotes, CRLF",
         "export.csv",
         "\"First Name\",\"Middle\",\"Last Name\",\"Street\",\"City\",\"State\",\"ZIP\",\"SSN\",\"Self\","
         "\"Dep First\",\"Dep Last\",\"All Year\",\"Jan\"\r\n"
         "\"Carl\",\"\",\"O\"\"Neil\",\"12 Elm St, Apt 4\",\"Dayton\",\"OH\",\"45402\",\"123-45-6789\",\"Y\","
         "\"Kim\",\"O\"\"Neil\",\"Yes\",\"N\"\r\n"
         "Dana,Q,Ruiz,\"5 Pine St, Unit 2\",Kettering,oh,45429,234-56-7890,n,,,,\r\n",
         {{"Carl", "", "O\"Neil", "12 Elm St, Apt 4", "Dayton", "Ohio-OH", "45402", "123-45-6789", "1", "Kim",
           "O\"Neil", "1", "0", "US"},
          {"Dana", "Q", "Ruiz", "5 Pine St, Unit 2", "Kettering", "Ohio-OH", "45429", "234-56-7890", "0", "",
           "", "0", "0", "US"}},
         {"Carl (line 2: Last Name of employee, Last Name of Covered Individual1)",
          "Dana (line 3: First Name of Covered Individual1, Last Name of Covered Individual1)"}},
        {"Unicode Text: UTF-16 with its mark, tabs, blank rows",
         "unicode.txt",
         Utf16WithMark(
             QStringLiteral("Jos\u00e9\tA\tN\u00fa\u00f1ez\t1 Main St\tDayton\tOhio\t45402\t"
                            "345678901\tTRUE\t\t\t\t\r\n\r\n\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
                            "Lee\t\tWu\t2 Main St\tDayton\tOH\t45402\t456789012\tfalse\tMo\tWu\tX\tx\r\n")),
         {{"Jos\xC3\xA9", "A",
           "N\xC3\xBA\xC3\xB1"
           "ez",
           "1 Main St", "Dayton", "Ohio-OH", "45402", "345678901", "1", "", "", "0", "0", "US"},
          {"Lee", "", "Wu", "2 Main St", "Dayton", "Ohio-OH", "45402", "456789012", "0", "Mo", "Wu", "1", "1",
           "US"}},
         {"Jos\u00e9 (line 1: First Name of Covered Individual1, Last Name of Covered Individual1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const RecipientALEInfo& e : StoredAle()) {
            recipientALEFacade.DeleteRecipientInfo(e);
        }
        importRecALEFacade.InsertcompImportList3(columns);
        const bool csv = std::string(c.file).ends_with(".csv");
        ImportALEEmployee dialog;
        Import(dialog, csv ? lw::import::kAleEmployeeIds.importCsv : lw::import::kAleEmployeeIds.importTxt,
               c.file, c.bytes, [&](ModalScript& s) {
                   s.Then([&](ModalRun& run) {
                       EXPECT_EQ(lw::validationMessages, c.listed);
                       run.Click(lw::kContinueAnyway);
                   });
                   s.Then([](ModalRun& run) {
                       EXPECT_EQ(run.Caption(), "Import Complete");
                       EXPECT_TRUE(run.SavePng(PngPath("import", "import_complete")));
                       run.Click(lw::ui::IDOK);
                   });
               });
        const auto stored = StoredAle();
        ASSERT_EQ(stored.size(), c.stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const RecipientALEInfo employee = recipientALEFacade.GetRecipientInfoToView(stored[i].getPK());
            EXPECT_FALSE(employee.getValidated());
            for (std::size_t f = 0; f < fields.size(); ++f) {
                EXPECT_EQ(fields[f].second(employee), c.stored[i][f])
                    << "employee " << i << " " << fields[f].first;
            }
        }
    }
}

// Every shape a spreadsheet exports (CSV as LibreOffice writes it, CSV UTF-8
// with its mark and quotes as Excel writes it, Excel's CSV and tab-separated
// text in Windows-1252, Unicode Text; each with and without a header) of
// both families: a name, street or city cell holding a character the IRS
// file cannot hold is listed with its caption and the character named by
// its code, and stored as read; so is one holding the "?" a code page writes
// for a letter it lacks, and a name of only a dash; a dash or an apostrophe
// typed another way is taken as the hyphen or the apostrophe is, and not
// listed.
TEST_F(EmployeeImportTest, EveryExportShapeListsEachCellTheFileCannotHold)
{
    // First, middle, last name, street, city, SSN, covered individual 1's
    // first and last name.
    const std::vector<int> aleColumns = {0, 1, 2, 3, 4, 7, 63, 65};
    const std::vector<int> genColumns = {0, 1, 2, 3, 4, 7, 11, 13};
    importRecALEFacade.InsertcompImportList3(aleColumns);
    importRecGENFacade.InsertcompImportList2(genColumns);
    const std::vector<std::string> good = {"Bob", "Q", "Lee", "2 Elm St", "Akron", "", "Kid", "Lee"};
    struct Planted {
        std::size_t item;  // position in the line
        const char* text;  // as read, UTF-8
        const char* shown; // as the list quotes it; none when not listed
    };
    const std::vector<Planted> unicode = {
        {2, "\u0410dams", "<U+0410>dams"},
        {2, "Ad\u0430ms", "Ad<U+0430>ms"},
        {0, "\u0418\u0432\u0430\u043D", "<U+0418><U+0432><U+0430><U+043D>"},
        {1, "\u0585", "<U+0585>"},
        {3, "2 \u0395lm St", "2 <U+0395>lm St"},
        {4, "Ak\u0440on", "Ak<U+0440>on"},
        {6, "\u5C71\u7530", "<U+5C71><U+7530>"},
        {7, "Lee\U0001F600", "Lee<U+1F600>"},
        {2, "Le\uFFFCe", "Le<U+FFFC>e"},
        {2, "Le\uFFFEe", "Le<U+FFFE>e"},
        {4, "Ak\uFDD0ron", "Ak<U+FDD0>ron"},
        {2, "Le\uFE0Fe", "Le<U+FE0F>e"},
        {7, "Le\U000E0100e", "Le<U+E0100>e"},
        {2, "\u0301Lee", "<U+0301>Lee"},
        {2, "O\u2019Neil", nullptr},
        {2, "O\u00B4Neil", nullptr},
        {7, "Ka\u02BBai", nullptr},
        {4, "K\u0101ne\u02BBohe", nullptr},
        {2, "Lee\u2014Ray", nullptr},
        {2, "Lee\uFF0DRay", nullptr},
        {2, "Le\u0301e", nullptr},
        {2, "\u2013", ""},
        {6, "-", ""},
    };
    // The bytes of a Windows-1252 file and what they read as.
    struct Cp1252 {
        Planted planted;
        const char* bytes;
    };
    const std::vector<Cp1252> windows1252 = {
        {{2, "Lee\u20AC", "Lee<U+20AC>"}, "Lee\x80"},
        {{4, "Ak\u2022ron", "Ak<U+2022>ron"}, "Ak\x95ron"},
        {{3, "2 Elm St \u00A9", "2 Elm St <U+00A9>"}, "2 Elm St \xA9"},
        {{2, "O\u2019Neil", nullptr}, "O\x92Neil"},
        {{2, "O\u00B4Neil", nullptr}, "O\xB4Neil"},
        {{2, "Lee\u2014Ray", nullptr}, "Lee\x97Ray"},
        {{2, "O`Neil", nullptr}, "O`Neil"},
        // Each letter the code page lacks was saved as "?".
        {{2, "Nguy?n", "Nguy?n"}, "Nguy?n"},
        {{4, "Akr?n", "Akr?n"}, "Akr?n"},
        {{3, "2 ?lm St", "2 ?lm St"}, "2 ?lm St"},
        {{2, "\u2013", ""}, "\x96"},
    };
    enum class Encoding { Utf8, Utf8WithMark, Windows1252, Utf16 };
    const struct {
        const char* name;
        Encoding encoding;
        bool csv;
        bool quoted;
        const char* end;
    } shapes[] = {
        {"LibreOffice CSV", Encoding::Utf8, true, false, "\n"},
        {"Excel CSV UTF-8", Encoding::Utf8WithMark, true, true, "\r\n"},
        {"Excel CSV", Encoding::Windows1252, true, false, "\r\n"},
        {"Excel text", Encoding::Windows1252, false, false, "\r\n"},
        {"Unicode Text", Encoding::Utf16, false, false, "\r\n"},
    };
    for (const bool ale : {true, false}) {
        const std::vector<int>& columns = ale ? aleColumns : genColumns;
        for (const auto& shape : shapes) {
            for (const bool header : {true, false}) {
                SCOPED_TRACE(std::string(ale ? "ALE " : "General ") + shape.name +
                             (header ? " with a header" : " without a header"));
                std::vector<Planted> planted;
                std::vector<std::string> inFile; // each planted text as the file holds it
                if (shape.encoding == Encoding::Windows1252) {
                    for (const Cp1252& c : windows1252) {
                        planted.push_back(c.planted);
                        inFile.push_back(c.bytes);
                    }
                } else {
                    for (const Planted& c : unicode) {
                        planted.push_back(c);
                        inFile.push_back(c.text);
                    }
                }
                const std::string d = shape.csv ? "," : "\t";
                const auto item = [&](const std::string& text) {
                    return shape.quoted ? "\"" + text + "\"" : text;
                };
                std::string lines;
                int line = 0;
                if (header) {
                    lines += item("First") + d + item("Middle") + d + item("Last") + d + item("Street") + d +
                             item("City") + d + item("SSN") + d + item("Dep First") + d + item("Dep Last") +
                             shape.end;
                    ++line;
                }
                std::vector<std::string> listed;
                for (std::size_t i = 0; i < planted.size(); ++i) {
                    ++line;
                    const Planted& c = planted[i];
                    for (std::size_t k = 0; k < good.size(); ++k) {
                        const std::string ssn = "100-00-" + std::to_string(1000 + i);
                        const std::string text = k == c.item ? inFile[i] : k == 5 ? ssn : good[k];
                        lines += (k == 0 ? "" : d) + item(text);
                    }
                    lines += shape.end;
                    if (c.shown != nullptr) {
                        const std::string caption =
                            ale ? lw::import::AleEmployeeFields()[static_cast<std::size_t>(columns[c.item])]
                                      .caption
                                : lw::import::GenEmployeeFields()[static_cast<std::size_t>(columns[c.item])]
                                      .caption;
                        // A name of no letter is listed by its caption alone.
                        const std::string quoted =
                            *c.shown == '\0' ? "" : " \"" + std::string(c.shown) + "\"";
                        const std::string name = c.item == 0 ? c.shown : good[0];
                        listed.push_back(name + " (line " + std::to_string(line) + ": " + caption + quoted +
                                         ")");
                    }
                }
                std::string bytes;
                switch (shape.encoding) {
                case Encoding::Utf8:
                case Encoding::Windows1252:
                    bytes = lines;
                    break;
                case Encoding::Utf8WithMark:
                    bytes = "\xEF\xBB\xBF" + lines;
                    break;
                case Encoding::Utf16:
                    bytes = Utf16WithMark(QString::fromStdString(lines));
                    break;
                }
                std::vector<QString> said;
                ASSERT_EQ(ImportInto(ale, shape.csv, bytes,
                                     [&](ModalScript& s) {
                                         s.Then([&](ModalRun& run) {
                                             said = lw::validationMessages;
                                             run.Click(lw::kContinueAnyway);
                                         });
                                         Complete(s);
                                     }),
                          planted.size());
                EXPECT_EQ(ListedEntries(said), listed);
                // Every cell is stored as read.
                const auto check = [&](const auto& stored) {
                    ASSERT_EQ(stored.size(), planted.size());
                    for (std::size_t i = 0; i < planted.size(); ++i) {
                        const auto& e = stored[i];
                        const std::string cells[] = {e.getName(),   e.getMName(),  e.getLName(),
                                                     e.getStreet(), e.getCity(),   e.getSSN(),
                                                     e.getCName(1), e.getCLName(1)};
                        EXPECT_EQ(cells[planted[i].item], planted[i].text) << "line " << i;
                    }
                };
                if (ale) {
                    check(StoredAle());
                } else {
                    check(StoredGen());
                }
            }
        }
    }
}

// The initial the Form 1095-C import takes of a middle name cell is its first
// letter, past a look-alike of the apostrophe as past the apostrophe; an
// emoji is no letter and is listed.
// A middle-initial cell, the 1095-C employee's and both families' covered
// individuals', takes what the filing takes of it: its first letter, and
// stores that initial, so that the box and the paper form show the letter
// filed.
TEST(EmployeeImportTablesTest, TheInitialIsTheFirstLetter)
{
    const auto ale = lw::import::AleEmployeeFields();
    const auto gen = lw::import::GenEmployeeFields();
    ASSERT_EQ(ale[64].caption, "Middle Name of Covered Individual1");
    ASSERT_EQ(gen[12].caption, "Middle Name of CoveredIndividual1");
    for (const auto& [item, initial, passes] :
         {std::tuple{"\u02BBQ", "Q", true}, std::tuple{"\u2019Q", "Q", true}, std::tuple{"Q", "Q", true},
          std::tuple{"J.", "J", true}, std::tuple{"St. John", "S", true}, std::tuple{"O'Brien", "O", true},
          std::tuple{"", "", true}, std::tuple{"3", "3", false}, std::tuple{"3rd", "3", false},
          std::tuple{"#", "#", false}, std::tuple{"\u02BB", "\u02BB", false},
          std::tuple{"\U0001F600", "\U0001F600", false}}) {
        SCOPED_TRACE(item);
        RecipientALEInfo record;
        EXPECT_EQ(Store(ale, 1, record, item), passes);
        EXPECT_EQ(record.getMName(), initial);
        EXPECT_EQ(Store(ale, 64, record, item), passes);
        EXPECT_EQ(record.getCMName(1), initial);
        RecipientGENInfo recipient;
        EXPECT_EQ(Store(gen, 12, recipient, item), passes);
        EXPECT_EQ(recipient.getCMName(1), initial);
    }
}

TEST_F(EmployeeImportTest, HostileFilesSayWhyAndLeaveTheDatabaseAsItWas)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    ImportALEEmployee first;
    Import(first, lw::import::kAleEmployeeIds.importTxt, "start.txt", "Ann\t1 Main\t111-22-3333\n",
           [&](ModalScript& s) { Complete(s); });
    const std::string before = EmployeeRows(file_);
    ASSERT_NE(before.find("recipient_C_1"), std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
        const char* caption;
        const char* says;
        const char* png = nullptr;
    };
    std::string late = "Bob\t2 Main\t222-33-4444\n";
    for (int i = 0; i < 1200; ++i) {
        late += "Emp" + std::to_string(i) + "\tMain\t" + std::to_string(300000000 + i) + "\n";
    }
    const std::vector<Case> cases = {
        {"UTF-16 without a mark", std::string("B\0o\0b\0\t\0M\0\n\0", 12), "Import Failed",
         "not a text file we can read (UTF-16 without a byte-order mark?)", "import_not_text"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "Import Failed",
         "line 2 holds the control character Ctrl-Z (hex 1A)", "import_control_character"},
        {"a quote never closed after 1,200 good lines", late + "\"Cal\t3 Main\t333-44-5555\n",
         "Import Failed", "The quote opened on line 1202 is never closed.", "import_open_quote"},
        {"a line over 64 KiB", late + "Cal\t" + std::string(70000, 'x') + "\t1\n", "Import Failed",
         "line 1202 is longer than 64 KiB"},
        {"too many items", late + "Cal\t3 Main\t333-44-5555\textra\n", "Import Failed",
         "Too many import fields on line1202"},
        {"an item past empty ones", late + "Cal\t3 Main\t333-44-5555\t\t\textra\t\n", "Import Failed",
         "Too many import fields on line1202"},
        {"the same SSN twice", late + "Cal\t3 Main\t222334444\n", "Employee Import Error",
         "Lines 1 and 1202."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportALEEmployee dialog;
        QString text;
        Import(dialog, lw::import::kAleEmployeeIds.importTxt, "hostile.txt", c.bytes, [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), c.caption);
                text = lw::errorText;
                if (c.png != nullptr) {
                    EXPECT_TRUE(run.SavePng(PngPath("import", c.png)));
                }
                run.Click(lw::ui::IDOK);
            });
        });
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_EQ(EmployeeRows(file_), before);
    }
}

TEST_F(EmployeeImportTest, FilesAsOlderProgramsAndSpreadsheetsWriteThemKeepEveryRecipient)
{
    SelectGen();
    // First name, last name, street, state, SSN.
    importRecGENFacade.InsertcompImportList2({0, 2, 3, 5, 7});
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> stored; // first names
        std::vector<QString> listed;
    };
    const std::vector<Case> cases = {
        // A recipient may lack an SSN.
        {"a first recipient Mi of MI without an SSN",
         "Mi,Park,1 Main,MI,\r\nAnn,Lee,2 Main,oh,123-45-6789\r\n",
         {"Mi", "Ann"},
         {}},
        {"a file ending in Ctrl-Z", "Ann,Lee,2 Main,oh,123-45-6789\r\n\x1A", {"Ann"}, {}},
        {"empty cells right of the data", "Ann,Lee,2 Main,oh,123-45-6789,,,\r\n", {"Ann"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const RecipientGENInfo& r : StoredGen()) {
            recipientGENFacade.DeleteRecipientInfo(r);
        }
        ImportGeneralEmployee dialog;
        Import(dialog, lw::import::kGenEmployeeIds.importCsv, "recipients.csv", c.bytes, [&](ModalScript& s) {
            if (!c.listed.empty()) {
                s.Then([&](ModalRun& run) {
                    EXPECT_EQ(lw::validationMessages, c.listed);
                    run.Click(lw::kContinueAnyway);
                });
            }
            Complete(s);
        });
        std::vector<std::string> stored;
        for (const RecipientGENInfo& r : StoredGen()) {
            stored.push_back(r.getName());
        }
        EXPECT_EQ(stored, c.stored);
    }
}

// The toolkit calls exit() from its event processing when the display goes.
// Whether employees are being stored or the error list is shown, the process
// ends with exit()'s status and no crash, and the company file is as it was,
// without a journal.
TEST_F(EmployeeImportTest, AnImportEndedByExitLeavesTheFileAsItWas)
{
    // The program that exits runs as a process started afresh: a forked copy
    // of this one could wait forever on a lock that another thread held. It
    // runs this test from its start, in a folder of its own, and works on
    // the files of this one's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kShared = "LW_EXIT_TEST_FOLDER";
    const FreshRunFiles files =
        ShareWithFreshRun(kShared, "Bob\t\t111-22-3333\r\n"); // no street: the error list
    const std::string& path = files.import;
    DatabaseHolder1095::companyDatabase.Close();
    for (const bool atErrorList : {false, true}) {
        SCOPED_TRACE(atErrorList ? "the error list" : "storing");
        EXPECT_EXIT(
            {
                OpenAsTheProgram(files);
                // Two batches of employees are stored when the program exits.
                lw::ui::ProgressWindow::SetShowDelay(0);
                lw::ui::ProgressWindow::SetObserver([this](lw::ui::ProgressWindow&) {
                    if (recipientALEFacade.GetRecipientListCount(aleKey_) == 2000) {
                        std::exit(3);
                    }
                });
                ImportALEEmployee dialog;
                ModalScript script;
                script.Then([&](ModalRun&) { Press(dialog, lw::import::kAleEmployeeIds.importTxt); });
                script.ChooseFile(QString::fromStdString(path));
                script.Then([atErrorList](ModalRun& run) {
                    if (atErrorList) {
                        std::exit(lw::validationMessages.size() == 1 ? 3 : 4);
                    }
                    run.Click(lw::kContinueAnyway);
                });
                dialog.DoModal();
                std::_Exit(5); // the import was not ended
            },
            ::testing::ExitedWithCode(3), "");
        ExpectAsBefore(files);
    }
    EndSharing(kShared, files);
}

// The session's end (SIGTERM at logout and shutdown, SIGHUP) while employees
// are being stored ends the program as an exit does: the process ends by the
// signal, and the company file is as it was, without a journal.
TEST_F(EmployeeImportTest, AnImportEndedByTheSessionLeavesTheFileAsItWas)
{
    // Run afresh as the exit test's program is, for the same reason.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kShared = "LW_SIGNAL_TEST_FOLDER";
    const FreshRunFiles files = ShareWithFreshRun(kShared, "");
    const std::string& path = files.import;
    DatabaseHolder1095::companyDatabase.Close();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                OpenAsTheProgram(files);
                // Sent once two batches of employees are stored; the storing
                // goes on until it lets the signal through.
                lw::ui::ProgressWindow::SetShowDelay(0);
                lw::ui::ProgressWindow::SetObserver([this, signal](lw::ui::ProgressWindow&) {
                    if (recipientALEFacade.GetRecipientListCount(aleKey_) == 2000) {
                        ::kill(::getpid(), signal);
                    }
                });
                ImportALEEmployee dialog;
                ModalScript script;
                script.Then([&](ModalRun&) { Press(dialog, lw::import::kAleEmployeeIds.importTxt); });
                script.ChooseFile(QString::fromStdString(path));
                dialog.DoModal();
                std::_Exit(5); // the import was not ended
            },
            ::testing::KilledBySignal(signal), "");
        ExpectAsBefore(files);
    }
    EndSharing(kShared, files);
}

// Another program restored a backup over the company file while it was open
// here: the import's refusal says that the file was replaced, and how to go
// on, in place of the store's plain failure.
TEST_F(EmployeeImportTest, AnImportIntoAFileReplacedMeanwhileSaysSo)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    const std::string backup = file_ + " backup";
    std::filesystem::copy_file(file_, backup);
    ASSERT_EQ(std::rename(backup.c_str(), file_.c_str()), 0);
    ImportALEEmployee dialog;
    QString text;
    Import(dialog, lw::import::kAleEmployeeIds.importTxt, "late.txt", "Ann\t1 Main\t123-45-6789\r\n",
           [&](ModalScript& s) { ExpectMessage(s, "Import Failed", &text); });
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(lw::kReplacedFileHeading))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(file_)));
    EXPECT_TRUE(StoredAle().empty());
}

// Another program holds the file's write lock: the import says so once its
// wait runs out, and Cancel in the wait's window ends it without a word.
TEST_F(EmployeeImportTest, AFileAnotherProgramWritesIsSaidAndCanBeCancelled)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin immediate transaction;", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string line = "Ann\t1 Main\t123-45-6789\r\n";
    lw::import::SetImportLockWait(300);
    {
        ImportALEEmployee dialog;
        QString text;
        Import(dialog, lw::import::kAleEmployeeIds.importTxt, "busy.txt", line,
               [&](ModalScript& s) { ExpectMessage(s, "Import Failed", &text); });
        EXPECT_EQ(text, lw::import::kFileBusyText);
    }
    lw::import::SetImportLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
    lw::ui::ProgressWindow::SetShowDelay(0);
    QString waiting;
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->text().startsWith("Another program") && waiting.isEmpty()) {
                waiting = label->text();
                EXPECT_TRUE(window.Window()->grab().save(PngPath("import", "waiting_for_writer")));
                window.CancelButton()->click();
            }
        }
    });
    {
        ImportALEEmployee dialog;
        Import(dialog, lw::import::kAleEmployeeIds.importTxt, "busy.txt", line, [](ModalScript&) {});
    }
    EXPECT_TRUE(waiting.startsWith("Another program is using this company's file")) << waiting.toStdString();
    sqlite3_exec(other, "rollback transaction;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(StoredAle().empty());
}

// Another program in the middle of a commit keeps even readers out: the
// import's first reads (its employer, the stored SSNs) wait in the wait
// window, and a Cancel there ends the import saying why. The employer is
// never read as not stored, nor the file as holding no SSN.
TEST_F(EmployeeImportTest, TheFirstReadsOfAHeldFileWaitInSightAndACancelSaysWhy)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    struct Restore {
        ~Restore()
        {
            lw::ui::ProgressWindow::SetObserver(nullptr);
            lw::ui::ProgressWindow::SetShowDelay(showDelay);
        }
        int showDelay = lw::ui::ProgressWindow::ShowDelay();
    } restore;
    lw::ui::ProgressWindow::SetShowDelay(0);
    bool seen = false;
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(lw::kFileHeldText)) {
                seen = true;
                window.CancelButton()->click();
            }
        }
    });
    // Held before the dialog opens: the fields chosen last time are not read
    // as none chosen; the dialog says why and does not open.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive transaction;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ImportALEEmployee dialog;
        ModalScript script;
        QString said;
        script.Then([&](ModalRun& run) {
            said = run.Text(lw::kErrorText);
            run.End(lw::ui::IDOK);
        });
        dialog.DoModal();
        ExpectNoProblems(script);
        EXPECT_TRUE(said.startsWith("The import was not opened.")) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(lw::kFileHeldText))) << said.toStdString();
    }
    sqlite3_exec(other, "rollback transaction;", nullptr, nullptr, nullptr);
    EXPECT_TRUE(seen);
    seen = false;
    QString text;
    {
        // The other program takes the file once the dialog is up.
        ImportALEEmployee dialog;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            ASSERT_EQ(sqlite3_exec(other, "begin exclusive transaction;", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            EXPECT_TRUE(Press(dialog, lw::import::kAleEmployeeIds.importTxt));
            if (run.Window().isVisible()) {
                run.Window().close();
            }
        });
        script.ChooseFile(QString::fromStdString(WriteFile("held.txt", "Ann\t1 Main\t123-45-6789\r\n")));
        ExpectMessage(script, "Import Failed", &text);
        dialog.DoModal();
        ExpectNoProblems(script);
    }
    sqlite3_exec(other, "rollback transaction;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(seen) << "no wait window said why";
    EXPECT_EQ(text, lw::import::kFileBusyText);
    EXPECT_TRUE(StoredAle().empty());
}

// Rows of a table of the company file, read beside the program's connection.
int RowCount(const std::string& file, const char* table)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("select count(*) from ") + table + ";";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// While the error list waits, another user deletes the import's employer, an
// empty one, or converts it to the other form family. The employees would
// carry a key that names no employer of theirs, which the next employer made
// takes: nothing is stored, and the message names the employer and says why.
TEST_F(EmployeeImportTest, AnImportStoresOnlyIntoTheEmployerItBeganWith)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    importRecGENFacade.InsertcompImportList2({0, 3, 7});
    enum class Other { Deletes, Converts, DeletesAndMakesAnother };
    struct Case {
        const char* name;
        bool ale;
        Other other;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"Form 1095-C, employer deleted", true, Other::Deletes,
         "Another user deleted the employer \"Acme Manufacturing\" while the import waited."},
        {"Form 1095-C, employer converted", true, Other::Converts,
         "Another user converted the employer \"Acme Manufacturing\" to a General (Form 1094-B) employer"},
        {"Form 1095-C, employer deleted and its key given to another", true, Other::DeletesAndMakesAnother,
         "Another user deleted or renamed the employer \"Acme Manufacturing\" while the import waited."},
        {"Form 1095-B, filer deleted", false, Other::Deletes,
         "Another user deleted the employer \"Birch Health Plan\" while the import waited."},
        {"Form 1095-B, filer converted", false, Other::Converts,
         "Another user converted the employer \"Birch Health Plan\" to an ALE (Form 1094-C) employer"},
    };
    // Each case starts from the file with both employers and no employees.
    DatabaseHolder1095::companyDatabase.Close();
    const std::string start = (folder_ / "start.db").string();
    std::filesystem::copy_file(file_, start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseHolder1095::companyDatabase.Close();
        std::filesystem::copy_file(start, file_, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        if (c.ale) {
            SelectAle();
        } else {
            SelectGen();
        }
        const auto otherUser = [&] {
            CompanyDatabase1095 other;
            ASSERT_TRUE(other.Init(file_, false, true));
            const CompanyALEInfo ale = other.getCompanyALEInfo(aleKey_);
            const CompanyGENInfo gen = other.getCompanyInfo(genKey_);
            if (c.other == Other::Converts) {
                if (c.ale) {
                    CompanyGENInfo converted;
                    converted.setName(ale.getName());
                    converted.setTaxID1(ale.getEIN());
                    ASSERT_TRUE(other.insertCompanyInfo(converted));
                } else {
                    CompanyALEInfo converted;
                    converted.setName(gen.getName());
                    converted.setEIN(gen.getTaxID1());
                    ASSERT_TRUE(other.insertCompanyALEInfo(converted));
                }
            }
            ASSERT_TRUE(c.ale ? other.deleteALECompanyInfo(ale) : other.deleteCompanyInfo(gen));
            if (c.other == Other::DeletesAndMakesAnother) {
                CompanyALEInfo another;
                another.setName("Zephyr Tools");
                ASSERT_TRUE(other.insertCompanyALEInfo(another));
                ASSERT_EQ(other.getCompanyALEPK(), aleKey_);
            }
            other.Close();
        };
        const std::string bytes = c.ale ? "Ann\t1 Main\t123-45-6789\nBob\t\t222-33-4444\n"
                                        : "Ann,1 Main,123-45-6789\nBob,,222-33-4444\n";
        QString text;
        const auto answer = [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                EXPECT_EQ(lw::validationMessages.size(), 1u); // Bob has no street
                otherUser();
                run.Click(lw::kContinueAnyway);
            });
            ExpectMessage(s, "Import Failed", &text);
        };
        if (c.ale) {
            ImportALEEmployee dialog;
            Import(dialog, lw::import::kAleEmployeeIds.importTxt, "employees.txt", bytes, answer);
        } else {
            ImportGeneralEmployee dialog;
            Import(dialog, lw::import::kGenEmployeeIds.importCsv, "recipients.csv", bytes, answer);
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Nothing of the file was stored.")) << text.toStdString();
        EXPECT_EQ(RowCount(file_, "recipient_C_1"), 0);
        EXPECT_EQ(RowCount(file_, "recipient_B_1"), 0);
    }
}

// The import file is rewritten while the conflict dialog waits: a line that
// now fails its checks, or a chosen conflict's line that now names another
// employee (at the file's size, its time of writing put back or later), is
// not stored unchecked, and nothing of the file is stored. A file written
// again with the bytes it held (a touch, or another program saving the same
// text) imports.
TEST_F(EmployeeImportTest, AnImportFileRewrittenWhileTheImportWaitsStoresOnlyWhatWasChecked)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    const std::string first = "Ann\t9 Oak St\t123-45-6789\r\nBob\t2 Elm St\t222-33-4444\r\n";
    const std::string renamed = "Amy\t9 Oak St\t123-45-6789\r\nBob\t2 Elm St\t222-33-4444\r\n";
    enum class Written { Now, AsBefore, Later };
    struct Case {
        const char* name;
        std::string rewritten;
        Written written; // the time of writing it is given
        bool imports;
    };
    const std::vector<Case> cases = {
        {"an SSN of 12 and an empty street", "Ann\t9 Oak St\t123-45-6789\r\nBob\t\t12\r\n", Written::Now,
         false},
        {"the chosen line renamed", renamed, Written::AsBefore, false},
        {"the chosen line renamed, written later", renamed, Written::Later, false},
        {"the same bytes, written later", first, Written::Later, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecOnFile(file_, "delete from recipient_C_1;");
        RecipientALEInfo kept;
        kept.setName("Ann");
        kept.setLName("Lee");
        kept.setSSN("123-45-6789");
        kept.setStreet("1 Old Rd");
        kept.setCompany_FK(aleKey_);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(kept), 1);
        const std::string before = EmployeeRows(file_);
        ImportALEEmployee dialog;
        QString text;
        Import(dialog, lw::import::kAleEmployeeIds.importTxt, "conflict.txt", first, [&](ModalScript& s) {
            s.Then([&](ModalRun& run) {
                const std::string path = (folder_ / "conflict.txt").string();
                const auto written = std::filesystem::last_write_time(path);
                ASSERT_EQ(c.rewritten.size() == first.size(), c.written != Written::Now);
                WriteFile("conflict.txt", c.rewritten);
                if (c.written != Written::Now) {
                    std::filesystem::last_write_time(
                        path, c.written == Written::Later ? written + std::chrono::seconds(5) : written);
                }
                lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0});
                run.Click(lw::import::kConflictOk);
            });
            ExpectMessage(s, c.imports ? "Import Complete" : "Import Failed", &text);
        });
        if (c.imports) {
            EXPECT_TRUE(text.contains("1 added, 1 updated")) << text.toStdString();
            EXPECT_EQ(StoredAle().size(), 2u);
        } else {
            EXPECT_EQ(text, lw::import::kImportFileChangedText);
            EXPECT_EQ(EmployeeRows(file_), before);
        }
    }
}

// Cancel pressed in the window that waits for another program's lock, as
// that program lets it go: the import stores nothing, as Cancel during the
// wait does.
TEST_F(EmployeeImportTest, ACancelAsTheLockComesFreeStoresNothing)
{
    importRecALEFacade.InsertcompImportList3({0, 3, 7});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin immediate transaction;", nullptr, nullptr, nullptr), SQLITE_OK);
    lw::ui::ProgressWindow::SetShowDelay(0);
    bool pressed = false;
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->text().startsWith("Another program") && !pressed) {
                pressed = true;
                // The click arrives while the import takes the lock.
                QMetaObject::invokeMethod(window.CancelButton(), "click", Qt::QueuedConnection);
                EXPECT_EQ(sqlite3_exec(other, "rollback transaction;", nullptr, nullptr, nullptr), SQLITE_OK);
            }
        }
    });
    {
        ImportALEEmployee dialog;
        Import(dialog, lw::import::kAleEmployeeIds.importTxt, "employees.txt", "Ann\t1 Main\t123-45-6789\r\n",
               [](ModalScript&) {});
    }
    sqlite3_close(other);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(StoredAle().empty());
}

} // namespace
} // namespace lw::test
