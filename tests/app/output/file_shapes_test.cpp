// Company files that another SQLite tool has reshaped in ways the file check
// accepts (other declared types, a key that is the rowid, tables without
// rowids, another column order, a file vacuumed or dumped and reloaded, extra
// objects, a user version of its own, serials kept by the program and then
// edited, a table of the user's under the name the program keeps serials
// in): each add, delete, re-add and correction stores what it stores in a
// file the program made, and a print, while another clerk corrects and
// replaces records, prints and marks the same forms.
#include "app/output/form_print_fixture.h"
#include "library/database/company_schema.h"
#include "library/interface/company_file_check.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lw::test {
namespace {

using schema::Column;
using schema::Table;

bool IsKey(const Column& column)
{
    return column.type.find("PRIMARY KEY") != std::string::npos;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool IsIntegerColumn(const Column& column)
{
    return !IsKey(column) && Upper(column.type).find("INT") != std::string::npos;
}

// The columns declared TEXT; "TEX" has numeric affinity, and a tool that
// re-declares text columns leaves it.
bool IsTextColumn(const Column& column)
{
    return Upper(column.type) == "TEXT";
}

// A declared type of the reshaped file from the column as the program declares it.
using Declare = std::function<std::string(const Column&)>;

Declare Ints(std::string type)
{
    return [type](const Column& c) { return IsIntegerColumn(c) ? type : c.type; };
}

Declare Texts(std::string type)
{
    return [type](const Column& c) { return IsTextColumn(c) ? type : c.type; };
}

Declare Keys(std::string type)
{
    return [type](const Column& c) { return IsKey(c) ? type : c.type; };
}

struct FileShape {
    const char* name;
    Declare declare = nullptr; // the program's own types when none
    bool withoutRowid = false;
    bool reversedColumns = false;
    // Whether the rows keep their rowids and the file its user version, as
    // a copy of the tables does; a dump read back gives new ones and none.
    bool keepRowids = true;
    bool keepCounter = true;
    // Whether the file keeps its employees' serials in the program's serial
    // table, as the program keeps them in a file whose keys are the rowid or
    // that has no rowids: the serials of the rows as the program's file has them.
    bool keptSerials = false;
    std::string then = {}; // run on the reshaped file
    // Run by another tool after the clerk's adds and corrections, while the
    // program is closed, before the print jobs.
    std::string edit = {};
    bool accepted = true; // by the file check
};

// A table of the user's own under the name the program keeps serials in.
const std::string kUsersSerialTable = "create table lw_serials (id INTEGER PRIMARY KEY, note TEXT); "
                                      "insert into lw_serials (note) values ('the user''s own');";

const std::vector<FileShape>& Shapes()
{
    static const std::vector<FileShape> shapes = {
        {.name = "the file as the program makes it"},
        {.name = "the key declared INTEGER PRIMARY KEY",
         .declare = Keys("INTEGER PRIMARY KEY"),
         .keepRowids = false},
        {.name = "integer columns declared INTEGER", .declare = Ints("INTEGER")},
        {.name = "integer columns declared BIGINT", .declare = Ints("BIGINT")},
        {.name = "integer columns declared int", .declare = Ints("int")},
        {.name = "integer columns declared without a type", .declare = Ints(""), .accepted = false},
        {.name = "text columns declared VARCHAR(30)", .declare = Texts("VARCHAR(30)")},
        {.name = "text columns declared NVARCHAR", .declare = Texts("NVARCHAR")},
        {.name = "text columns declared CLOB", .declare = Texts("CLOB")},
        {.name = "tables WITHOUT ROWID", .withoutRowid = true, .keepRowids = false},
        {.name = "tables without a primary key", .declare = Keys("INT"), .accepted = false},
        {.name = "columns in another order", .reversedColumns = true},
        {.name = "a file vacuumed", .then = "vacuum;"},
        {.name = "a file dumped and read back", .keepRowids = false, .keepCounter = false},
        {.name = "an extra index", .then = "create index extra_names on recipient_C_1 (Lname, name);"},
        {.name = "an extra table",
         .then = "create table notes (pk INT PRIMARY KEY, note TEXT); insert into notes values (0, 'kept');"},
        {.name = "user version 0", .then = "pragma user_version = 0;"},
        {.name = "user version 7", .then = "pragma user_version = 7;"},
        {.name = "user version -5", .then = "pragma user_version = -5;"},
        {.name = "user version 2147483646", .then = "pragma user_version = 2147483646;"},
        {.name = "serials kept, the key INTEGER PRIMARY KEY, the file dumped and read back",
         .declare = Keys("INTEGER PRIMARY KEY"),
         .keepRowids = false,
         .keepCounter = false,
         .keptSerials = true},
        {.name = "serials kept, tables WITHOUT ROWID, the user version lowered",
         .withoutRowid = true,
         .keepRowids = false,
         .keptSerials = true,
         .then = "pragma user_version = 1;"},
        {.name = "a kept serial raised to 9,000,000,000",
         .declare = Keys("INTEGER PRIMARY KEY"),
         .keepRowids = false,
         .keptSerials = true,
         .then = "update lw_serials set serial = 9000000000 where tbl = 'recipient_B_1';"},
        {.name = "a kept serial of a key that is gone",
         .withoutRowid = true,
         .keepRowids = false,
         .keptSerials = true,
         .then = "insert into lw_serials values ('recipient_C_1', 40, 500);"},
        {.name = "kept serials made negative",
         .declare = Keys("INTEGER PRIMARY KEY"),
         .keepRowids = false,
         .keptSerials = true,
         .edit = "update lw_serials set serial = -5;"},
        {.name = "kept serials made texts, the user version lowered",
         .withoutRowid = true,
         .keepRowids = false,
         .keptSerials = true,
         .edit = "update lw_serials set serial = 'first' where pk = 0; pragma user_version = 1;"},
        {.name = "a kept serial made a number beyond range",
         .declare = Keys("INTEGER PRIMARY KEY"),
         .keepRowids = false,
         .keptSerials = true,
         .edit = "update lw_serials set serial = 1e30 where pk = 1;"},
        {.name = "a table of the user's named lw_serials, the key INTEGER PRIMARY KEY",
         .declare = Keys("INTEGER PRIMARY KEY"),
         .keepRowids = false,
         .then = kUsersSerialTable},
        {.name = "a table of the user's named lw_serials, tables WITHOUT ROWID",
         .withoutRowid = true,
         .keepRowids = false,
         .then = kUsersSerialTable},
        {.name = "a table of the user's named lw_serials, the user version near its top",
         .then = kUsersSerialTable + " pragma user_version = 2147483646;"},
    };
    return shapes;
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql.substr(0, 200) << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
}

// Writes the tables of the program's file `from` into a new file `to` in the
// shape, with the same rows and the program's indexes.
void Reshape(const std::string& from, const std::string& to, const FileShape& shape)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(to.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "attach database ?1 as old;", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(attach), SQLITE_DONE);
    sqlite3_finalize(attach);
    Exec(db, "begin;");
    for (const Table& table : schema::CompanyTables()) {
        std::vector<Column> columns = table.columns;
        if (shape.reversedColumns) {
            std::reverse(columns.begin(), columns.end());
        }
        std::string declared;
        std::string names;
        bool keyed = false;
        for (const Column& column : columns) {
            const std::string type = shape.declare ? shape.declare(column) : column.type;
            keyed = keyed || type.find("PRIMARY KEY") != std::string::npos;
            declared += (declared.empty() ? "" : ", ") + column.name + (type.empty() ? "" : " " + type);
            names += (names.empty() ? "" : ", ") + column.name;
        }
        const bool withoutRowid = shape.withoutRowid && keyed;
        Exec(db, "create table " + table.name + " (" + declared + ")" +
                     (withoutRowid ? " without rowid" : "") + ";");
        const std::string rowid = shape.keepRowids ? "rowid, " : "";
        Exec(db, "insert into main." + table.name + " (" + rowid + names + ") select " + rowid + names +
                     " from old." + table.name + " order by rowid;");
    }
    for (const schema::Index& index : schema::CompanyIndexes()) {
        Exec(db, "create index " + index.name + " on " + index.table + " (" + index.columns + ");");
    }
    if (shape.keptSerials) {
        Exec(db, "create table lw_serials (tbl TEXT NOT NULL, pk INT NOT NULL, serial INT NOT NULL, "
                 "PRIMARY KEY (tbl, pk));");
        for (const char* table : {"recipient_C_1", "recipient_B_1"}) {
            Exec(db, std::string("insert into lw_serials select '") + table + "', pk, rowid from old." +
                         table + ";");
        }
    }
    if (shape.keepCounter) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "pragma old.user_version;", -1, &read, nullptr);
        EXPECT_EQ(sqlite3_step(read), SQLITE_ROW);
        Exec(db, "pragma main.user_version = " + std::to_string(sqlite3_column_int64(read, 0)) + ";");
        sqlite3_finalize(read);
    }
    Exec(db, "commit; detach database old;");
    if (!shape.then.empty()) {
        Exec(db, shape.then);
    }
    sqlite3_close(db);
}

// The stored rows of the program's tables, each by its key and each value by
// its column's name, storage class and bytes: rowids and the user version
// aside, as they number rows rather than hold a clerk's data.
std::vector<std::string> StoredRows(const std::string& path)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const Table& table : schema::CompanyTables()) {
        sqlite3_stmt* query = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, ("select * from " + table.name + ";").c_str(), -1, &query, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::vector<std::string> values;
            std::string key;
            for (int i = 0; i < sqlite3_column_count(query); ++i) {
                const std::string name = sqlite3_column_name(query, i);
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_blob(query, i));
                const std::string value =
                    std::to_string(sqlite3_column_type(query, i)) + ":" +
                    std::string(bytes != nullptr ? bytes : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(query, i)));
                values.push_back(name + "=" + value);
                if (name == "pk") {
                    key = value;
                }
            }
            std::sort(values.begin(), values.end());
            std::string row = table.name + "[" + key + "]";
            for (const std::string& value : values) {
                row += " " + value;
            }
            rows.push_back(row);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// What a run of the scenario leaves: the stored rows, the texts each job
// drew (page, place and text) and what each job said.
struct Outcome {
    std::vector<std::string> rows;
    std::vector<std::string> printed;
    std::vector<std::string> said;
};

// The lines of `a` that `b` lacks and those of `b` that `a` lacks.
std::string Differences(std::vector<std::string> a, std::vector<std::string> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<std::string> onlyA;
    std::vector<std::string> onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    std::string text;
    for (std::size_t i = 0; i < std::min<std::size_t>(onlyA.size(), 6); ++i) {
        text += "\n  the program's file: " + onlyA[i].substr(0, 400);
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(onlyB.size(), 6); ++i) {
        text += "\n  this shape:         " + onlyB[i].substr(0, 400);
    }
    return text;
}

RecipientALEInfo Employee(const std::string& first, const std::string& ssn)
{
    RecipientALEInfo e = PlainEmployee(first);
    e.setSSN(ssn);
    e.setCompany_FK(0);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        e.setOffCov(period, period == 0 ? "1E" : "1A");
        e.setEmpShare(period, 9000 + period);
        e.setSection(period, "2C");
        e.setzip(period, "4542" + std::to_string(period % 10));
    }
    e.setCName(1, first + "son");
    e.setCLName(1, "Stone");
    e.setSSN(1, "400-00-0001");
    e.setCovered(0, 1, true);
    e.setCName(14, first + "ina");
    e.setCLName(14, "Stone");
    e.setDOB(14, "2010-04-01");
    return e;
}

RecipientGENInfo Recipient(const std::string& first, const std::string& ssn)
{
    RecipientGENInfo r;
    r.setName(first);
    r.setLName("Birch");
    r.setSSN(ssn);
    r.setStreet("9 Oak Ave");
    r.setCity("Dayton");
    r.setState("Ohio-OH");
    r.setZip("45402");
    r.setPolicyOrigin("B");
    r.setCompany_FK(0);
    r.setSName("Birch Manufacturing Inc");
    r.setSEIN("12-3456789");
    r.setSStreet("700 Mill Road");
    r.setSCity("Dayton");
    r.setSState("Ohio-OH");
    r.setSZip("45402");
    r.setCName(1, first + "son");
    r.setCLName(1, "Birch");
    r.setSSN(1, "500-00-0001");
    r.setCovered(0, 1, true);
    return r;
}

// Both families through one company database: an employee or recipient
// added, read, saved back and deleted, and the largest key.
struct Family {
    const char* name;
    int kind;
    int pagesPerForm; // of the forms of the run
    std::function<int(CompanyDatabase1095&, const std::string& first, const std::string& ssn)> add;
    std::function<void(CompanyDatabase1095&, int key, const std::string& ssn)> correctSsn;
    // The same correction saved from the clerk's editor.
    std::function<void(int key, const std::string& ssn)> editSsn;
    std::function<void(CompanyDatabase1095&, int key)> remove;
    std::function<void(CompanyDatabase1095&)> selectAll;
};

const std::vector<Family>& Families()
{
    static const std::vector<Family> families = {
        {"Form 1095-C", kKindForms1095C, 4,
         [](CompanyDatabase1095& db, const std::string& first, const std::string& ssn) {
             EXPECT_TRUE(db.insertALERecipientInfo(Employee(first, ssn)));
             return db.getALERecipientPK();
         },
         [](CompanyDatabase1095& db, int key, const std::string& ssn) {
             RecipientALEInfo e = db.getALERecipientInfo(key);
             e.setSSN(ssn);
             EXPECT_TRUE(db.updateALERecipientInfo(e));
         },
         [](int key, const std::string& ssn) {
             RecipientALEFrameClass editor;
             RecipientALEInfo e = editor.GetRecipientInfoToEdit(key);
             e.setSSN(ssn);
             EXPECT_EQ(editor.UpdateEditedRecipientALEInfo(e), EditedSave::Saved);
         },
         [](CompanyDatabase1095& db, int key) {
             EXPECT_TRUE(db.deleteALERecipient(db.getALERecipientInfo(key)));
         },
         [](CompanyDatabase1095& db) {
             selectedALEEmployees = db.getALERecipients(0);
             selectedRecipientKeys.clear();
             for (const RecipientListEntry& e : selectedALEEmployees.Entries()) {
                 selectedRecipientKeys.push_back(e.pk);
             }
             std::sort(selectedRecipientKeys.begin(), selectedRecipientKeys.end());
         }},
        {"Form 1095-B", kKindForms1095B, 2,
         [](CompanyDatabase1095& db, const std::string& first, const std::string& ssn) {
             EXPECT_TRUE(db.insertGENRecipientInfo(Recipient(first, ssn)));
             return db.getGENRecipientPK();
         },
         [](CompanyDatabase1095& db, int key, const std::string& ssn) {
             RecipientGENInfo r = db.getGENRecipientInfo(key);
             r.setSSN(ssn);
             EXPECT_TRUE(db.updateGENRecipientInfo(r));
         },
         [](int key, const std::string& ssn) {
             RecipientGENFrameClass editor;
             RecipientGENInfo r = editor.GetRecipientInfoToEdit(key);
             r.setSSN(ssn);
             EXPECT_EQ(editor.UpdateEditedRecipientGENInfo(r), EditedSave::Saved);
         },
         [](CompanyDatabase1095& db, int key) {
             EXPECT_TRUE(db.deleteGENRecipient(db.getGENRecipientInfo(key)));
         },
         [](CompanyDatabase1095& db) {
             selectedGENEmployees.clear();
             selectedRecipientKeys.clear();
             for (int key = 0; key <= db.getGENRecipientPK(); ++key) {
                 if (const RecipientGENInfo r = db.getGENRecipientInfo(key); r.getPK() == key) {
                     selectedGENEmployees.push_back(r);
                     selectedRecipientKeys.push_back(key);
                 }
             }
         }},
    };
    return families;
}

class FileShapesTest : public FormPrintTest {
protected:
    void SetUp() override
    {
        FormPrintTest::SetUp();
        // The company file of both families the shapes are made from: an
        // employer, a filer, and one employee and one recipient stored,
        // after others were added and deleted: the file has given serials
        // beyond those of the records it holds.
        AddEmployerAndFiler();
        for (int i = 0; i < 10; ++i) {
            for (const Family& family : Families()) {
                family.remove(Db(), family.add(Db(), "Gus", "321-53-0001"));
            }
        }
        ASSERT_TRUE(Db().insertALERecipientInfo(Employee("Abe", "321-54-0001")));
        ASSERT_TRUE(Db().insertGENRecipientInfo(Recipient("Ada", "321-55-0001")));
        Db().Close();
    }

    void TearDown() override
    {
        selectedALEEmployees.clear();
        selectedGENEmployees.clear();
        FormPrintTest::TearDown();
    }

    std::string Made() const { return (folder_ / "company.lwdb").string(); }

    // Adds three of each family in turn (the families share one counter of
    // serials), deletes the last of each, adds another person under the
    // freed key and corrects an SSN in the editor; closes the file for
    // another tool's `edit`; then prints each family while another clerk
    // corrects an SSN and deletes the last person listed, adding another
    // under her key, before her form's turn, and, once the form before hers
    // has begun to print, deletes that person and adds him again as he was.
    Outcome Run(const std::string& file, const std::string& edit)
    {
        Outcome outcome;
        if (!Db().Init(file, false, true)) {
            ADD_FAILURE() << "not opened";
            return outcome;
        }
        currentCompanyPK = 0;
        const auto& families = Families();
        std::vector<std::vector<int>> keys(families.size());
        for (const char* first : {"Ann", "Bob", "Cal"}) {
            for (std::size_t f = 0; f < families.size(); ++f) {
                keys[f].push_back(
                    families[f].add(Db(), first + std::to_string(f), "321-60-000" + std::to_string(f)));
            }
        }
        for (std::size_t f = 0; f < families.size(); ++f) {
            const Family& family = families[f];
            family.remove(Db(), keys[f].back());
            EXPECT_EQ(family.add(Db(), "Cyd", "321-61-0000"), keys[f].back()) << family.name;
            family.editSsn(keys[f][1], "321-62-0000");
        }
        Db().Close();
        if (!edit.empty()) {
            sqlite3* db = nullptr;
            EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            Exec(db, edit);
            sqlite3_close(db);
        }
        if (!Db().Init(file, false, true)) {
            ADD_FAILURE() << "not opened again";
            return outcome;
        }
        for (std::size_t f = 0; f < families.size(); ++f) {
            const Family& family = families[f];
            CompanyDatabase1095 other;
            EXPECT_TRUE(other.Init(file, false, true));
            family.selectAll(Db());
            const int last = selectedRecipientKeys.back();
            FakePrinter printer;
            printer.atPageStart = [&](int page) {
                if (page == 1) {
                    family.correctSsn(other, keys[f][0], "321-63-0000");
                    family.remove(other, last);
                    EXPECT_EQ(family.add(other, "Zed", "321-64-0000"), last) << family.name;
                }
                // The second page of the third form: Bob's, whose key is
                // below the last.
                if (page == 2 * family.pagesPerForm + 2) {
                    family.remove(other, last);
                    family.remove(other, keys[f][1]);
                    EXPECT_EQ(family.add(other, "Bob" + std::to_string(f), "321-62-0000"), keys[f][1])
                        << family.name;
                    EXPECT_EQ(family.add(other, "Zed", "321-64-0000"), last) << family.name;
                }
            };
            RecordPrinting recording(printer);
            outcome.said.push_back(family.name + std::string(": ") +
                                   PrintRecorded(recording, family.kind).toStdString());
            for (const DrawnText& text : recording.Log().texts) {
                outcome.printed.push_back(family.name + std::string(" page ") + std::to_string(text.page) +
                                          " " + std::to_string(text.x) + "," + std::to_string(text.y) + " " +
                                          text.text.toStdString());
            }
            other.Close();
        }
        Db().Close();
        outcome.rows = StoredRows(file);
        return outcome;
    }
};

TEST_F(FileShapesTest, EveryShapeTheCheckAcceptsStoresPrintsAndMarksAsTheProgramsOwnFile)
{
    const std::string standardFile = (folder_ / "shape0.lwdb").string();
    Reshape(Made(), standardFile, Shapes().front());
    const Outcome standard = Run(standardFile, Shapes().front().edit);
    // The program's own file: the corrected SSN printed, the person added
    // under the freed key passed over and named, and the person printed,
    // deleted and added again left unmarked and named.
    ASSERT_EQ(standard.said.size(), 2u);
    for (const std::string& said : standard.said) {
        EXPECT_NE(said.find("Cyd"), std::string::npos) << said;
        EXPECT_NE(said.find("Bob"), std::string::npos) << said;
    }
    const auto printedText = [&](const std::string& text) {
        return std::count_if(standard.printed.begin(), standard.printed.end(),
                             [&](const std::string& line) { return line.ends_with(" " + text); });
    };
    EXPECT_EQ(printedText("321-63-0000"), 2);
    EXPECT_EQ(printedText("Zed"), 0);

    for (std::size_t i = 1; i < Shapes().size(); ++i) {
        const FileShape& shape = Shapes()[i];
        SCOPED_TRACE(shape.name);
        const std::string file = (folder_ / ("shape" + std::to_string(i) + ".lwdb")).string();
        Reshape(Made(), file, shape);
        const CompanyFileCheck check = CheckCompanyFile(file);
        EXPECT_EQ(check.problem == CompanyFileProblem::None, shape.accepted) << check.detail;
        if (!shape.accepted) {
            continue;
        }
        const Outcome outcome = Run(file, shape.edit);
        EXPECT_EQ(outcome.rows, standard.rows) << Differences(standard.rows, outcome.rows);
        EXPECT_EQ(outcome.printed, standard.printed) << Differences(standard.printed, outcome.printed);
        EXPECT_EQ(outcome.said, standard.said);
    }
}

// A file dumped and read back has no stored counter of serials; its serials
// are those the serial table keeps beside each row. Deleting the person with
// the largest serial of the file, as another clerk does while a print runs,
// must still keep that serial from the person added next under her key: her
// form is passed over and she is named, and he is not printed in her place.
TEST_F(FileShapesTest, TheLargestSerialOfADumpedFileIsNotGivenAgainAfterItsPersonIsDeleted)
{
    const auto dumped = std::find_if(Shapes().begin(), Shapes().end(), [](const FileShape& shape) {
        return shape.keptSerials && !shape.keepCounter;
    });
    ASSERT_NE(dumped, Shapes().end());
    for (std::size_t f = 0; f < Families().size(); ++f) {
        const Family& family = Families()[f];
        SCOPED_TRACE(family.name);
        // Kim, added last, has the largest serial of the file.
        const std::string before = (folder_ / ("before dump " + std::to_string(f) + ".lwdb")).string();
        std::filesystem::copy_file(Made(), before);
        ASSERT_TRUE(Db().Init(before, false, true));
        const int kim = family.add(Db(), "Kim", "321-65-0000");
        Db().Close();
        const std::string file = (folder_ / ("dumped " + std::to_string(f) + ".lwdb")).string();
        Reshape(before, file, *dumped);
        ASSERT_TRUE(Db().Init(file, false, true));
        currentCompanyPK = 0;
        family.selectAll(Db());
        ASSERT_EQ(selectedRecipientKeys.back(), kim);
        CompanyDatabase1095 other;
        ASSERT_TRUE(other.Init(file, false, true));
        FakePrinter printer;
        printer.atPageStart = [&](int page) {
            if (page == 1) {
                family.remove(other, kim);
                EXPECT_EQ(family.add(other, "Zed", "321-64-0000"), kim);
            }
        };
        RecordPrinting recording(printer);
        const std::string said = PrintRecorded(recording, family.kind).toStdString();
        EXPECT_NE(said.find("Kim"), std::string::npos) << said;
        for (const DrawnText& text : recording.Log().texts) {
            EXPECT_NE(text.text, QStringLiteral("Zed")) << "page " << text.page;
        }
        other.Close();
        Db().Close();
    }
}

} // namespace
} // namespace lw::test
