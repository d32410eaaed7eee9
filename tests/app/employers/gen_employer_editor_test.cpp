// The Form 1094-B employer editor on a real company database: its checks and
// error list, the opening check and red text, Add and Update with their
// outcomes, Enter, and the close question from Cancel and the close box.
#include "app/common/box_geometry.h"
#include "app/employers/company_gen_frame.h"
#include "app/output/air_groups.h"
#include "employer_editor_fixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::Type;

// Builds on the employer fixture: the same company database with its Form 1094-C employer, plus
// one Form 1094-B filer stored from ValidGen. The editor is opened on that filer, and Keep and
// Stored read and write its one row.
class GenEditorTest : public EmployerEditorTest {
protected:
    void SetUp() override
    {
        EmployerEditorTest::SetUp();
        // The filer is added after the base SetUp has stored its employer. Both live in the same
        // database file.
        genKey_ = AddGen(ValidGen());
        // This repoints the current company from the 1094-C employer chosen in the base SetUp to
        // the new filer.
        currentCompanyPK = genKey_;
    }

    // Stores the filer as the editor's filer.
    void Keep(CompanyGENInfo record)
    {
        // The row as stored gives the keys that ValidGen never sets. Without them the update would
        // not match the filer's row and issuer.
        const CompanyGENInfo stored = StoredGen(genKey_);
        // The primary key, issuer key and type are copied onto the caller's record.
        // UpdateCompanyInfo then rewrites the same filer with the same issuer link, and its result
        // is expected to be 1.
        record.setPK(genKey_);
        record.setIssuerPK(stored.getIssuerPK());
        record.setType(stored.getType());
        EXPECT_EQ(genFacade_.UpdateCompanyInfo(record), 1);
    }
    CompanyGENInfo Stored() { return StoredGen(genKey_); }

    // Opens the Form 1094-B editor modally. The script's steps play the user while it is open.
    // Each problem the script reports after the run becomes a separate test failure. The dialog's
    // result is returned, for example kGenEmployerEditorResult after a plain Cancel.
    static int Run(ModalScript& script)
    {
        CompanyGENFrame frame;
        const int result = frame.DoModal();
        for (const std::string& problem : script.Problems()) {
            ADD_FAILURE() << problem;
        }
        return result;
    }

    // The cast assumes the modal target is the editor itself. Only call this from steps that run
    // while the editor is the active window. Steps for the error list or a question box use `run`
    // directly.
    static CompanyGENFrame& FrameOf(ModalRun& run) { return static_cast<CompanyGENFrame&>(*run.Target()); }

    int genKey_ = -1;
};

// Control id to box text for a filer every check passes, as the boxes show it. The filer's EIN is
// typed without a hyphen and its phone as digits only, so both accepted forms are covered beside
// the issuer's hyphenated ones. The province is empty because this filer is in the US.
std::map<int, QString> ValidTexts()
{
    return {
        {kGenName, "Birch Health Plan"},
        {kGenEIN, "456789012"},
        {kGenContactFirst, "Robin"},
        {kGenContactLast, "Hart"},
        {kGenPhone, "6145550142"},
        {kGenStreet, "9 Birch Road"},
        {kGenCity, "Columbus"},
        {kGenStateList, "Ohio-OH"},
        {kGenProvince, ""},
        {kGenCountry, "US"},
        {kGenZip, "43215"},
        {kGenIssuerName, "Birch Mutual Insurance"},
        {kGenIssuerEIN, "56-7890123"},
        {kGenIssuerPhone, "614-555-0199"},
        {kGenIssuerStreet, "1 Mutual Plaza"},
        {kGenIssuerCity, "Cleveland"},
        {kGenIssuerState, "Ohio-OH"},
        {kGenIssuerCountry, "US"},
        {kGenIssuerZip, "44114"},
    };
}

// Each case changes one box from ValidTexts and expects exactly one byte of the validity array to
// change. This also shows which byte belongs to which box.
TEST(GenEmployerChecks, EachByteByItsRule)
{
    // A validity byte of 1 means the box passes and 0 means it fails. An all-1 array is what
    // ValidTexts must give.
    GenValidity valid;
    valid.fill(1);
    EXPECT_EQ(CheckGenEmployer(ValidTexts(), false), valid);
    struct Case {
        const char* name;
        int id;
        QString text;
        bool notInUS;
        int byte;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"empty name", kGenName, "", false, 0, false},
        // The name's box is shut: a stored name is judged by the filing's 75.
        {"stored name of 31", kGenName, QString(31, u'n'), false, 0, true},
        {"stored name of 76", kGenName, QString(76, u'n'), false, 0, false},
        {"EIN with a hyphen", kGenEIN, "45-6789012", false, 1, true},
        {"EIN hyphen after three", kGenEIN, "456-789012", false, 1, false},
        {"first name with a digit", kGenContactFirst, "R0bin", false, 2, false},
        {"last name with a comma, a sign a name cannot hold", kGenContactLast, "Hart, Jr", false, 3, false},
        {"last name empty", kGenContactLast, "", false, 3, false},
        // A person's name is held to the filing's 20 characters, the middle
        // name too, which none at all passes.
        {"first name of 20", kGenContactFirst, QString(20, u'r'), false, 2, true},
        {"first name of 21", kGenContactFirst, QString(21, u'r'), false, 2, false},
        {"first name of 30", kGenContactFirst, QString(30, u'r'), false, 2, false},
        {"no middle name", kGenContactMiddle, "", false, 19, true},
        {"middle name of 20", kGenContactMiddle, QString(20, u'm'), false, 19, true},
        {"middle name of 21", kGenContactMiddle, QString(21, u'm'), false, 19, false},
        {"middle name of 30", kGenContactMiddle, QString(30, u'm'), false, 19, false},
        {"middle name with a digit", kGenContactMiddle, "M4", false, 19, false},
        {"last name of 21", kGenContactLast, QString(21, u'h'), false, 3, false},
        {"street with a star", kGenStreet, "9 Birch *", false, 4, false},
        {"street of 35", kGenStreet, QString(35, u's'), false, 4, true},
        {"stored street of 36", kGenStreet, QString(36, u's'), false, 4, false},
        {"city with a digit", kGenCity, "Columbus 2", false, 5, false},
        // A city, at home or abroad, is held to the filing's 22 characters.
        {"city of 22", kGenCity, QString(22, u'c'), false, 5, true},
        {"city of 23", kGenCity, QString(23, u'c'), false, 5, false},
        {"city of 25", kGenCity, QString(25, u'c'), false, 5, false},
        {"city of 24 outside the US", kGenCity, "Saint-Jean-sur-Richelieu", true, 5, false},
        {"issuer city of 22", kGenIssuerCity, QString(22, u'c'), false, 15, true},
        {"issuer city of 23", kGenIssuerCity, QString(23, u'c'), false, 15, false},
        {"state at None in the US", kGenStateList, "None", false, 6, false},
        {"state at None outside the US", kGenStateList, "None", true, 6, true},
        {"province outside the US", kGenProvince, "British Columbia", true, 7, true},
        {"empty province outside the US", kGenProvince, "", true, 7, false},
        {"province with a digit, which the filing takes", kGenProvince, "Zone 9", true, 7, true},
        {"province of initials", kGenProvince, "B.C.", true, 7, true},
        {"province with a comma", kGenProvince, "Zone, 9", true, 7, false},
        {"province in the US is not checked", kGenProvince, "Zone, 9", false, 7, true},
        {"country of 15", kGenCountry, "Aaaaaaaaaaaaaaa", false, 8, true},
        {"stored country of 16", kGenCountry, "Aaaaaaaaaaaaaaaa", false, 8, false},
        {"country with a digit", kGenCountry, "U5", false, 8, false},
        {"ZIP plus four", kGenZip, "43215-0001", false, 9, true},
        {"ZIP of nine digits", kGenZip, "432150001", false, 9, false},
        {"foreign postal code in the US", kGenZip, "V6B 4Y8", false, 9, false},
        {"foreign postal code outside the US", kGenZip, "V6B 4Y8", true, 9, true},
        {"phone of nine digits", kGenPhone, "614-555-014", false, 10, false},
        {"phone of fifteen digits", kGenPhone, "+1 614 555 0142 999", false, 10, true},
        {"issuer without a name", kGenIssuerName, "", false, 11, false},
        // The issuer's name takes the filing's 75 characters, as filed.
        {"issuer name of 31", kGenIssuerName, QString(31, u'i'), false, 11, true},
        {"issuer name of 75", kGenIssuerName, QString(75, u'i'), false, 11, true},
        {"issuer name of 76", kGenIssuerName, QString(76, u'i'), false, 11, false},
        {"issuer without an EIN", kGenIssuerEIN, "", false, 12, false},
        {"issuer EIN of letters", kGenIssuerEIN, "abc", false, 12, false},
        {"issuer phone of two digits", kGenIssuerPhone, "12", false, 13, false},
        {"issuer without a phone", kGenIssuerPhone, "", false, 13, true},
        {"issuer street of signs", kGenIssuerStreet, "@@@", false, 14, false},
        {"issuer street of 35", kGenIssuerStreet, QString(35, u's'), false, 14, true},
        {"stored issuer street of 36", kGenIssuerStreet, QString(36, u's'), false, 14, false},
        {"issuer city with digits", kGenIssuerCity, "C0lumbus9", false, 15, false},
        {"issuer street without a city", kGenIssuerCity, "", false, 15, false},
        {"issuer street without a state", kGenIssuerState, "None", false, 16, false},
        {"issuer country with a full stop", kGenIssuerCountry, "U.S.", false, 17, false},
        {"issuer ZIP of letters", kGenIssuerZip, "ABCDE", false, 18, false},
        {"issuer postal code while the filer is abroad", kGenIssuerZip, "V6B 4Y8", true, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, QString> texts = ValidTexts();
        texts[c.id] = c.text;
        // An empty province fails byte 7 when the filer is abroad, as one case shows. Every other
        // abroad case therefore gets a province, so its single expected byte is the only failure.
        if (c.notInUS && c.id != kGenProvince) {
            texts[kGenProvince] = "British Columbia";
        }
        // Only the case's byte is set. For "city of 23", byte 5 goes to 0 and every other byte
        // stays 1, which also proves the filer's city does not spill into the issuer city's byte
        // 15.
        GenValidity expected = valid;
        expected[static_cast<std::size_t>(c.byte)] = c.passes ? 1 : 0;
        EXPECT_EQ(CheckGenEmployer(texts, c.notInUS), expected);
    }
}

// The issuer's telephone and address are filed only when given.
TEST(GenEmployerChecks, AnIssuerWithoutTelephoneOrAddressPasses)
{
    // Phone, street, city and ZIP of the issuer are emptied together.
    std::map<int, QString> texts = ValidTexts();
    for (const int id : {kGenIssuerPhone, kGenIssuerStreet, kGenIssuerCity, kGenIssuerZip}) {
        texts[id] = "";
    }
    // With no issuer street, a state of "None" passes. Compare "issuer street without a state",
    // where the street is present and byte 16 fails.
    texts[kGenIssuerState] = "None";
    GenValidity valid;
    valid.fill(1);
    EXPECT_EQ(CheckGenEmployer(texts, false), valid);
}

TEST(GenEmployerChecks, TheErrorListOrderCoversEveryByte)
{
    // A value-initialised array is all zeros, so every byte fails and the whole list of 20
    // messages comes back.
    const GenValidity none{};
    // The list follows form order, not byte order. For example, byte 19 (middle name) is listed
    // fourth, between bytes 2 and 3, and byte 10 (phone) is listed sixth.
    const std::vector<QString> expected = {
        "Employer's Name: Must be between 1 and 30 characters.",
        "Employer's EIN: Must be of form XX-XXXXXXX or XXXXXXXXX.",
        "Contact Person First Name: Numerics and Special characters are not allowed.",
        "Contact Person Middle Name: Numerics and Special characters are not allowed.",
        "Contact Person Last Name: Numerics and Special characters are not allowed.",
        "Contact's Phone: Must be of form XXXXXXXXXX or XXX-XXX-XXXX.",
        "Employer's Street address must be valid.",
        "Employer's City: Must be between 1 and 22 characters.",
        "Employer's State - Please select a State or Province.",
        "Employee's State - Must be between 1 and 25 characters.",
        "Employer's Country: Must be between 1 and 15 characters and it should not have any numerics.",
        "Employer's ZIP: Must be of form XXXXX or XXXXX-XXXX.",
        "Issuer's Name: Must be between 1 and 30 characters.",
        "Issuer's EIN: Must be of form XX-XXXXXXX or XXXXXXXXX.",
        "Issuer's Phone: Must be of form XXXXXXXXXX or XXX-XXX-XXXX.",
        "Issuer's Street address must be valid.",
        "Issuer's City: Must be between 1 and 22 characters without numerics.",
        "Issuer's State - Please select a State.",
        "Issuer's Country: Must be between 1 and 15 characters of letters, spaces and hyphens.",
        "Issuer's ZIP: Must be of form XXXXX or XXXXX-XXXX.",
    };
    EXPECT_EQ(GenEmployerErrorList(none), expected);
    GenValidity one;
    one.fill(1);
    // Only byte 10, the contact's phone, fails. The list must then hold exactly its message,
    // expected[5].
    one[10] = 0;
    EXPECT_EQ(GenEmployerErrorList(one), std::vector<QString>{expected[5]});
}

TEST_F(GenEditorTest, AFullFilerWithItsIssuerComesBackUnchangedAfterLoadThenCollect)
{
    // The round trip is run for a US filer and for a filer abroad. Each pass rewrites the same row
    // through Keep.
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign);
        CompanyGENInfo filer = ValidGen();
        if (foreign) {
            filer.setnot_US_gencheck(true);
            filer.setState("British Columbia");
            filer.setCountry("Canada");
            filer.setZip("V6B 4Y8");
        }
        Keep(filer);
        const CompanyGENInfo stored = Stored();
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            // With nothing typed yet, the stored name keeps its box shut, Add and Update stay
            // disabled, and the province box is open only for a filer abroad.
            EXPECT_EQ(run.Caption(), kGenEmployerCaption);
            EXPECT_FALSE(frame.IsEnabled(kGenName));
            EXPECT_FALSE(frame.IsEnabled(kGenUpdateEmployer));
            EXPECT_FALSE(frame.IsEnabled(kGenAddEmployer));
            EXPECT_EQ(frame.IsEnabled(kGenProvince), foreign);
            EXPECT_EQ(frame.GetText(kGenIssuerState), "Ohio-OH");
            EXPECT_EQ(genEmployerModified, 0);
            // The boxes are collected back into the record. Every field must match the row as
            // stored, so loading and collecting lose nothing.
            frame.SaveToRecord();
            EXPECT_EQ(Differences(AllFields(frame.Record()), AllFields(stored)), std::vector<std::string>{});
            EXPECT_TRUE(frame.ValidateFields());
            run.End(IDCANCEL);
        });
        Run(script);
    }
}

TEST_F(GenEditorTest, OpeningChecksWhenTheEINIsSetOrRedMarkingIsOn)
{
    struct Case {
        const char* name;
        const char* ein;
        unsigned char marking;
        bool checked;
        bool red;
    };
    // The opening check runs when the EIN is set or red marking is on. Red appears only with
    // marking. With no EIN and no marking, byte 5 keeps its initial 1 even though the stored city
    // fails.
    const std::vector<Case> cases = {
        {"EIN, no marking", "45-6789012", 0, true, false},
        {"no EIN, no marking", "", 0, false, false},
        {"no EIN, marking", "", 1, true, true},
        {"EIN, marking", "45-6789012", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyGENInfo filer = ValidGen();
        filer.setTaxID1(c.ein);
        // A city with a digit, an issuer EIN and an issuer ZIP that fail their checks; the filer's
        // street stays valid.
        filer.setCity("Columbus 2");
        filer.setIssuerEIN("bad");
        filer.setIssuerZip("nothing like a ZIP code");
        Keep(filer);
        employerRedMarking = c.marking;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            // Byte 5 is the filer's city. It reads 0 only when the opening check ran on "Columbus
            // 2".
            EXPECT_EQ(frame.FieldValidity()[5], c.checked ? 0 : 1);
            EXPECT_EQ(IsRed(frame, kGenCity), c.red);
            EXPECT_FALSE(IsRed(frame, kGenStreet));
            EXPECT_EQ(IsRed(frame, kGenIssuerEIN), c.red);
            EXPECT_EQ(IsRed(frame, kGenIssuerZip), c.red);
            // A failing ZIP is still shown as stored, not cleared.
            EXPECT_EQ(frame.GetText(kGenIssuerZip), "nothing like a ZIP code");
            if (c.red) {
                EXPECT_TRUE(run.SavePng(EmployerPng("gen_editor_red")));
            }
            run.End(IDCANCEL);
        });
        Run(script);
    }
}

TEST_F(GenEditorTest, TheNameAndStateListStayDisabledInLookAfterTheErrorList)
{
    CompanyGENInfo filer = ValidGen();
    // A filer abroad, so a postal code other than a US ZIP is judged by the abroad rule.
    filer.setnot_US_gencheck(true);
    filer.setState("Ontario");
    filer.setCountry("Canada");
    Keep(filer);
    employerRedMarking = 1;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // A postal code the filing refuses ("4321" is one it takes) brings
        // the error list.
        Type(frame, kGenZip, "43#1", true);
        // The click opens the error list. It returns only after the next step has cancelled the
        // list, and the checks that follow see the editor as the list left it.
        run.Click(kGenUpdateEmployer); // the list: Cancel
        // After the list, the name box and state list must still show the platform's disabled
        // look, not the red of a failed check.
        EXPECT_TRUE(LooksDisabled(frame, kGenName));
        EXPECT_TRUE(LooksDisabled(frame, kGenStateList));
        // Ends the editor directly with its own result, so Cancel's close question is never asked.
        frame.EndDialog(kGenEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        run.Click(IDCANCEL);
    });
    Run(script);
}

// A filer stored without a name is saved only once the clerk names it in
// the name box, which opens for such a filer.
TEST_F(GenEditorTest, AFilerStoredWithoutANameIsSavedOnlyOnceNamed)
{
    CompanyGENInfo filer = ValidGen();
    filer.setName("");
    Keep(filer);
    const std::vector<std::string> before = AllFields(Stored());
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // A filer without a name opens with Add enabled.
        EXPECT_TRUE(frame.IsEnabled(kGenAddEmployer));
        // Add on a nameless filer brings an error box, handled by one of the two error steps
        // below, and the editor stays open.
        run.Click(kGenAddEmployer);
        EXPECT_TRUE(run.Window().isVisible());
        Type(frame, kGenCity, "Dublin", true);
        // Update after a change is refused the same way. That is why two error steps with the same
        // name message are queued.
        run.Click(kGenUpdateEmployer);
        EXPECT_TRUE(run.Window().isVisible());
        frame.EndDialog(kGenEmployerEditorResult);
    });
    for (int answer = 0; answer < 2; ++answer) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Error");
            EXPECT_EQ(run.Text(kErrorText), kEmployerNameMessage);
            run.Click(IDOK);
        });
    }
    Run(script);
    // Neither click wrote anything: every field is as stored before.
    EXPECT_EQ(AllFields(Stored()), before);

    ModalScript named;
    named.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // On the second opening the name box is open, because the stored name is still empty.
        EXPECT_TRUE(frame.IsEnabled(kGenName));
        Type(frame, kGenName, "Birch Health Plan", true);
        // Add with a name stores it. No error step is queued, so the editor must close on its own.
        run.Click(kGenAddEmployer);
    });
    Run(named);
    EXPECT_EQ(Stored().getName(), "Birch Health Plan");
}

TEST_F(GenEditorTest, UpdateStoresValidatedOrAfterContinueAnywayNotValidated)
{
    struct Case {
        const char* name;
        const char* zip;
        bool validated;
    };
    // A ZIP+4 in the US passes. "4321" fails and reaches the list, where Continue Anyway stores it
    // unvalidated.
    const std::vector<Case> cases = {{"valid", "43215-0001", true}, {"continue anyway", "4321", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        employerRedMarking = 0;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            Type(frame, kGenZip, c.zip, true);
            EXPECT_TRUE(frame.IsEnabled(kGenUpdateEmployer));
            // Typing sets the modified flag and opens Update.
            EXPECT_EQ(genEmployerModified, 1);
            run.Click(kGenUpdateEmployer);
        });
        if (!c.validated) {
            script.Then([](ModalRun& run) {
                // Only the ZIP fails, so the list has one row with the ZIP message.
                ASSERT_EQ(genEmployerErrorList.GetCount(kErrorList), 1);
                EXPECT_EQ(genEmployerErrorList.GetItemText(kErrorList, 0),
                          "Employer's ZIP: Must be of form XXXXX or XXXXX-XXXX.");
                run.Click(kContinueAnyway);
            });
        }
        Run(script);
        EXPECT_EQ(Stored().getZip(), c.zip);
        EXPECT_EQ(Stored().getValidated(), c.validated);
        // Red marking is 0 before the run and 1 after either save.
        EXPECT_EQ(employerRedMarking, 1);
    }
}

// Contact names take the letters the filing writes as plain letters; a
// character it cannot write fails the name, and the list names it.
TEST_F(GenEditorTest, ContactNamesTakeLettersTheFilingWritesAndNameACharacterItCannot)
{
    // Each case gives first and last contact names and the list expected at Update. An empty list
    // means the save goes through without a list and stores the filer validated.
    const std::vector<NameCase> cases = {
        {"accented letters", "Jos\u00e9", "N\u00fa\u00f1ez", {}},
        {"a letter written as two", "J\u00f8rgen", "Stra\u00dfe", {}},
        {"a sign the filing cannot write",
         "Robin",
         "Hart\u20ac",
         {"Contact Person Last Name: The character \u201C<U+20AC>\u201D (character 5 of 5, "
          "\u201CHart[<U+20AC>]\u201D) cannot be written on the IRS filing."}},
        // The filing leaves out the apostrophe and writes "." as a blank.
        {"an apostrophe and a period", "Mary-Jane O'Neil", "St. John", {}},
        {"a digit",
         "J3",
         "O'Brien",
         {"Contact Person First Name: The IRS filing does not take \u201CJ3\u201D as a person's name: it "
          "takes letters, hyphens and blanks, never a digit or two hyphens in a row."}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        // The typing lambda is handed to ScriptNameSave, which queues it first. When the case
        // lists messages, it also queues the list step that checks them and continues anyway.
        ScriptNameSave(script, c, [](ModalRun& run, const NameCase& names) {
            CompanyGENFrame& frame = FrameOf(run);
            Type(frame, kGenContactFirst, QString::fromUtf8(names.first), true);
            Type(frame, kGenContactLast, QString::fromUtf8(names.second), true);
            run.Click(kGenUpdateEmployer);
        });
        Run(script);
        // The names are stored as typed whether or not the list was passed with Continue Anyway.
        EXPECT_EQ(Stored().getContact(), c.first);
        EXPECT_EQ(Stored().getContact1(), c.second);
        // Validated exactly when the case expects no list.
        EXPECT_EQ(Stored().getValidated(), c.messages.empty());
    }
}

// A contact's names stored earlier that the filing takes as it writes them
// ("J." as J, "O'Brien" as OBrien) open unmarked and save validated.
TEST_F(GenEditorTest, AStoredMiddleInitialWithAPeriodIsValid)
{
    CompanyGENInfo filer = ValidGen();
    // A first name with an apostrophe, a middle initial with a period and a last name with both.
    filer.setContact("O'Brien");
    filer.setContactmiddle("J.");
    filer.setContact1("St. John");
    // Stored unvalidated, so the later true can only come from this save.
    filer.setValidated(false);
    Keep(filer);
    // With marking on, the opening check runs. None of the three name boxes may turn red.
    employerRedMarking = 1;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        for (const int id : {kGenContactFirst, kGenContactMiddle, kGenContactLast}) {
            EXPECT_FALSE(IsRed(frame, id)) << id;
        }
        // Update is disabled until something changes, as the opening checks elsewhere show.
        Type(frame, kGenStreet, "10 Birch Road", true); // a change makes Update live
        run.Click(kGenUpdateEmployer);                  // no error list: the editor closes
    });
    Run(script);
    EXPECT_TRUE(Stored().getValidated());
    EXPECT_EQ(Stored().getContactmiddle(), "J.");
}

// The filer's name an earlier version stored with two dashes in a row is
// corrected in the editor, as the 1094-C employer's is, with its recipients
// kept; the e-file then takes it. So is one filed without a "?" ending a
// word; a name the filing takes as stored stays fixed.
TEST_F(GenEditorTest, AStoredNameTheFilingCannotTakeIsCorrectedInTheEditor)
{
    const struct {
        const char* stored;
        const char* corrected; // none: the name stays fixed
        const char* filed;
    } cases[] = {
        {"Cedar--Pine", "Cedar-Pine", "Cedar-Pine"},
        {"Golden Dragon ??", "Golden Dragon", "Golden Dragon"},
        {"Got Junk?", "Got Junk", "Got Junk"}, // filed without its "?": shown and open
        {"Yahoo!", nullptr, "Yahoo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Writes the name straight into the filer's row by SQL, so the editor opens on exactly
        // that text.
        Exec("update companies_B set name = '" + std::string(c.stored) +
             "' where pk = " + std::to_string(genKey_) + ";");
        // A recipient of this filer is added on each pass. The count is read afterwards and must
        // survive the save.
        RecipientGENInfo recipient;
        recipient.setName("Ann");
        recipient.setLName("Lee");
        recipient.setCompany_FK(genKey_);
        recipientGENFacade.AddRecipientGENInfo(recipient);
        const int recipients = recipientGENFacade.GetRecipientListCount(genKey_);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            // The name box opens only for a name that needs correcting. "Yahoo!" stays shut.
            EXPECT_EQ(frame.IsEnabled(kGenName), c.corrected != nullptr);
            if (c.corrected == nullptr) {
                // Nothing to correct: the editor is left without saving and the raw name remains.
                frame.EndDialog(lw::ui::IDCANCEL);
                return;
            }
            Type(frame, kGenName, QString::fromUtf8(c.corrected), true);
            run.Click(kGenUpdateEmployer);
        });
        Run(script);
        const CompanyGENInfo stored = Stored();
        EXPECT_EQ(stored.getName(), c.corrected != nullptr ? c.corrected : c.stored);
        EXPECT_EQ(recipientGENFacade.GetRecipientListCount(genKey_), recipients);
        lw::irs::GapList gaps;
        // The stored name goes through the filing's employer-name step. If it is refused, value_or
        // falls back to the gap text, so a failure shows the reason instead of the expected name.
        const auto filed = lw::air::TakeEmployerName(gaps, stored.getName(), stored.getName(), "Employer");
        EXPECT_EQ(filed.value_or(gaps.Text()), c.filed);
    }
}

// A filer's name longer than the box takes, as the employer import (40
// characters) and earlier versions store it, is judged by the filing's limit
// of 75: the box stays shut and Update stores the filer validated without a
// list. Past 75 as filed, the box opens.
TEST_F(GenEditorTest, AStoredNameLongerThanTheBoxIsJudgedByTheFilingsLimit)
{
    // 30 and 31 sit around the box's width, 40 and 41 around the import's, and 75 and 76 around
    // the filing's limit.
    for (const std::size_t length : {30u, 31u, 37u, 40u, 41u, 75u, 76u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'A');
        const bool fileable = length <= 75;
        // Starts from the row as stored, so the issuer and the other fields stay as the database
        // has them.
        CompanyGENInfo filer = Stored();
        filer.setName(name);
        // Cleared first, so validated=true afterwards comes only from this save.
        filer.setValidated(false);
        Keep(filer);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            // Only the 76-character name, which the filing refuses, opens the box.
            EXPECT_EQ(frame.IsEnabled(kGenName), !fileable);
            if (!fileable) {
                frame.EndDialog(lw::ui::IDCANCEL);
                return;
            }
            // A city change makes Update live without touching the name.
            Type(frame, kGenCity, "Kettering", true);
            run.Click(kGenUpdateEmployer);
            // The editor closed at once, so no list step is needed.
            EXPECT_FALSE(run.Window().isVisible()) << "no list";
        });
        Run(script);
        EXPECT_EQ(Stored().getName(), name);
        // The 76 case was cancelled, so its validated flag stays at the false set above.
        EXPECT_EQ(Stored().getValidated(), fileable);
    }
}

// The issuer's name, street and city and the contact's names are checked
// as the filing takes them: a character it cannot hold, the "?" where a file
// lost a letter and a name of only a dash are each listed with what they are.
TEST_F(GenEditorTest, IssuerAndContactCellsNameWhatTheFilingCannotHold)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // A first name of only an en dash.
        Type(frame, kGenContactFirst, QStringLiteral("\u2013"), true);
        Type(frame, kGenIssuerName, QStringLiteral("\u0410\u043B\u044C\u0444\u0430"), true);
        // A valid issuer street, so it must not appear among the three messages.
        Type(frame, kGenIssuerStreet, QStringLiteral("9 Plan Way"), true);
        // A "?" inside a city gets the message about a letter lost by an earlier file.
        Type(frame, kGenIssuerCity, QStringLiteral("Akr?n"), true);
        run.Click(kGenUpdateEmployer);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(
            validationMessages,
            (std::vector<QString>{
                "Contact Person First Name: \u201C\u2013\u201D holds no letter: a name of only dashes or "
                "other punctuation is missing.",
                "Issuer's Name: The character \u201C<U+0410>\u201D (character 1 of 5, "
                "\u201C[<U+0410>]<U+043B><U+044C><U+0444><U+0430>\u201D) cannot be written on the IRS "
                "filing.",
                "Issuer's City: The character \u201C?\u201D (character 4 of 5, \u201CAkr[?]n\u201D) cannot "
                "be "
                "written on the IRS filing. A \u201C?\u201D in a name stands for a letter a file saved "
                "without it could not hold: type the letter itself."}));
        run.Click(kContinueAnyway);
    });
    Run(script);
    // Continue Anyway stores the Cyrillic issuer name as typed, unvalidated.
    EXPECT_EQ(Stored().getIssuerName(), "\u0410\u043B\u044C\u0444\u0430");
    EXPECT_FALSE(Stored().getValidated());
}

// The issuer prints on every Form 1095-B and is filed: it is checked with
// the filer, listed at Update, and a filer with a bad or missing issuer is
// stored not validated.
TEST_F(GenEditorTest, TheIssuerIsListedAtUpdateAndKeepsTheFilerNotValidated)
{
    struct Case {
        const char* name;
        std::map<int, QString> typed;
        std::vector<QString> messages;
    };
    // Each case lists the boxes typed and the messages expected at Update, in list order.
    const std::vector<Case> cases = {
        {"bad issuer values",
         {{kGenIssuerEIN, "abc"},
          {kGenIssuerPhone, "12"},
          {kGenIssuerStreet, "@@@"},
          {kGenIssuerCity, "C0lumbus9"},
          {kGenIssuerZip, "ABCDE"}},
         {"Issuer's EIN: Must be of form XX-XXXXXXX or XXXXXXXXX.",
          "Issuer's Phone: Must be of form XXXXXXXXXX or XXX-XXX-XXXX.",
          "Issuer's Street address: A street takes letters, digits, blanks and the signs - / \\ . , & : ; # "
          "and apostrophes: \u201C@\u201D is not taken.",
          "Issuer's City: The IRS filing does not take \u201CC0lumbus9\u201D as a city: a city holds "
          "letters, "
          "never a digit.",
          "Issuer's ZIP: Must be of form XXXXX or XXXXX-XXXX."}},
        {"no issuer name or EIN stored",
         {{kGenCity, "Dublin"}},
         {"Issuer's Name: The name is missing: it must have 1 to 75 characters.",
          "Issuer's EIN: Must be of form XX-XXXXXXX or XXXXXXXXX."}},
        {"countries the filing takes only by name",
         {{kGenCountry, "U.S."}, {kGenIssuerCountry, "C\u00f4te d'Ivoire"}},
         {"Employer's Country: A country takes only letters, spaces and hyphens: \u201C.\u201D is not taken.",
          "Issuer's Country: A country takes only letters, spaces and hyphens: \u201C'\u201D is not taken."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyGENInfo filer = ValidGen();
        // The second case is recognised by typing a city. Its stored filer has no issuer name or
        // EIN, so those two messages come from what is stored, not typed.
        if (c.typed.count(kGenCity) != 0) {
            filer.setIssuerName("");
            filer.setIssuerEIN("");
        }
        Keep(filer);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            for (const auto& [id, text] : c.typed) {
                Type(frame, id, text, true);
            }
            run.Click(kGenUpdateEmployer);
        });
        script.Then([&](ModalRun& run) {
            std::vector<QString> listed;
            // Reads every row of the list, so extra or missing messages also fail the comparison.
            for (int row = 0; row < genEmployerErrorList.GetCount(kErrorList); ++row) {
                listed.push_back(genEmployerErrorList.GetItemText(kErrorList, row));
            }
            EXPECT_EQ(listed, c.messages);
            run.Click(kContinueAnyway);
        });
        Run(script);
        const CompanyGENInfo stored = Stored();
        EXPECT_FALSE(stored.getValidated());
        for (const auto& [id, text] : c.typed) {
            // Finds the kGenFields entry for each typed id and calls its getter through the member
            // pointer, comparing stored text with typed text. Every typed id must have an entry.
            const auto field = std::find_if(kGenFields.begin(), kGenFields.end(),
                                            [id = id](const GenField& f) { return f.id == id; });
            EXPECT_EQ(QString::fromStdString((stored.*field->get)()), text) << id;
        }
    }
}

TEST_F(GenEditorTest, CancelInTheListAndAFailedStoreLeaveTheFilerAsStored)
{
    const std::vector<std::string> before = AllFields(Stored());
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // An EIN cut short, so Update brings the list with one row.
        Type(frame, kGenEIN, "45-67", true);
        // The list is cancelled by the first list step, and the editor stays open.
        run.Click(kGenUpdateEmployer); // the list: Cancel
        // Update stays usable for a clerk with the mouse: the list again.
        EXPECT_TRUE(frame.IsEnabled(kGenUpdateEmployer));
        run.Click(kGenUpdateEmployer);
        EXPECT_TRUE(run.Window().isVisible());
        frame.EndDialog(kGenEmployerEditorResult);
    });
    // The list is shown twice, once for each Update click, and each time cancelled with one row.
    for (int shown = 0; shown < 2; ++shown) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(genEmployerErrorList.GetCount(kErrorList), 1);
            run.Click(IDCANCEL);
        });
    }
    Run(script);
    EXPECT_EQ(AllFields(Stored()), before);

    // The trigger is created on the library's own connection. An SQLite TEMP trigger is seen only
    // by the connection that creates it, so only the editor's update of the filer row is aborted.
    ExecOnConnection(DatabaseHolder1095::companyDatabase,
                     "CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON companies_B BEGIN SELECT "
                     "RAISE(ABORT, 'refused'); "
                     "END;");
    // Steps for the second run: a valid change whose store is refused.
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        Type(frame, kGenIssuerName, "Another Insurer", true);
        run.Click(kGenUpdateEmployer);
        // A failed store keeps the editor open with the typed text, and brings an error box with
        // the store-failed text.
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(frame.GetText(kGenIssuerName), "Another Insurer");
        frame.EndDialog(kGenEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), kEmployerStoreFailedText);
        run.Click(IDOK);
    });
    Run(script);
    // The aborted update left every field as stored.
    EXPECT_EQ(AllFields(Stored()), before);
}

TEST_F(GenEditorTest, EnterAndTheCloseQuestion)
{
    struct Case {
        const char* name;
        bool closeBox;
        int button;
        bool closes;
        bool stored;
        // Escape (Cancel) sets red marking to 1 before the question is asked. The close box leaves
        // it at 0 while asking.
        unsigned char markingWhileAsked;
    };
    const std::vector<Case> cases = {
        {"Cancel, Yes", false, kBoxButton1, true, true, 1},
        {"Cancel, No", false, kBoxButton7, true, false, 1},
        {"Cancel, Cancel", false, kBoxButton2, false, false, 1},
        {"close box, Cancel", true, kBoxButton2, false, false, 0},
        {"close box, No", true, kBoxButton7, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the same valid filer, so the issuer city is "Cleveland" until a
        // Yes stores "Akron".
        Keep(ValidGen());
        employerRedMarking = 0;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyGENFrame& frame = FrameOf(run);
            // Enter with nothing changed neither saves nor closes.
            run.PressKey(Qt::Key_Return); // no change: nothing
            EXPECT_TRUE(run.Window().isVisible());
            Type(frame, kGenIssuerCity, "Akron", true);
            if (c.closeBox) {
                // Calls the close-box handler directly instead of clicking the window frame.
                frame.OnClose();
            } else {
                run.PressKey(Qt::Key_Escape);
            }
            // The question has been answered by the next step by now. The editor is gone unless
            // the answer was Cancel.
            EXPECT_EQ(run.Window().isVisible(), !c.closes);
            if (!c.closes) {
                EXPECT_EQ(employerRedMarking, c.markingWhileAsked);
                // Closes the editor with its own result, so the loop can go on without a second
                // question.
                frame.EndDialog(kGenEmployerEditorResult);
            }
        });
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kGenEmployerCaption);
            EXPECT_EQ(employerRedMarking, c.markingWhileAsked);
            run.Click(c.button);
        });
        Run(script);
        EXPECT_EQ(Stored().getIssuerCity(), c.stored ? "Akron" : "Cleveland");
        if (c.closes) {
            // Once the editor has closed, marking is 1 whether it closed by Cancel or by the close
            // box.
            EXPECT_EQ(employerRedMarking, 1);
        }
    }
    // Enter after a change saves.
    ModalScript script;
    script.Then([](ModalRun& run) {
        Type(FrameOf(run), kGenCity, "Dublin", true);
        // After a change, Enter saves without a question and closes.
        run.PressKey(Qt::Key_Return);
    });
    Run(script);
    EXPECT_EQ(Stored().getCity(), "Dublin");
}

TEST_F(GenEditorTest, StoredTextsAreShownAndStoredWholeAndAPictureOfTheEditor)
{
    CompanyGENInfo filer = ValidGen();
    // A country of 24 characters, past the 15 that byte 8 takes.
    filer.setCountry("United States of America");
    // An issuer name of 49 characters, inside the filing's 75.
    filer.setIssuerName("Birch Mutual Insurance Company of the Ohio Valley");
    filer.setIssuerStreet("1 Mutual Plaza Tower B Floor 22 Suite 4");
    // A middle name of 29 characters, past the filing's 20.
    filer.setContactmiddle("Alexandria-Catherine Mountbat");
    // A street of 37 characters, past the 35 a street takes.
    filer.setAddress("12345 North Industrial Parkway Ste 90");
    Keep(filer);
    // Marking is on, so the opening check paints the over-long boxes red.
    employerRedMarking = 1;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        EXPECT_EQ(frame.GetText(kGenCountry), "United States of America");
        EXPECT_TRUE(IsRed(frame, kGenCountry));
        EXPECT_TRUE(IsRed(frame, kGenStreet));
        EXPECT_TRUE(run.SavePng(EmployerPng("gen_editor")));
        Type(frame, kGenCity, "Dublin", true);
        run.Click(kGenUpdateEmployer);
    });
    script.Then([](ModalRun& run) {
        // The filer's country and street, the contact's middle name, which
        // the filing holds to 20 characters, and the issuer's street; the
        // issuer's name of 49 is the filing's to take.
        ASSERT_EQ(genEmployerErrorList.GetCount(kErrorList), 4);
        run.Click(kContinueAnyway);
    });
    Run(script);
    const CompanyGENInfo stored = Stored();
    // Continue Anyway stores every long text whole, not cut, and unvalidated.
    EXPECT_EQ(stored.getCountry(), "United States of America");
    EXPECT_EQ(stored.getIssuerName(), "Birch Mutual Insurance Company of the Ohio Valley");
    EXPECT_EQ(stored.getAddress(), "12345 North Industrial Parkway Ste 90");
    EXPECT_FALSE(stored.getValidated());
}

// The filer's and the issuer's streets take 35 characters as filed, as the
// IRS's street and the Form 1094-C editor do: a filer with streets of 35
// (one converted from Form 1094-C, say) opens unmarked, takes 35 typed
// characters, keeps a 36th whole and says so, and is stored validated. A
// longer stored street is listed with the most it takes and its length.
TEST_F(GenEditorTest, StreetsTakeThirtyFiveCharactersAndALongerOneSaysItsLength)
{
    // The destructor resets the screen room even if an ASSERT ends the test early, so later tests
    // do not inherit 1024 by 768.
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    lw::ui::SetScreenRoom(QSize(1024, 768));
    const QString street = "12345 North Industrial Parkway 9000";
    const QString issuerStreet = "1 Mutual Plaza Tower B Floor 22 Ste";
    // Both streets are exactly at the 35-character limit.
    ASSERT_EQ(street.size(), 35);
    ASSERT_EQ(issuerStreet.size(), 35);
    CompanyGENInfo filer = ValidGen();
    filer.setAddress(street.toStdString());
    filer.setIssuerStreet(issuerStreet.toStdString());
    Keep(filer);
    // Marking is on so the opening check runs: streets of 35 must not turn red.
    employerRedMarking = 1;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        EXPECT_FALSE(IsRed(frame, kGenStreet));
        EXPECT_FALSE(IsRed(frame, kGenIssuerStreet));
        // Typed anew, 35 characters are taken; a 36th is kept, never cut,
        // and the box says so.
        Type(frame, kGenStreet, street + "X", true);
        EXPECT_EQ(frame.GetText(kGenStreet), street + "X");
        EXPECT_EQ(QToolTip::text(), "This box takes at most 35 characters as filed; it holds 36.");
        // Typing the street back to 35 makes it pass again before saving.
        Type(frame, kGenStreet, street, true);
        Type(frame, kGenIssuerStreet, issuerStreet, true);
        EXPECT_EQ(frame.GetText(kGenStreet), street);
        EXPECT_EQ(frame.GetText(kGenIssuerStreet), issuerStreet);
        // Scrolls each box to its first character so the picture shows the starts of long texts.
        ShowStartOfTexts(frame);
        EXPECT_TRUE(run.SavePng(EmployerPng("gen-1024x768-streets-of-35")));
        run.Click(kGenUpdateEmployer); // no error list: the editor closes
    });
    Run(script);
    CompanyGENInfo stored = Stored();
    EXPECT_EQ(stored.getAddress(), street.toStdString());
    EXPECT_EQ(stored.getIssuerStreet(), issuerStreet.toStdString());
    EXPECT_TRUE(stored.getValidated());

    // Lengths 37 and 36, which the list must report as "it has 37" and "it has 36".
    stored.setAddress(street.toStdString() + " B");
    stored.setIssuerStreet(issuerStreet.toStdString() + "B");
    Keep(stored);
    std::vector<QString> listed;
    ModalScript longer;
    longer.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        EXPECT_TRUE(IsRed(frame, kGenStreet));
        Type(frame, kGenCity, "Dublin", true);
        run.Click(kGenUpdateEmployer);
        // Runs after the list has been cancelled. Ends the editor without the close question.
        frame.EndDialog(kGenEmployerEditorResult);
    });
    longer.Then([&](ModalRun& run) {
        for (int row = 0; row < genEmployerErrorList.GetCount(kErrorList); ++row) {
            listed.push_back(genEmployerErrorList.GetItemText(kErrorList, row));
        }
        run.Click(IDCANCEL);
    });
    Run(longer);
    EXPECT_EQ(listed,
              (std::vector<QString>{"Employer's Street address: Must be at most 35 characters; it has 37.",
                                    "Issuer's Street address: Must be at most 35 characters; it has 36."}));
}

// A contact's names and a city stored longer than the filing holds (by the
// import or an earlier version) are shown whole, listed with their lengths
// at Update, and corrected in their boxes; the filer is then stored
// validated and the e-file takes it.
TEST_F(GenEditorTest, NamesAndCitiesLongerThanTheFilingHoldsAreListedAndCorrected)
{
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    lw::ui::SetScreenRoom(QSize(1024, 768));
    CompanyGENInfo filer = ValidGen();
    // Exactly 20 characters, at the limit, so it is not red.
    filer.setContact("Maximiliana-Josefina"); // 20: taken
    filer.setContactmiddle("Anne Marie Louise Catherine");
    filer.setContact1("Wolfeschlegelsteinhausen");
    // A filer abroad in Quebec, so the long city is judged by the abroad rule, which also holds it
    // to 22.
    filer.setnot_US_gencheck(true);
    filer.setCountry("CA");
    filer.setState("Quebec");
    filer.setZip("J3B 1A1");
    filer.setCity("Saint-Jean-sur-Richelieu");
    // Exactly 22 characters, at the limit, so it is not red.
    filer.setIssuerCity("Rancho Santa Margarita"); // 22: taken
    Keep(filer);
    employerRedMarking = 1;
    std::vector<QString> listed;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        EXPECT_EQ(frame.GetText(kGenContactMiddle), "Anne Marie Louise Catherine");
        EXPECT_EQ(frame.GetText(kGenCity), "Saint-Jean-sur-Richelieu");
        for (const int id : {kGenContactMiddle, kGenContactLast, kGenCity}) {
            EXPECT_TRUE(IsRed(frame, id)) << id;
        }
        EXPECT_FALSE(IsRed(frame, kGenContactFirst));
        EXPECT_FALSE(IsRed(frame, kGenIssuerCity));
        Type(frame, kGenStreet, "10 Birch Road", true); // a change makes Update live
        run.Click(kGenUpdateEmployer);
        frame.EndDialog(kGenEmployerEditorResult);
    });
    script.Then([&](ModalRun& run) {
        for (int row = 0; row < genEmployerErrorList.GetCount(kErrorList); ++row) {
            listed.push_back(genEmployerErrorList.GetItemText(kErrorList, row));
        }
        EXPECT_TRUE(run.SavePng(EmployerPng("gen-1024x768-names-and-city-too-long")));
        run.Click(IDCANCEL);
    });
    Run(script);
    EXPECT_EQ(listed, (std::vector<QString>{
                          "Contact Person Middle Name: Must be at most 20 characters; it has 27.",
                          "Contact Person Last Name: Must be at most 20 characters; it has 24.",
                          "Employer's City: Must be at most 22 characters; it has 24.",
                      }));
    // Cancelling the list kept the stored middle name as it was.
    EXPECT_EQ(Stored().getContactmiddle(), "Anne Marie Louise Catherine"); // Cancel keeps it

    ModalScript corrected;
    corrected.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // Shortening the three flagged boxes to the limits lets Update save validated without a
        // list.
        Type(frame, kGenContactMiddle, "Anne Marie", true);
        Type(frame, kGenContactLast, "Wolfe", true);
        Type(frame, kGenCity, "Saint-Jean", true);
        run.Click(kGenUpdateEmployer); // no error list: the editor closes
    });
    Run(corrected);
    const CompanyGENInfo stored = Stored();
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(stored.getContactmiddle(), "Anne Marie");
    EXPECT_EQ(stored.getCity(), "Saint-Jean");
}

// On a screen 1024 by 768 every box of the filer and of the issuer, long
// values and all, is seen beside its label, the issuer's block under the
// filer's: nothing needs scrolling sideways. A window made narrower keeps its
// buttons in view above the fields, which then scroll; a window made large
// again takes the buttons back to their places. Resizing changes nothing.
TEST_F(GenEditorTest, EveryBoxIsSeenBesideItsLabelOnASmallScreen)
{
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    lw::ui::SetScreenRoom(QSize(1024, 768));
    CompanyGENInfo filer = ValidGen();
    filer.setIssuerName("Birch Mutual Insurance Company");
    filer.setIssuerStreet("1 Mutual Plaza Tower B Floor 22");
    filer.setAddress("12345 Industrial Parkway Ste 90");
    Keep(filer);
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        auto* area = frame.ControlAs<QScrollArea>(kGenFieldArea);
        ASSERT_NE(area, nullptr);
        QApplication::processEvents();
        EXPECT_LE(frame.Window()->width() + lw::ui::Dialog::kFrameWidth, 1024);
        // The not-in-US check box has no label but must still lie in the pane.
        std::vector<LabelledBox> boxes = {{nullptr, frame.Control(kGenNotInUS)}};
        for (const GenField& field : kGenFields) {
            // Fields without a label pass nullptr. A field with a label must find that label in
            // the scroll area.
            const QLabel* label = field.label != nullptr ? LabelOf(*area, field.label) : nullptr;
            EXPECT_EQ(label != nullptr, field.label != nullptr) << field.id;
            boxes.push_back({label, frame.Control(field.id)});
        }
        ExpectBoxesBesideTheirLabels(*area, boxes);
        // The issuer's block is under the filer's.
        EXPECT_GT(PlaceIn(*area, frame.Control(kGenIssuerName)).top(),
                  PlaceIn(*area, frame.Control(kGenZip)).bottom());
        EXPECT_TRUE(run.SavePng(EmployerPng("gen-1024x768")));

        // The Update button's place in the dialog template, in dialog units converted to pixels.
        // At the wide size the button must be back exactly there.
        const QRect templateUpdate = frame.DluToPixels(QRect(404, 11, 72, 15));
        for (const int width : {600, 1366}) {
            SCOPED_TRACE(width);
            // Subtracts the frame sizes, so the outer window matches the target width.
            frame.Window()->resize(width - lw::ui::Dialog::kFrameWidth, 740 - lw::ui::Dialog::kFrameHeight);
            QApplication::processEvents();
            EXPECT_LE(frame.Window()->width(), width - lw::ui::Dialog::kFrameWidth);
            ExpectButtonsInView(frame, kGenFieldArea, {kGenAddEmployer, kGenUpdateEmployer, int(IDCANCEL)});
            // At 600 wide the buttons move out of their template places, and at 1366 they return.
            EXPECT_EQ(frame.ControlRect(kGenUpdateEmployer) == templateUpdate, width == 1366);
            // The pane's content is wider than its viewport only at 600, and the horizontal scroll
            // bar shows exactly then.
            const bool wider = area->widget()->width() > area->viewport()->width();
            EXPECT_EQ(wider, width == 600);
            EXPECT_EQ(area->horizontalScrollBar()->isVisible(), wider);
            // Scrolled down to its end, the pane shows the issuer's ZIP box whole.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            const QRect zip(frame.Control(kGenIssuerZip)->mapTo(area->viewport(), QPoint(0, 0)),
                            frame.Control(kGenIssuerZip)->size());
            EXPECT_TRUE(area->viewport()->rect().contains(zip));
            area->verticalScrollBar()->setValue(0);
        }
        // Resizing changed no text, and Update is still disabled because resizing is not a change.
        EXPECT_EQ(frame.GetText(kGenIssuerName), "Birch Mutual Insurance Company");
        EXPECT_FALSE(frame.IsEnabled(kGenUpdateEmployer));
        // Nothing was typed, so Cancel closes without the question and the dialog returns its own
        // result.
        run.Click(IDCANCEL); // nothing changed: no question
    });
    EXPECT_EQ(Run(script), kGenEmployerEditorResult);
}

// The list paints the fields it names red, the issuer's included, although
// no editor has closed yet.
TEST_F(GenEditorTest, TheListPaintsTheIssuerBoxesItNames)
{
    employerRedMarking = 0;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        Type(frame, kGenIssuerEIN, "abc", true);
        Type(frame, kGenIssuerZip, "ABCDE", true);
        Type(frame, kGenCity, "C0lumbus", true);
        // With marking at 0, a failing box is not red before Update.
        EXPECT_FALSE(IsRed(frame, kGenIssuerEIN));
        run.Click(kGenUpdateEmployer);
        // The list paints the boxes it names while the editor is still open. Here the list is
        // shown and cancelled during the click.
        for (const int id : {kGenIssuerEIN, kGenIssuerZip, kGenCity}) {
            EXPECT_TRUE(IsRed(frame, id)) << id;
        }
        // Boxes that pass stay unpainted beside the painted ones.
        for (const int id : {kGenIssuerName, kGenIssuerCity, kGenZip}) {
            EXPECT_FALSE(IsRed(frame, id)) << id;
        }
        EXPECT_TRUE(run.SavePng(EmployerPng("gen-issuer-red-after-list")));
        frame.EndDialog(kGenEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(genEmployerErrorList.GetCount(kErrorList), 3);
        run.Click(IDCANCEL);
    });
    Run(script);
    // Cancelling the list stored nothing, so the issuer EIN is still ValidGen's.
    EXPECT_EQ(Stored().getIssuerEIN(), "56-7890123");
}

// A contact name left empty is listed first with that reason, not under the
// message about numerics; the empty required boxes the list names are shown
// red as a wrong EIN is, and an empty box loses its tint once typed into.
TEST_F(GenEditorTest, TheListGivesAnEmptyNameItsReasonAndShowsTheEmptyBoxesRed)
{
    CompanyGENInfo filer = ValidGen();
    filer.setContact1("");
    filer.setIssuerName("");
    filer.setIssuerEIN("abc");
    Keep(filer);
    employerRedMarking = 0;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyGENFrame& frame = FrameOf(run);
        // A city change makes Update live. The three failures come from the stored filer.
        Type(frame, kGenCity, "Dublin", true);
        run.Click(kGenUpdateEmployer);
        for (const int id : {kGenContactLast, kGenIssuerName, kGenIssuerEIN}) {
            EXPECT_TRUE(IsRed(frame, id)) << id;
        }
        for (const int id : {kGenContactFirst, kGenIssuerCity, kGenIssuerStreet}) {
            EXPECT_FALSE(IsRed(frame, id)) << id;
        }
        EXPECT_TRUE(run.SavePng(EmployerPng("gen-empty-boxes-red-after-list")));
        // A single typed letter clears the issuer name box's red tint, returning its base colour
        // to the application's.
        Type(frame, kGenIssuerName, "B", true);
        EXPECT_EQ(frame.Control(kGenIssuerName)->palette().color(QPalette::Base),
                  QApplication::palette().color(QPalette::Base));
        frame.EndDialog(kGenEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        ASSERT_GE(genEmployerErrorList.GetCount(kErrorList), 1);
        // The first and middle names pass, so the empty last name heads the list with the
        // missing-name reason. The issuer name and issuer EIN rows follow, three in all.
        EXPECT_EQ(genEmployerErrorList.GetItemText(kErrorList, 0),
                  "Contact Person Last Name: The name is missing: it must have 1 to 20 characters.");
        EXPECT_EQ(genEmployerErrorList.GetCount(kErrorList), 3);
        run.Click(IDCANCEL);
    });
    Run(script);
}

} // namespace
} // namespace lw::test
