// The Form 1095-C employee record.
#include "library/records/recipient_ale_info.h"
#include "record_probe.h"

// Builds the field and alias probe lists for RecipientALEInfo from its field table.
LW_DEFINE_RECORD_PROBES(RecipientALEInfo, LW_RECIPIENTALEINFO_FIELDS)

namespace lw::records::test {
namespace {

TEST(RecipientALEInfo, EveryFieldStartsBlankAndKeepsWhatIsSet)
{
    // There are 401 probes for the expanded table; alias rows add none.
    EXPECT_EQ(Probes<RecipientALEInfo>().size(), 401u);
    ExpectDefaults<RecipientALEInfo>();
    ExpectEachFieldAlone<RecipientALEInfo>();
    ExpectAliasesShareTheirField<RecipientALEInfo>();

    RecipientALEInfo employee;
    EXPECT_EQ(employee.getPK(), -1);
    EXPECT_EQ(employee.getCompany_FK(), -1);
    EXPECT_EQ(employee.getStartMonth(), 0);
    EXPECT_EQ(employee.getType(), 2);
    EXPECT_EQ(employee.getDecEmpShare(), -1);
}

TEST(RecipientALEInfo, LinesPerPeriodAndCoveredIndividuals)
{
    RecipientALEInfo employee;
    // Period 1 is January. Setting it to 0 leaves the all-year share at its initial -1, so each
    // period is its own field and 0 is a stored value distinct from the initial -1.
    employee.setJanEmpShare(0);
    EXPECT_EQ(employee.getEmpShare(1), 0);
    EXPECT_EQ(employee.getAllEmpShare(), -1);

    // Period 12 reaches only the December offer code, not the December section field.
    employee.setOffCov(12, "1E");
    EXPECT_EQ(employee.getDecOffCov(), "1E");
    EXPECT_EQ(employee.getDecSection(), "");

    // Index 3 reaches SSN3 only, leaving the unnumbered SSN blank.
    employee.setSSN(3, "123456789");
    EXPECT_EQ(employee.getSSN3(), "123456789");
    EXPECT_EQ(employee.getSSN(), "");
    // A negative period throws std::out_of_range.
    EXPECT_THROW(employee.getEmpShare(-1), std::out_of_range);
}

// A record that passes isValid; each case below changes one thing from this baseline.
RecipientALEInfo ValidEmployee()
{
    RecipientALEInfo employee;
    employee.setName("Ann");
    employee.setSSN("123456789");
    employee.setStreet("1 Main St");
    employee.setCity("Dover");
    employee.setZip("19901");
    return employee;
}

TEST(RecipientALEInfo, IsValidChecksNameSsnStreetCityAndZip)
{
    struct Case {
        const char* name;
        void (*change)(RecipientALEInfo&);
        bool valid;
    };
    // The cases reject 41 characters for name, street and city, and accept 40 for name and street.
    static const std::string kForty(40, 'a');
    static const std::string kFortyOne(41, 'a');
    const Case cases[] = {
        {"complete", [](RecipientALEInfo&) {}, true},
        {"empty name", [](RecipientALEInfo& r) { r.setName(""); }, true},
        {"name of 40", [](RecipientALEInfo& r) { r.setName(kForty); }, true},
        {"name of 41", [](RecipientALEInfo& r) { r.setName(kFortyOne); }, false},
        {"name of 40 accented letters",
         [](RecipientALEInfo& r) {
             // Each piece is two bytes, so the name is 80 bytes long and still valid: the limit of
             // 40 is not counted in bytes.
             std::string name;
             for (int i = 0; i < 40; ++i) {
                 name += "\xC3\xA9";
             }
             r.setName(name);
         },
         true},
        {"hyphenated SSN", [](RecipientALEInfo& r) { r.setSSN("123-45-6789"); }, true},
        {"employer form", [](RecipientALEInfo& r) { r.setSSN("12-3456789"); }, true},
        {"empty SSN", [](RecipientALEInfo& r) { r.setSSN(""); }, false},
        {"eight digits", [](RecipientALEInfo& r) { r.setSSN("12345678"); }, false},
        {"eight digits and a letter", [](RecipientALEInfo& r) { r.setSSN("12345678A"); }, false},
        {"hyphens misplaced", [](RecipientALEInfo& r) { r.setSSN("1234-5-6789"); }, false},
        {"ten digits and a hyphen", [](RecipientALEInfo& r) { r.setSSN("123-4567890"); }, false},
        {"empty street", [](RecipientALEInfo& r) { r.setStreet(""); }, false},
        {"street of 40", [](RecipientALEInfo& r) { r.setStreet(kForty); }, true},
        {"street of 41", [](RecipientALEInfo& r) { r.setStreet(kFortyOne); }, false},
        {"empty city", [](RecipientALEInfo& r) { r.setCity(""); }, false},
        {"city of 41", [](RecipientALEInfo& r) { r.setCity(kFortyOne); }, false},
        {"ZIP+4", [](RecipientALEInfo& r) { r.setZip("19901-1234"); }, true},
        {"nine-digit ZIP", [](RecipientALEInfo& r) { r.setZip("199011234"); }, false},
        {"ZIP 4-5", [](RecipientALEInfo& r) { r.setZip("1990-11234"); }, false},
        {"state and country ignored",
         [](RecipientALEInfo& r) {
             r.setState("anything at all");
             r.setCountry("");
         },
         true},
        {"kind 1", [](RecipientALEInfo& r) { r.setType(1); }, false},
    };
    // The cases show what isValid requires. The SSN must be nine digits, either plain or
    // hyphenated as 3-2-4 or 2-7. The name may be empty, but street, city and SSN may not. A ZIP
    // is five digits, optionally followed by a hyphen and four more. State and country are not
    // checked, and a record of type 1 fails.
    for (const auto& c : cases) {
        RecipientALEInfo employee = ValidEmployee();
        c.change(employee);
        EXPECT_EQ(employee.isValid(), c.valid) << c.name;
    }
    // A default record fails; among other things, its SSN is empty.
    EXPECT_FALSE(RecipientALEInfo().isValid());
}

TEST(RecipientALEInfo, CopiesEveryField)
{
    ExpectCopiesEveryField<RecipientALEInfo>();
}

} // namespace
} // namespace lw::records::test
