// The Form 1095-B recipient store on real company database files.

#include "database_test_support.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/message_hook.h"
#include "support/company_db_fixture.h"
#include "support/sql_exec.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace genstore = lw::genstore;
using RecipientColumns = genstore::Columns<RecipientGENInfo>;

struct TableColumns {
    const char* table;
    const RecipientColumns& columns;
};

std::vector<TableColumns> RecipientTables()
{
    return {{"recipient_B_1", genstore::RecipientColumns()},
            {"recipient_B_2", genstore::CoveredColumns()},
            {"recipient_B_3", genstore::SponsorColumns()}};
}

// A recipient with every text, every covered individual and a mix of flags
// over every month filled in; texts end in two spaces.
RecipientGENInfo FullRecipient(int filerKey)
{
    RecipientGENInfo record;
    int i = 0;
    for (const auto& [table, columns] : RecipientTables()) {
        for (const auto& column : columns) {
            if (column.kind == genstore::ColumnKind::Scrambled) {
                column.setText(record, std::to_string(100000000 + i++) + "  ");
            } else if (column.isText()) {
                column.setText(record, std::string(table) + "." + column.name + " O'v  ");
            } else if (column.isFlag()) {
                column.setFlag(record, i++ % 3 != 0);
            }
        }
    }
    record.setCompany_FK(filerKey);
    record.setPK(77);
    record.setRecordID(5);
    record.setSubmissionID(6);
    return record;
}

// Every column the read fills holds the same value in both records.
void ExpectSameRecipient(RecipientGENInfo& expected, RecipientGENInfo& actual)
{
    for (const auto& [table, columns] : RecipientTables()) {
        for (const auto& column : columns) {
            if (!column.has(genstore::kRead)) {
                continue;
            }
            if (column.isText()) {
                EXPECT_EQ(column.getText(actual), column.getText(expected)) << table << "." << column.name;
            } else if (column.isFlag()) {
                EXPECT_EQ(column.getFlag(actual), column.getFlag(expected)) << table << "." << column.name;
            } else {
                EXPECT_EQ(column.getInt(actual), column.getInt(expected)) << table << "." << column.name;
            }
        }
    }
}

RecipientGENInfo Person(int filerKey, const std::string& last, const std::string& first)
{
    RecipientGENInfo record;
    record.setCompany_FK(filerKey);
    record.setLName(last);
    record.setName(first);
    record.setSSN("123-45-6789");
    return record;
}

class RecipientStoreTest : public lwtest::CompanyDbTest {
protected:
    std::string raw(const std::string& sql) const
    {
        lwtest::RawDb file(dbPath());
        return lwtest::Scalar(file, sql);
    }

    int rows(const std::string& table) const { return std::stoi(raw("select count(*) from " + table)); }

    // "Last,First" of each listed recipient, in list order.
    static std::vector<std::string> Listed(const std::vector<RecipientGENInfo>& recipients)
    {
        std::vector<std::string> names;
        for (RecipientGENInfo r : recipients) {
            names.push_back(r.getLName() + "," + r.getName());
        }
        return names;
    }
};

TEST_F(RecipientStoreTest, KeysStartAtZeroAndADeletedTopKeyIsReused)
{
    EXPECT_EQ(db_.getGENRecipientPK(), -1);
    EXPECT_EQ(db_.getGENRecipientPK_1(), -1);
    EXPECT_EQ(db_.getGENRecipientPK_2(), -1);

    RecipientGENInfo first = Person(0, "First", "A");
    first.setPK(42);
    first.setRecordID(9);
    first.setSubmissionID(9);
    db_.insertGENRecipientInfo(first);
    EXPECT_EQ(db_.getGENRecipientPK(), 0);
    EXPECT_EQ(db_.getGENRecipientPK_1(), 0);
    EXPECT_EQ(db_.getGENRecipientPK_2(), 0);
    EXPECT_EQ(raw("select RecordID || SubmissionID from recipient_B_1 where pk = 0"), "11");

    db_.insertGENRecipientInfo(Person(0, "Second", "B"));
    EXPECT_EQ(db_.getGENRecipientPK(), 1);
    db_.deleteGENRecipient(db_.getRecipientInfo(1));
    EXPECT_EQ(db_.getGENRecipientPK(), 0);
    EXPECT_EQ(db_.getGENRecipientPK_1(), 0);
    EXPECT_EQ(db_.getGENRecipientPK_2(), 0);

    db_.insertGENRecipientInfo(Person(0, "Third", "C"));
    EXPECT_EQ(db_.getRecipientInfo(1).getLName(), "Third");
    EXPECT_EQ(raw("select recipient_B_1_FK from recipient_B_2 where pk = 1"), "1");
    EXPECT_EQ(raw("select recipient_B_1_FK from recipient_B_3 where pk = 1"), "1");
}

TEST_F(RecipientStoreTest, AFullRecipientRoundTripsWithNumbersScrambledOnDisk)
{
    const RecipientGENInfo stored = FullRecipient(3);
    db_.insertGENRecipientInfo(stored);

    RecipientGENInfo expected = genstore::TrimmedCopy(stored, genstore::RecipientColumns(), genstore::kTrim);
    expected = genstore::TrimmedCopy(expected, genstore::CoveredColumns(), genstore::kTrim);
    expected = genstore::TrimmedCopy(expected, genstore::SponsorColumns(), genstore::kTrim);

    RecipientGENInfo read = db_.getRecipientInfo(0);
    EXPECT_EQ(read.getPK(), 0);
    EXPECT_EQ(read.getCompany_FK(), 3);
    EXPECT_EQ(read.getRecordID(), 1);
    EXPECT_EQ(read.getSubmissionID(), 1);
    EXPECT_EQ(read.getType(), 1);

    lwtest::RawDb file(dbPath());
    for (const auto& [table, columns] : RecipientTables()) {
        for (const auto& column : columns) {
            if (column.isText()) {
                const std::string text = column.getText(expected);
                EXPECT_EQ(column.getText(read), text) << table << "." << column.name;
                const std::string onDisk =
                    column.kind == genstore::ColumnKind::Scrambled ? lwDatabase::ScrambleText(text) : text;
                EXPECT_EQ(lwtest::Scalar(file, std::string("select ") + column.name + " from " + table),
                          onDisk)
                    << table << "." << column.name;
                if (column.kind == genstore::ColumnKind::Scrambled) {
                    EXPECT_NE(onDisk, text) << table << "." << column.name;
                }
            } else if (column.isFlag()) {
                EXPECT_EQ(column.getFlag(read), column.getFlag(expected)) << table << "." << column.name;
            }
        }
    }

    // The columns hold the fields their names say, read through the named accessors.
    RecipientGENInfo plain = expected;
    const struct {
        const char* sql;
        std::string value;
    } spots[] = {
        {"select taxID from recipient_B_1", lwDatabase::ScrambleText(plain.getSSN())},
        {"select Identity from recipient_B_1", plain.getPolicyOrigin()},
        {"select name7 from recipient_B_2", plain.getCName7()},
        {"select Mname7 from recipient_B_2", plain.getCMName7()},
        {"select Lname7 from recipient_B_2", plain.getCLName7()},
        {"select SSN18 from recipient_B_2", lwDatabase::ScrambleText(plain.getSSN18())},
        {"select BirthDate1 from recipient_B_2", plain.getDOB1()},
        {"select All_months3 from recipient_B_2", plain.getAll3() ? "1" : "0"},
        {"select Jan_Flag1 from recipient_B_2", plain.getJan1() ? "1" : "0"},
        {"select Dec_Flag18 from recipient_B_2", plain.getDec18() ? "1" : "0"},
        {"select company_FK from recipient_B_2", "3"},
        {"select EIN from recipient_B_3", lwDatabase::ScrambleText(plain.getSEIN())},
        {"select zip from recipient_B_3", plain.getSZip()},
        {"select company_FK from recipient_B_3", "3"},
    };
    for (const auto& spot : spots) {
        EXPECT_EQ(lwtest::Scalar(file, spot.sql), spot.value) << spot.sql;
    }
}

TEST_F(RecipientStoreTest, TheTrimmingPassLeavesOriginShopAndCoveredMiddleNames)
{
    RecipientGENInfo record = Person(0, "O'Connor  ", "Mary Kate  ");
    record.setPolicyOrigin("B  ");
    record.setShop("shop  ");
    record.setMName("Ann  ");
    record.setSSN("123456789  ");
    record.setCMName4("Lee  ");
    record.setCName4("Sam  ");
    record.setSSN4("");
    record.setSName("D'Arcy Ltd  ");
    db_.insertGENRecipientInfo(record);

    const struct {
        const char* column;
        const char* table;
        std::string stored;
    } cases[] = {
        {"Lname", "recipient_B_1", "O'Connor"},
        {"respo_name", "recipient_B_1", "Mary Kate"},
        {"Mname", "recipient_B_1", "Ann"},
        {"taxID", "recipient_B_1", lwDatabase::ScrambleText("123456789")},
        {"Identity", "recipient_B_1", "B  "},
        {"shop", "recipient_B_1", "shop  "},
        {"name4", "recipient_B_2", "Sam"},
        {"Mname4", "recipient_B_2", "Lee  "},
        {"SSN4", "recipient_B_2", ""},
        {"name", "recipient_B_3", "D'Arcy Ltd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(raw(std::string("select ") + c.column + " from " + c.table), c.stored) << c.column;
    }

    // The same holds after an update.
    RecipientGENInfo read = db_.getRecipientInfo(0);
    read.setCity("Akron  ");
    read.setShop("x  ");
    db_.updateGENRecipientInfo(read);
    EXPECT_EQ(raw("select city from recipient_B_1"), "Akron");
    EXPECT_EQ(raw("select shop from recipient_B_1"), "x  ");
}

TEST_F(RecipientStoreTest, TheImportVariantTrimsMiddleNamesButNotOriginOrShop)
{
    RecipientGENInfo record = Person(2, "Imported  ", "Ida  ");
    record.setPolicyOrigin("A  ");
    record.setShop("s  ");
    record.setCMName2("Q  ");
    record.setSEIN("12-3456789  ");
    record.setrecnotinusstate(true);
    db_.insertGENRecipientInfo_import(record);
    db_.insertGENRecipientInfo_import(record);

    EXPECT_EQ(rows("recipient_B_1"), 2);
    EXPECT_EQ(raw("select Lname from recipient_B_1 where pk = 1"), "Imported");
    EXPECT_EQ(raw("select Mname2 from recipient_B_2 where recipient_B_1_FK = 1"), "Q");
    EXPECT_EQ(raw("select Identity || '|' || shop from recipient_B_1 where pk = 1"), "A  |s  ");
    EXPECT_EQ(raw("select EIN from recipient_B_3 where recipient_B_1_FK = 1"),
              lwDatabase::ScrambleText("12-3456789"));
    RecipientGENInfo read = db_.getRecipientInfo(1);
    EXPECT_TRUE(read.getsetrecnotinusstate());
    EXPECT_EQ(read.getRecordID(), 1);
}

TEST_F(RecipientStoreTest, ListsFilterByNameStatusAndFilerInBothDirections)
{
    struct Flags {
        bool printed, completed, validated, voided, corrected;
    };
    const struct {
        int filer;
        const char* last;
        const char* first;
        const char* middle;
        Flags flags;
    } people[] = {
        {0, "Smith", "John", "", {true, false, true, false, false}},
        {0, "smyth", "Anna", "", {false, true, false, true, true}},
        {0, "Goldsmith", "Bob", "", {false, false, false, false, false}},
        {0, "adams", "Zed", "Smore", {true, true, true, true, true}},
        {0, "Smith", "Adam", "", {false, false, true, false, true}},
        {1, "Smith", "Other", "", {true, true, true, true, true}},
    };
    for (const auto& p : people) {
        RecipientGENInfo record = Person(p.filer, p.last, p.first);
        record.setMName(p.middle);
        record.setPrinted(p.flags.printed);
        record.setCompleted(p.flags.completed);
        record.setValidated(p.flags.validated);
        record.setVoided(p.flags.voided);
        record.setCorrected(p.flags.corrected);
        db_.insertGENRecipientInfo(record);
    }
    CompanyGENInfo filer0;
    filer0.setPK(0);
    CompanyGENInfo filer1;
    filer1.setPK(1);
    const std::vector<CompanyGENInfo> first{filer0};

    using Names = std::vector<std::string>;
    const auto reversed = [](const Names& names) { return Names(names.rbegin(), names.rend()); };
    const struct {
        const char* pattern;
        Names ascending;
    } patterns[] = {
        {"", {"adams,Zed", "Goldsmith,Bob", "Smith,Adam", "Smith,John", "smyth,Anna"}},
        {"Sm*th", {"Smith,Adam", "Smith,John", "smyth,Anna"}},
        {"*th", {"Goldsmith,Bob", "Smith,Adam", "Smith,John", "smyth,Anna"}},
        {"sm", {"adams,Zed", "Smith,Adam", "Smith,John", "smyth,Anna"}},
        {"ann", {"smyth,Anna"}},
        {"' or 1=1 --", {}},
    };
    for (const auto& c : patterns) {
        EXPECT_EQ(Listed(db_.execRecipientGENListQuery(first, c.pattern, 0, 0, 0)), c.ascending) << c.pattern;
        EXPECT_EQ(Listed(db_.execRecipientGENListQuery(first, c.pattern, 2, 0, 0)), c.ascending) << c.pattern;
        EXPECT_EQ(Listed(db_.execRecipientGENListQuery(first, c.pattern, 1, 0, 0)), reversed(c.ascending))
            << c.pattern;
    }

    // Every status code selects its flag equal to 0 or 1; other codes select all.
    using Predicate = std::function<bool(const Flags&)>;
    const Predicate codes[] = {
        [](const Flags&) { return true; },          [](const Flags& f) { return !f.printed; },
        [](const Flags& f) { return f.printed; },   [](const Flags& f) { return !f.completed; },
        [](const Flags& f) { return f.completed; }, [](const Flags& f) { return !f.validated; },
        [](const Flags& f) { return f.validated; }, [](const Flags& f) { return !f.voided; },
        [](const Flags& f) { return f.voided; },    [](const Flags& f) { return !f.corrected; },
        [](const Flags& f) { return f.corrected; }, [](const Flags&) { return true; },
    };
    const std::vector<int> order = {3, 2, 4, 0, 1}; // the filer's people sorted by last, then first name
    for (int code = 0; code < 12; ++code) {
        Names expected;
        for (int index : order) {
            if (codes[code](people[index].flags)) {
                expected.push_back(std::string(people[index].last) + "," + people[index].first);
            }
        }
        EXPECT_EQ(Listed(db_.execRecipientGENListQuery(first, "", 0, 0, code)), expected) << code;
        EXPECT_EQ(Listed(db_.getRecipientInfo1(0, 0, 1, code)), expected) << code;
        EXPECT_EQ(Listed(db_.getRecipientInfo1(0, 1, 1, code)), reversed(expected)) << code;
    }
    EXPECT_EQ(Listed(db_.execRecipientGENListQuery(first, "", 0, 0, -1)).size(), 5u);

    // Both filers: each recipient once; no filer: nothing.
    EXPECT_EQ(db_.execRecipientGENListQuery({filer0, filer1}, "Smith", 0, 0, 0).size(), 3u);
    EXPECT_TRUE(db_.execRecipientGENListQuery({}, "", 0, 0, 0).empty());

    // A NULL flag matches neither code of its pair.
    db_.runStatement("update recipient_B_1 set printed = NULL;");
    EXPECT_TRUE(db_.execRecipientGENListQuery(first, "", 0, 0, 1).empty());
    EXPECT_TRUE(db_.execRecipientGENListQuery(first, "", 0, 0, 2).empty());
}

TEST_F(RecipientStoreTest, ListsReadOnlyTheFirstTableButTheImportListReadsAll)
{
    db_.insertGENRecipientInfo(FullRecipient(0));
    CompanyGENInfo filer;
    filer.setPK(0);

    std::vector<RecipientGENInfo> listed = db_.execRecipientGENListQuery({filer}, "", 0, 0, 0);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].getCName1(), "");
    EXPECT_EQ(listed[0].getSName(), "");
    EXPECT_NE(listed[0].getSSN(), "");

    std::vector<RecipientGENInfo> full = db_.execRecipientGENListQueryimport({filer}, "", 0, 0, 0);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].getCName1(), "recipient_B_2.name1 O'v");
    EXPECT_EQ(full[0].getSName(), "recipient_B_3.name O'v");

    // A recipient without covered individuals is still listed, with blanks.
    db_.runStatement("delete from recipient_B_2;");
    full = db_.execRecipientGENListQueryimport({filer}, "", 0, 0, 0);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].getCName1(), "");
    ASSERT_EQ(db_.getGENRecipients(0).size(), 1u);
    EXPECT_EQ(db_.getGENRecipients(0)[0].getSName(), "recipient_B_3.name O'v");
    EXPECT_TRUE(db_.getGENRecipients(-1).empty());
}

// A child table that cannot be read (here its sponsor city column is gone)
// leaves its fields blank; the recipients are kept and the failure is said.
TEST_F(RecipientStoreTest, AnUnreadableChildTableKeepsTheRecipientsAndIsReported)
{
    db_.insertGENRecipientInfo(FullRecipient(0));
    db_.insertGENRecipientInfo(Person(0, "Lane", "Lois"));
    db_.runStatement("alter table recipient_B_3 rename column city to town;");
    std::vector<std::string> messages;
    lw::SetMessageHook([&](const std::string& caption, const std::string& text, lw::MessageKind) {
        messages.push_back(caption + "|" + text);
        return lw::kMessageOk;
    });
    CompanyGENInfo filer;
    filer.setPK(0);
    std::vector<RecipientGENInfo> byFiler = db_.getGENRecipients(0);
    std::vector<RecipientGENInfo> newYear = db_.execRecipientGENListQueryimport({filer}, "", 0, 0, 0);
    lw::SetMessageHook({});

    for (std::vector<RecipientGENInfo>* list : {&byFiler, &newYear}) {
        ASSERT_EQ(list->size(), 2u);
        RecipientGENInfo& full = (*list)[0].getLName() == "Lane" ? (*list)[1] : (*list)[0];
        EXPECT_EQ(full.getCName1(), "recipient_B_2.name1 O'v");
        EXPECT_EQ(full.getSName(), "");
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind("Database Error|Unable to fill sponsor info. ", 0), 0u) << messages[0];
}

TEST_F(RecipientStoreTest, FullListsGiveEachRecipientTheRowsThatItsOwnReadGives)
{
    for (int n = 0; n < 4; ++n) {
        RecipientGENInfo record = FullRecipient(n == 2 ? 1 : 0);
        record.setLName("Last" + std::to_string(n) + "  ");
        record.setName("");
        record.setCName1("Covered" + std::to_string(n) + "  ");
        record.setSName("Sponsor" + std::to_string(n));
        db_.insertGENRecipientInfo(record);
    }
    // A second covered row of recipient 3 comes after its own: the first one
    // counts. Recipient 1 has lost its sponsor row and reads blanks there.
    db_.runStatement("insert into recipient_B_2 (pk, recipient_B_1_FK, name1) values (9, 3, 'Late');");
    db_.runStatement("delete from recipient_B_3 where recipient_B_1_FK = 1;");

    CompanyGENInfo filer;
    filer.setPK(0);
    const std::vector<std::vector<RecipientGENInfo>> lists = {
        db_.getGENRecipients(0), db_.execRecipientGENListQueryimport({filer}, "", 0, 0, 0)};
    for (const auto& list : lists) {
        ASSERT_EQ(Listed(list), (std::vector<std::string>{"Last0,", "Last1,", "Last3,"}));
        for (RecipientGENInfo listed : list) {
            RecipientGENInfo own = db_.getRecipientInfo(listed.getPK());
            ExpectSameRecipient(own, listed);
        }
        EXPECT_EQ(list[2].getCName1(), "Covered3");
        EXPECT_EQ(list[1].getSName(), "");
        EXPECT_EQ(list[0].getSName(), "Sponsor0");
    }
}

// The form-data file reads its recipients in the order of its list, one
// statement per table for the whole list: each key, in any order, repeated or
// not stored, reads as its own read gives it, and a key asked out of turn too.
TEST_F(RecipientStoreTest, AListReadGivesEachKeyWhatItsOwnReadGives)
{
    for (int n = 0; n < 70; ++n) {
        RecipientGENInfo record = FullRecipient(n % 2);
        record.setLName("Last" + std::to_string(n));
        ASSERT_TRUE(db_.insertGENRecipientInfo(record));
    }
    db_.runStatement("insert into recipient_B_2 (pk, recipient_B_1_FK, name1) values (900, 66, 'Late');");
    db_.runStatement("delete from recipient_B_3 where recipient_B_1_FK = 65;");
    db_.runStatement("delete from recipient_B_1 where pk = 67;");

    const std::vector<int> keys = lwtest::BatchReadKeys(70);
    std::vector<RecipientGENInfo> own;
    for (int key : keys) {
        own.push_back(db_.getRecipientInfo(key));
    }
    EXPECT_EQ(own[3].getCName1(), "recipient_B_2.name1 O'v");
    EXPECT_EQ(own[3].getLName(), "Last66");
    EXPECT_EQ(own[4].getPK(), -1);
    // A file whose keys another tool declared as text (stored as text) reads the same.
    const auto readsAsItsOwn = [&](const char* declared) {
        SCOPED_TRACE(declared);
        const auto read = db_.readGENRecipientsInListOrder(keys);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE("key " + std::to_string(keys[i]));
            RecipientGENInfo listed = read(keys[i]);
            ExpectSameRecipient(own[i], listed);
            EXPECT_EQ(own[i].getPK(), listed.getPK());
            if (i == 5) {
                RecipientGENInfo outOfTurn = read(keys[0]);
                ExpectSameRecipient(own[0], outOfTurn);
            }
        }
    };
    readsAsItsOwn("as made");
    lw::test::RedeclareColumns(db_, "recipient_B_1", {"pk"}, "TEXT");
    lw::test::RedeclareColumns(db_, "recipient_B_2", {"recipient_B_1_FK"}, "VARCHAR(10)");
    lw::test::RedeclareColumns(db_, "recipient_B_3", {"recipient_B_1_FK"}, "TEXT");
    readsAsItsOwn("as text");
    EXPECT_EQ(db_.readGENRecipientsInListOrder({})(66).getLName(), "Last66");
}

// Print Employee Forms and E-File check thousands of recipients through one
// record written over per key, as for Form 1095-C employees: a few keys and
// most of the recipients, over odd rows.
TEST_F(RecipientStoreTest, AChecksReadGivesEachKeyItsCheckedFieldsOnly)
{
    for (int n = 0; n < 70; ++n) {
        RecipientGENInfo record = FullRecipient(n % 2);
        record.setLName("Last" + std::to_string(n));
        ASSERT_TRUE(db_.insertGENRecipientInfo(record));
    }
    db_.runStatement(
        "delete from recipient_B_1 where pk = 67;"
        "update recipient_B_1 set validated = 1, taxID = NULL, DOB = '', city = NULL where pk = 64;"
        "update recipient_B_1 set taxID = '7', corrected = NULL, respo_name = cast(X'E9' as text) "
        "where pk = 63;"
        "update recipient_B_1 set validated = NULL, corrected = 3, taxID = '', state = 'None' where pk = 62;"
        "update recipient_B_1 set pk = 'sixty' where pk = 61;");
    using R = RecipientGENInfo;
    using Fields = std::vector<lwtest::FieldText<R>>;
    const Fields marks = {&R::getName, &R::getMName, &R::getLName, lwtest::FlagText(&R::getValidated)};
    const Fields filing = {&R::getEIN,    [](const R& r) { return r.getDOB(); },
                           &R::getStreet, &R::getCity,
                           &R::getState,  &R::getZip};
    const Fields correction = {lwtest::FlagText(&R::getCorrected)};
    const Fields others = {&R::getCountry, &R::getCName1, &R::getSEIN};
    const auto sets = lwtest::CheckedSets<R>(marks, filing, correction, others);
    const std::vector<int> most = lwtest::BatchReadKeys(70);
    const std::vector<int> few = {64, 3, 500, 61, 3, 63, 62, -1};
    for (const auto& set : sets) {
        for (const std::vector<int>* keys : {&most, &few}) {
            SCOPED_TRACE("fields " + std::to_string(static_cast<int>(set.fields)) + ", keys " +
                         std::to_string(keys->size()));
            std::vector<R> checked;
            db_.readGENRecipientChecks(*keys, set.fields,
                                       [&](const R& record) { checked.push_back(record); });
            lwtest::ExpectCheckedFieldsOnly(
                *keys, checked, [&](int key) { return db_.getRecipientInfo(key); }, set.read, set.unread);
        }
    }
}

TEST_F(RecipientStoreTest, TheTrimmingPassOnItsOwnRewritesTheStoredTexts)
{
    db_.insertGENRecipientInfo(Person(0, "Stored", "s"));
    RecipientGENInfo record = db_.getRecipientInfo(0);
    record.setCity("Akron  ");
    record.setCName1("Sam  ");
    record.setCMName1("Lee  ");
    record.setSName("Sponsor Co  ");
    record.setShop("shop  ");
    db_.RemoveSpace_GenRecipient(&record);

    EXPECT_EQ(record.getCity(), "Akron  ");
    EXPECT_EQ(raw("select city || '|' || shop from recipient_B_1"), "Akron|");
    EXPECT_EQ(raw("select name1 || '|' || Mname1 from recipient_B_2"), "Sam|");
    EXPECT_EQ(raw("select name from recipient_B_3"), "Sponsor Co");
}

TEST_F(RecipientStoreTest, AMissingRecipientReadsAsBlanks)
{
    RecipientGENInfo read = db_.getRecipientInfo(3);
    EXPECT_EQ(read.getName(), "");
    EXPECT_EQ(read.getCName18(), "");
    EXPECT_EQ(read.getPK(), -1);
    EXPECT_EQ(read.getCompany_FK(), -1);
    EXPECT_EQ(read.getRecordID(), -1);
    EXPECT_EQ(read.getSubmissionID(), -1);
    EXPECT_FALSE(read.getPrinted());
    EXPECT_FALSE(read.getSponCheck());
    EXPECT_FALSE(read.getDec18());
    EXPECT_TRUE(read.getSelf());
    EXPECT_EQ(read.getType(), 1);
}

TEST_F(RecipientStoreTest, DeletionAndCounts)
{
    db_.insertGENRecipientInfo(Person(0, "A", "a"));
    db_.insertGENRecipientInfo(Person(0, "B", "b"));
    db_.insertGENRecipientInfo(Person(1, "C", "c"));
    EXPECT_EQ(db_.GetRecipientGENListCount(0), 2);
    EXPECT_EQ(db_.GetRecipientGENListCount(1), 1);
    EXPECT_EQ(db_.GetRecipientGENListCount(2), 0);
    EXPECT_EQ(db_.GetRecipientGENListCount(-1), 0);

    db_.deleteGENRecipient(db_.getRecipientInfo(1));
    EXPECT_EQ(db_.GetRecipientGENListCount(0), 1);
    for (const char* table : {"recipient_B_1", "recipient_B_2", "recipient_B_3"}) {
        EXPECT_EQ(rows(table), 2) << table;
    }
    EXPECT_EQ(raw("select count(*) from recipient_B_2 where recipient_B_1_FK = 1"), "0");

    RecipientGENInfo nobody;
    nobody.setPK(99);
    db_.deleteGENRecipient(nobody);
    EXPECT_EQ(rows("recipient_B_1"), 2);
}

TEST_F(RecipientStoreTest, UpdateRewritesTheRowsAndMovesThemToAnotherFiler)
{
    db_.insertGENRecipientInfo(FullRecipient(0));
    RecipientGENInfo record = db_.getRecipientInfo(0);
    record.setCompany_FK(4);
    record.setRecordID(21);
    record.setSubmissionID(22);
    record.setCName2("Renamed  ");
    record.setSCity("Toledo  ");
    record.setSponCheck(true);
    record.setMay9(true);
    db_.updateGENRecipientInfo(record);

    RecipientGENInfo read = db_.getRecipientInfo(0);
    EXPECT_EQ(read.getCompany_FK(), 4);
    EXPECT_EQ(read.getRecordID(), 21);
    EXPECT_EQ(read.getSubmissionID(), 22);
    EXPECT_EQ(read.getCName2(), "Renamed");
    EXPECT_EQ(read.getSCity(), "Toledo");
    EXPECT_TRUE(read.getSponCheck());
    EXPECT_TRUE(read.getMay9());
    EXPECT_EQ(raw("select company_FK from recipient_B_2"), "4");
    EXPECT_EQ(raw("select company_FK from recipient_B_3"), "4");
    EXPECT_EQ(db_.GetRecipientGENListCount(0), 0);
    EXPECT_EQ(db_.getGENRecipients(4).size(), 1u);

    // An update of a recipient that is not stored changes nothing and says so.
    record.setPK(8);
    record.setLName("Ghost");
    EXPECT_FALSE(db_.updateGENRecipientInfo(record));
    EXPECT_EQ(rows("recipient_B_1"), 1);
    EXPECT_NE(db_.getRecipientInfo(0).getLName(), "Ghost");
}

// Older editions did not store a recipient's three rows atomically, so some
// files hold recipients without their covered-individual or sponsor row.
TEST_F(RecipientStoreTest, UpdateStoresTheChildRowsThatARecipientLacks)
{
    db_.insertGENRecipientInfo(FullRecipient(0));
    db_.insertGENRecipientInfo(FullRecipient(0));
    db_.runStatement("delete from recipient_B_2 where recipient_B_1_FK = 0;");
    db_.runStatement("delete from recipient_B_3 where recipient_B_1_FK = 0;");
    RecipientGENInfo other = db_.getRecipientInfo(1);
    RecipientGENInfo record = db_.getRecipientInfo(0);
    record.setCName1("Added");
    record.setSName("Sponsor Added");
    ASSERT_TRUE(db_.updateGENRecipientInfo(record));

    RecipientGENInfo read = db_.getRecipientInfo(0);
    EXPECT_EQ(read.getCName1(), "Added");
    EXPECT_EQ(read.getSName(), "Sponsor Added");
    EXPECT_EQ(rows("recipient_B_2"), 2);
    EXPECT_EQ(rows("recipient_B_3"), 2);
    // The other recipient's rows are untouched and the new rows got new keys.
    EXPECT_EQ(raw("select count(distinct pk) from recipient_B_2"), "2");
    EXPECT_EQ(db_.getRecipientInfo(1).getCName1(), other.getCName1());
    EXPECT_EQ(db_.getRecipientInfo(1).getSName(), other.getSName());
}

TEST_F(RecipientStoreTest, WritesInsideABatchKeepTheBatchTransaction)
{
    {
        TransactionGuard batch(db_);
        db_.insertGENRecipientInfo(Person(0, "One", "a"));
        db_.insertGENRecipientInfo_import(Person(0, "Two", "b"));
        RecipientGENInfo one = db_.getRecipientInfo(0);
        one.setCity("Lima");
        db_.updateGENRecipientInfo(one);
        EXPECT_EQ(db_.transactionDepth(), 1);
        // Another connection sees nothing before the batch commits.
        EXPECT_EQ(rows("recipient_B_1"), 0);
        batch.commit();
    }
    EXPECT_EQ(rows("recipient_B_1"), 2);
    EXPECT_EQ(db_.getRecipientInfo(0).getCity(), "Lima");
}

TEST_F(RecipientStoreTest, AFailedWriteLeavesNothingHalfWritten)
{
    db_.runStatement("create temp trigger refuse before insert on recipient_B_3 when new.name = 'fail' begin "
                     "select raise(abort, 'refused'); end;");
    RecipientGENInfo failing = Person(0, "Failing", "f");
    failing.setSName("fail");

    // On its own: none of the three rows stays.
    db_.insertGENRecipientInfo(failing);
    EXPECT_EQ(rows("recipient_B_1"), 0);
    EXPECT_EQ(rows("recipient_B_2"), 0);
    EXPECT_EQ(db_.transactionDepth(), 0);

    // Inside a batch: the batch is given up as a whole.
    {
        TransactionGuard batch(db_);
        db_.insertGENRecipientInfo(Person(0, "Fine", "a"));
        db_.insertGENRecipientInfo(failing);
        EXPECT_THROW(batch.commit(), CppSQLite3Exception);
    }
    EXPECT_EQ(db_.transactionDepth(), 0);
    EXPECT_EQ(rows("recipient_B_1"), 0);
    EXPECT_EQ(rows("recipient_B_2"), 0);

    // An update whose sponsor row fails keeps the recipient as it was.
    db_.insertGENRecipientInfo(Person(0, "Kept", "k"));
    db_.runStatement(
        "create temp trigger refuse_update before update on recipient_B_3 when new.name = 'fail' begin "
        "select raise(abort, 'refused'); end;");
    RecipientGENInfo changed = db_.getRecipientInfo(0);
    changed.setLName("Changed");
    changed.setSName("fail");
    db_.updateGENRecipientInfo(changed);
    EXPECT_EQ(db_.getRecipientInfo(0).getLName(), "Kept");
    EXPECT_EQ(rows("recipient_B_1"), 1);
}

TEST_F(RecipientStoreTest, AClosedDatabaseWritesNothingAndReadsBlanks)
{
    db_.Close();
    db_.insertGENRecipientInfo(Person(0, "Nobody", "n"));
    EXPECT_EQ(db_.getGENRecipientPK(), 0);
    EXPECT_EQ(db_.getRecipientInfo(0).getPK(), -1);
    EXPECT_TRUE(db_.getGENRecipients(0).empty());
    EXPECT_EQ(rows("recipient_B_1"), 0);
}

} // namespace
