// Both employee editors on a common laptop screen: the window fits 1366x768,
// the buttons stay in view and the pages scroll inside the tab control.
#include "app/common/box_geometry.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_ale_instructions.h"
#include "app/employees/recipient_gen_gen_tab.h"
#include "app/employees/recipient_gen_instructions.h"
#include "employee_editor_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace lw::test {
namespace {

// The box stands inside the frame titled `title`, under its title and the
// frame's top line, which runs through the title.
void ExpectUnderFrameTitle(const QScrollArea& area, const QString& title, const QWidget* box)
{
    const QGroupBox* frame = nullptr;
    for (const QGroupBox* group : area.widget()->findChildren<const QGroupBox*>()) {
        if (group->title() == title) {
            frame = group;
        }
    }
    ASSERT_NE(frame, nullptr) << title.toStdString();
    const QRect place = PlaceIn(area, frame);
    const QRect inside = PlaceIn(area, box);
    EXPECT_TRUE(place.contains(inside)) << title.toStdString();
    EXPECT_GE(inside.top(), place.top() + frame->fontMetrics().height()) << title.toStdString();
}

template <class Editor> class ScreenFitTest : public EmployeeEditorTest<Editor> {
protected:
    void TearDown() override
    {
        lw::ui::SetScreenRoom(QSize());
        EmployeeEditorTest<Editor>::TearDown();
    }
};

using Editors = ::testing::Types<AleEditor, GenEditor>;
TYPED_TEST_SUITE(ScreenFitTest, Editors);

TYPED_TEST(ScreenFitTest, TheEditorFitsALaptopScreenWithItsButtonsInView)
{
    using E = TypeParam;
    // 1366x768 less a panel of 28 pixels.
    const QSize screen(1366, 740);
    lw::ui::SetScreenRoom(screen);
    const int key = this->AddEmployee("Ann", "Adams");
    for (const int tab : {1, 2}) {
        this->OnTab(key, tab, [&](typename E::Frame& frame) {
            const QSize window = frame.Window()->size();
            EXPECT_LE(window.width() + lw::ui::Dialog::kFrameWidth, screen.width());
            EXPECT_LE(window.height() + lw::ui::Dialog::kFrameHeight, screen.height());
            const QRect client(QPoint(0, 0), frame.ClientSize());
            for (const int id : {E::kAdd, E::kUpdate, E::kPrevious, E::kNext, int(lw::ui::IDCANCEL)}) {
                EXPECT_TRUE(client.contains(frame.ControlRect(id))) << id;
            }
            const QRect tabs = frame.ControlRect(E::kTabs);
            EXPECT_TRUE(client.contains(tabs));
            for (const int id : {E::kAdd, E::kUpdate, E::kPrevious, E::kNext}) {
                EXPECT_FALSE(frame.ControlRect(id).intersects(tabs)) << id;
            }
            // The page's scroll bars appear once the layout events ran.
            QApplication::processEvents();
            if (E::kEntryType == 2) {
                // The Form 1095-C pages need no sideways scrolling: line 17's December box fits.
                auto* area = qobject_cast<QScrollArea*>(frame.CurrentPage()->Window());
                ASSERT_NE(area, nullptr);
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                    << "tab " << tab << ": " << area->widget()->width() << " in "
                    << area->viewport()->width();
            }
            frame.Window()->grab().save(this->EditorPng(QStringLiteral("screen-1366x768-tab%1").arg(tab)));
        });
    }
}

// A window the user makes smaller, or larger again, keeps every button in view
// and lets the pages scroll to their far side: the months July to December and
// the last column of the covered individuals.
TYPED_TEST(ScreenFitTest, AResizedWindowKeepsItsButtonsAndScrollsItsPages)
{
    using E = TypeParam;
    lw::ui::SetScreenRoom(QSize(1366, 740));
    const int key = this->AddEmployee("Ann", "Adams");
    this->OnTab(key, 1, [&](typename E::Frame& frame) {
        for (const int width : {1024, 800, 1366}) {
            SCOPED_TRACE(width);
            // The outer window as the window manager sizes it, less its frame.
            frame.Window()->resize(width - lw::ui::Dialog::kFrameWidth, 740 - lw::ui::Dialog::kFrameHeight);
            QApplication::processEvents();
            const QSize client = frame.ClientSize();
            EXPECT_EQ(frame.Window()->width(), width - lw::ui::Dialog::kFrameWidth);
            const QRect inView(QPoint(0, 0), client);
            const QRect tabs = frame.ControlRect(E::kTabs);
            EXPECT_TRUE(inView.contains(tabs));
            for (const int id : {E::kAdd, E::kUpdate, E::kPrevious, E::kNext, int(lw::ui::IDCANCEL)}) {
                EXPECT_TRUE(inView.contains(frame.ControlRect(id))) << id;
                EXPECT_FALSE(frame.ControlRect(id).intersects(tabs)) << id;
            }
            for (const int tab : {1, 2}) {
                lw::ui::testing::Select(frame, E::kTabs, tab);
                QApplication::processEvents();
                auto* area = qobject_cast<QScrollArea*>(frame.CurrentPage()->Window());
                ASSERT_NE(area, nullptr);
                EXPECT_TRUE(QRect(QPoint(0, 0), frame.Control(E::kTabs)->size()).contains(area->geometry()));
                const bool wider = area->widget()->width() > area->viewport()->width();
                EXPECT_EQ(area->horizontalScrollBar()->isVisible(), wider) << "tab " << tab;
                if (width < 1366) {
                    // Both General pages set their right column under their
                    // left instead; the Form 1095-C months scroll in a pane.
                    EXPECT_EQ(wider, tab != 1) << "tab " << tab;
                }
                // Scrolled to its end, the page shows its right edge.
                area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
                EXPECT_EQ(area->widget()->x() + area->widget()->width(), area->viewport()->width());
                area->horizontalScrollBar()->setValue(0);
                if (width == 800) {
                    frame.Window()->grab().save(
                        this->EditorPng(QStringLiteral("resized-800x740-tab%1").arg(tab)));
                }
            }
        }
    });
}

template <class Editor> struct InstructionsPage;
template <> struct InstructionsPage<AleEditor> {
    static constexpr int kText = kAleInstructionsText;
    static constexpr int kLink = kAleInstructionsLink;
};
template <> struct InstructionsPage<GenEditor> {
    static constexpr int kText = kGenInstructionsText;
    static constexpr int kLink = kGenInstructionsLink;
};

// The Instructions page on a laptop and on a 1024 by 768 screen: its text
// wraps to the page, whole, and the link under it shows, without a sideways
// scroll bar.
TYPED_TEST(ScreenFitTest, TheInstructionsFitThePageWidth)
{
    using E = TypeParam;
    using Page = InstructionsPage<E>;
    const int key = this->AddEmployee("Ann", "Adams");
    for (const QSize screen : {QSize(1366, 740), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        lw::ui::SetScreenRoom(screen);
        this->OnTab(key, 0, [&](typename E::Frame& frame) {
            QApplication::processEvents();
            lw::ui::Dialog& page = *frame.CurrentPage();
            auto* area = qobject_cast<QScrollArea*>(page.Window());
            ASSERT_NE(area, nullptr);
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                << area->widget()->width() << " in " << area->viewport()->width();
            const auto* text = page.ControlAs<QLabel>(Page::kText);
            ASSERT_NE(text, nullptr);
            const QRect seen(0, 0, area->viewport()->width(), area->widget()->height());
            for (const int id : {Page::kText, Page::kLink}) {
                EXPECT_TRUE(seen.contains(PlaceIn(*area, page.Control(id)))) << id;
            }
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
            EXPECT_LT(PlaceIn(*area, text).bottom(), PlaceIn(*area, page.Control(Page::kLink)).top());
            frame.Window()->grab().save(this->EditorPng(
                QStringLiteral("instructions-%1x%2").arg(screen.width()).arg(screen.height())));
        });
    }
}

// The 18 covered individuals of a Form 1095-C employee are all on the page,
// which scrolls to the last of them.
class AleScreenFitTest : public ScreenFitTest<AleEditor> {};

TEST_F(AleScreenFitTest, TheCoveredPageShowsEighteenRowsAndScrollsToTheLast)
{
    lw::ui::SetScreenRoom(QSize(1366, 768));
    RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
    employee.setCName18("Last");
    employee.setCLName18("Row");
    employee.setSSN18("123-45-6789");
    employee.setValidated(true);
    const int key = Store(employee);
    OnTab(key, 2, [](RecipientALEFrame& frame) {
        RecipientALECovTab& page = frame.CoveredPage();
        EXPECT_EQ(page.GetText(kAleCoveredRowIds[17].firstName), "Last");
        auto* area = qobject_cast<QScrollArea*>(page.Window());
        ASSERT_NE(area, nullptr);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        QApplication::processEvents();
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()); // December and the line numbers fit
        EXPECT_TRUE(QRect(QPoint(0, 0), frame.Control(kAleTabs)->size()).contains(area->geometry()))
            << area->geometry().x() << "," << area->geometry().y() << " " << area->width() << "x"
            << area->height() << " in " << frame.Control(kAleTabs)->width() << "x"
            << frame.Control(kAleTabs)->height();
        area->ensureWidgetVisible(page.Control(kAleCoveredRowIds[17].firstName));
        EXPECT_TRUE(page.Control(kAleCoveredRowIds[17].firstName)->visibleRegion().isEmpty() == false);
        // Scrolled to line 35, the column headings are still at the top of the view.
        const int scrolled = area->verticalScrollBar()->value();
        EXPECT_GT(scrolled, 0);
        int headings = 0;
        for (const QLabel* label : page.Window()->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Dec") || label->text() == QStringLiteral("First Name")) {
                ++headings;
                EXPECT_GE(label->y() - scrolled, 0) << label->text().toStdString();
                EXPECT_FALSE(label->visibleRegion().isEmpty()) << label->text().toStdString();
            }
        }
        EXPECT_EQ(headings, 2);
        frame.Window()->grab().save(EditorPng("screen-1366x768-covered-line35"));
    });
}

// On a screen 1024 by 768 the Form 1095-B General Information page sets the
// employer's and the issuer's blocks under the responsible individual's:
// every box, long values and all, is seen beside its label without scrolling
// sideways.
class GenScreenFitTest : public ScreenFitTest<GenEditor> {};

TEST_F(GenScreenFitTest, EveryGeneralBoxIsSeenBesideItsLabelOnA1024By768Screen)
{
    lw::ui::SetScreenRoom(QSize(1024, 768));
    RecipientGENInfo employee = ValidEmployee("Alexandria-Catherine", "Mountbatten-Windsor");
    employee.setStreet("12345 Industrial Parkway Suite 9000");
    // The employer's and the issuer's names, streets and cities as long as the
    // filing takes a street: 35 characters.
    employee.setSName("Northwestern Precision Tooling Coop");
    employee.setSEIN("12-3456789");
    employee.setSStreet("12345 Industrial Parkway Suite 9000");
    employee.setSCity("Rancho Santa Margarita Heights East");
    employee.setSState("North Carolina-NC");
    employee.setSZip("27101-1234");
    const int key = Store(employee);
    CompanyGENInfo employer = Employer(employerKey_);
    employer.setIssuerName("Buckeye Regional Health Plan Mutual");
    employer.setIssuerStreet("4400 East Capitol Square Suite 1200");
    employer.setIssuerCity("Rancho Santa Margarita Heights East");
    employers_.UpdateCompanyInfo(employer);
    OnTab(key, 1, [](RecipientGENFrame& frame) {
        QApplication::processEvents();
        EXPECT_LE(frame.Window()->width() + lw::ui::Dialog::kFrameWidth, 1024);
        RecipientGENGenTab& page = frame.GeneralPage();
        auto* area = qobject_cast<QScrollArea*>(page.Window());
        ASSERT_NE(area, nullptr);
        std::vector<LabelledBox> boxes = {
            {LabelOf(*area, "6. State or province *"), page.Control(kGenStateList)},
            {nullptr, page.Control(kGenProvince)},
            {LabelOf(*area, "9. Reserved"), page.Control(kGenReserved)},
            {nullptr, page.Control(kGenNotInUS)},
            {nullptr, page.Control(kGenSelfInsured)},
            {nullptr, page.Control(kGenCopyEmployer)},
        };
        const auto labelled = [&](const char* text, int id) {
            const QLabel* label = LabelOf(*area, text);
            EXPECT_NE(label, nullptr) << text;
            boxes.push_back({label, page.Control(id)});
        };
        for (const GenTextField& field : kGenTextFields) {
            labelled(field.label, field.id);
        }
        for (const GenIssuerBox& box : kGenIssuerBoxes) {
            labelled(box.label, box.id);
        }
        ExpectBoxesBesideTheirLabels(*area, boxes);
        for (const int id : {kGenEmployerName, kGenEmployerStreet, kGenEmployerCity, 1119, 1704, 1706}) {
            const auto* edit = page.ControlAs<QLineEdit>(id);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text().size(), 35) << id;
            EXPECT_LT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width() - 4)
                << id;
        }
        ExpectUnderFrameTitle(*area, "Responsible Individual", page.Control(kGenNotInUS));
        ExpectUnderFrameTitle(*area, "Information about Certain Employer-Sponsored Coverage",
                              page.Control(kGenCopyEmployer));
        // The issuer's block, last, is reached by scrolling down.
        area->ensureWidgetVisible(page.Control(kGenIssuerBoxes.back().id));
        EXPECT_GT(area->verticalScrollBar()->value(), 0);
        frame.Window()->grab().save(EditorPng("screen-1024x768-general-issuer"));
        area->verticalScrollBar()->setValue(0);
        frame.Window()->grab().save(EditorPng("screen-1024x768-general"));
    });
}

// On a screen 1024 by 768 the Form 1095-C General Information page sets the
// employer's block under the employee's: every box, long values and all, is
// seen beside its label without scrolling the page sideways. The months of
// lines 14 to 17 scroll sideways in their own pane, while the row labels and
// the All 12 Months boxes stay where they are.
TEST_F(AleScreenFitTest, EveryGeneralBoxIsSeenBesideItsLabelOnA1024By768Screen)
{
    lw::ui::SetScreenRoom(QSize(1024, 768));
    CompanyALEInfo employer;
    employer.setName("Northwestern Precision Manufac");
    employer.setEIN("12-3456789");
    employer.setStreet("12345 Industrial Parkway Suite 9000");
    employer.setCity("Winston-Salem Forsyth Cty");
    employer.setState("North Carolina-NC");
    employer.setCountry("US");
    employer.setZip("27101-1234");
    employer.setContactPhone("336-555-0100");
    ASSERT_EQ(employers_.AddCompanyALEInfo(employer), 1);
    employerKey_ = employers_.GetCompanyPK();
    SelectEmployer(employerKey_);
    RecipientALEInfo employee = ValidEmployee("Alexandria-Cathe", "Mountbatten-Winds");
    employee.setStreet("12345 Industrial Parkway Suite 9000");
    employee.setCity("Winston-Salem Forsyth Cty");
    const int key = Store(employee);
    OnTab(key, 1, [](RecipientALEFrame& frame) {
        QApplication::processEvents();
        EXPECT_LE(frame.Window()->width() + lw::ui::Dialog::kFrameWidth, 1024);
        RecipientALEGenTab& page = frame.GeneralPage();
        auto* area = qobject_cast<QScrollArea*>(page.Window());
        ASSERT_NE(area, nullptr);
        std::vector<LabelledBox> boxes = {
            {LabelOf(*area, "5. State or province *"), page.Control(kAleStateList)},
            {nullptr, page.Control(kAleProvince)},
            {nullptr, page.Control(kAleNotInUS)},
        };
        const auto labelled = [&](const char* text, int id) {
            const QLabel* label = LabelOf(*area, text);
            EXPECT_NE(label, nullptr) << text;
            boxes.push_back({label, page.Control(id)});
        };
        for (const AleTextField& field : kAleTextFields) {
            labelled(field.label, field.id);
        }
        for (const AleEmployerBox& box : kAleEmployerBoxes) {
            labelled(box.label, box.id);
        }
        labelled("Plan Start Month(Enter 2-digit number(00-12)):", kAlePlanStartMonth);
        labelled("Employee's Age on January 1", kAleAge);
        const char* const rows[kOfferLines] = {
            "14. Offer of Coverage (enter  required code) *", "15. Employee Required    Contribution",
            "16. Section 4980H Safe Harbor and       Other Relief (enter code, if applicable)",
            "17. ZIP Code"};
        for (int line = 0; line < kOfferLines; ++line) {
            labelled(rows[line], OfferBox(line, 0));
        }
        ExpectBoxesBesideTheirLabels(*area, boxes);
        ExpectUnderFrameTitle(*area, "Employee General Information", page.Control(kAleNotInUS));
        // The employer's block is under the employee's, each value whole.
        EXPECT_GT(PlaceIn(*area, page.Control(kAleEmployerBoxes[0].id)).top(),
                  PlaceIn(*area, page.Control(kAleZip)).bottom());
        for (const AleEmployerBox& box : kAleEmployerBoxes) {
            const auto* edit = page.ControlAs<QLineEdit>(box.id);
            ASSERT_NE(edit, nullptr);
            EXPECT_LT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width() - 4)
                << box.label;
        }

        // The months scroll in their pane, inside the page's view.
        QWidget* december = page.Control(OfferBox(kLine17, kOfferColumns - 1));
        auto* months = qobject_cast<QScrollArea*>(december->parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(months, nullptr);
        EXPECT_TRUE(QRect(0, 0, area->viewport()->width(), area->widget()->height())
                        .contains(PlaceIn(*area, months)));
        EXPECT_GT(months->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(months->horizontalScrollBar()->isVisible());
        std::vector<QRect> before;
        for (const LabelledBox& entry : boxes) {
            before.push_back(PlaceIn(*area, entry.box));
        }
        area->ensureWidgetVisible(december);
        months->horizontalScrollBar()->setValue(months->horizontalScrollBar()->maximum());
        const QRect shown = months->viewport()->rect();
        EXPECT_TRUE(
            shown.contains(QRect(december->mapTo(months->viewport(), QPoint(0, 0)), december->size())));
        for (const QLabel* label : months->widget()->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Dec")) {
                EXPECT_TRUE(
                    shown.contains(QRect(label->mapTo(months->viewport(), QPoint(0, 0)), label->size())));
            }
        }
        // The row labels and All 12 Months stayed where they were.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(PlaceIn(*area, boxes[i].box), before[i]) << i;
        }
        frame.Window()->grab().save(EditorPng("screen-1024x768-general-december"));
        area->verticalScrollBar()->setValue(0);
        months->horizontalScrollBar()->setValue(0);
        frame.Window()->grab().save(EditorPng("screen-1024x768-general"));
    });
}

} // namespace
} // namespace lw::test
