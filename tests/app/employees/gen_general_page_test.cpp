// The Form 1095-B employee editor's own frame rules and its General
// Information page: the default button, Cancel in the message list, the
// employer and issuer blocks, the three check boxes, colours, and the data
// transfer between the page and the record.
#include "app/employees/recipient_gen_gen_tab.h"
#include "app/employees/recipient_gen_messages.h"
#include "app/output/air_groups.h"
#include "employee_editor_fixture.h"
#include "written_form_data.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>
#include <functional>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::testing::Click;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
using lw::ui::testing::Type;

// The record field of a text box of Parts I and II.
const GenTextField& FieldOf(int box)
{
    for (const GenTextField& field : kGenTextFields) {
        if (field.id == box) {
            return field;
        }
    }
    ADD_FAILURE() << "no box " << box;
    return kGenTextFields[0];
}

class GenGeneralPageTest : public EmployeeEditorTest<GenEditor> {
protected:
    void OnPage(int key, const std::function<void(RecipientGENFrame&, RecipientGENGenTab&)>& body)
    {
        OnTab(key, 1, [&](RecipientGENFrame& frame) { body(frame, frame.GeneralPage()); });
    }

    static std::vector<QString> EmployerTexts(const RecipientGENGenTab& page)
    {
        std::vector<QString> texts;
        for (const int id : {kGenEmployerName, kGenEmployerEIN, kGenEmployerStreet, kGenEmployerCity,
                             kGenEmployerState, kGenEmployerCountry, kGenEmployerZip}) {
            texts.push_back(page.GetText(id));
        }
        return texts;
    }
    static std::vector<QString> Blank() { return {"", "", "", "", "", "US", ""}; }
    // Opens the stored employee as Update Employee does, runs the body on its
    // General Information page, then clicks Update, which stores and closes.
    // `list`, when given, plays the message list the Update shows.
    void UpdateOnPage(int key, const std::function<void(RecipientGENFrame&, RecipientGENGenTab&)>& body,
                      const ModalScript::Step& list = {})
    {
        OpenForUpdate(key);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = static_cast<RecipientGENFrame&>(*run.Target());
            run.Select(kGenTabs, 1);
            body(frame, frame.GeneralPage());
            run.Click(kGenUpdateEmployee);
        });
        if (list) {
            script.Then(list);
        }
        RecipientGENFrame frame;
        EXPECT_EQ(frame.DoModal(), kGenEditorResult);
        EXPECT_TRUE(script.Problems().empty());
    }
    static std::vector<QString> Acme()
    {
        return {
            "Acme Manufacturing", "12-3456789", "100 Industrial Parkway", "Dayton", "Ohio-OH", "US", "45402"};
    }
    // Enabled states of 1112 and the seven Part II boxes, as one text.
    static std::string EmployerEnabled(const RecipientGENGenTab& page)
    {
        std::string text;
        for (const int id : {kGenCopyEmployer, kGenEmployerName, kGenEmployerEIN, kGenEmployerStreet,
                             kGenEmployerCity, kGenEmployerState, kGenEmployerCountry, kGenEmployerZip}) {
            text += page.IsEnabled(id) ? "e" : "d";
        }
        return text;
    }
    static RecipientGENInfo WithSponsor(const std::string& first, const std::string& last,
                                        const std::string& sponsor)
    {
        RecipientGENInfo record = ValidEmployee(first, last);
        record.setSName(sponsor);
        record.setSEIN("45-6789012");
        record.setSStreet("9 Prairie Road");
        record.setSCity("Lima");
        record.setSState("Ohio-OH");
        record.setSCountry("US");
        record.setSZip("45801");
        return record;
    }
};

TEST_F(GenGeneralPageTest, UpdateIsTheDefaultButtonOfAStoredEmployeeAndAfterAChange)
{
    const int adams = AddEmployee("Ann", "Adams");
    OnPage(adams, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
        EXPECT_EQ(frame.GetDefaultButton(), kGenUpdateEmployee);
        EXPECT_FALSE(frame.IsEnabled(kGenUpdateEmployee));
        frame.SetDefaultButton(kGenAddEmployee); // as if something moved it
        Type(page, kGenCity, "x");
        EXPECT_EQ(genEmployeeEditor.recipientModified, 1);
        EXPECT_TRUE(frame.IsEnabled(kGenUpdateEmployee));
        EXPECT_EQ(frame.GetDefaultButton(), kGenUpdateEmployee);
    });
    OnPage(-1, [&](RecipientGENFrame& frame, RecipientGENGenTab&) {
        EXPECT_EQ(frame.GetDefaultButton(), kGenAddEmployee);
    });
}

TEST_F(GenGeneralPageTest, CancelInTheListAfterUpdateLeavesUpdateOffUntilTheNextChange)
{
    const int adams = AddEmployee("Ann", "Adams");
    OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<RecipientGENFrame&>(*run.Target());
        RecipientGENGenTab& page = frame.GeneralPage();
        run.Select(kGenTabs, 1);
        Type(page, kGenZip, "4430", true);
        run.Click(kGenUpdateEmployee); // the list: Cancel
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_FALSE(frame.IsEnabled(kGenUpdateEmployee));
        EXPECT_EQ(genEmployeeEditor.updateButtonEnabled, -1);
        EXPECT_TRUE(IsRed(page, kGenZip));
        Type(page, kGenZip, "43004", true);
        EXPECT_TRUE(frame.IsEnabled(kGenUpdateEmployee));
        run.Click(kGenUpdateEmployee);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(validationMessages,
                  std::vector<QString>{"Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX."});
        run.Click(IDCANCEL);
    });
    RecipientGENFrame frame;
    EXPECT_EQ(frame.DoModal(), kGenEditorResult);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(savedEmployeeKey, adams);
    EXPECT_EQ(Stored(adams).getZip(), "43004");
    EXPECT_TRUE(Stored(adams).getValidated());
}

// Opening, Next and Previous show lines 10 to 15 by the recipient's boxes:
// copied from the employer, as stored, or stored but locked when self-insured.
TEST_F(GenGeneralPageTest, EmployerBlockFollowsEachRecipientShown)
{
    // Stored validated: moving on from one asks nothing.
    RecipientGENInfo adams = WithSponsor("Ann", "Adams", "Old Sponsor");
    adams.setSponCheck(true);
    adams.setValidated(true);
    const int first = Store(adams);
    RecipientGENInfo baker = WithSponsor("Bea", "Baker", "Plains Mutual");
    baker.setValidated(true);
    Store(baker);
    RecipientGENInfo clark = WithSponsor("Cid", "Clark", "Self Plan");
    clark.setSelf(true);
    clark.setValidated(true);
    Store(clark);
    OnPage(first, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
        const auto expect = [&](const std::vector<QString>& texts, const std::string& enabled, int copy,
                                int self) {
            EXPECT_EQ(EmployerTexts(page), texts);
            EXPECT_EQ(EmployerEnabled(page), enabled);
            EXPECT_EQ(page.GetCheck(kGenCopyEmployer), copy);
            EXPECT_EQ(page.GetCheck(kGenSelfInsured), self);
        };
        const std::vector<QString> plains = {"Plains Mutual", "45-6789012", "9 Prairie Road", "Lima",
                                             "Ohio-OH",       "US",         "45801"};
        expect(Acme(), "eeeeeeee", 1, 0);
        EXPECT_EQ(Stored(first).getSName(), "Old Sponsor"); // the copy reaches the record, not the store
        frame.SendCommand(kGenNextEmployee);
        expect(plains, "eeeeeeee", 0, 0);
        frame.SendCommand(kGenNextEmployee);
        expect({"Self Plan", "45-6789012", "9 Prairie Road", "Lima", "Ohio-OH", "US", "45801"}, "dddddddd", 0,
               1);
        frame.SendCommand(kGenPreviousEmployee);
        expect(plains, "eeeeeeee", 0, 0);
        frame.SendCommand(kGenPreviousEmployee);
        expect(Acme(), "eeeeeeee", 1, 0);
        EXPECT_EQ(genEmployeeEditor.recipientModified, 0);
    });
    OnPage(-1, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
        EXPECT_EQ(EmployerTexts(page), Blank());
        EXPECT_EQ(EmployerEnabled(page), "eeeeeeee");
    });
}

TEST_F(GenGeneralPageTest, SelfInsuredCopyAndNotInUsBoxes)
{
    OnPage(-1, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
        Click(page, kGenCopyEmployer);
        EXPECT_EQ(EmployerTexts(page), Acme());
        currentGENEmployee.setSponCheck(true);
        Click(page, kGenCopyEmployer);
        EXPECT_EQ(EmployerTexts(page), Blank());
        EXPECT_FALSE(currentGENEmployee.getSponCheck()); // at once
        Click(page, kGenCopyEmployer);

        Click(page, kGenSelfInsured);
        EXPECT_EQ(page.GetCheck(kGenCopyEmployer), 0);
        EXPECT_EQ(EmployerTexts(page), Blank());
        EXPECT_EQ(EmployerEnabled(page), "dddddddd");
        Click(page, kGenSelfInsured);
        EXPECT_EQ(EmployerEnabled(page), "eeeeeeee");
        EXPECT_EQ(EmployerTexts(page), Blank()); // texts stay
        Click(page, kGenCopyEmployer);
        EXPECT_EQ(EmployerTexts(page), Acme());
        Click(page, kGenSelfInsured); // clears 1112 too
        Click(page, kGenSelfInsured); // so nothing is copied again
        EXPECT_EQ(EmployerTexts(page), Blank());

        Type(page, kGenProvince, "ignored"); // disabled: typing does nothing
        EXPECT_EQ(page.GetText(kGenProvince), "");
        lw::ui::testing::Select(page, kGenStateList, 41);
        Click(page, kGenNotInUS);
        EXPECT_EQ(page.GetText(kGenStateList), "None");
        EXPECT_FALSE(page.IsEnabled(kGenStateList));
        EXPECT_TRUE(page.IsEnabled(kGenProvince));
        Type(page, kGenProvince, "Ontario");
        Click(page, kGenNotInUS);
        EXPECT_EQ(page.GetText(kGenProvince), "");
        EXPECT_FALSE(page.IsEnabled(kGenProvince));
        EXPECT_TRUE(page.IsEnabled(kGenStateList));
        EXPECT_EQ(genEmployeeEditor.recipientModified, 0); // a new employee
    });
}

// The issuer's state shows as the e-file files it, by the one reading of a
// state; one that names none shows "None".
TEST_F(GenGeneralPageTest, IssuerBlockIsReadOnlyAndShowsTheStateFiled)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{"Ohio-OH", "Ohio-OH"},
                                           {"Ohio", "Ohio-OH"},
                                           {"OH", "Ohio-OH"},
                                           {"N.Y.", "New York-NY"},
                                           {"XX", "None"},
                                           {"", "None"}}) {
        SCOPED_TRACE(c.stored);
        CompanyGENInfo employer = Employer(employerKey_);
        employer.setIssuerState(c.stored);
        employers_.UpdateCompanyInfo(employer);
        OnPage(-1, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
            EXPECT_EQ(page.GetText(kGenIssuerStateList), c.shown);
            EXPECT_FALSE(page.IsEnabled(kGenIssuerStateList));
            EXPECT_EQ(page.GetText(1119), "Buckeye Health Plan");
            EXPECT_EQ(page.GetText(1699), "614-555-0199");
            Type(page, 1119, "typed");
            EXPECT_EQ(page.GetText(1119), "Buckeye Health Plan");
            EXPECT_EQ(page.GetText(kGenReserved), "");
            EXPECT_FALSE(page.IsEnabled(kGenReserved));
        });
    }
}

TEST_F(GenGeneralPageTest, FailedFieldsAreRedOnlyForAStoredEmployeeAndListed)
{
    // The sponsor given whole; its name is filed with one blank.
    RecipientGENInfo bad = WithSponsor("Ann", "Adams", "a  b");
    bad.setDOB("1980-01-31"); // beside an SSN
    bad.setCity("Columbus 2");
    bad.setState("Ontario"); // no entry: "None" shown, the text kept
    bad.setZip("ABCDE");
    bad.setPolicyOrigin("H");
    const int key = Store(bad);
    OnPage(key, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
        for (const int id : {kGenDateOfBirth, kGenCity, kGenStateList, kGenZip, kGenOrigin}) {
            EXPECT_TRUE(IsRed(page, id)) << id;
        }
        for (const int id : {kGenFirstName, kGenSSN, kGenStreet, kGenCountry, kGenMiddleName,
                             kGenEmployerName, kGenProvince}) {
            EXPECT_FALSE(IsRed(page, id)) << id;
        }
        EXPECT_EQ(
            frame.BuildErrorList(),
            (std::vector<QString>{"Employee's DOB is not required if SSN is given.",
                                  "Employee's City: The IRS filing does not take \u201CColumbus 2\u201D as "
                                  "a city: a city holds letters, never a digit.",
                                  "Employee's State - Please select a State or Province.",
                                  "Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX.",
                                  "Employee's 'Origin of the policy' must be any value from 'A' to 'G' or "
                                  "'a' to 'g'."}));
        EXPECT_TRUE(
            lw::ui::SaveWindowImage(*frame.Window(), EditorPng("general_loaded").toUtf8().constData()));
    });
    OnPage(-1, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
        Type(page, kGenZip, "ABCDE");
        frame.ValidateAllTabs();
        EXPECT_FALSE(IsRed(page, kGenZip));
        EXPECT_EQ(genEmployeeEditor.fieldValidity[7], 0);
    });
}

// Loads show stored texts whole and a save stores them as typed.
TEST_F(GenGeneralPageTest, LoadAndSaveRoundTrips)
{
    RecipientGENInfo record = WithSponsor("Maximiliana Josephine Alexandra", "Adams", "Plains Mutual");
    record.setName("Maximiliana Josephine Al");           // 24 characters, one over the box
    record.setCity("Saint Petersburg Beach xy");          // 25 characters
    record.setSState("North Carolina and South Caro-NS"); // 32 characters
    record.setMName("Q ");
    const int key = Store(record);
    OnPage(key, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
        EXPECT_EQ(page.GetText(kGenFirstName), "Maximiliana Josephine Al");
        EXPECT_EQ(page.GetText(kGenCity), "Saint Petersburg Beach xy");
        EXPECT_EQ(page.GetText(kGenEmployerState), "North Carolina and South Caro-NS");
        EXPECT_EQ(genEmployeeEditor.fieldValidity[5], 0); // a loaded city over 22 characters
        const std::vector<std::string> before = AllFields(Stored(key));
        page.SaveToRecord();
        frame.SaveAllTabs();
        std::vector<std::string> after = AllFields(currentGENEmployee);
        // The check before the save marked the record not validated; nothing else moved.
        for (std::string& field : after) {
            if (field == "Validated=false") {
                field = "Validated=" + std::string(Stored(key).getValidated() ? "true" : "false");
            }
        }
        EXPECT_EQ(after, before);

        Type(page, kGenStreet, "1 Main St  ", true);
        Click(page, kGenNotInUS);
        Type(page, kGenProvince, "");
        frame.SaveAllTabs();
        EXPECT_EQ(currentGENEmployee.getStreet(), "1 Main St  "); // untrimmed
        EXPECT_EQ(currentGENEmployee.getState(), "");
        Click(page, kGenNotInUS);
        frame.SaveAllTabs();
        EXPECT_EQ(currentGENEmployee.getState(), "None");
    });

    struct StateCase {
        bool notInUS;
        const char* stored;
        const char* list;
        const char* province;
        const char* saved;
    };
    const std::vector<StateCase> states = {
        {false, "Ohio-OH", "Ohio-OH", "", "Ohio-OH"},
        {false, "Ohio", "Ohio-OH", "", "Ohio-OH"},
        {false, "Upper Canada", "None", "", "Upper Canada"},
        {true, "Province of Newfoundland and Labrador", "None", "Province of Newfoundland and Labrador",
         "Province of Newfoundland and Labrador"},
    };
    for (const StateCase& c : states) {
        SCOPED_TRACE(c.stored);
        RecipientGENInfo stateRecord = ValidEmployee("Ann", "Adams");
        stateRecord.setrecnotinusstate(c.notInUS);
        stateRecord.setState(c.stored);
        const int stateKey = Store(stateRecord);
        OnPage(stateKey, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
            EXPECT_EQ(page.GetText(kGenStateList), c.list);
            EXPECT_EQ(page.GetText(kGenProvince), c.province);
            EXPECT_EQ(page.IsEnabled(kGenProvince), c.notInUS);
            frame.SaveAllTabs();
            EXPECT_EQ(currentGENEmployee.getState(), c.saved);
        });
    }
}

TEST_F(GenGeneralPageTest, AnUntouchedEmployeeSavesAsStoredAndACopyShowsTheWholeState)
{
    CompanyGENInfo employer = Employer(employerKey_);
    employer.setState("North Carolina and South Caro-NS");
    employers_.UpdateCompanyInfo(employer);
    RecipientGENInfo record = WithSponsor("Ann", "Adams", "Plains Mutual");
    record.setSponCheck(false);
    record.setCName1("Kid");
    record.setSSN1("123456789");
    record.setAll1(true);
    const int key = Store(record);
    OnPage(key, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
        const std::vector<std::string> before = AllFields(currentGENEmployee);
        frame.SaveAllTabs();
        EXPECT_EQ(AllFields(currentGENEmployee), before);
        Click(page, kGenCopyEmployer);
        EXPECT_EQ(page.GetText(kGenEmployerState), "North Carolina and South Caro-NS");
    });
}

// The employer's name, street and city as long as the filing takes a street
// (a converted Form 1094-C employer's street, an imported name): copied whole
// into lines 10 to 13 and shown whole in the issuer's lines, each box wide
// enough to show it, and stored whole by Update.
TEST_F(GenGeneralPageTest, EmployerTextsLongerThanTheFormsBoxesAreCopiedAndStoredWhole)
{
    const std::string name = "Northwestern Precision Tooling Coop"; // 35 characters
    const std::string street = "12345 North Westchester Boulevard W";
    const std::string city = "Rancho Santa Margarita Heights East";
    CompanyGENInfo employer = Employer(employerKey_);
    employer.setName(name);
    employer.setAddress(street);
    employer.setCity(city);
    employer.setIssuerName(name);
    employer.setIssuerStreet(street);
    employer.setIssuerCity(city);
    employers_.UpdateCompanyInfo(employer);
    const int key = AddEmployee("Ann", "Adams");
    UpdateOnPage(
        key,
        [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
            Click(page, kGenCopyEmployer);
            const std::pair<int, std::string> shown[] = {
                {kGenEmployerName, name}, {kGenEmployerStreet, street},
                {kGenEmployerCity, city}, {1119, name},
                {1704, street},           {1706, city}};
            for (const auto& [id, text] : shown) {
                SCOPED_TRACE(id);
                EXPECT_EQ(page.GetText(id).toStdString(), text);
                const auto* edit = page.ControlAs<QLineEdit>(id);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->cursorPosition(), 0);
                EXPECT_LT(edit->fontMetrics().horizontalAdvance(edit->text()),
                          edit->contentsRect().width() - 4);
            }
            EXPECT_TRUE(lw::ui::SaveWindowImage(*frame.Window(),
                                                EditorPng("general_copied_long").toUtf8().constData()));
        },
        [](ModalRun& run) {
            // The city is the filing's 22 characters at most, the sponsor's too.
            EXPECT_EQ(validationMessages,
                      (std::vector<QString>{"Employer's City (line 13): Must be at most 22 "
                                            "characters; it has 35."}));
            run.Click(kContinueAnyway);
        });
    const RecipientGENInfo stored = Stored(key);
    EXPECT_TRUE(stored.getSponCheck());
    EXPECT_EQ(stored.getSName(), name);
    EXPECT_EQ(stored.getSStreet(), street);
    EXPECT_EQ(stored.getSCity(), city);
}

// The sponsor's name is judged by the filing's rule of a business name and
// its city as every city is, listed at Update rather than told first at the
// e-file; a name kept as filed without a "?" ending a word leaves the
// employee validated, one the filing cannot take does not. A list of such
// names only is a note, captioned as E File captions it; the editor's next
// list of errors is an error list again.
TEST_F(GenGeneralPageTest, TheSponsorsNameAndCityAreListedAtUpdate)
{
    const struct {
        const char* sponsor;
        const char* city;
        std::vector<QString> listed;
        bool validated;
        const char* caption;
        const char* heading;
    } cases[] = {
        {"Why Not? Grill",
         "Lima",
         {"Employer's Name (line 10): Will be filed as \u201CWhy Not Grill\u201D: the IRS filing leaves out "
          "a "
          "\u201C?\u201D that ends a word. Type the name as it is to be filed, or keep it with Continue "
          "Anyway."},
         true,
         kNamesFiledAsCaption,
         kNamesFiledAsLead},
        {"?dams Roofing",
         "Saint-Jean-sur-Richelieu",
         {"Employer's Name (line 10): The character \u201C?\u201D (character 1 of 13, \u201C[?]dams "
          "Roofing\u201D) cannot be written on the IRS filing. A \u201C?\u201D in a name stands for a letter "
          "a "
          "file saved without it could not hold: type the letter itself.",
          "Employer's City (line 13): Must be at most 22 characters; it has 24."},
         false,
         "Error",
         kGeneralErrorsHeading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sponsor);
        RecipientGENInfo employee = WithSponsor("Ann", "Adams", c.sponsor);
        employee.setSCity(c.city);
        const int key = Store(employee);
        UpdateOnPage(
            key,
            [](RecipientGENFrame&, RecipientGENGenTab& page) { Type(page, kGenStreet, "2 Oak Ln", true); },
            [&](ModalRun& run) {
                EXPECT_EQ(validationMessages, c.listed);
                EXPECT_EQ(run.Caption(), c.caption);
                EXPECT_EQ(run.Text(kErrorListHeading), c.heading);
                EXPECT_TRUE(
                    run.SavePng(PngPath("employees", QStringLiteral("gen-sponsor-list-") + c.caption)));
                run.Click(kContinueAnyway);
            });
        const RecipientGENInfo stored = Stored(key);
        EXPECT_EQ(stored.getSName(), c.sponsor);
        EXPECT_EQ(stored.getSCity(), c.city);
        EXPECT_EQ(stored.getValidated(), c.validated);
    }
}

// A sponsor given in part is named line by line at Update, as the filing
// would refuse it, and stored not validated: a blank line 11 beside the
// rest, or a line the employer lacks once Copy Employer Information copies
// it, which shows at once on a stored employee.
TEST_F(GenGeneralPageTest, ASponsorGivenInPartIsListedLineByLine)
{
    std::vector<QString> listed;
    const auto keepList = [&listed](ModalRun& run) {
        listed = validationMessages;
        run.Click(kContinueAnyway);
    };

    RecipientGENInfo partial = WithSponsor("Ann", "Adams", "Plains Mutual");
    partial.setSEIN("");
    const int typed = Store(partial);
    UpdateOnPage(
        typed, [](RecipientGENFrame&, RecipientGENGenTab& page) { Type(page, kGenStreet, "2 Oak Ln", true); },
        keepList);
    EXPECT_EQ(listed,
              (std::vector<QString>{"Employer's EIN (line 11): Missing. An employer on lines 10 to 15 is "
                                    "filed with its name and EIN."}));
    EXPECT_FALSE(Stored(typed).getValidated());

    CompanyGENInfo employer = Employer(employerKey_);
    employer.setZip("");
    ASSERT_GE(employers_.UpdateCompanyInfo(employer), 0);
    const int copied = Store(ValidEmployee("Bea", "Brown"));
    listed.clear();
    UpdateOnPage(
        copied,
        [this](RecipientGENFrame&, RecipientGENGenTab& page) {
            EXPECT_FALSE(IsRed(page, kGenEmployerZip));
            Click(page, kGenCopyEmployer);
            EXPECT_EQ(page.GetText(kGenEmployerName), "Acme Manufacturing");
            EXPECT_TRUE(IsRed(page, kGenEmployerZip));
            EXPECT_FALSE(IsRed(page, kGenEmployerCity));
            EXPECT_TRUE(lw::ui::SaveWindowImage(
                *page.Window(), EditorPng("sponsor_copied_without_zip").toUtf8().constData()));
        },
        keepList);
    EXPECT_EQ(listed, (std::vector<QString>{"Employer's ZIP (line 15): Missing from the employer's own "
                                            "information, which Copy Employer Information files. Enter it in "
                                            "the employer's editor."}));
    const RecipientGENInfo stored = Stored(copied);
    EXPECT_TRUE(stored.getSponCheck());
    EXPECT_FALSE(stored.getValidated());
}

// A street stored before that the filing refuses (an import takes two
// hyphens in a row, a bracket, up to 40 characters) opens whole and red, is
// listed at Update with the true reason rather than "between 1 and 35
// characters", and is corrected in its box; an apostrophe and an accented
// letter, which the filing leaves out and writes plain, are taken.
TEST_F(GenGeneralPageTest, AStoredStreetTheFilingRefusesIsShownWithItsReasonAndCorrected)
{
    const QString street = QStringLiteral("12 Main -- Rear");
    const QString sponsorStreet = QStringLiteral("9 Prairie Road (rear)");
    RecipientGENInfo employee = WithSponsor("Ann", "Adams", "Plains Mutual");
    employee.setStreet(street.toStdString());
    employee.setSStreet(sponsorStreet.toStdString());
    const int key = Store(employee);
    bool shown = false;
    UpdateOnPage(
        key,
        [&](RecipientGENFrame&, RecipientGENGenTab& page) {
            EXPECT_EQ(page.GetText(kGenStreet), street);
            EXPECT_EQ(page.GetText(kGenEmployerStreet), sponsorStreet);
            EXPECT_TRUE(IsRed(page, kGenStreet));
            EXPECT_TRUE(IsRed(page, kGenEmployerStreet));
            Type(page, kGenCity, "Lima", true);
            shown = true;
        },
        [](ModalRun& run) {
            EXPECT_EQ(
                validationMessages,
                (std::vector<QString>{
                    "Employee's Address: The IRS filing does not take \u201C12 Main -- Rear\u201D as a "
                    "street: a street starts with a letter or a digit and holds no two hyphens in a row.",
                    "Employer's Address (line 12): A street takes letters, digits, blanks and the signs - / "
                    "\\ . , & : ; # and apostrophes: \u201C(\u201D is not taken."}));
            run.Click(kContinueAnyway);
        });
    EXPECT_TRUE(shown);
    EXPECT_EQ(QString::fromStdString(Stored(key).getStreet()), street);
    EXPECT_FALSE(Stored(key).getValidated());

    const QString rue = QStringLiteral("1 Rue de l\u2019\u00C9glise");
    UpdateOnPage(key, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
        Type(page, kGenStreet, rue, true);
        Type(page, kGenEmployerStreet, "9 Prairie Road Rear", true);
    });
    const RecipientGENInfo stored = Stored(key);
    EXPECT_EQ(QString::fromStdString(stored.getStreet()), rue);
    EXPECT_EQ(stored.getSStreet(), "9 Prairie Road Rear");
    EXPECT_TRUE(stored.getValidated());
}

// Home, Delete and a capital "A": the first character of a box mended in place.
void MendFirstCharacter(lw::ui::Dialog& page, int box)
{
    page.SetFocus(box);
    lw::ui::testing::PressKey(page, Qt::Key_Home);
    lw::ui::testing::PressKey(page, Qt::Key_Delete);
    lw::ui::testing::PressKey(page, Qt::ShiftModifier | Qt::Key_A);
}

// The sponsor's name (line 10) takes what the filing takes of a business
// name, 75 characters as filed, never the 30 of the paper form's box: a
// stored "?ngel..." of 31 is mended in place and saved whole, a name of 75
// typed is saved whole, and one pasted past 75 is kept whole, told at once
// and listed at Update.
TEST_F(GenGeneralPageTest, TheSponsorsNameTakesTheFilingsLengthWhole)
{
    const int key = Store(WithSponsor("Ann", "Adams", "?ngel Roofing and Supply Compan"));
    UpdateOnPage(key, [](RecipientGENFrame&, RecipientGENGenTab& page) {
        MendFirstCharacter(page, kGenEmployerName);
        EXPECT_EQ(page.GetText(kGenEmployerName), "Angel Roofing and Supply Compan");
    });
    EXPECT_EQ(Stored(key).getSName(), "Angel Roofing and Supply Compan");
    EXPECT_TRUE(Stored(key).getValidated());

    const QString longest =
        QStringLiteral("Northern Plains Mutual Health Insurance Company of the Dakotas and "
                       "Nebraska");
    ASSERT_EQ(longest.size(), 75);
    {
        struct Restore {
            ~Restore() { lw::ui::SetScreenRoom(QSize()); }
        } restore;
        lw::ui::SetScreenRoom(QSize(1024, 768));
        UpdateOnPage(key, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
            Type(page, kGenEmployerName, longest, true);
            page.ControlAs<QLineEdit>(kGenEmployerName)->setCursorPosition(0);
            EXPECT_TRUE(lw::ui::SaveWindowImage(
                *frame.Window(), EditorPng("general_sponsor_name_of_75").toUtf8().constData()));
        });
    }
    EXPECT_EQ(QString::fromStdString(Stored(key).getSName()), longest);
    EXPECT_TRUE(Stored(key).getValidated());

    const QString pasted = longest + QStringLiteral(" Inc");
    UpdateOnPage(
        key,
        [&](RecipientGENFrame&, RecipientGENGenTab& page) {
            QApplication::clipboard()->setText(pasted);
            page.SetFocus(kGenEmployerName);
            page.ControlAs<QLineEdit>(kGenEmployerName)->selectAll();
            ASSERT_TRUE(lw::ui::Dialog::EditFocused(lw::ui::EditAction::Paste));
            EXPECT_EQ(page.GetText(kGenEmployerName), pasted);
            EXPECT_EQ(QToolTip::text(), "This box takes at most 75 characters as filed; it holds 79.");
        },
        [](ModalRun& run) {
            ASSERT_EQ(validationMessages.size(), 1u);
            EXPECT_TRUE(validationMessages[0].startsWith(QStringLiteral("Employer's Name (line 10): ")) &&
                        validationMessages[0].contains(QStringLiteral("79 characters: it takes at most 75")))
                << validationMessages[0].toStdString();
            run.Click(kContinueAnyway);
        });
    EXPECT_EQ(QString::fromStdString(Stored(key).getSName()), pasted);
    EXPECT_FALSE(Stored(key).getValidated());
}

// The names and cities of Part I and the sponsor's city count as the filing
// counts them, and never cut: "O'Abcdefghijklmnopqrs" (21 typed, 20 filed)
// is typed whole into every name box, and a stored one mended with Home,
// Delete and "A" keeps every letter; "Stra\u00DFenmeister-Kleinz" (21 typed, 22
// filed) is kept whole, told at once and refused by the check.
TEST_F(GenGeneralPageTest, NameAndCityBoxesCountAsFiledAndNeverCut)
{
    const QString apostrophe = QStringLiteral("O'Abcdefghijklmnopqrs");
    const QString sharpS = QStringLiteral("Stra\u00DFenmeister-Kleinz");
    for (const int box : {kGenFirstName, kGenMiddleName, kGenLastName}) {
        SCOPED_TRACE(box);
        const int key = AddEmployee("Ann", "Adams");
        UpdateOnPage(key, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
            Type(page, box, apostrophe, true);
            EXPECT_EQ(page.GetText(box), apostrophe);
        });
        RecipientGENInfo stored = Stored(key);
        EXPECT_EQ(QString::fromStdString((stored.*FieldOf(box).get)()), apostrophe);
        EXPECT_TRUE(stored.getValidated());
        UpdateOnPage(key,
                     [&](RecipientGENFrame&, RecipientGENGenTab& page) { MendFirstCharacter(page, box); });
        stored = Stored(key);
        EXPECT_EQ((stored.*FieldOf(box).get)(), "A'Abcdefghijklmnopqrs");
        EXPECT_TRUE(stored.getValidated());
        // Past the filing's 20 the box keeps the name whole and says so; the
        // check refuses it (a first name so refused stops the save).
        OnPage(key, [&](RecipientGENFrame& frame, RecipientGENGenTab& page) {
            Type(page, box, sharpS, true);
            EXPECT_EQ(page.GetText(box), sharpS);
            EXPECT_EQ(QToolTip::text(), "This box takes at most 20 characters as filed; it holds 22.");
            EXPECT_FALSE(frame.ValidateAllTabs());
        });
    }
    // A city of 23 typed characters with an apostrophe is 22 as filed.
    const QString city = QStringLiteral("Saint John's Harbourxxx");
    for (const int box : {kGenCity, kGenEmployerCity}) {
        SCOPED_TRACE(box);
        const int key = Store(WithSponsor("Ann", "Adams", "Plains Mutual"));
        UpdateOnPage(key, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
            Type(page, box, city, true);
            EXPECT_EQ(page.GetText(box), city);
        });
        EXPECT_EQ(QString::fromStdString((Stored(key).*FieldOf(box).get)()), city);
        EXPECT_TRUE(Stored(key).getValidated());
    }
}

// Line 12 typed takes a street as long as the filing takes one; one longer
// is kept whole and the box says so. Update stores it whole and the
// form-data file files it whole.
TEST_F(GenGeneralPageTest, ALineTwelveStreetOfThirtyFiveCharactersIsStoredAndFiledWhole)
{
    const std::string street = "12345 North Westchester Boulevard W"; // 35 characters
    const int key = AddEmployee("Ann", "Adams");
    UpdateOnPage(key, [&](RecipientGENFrame&, RecipientGENGenTab& page) {
        Type(page, kGenEmployerName, "Plains Mutual", true);
        Type(page, kGenEmployerEIN, "45-6789012", true);
        Type(page, kGenEmployerStreet, QString::fromStdString(street + "7"), true);
        EXPECT_EQ(page.GetText(kGenEmployerStreet).toStdString(), street + "7");
        EXPECT_EQ(QToolTip::text(), "This box takes at most 35 characters as filed; it holds 36.");
        Type(page, kGenEmployerStreet, QString::fromStdString(street), true);
        Type(page, kGenEmployerCity, "Lima", true);
        Type(page, kGenEmployerState, "Ohio-OH", true);
        Type(page, kGenEmployerZip, "45801", true);
        EXPECT_EQ(page.GetText(kGenEmployerStreet).toStdString(), street);
    });
    const RecipientGENInfo stored = Stored(key);
    EXPECT_FALSE(stored.getSponCheck());
    EXPECT_EQ(stored.getSStreet(), street);

    lw::air::FormDataB input;
    input.filer = Employer(employerKey_);
    input.businessName = input.filer.getName();
    input.keys = {key};
    input.readEmployee = [&](int) { return stored; };
    lw::irs::GapList gaps;
    const std::string xml =
        WrittenFormData(folder_ / "form.xml", gaps, [&](TextReport& report, lw::irs::GapList& found) {
            lw::air::WriteFormDataB(report, found, input);
        });
    EXPECT_EQ(gaps.Text().find("sponsoring"), std::string::npos) << gaps.Text();
    EXPECT_NE(xml.find("<p1:AddressLine1Txt>" + street + "</p1:AddressLine1Txt>"), std::string::npos) << xml;
}

} // namespace
} // namespace lw::test
