// The printed marks a print job stores: the mark alone, so that what another
// user saved while the job printed stays, and the whole job's marks in one
// transaction.
#include "app/output/form_print_fixture.h"
#include "support/sql_exec.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace lw::test {
namespace {

constexpr int kKindForms1095B = 1;
constexpr int kKindForm1094C = 2;
constexpr int kKindForms1095C = 3;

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

class PrintedMarksTest : public FormPrintTest {
protected:
    void SetUp() override
    {
        FormPrintTest::SetUp();
        ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
        CompanyGENInfo filer;
        filer.setName("Birch Health Plan");
        filer.setTaxID1("12-3456789");
        ASSERT_TRUE(Db().insertCompanyInfo(filer));
    }

    std::string File() const { return (folder_ / "company.lwdb").string(); }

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

} // namespace
} // namespace lw::test
