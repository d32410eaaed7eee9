// Both employee editors flag at the desk what the e-file would refuse: dates of
// birth outside the range the writer takes and covered individuals with one
// name only are listed like any failed field, so that an employee is never
// stored validated and then refused at filing.
#include "app/common/blank_characters.h"
#include "employee_editor_fixture.h"

#include <QLineEdit>
#include <functional>
#include <utility>

namespace lw::test {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
using lw::ui::testing::Type;

// What a real date outside the range the writer takes is told.
const QString kRange = QStringLiteral("Must be a date from 1905-12-31 to 2025-12-31.");

// The form line of each editor's first covered-individual row.
template <class Editor> constexpr int kFirstLine = Editor::kEntryType == 2 ? 18 : 23;
template <class Editor> constexpr int kLastNameBox = Editor::kEntryType == 2 ? kAleLastName : kGenLastName;
template <class Editor> constexpr int kProvinceBox = Editor::kEntryType == 2 ? kAleProvince : kGenProvince;
template <class Editor> constexpr int kCountryBox = Editor::kEntryType == 2 ? kAleCountry : kGenCountry;

template <class Editor> class FilingChecksTest : public EmployeeEditorTest<Editor> {
protected:
    using Frame = typename Editor::Frame;

    // Opens the stored employee, lets `type` change it, presses Update and
    // answers the message list with Continue Anyway; gives the list (empty
    // when none came up).
    std::vector<QString> UpdateAndList(int key, const std::function<void(Frame&)>& type,
                                       const QString& png = {})
    {
        this->OpenForUpdate(key);
        std::vector<QString> listed;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = static_cast<Frame&>(*run.Target());
            type(frame);
            run.Click(Editor::kUpdate);
            if (run.Window().isVisible()) {
                frame.EndDialog(Editor::kResult);
            }
        });
        // The list comes up only when a check fails.
        script.ThenIfShown([&](ModalRun& run) {
            listed = validationMessages;
            if (!png.isEmpty()) {
                run.Window().grab().save(this->EditorPng(png));
            }
            run.Click(kContinueAnyway);
        });
        Frame frame;
        frame.DoModal();
        return listed;
    }

    // Types a covered individual into the first row, covered all 12 months.
    static void TypeCovered(Frame& frame, const char* first, const char* last, const char* ssn,
                            const char* dob)
    {
        auto& page = frame.CoveredPage();
        const CoveredRowIds& row = Editor::FirstCoveredRow();
        Type(page, row.firstName, first, true);
        Type(page, row.lastName, last, true);
        Type(page, row.ssn, ssn, true);
        Type(page, row.dateOfBirth, dob, true);
        if (page.GetCheck(row.allMonths) == 0) {
            lw::ui::testing::Click(page, row.allMonths);
        }
    }
};

using Editors = ::testing::Types<AleEditor, GenEditor>;
TYPED_TEST_SUITE(FilingChecksTest, Editors);

TYPED_TEST(FilingChecksTest, CoveredIndividualsTheFilingRefusesAreListedAndStoredNotValidated)
{
    const QString line = QString::number(kFirstLine<TypeParam>);
    const QString who = QStringLiteral("Employee's Covered Individual ");
    struct Case {
        const char* first;
        const char* last;
        const char* ssn;
        const char* dob;
        QString message;
    };
    const std::vector<Case> cases = {
        {"Kid", "Doe", "", "2099-01-01", who + "DOB" + line + ": " + kRange},
        {"Kid", "Doe", "", "2026-01-02", who + "DOB" + line + ": " + kRange},
        {"Kid", "Doe", "", "1850-06-01", who + "DOB" + line + ": " + kRange},
        {"Kid", "Doe", "", "2020-02-30",
         who + "DOB" + line + ": Invalid format. Format must be (YYYY-MM-DD)."},
        {"Kid", "Doe", "", "1.1.2020", who + "DOB" + line + ": Invalid format. Format must be (YYYY-MM-DD)."},
        {"Kid", "", "123-45-6789", "", who + "Last Name" + line + ": Must be between 1 and 20 characters."},
        {"", "Doe", "123-45-6789", "", who + "First Name" + line + ": Must be between 1 and 20 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.last + "|" + c.ssn + "|" + c.dob);
        const int key = this->AddEmployee("Ann", "Adams");
        const auto listed = this->UpdateAndList(
            key, [&](auto& frame) { this->TypeCovered(frame, c.first, c.last, c.ssn, c.dob); });
        EXPECT_EQ(listed, std::vector<QString>{c.message});
        const auto stored = this->Stored(key);
        EXPECT_FALSE(stored.getValidated());
        EXPECT_EQ(stored.getDOB(1), c.dob);
        EXPECT_EQ(stored.getCLName(1), c.last);
    }
    // The ends of the range are filed, so they store validated.
    const int key = this->AddEmployee("Ann", "Adams");
    EXPECT_TRUE(this->UpdateAndList(
                        key, [&](auto& frame) { this->TypeCovered(frame, "Kid", "Doe", "", "1905-12-31"); })
                    .empty());
    EXPECT_TRUE(this->Stored(key).getValidated());
}

TYPED_TEST(FilingChecksTest, NamesTheFilingTransliteratesStoreValidatedAsTyped)
{
    using E = TypeParam;
    const int key = this->AddEmployee("Ann", "Adams");
    const auto listed = this->UpdateAndList(key, [this](auto& frame) {
        Type(frame.GeneralPage(), E::kFirstName, QStringLiteral("Jos\u00e9"), true);
        Type(frame.GeneralPage(), kLastNameBox<E>, QStringLiteral("Zo\u00eb-N\u00fa\u00f1ez"), true);
        this->TypeCovered(frame, "Se\u00e1n", "\u00d3 Briain", "123-45-6789", "");
    });
    EXPECT_TRUE(listed.empty());
    const auto stored = this->Stored(key);
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(stored.getName(), "Jos\u00e9");
    EXPECT_EQ(stored.getLName(), "Zo\u00eb-N\u00fa\u00f1ez");
    EXPECT_EQ(stored.getCName(1), "Se\u00e1n");
}

TYPED_TEST(FilingChecksTest, PlacesTakeLettersTheFilingWritesAndNameACharacterItCannot)
{
    using E = TypeParam;
    struct Case {
        const char* province;
        const char* city;
        std::vector<QString> listed;
    };
    // The true cause takes the general message's place, after the field's name.
    const QString note = QStringLiteral("Employee's State: The character \u201C<U+2605>\u201D (character 7 of 7, "
                                        "\u201CQu\u00e9bec[<U+2605>]\u201D) cannot be written on the IRS filing.");
    const std::vector<Case> cases = {
        {"Qu\u00e9bec", "Montr\u00e9al", {}},
        {"Qu\u00e9bec\u2605", "Montr\u00e9al", {note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.province);
        const int key = this->AddEmployee("Ann", "Adams");
        const auto listed = this->UpdateAndList(key, [&](auto& frame) {
            auto& page = frame.GeneralPage();
            lw::ui::testing::Click(page, 2408); // the address is outside the US
            Type(page, kProvinceBox<E>, QString::fromUtf8(c.province), true);
            Type(page, E::kCity, QString::fromUtf8(c.city), true);
            Type(page, kCountryBox<E>, QStringLiteral("Cura\u00e7ao"), true);
            Type(page, E::kZip, "K1A 0B1", true);
        });
        EXPECT_EQ(listed, c.listed);
        const auto stored = this->Stored(key);
        EXPECT_EQ(stored.getValidated(), c.listed.empty());
        EXPECT_EQ(stored.getState(), c.province);
        EXPECT_EQ(stored.getCountry(), "Cura\u00e7ao");
    }
}

// A character that shows nothing inside a typed name is refused as any
// character the filing cannot write is, and the list names it by its code,
// since between the quotes it would show nothing: a zero width space, a
// byte-order mark, a line separator, a no-break space, a filler. (The edit
// box itself drops a line feed typed or pasted.)
TYPED_TEST(FilingChecksTest, ACharacterThatShowsNothingIsNamedByItsCode)
{
    using E = TypeParam;
    const struct {
        const char* character;
        const char* code;
    } cases[] = {
        {"\u200B", "<U+200B>"}, {"\uFEFF", "<U+FEFF>"}, {"\u3164", "<U+3164>"}, {"\u115F", "<U+115F>"},
        {"\uFFA0", "<U+FFA0>"}, {"\u2800", "<U+2800>"}, {"\uE000", "<U+E000>"}, {"\u2028", "<U+2028>"},
        {"\u00A0", "<U+00A0>"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString note = QStringLiteral("The character \u201C%1\u201D (character 3 of 4, \u201CLe[%1]e\u201D) "
                                            "cannot be written on the IRS filing.")
                                 .arg(QString::fromUtf8(c.code));
        const std::string name = std::string("Le") + c.character + "e";
        const int key = this->AddEmployee("Ann", "Adams");
        const auto listed = this->UpdateAndList(
            key,
            [&](auto& frame) {
                Type(frame.GeneralPage(), kLastNameBox<E>, QString::fromStdString(name), true);
                this->TypeCovered(frame, "Kid", name.c_str(), "123-45-6789", "");
            },
            std::exchange(first, false) ? QStringLiteral("hidden-name-character-list") : QString());
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0], "Employee's Last Name: " + note);
        EXPECT_EQ(listed[1], "Employee's Covered Individual Last Name" + QString::number(kFirstLine<E>) + ": " +
                                 note);
        EXPECT_FALSE(this->Stored(key).getValidated());
    }
}

// A dash that reads as a hyphen is filed as one, so a name takes it as it
// takes the hyphen.
TYPED_TEST(FilingChecksTest, ADashThatReadsAsAHyphenIsTakenInAName)
{
    using E = TypeParam;
    const int key = this->AddEmployee("Ann", "Adams");
    const auto listed = this->UpdateAndList(key, [this](auto& frame) {
        Type(frame.GeneralPage(), kLastNameBox<E>, QStringLiteral("Lee\u2010Ray"), true);
        this->TypeCovered(frame, "Kid", "Lee\u2013Ray", "123-45-6789", "");
    });
    EXPECT_TRUE(listed.empty()) << listed.front().toStdString();
    EXPECT_TRUE(this->Stored(key).getValidated());
    EXPECT_EQ(this->Stored(key).getLName(), "Lee\u2010Ray");
}

// Every dash that reads as a hyphen and every look-alike of the apostrophe
// is taken as the hyphen or the apostrophe is; a letter of another script
// that looks like a Latin one, an emoji, a noncharacter, a variation
// selector or an accent on its own is refused and named by its code; a name
// of only a dash is refused as missing, the employee's as a covered
// individual's.
TYPED_TEST(FilingChecksTest, LookAlikesAreTakenAsTheFilingTakesThemOrNamedByTheirCode)
{
    using E = TypeParam;
    const auto cannot = [](const char* code) {
        return QStringLiteral("The character \u201C%1\u201D (character ").arg(QString::fromUtf8(code));
    };
    const struct {
        const char* name;
        QString note; // empty when the name is taken
    } cases[] = {
        {"Lee\u2014Ray", {}},
        {"Lee\uFF0DRay", {}},
        {"O\u2019Neil", {}},
        {"O\u00B4Neil", {}},
        {"O`Neil", {}},
        {"Ka\u02BBai", {}},
        {"\u0410dams", cannot("<U+0410>")},
        {"Lee\U0001F600", cannot("<U+1F600>")},
        {"Le\uFFFEe", cannot("<U+FFFE>")},
        {"Le\uFE0Fe", cannot("<U+FE0F>")},
        {"\u0301Lee", cannot("<U+0301>")},
        {"\u2013", QStringLiteral("\u201C\u2013\u201D holds no letter: a name of only dashes or other "
                                  "punctuation is missing.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int key = this->AddEmployee("Ann", "Adams");
        const auto listed = this->UpdateAndList(key, [&](auto& frame) {
            // Pasted, as an emoji comes whole from the keyboard's own window.
            const auto paste = [&c](lw::ui::Dialog& page, int id) {
                auto* line = qobject_cast<QLineEdit*>(page.Control(id));
                ASSERT_NE(line, nullptr);
                line->setFocus(Qt::MouseFocusReason);
                line->selectAll();
                line->insert(QString::fromUtf8(c.name));
            };
            paste(frame.GeneralPage(), kLastNameBox<E>);
            this->TypeCovered(frame, "Kid", "Doe", "123-45-6789", "");
            paste(frame.CoveredPage(), E::FirstCoveredRow().lastName);
        });
        if (c.note.isEmpty()) {
            EXPECT_TRUE(listed.empty()) << listed.front().toStdString();
            EXPECT_TRUE(this->Stored(key).getValidated());
            EXPECT_EQ(this->Stored(key).getLName(), c.name);
            continue;
        }
        ASSERT_EQ(listed.size(), 2u) << lw::ShownText(this->Stored(key).getLName()) << " stored";
        EXPECT_TRUE(listed[0].startsWith("Employee's Last Name: " + c.note)) << listed[0].toStdString();
        EXPECT_TRUE(listed[1].startsWith("Employee's Covered Individual Last Name" +
                                         QString::number(kFirstLine<E>) + ": " + c.note))
            << listed[1].toStdString();
        EXPECT_FALSE(this->Stored(key).getValidated());
    }
}

TYPED_TEST(FilingChecksTest, ACharacterTheFilingCannotWriteIsNamedInTheListAndInTheStop)
{
    using E = TypeParam;
    const QString note = QStringLiteral("The character \u201C<U+674E>\u201D (character 3 of 3, \u201CLi[<U+674E>]\u201D) "
                                        "cannot be written on the IRS filing.");
    const int key = this->AddEmployee("Ann", "Adams");
    const auto listed = this->UpdateAndList(
        key,
        [this](auto& frame) {
            Type(frame.GeneralPage(), kLastNameBox<E>, QStringLiteral("Li\u674E"), true);
            this->TypeCovered(frame, "Kid", "Doe\u674E", "123-45-6789", "");
        },
        "unwritable-name-character-list");
    // The true cause first, labelled with its field: not "Must be between 1
    // and 17 characters" for a name of three.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], "Employee's Last Name: " + note);
    EXPECT_EQ(listed[1], "Employee's Covered Individual Last Name" + QString::number(kFirstLine<E>) + ": " +
                             QStringLiteral("The character \u201C<U+674E>\u201D (character 4 of 4, "
                                            "\u201CDoe[<U+674E>]\u201D) cannot be written on the IRS filing."));

    this->OpenForUpdate(key);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        run.Select(E::kTabs, 1);
        Type(frame.GeneralPage(), E::kFirstName, QStringLiteral("\u674E"), true);
        run.Click(E::kUpdate);
        frame.EndDialog(E::kResult);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kErrorText), QString::fromUtf8(E::kNameMessage) + "\n\n           " +
                                            QStringLiteral("The character \u201C<U+674E>\u201D (character 1 of 1, "
                                                           "\u201C[<U+674E>]\u201D) cannot be written on the IRS "
                                                           "filing."));
        run.Window().grab().save(this->EditorPng("unwritable-name-character"));
        run.Click(lw::ui::IDOK);
    });
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
}

class GenFilingChecksTest : public FilingChecksTest<GenEditor> {
protected:
    // A stored recipient known by a date of birth instead of an SSN.
    int StoreWithDateOfBirth()
    {
        RecipientGENInfo recipient = ValidEmployee("Ann", "Adams");
        recipient.setSSN("");
        recipient.setDOB("1980-04-01");
        return Store(recipient);
    }
};

TEST_F(GenFilingChecksTest, AResponsibleIndividualsDateOfBirthOutsideTheRangeIsListed)
{
    const int key = StoreWithDateOfBirth();
    const auto listed = UpdateAndList(key, [](RecipientGENFrame& frame) {
        Type(frame.GeneralPage(), kGenDateOfBirth, "2099-01-01", true);
    });
    EXPECT_EQ(listed, std::vector<QString>{QStringLiteral("Employee's Date of Birth: ") + kRange});
    EXPECT_FALSE(Stored(key).getValidated());
    // A text that is no date keeps the format message.
    const auto malformed = UpdateAndList(key, [](RecipientGENFrame& frame) {
        Type(frame.GeneralPage(), kGenDateOfBirth, "01-01-1980", true);
    });
    EXPECT_EQ(malformed, std::vector<QString>{
                             "Employee\u2019s Date of Birth: Invalid format. Format must be (YYYY-MM-DD)."});
}

// The Instructions page asks for dates as YYYY/MM/DD: taken and kept as YYYY-MM-DD.
TEST_F(GenFilingChecksTest, DatesTypedWithSlashesAreTakenAndStoredWithDashes)
{
    const int key = StoreWithDateOfBirth();
    const auto listed = UpdateAndList(key, [](RecipientGENFrame& frame) {
        Type(frame.GeneralPage(), kGenDateOfBirth, "1980/04/02", true);
        TypeCovered(frame, "Kid", "Adams", "", "2015/05/05");
    });
    EXPECT_TRUE(listed.empty());
    const RecipientGENInfo stored = Stored(key);
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(stored.getDOB(), "1980-04-02");
    EXPECT_EQ(stored.getDOB(1), "2015-05-05");
}

// The issuer lines take no typing and look it: the window's background, not a box's.
TEST_F(GenFilingChecksTest, IssuerLinesLookReadOnly)
{
    OnTab(AddEmployee("Ann", "Adams"), 1, [](RecipientGENFrame& frame) {
        RecipientGENGenTab& page = frame.GeneralPage();
        const QPalette typed = page.Control(kGenCity)->palette();
        for (const GenIssuerBox& box : kGenIssuerBoxes) {
            if (box.id == kGenIssuerStateList) {
                continue;
            }
            SCOPED_TRACE(box.label);
            const QPalette shown = page.Control(box.id)->palette();
            EXPECT_EQ(shown.color(QPalette::Base), shown.color(QPalette::Window));
            EXPECT_NE(shown.color(QPalette::Base), typed.color(QPalette::Base));
        }
        frame.Window()->grab().save(EditorPng("general-issuer-read-only"));
    });
}

} // namespace
} // namespace lw::test
