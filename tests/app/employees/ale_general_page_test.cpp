// The General Information page of the Form 1095-C employee editor: the line 14
// rules typed as a user types, the not-in-US box, colours and change marks,
// and the data transfer between the page and the record.
#include "ale_editor_fixture.h"
#include "app/common/error_dialog.h"
#include "app/common/validators.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/output/form_data_c.h"
#include "written_form_data.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QToolTip>
#include <functional>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

class AleGeneralPageTest : public AleEditorTest {
protected:
    // Opens the editor (stored employee or new) and runs the body on its
    // General Information page, then leaves the editor.
    void OnPage(int key, const std::function<void(RecipientALEFrame&, RecipientALEGenTab&)>& body)
    {
        // Tab 1 is the General Information page. The tests pass a key of -1 to open a new
        // employee.
        OnTab(key, 1, [&](RecipientALEFrame& frame) { body(frame, frame.GeneralPage()); });
    }

    // The 48 month boxes of lines 14 to 17 and the four "All 12 Months" boxes.
    static std::vector<int> MonthBoxes()
    {
        // Column 0 of each line is its All 12 Months box, so the month loop starts at column 1.
        std::vector<int> ids;
        for (int line = 0; line < kOfferLines; ++line) {
            for (int column = 1; column < kOfferColumns; ++column) {
                ids.push_back(OfferBox(line, column));
            }
        }
        return ids;
    }
    static std::vector<int> AllMonthsBoxes()
    {
        return {OfferBox(kLine14, 0), OfferBox(kLine15, 0), OfferBox(kLine16, 0), OfferBox(kLine17, 0)};
    }
    // With empty false, only the enabled state is checked and the text is not looked at.
    static void ExpectBoxes(const RecipientALEGenTab& page, const std::vector<int>& ids, bool enabled,
                            bool empty)
    {
        for (const int id : ids) {
            EXPECT_EQ(page.IsEnabled(id), enabled) << id;
            if (empty) {
                EXPECT_EQ(page.GetText(id), "") << id;
            }
        }
    }
    // Each character is removed with its own Backspace, so the page reacts as it does to a user
    // erasing, unlike SetText.
    static void Erase(RecipientALEGenTab& page, int id)
    {
        page.SetFocus(id);
        const int length = static_cast<int>(page.GetText(id).size());
        for (int i = 0; i < length; ++i) {
            lw::ui::testing::PressKey(page, Qt::Key_Backspace);
        }
    }
};

TEST_F(AleGeneralPageTest, LineFourteenColumnsExcludeEachOtherAsTheUserTypes)
{
    OnPage(-1, [&](RecipientALEFrame&, RecipientALEGenTab& page) {
        using lw::ui::testing::Type;
        Type(page, OfferBox(kLine15, 3), "100"); // line 14 empty: nothing changes state
        Type(page, OfferBox(kLine17, 0), "45402");
        ExpectBoxes(page, MonthBoxes(), true, false);
        ExpectBoxes(page, AllMonthsBoxes(), true, false);

        Type(page, OfferBox(kLine14, 0), "1A");
        ExpectBoxes(page, MonthBoxes(), false, true);
        EXPECT_EQ(page.GetText(OfferBox(kLine17, 0)), "45402");
        Erase(page, OfferBox(kLine14, 0));
        ExpectBoxes(page, MonthBoxes(), true, true);

        Type(page, OfferBox(kLine14, 1), "1E");
        ExpectBoxes(page, AllMonthsBoxes(), false, true);
        Type(page, OfferBox(kLine14, 5), "1E");
        Erase(page, OfferBox(kLine14, 1));
        ExpectBoxes(page, AllMonthsBoxes(), false, true); // May still holds a code
        Erase(page, OfferBox(kLine14, 5));
        ExpectBoxes(page, AllMonthsBoxes(), true, true);
    });
}

TEST_F(AleGeneralPageTest, NotInUsSwapsTheStateListForTheProvinceBox)
{
    OnPage(-1, [&](RecipientALEFrame&, RecipientALEGenTab& page) {
        EXPECT_EQ(page.GetCount(kAleStateList), 63); // "None" and the filing's 62 states
        EXPECT_EQ(page.GetItemText(kAleStateList, 54), "Virgin Islands-VI");
        EXPECT_EQ(page.GetText(kAleStateList), "None");
        EXPECT_EQ(page.GetText(kAleCountry), "US");
        // A new employee's plan start month shows as "00".
        EXPECT_EQ(page.GetText(kAlePlanStartMonth), "00");
        EXPECT_FALSE(page.IsEnabled(kAleProvince));
        // Choosing a state and then Not in US puts the list back to None and disables it. Clicking
        // Not in US again clears the province text.
        lw::ui::testing::Select(page, kAleStateList, 36);
        lw::ui::testing::Click(page, kAleNotInUS);
        EXPECT_EQ(page.GetText(kAleStateList), "None");
        EXPECT_FALSE(page.IsEnabled(kAleStateList));
        EXPECT_TRUE(page.IsEnabled(kAleProvince));
        lw::ui::testing::Type(page, kAleProvince, "Ontario");
        lw::ui::testing::Click(page, kAleNotInUS);
        EXPECT_TRUE(page.IsEnabled(kAleStateList));
        EXPECT_FALSE(page.IsEnabled(kAleProvince));
        EXPECT_EQ(page.GetText(kAleProvince), "");
    });
}

TEST_F(AleGeneralPageTest, ChangesMarkOnlyAStoredEmployeeAndRedShowsOnlyThere)
{
    const int adams = AddEmployee("Ann", "Adams");
    const auto isRed = [](const RecipientALEGenTab& page, int id) {
        return page.Control(id)->palette().color(QPalette::Text) == kInvalidFieldColor;
    };
    // In new mode, typing sets no change mark, and a failed flag does not turn the box red.
    OnPage(-1, [&](RecipientALEFrame& frame, RecipientALEGenTab& page) {
        lw::ui::testing::Type(page, kAleLastName, "Smith");
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployee));
        page.validFlags[1] = 0;
        page.ShowValidity();
        EXPECT_FALSE(isRed(page, kAleLastName));
    });
    // For a stored employee, a keystroke marks the change and enables Update.
    OnPage(adams, [&](RecipientALEFrame& frame, RecipientALEGenTab& page) {
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0); // the load is no change
        lw::ui::testing::Type(page, kAleLastName, "s");
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 1);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployee));
        // validFlags[1] controls the last name box: clearing it reddens only that box, not the
        // first name.
        page.validFlags[1] = 0;
        page.ShowValidity();
        EXPECT_TRUE(isRed(page, kAleLastName));
        EXPECT_FALSE(isRed(page, kAleFirstName));
        // Ctrl+W on a page undoes the box's edit and leaves the editor open.
        lw::ui::testing::PressKey(page, QKeyCombination(Qt::ControlModifier, Qt::Key_W));
        // Undo brings back the loaded "Adams" that was there before the typed "s".
        EXPECT_EQ(page.GetText(kAleLastName), "Adams");
        EXPECT_TRUE(frame.Window()->isVisible());
    });
}

// A stored employee whose required City is empty shows that box as failed,
// as a wrong value is shown, though it has no text to draw red; the tint
// goes once a city is typed.
TEST_F(AleGeneralPageTest, AnEmptyRequiredCityOfAStoredEmployeeShowsFailed)
{
    const int adams = AddEmployee("Ann", "Adams");
    // The city is blanked straight in the table, bypassing the editor's checks.
    Exec("update recipient_C_1 set City = '' where pk = " + std::to_string(adams) + ";");
    OnPage(adams, [&](RecipientALEFrame&, RecipientALEGenTab& page) {
        EXPECT_TRUE(IsRed(page, kAleCity));
        EXPECT_FALSE(IsRed(page, kAleStreet));
        // With no text to colour, the failure shows in the Base (background) colour. Typing a city
        // gives it the street box's background again.
        EXPECT_NE(page.Control(kAleCity)->palette().color(QPalette::Base),
                  page.Control(kAleStreet)->palette().color(QPalette::Base));
        lw::ui::testing::Type(page, kAleCity, "Dayton");
        EXPECT_EQ(page.Control(kAleCity)->palette().color(QPalette::Base),
                  page.Control(kAleStreet)->palette().color(QPalette::Base));
    });
}

TEST_F(AleGeneralPageTest, LoadEndStatesFollowTheLineFourteenCodes)
{
    struct Case {
        const char* name;
        std::function<void(RecipientALEInfo&)> fill;
        bool allEnabled;
        bool monthsEnabled;
        QString all14;
        QString jan15;
        QString all15;
    };
    const std::vector<Case> cases = {
        {"no code, values kept hidden",
         [](RecipientALEInfo& e) {
             e.setAllOffCov("");
             e.setAllEmpShare(500);
             e.setJanEmpShare(700);
             e.setMarzip("45402");
         },
         true, true, "", "", ""},
        {"All 12 Months code with monthly values",
         [](RecipientALEInfo& e) {
             e.setJanOffCov("1B");
             e.setJanEmpShare(700);
         },
         true, false, "1E", "", "125.00"},
        {"monthly codes only",
         [](RecipientALEInfo& e) {
             e.setAllOffCov("");
             e.setJanOffCov("1B");
             e.setJanEmpShare(700);
             e.setDecSection("2A");
         },
         false, true, "", "7.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
        c.fill(employee);
        employee.setCompany_FK(employerKey_);
        // ASSERT ends the whole test, not just this case, if the row is not added.
        ASSERT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
        const int key = recipients_.getALERecipientPK();
        OnPage(key, [&](RecipientALEFrame&, RecipientALEGenTab& page) {
            ExpectBoxes(page, AllMonthsBoxes(), c.allEnabled, false);
            ExpectBoxes(page, MonthBoxes(), c.monthsEnabled, false);
            EXPECT_EQ(page.GetText(OfferBox(kLine14, 0)), c.all14);
            EXPECT_EQ(page.GetText(OfferBox(kLine15, 0)), c.all15);
            EXPECT_EQ(page.GetText(OfferBox(kLine15, 1)), c.jan15);
            EXPECT_EQ(page.GetText(OfferBox(kLine17, 3)), "");
            // Loading any of these records is not a change.
            EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        });
    }
}

// A value typed into its box, stored, and shown again by the next load.
TEST_F(AleGeneralPageTest, TypedValuesRoundTripThroughTheRecord)
{
    struct Case {
        int box;
        QString typed;
        std::function<bool(const RecipientALEInfo&)> stored;
        QString shown;
    };
    // amount builds a check of the stored All share in cents. For example, "12.5" stores 1250 and
    // shows "12.50".
    const auto amount = [](int cents) {
        return [cents](const RecipientALEInfo& e) { return e.getAllEmpShare() == cents; };
    };
    // Age "0" and age "" both store 0 and show empty. An empty start month stores 0 and shows
    // "00", and 123 is kept as typed. A trailing space, a bare minus, three decimals and eleven
    // digits each store kFieldInvalid. Lower-case "1a" and "None" are kept as typed.
    const std::vector<Case> cases = {
        {kAlePlanStartMonth, "7", [](const RecipientALEInfo& e) { return e.getStartMonth() == 7; }, "07"},
        {kAlePlanStartMonth, "", [](const RecipientALEInfo& e) { return e.getStartMonth() == 0; }, "00"},
        {kAlePlanStartMonth, "123", [](const RecipientALEInfo& e) { return e.getStartMonth() == 123; },
         "123"},
        {kAleAge, "1000", [](const RecipientALEInfo& e) { return e.getEmpage() == 1000; }, "1000"},
        {kAleAge, "", [](const RecipientALEInfo& e) { return e.getEmpage() == 0; }, ""},
        {kAleAge, "0", [](const RecipientALEInfo& e) { return e.getEmpage() == 0; }, ""},
        // Not a number: kept as invalid, never as the digits it starts with.
        {kAleAge, "4x", [](const RecipientALEInfo& e) { return e.getEmpage() == kFieldInvalid; }, "INVALID"},
        {kAlePlanStartMonth, "1x",
         [](const RecipientALEInfo& e) { return e.getStartMonth() == kFieldInvalid; }, "INVALID"},
        {kAlePlanStartMonth, "-3",
         [](const RecipientALEInfo& e) { return e.getStartMonth() == kFieldInvalid; }, "INVALID"},
        {OfferBox(kLine15, 0), "12.5", amount(1250), "12.50"},
        {OfferBox(kLine15, 0), "0", amount(0), "0.00"},
        {OfferBox(kLine15, 0), "10000.00", amount(1000000), "10000.00"},
        {OfferBox(kLine15, 0), "123456.78", amount(12345678), "123456.78"},
        {OfferBox(kLine15, 0), "12 ", amount(kFieldInvalid), "INVALID"},
        {OfferBox(kLine15, 0), "-", amount(kFieldInvalid), "INVALID"},
        {OfferBox(kLine15, 0), "1.234", amount(kFieldInvalid), "INVALID"},
        {OfferBox(kLine15, 0), "99999999999", amount(kFieldInvalid), "INVALID"},
        {OfferBox(kLine14, 0), "1a", [](const RecipientALEInfo& e) { return e.getAllOffCov() == "1a"; },
         "1a"},
        {OfferBox(kLine14, 0), "None", [](const RecipientALEInfo& e) { return e.getAllOffCov() == "None"; },
         "None"},
        {kAleLastName, "Montgomery-Worthington", // longer than the box takes when typed
         [](const RecipientALEInfo& e) { return e.getLName() == "Montgomery-Worthington"; },
         "Montgomery-Worthington"},
        {kAleMiddleInitial, "Q ", [](const RecipientALEInfo& e) { return e.getMName() == "Q"; }, "Q"},
    };
    OnPage(-1, [&](RecipientALEFrame&, RecipientALEGenTab& page) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            // Each case starts from a blank record so that earlier cases leave no values behind.
            currentALEEmployee = RecipientALEInfo();
            page.LoadFromRecord();
            // Lines 15 to 17 show only beside a line 14 code.
            page.SetText(OfferBox(kLine14, 0), QStringLiteral("1E"));
            page.SetText(c.box, c.typed); // as pasted: the typing limit does not apply
            // Save and then load again, so both directions of the transfer are tested.
            page.SaveToRecord();
            EXPECT_TRUE(c.stored(currentALEEmployee));
            page.LoadFromRecord();
            EXPECT_EQ(page.GetText(c.box), c.shown);
        }
    });
}

TEST_F(AleGeneralPageTest, StoredStatesShowTheirEntryAndUnknownOnesAreKept)
{
    struct Case {
        const char* stored;
        bool notInUS;
        QString shown; // the state list's text
        QString typed; // the province box
        std::string saved;
    };
    // The full name, the abbreviation and the lower-case name all show and save as "Alabama-AL".
    // An unknown "Ontario" shows None in the list but saves unchanged. With Not in US set, the
    // text goes to the province box, trailing spaces included, and the list is disabled.
    const std::vector<Case> cases = {
        {"Alabama-AL", false, "Alabama-AL", "", "Alabama-AL"},
        {"AL", false, "Alabama-AL", "", "Alabama-AL"},
        {"alabama", false, "Alabama-AL", "", "Alabama-AL"},
        {"None", false, "None", "", "None"},
        {"Ontario", false, "None", "", "Ontario"},
        {"Ontario  ", true, "None", "Ontario  ", "Ontario  "},
    };
    OnPage(-1, [&](RecipientALEFrame&, RecipientALEGenTab& page) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stored);
            currentALEEmployee = RecipientALEInfo();
            currentALEEmployee.setState(c.stored);
            currentALEEmployee.setaddress_alerec_notus(c.notInUS);
            page.LoadFromRecord();
            EXPECT_EQ(page.GetText(kAleStateList), c.shown);
            EXPECT_EQ(page.GetText(kAleProvince), c.typed);
            EXPECT_EQ(page.IsEnabled(kAleStateList), !c.notInUS);
            page.SaveToRecord();
            EXPECT_EQ(currentALEEmployee.getState(), c.saved);
        }
        // Picking an entry replaces a kept text.
        currentALEEmployee.setState("Ontario");
        currentALEEmployee.setaddress_alerec_notus(false);
        page.LoadFromRecord();
        lw::ui::testing::Select(page, kAleStateList, 36);
        page.SaveToRecord();
        EXPECT_EQ(currentALEEmployee.getState(), page.GetItemText(kAleStateList, 36).toStdString());
    });
}

// The employer block shows what the employer holds, every character of it: a
// street of 35 characters is seen whole in its box, a longer name is all there.
TEST_F(AleGeneralPageTest, EmployerBlockShowsEveryStoredCharacterAndAnUntouchedEmployeeSavesAsStored)
{
    const QString street = QStringLiteral("196 Far Hills Avenue Bldg 4 Apt 120"); // 35 characters
    CompanyALEInfo employer = employers_.GetCompanyInfoToView(employerKey_);
    employer.setName("Northwestern Precision Tooling Cooperative");
    employer.setStreet(street.toStdString());
    employer.setState("A State Name Longer Than Any Box Would Hold");
    ASSERT_EQ(employers_.UpdateCompanyALEInfo(employer), 1);
    RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
    employee.setCompany_FK(employerKey_);
    employee.setAllOffCov("");
    // Together with the empty All code and All section, this stores monthly data only.
    employee.setAllEmpShare(-1);
    employee.setAllSection("");
    // Every month gets code 1B, section 2C and a ZIP, and shares of 10001 to 10012 cents, so that
    // the untouched save must keep twelve distinct values.
    for (int month = 1; month <= 12; ++month) {
        employee.setOffCov(month, "1B");
        employee.setEmpShare(month, 10000 + month);
        employee.setSection(month, "2C");
        employee.setzip(month, "45402-1234");
    }
    employee.setStartMonth(3);
    employee.setEmpage(45);
    employee.setMName("J");
    employee.setState("Federal States of Micronesia-FM");
    employee.setName("Maximiliana-Anne");
    employee.setLName("Worthington-Smyth");
    employee.setStreet("12345 Northwestern Parkway #99");
    employee.setCity("Rancho Santa Margarita WX");
    employee.setCountry("United Kingdom");
    employee.setZip("45402-1234");
    ASSERT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
    const int key = recipients_.getALERecipientPK();
    OnPage(key, [&](RecipientALEFrame& frame, RecipientALEGenTab& page) {
        // Boxes 1835, 1837 and 1840 hold the employer's name, street and state, as the expected
        // texts show.
        EXPECT_EQ(page.GetText(1835), "Northwestern Precision Tooling Cooperative");
        EXPECT_EQ(page.GetText(1837), street);
        EXPECT_EQ(page.GetText(1840), "A State Name Longer Than Any Box Would Hold");
        auto* streetBox = page.ControlAs<QLineEdit>(1837);
        ASSERT_NE(streetBox, nullptr);
        EXPECT_EQ(streetBox->cursorPosition(), 0); // its start in view
        // The box's frame and the two pixels a line edit keeps on each side of its text.
        const int frameWidth =
            streetBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, streetBox);
        // The room left for text is the width less the frame and the two-pixel margin on each
        // side.
        const int room = streetBox->width() - 2 * (frameWidth + 2);
        EXPECT_LE(streetBox->fontMetrics().horizontalAdvance(street), room);
        // Saving an untouched page must leave every field exactly as stored, including monthly
        // values and texts longer than the boxes take when typed.
        const std::vector<std::string> before = AllFields(currentALEEmployee);
        page.SaveToRecord();
        EXPECT_EQ(AllFields(currentALEEmployee), before);
        EXPECT_TRUE(
            lw::ui::SaveWindowImage(*frame.Window(), EditorPng("general_loaded").toUtf8().constData()));
    });
}

// The values as long as the IRS takes them, a street of 35 characters and a
// first and a last name of 20, are typed whole (one more character of the
// street is kept whole too, and the box says so), shown whole, stored whole,
// kept whole when opened and saved again, and filed whole.
TEST_F(AleGeneralPageTest, ValuesAsLongAsTheFilingTakesAreTypedStoredAndFiledWhole)
{
    // Each entry pairs a box with the getter that reads it back and the XML element that files it.
    const struct {
        int box;
        std::string value;
        std::string (RecipientALEInfo::*get)() const;
        const char* element;
    } fields[] = {
        {kAleStreet, "196 Far Hills Avenue Bldg 4 Apt 120", &RecipientALEInfo::getStreet, "AddressLine1Txt"},
        {kAleFirstName, "Maximiliana-Josefina", &RecipientALEInfo::getName, "PersonFirstNm"},
        {kAleLastName, "Montgomery-Whitfield", &RecipientALEInfo::getLName, "PersonLastNm"},
    };
    OpenForNew();
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<RecipientALEFrame&>(*run.Target());
        TypeValidEmployee(frame);
        RecipientALEGenTab& page = frame.GeneralPage();
        for (const auto& field : fields) {
            // For the street only, one character past 35 is typed first. The box keeps all 36
            // characters and the tooltip reports the count, before the 35-character value replaces
            // it.
            if (field.box == kAleStreet) {
                lw::ui::testing::Type(page, field.box, QString::fromStdString(field.value + "x"), true);
                EXPECT_EQ(page.GetText(field.box).toStdString(), field.value + "x");
                EXPECT_EQ(QToolTip::text(), "This box takes at most 35 characters as filed; it holds 36.");
            }
            lw::ui::testing::Type(page, field.box, QString::fromStdString(field.value), true);
            EXPECT_EQ(page.GetText(field.box).toStdString(), field.value);
            const auto* box = static_cast<const QLineEdit*>(page.Control(field.box));
            // The whole value must fit within the visible part of the box.
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->width() - 6) << field.value;
        }
        run.Click(kAleAddEmployee);
    });
    {
        RecipientALEFrame frame;
        frame.DoModal();
    }
    EXPECT_TRUE(script.Problems().empty());
    // The editor's Add stored the employee and marked it validated.
    const RecipientALEInfo stored = Stored(LastKey());
    EXPECT_TRUE(stored.getValidated());
    OnPage(LastKey(), [&](RecipientALEFrame&, RecipientALEGenTab& page) {
        // Reopening and saving again must still keep each value whole.
        page.SaveToRecord();
        for (const auto& field : fields) {
            EXPECT_EQ((stored.*field.get)(), field.value);
            EXPECT_EQ(page.GetText(field.box).toStdString(), field.value);
            EXPECT_EQ((currentALEEmployee.*field.get)(), field.value);
        }
    });

    lw::irs::GapList gaps;
    const std::string xml =
        WrittenFormData(folder_ / "form.xml", gaps, [&](TextReport& report, lw::irs::GapList& found) {
            lw::air::WriteForm1095C(report, found, stored, 1, {});
        });
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    for (const auto& field : fields) {
        EXPECT_NE(xml.find(std::string(field.element) + ">" + field.value + "</"), std::string::npos) << xml;
    }
}

// The first and last names count as the filing counts them and never cut:
// "O'Abcdefghijklmnopqrs" (21 typed, 20 filed) is typed whole and stored
// valid; a stored one mended with Home, Delete and "A" keeps every letter;
// "Stra\u00DFenmeister-Kleinz" (21 typed, 22 filed) is kept whole, told at once
// and refused by the check. A city of 23 typed characters, 22 filed, is taken.
TEST_F(AleGeneralPageTest, NamesAndTheCityCountAsFiledAndAreNeverCut)
{
    // The helper opens a stored employee, goes to tab 1, runs body and clicks Update. list is an
    // optional step for a window that follows, and ran confirms that the body was reached.
    const auto update = [this](int key, const std::function<void(RecipientALEGenTab&)>& body,
                               const ModalScript::Step& list = {}) {
        OpenForUpdate(key);
        bool ran = false;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = static_cast<RecipientALEFrame&>(*run.Target());
            run.Select(kAleTabs, 1);
            body(frame.GeneralPage());
            ran = true;
            run.Click(kAleUpdateEmployee);
        });
        if (list) {
            script.Then(list);
        }
        RecipientALEFrame frame;
        frame.DoModal();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(script.Problems().empty());
    };
    const QString apostrophe = QStringLiteral("O'Abcdefghijklmnopqrs");
    const QString sharpS = QStringLiteral("Stra\u00DFenmeister-Kleinz");
    const std::pair<int, std::string (RecipientALEInfo::*)() const> boxes[] = {
        {kAleFirstName, &RecipientALEInfo::getName}, {kAleLastName, &RecipientALEInfo::getLName}};
    for (const auto& [box, get] : boxes) {
        SCOPED_TRACE(box);
        const int key = AddEmployee("Ann", "Adams");
        update(key, [&](RecipientALEGenTab& page) {
            // The 21 typed characters are kept whole and stored valid.
            lw::ui::testing::Type(page, box, apostrophe, true);
            EXPECT_EQ(page.GetText(box), apostrophe);
        });
        EXPECT_EQ(QString::fromStdString((Stored(key).*get)()), apostrophe);
        EXPECT_TRUE(Stored(key).getValidated());
        update(key, [&](RecipientALEGenTab& page) {
            page.SetFocus(box);
            // Home, Delete and Shift+A replace only the first letter: "O'Abc..." becomes
            // "A'Abc...", with every other letter kept.
            lw::ui::testing::PressKey(page, Qt::Key_Home);
            lw::ui::testing::PressKey(page, Qt::Key_Delete);
            lw::ui::testing::PressKey(page, Qt::ShiftModifier | Qt::Key_A);
        });
        EXPECT_EQ((Stored(key).*get)(), "A'Abcdefghijklmnopqrs");
        EXPECT_TRUE(Stored(key).getValidated());
        // Past the filing's 20 the box keeps the name whole and says so; the
        // check refuses it (a first name so refused stops the save).
        OnPage(key, [&](RecipientALEFrame& frame, RecipientALEGenTab& page) {
            // The name is kept whole, the tooltip gives the filed count of 22 against 20, and
            // ValidateAllTabs refuses it.
            lw::ui::testing::Type(page, box, sharpS, true);
            EXPECT_EQ(page.GetText(box), sharpS);
            EXPECT_EQ(QToolTip::text(), "This box takes at most 20 characters as filed; it holds 22.");
            EXPECT_FALSE(frame.ValidateAllTabs());
        });
    }
    const QString city = QStringLiteral("Saint John's Harbourxxx");
    const int key = AddEmployee("Ann", "Adams");
    // The 23 typed characters are stored whole and the employee stays validated.
    update(key, [&](RecipientALEGenTab& page) { lw::ui::testing::Type(page, kAleCity, city, true); });
    EXPECT_EQ(QString::fromStdString(Stored(key).getCity()), city);
    EXPECT_TRUE(Stored(key).getValidated());
}

} // namespace
} // namespace lw::test
