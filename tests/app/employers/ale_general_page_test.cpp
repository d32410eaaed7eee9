// The General Information page of the Form 1094-C employer editor: fill and
// collect, the checks of every byte, the entity, line 19, line 21 and address
// boxes with their questions, the red text, and the saves that go through the
// frame (the name stop, the list, "Continue Anyway", a refused save).
#include "app/common/box_geometry.h"
#include "app/common/validators.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_monthly_tab.h"
#include "app/employers/company_ale_validity.h"
#include "app/output/air_groups.h"
#include "employer_editor_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::Type;

// Fixture for the General Information page tests. It adds an employer built for an address outside
// the US and a helper that stores a record as the editor's employer, on top of
// EmployerEditorTest's stored employer, editor runner and globals.
class AleGeneralPageTest : public EmployerEditorTest {
protected:
    // Starts from ValidAle and moves only the employer's own address abroad: the not-in-US flag, a
    // province held in the state field, a country and a postal code that are not the US form. The
    // entity's state stays a list entry, since the entity's address keeps the US form.
    static CompanyALEInfo ForeignAle()
    {
        CompanyALEInfo e = ValidAle();
        e.setalecomp_notus_check(true);
        e.setState("Ontario");
        e.setCountry("Canada");
        e.setZip("K1A 0B1");
        e.setDesignState("Ohio-OH");
        e.setIsGroupNo(true); // both answers of line 21 may be checked
        e.setQualify(false);
        return e;
    }

    // Stores the employer as the editor's employer.
    void Keep(CompanyALEInfo record)
    {
        // The record takes the fixture's key, and its monthly key, aggregated key and type are
        // copied from the row already stored. A record built from ValidAle or ForeignAle can then
        // replace the editor's employer without losing the links the store holds, so only the
        // fields a test sets differ.
        record.setPK(aleKey_);
        const CompanyALEInfo stored = StoredAle();
        record.setMonthlyPK(stored.getMonthlyPK());
        record.setAGGPK(stored.getAGGPK());
        record.setType(stored.getType());
        StoreAle(record);
    }
};

// --- the checks, without a window ----------------------------------------------------

AleGenTexts ValidTexts()
{
    // One passing text for every field id the general check reads, with the entity box on so the
    // entity's fields are checked too. Each case below changes a single entry, and only that
    // entry's byte may change from 1.
    AleGenTexts texts;
    texts.entity = true;
    texts.text = {
        {kAleName, "Acme Manufacturing"},
        {kAleEIN, "12-3456789"},
        {kAleStreet, "100 Industrial Parkway"},
        {kAleCity, "Dayton"},
        {kAleStateList, "Ohio-OH"},
        {kAleProvince, ""},
        {kAleCountry, "US"},
        {kAleZip, "45402"},
        {kAleContactFirst, "Dana"},
        {kAleContactLast, "Reyes"},
        {kAleContactPhone, "937-555-0100"},
        {kAleEntityName, "Montgomery County"},
        {kAleEntityEIN, "311234567"},
        {kAleEntityStreet, "451 W Third St"},
        {kAleEntityCity, "Dayton"},
        {kAleEntityState, "Ohio-OH"},
        {kAleEntityCountry, "US"},
        {kAleEntityZip, "45422"},
        {kAleEntityFirst, "Lee"},
        {kAleEntityLast, "Park"},
        {kAleEntityPhone, "9375550199"},
    };
    return texts;
}

// Drives CheckAleEmployerGeneral directly from texts, without opening the editor, one field per
// case, so each byte is tied to the rule that sets it.
TEST(AleGeneralChecks, EachByteByItsRule)
{
    // The employer-wide validity table holds 129 entries; the page's bytes are mapped into it by
    // AleGenValidityIndex, which is checked at the end of this test.
    EXPECT_EQ(AleEmployerValidity().size(), 129u);
    // The baseline every case starts from: with ValidTexts every byte is 1. A case flips at most
    // its own byte.
    AleGenValidity allValid;
    allValid.fill(1);
    EXPECT_EQ(CheckAleEmployerGeneral(ValidTexts()), allValid);

    // position is the byte in the page's validity the changed text must land on; valid is the
    // value expected there. For example, "EIN of ten digits" expects byte 1 to be 0 and every
    // other byte 1. notInUS sets the page's outside-the-US flag, which changes the ZIP, state list
    // and province rules.
    struct Case {
        const char* name;
        int id;
        QString text;
        bool notInUS;
        int position;
        bool valid;
    };
    // Thirty-six characters, one past the 35 a street takes on the filing, so the case fails byte
    // 2.
    const QString longStreet(36, u'a');
    const std::vector<Case> cases = {
        {"EIN of nine digits", kAleEIN, "123456789", false, 1, true},
        {"EIN with a hyphen after three", kAleEIN, "123-456789", false, 1, false},
        {"EIN of ten digits", kAleEIN, "1234567890", false, 1, false},
        {"empty EIN", kAleEIN, "", false, 1, false},
        {"entity EIN of letters", kAleEntityEIN, "ab-cdefghi", false, 11, false},
        {"ZIP of five digits", kAleZip, "45402", false, 5, true},
        {"ZIP plus four", kAleZip, "12345-6789", false, 5, true},
        {"ZIP of nine digits", kAleZip, "123456789", false, 5, false},
        {"ZIP hyphen after four", kAleZip, "1234-56789", false, 5, false},
        {"foreign postal code in the US", kAleZip, "K1A 0B1", false, 5, false},
        {"foreign postal code outside the US", kAleZip, "K1A 0B1", true, 5, true},
        {"foreign code with two blanks", kAleZip, "K1A  0B1", true, 5, false},
        {"ZIP plus four outside the US", kAleZip, "12345-6789", true, 5, true},
        {"entity ZIP keeps the US form", kAleEntityZip, "K1A 0B1", true, 15, false},
        {"empty country", kAleCountry, "", false, 6, false},
        {"country of 15", kAleCountry, "Aaaaaaaaaaaaaaa", false, 6, true},
        {"country of 16", kAleCountry, "Aaaaaaaaaaaaaaaa", false, 6, false},
        {"country with a digit", kAleCountry, "U5", false, 6, false},
        {"entity country with a digit", kAleEntityCountry, "U5", false, 16, false},
        {"state list at None in the US", kAleStateList, "None", false, 4, false},
        {"state list at None outside the US", kAleStateList, "None", true, 4, true},
        {"state text outside the US", kAleProvince, "Ontario", true, 28, true},
        {"empty state text outside the US", kAleProvince, "", true, 28, false},
        {"state text with a digit, which the filing takes", kAleProvince, "Zone 5", true, 28, true},
        {"state text with a period and an apostrophe", kAleProvince, "St. John's", true, 28, true},
        {"state text with a comma", kAleProvince, "Zone, 5", true, 28, false},
        {"state text of 26", kAleProvince, QString(26, u'a'), true, 28, false},
        {"entity state at None", kAleEntityState, "None", false, 14, false},
        {"phone of seven digits", kAleContactPhone, "555-0100", false, 9, false},
        {"phone of fifteen digits", kAleContactPhone, "123456789012345", false, 9, true},
        {"entity phone short", kAleEntityPhone, "12345", false, 20, false},
        {"contact with a digit", kAleContactFirst, "D4na", false, 7, false},
        {"contact with two blanks, filed with one", kAleContactLast, "Van  Dyke", false, 8, true},
        {"entity contact last", kAleEntityLast, "P4rk", false, 27, false},
        {"entity contact first", kAleEntityFirst, "", false, 19, false},
        {"entity name with brackets", kAleEntityName, "County (North) & Co.", false, 10, true},
        // The entity's name takes the filing's 75 characters, as filed.
        {"entity name of 31", kAleEntityName, QString(31, u'a'), false, 10, true},
        {"entity name of 75", kAleEntityName, QString(75, u'a'), false, 10, true},
        {"entity name of 76", kAleEntityName, QString(76, u'a'), false, 10, false},
        {"entity name of 76 filed as 75", kAleEntityName, QString(75, u'a') + "!", false, 10, true},
        {"entity name empty", kAleEntityName, "", false, 10, false},
        {"name of 30", kAleName, QString(30, u'a'), false, 0, true},
        // The name's box is shut: a stored name is judged by the filing's 75.
        {"stored name of 31", kAleName, QString(31, u'a'), false, 0, true},
        {"stored name of 76", kAleName, QString(76, u'a'), false, 0, false},
        {"empty name", kAleName, "", false, 0, false},
        {"stored street of 36", kAleStreet, longStreet, false, 2, false},
        {"street with a star", kAleStreet, "100 Main *", false, 2, false},
        // The entity's street takes the filing's 35 characters, as every
        // street does.
        {"entity street of 35", kAleEntityStreet, QString(35, u'a'), false, 12, true},
        {"entity street of 36", kAleEntityStreet, QString(36, u'a'), false, 12, false},
        {"city with a digit", kAleCity, "Dayton 2", false, 3, false},
        {"entity city with a digit", kAleEntityCity, "Dayton 2", false, 13, false},
        {"entity city of 26", kAleEntityCity, QString(26, u'a'), false, 13, false},
        // Every city is held to the filing's 22 characters, abroad too, and
        // every person's name to its 20.
        {"city of 22", kAleCity, QString(22, u'a'), false, 3, true},
        {"city of 23", kAleCity, QString(23, u'a'), false, 3, false},
        {"city of 25", kAleCity, QString(25, u'a'), false, 3, false},
        {"city of 24 outside the US", kAleCity, "Saint-Jean-sur-Richelieu", true, 3, false},
        {"entity city of 22", kAleEntityCity, QString(22, u'a'), false, 13, true},
        {"entity city of 23", kAleEntityCity, QString(23, u'a'), false, 13, false},
        {"contact first name of 20", kAleContactFirst, QString(20, u'd'), false, 7, true},
        {"contact first name of 21", kAleContactFirst, QString(21, u'd'), false, 7, false},
        {"contact last name of 30", kAleContactLast, QString(30, u'd'), false, 8, false},
        {"entity contact first name of 21", kAleEntityFirst, QString(21, u'd'), false, 19, false},
        {"entity contact last name of 20", kAleEntityLast, QString(20, u'd'), false, 27, true},
        {"entity contact last name of 30", kAleEntityLast, QString(30, u'd'), false, 27, false},
    };
    // SCOPED_TRACE puts the case's name on any failure inside the loop, since one EXPECT_EQ serves
    // every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AleGenTexts texts = ValidTexts();
        texts.text[c.id] = c.text;
        texts.notInUS = c.notInUS;
        // Outside the US the province box must hold text, or byte 28 would fail as well and the
        // case would test two bytes. The province is left as the case set it when the province
        // itself is what the case tests.
        if (c.notInUS && c.id != kAleProvince) {
            texts.text[kAleProvince] = "Ontario";
        }
        AleGenValidity expected = allValid;
        // Only the case's own byte may differ from the all-valid baseline. A case that expects a
        // valid text therefore also proves it fails no other byte.
        expected[static_cast<std::size_t>(c.position)] = c.valid ? 1 : 0;
        EXPECT_EQ(CheckAleEmployerGeneral(texts), expected);
    }
    // With the entity box off nothing of the entity is checked.
    AleGenTexts off = ValidTexts();
    // With the entity box off, an entity EIN of "x" and an entity state of None still leave every
    // byte 1. This shows the entity's bytes are not judged at all in that state.
    off.entity = false;
    off.text[kAleEntityEIN] = "x";
    off.text[kAleEntityState] = "None";
    EXPECT_EQ(CheckAleEmployerGeneral(off), allValid);
    // The byte positions land on the array's indexes.
    EXPECT_EQ(AleGenValidityIndex(27), 127);
    EXPECT_EQ(AleGenValidityIndex(28), 128);
    EXPECT_EQ(AleGenValidityIndex(20), 20);
}

// --- fill and collect ----------------------------------------------------------------------

TEST_F(AleGeneralPageTest, AFullEmployerComesBackUnchangedAfterLoadThenCollect)
{
    // The same round trip runs for a US employer and for ForeignAle, whose state, country and
    // postal code take the other branch of the page's fill and collect.
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "outside the US" : "in the US");
        CompanyALEInfo employer = foreign ? ForeignAle() : ValidAle();
        Keep(employer);
        // The snapshot is taken after Keep, so it holds the keys and type Keep copied. The
        // comparison below then covers every field.
        const CompanyALEInfo stored = StoredAle();
        // OnAleTab runs the body in the editor with the General Information page, tab 1, selected.
        OnAleTab(1, [&](CompanyALEFrame& frame, ModalRun&) {
            CompanyALEGenTab& page = frame.GeneralPage();
            // Abroad the state list shows None and is shut, and the province box opens in its
            // place. In the US it is the other way round.
            EXPECT_EQ(page.GetText(kAleStateList), foreign ? "None" : "Ohio-OH");
            EXPECT_EQ(page.IsEnabled(kAleStateList), !foreign);
            EXPECT_EQ(page.IsEnabled(kAleProvince), foreign);
            EXPECT_TRUE(page.IsEnabled(kAleEntityName));
            // The employer's name box stays shut for a name the filing takes as stored; it opens
            // only for one it cannot take.
            EXPECT_FALSE(page.IsEnabled(kAleName));
            EXPECT_EQ(page.GetText(kAleLine20), "250");
            // SaveAllTabs collects every page into currentALEEmployer. An empty list of
            // differences means loading and then collecting loses and changes nothing.
            frame.SaveAllTabs();
            EXPECT_EQ(Differences(AllFields(currentALEEmployer), AllFields(stored)),
                      std::vector<std::string>{});
            EXPECT_TRUE(frame.ValidateAllTabs());
        });
    }
}

// A city refused for a digit is listed with that reason, the employer's and
// the entity's, never "Must be between 1 and 22 characters".
TEST_F(AleGeneralPageTest, ACityWithADigitIsListedForItsDigit)
{
    // Set once the first step has typed both cities, so the test fails if the editor step never
    // ran rather than passing on an unchanged record.
    bool typed = false;
    ModalScript script;
    // Script steps run in order, each while the next window is up. Here the first acts in the
    // editor, and clicking Update raises the error list that the second step reads.
    script.Then([&](ModalRun& run) {
        CompanyALEGenTab& page = AleFrameOf(run).GeneralPage();
        run.Select(kAleEmployerTabs, 1);
        Type(page, kAleCity, "Dayton 2", true);
        Type(page, kAleEntityCity, "Dayton 2", true);
        typed = true;
        run.Click(kAleUpdateEmployer);
    });
    script.Then([](ModalRun& run) {
        // Both lines carry this same reason after their field labels, because the digit, not the
        // length, is what fails each city.
        const QString reason = QStringLiteral(
            "The IRS filing does not take \u201CDayton 2\u201D as a city: a city holds letters, never a "
            "digit.");
        // Exactly two lines: the two cities, and nothing else from the otherwise valid employer.
        ASSERT_EQ(run.Target()->GetCount(kErrorList), 2);
        EXPECT_EQ(run.Target()->GetItemText(kErrorList, 0), "Employer's City: " + reason);
        EXPECT_EQ(run.Target()->GetItemText(kErrorList, 1),
                  "City of Designated Government Entity: " + reason);
        // Continue Anyway stores the employer despite the listed errors, which is why the entity's
        // city is found stored as typed.
        run.Click(kContinueAnyway);
    });
    RunAleEditor(script);
    EXPECT_TRUE(typed);
    EXPECT_EQ(StoredAle().getDesignCity(), "Dayton 2");
}

TEST_F(AleGeneralPageTest, StoredTextsAreShownAndStoredWholeAndFlagged)
{
    CompanyALEInfo employer = ValidAle();
    // Forty-eight characters: longer than the name box but within the filing's 75, so the name
    // passes while the box stays shut.
    const std::string longName = "Acme Manufacturing and Logistics Holding Company";
    // Forty-three characters, past the street's 35, so this is the one line the list shows.
    const std::string longStreet = "100 Industrial Parkway Building 7 Suite 400";
    employer.setName(longName);
    employer.setStreet(longStreet);
    // A lower-case state name is matched to the list entry it names, and the save stores that
    // entry.
    employer.setState("ohio"); // shown by the state list's rule
    Keep(employer);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        CompanyALEGenTab& page = frame.GeneralPage();
        run.Select(kAleEmployerTabs, 1);
        EXPECT_EQ(page.GetText(kAleName).toStdString(), longName);
        EXPECT_EQ(page.GetText(kAleStreet).toStdString(), longStreet);
        EXPECT_EQ(page.GetText(kAleStateList), "Ohio-OH");
        // A change to a field that passes, so the save has something of its own to store beside
        // the long texts.
        Type(page, kAleCity, "Kettering", true);
        run.Click(kAleUpdateEmployer); // the list: the street; the name, whose box is shut, the filing takes
    });
    script.Then([](ModalRun& run) {
        // The extra stream output shows which window, error text and messages were up if the count
        // is wrong.
        ASSERT_EQ(run.Target()->GetCount(kErrorList), 1)
            << run.Target()->Template().id << " " << errorText.toStdString() << "/"
            << validationMessages.size() << run.Caption().toStdString();
        // It says the most it takes and how long the text is.
        EXPECT_EQ(run.Target()->GetItemText(kErrorList, 0),
                  "Employer's Street address: Must be at most 35 characters; it has 43.");
        run.Click(kContinueAnyway);
    });
    RunAleEditor(script);
    const CompanyALEInfo stored = StoredAle();
    EXPECT_EQ(stored.getName(), longName);
    EXPECT_EQ(stored.getStreet(), longStreet);
    EXPECT_EQ(stored.getCity(), "Kettering");
    // The stored state is the list entry shown, not the "ohio" that was loaded.
    EXPECT_EQ(stored.getState(), "Ohio-OH");
    // Continue Anyway stores the record but leaves it marked not validated, since the street still
    // fails.
    EXPECT_FALSE(stored.getValidated());
}

TEST_F(AleGeneralPageTest, AStateThatNamesNoEntryShowsNoneFailsAndIsKept)
{
    // A state that matches no list entry shows None.
    CompanyALEInfo employer = ValidAle();
    employer.setState("Atlantis");
    Keep(employer);
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun&) {
        // The list shows None, so the state byte, index 4, fails. Saving still keeps the stored
        // text "Atlantis" rather than writing None over it.
        EXPECT_EQ(frame.GeneralPage().GetText(kAleStateList), "None");
        EXPECT_FALSE(frame.ValidateAllTabs());
        EXPECT_EQ(fieldValidity[4], 0);
        frame.SaveAllTabs();
        EXPECT_EQ(currentALEEmployer.getState(), "Atlantis");
    });
}

TEST_F(AleGeneralPageTest, Line20IsStoredAsACountOrAsInvalidNeverAsItsLeadingDigits)
{
    // stored is the value getNoOFAdd must hold after the save. For example, "12x" must store
    // kFieldInvalid, never 12 from its leading digits, while an empty box stores 0.
    struct Case {
        const char* text;
        int stored;
    };
    const std::vector<Case> cases = {
        {"ab", kFieldInvalid}, {"12x", kFieldInvalid}, {"", 0}, {"1--2", kFieldInvalid}, {"340", 340}};
    OnAleTab(1, [&](CompanyALEFrame& frame, ModalRun&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // All cases share one editor: each sets the text, collects it with SaveAllTabs, and
            // reads the count back from currentALEEmployer.
            frame.GeneralPage().SetText(kAleLine20, c.text);
            frame.SaveAllTabs();
            EXPECT_EQ(currentALEEmployer.getNoOFAdd(), c.stored);
        }
    });
}

TEST_F(AleGeneralPageTest, Line20WithLettersIsListedRedAndKeptInvalidThroughContinueAnyway)
{
    CompanyALEInfo employer = ValidAle();
    employer.setIsMember(true);
    employer.setNoOFAdd(12);
    Keep(employer);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        run.Select(kAleEmployerTabs, 1);
        Type(frame.GeneralPage(), kAleLine20, "15x3", true);
        run.Click(kAleUpdateEmployer);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(validationMessages, std::vector<QString>{AleValidityEntryFor(kAleLine20Byte)->message});
        EXPECT_TRUE(run.SavePng(EmployerPng("form-1094-c-line-20-message")));
        run.Click(kContinueAnyway);
    });
    RunAleEditor(script);
    // The letters are stored as kFieldInvalid, and the employer as not validated.
    EXPECT_EQ(StoredAle().getNoOFAdd(), kFieldInvalid);
    EXPECT_FALSE(StoredAle().getValidated());
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun&) {
        // Reopened, the stored invalid count is shown as "INVALID", and validating paints it red.
        EXPECT_EQ(frame.GeneralPage().GetText(kAleLine20), "INVALID");
        frame.ValidateAllTabs();
        EXPECT_TRUE(IsRed(frame.GeneralPage(), kAleLine20));
    });
}

// The entity's name and the contact names take the letters the filing writes
// as plain letters; a character it cannot write fails its field, and the
// field's line in the list names it.
TEST_F(AleGeneralPageTest, NamesTakeLettersTheFilingWritesAndNameACharacterItCannot)
{
    // Each case has a name, first (the contact's first name), second (the entity's name) and
    // messages (the list lines expected). Positions count characters: in "Salud ★ County" the star
    // is character 7 of 14.
    const std::vector<NameCase> cases = {
        {"accented letters", "Se\u00e1n", "Compa\u00f1\u00eda de Salud", {}},
        {"a sign the filing cannot write",
         "Dana",
         "Salud \u2605 County",
         {"Name of Designated Government Entity: The character \u201C<U+2605>\u201D (character 7 of 14, "
          "\u201CSalud [<U+2605>] County\u201D) cannot be written on the IRS filing."}},
        {"names of only a dash",
         "\u2013",
         "-",
         {"Contact Person First Name: \u201C\u2013\u201D holds no letter: a name of only dashes or other "
          "punctuation is missing.",
          "Name of Designated Government Entity: \u201C-\u201D holds no letter: a name of only dashes or "
          "other "
          "punctuation is missing."}},
        // The entity's name is judged by the one rule of a business's name.
        {"signs the filing leaves out", "Dana", "A+ Plumbing & Got Junk!", {}},
        {"a \"?\" ending a word",
         "Dana",
         "Why Not? Grill",
         {"Name of Designated Government Entity: Will be filed as \u201CWhy Not Grill\u201D: the IRS filing "
          "leaves out a \u201C?\u201D that ends a word. Type the name as it is to be filed, or keep it with "
          "Continue Anyway."}},
        {"a \"?\" starting a word",
         "Dana",
         "?ngel County",
         {"Name of Designated Government Entity: The character \u201C?\u201D (character 1 of 12, "
          "\u201C[?]ngel County\u201D) cannot be written on the IRS filing. A \u201C?\u201D in a name stands "
          "for a letter a file saved without it could not hold: type the letter itself."}},
        {"letters a file lost and a private-use character",
         "Nguy?n",
         "County \uE000",
         {"Contact Person First Name: The character \u201C?\u201D (character 5 of 6, \u201CNguy[?]n\u201D) "
          "cannot be written on the IRS filing. A \u201C?\u201D in a name stands for a letter a file saved "
          "without it could not hold: type the letter itself.",
          "Name of Designated Government Entity: The character \u201C<U+E000>\u201D (character 8 of 8, "
          "\u201CCounty [<U+E000>]\u201D) cannot be written on the IRS filing."}},
    };
    // Each case opens the editor afresh. ScriptNameSave pairs the typing step with what follows it
    // and with the picture's file name.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        ScriptNameSave(
            script, c,
            [](ModalRun& run, const NameCase& names) {
                CompanyALEFrame& frame = AleFrameOf(run);
                run.Select(kAleEmployerTabs, 1);
                Type(frame.GeneralPage(), kAleContactFirst, QString::fromUtf8(names.first), true);
                Type(frame.GeneralPage(), kAleEntityName, QString::fromUtf8(names.second), true);
                run.Click(kAleUpdateEmployer);
            },
            QStringLiteral("form-1094-c-name-character-note"));
        RunAleEditor(script);
        // The texts are stored exactly as typed, whether or not the list held lines for them.
        EXPECT_EQ(StoredAle().getContact(), c.first);
        EXPECT_EQ(StoredAle().getDesignName(), c.second);
        // A name kept as it will be filed is no error.
        EXPECT_EQ(StoredAle().getValidated(),
                  std::all_of(c.messages.begin(), c.messages.end(),
                              [](const QString& line) { return line.contains("Will be filed as"); }));
    }
}

// Places take the letters the filing writes as plain letters, as names do: the
// province and city as `first` and `second`.
TEST_F(AleGeneralPageTest, PlacesTakeLettersTheFilingWritesAndNameACharacterItCannot)
{
    // The address is moved abroad first, so the province box is open to type into.
    Keep(ForeignAle());
    // The shared end of a line naming a character the filing cannot write; the place of the
    // character in the text fills %1. For example, "Québec ★" has the star at character 8 of 8.
    const auto note = [](const char* where) {
        return QStringLiteral(
                   ": The character \u201C<U+2605>\u201D (%1) cannot be written on the IRS filing.")
            .arg(QString::fromUtf8(where));
    };
    // Here first is the province and second is the city. messages lists the expected lines under
    // their field labels.
    const std::vector<NameCase> cases = {
        {"accented letters", "Qu\u00e9bec", "Montr\u00e9al", {}},
        {"a sign in the province",
         "Qu\u00e9bec \u2605",
         "Montr\u00e9al",
         {"Employee's State" + note("character 8 of 8, \u201CQu\u00e9bec [<U+2605>]\u201D")}},
        {"a sign in the city",
         "Qu\u00e9bec",
         "Montr\u00e9al \u2605",
         {"Employer's City" + note("character 10 of 10, \u201CMontr\u00e9al [<U+2605>]\u201D")}},
        {"a letter a file lost in the city",
         "Qu\u00e9bec",
         "Montr?al",
         {"Employer's City: The character \u201C?\u201D (character 6 of 8, \u201CMontr[?]al\u201D) cannot be "
          "written on the IRS filing. A \u201C?\u201D in a name stands for a letter a file saved without it "
          "could not hold: type the letter itself."}},
        // The filing leaves a province's apostrophe out, as a city's, and
        // takes its periods; a comma it cannot hold is named.
        {"a province of initials and an apostrophe", "St. John's", "St. John's", {}},
        {"a comma in the province",
         "Hawke's Bay, NZ",
         "Napier",
         {"Employee's State: A province takes only letters, digits, spaces, periods, hyphens, slashes and "
          "apostrophes: \u201C,\u201D is not taken."}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        ScriptNameSave(
            script, c,
            [](ModalRun& run, const NameCase& places) {
                CompanyALEFrame& frame = AleFrameOf(run);
                run.Select(kAleEmployerTabs, 1);
                Type(frame.GeneralPage(), kAleProvince, QString::fromUtf8(places.first), true);
                Type(frame.GeneralPage(), kAleCity, QString::fromUtf8(places.second), true);
                // The country is given a letter with a cedilla, so accented letters in the country
                // are taken in every case.
                Type(frame.GeneralPage(), kAleCountry, QStringLiteral("Cura\u00e7ao"), true);
                run.Click(kAleUpdateEmployer);
            },
            QStringLiteral("form-1094-c-province-note"));
        RunAleEditor(script);
        EXPECT_EQ(StoredAle().getState(), c.first);
        EXPECT_EQ(StoredAle().getCity(), c.second);
        EXPECT_EQ(StoredAle().getCountry(), "Cura\u00e7ao");
        // Unlike names, any listed line here leaves the employer not validated.
        EXPECT_EQ(StoredAle().getValidated(), c.messages.empty());
    }
}

// A name an earlier version stored that the filing cannot take (two dashes
// in a row, a Cyrillic letter), its row written straight into the file, is
// the one name the editor lets the clerk correct: the list says how, the
// corrected name is stored with the employer's employees kept, and the
// e-file takes it; so is one the filing writes without a "?" ending a word
// ("Why Not? Grill"), for the "?" may be a lost letter. A name the filing
// takes as stored stays as it was given.
TEST_F(AleGeneralPageTest, AStoredNameTheFilingCannotTakeIsCorrectedInTheEditor)
{
    // stored is the name written into the table. corrected is what is typed into the name box, or
    // null when the box must stay shut. filed is what TakeEmployerName must produce from the name
    // finally stored.
    const struct {
        const char* stored;
        const char* corrected; // none: the name stays fixed
        const char* filed;
    } cases[] = {
        {"Cedar--Pine", "Cedar-Pine", "Cedar-Pine"},
        {"Juniper W\u043Erks", "Juniper Works", "Juniper Works"},
        {"?ngel Roofing", "Angel Roofing", "Angel Roofing"},
        {"Why Not? Grill", "Why Not Grill", "Why Not Grill"},
        {"A+ Plumbing", nullptr, "A Plumbing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The name goes straight into the table with SQL, past the record setters, so the editor
        // meets a name it would not let the clerk type.
        Exec("update companies_C_1 set name = '" + std::string(c.stored) +
             "' where pk = " + std::to_string(aleKey_) + ";");
        // An employee is added under the employer each time, and the count is taken, to show that
        // the corrected save keeps every employee.
        RecipientALEInfo employee;
        employee.setName("Ann");
        employee.setLName("Lee");
        employee.setCompany_FK(aleKey_);
        recipientALEFacade.AddRecipientALEInfo(employee);
        const int employees = recipientALEFacade.GetRecipientListCount(aleKey_);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEFrame& frame = AleFrameOf(run);
            run.Select(kAleEmployerTabs, 1);
            // The name box opens only for a stored name the filing cannot take or would file
            // changed, that is, for the cases that have a correction.
            EXPECT_EQ(frame.GeneralPage().IsEnabled(kAleName), c.corrected != nullptr);
            if (c.corrected == nullptr) {
                // A name the filing takes, such as "A+ Plumbing", is left as it is: the editor
                // closes with no save.
                frame.EndDialog(kAleEmployerEditorResult);
                return;
            }
            // The city change makes the first Update raise the list; the next step answers it with
            // Cancel. The corrected name is then typed, and the second Update stores it.
            Type(frame.GeneralPage(), kAleCity, "Xenia", true);
            run.Click(kAleUpdateEmployer); // the list, cancelled
            Type(frame.GeneralPage(), kAleName, QString::fromUtf8(c.corrected), true);
            run.Click(kAleUpdateEmployer);
        });
        if (c.corrected != nullptr) {
            script.Then([](ModalRun& run) {
                // The only line is the employer's name, and it ends with one of the two texts
                // telling where to correct the name.
                ASSERT_EQ(validationMessages.size(), 1u);
                EXPECT_TRUE(validationMessages[0].startsWith("Employer's Name: "))
                    << validationMessages[0].toStdString();
                // A name kept as filed is typed there too, or kept.
                EXPECT_TRUE(
                    validationMessages[0].endsWith(
                        "Close this list and correct the name in the editor's name box (field 1), "
                        "which opens for an employer's name the IRS filing cannot take; the employees "
                        "stay with the employer.") ||
                    validationMessages[0].endsWith(
                        "Close this list and type the name as it is to be filed in the editor's name box "
                        "(field 1), or keep it with Continue Anyway."))
                    << validationMessages[0].toStdString();
                run.Click(lw::ui::IDCANCEL);
            });
        }
        RunAleEditor(script);
        const CompanyALEInfo stored = StoredAle();
        // A corrected name replaces the stored one; a fixed name is found unchanged.
        EXPECT_EQ(stored.getName(), c.corrected != nullptr ? c.corrected : c.stored);
        EXPECT_EQ(recipientALEFacade.GetRecipientListCount(aleKey_), employees);
        lw::irs::GapList gaps;
        // TakeEmployerName yields the name as filed, or nothing with the reasons in gaps. value_or
        // compares whichever came back with the expected filed text; for "A+ Plumbing" the "+" is
        // left out.
        const auto filed = lw::air::TakeEmployerName(gaps, stored.getName(), stored.getName(), "Employer");
        EXPECT_EQ(filed.value_or(gaps.Text()), c.filed);
    }
}

// A field whose true reason is known is listed with that reason alone, not
// under a general message that does not fit it ("upto 30 characters" for a
// name of nine, "numerics" for a full stop); the list paints what it names
// red, although no editor has closed yet.
TEST_F(AleGeneralPageTest, TheListLeadsWithTheTrueReasonAndPaintsTheFieldsItNames)
{
    // Red marking is off, so any red below comes from the list itself, not from an earlier
    // editor's close.
    employerRedMarking = 0;
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEGenTab& page = AleFrameOf(run).GeneralPage();
        run.Select(kAleEmployerTabs, 1);
        Type(page, kAleCountry, "U.S.", true);
        Type(page, kAleContactLast, "O\u2605Neil", true);
        Type(page, kAleCity, "Dayton 2", true);
        run.Click(kAleUpdateEmployer);
        // These checks run after the next step has cancelled the list, while the editor is still
        // up. Every field the list named is red and a field it did not name is not.
        for (const int id : {kAleCountry, kAleContactLast, kAleCity}) {
            EXPECT_TRUE(IsRed(page, id)) << id;
        }
        EXPECT_FALSE(IsRed(page, kAleStreet));
        EXPECT_TRUE(run.SavePng(EmployerPng("form-1094-c-true-reasons-red")));
        AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        // A city with a digit is told its digit, never a length.
        const QStringList expected = {
            "Employer's City: The IRS filing does not take \u201CDayton 2\u201D as a city: a city holds "
            "letters, never a digit.",
            "Employer's Country: A country takes only letters, spaces and hyphens: \u201C.\u201D is not "
            "taken.",
            "Contact Person Last Name: The character \u201C<U+2605>\u201D (character 2 of 6, "
            "\u201CO[<U+2605>]Neil\u201D) cannot be written on the IRS filing.",
        };
        EXPECT_EQ(QStringList(validationMessages.begin(), validationMessages.end()).join(u'\n').toStdString(),
                  expected.join(u'\n').toStdString());
        EXPECT_TRUE(run.SavePng(EmployerPng("form-1094-c-true-reasons")));
        run.Click(IDCANCEL);
    });
    RunAleEditor(script);
    // The list was cancelled and the editor closed without a save, so the stored country is still
    // "US".
    EXPECT_EQ(StoredAle().getCountry(), "US");
}

// An empty line 11 is listed with the length its box takes: the clerk who
// types what the message allows is never refused, and one more is refused.
TEST_F(AleGeneralPageTest, AnEmptyLine11IsListedWithTheLengthItsBoxTakes)
{
    ModalScript script;
    script.Then([&](ModalRun& run) {
        CompanyALEGenTab& page = AleFrameOf(run).GeneralPage();
        run.Select(kAleEmployerTabs, 1);
        ASSERT_EQ(page.GetCheck(kAleEntityBox), 1);
        // SetText empties the box, unlike Type.
        page.SetText(kAleEntityStreet, QString());
        run.Click(kAleUpdateEmployer);
        AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
    });
    QString listed;
    script.Then([&](ModalRun& run) {
        ASSERT_EQ(validationMessages.size(), 1u);
        listed = validationMessages.front();
        run.Click(IDCANCEL);
    });
    RunAleEditor(script);
    // The message must name the most its box takes; the number is read from the text, not assumed.
    static const QRegularExpression length(QStringLiteral(
        "^Address of Designated Government Entity: Must be between 1 and (\\d+) characters\\.$"));
    const QRegularExpressionMatch match = length.match(listed);
    ASSERT_TRUE(match.hasMatch()) << listed.toStdString();
    const int most = match.captured(1).toInt();
    // The length the message names must pass byte 12, the entity's street, and one more must fail.
    // With the case table above that is 35 passing and 36 failing.
    for (const int typed : {most, most + 1}) {
        AleGenTexts texts = ValidTexts();
        texts.text[kAleEntityStreet] = QString(typed, u'a');
        EXPECT_EQ(CheckAleEmployerGeneral(texts)[12], typed == most ? 1 : 0) << typed;
    }
}

// --- the boxes -------------------------------------------------------------------------------

TEST_F(AleGeneralPageTest, UncheckingTheEntityAsksUnlessItIsEmpty)
{
    // Every entity field is emptied except the country, which keeps "US", and the state, which is
    // set to None. The country alone still counts as content, so unchecking the box asks.
    CompanyALEInfo onlyCountry = ValidAle();
    for (const auto set :
         {&CompanyALEInfo::setDesignName, &CompanyALEInfo::setDesignEIN, &CompanyALEInfo::setDesignStreet,
          &CompanyALEInfo::setDesignCity, &CompanyALEInfo::setDesignZip, &CompanyALEInfo::setDesignCtName,
          &CompanyALEInfo::setDesignCtLName, &CompanyALEInfo::setDesignCtPhone}) {
        (onlyCountry.*set)("");
    }
    onlyCountry.setDesignState("None");
    Keep(onlyCountry);
    // IDOK stands for the Yes answer and IDCANCEL for No.
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer == IDOK ? "Yes" : "No");
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEGenTab& page = AleFrameOf(run).GeneralPage();
            run.Select(kAleEmployerTabs, 1);
            EXPECT_EQ(page.GetText(kAleEntityCountry), "US");
            // The click raises the question, answered by the second step, and the checks below run
            // after the answer.
            lw::ui::testing::Click(page, kAleEntityBox);
            // The click marks the employer changed whatever the answer.
            EXPECT_EQ(employerModified, 1);
            if (answer == IDOK) {
                EXPECT_EQ(page.GetCheck(kAleEntityBox), 0);
                // Yes clears the entity's fields, the country included, and shuts them.
                EXPECT_EQ(page.GetText(kAleEntityCountry), "");
                EXPECT_FALSE(page.IsEnabled(kAleEntityCountry));
                EXPECT_FALSE(page.IsEnabled(kAleEntityState));
                // Empty now: unchecking again after checking asks nothing.
                lw::ui::testing::Click(page, kAleEntityBox);
                EXPECT_TRUE(page.IsEnabled(kAleEntityName));
                lw::ui::testing::Click(page, kAleEntityBox);
                EXPECT_FALSE(page.IsEnabled(kAleEntityName));
            } else {
                EXPECT_EQ(page.GetCheck(kAleEntityBox), 1);
                EXPECT_EQ(page.GetText(kAleEntityCountry), "US");
                EXPECT_TRUE(page.IsEnabled(kAleEntityCountry));
            }
            AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
        });
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kAleQuestionCaption);
            EXPECT_EQ(run.Text(kEntityQuestionText), kEntityQuestion);
            run.Click(answer);
        });
        RunAleEditor(script);
    }
}

// Line 19 off empties the whole monthly page when it is next shown, so the
// question comes whenever that page holds anything: counts typed there (not
// yet in the record), a Yes, a No or an aggregated tick.
TEST_F(AleGeneralPageTest, UncheckingLine19AsksWhileTheMonthlyPageHoldsAnything)
{
    enum class Monthly { Empty, TypedCounts, NoTick, YesFlag };
    struct Case {
        const char* name;
        Monthly monthly;
        int answer; // 0: no question
        bool line19After;
    };
    const std::vector<Case> cases = {
        {"empty page", Monthly::Empty, 0, false},
        {"typed counts, answer No", Monthly::TypedCounts, IDCANCEL, true},
        {"typed counts, answer Yes", Monthly::TypedCounts, IDOK, false},
        {"a No tick, answer No", Monthly::NoTick, IDCANCEL, true},
        {"Yes flag, answer Yes", Monthly::YesFlag, IDOK, false},
        {"Yes flag, answer No", Monthly::YesFlag, IDCANCEL, true},
    };
    // Counts are typed into these three months and, when kept, read back from the store at the
    // end.
    const std::vector<int> typedMonths = {1, 3, 4}; // January, March, April
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyALEInfo employer = ValidAle();
        employer.setIsGroup(false);
        // Every period is cleared first; then only the case's one flag is set, Yes in period 3 or
        // No in period 5. An empty case therefore holds nothing at all.
        for (int period = 0; period < lw::records::kPeriodCount; ++period) {
            employer.setCount(period, "");
            employer.setTotal(period, "");
            employer.setCover(period, c.monthly == Monthly::YesFlag && period == 3);
            employer.setCoverNo(period, c.monthly == Monthly::NoTick && period == 5);
            employer.setAgg(period, false);
        }
        Keep(employer);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEFrame& frame = AleFrameOf(run);
            CompanyALEMonthlyTab& monthly = frame.MonthlyPage();
            CompanyALEGenTab& page = frame.GeneralPage();
            run.Select(kAleEmployerTabs, 2);
            if (c.monthly == Monthly::TypedCounts) {
                for (const int month : typedMonths) {
                    Type(monthly, kAleMonthTable[static_cast<std::size_t>(month)].fullTime, "15");
                    Type(monthly, kAleMonthTable[static_cast<std::size_t>(month)].total, "20");
                }
            }
            run.Select(kAleEmployerTabs, 1);
            lw::ui::testing::Click(page, kAleLine19);
            EXPECT_EQ(page.GetCheck(kAleLine19), c.line19After ? 1 : 0);
            EXPECT_EQ(aleLine19State, c.line19After ? 1 : 0);
            EXPECT_EQ(currentALEEmployer.getIsMember(), c.line19After);
            EXPECT_EQ(page.IsEnabled(kAleLine20), c.line19After);
            EXPECT_EQ(page.GetText(kAleLine20), c.line19After ? "250" : "");
            EXPECT_EQ(page.GetCheck(kAleLine22A), c.line19After ? 1 : 0);
            EXPECT_EQ(page.GetCheck(kAleLine22D), c.line19After ? 1 : 0);
            run.Select(kAleEmployerTabs, 2);
            EXPECT_EQ(monthly.HoldsMonthlyData(), c.monthly != Monthly::Empty && c.line19After);
            // Update stores the record with no list, so the stored counts below show what the
            // answer did.
            run.Click(kAleUpdateEmployer);
        });
        if (c.answer != 0) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kAleQuestionCaption);
                EXPECT_EQ(run.Text(kErrorText), kLine19Question);
                run.Click(c.answer);
            });
        }
        RunAleEditor(script);
        const CompanyALEInfo stored = StoredAle();
        EXPECT_EQ(stored.getIsMember(), c.line19After);
        for (const int month : typedMonths) {
            const bool kept = c.monthly == Monthly::TypedCounts && c.line19After;
            EXPECT_EQ(stored.getCount(month), kept ? "15" : "") << month;
            EXPECT_EQ(stored.getTotal(month), kept ? "20" : "") << month;
        }
    }
}

// An empty contact name is told as missing, and after Cancel in the list
// Update Employer can be clicked again at once, without a key pressed.
TEST_F(AleGeneralPageTest, AnEmptyContactNameIsToldMissingAndUpdateStaysUsableAfterCancel)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        run.Select(kAleEmployerTabs, 1);
        // The box is emptied by typing nothing and then pressing Delete on the page.
        Type(frame.GeneralPage(), kAleContactFirst, "", true);
        lw::ui::testing::PressKey(frame.GeneralPage(), Qt::Key_Delete);
        // The list answered Cancel by the first list step. The editor must still be up with Update
        // enabled, and Update is clicked again at once without any key in between.
        run.Click(kAleUpdateEmployer); // the list: Cancel
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        run.Click(kAleUpdateEmployer); // the list again: Continue Anyway
    });
    // One list step per Update: Cancel, then Continue Anyway. Each must show the same single line.
    for (const int button : {IDCANCEL, kContinueAnyway}) {
        script.Then([button](ModalRun& run) {
            std::vector<QString> listed;
            // The lines are read from the list window's global, aleEmployerErrorList, while it is
            // up.
            for (int row = 0; row < aleEmployerErrorList.GetCount(kErrorList); ++row) {
                listed.push_back(aleEmployerErrorList.GetItemText(kErrorList, row));
            }
            EXPECT_EQ(
                listed,
                (std::vector<QString>{
                    "Contact Person First Name: The name is missing: it must have 1 to 20 characters."}));
            run.Click(button);
        });
    }
    RunAleEditor(script);
    // Continue Anyway stores the empty contact and leaves the employer not validated.
    EXPECT_EQ(StoredAle().getContact(), "");
    EXPECT_FALSE(StoredAle().getValidated());
}

TEST_F(AleGeneralPageTest, UncheckingLine21AsksOnlyWhilePartIVHoldsSomething)
{
    struct Case {
        const char* name;
        bool member;
        int answer;
        bool line21After;
    };
    const std::vector<Case> cases = {
        {"no member", false, 0, false},
        {"a member, Yes", true, IDOK, false},
        {"a member, No", true, IDCANCEL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyALEInfo employer = ValidAle();
        // Indexed names and EINs 1 and 2 are blanked. Only entry 2's EIN is filled for the member
        // case, so one number is enough to make the question come.
        employer.setName(1, "");
        employer.setEIN(1, "");
        employer.setName(2, "");
        employer.setEIN(2, c.member ? "345678901" : "");
        Keep(employer);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            CompanyALEGenTab& page = AleFrameOf(run).GeneralPage();
            run.Select(kAleEmployerTabs, 1);
            lw::ui::testing::Click(page, kAleLine21);
            EXPECT_EQ(page.GetCheck(kAleLine21), c.line21After ? 1 : 0);
            EXPECT_EQ(aleLine21State, c.line21After ? 1 : 0);
            EXPECT_EQ(currentALEEmployer.getIsGroup(), c.line21After);
            AleFrameOf(run).EndDialog(kAleEmployerEditorResult);
        });
        if (c.answer != 0) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kAleQuestionCaption);
                EXPECT_EQ(run.Text(kErrorText), kLine21Question);
                run.Click(c.answer);
            });
        }
        RunAleEditor(script);
    }
}

TEST_F(AleGeneralPageTest, AddressOutsideTheUSSwapsTheStateBoxes)
{
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun&) {
        CompanyALEGenTab& page = frame.GeneralPage();
        // Checking the outside-the-US box sets the state list to None and shuts it, opens the
        // province box, and leaves Update enabled.
        lw::ui::testing::Click(page, kAleNotInUS);
        EXPECT_EQ(page.GetText(kAleStateList), "None");
        EXPECT_FALSE(page.IsEnabled(kAleStateList));
        EXPECT_TRUE(page.IsEnabled(kAleProvince));
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        Type(page, kAleProvince, "Ontario");
        // A postal code that is not a ZIP passes while the address is outside the US.
        Type(page, kAleZip, "K1A 0B1", true);
        EXPECT_TRUE(frame.ValidateAllTabs());
        frame.SaveAllTabs();
        // The province is stored in the state field along with the not-in-US flag.
        EXPECT_EQ(currentALEEmployer.getState(), "Ontario");
        EXPECT_TRUE(currentALEEmployer.getalecomp_notus_check());
        // Unchecking empties and shuts the province box again. The list still shows None, and the
        // postal code is now judged as a US ZIP.
        lw::ui::testing::Click(page, kAleNotInUS);
        EXPECT_EQ(page.GetText(kAleProvince), "");
        EXPECT_FALSE(page.IsEnabled(kAleProvince));
        EXPECT_FALSE(frame.ValidateAllTabs()); // None, and the foreign ZIP in the US
        EXPECT_EQ(fieldValidity[4], 0);
        EXPECT_EQ(fieldValidity[5], 0);
    });
}

// --- red text and keys ---------------------------------------------------------------------

TEST_F(AleGeneralPageTest, FailedFieldsAreRedOnlyWhileRedMarkingIsSet)
{
    CompanyALEInfo employer = ValidAle();
    // Two fields that fail: an EIN short of nine digits and an entity ZIP in a foreign form. The
    // city passes and must never turn red.
    employer.setEIN("12-34");
    employer.setDesignZip("K1A 0B1");
    Keep(employer);
    // Red marking is a global switch: with 0 failed fields are not painted, with 1 they are.
    for (const unsigned char marking : {0, 1}) {
        SCOPED_TRACE(marking);
        employerRedMarking = marking;
        OnAleTab(1, [&](CompanyALEFrame& frame, ModalRun&) {
            CompanyALEGenTab& page = frame.GeneralPage();
            frame.ValidateAllTabs();
            EXPECT_EQ(IsRed(page, kAleEIN), marking == 1);
            EXPECT_EQ(IsRed(page, kAleEntityZip), marking == 1);
            EXPECT_FALSE(IsRed(page, kAleCity));
        });
    }
}

TEST_F(AleGeneralPageTest, DisabledBoxesLookDisabledEmptyOrPainted)
{
    CompanyALEInfo employer = ValidAle();
    employer.setIsMember(false);
    employer.setEIN("12-34");
    Keep(employer);
    employerRedMarking = 1;
    OnAleTab(1, [&](CompanyALEFrame& frame, ModalRun&) {
        CompanyALEGenTab& page = frame.GeneralPage();
        frame.ValidateAllTabs();
        EXPECT_TRUE(IsRed(page, kAleEIN));
        // The platform's disabled background is not the white of a box to type into.
        EXPECT_NE(QApplication::palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(page.GetText(kAleLine20), ""); // line 20 waits for line 19
        EXPECT_TRUE(LooksDisabled(page, kAleLine20));
        EXPECT_TRUE(LooksDisabled(frame.MonthlyPage(), kAleMonthTable[1].total));
    });
}

TEST_F(AleGeneralPageTest, PictureOfThePageWithLongValues)
{
    CompanyALEInfo employer = ValidAle();
    // A name of 31 characters, one past the box, the sort an import stores. Other texts sit at or
    // past their limits, for example a country of 15 characters, the most a country takes.
    employer.setName("Northwestern Precision Manufact");
    employer.setStreet("12345 Industrial Parkway Suite 9000");
    employer.setCity("Cuyahoga Heights Village");
    employer.setState("District of Columbia-DC");
    employer.setCountry("United Statesss");
    employer.setZip("45402-1234");
    employer.setContact("Alexandria-Catherine Mountbat");
    employer.setContact1("Wolfeschlegelsteinhausenberger");
    employer.setContactPhone("937-555-01000");
    employer.setDesignName("Montgomery County Board of Com");
    employer.setDesignStreet("451 West Third Street Room 900 Rear");
    employer.setDesignCity("Washington Court Housevill");
    employer.setDesignState("Massachusetts-MA");
    employer.setDesignCtName("Maximiliana-Josephine Carring");
    employer.setDesignCtLName("Featherstonehaugh-Cholmondele");
    employer.setNoOFAdd(99999);
    Keep(employer);
    employerRedMarking = 1;
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun& run) {
        EXPECT_EQ(frame.GeneralPage().PageValidity()[0], 1); // a name of 31 stored by an import, filed whole
        EXPECT_TRUE(run.SavePng(EmployerPng("ale_general")));
    });
}

// --- saving through the frame --------------------------------------------------------------

TEST_F(AleGeneralPageTest, AValidEmployerIsStoredValidatedWithoutADialog)
{
    CompanyALEInfo employer = ValidAle();
    // Stored unvalidated first, so the flag found after the save comes from this save.
    employer.setValidated(false);
    Keep(employer);
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun& run) {
        Type(frame.GeneralPage(), kAleCity, "Kettering", true);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        run.Click(kAleUpdateEmployer);
        // A valid employer is stored and the editor closes without any list or question.
        EXPECT_FALSE(run.Window().isVisible());
    });
    // The expected record is ValidAle with the new city, plus the keys and type the store holds.
    // Every other field must match it exactly.
    CompanyALEInfo expected = ValidAle();
    expected.setCity("Kettering");
    CompanyALEInfo stored = StoredAle();
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(stored.getCity(), "Kettering");
    expected.setPK(stored.getPK());
    expected.setMonthlyPK(stored.getMonthlyPK());
    expected.setAGGPK(stored.getAGGPK());
    expected.setType(stored.getType());
    expected.setOrgSubmissionID(stored.getOrgSubmissionID()); // the store's own
    EXPECT_EQ(Differences(AllFields(stored), AllFields(expected)), std::vector<std::string>{});
    // The save leaves red marking switched on.
    EXPECT_EQ(employerRedMarking, 1);
}

// An employer's name longer than the box takes, as the employer import (40
// characters) and earlier versions store it, is judged by the filing's limit
// of 75: the box stays shut, Update stores the employer validated without a
// list, and the whole name is filed. Past 75 as filed, the box opens.
TEST_F(AleGeneralPageTest, AStoredNameLongerThanTheBoxIsJudgedByTheFilingsLimit)
{
    // The lengths cover the box, the import's 40 and the filing's 75: 30 to 75 are fileable, and
    // 76 is not.
    for (const std::size_t length : {30u, 31u, 37u, 40u, 41u, 75u, 76u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'A');
        const bool fileable = length <= 75;
        CompanyALEInfo employer = ValidAle();
        employer.setName(name);
        employer.setValidated(false);
        Keep(employer);
        OnAleTab(1, [&](CompanyALEFrame& frame, ModalRun& run) {
            // The box opens only when the name cannot be filed. At 76 the editor closes without
            // saving, so the employer stays unvalidated.
            EXPECT_EQ(frame.GeneralPage().IsEnabled(kAleName), !fileable);
            if (!fileable) {
                frame.EndDialog(kAleEmployerEditorResult);
                return;
            }
            Type(frame.GeneralPage(), kAleCity, "Kettering", true);
            run.Click(kAleUpdateEmployer);
            EXPECT_FALSE(run.Window().isVisible()) << "no list";
        });
        const CompanyALEInfo stored = StoredAle();
        EXPECT_EQ(stored.getName(), name);
        EXPECT_EQ(stored.getValidated(), fileable);
        lw::irs::GapList gaps;
        const auto filed = lw::air::TakeEmployerName(gaps, name, name, "Employer");
        // A fileable name is filed whole. At 76 the expected value is the gap text, which value_or
        // yields when no name is filed.
        EXPECT_EQ(filed.value_or(gaps.Text()), fileable ? name : gaps.Text());
    }
}

TEST_F(AleGeneralPageTest, AnEmptyNameStopsTheSaveWithItsOwnMessageOnly)
{
    CompanyALEInfo employer = ValidAle();
    employer.setName("");
    // The EIN fails too, yet only the name's message comes, because the empty name stops the save
    // before the list.
    employer.setEIN("bad");
    Keep(employer);
    // A snapshot of every field, to prove the refused save stores nothing.
    const std::vector<std::string> before = AllFields(StoredAle());
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        run.Select(kAleEmployerTabs, 1);
        Type(frame.GeneralPage(), kAleCity, "Kettering", true);
        run.Click(kAleUpdateEmployer);
        // After the message the editor stays up with Update enabled.
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        frame.EndDialog(kAleEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        // The message comes in a plain "Error" box with kEmployerNameMessage, and OK closes it.
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), kEmployerNameMessage);
        run.Click(IDOK);
    });
    RunAleEditor(script);
    EXPECT_EQ(AllFields(StoredAle()), before);
}

TEST_F(AleGeneralPageTest, CancelInTheListLeavesUpdateUsable)
{
    const std::vector<std::string> before = AllFields(StoredAle());
    ModalScript script;
    script.Then([](ModalRun& run) {
        CompanyALEFrame& frame = AleFrameOf(run);
        CompanyALEGenTab& page = frame.GeneralPage();
        run.Select(kAleEmployerTabs, 1);
        // An EIN short of nine digits fails byte 1, so the list holds that entry's own message.
        Type(page, kAleEIN, "12-34", true);
        run.Click(kAleUpdateEmployer);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployer));
        // Typing marks the employer changed, yet Cancel in the list stores nothing.
        EXPECT_EQ(employerModified, 1);
        frame.EndDialog(kAleEmployerEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Target()->GetCount(kErrorList), 1);
        EXPECT_EQ(run.Target()->GetItemText(kErrorList, 0), AleValidityEntryFor(1)->message);
        run.Click(IDCANCEL);
    });
    RunAleEditor(script);
    EXPECT_EQ(AllFields(StoredAle()), before);
}

TEST_F(AleGeneralPageTest, AnUntouchedEmployerIsStoredUnchanged)
{
    const std::vector<std::string> before = AllFields(StoredAle());
    // Update on an employer with no change calls the save path directly; every field must come
    // back as it was.
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun&) { frame.OnUpdateEmployer(); });
    EXPECT_EQ(AllFields(StoredAle()), before);
}

TEST_F(AleGeneralPageTest, TheEditorKeysUndoInTheFocusedEdit)
{
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun& run) {
        CompanyALEGenTab& page = frame.GeneralPage();
        // Each key in turn undoes the city just typed in the focused edit, back to "Dayton",
        // without closing the editor.
        for (const auto keys : {QKeyCombination(Qt::ControlModifier, Qt::Key_W),
                                QKeyCombination(Qt::ControlModifier, Qt::Key_Y)}) {
            Type(page, kAleCity, "Kettering", true);
            lw::ui::testing::PressKey(page, keys);
            EXPECT_EQ(page.GetText(kAleCity), "Dayton");
            EXPECT_TRUE(run.Window().isVisible());
        }
        // Enter on the page saves the changed employer.
        lw::ui::testing::PressKey(page, Qt::Key_Return);
        EXPECT_FALSE(run.Window().isVisible());
    });
    EXPECT_EQ(StoredAle().getCity(), "Dayton");
    EXPECT_EQ(employerRedMarking, 1);
}

// On a screen 1024 by 768 the entity's block stands under the employer's and
// line 22 under lines 19 to 21: every box, long values and all, is seen
// beside its label without scrolling sideways.
TEST_F(AleGeneralPageTest, EveryBoxIsSeenBesideItsLabelOnA1024By768Screen)
{
    // The destructor clears the screen limit however the test ends, so the 1024 by 768 limit does
    // not reach later tests.
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    lw::ui::SetScreenRoom(QSize(1024, 768));
    CompanyALEInfo employer = ValidAle();
    employer.setName("Northwestern Precision Manufac");
    employer.setStreet("12345 Industrial Parkway Suite 9000");
    employer.setDesignName("Ohio Valley Regional Authority");
    employer.setDesignStreet("1 Government Center Suite 2200");
    Keep(employer);
    OnAleTab(1, [](CompanyALEFrame& frame, ModalRun& run) {
        QApplication::processEvents();
        // The editor window and its frame fit across 1024 pixels.
        EXPECT_LE(frame.Window()->width() + lw::ui::Dialog::kFrameWidth, 1024);
        CompanyALEGenTab& page = frame.GeneralPage();
        // The page's window is a scroll area; boxes and labels are placed within it.
        auto* area = qobject_cast<QScrollArea*>(page.Window());
        ASSERT_NE(area, nullptr);
        std::vector<LabelledBox> boxes = {
            {LabelOf(*area, "20. Total number of Forms 1095-C filed by and/or on behalf of ALE Member"),
             page.Control(kAleLine20)},
        };
        // These check boxes are listed without a label, since they carry their own text.
        for (const int id : {kAleNotInUS, kAleEntityBox, kAleLine19, kAleLine21, kAleLine21No, kAleLine22A,
                             kAleLine22B, kAleLine22C, kAleLine22D}) {
            boxes.push_back({nullptr, page.Control(id)});
        }
        // Each field in kAleGenFields is paired with the label of its text. A field with a label
        // must have it found in the area, and one without must have none.
        for (const AleGenField& field : kAleGenFields) {
            const QLabel* label = field.label != nullptr ? LabelOf(*area, field.label) : nullptr;
            EXPECT_EQ(label != nullptr, field.label != nullptr) << field.id;
            boxes.push_back({label, page.Control(field.id)});
        }
        ExpectBoxesBesideTheirLabels(*area, boxes);
        // The entity's block is under the employer's, line 22 under line 21.
        EXPECT_GT(PlaceIn(*area, page.Control(kAleEntityName)).top(),
                  PlaceIn(*area, page.Control(kAleContactPhone)).bottom());
        EXPECT_GT(PlaceIn(*area, page.Control(kAleLine22A)).top(),
                  PlaceIn(*area, page.Control(kAleLine21)).bottom());
        EXPECT_TRUE(run.SavePng(EmployerPng("ale-1024x768-general")));
        area->ensureWidgetVisible(page.Control(kAleLine22D));
        EXPECT_TRUE(run.SavePng(EmployerPng("ale-1024x768-general-line22")));
    });
}

} // namespace
} // namespace lw::test
