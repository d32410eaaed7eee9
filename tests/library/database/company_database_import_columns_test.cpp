// The saved column order of the four import kinds.

#include "database_test_support.h"
#include "support/company_db_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Kind {
    const char* table;
    int fieldCount;
    std::function<void(CompanyDatabase1095&, const std::vector<int>&)> save;
    std::function<std::vector<int>(CompanyDatabase1095&, std::vector<int>&)> load;
};

std::vector<Kind> Kinds()
{
    return {
        {"importFields", CompanyDatabase1095::kCompGENImportFieldCount,
         [](CompanyDatabase1095& db, const std::vector<int>& l) { db.InsertCompImportList(l); },
         [](CompanyDatabase1095& db, std::vector<int>& l) { return db.SelectCompImportList(l); }},
        {"importFields1", CompanyDatabase1095::kCompALEImportFieldCount,
         [](CompanyDatabase1095& db, const std::vector<int>& l) { db.InsertCompImportList1(l); },
         [](CompanyDatabase1095& db, std::vector<int>& l) { return db.SelectCompImportList1(l); }},
        {"importFields2", CompanyDatabase1095::kRecipientGENImportFieldCount,
         [](CompanyDatabase1095& db, const std::vector<int>& l) { db.InsertCompImportList2(l); },
         [](CompanyDatabase1095& db, std::vector<int>& l) {
             db.SelectCompImportList2(l);
             return l;
         }},
        {"importFields3", CompanyDatabase1095::kRecipientALEImportFieldCount,
         [](CompanyDatabase1095& db, const std::vector<int>& l) { db.InsertCompImportList3(l); },
         [](CompanyDatabase1095& db, std::vector<int>& l) {
             db.SelectCompImportList3(l);
             return l;
         }},
    };
}

class ImportColumnsTest : public lwtest::CompanyDbTest {
protected:
    void exec(const std::string& sql) const
    {
        lwtest::RawDb file(dbPath());
        lwtest::Exec(file, sql);
    }
    std::vector<std::string> column(const std::string& sql) const
    {
        lwtest::RawDb file(dbPath());
        return lwtest::Column(file, sql);
    }
};

TEST_F(ImportColumnsTest, SavedOrderReloadsAndEachSaveReplacesTheList)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.table);
        kind.save(db_, {7, 3, 12});
        std::vector<int> list{99, 98}; // the caller's old contents go
        EXPECT_EQ(kind.load(db_, list), (std::vector<int>{7, 3, 12}));
        EXPECT_EQ(list, (std::vector<int>{7, 3, 12}));

        kind.save(db_, {5, 1});
        EXPECT_EQ(column(std::string("select fieldIndex || ':' || importField || ':' || "
                                     "ifnull(recipientType, 'null') from ") +
                         kind.table + " order by fieldIndex"),
                  (std::vector<std::string>{"0:5:null", "1:1:null"}));

        kind.save(db_, {});
        EXPECT_TRUE(kind.load(db_, list).empty());
        EXPECT_EQ(db_.transactionDepth(), 0);
    }
}

TEST_F(ImportColumnsTest, ListEndsAtTheFirstValueThatNamesNoField)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.table);
        const std::string table = kind.table;
        const std::string last = std::to_string(kind.fieldCount - 1);
        const std::string beyond = std::to_string(kind.fieldCount);
        const struct {
            std::string third; // the value stored at position 2 of 0, last, ?, 4
            std::vector<int> loaded;
        } cases[] = {
            {"-1", {0, kind.fieldCount - 1}},
            {"NULL", {0, kind.fieldCount - 1}},
            {beyond, {0, kind.fieldCount - 1}},
            {"2", {0, kind.fieldCount - 1, 2, 4}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.third);
            exec("delete from " + table + "; insert into " + table +
                 " (fieldIndex, importField) values (3, 4), (0, 0), (2, " + c.third + "), (1, " + last +
                 ");");
            std::vector<int> list;
            EXPECT_EQ(kind.load(db_, list), c.loaded);
        }
    }
}

TEST_F(ImportColumnsTest, AFailedSaveKeepsThePreviousList)
{
    db_.InsertCompImportList3({1, 2});
    db_.runStatement("create temp trigger refuse before insert on importFields3 when new.importField = 9 "
                     "begin select raise(abort, 'refused'); end;");
    db_.InsertCompImportList3({3, 9, 4});
    std::vector<int> list;
    db_.SelectCompImportList3(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_NE(db_.lastErrorText().find("Unable to insert Company import list. "), std::string::npos);
    EXPECT_EQ(db_.transactionDepth(), 0);
}

TEST_F(ImportColumnsTest, AFailedLoadGivesAnEmptyList)
{
    exec("drop table importFields2;");
    std::vector<int> list{1};
    db_.SelectCompImportList2(list);
    EXPECT_TRUE(list.empty());
    EXPECT_NE(db_.lastErrorText().find("Unable to select Company import list. "), std::string::npos);
}

} // namespace
