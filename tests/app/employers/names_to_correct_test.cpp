// The employer's own name in both employer editors when the filing cannot
// take it as stored: the box opens and takes the correction whole, whatever
// its length; and a business name kept as the filing writes it, without a
// "?" ending a word, leaves the employer validated.
#include "app/common/error_dialog.h"
#include "app/common/name_characters.h"
#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_gen_frame.h"
#include "employer_editor_fixture.h"
#include "platform/ui/modal_run.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QToolTip>

namespace lw::test {
namespace {

using lw::ui::testing::PressKey;
using lw::ui::testing::Type;

// What a step does on the editor's General page (the 1094-B editor itself)
// before Update Employer is pressed.
using EditStep = std::function<void(lw::ui::Dialog& page, int nameBox)>;

class NamesToCorrectTest : public EmployerEditorTest {
protected:
    void SetUp() override
    {
        EmployerEditorTest::SetUp();
        genKey_ = AddGen(ValidGen());
    }

    // Stores the name as an import or an earlier version did, the employer
    // not validated.
    void StoreName(bool ale, const std::string& name)
    {
        if (ale) {
            CompanyALEInfo employer = StoredAle();
            employer.setName(name);
            employer.setValidated(false);
            StoreAle(employer);
        } else {
            CompanyGENInfo filer = StoredGen(genKey_);
            filer.setName(name);
            filer.setValidated(false);
            EXPECT_EQ(genFacade_.UpdateCompanyInfo(filer), 1);
        }
    }
    std::string StoredName(bool ale) { return ale ? StoredAle().getName() : StoredGen(genKey_).getName(); }
    bool StoredValidated(bool ale)
    {
        return ale ? StoredAle().getValidated() : StoredGen(genKey_).getValidated();
    }

    // Opens the family's editor, runs `edit`, presses Update Employer and
    // leaves the editor; `list`, when given, is the step of the error list
    // that the save shows.
    void EditAndUpdate(bool ale, const EditStep& edit, const ModalScript::Step& list = {})
    {
        currentCompanyPK = ale ? aleKey_ : genKey_;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            lw::ui::Dialog* page = run.Target();
            if (ale) {
                run.Select(kAleEmployerTabs, 1);
                page = &AleFrameOf(run).GeneralPage();
            }
            edit(*page, ale ? kAleName : kGenName);
            EXPECT_TRUE(run.Click(ale ? kAleUpdateEmployer : kGenUpdateEmployer));
            if (run.Window().isVisible()) {
                run.Target()->EndDialog(ale ? kAleEmployerEditorResult : kGenEmployerEditorResult);
            }
        });
        if (list) {
            script.Then(list);
        }
        RunEditor(ale, script);
    }

    // Opens the family's employer editor, which the script then works.
    static void RunEditor(bool ale, const ModalScript& script)
    {
        if (ale) {
            CompanyALEFrame frame;
            frame.DoModal();
        } else {
            CompanyGENFrame frame;
            frame.DoModal();
        }
        for (const std::string& problem : script.Problems()) {
            ADD_FAILURE() << problem;
        }
    }

    int genKey_ = -1;
};

constexpr bool kFamilies[] = {false, true}; // the 1094-B editor, the 1094-C editor

const char* FamilyName(bool ale)
{
    return ale ? "Form 1094-C" : "Form 1094-B";
}

// A name of `length` characters: `first` and then the letters of a business
// name, never ending in a blank (the 1094-B editor keeps no trailing blank).
std::string NameOf(const std::string& first, std::size_t length)
{
    std::string rest = "ngel Roofing and Supply Company Inc";
    while (rest.size() < length - 1) {
        rest += rest.size() % 9 == 0 ? " Supply" : "x";
    }
    rest.resize(length - 1);
    if (rest.back() == ' ') {
        rest.back() = 'x';
    }
    return first + rest;
}

// Home, Delete and a capital "A": the first character mended in place.
void MendFirstCharacter(lw::ui::Dialog& page, int box)
{
    page.SetFocus(box);
    PressKey(page, Qt::Key_Home);
    PressKey(page, Qt::Key_Delete);
    PressKey(page, Qt::ShiftModifier | Qt::Key_A);
}

// Pastes the text over the whole box, as Ctrl+V over a selection does; the
// box keeps it whole and says how long it is as filed.
void PasteOver(lw::ui::Dialog& page, int box, const QString& text, int most)
{
    QApplication::clipboard()->setText(text);
    page.SetFocus(box);
    page.ControlAs<QLineEdit>(box)->selectAll();
    ASSERT_TRUE(lw::ui::Dialog::EditFocused(lw::ui::EditAction::Paste));
    EXPECT_EQ(page.GetText(box), text);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("This box takes at most %1 characters as filed; it holds %2.")
                                    .arg(most)
                                    .arg(text.size()));
}

// The error list of a name pasted past 80: one line, its length as filed;
// Continue Anyway keeps it.
void ListedWithItsLength(ModalRun& run)
{
    ASSERT_EQ(validationMessages.size(), 1u);
    EXPECT_TRUE(validationMessages[0].contains(QStringLiteral("80 characters: it takes at most 75")))
        << validationMessages[0].toStdString();
    run.Click(kContinueAnyway);
}

// A stored name of 31 to 76 characters the filing cannot take (a lost
// letter, a character the file cannot hold, or more than its 75) opens the
// name box, which takes the mend in place, and the name is saved whole and
// validated; one it takes keeps the box shut and is saved as it stands.
TEST_F(NamesToCorrectTest, AStoredNameOfAnyLengthIsMendedInPlaceAndSavedWhole)
{
    struct Fault {
        const char* what;
        const char* first; // the name's first character
    };
    const Fault faults[] = {
        {"a lost letter", "?"}, {"a character the file cannot hold", "\u0410"}, {"neither", "A"}};
    for (const bool ale : kFamilies) {
        for (const Fault& fault : faults) {
            for (const std::size_t length : {30u, 31u, 36u, 40u, 75u, 76u}) {
                SCOPED_TRACE(std::string(FamilyName(ale)) + ", " + fault.what + ", " +
                             std::to_string(length));
                const std::string stored = NameOf(fault.first, length);
                const bool open = std::string(fault.first) != "A" || length > 75;
                std::string mended = open ? NameOf("A", length) : stored;
                if (length > 75) {
                    mended.pop_back();
                }
                StoreName(ale, stored);
                EditAndUpdate(ale, [&](lw::ui::Dialog& page, int box) {
                    EXPECT_EQ(page.IsEnabled(box), open);
                    if (!open) {
                        Type(page, ale ? kAleCity : kGenCity, "Kettering", true);
                        return;
                    }
                    MendFirstCharacter(page, box);
                    if (length > 75) {
                        PressKey(page, Qt::Key_End);
                        PressKey(page, Qt::Key_Backspace);
                    }
                    EXPECT_EQ(page.GetText(box).toStdString(), mended);
                });
                EXPECT_EQ(StoredName(ale), mended);
                EXPECT_TRUE(StoredValidated(ale));
            }
        }
    }
}

// The issue's own name: "?ngel Roofing and Supply Company Inc", 36
// characters, mended with Home, Delete and "A" and saved whole.
TEST_F(NamesToCorrectTest, TheAngelRoofingNameIsMendedInPlace)
{
    for (const bool ale : kFamilies) {
        SCOPED_TRACE(FamilyName(ale));
        StoreName(ale, "?ngel Roofing and Supply Company Inc");
        EditAndUpdate(ale, [](lw::ui::Dialog& page, int box) { MendFirstCharacter(page, box); });
        EXPECT_EQ(StoredName(ale), "Angel Roofing and Supply Company Inc");
        EXPECT_TRUE(StoredValidated(ale));
    }
}

// The name box opened for a correction shows as a failed box does, red,
// and says why on its tip, before any check has run (the employer stored
// validated by an earlier version, nothing marked red); once mended and
// saved, it opens black and shut, without a tip.
TEST_F(NamesToCorrectTest, ANameBoxOpenedForACorrectionIsRedAndSaysWhy)
{
    for (const bool ale : kFamilies) {
        SCOPED_TRACE(FamilyName(ale));
        StoreName(ale, "?ngel Roofing and Supply Company Inc");
        if (ale) {
            CompanyALEInfo employer = StoredAle();
            employer.setValidated(true);
            StoreAle(employer);
        } else {
            CompanyGENInfo filer = StoredGen(genKey_);
            filer.setValidated(true);
            EXPECT_EQ(genFacade_.UpdateCompanyInfo(filer), 1);
        }
        EditAndUpdate(ale, [](lw::ui::Dialog& page, int box) {
            EXPECT_TRUE(page.IsEnabled(box));
            EXPECT_TRUE(LooksFailed(page, box));
            const QString tip = page.Control(box)->toolTip();
            EXPECT_TRUE(
                tip.contains(FiledBusinessNameNote(QStringLiteral("?ngel Roofing and Supply Company Inc"))))
                << tip.toStdString();
            EXPECT_TRUE(tip.endsWith(QStringLiteral("Correct the name here."))) << tip.toStdString();
            MendFirstCharacter(page, box);
        });
        EXPECT_EQ(StoredName(ale), "Angel Roofing and Supply Company Inc");
        EditAndUpdate(ale, [](lw::ui::Dialog& page, int box) {
            EXPECT_FALSE(page.IsEnabled(box));
            EXPECT_FALSE(LooksFailed(page, box));
            EXPECT_TRUE(page.Control(box)->toolTip().isEmpty());
            Type(page, box == kAleName ? kAleCity : kGenCity, "Kettering", true);
        });
    }
}

// A name typed over a stored 76-character one is taken whole, not cut to
// the 30 characters of a new employer's name; a paste past what the filing
// takes is kept whole too, said at once, and listed at Update with its
// length, so nothing cut is ever stored.
TEST_F(NamesToCorrectTest, ANameTypedOrPastedOverALongOneIsNeverCut)
{
    const std::string longName = NameOf("A", 76);
    const QString typed = QStringLiteral("Northern Valley Cedar Pine Supply Company 1"); // 43
    ASSERT_EQ(typed.size(), 43);
    const QString pasted = QString::fromStdString(NameOf("P", 80));
    for (const bool ale : kFamilies) {
        SCOPED_TRACE(FamilyName(ale));
        StoreName(ale, longName);
        EditAndUpdate(ale, [&](lw::ui::Dialog& page, int box) {
            ASSERT_TRUE(page.IsEnabled(box));
            Type(page, box, typed, true);
        });
        EXPECT_EQ(QString::fromStdString(StoredName(ale)), typed);
        EXPECT_TRUE(StoredValidated(ale));

        StoreName(ale, longName);
        EditAndUpdate(
            ale, [&](lw::ui::Dialog& page, int box) { PasteOver(page, box, pasted, 76); },
            ListedWithItsLength);
        EXPECT_EQ(QString::fromStdString(StoredName(ale)), pasted);
        EXPECT_FALSE(StoredValidated(ale));
    }
}

// A business name kept with Continue Anyway as the filing writes it,
// without a "?" ending a word, is no error: the employer stays validated, in
// every box the clerk can change, and the list that shows it is captioned
// as the note it is. A name the filing cannot take still clears the flag,
// under the error list's caption.
TEST_F(NamesToCorrectTest, ANameKeptAsFiledLeavesTheEmployerValidated)
{
    struct Case {
        const char* box;
        bool ale;
        int id;
        const char* name;
        bool validated;
        const char* line;
    };
    const Case cases[] = {
        {"issuer", false, kGenIssuerName, "Why Not? Grill", true,
         "Issuer's Name: Will be filed as \u201CWhy Not Grill\u201D: the IRS filing leaves out a "
         "\u201C?\u201D that "
         "ends a word. Type the name as it is to be filed, or keep it with Continue Anyway."},
        {"entity", true, kAleEntityName, "Why Not? Grill", true,
         "Name of Designated Government Entity: Will be filed as \u201CWhy Not Grill\u201D: the IRS filing "
         "leaves out a \u201C?\u201D that ends a word. Type the name as it is to be filed, or keep it with "
         "Continue Anyway."},
        {"member", true, kAleGroupTable[0].name, "Got Junk?", true,
         "Aggregated ALE Name36: Will be filed as \u201CGot Junk\u201D: the IRS filing leaves out a "
         "\u201C?\u201D "
         "that ends a word. Type the name as it is to be filed, or keep it with Continue Anyway."},
        {"issuer, a lost letter", false, kGenIssuerName, "Golden Dragon ??", false, nullptr},
        {"member, a lost letter", true, kAleGroupTable[0].name, "Nguy?n Farms", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        currentCompanyPK = c.ale ? aleKey_ : genKey_;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            lw::ui::Dialog* page = run.Target();
            if (c.ale) {
                const bool member = c.id == kAleGroupTable[0].name;
                run.Select(kAleEmployerTabs, member ? 3 : 1);
                page = member ? static_cast<lw::ui::Dialog*>(&AleFrameOf(run).AggregatedPage())
                              : &AleFrameOf(run).GeneralPage();
            }
            Type(*page, c.id, QString::fromUtf8(c.name), true);
            run.Click(c.ale ? kAleUpdateEmployer : kGenUpdateEmployer);
        });
        script.Then([&](ModalRun& run) {
            ASSERT_EQ(validationMessages.size(), 1u);
            if (c.line != nullptr) {
                EXPECT_EQ(validationMessages[0], QString::fromUtf8(c.line));
            }
            EXPECT_EQ(run.Caption(), c.validated ? kNamesFiledAsCaption : "Error");
            EXPECT_EQ(run.Text(kErrorListHeading), c.validated ? kNamesFiledAsLead : kGeneralErrorsHeading);
            run.Click(kContinueAnyway);
        });
        RunEditor(c.ale, script);
        EXPECT_EQ(StoredValidated(c.ale), c.validated);
        // Each case starts from the valid employer.
        StoreAle([this] {
            CompanyALEInfo e = ValidAle();
            e.setPK(aleKey_);
            const CompanyALEInfo stored = StoredAle();
            e.setMonthlyPK(stored.getMonthlyPK());
            e.setAGGPK(stored.getAGGPK());
            e.setType(stored.getType());
            return e;
        }());
        CompanyGENInfo filer = ValidGen();
        const CompanyGENInfo stored = StoredGen(genKey_);
        filer.setPK(genKey_);
        filer.setIssuerPK(stored.getIssuerPK());
        filer.setType(stored.getType());
        EXPECT_EQ(genFacade_.UpdateCompanyInfo(filer), 1);
    }
}

// An employer's own name stored with a "?" ending a word ("Caf? Bistro",
// its "?" a lost "\u00E9") opens the name box for the letter, and Update lists
// the name as it will be filed; kept, the employer stays validated.
TEST_F(NamesToCorrectTest, AStoredNameFiledWithoutItsQuestionMarkIsShownAndOpen)
{
    for (const bool ale : kFamilies) {
        SCOPED_TRACE(FamilyName(ale));
        StoreName(ale, "Caf? Bistro");
        EditAndUpdate(
            ale,
            [ale](lw::ui::Dialog& page, int box) {
                EXPECT_TRUE(page.IsEnabled(box));
                Type(page, ale ? kAleCity : kGenCity, "Kettering", true);
            },
            [](ModalRun& run) {
                ASSERT_EQ(validationMessages.size(), 1u);
                EXPECT_TRUE(
                    validationMessages[0].contains(QStringLiteral("Will be filed as \u201CCaf Bistro\u201D")))
                    << validationMessages[0].toStdString();
                run.Click(kContinueAnyway);
            });
        EXPECT_EQ(StoredName(ale), "Caf? Bistro");
        EXPECT_TRUE(StoredValidated(ale));
        EditAndUpdate(ale, [](lw::ui::Dialog& page, int box) {
            Type(page, box, QStringLiteral("Caf\u00E9 Bistro"), true);
        });
        EXPECT_EQ(StoredName(ale), "Caf\u00E9 Bistro");
        EXPECT_TRUE(StoredValidated(ale));
    }
}

// The other business-name boxes the clerk can change.
enum class OtherName { Issuer, Entity, Member };

struct OtherBox {
    const char* what;
    OtherName which;
    bool ale;
    int tab; // of the 1094-C editor
    int id;
};

const OtherBox kOtherBoxes[] = {
    {"issuer", OtherName::Issuer, false, 0, kGenIssuerName},
    {"entity", OtherName::Entity, true, 1, kAleEntityName},
    {"member", OtherName::Member, true, 3, kAleGroupTable[0].name},
};

class OtherNameBoxesTest : public NamesToCorrectTest {
protected:
    void StoreOther(OtherName which, const std::string& name)
    {
        if (which == OtherName::Issuer) {
            CompanyGENInfo filer = StoredGen(genKey_);
            filer.setIssuerName(name);
            EXPECT_EQ(genFacade_.UpdateCompanyInfo(filer), 1);
            return;
        }
        CompanyALEInfo employer = StoredAle();
        which == OtherName::Entity ? employer.setDesignName(name) : employer.setName(1, name);
        StoreAle(employer);
    }
    std::string StoredOther(OtherName which)
    {
        switch (which) {
        case OtherName::Issuer:
            return StoredGen(genKey_).getIssuerName();
        case OtherName::Entity:
            return StoredAle().getDesignName();
        case OtherName::Member:
            break;
        }
        return StoredAle().getName(1);
    }

    // Opens the box's editor on its page, runs `edit` there and presses
    // Update Employer; `list`, when given, plays the error list.
    static void EditBox(const OtherBox& box, const std::function<void(lw::ui::Dialog& page)>& edit,
                        const ModalScript::Step& list = {})
    {
        bool edited = false;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            lw::ui::Dialog* page = run.Target();
            if (box.ale) {
                run.Select(kAleEmployerTabs, box.tab);
                page = box.which == OtherName::Member
                           ? static_cast<lw::ui::Dialog*>(&AleFrameOf(run).AggregatedPage())
                           : &AleFrameOf(run).GeneralPage();
            }
            edit(*page);
            edited = true;
            EXPECT_TRUE(run.Click(box.ale ? kAleUpdateEmployer : kGenUpdateEmployer));
            if (run.Window().isVisible()) {
                run.Target()->EndDialog(box.ale ? kAleEmployerEditorResult : kGenEmployerEditorResult);
            }
        });
        if (list) {
            script.Then(list);
        }
        RunEditor(box.ale, script);
        EXPECT_TRUE(edited);
    }
};

// The government entity's, a group member's and the issuer's names take what
// the filing takes of a business name, 75 characters as filed, as the
// employer's own does: a stored name of 30 to 76 characters (a lost letter,
// a character the file cannot hold, or neither) is mended in place with
// Home, Delete and "A" and saved whole, never cut at the 30 of the paper
// form's box.
TEST_F(OtherNameBoxesTest, AStoredNameOfAnyLengthIsMendedInPlaceAndSavedWhole)
{
    const char* const firsts[] = {"?", "\u0410", "A"};
    for (const OtherBox& box : kOtherBoxes) {
        currentCompanyPK = box.ale ? aleKey_ : genKey_;
        for (const char* first : firsts) {
            for (const std::size_t length : {30u, 31u, 36u, 40u, 75u, 76u}) {
                SCOPED_TRACE(std::string(box.what) + ", \"" + first + "\", " + std::to_string(length));
                StoreOther(box.which, NameOf(first, length));
                std::string mended = NameOf("A", length);
                if (length > 75) {
                    mended.pop_back();
                }
                EditBox(box, [&](lw::ui::Dialog& page) {
                    MendFirstCharacter(page, box.id);
                    if (length > 75) {
                        PressKey(page, Qt::Key_End);
                        PressKey(page, Qt::Key_Backspace);
                    }
                    EXPECT_EQ(page.GetText(box.id).toStdString(), mended);
                });
                EXPECT_EQ(StoredOther(box.which), mended);
                EXPECT_TRUE(StoredValidated(box.ale));
            }
        }
    }
}

// A name of 31 to 75 characters typed or pasted is saved whole and
// validated; one pasted past the filing's 75 is kept whole, said at once,
// listed at Update with its length as filed and stored whole only with
// Continue Anyway. "Northern Plains Mutual Health Insurance Co" is 42.
TEST_F(OtherNameBoxesTest, ANameTypedOrPastedIsNeverCut)
{
    const QString insurer = QStringLiteral("Northern Plains Mutual Health Insurance Co");
    const QString longest = QString::fromStdString(NameOf("L", 75));
    const QString pasted = QString::fromStdString(NameOf("P", 80));
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    lw::ui::SetScreenRoom(QSize(1024, 768));
    for (const OtherBox& box : kOtherBoxes) {
        SCOPED_TRACE(box.what);
        currentCompanyPK = box.ale ? aleKey_ : genKey_;
        for (const QString& typed : {insurer, longest}) {
            EditBox(box, [&](lw::ui::Dialog& page) {
                Type(page, box.id, typed, true);
                if (typed == longest) {
                    // A picture of the page at 1024 by 768 with the name of 75 in its box.
                    page.ControlAs<QLineEdit>(box.id)->setCursorPosition(0);
                    EXPECT_TRUE(lw::ui::SaveWindowImage(
                        *page.Window()->window(),
                        EmployerPng(QStringLiteral("name-of-75-") + QString::fromUtf8(box.what))
                            .toUtf8()
                            .constData()));
                }
            });
            EXPECT_EQ(QString::fromStdString(StoredOther(box.which)), typed);
            EXPECT_TRUE(StoredValidated(box.ale));
        }
        EditBox(
            box, [&](lw::ui::Dialog& page) { PasteOver(page, box.id, pasted, 75); }, ListedWithItsLength);
        EXPECT_EQ(QString::fromStdString(StoredOther(box.which)), pasted);
        EXPECT_FALSE(StoredValidated(box.ale));
        StoreOther(box.which, "Acme Supply Cooperative"); // the next box starts from a valid employer
    }
}

} // namespace
} // namespace lw::test
