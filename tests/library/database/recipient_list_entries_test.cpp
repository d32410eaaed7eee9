// The narrow employee lists of both families list the same employees, in the
// same order and with the same keys and names, as the full lists and the
// navigation lists that read every column.
#include "open_company_file_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// "key employer|last|first|middle" of each listed employee, in list order.
std::vector<std::string> Rows(const std::vector<RecipientListEntry>& entries)
{
    std::vector<std::string> rows;
    for (const RecipientListEntry& e : entries) {
        rows.push_back(std::to_string(e.pk) + " " + std::to_string(e.employerKey) + "|" + e.lastName + "|" +
                       e.firstName + "|" + e.middleName);
    }
    return rows;
}

template <class Record> std::vector<std::string> Rows(const std::vector<Record>& records)
{
    std::vector<std::string> rows;
    for (Record r : records) {
        rows.push_back(std::to_string(r.getPK()) + " " + std::to_string(r.getCompany_FK()) + "|" +
                       r.getLName() + "|" + r.getName() + "|" + r.getMName());
    }
    return rows;
}

struct Person {
    int employer;
    const char* last;
    const char* first;
    const char* middle;
    bool validated;
};

// Names in both letter cases, a quote, a middle name that matches, a second employer.
const Person kPeople[] = {
    {0, "Smith", "John", "A", true},     {0, "smyth", "Anna", "", false},  {0, "Smithson", "Al", "", true},
    {0, "Brown", "Zed", "Smith", false}, {0, "O'Neil", "Mary", "", false}, {0, "brown", "amy", "", true},
    {1, "Smith", "Other", "", true},
};

// Filter texts, sort directions and status codes that select differently.
const char* const kPatterns[] = {"", "smith", "Sm*th", "*son", "'", "O'N", "a"};
const int kDirections[] = {0, 1, 2};
const int kStatusCodes[] = {0, 5, 6, 11};

// The narrow list gives the rows of the full list for every filter,
// direction and status code, and those of the navigation list for every code.
template <class Listed, class Full, class Steps, class FullSteps>
void ExpectSameRows(Listed listed, Full full, Steps steps, FullSteps fullSteps)
{
    for (const char* pattern : kPatterns) {
        for (int direction : kDirections) {
            for (int status : kStatusCodes) {
                SCOPED_TRACE(std::string(pattern) + " " + std::to_string(direction) + " " +
                             std::to_string(status));
                EXPECT_EQ(Rows(listed(pattern, direction, status)), Rows(full(pattern, direction, status)));
            }
        }
    }
    for (int status : kStatusCodes) {
        EXPECT_EQ(Rows(steps(status)), Rows(fullSteps(status))) << status;
    }
}

class RecipientListEntries : public lwtest::OpenCompanyFileTest {};

TEST_F(RecipientListEntries, FormC_ListsMatchTheFullListAndTheNavigationList)
{
    CompanyALEInfo employer;
    ASSERT_TRUE(db.insertCompanyALEInfo(employer));
    ASSERT_TRUE(db.insertCompanyALEInfo(employer));
    for (const Person& p : kPeople) {
        RecipientALEInfo e;
        e.setCompany_FK(p.employer);
        e.setLName(p.last);
        e.setName(p.first);
        e.setMName(p.middle);
        e.setValidated(p.validated);
        ASSERT_TRUE(db.insertALERecipientInfo(e));
    }
    // A row an older edition left: no first name, a last name in Windows-1252.
    exec("insert into recipient_C_1 (pk, Company_FK, Lname, validated) values (7, 0, X'4DFC6C6C6572', 1);");

    const std::vector<CompanyALEInfo> both = {db.getCompanyALEInfo(1), db.getCompanyALEInfo(0)};
    ExpectSameRows(
        [&](const char* p, int d, int f) {
            return db.listALERecipientEntries({1, 0}, p, d, f);
        },
        [&](const char* p, int d, int f) { return db.execRecipientALEListQuery(both, p, d, 0, f); },
        [&](int f) { return db.listALERecipientEntries({0}, std::nullopt, 0, f); },
        [&](int f) { return db.getRecipientInfo2(0, 0, 2, f); });
    // The row without a first name is listed too, its name read as UTF-8.
    const auto steps = Rows(db.listALERecipientEntries({0}, std::nullopt, 0, 0));
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "7 0|M\u00fcller||"), steps.end());
    EXPECT_TRUE(db.listALERecipientEntries({}, "", 0, 0).empty());
}

TEST_F(RecipientListEntries, FormB_ListsMatchTheFullListAndTheNavigationList)
{
    CompanyGENInfo filer;
    ASSERT_TRUE(db.insertCompanyInfo(filer));
    ASSERT_TRUE(db.insertCompanyInfo(filer));
    for (const Person& p : kPeople) {
        RecipientGENInfo r;
        r.setCompany_FK(p.employer);
        r.setLName(p.last);
        r.setName(p.first);
        r.setMName(p.middle);
        r.setValidated(p.validated);
        ASSERT_TRUE(db.insertGENRecipientInfo(r));
    }
    CompanyGENInfo first;
    first.setPK(0);
    CompanyGENInfo second;
    second.setPK(1);
    // Both filers' rows are sorted together.
    ExpectSameRows(
        [&](const char* p, int d, int f) {
            return db.listGENRecipientEntries({0, 1}, p, d, f);
        },
        [&](const char* p, int d, int f) {
            return db.execRecipientGENListQuery({first, second}, p, d, 0, f);
        },
        [&](int f) { return db.listGENRecipientEntries({0}, std::nullopt, 0, f); },
        [&](int f) { return db.getRecipientInfo1(0, 0, 1, f); });
    EXPECT_TRUE(db.listGENRecipientEntries({}, "", 0, 0).empty());
}

TEST_F(RecipientListEntries, AClosedDatabaseListsNothing)
{
    db.Close();
    EXPECT_TRUE(db.listALERecipientEntries({0}, "", 0, 0).empty());
    EXPECT_TRUE(db.listGENRecipientEntries({0}, std::nullopt, 0, 0).empty());
}

} // namespace
