// The error dialog and the validation-error list: texts, buttons, headings and
// results, with a PNG of each for people to look at.
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "platform/ui/modal_script.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

QString PngPath(const QString& name)
{
    return lw::test::PngPath("error-dialogs", name);
}

TEST(ErrorDialogTest, OkOnlyShowsOneFocusedButtonAndEscStillAnswersTwo)
{
    setMessage(nullptr, "Error",
               "\n\n\n           You must enter a Employee's Name between 1 and 17 characters to save this "
               "employee.",
               0);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), errorText);
        EXPECT_EQ(run.Text(IDOK), "OK");
        EXPECT_FALSE(run.IsVisible(IDCANCEL));
        EXPECT_EQ(errorDialog.ControlRect(IDOK), QRect(230, 190, 80, 25));
        EXPECT_EQ(errorDialog.GetFocusId(), IDOK);
        EXPECT_TRUE(run.SavePng(PngPath("error_ok")));
        run.PressKey(Qt::Key_Escape);
    });
    script.Answer(IDOK);
    EXPECT_EQ(errorDialog.DoModal(), 2);
    EXPECT_EQ(errorDialog.DoModal(), 1);
    EXPECT_TRUE(script.Problems().empty());
}

TEST(ErrorDialogTest, AnyNonZeroModeAsksYesOrNo)
{
    setMessage(nullptr, "Duplicate Company Warning", "A company with the same Name is already created.", 5);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(IDOK), "Yes");
        EXPECT_EQ(run.Text(IDCANCEL), "No");
        EXPECT_TRUE(run.IsVisible(IDCANCEL));
        EXPECT_EQ(errorDialog.ControlRect(IDOK), errorDialog.DluToPixels(QRect(147, 114, 50, 14)));
        EXPECT_TRUE(run.SavePng(PngPath("error_yes_no")));
        run.Click(IDCANCEL);
    });
    script.Answer(IDOK);
    script.Then([](ModalRun& run) { run.Window().close(); }); // the close box
    EXPECT_EQ(errorDialog.DoModal(), 2);
    EXPECT_EQ(errorDialog.DoModal(), 1);
    EXPECT_EQ(errorDialog.DoModal(), 2);
    EXPECT_TRUE(script.Problems().empty());
}

struct HeadingCase {
    const char* name;
    int employees[2];
    int employers[2];
    const char* heading;
    bool arial;
};

TEST(FormErrorDialogTest, HeadingFollowsTheFlagsEmployeesFirst)
{
    const HeadingCase cases[] = {
        {"none", {0, 0}, {0, 0}, kGeneralErrorsHeading, false},
        {"first employees", {1, 0}, {0, 0}, kEmployeesHeading, true},
        {"second employees", {0, 1}, {0, 0}, kEmployeesHeading, true},
        {"second employers", {0, 0}, {0, 1}, kEmployersHeading, true},
        {"both kinds", {0, 1}, {1, 0}, kEmployeesHeading, true},
        {"flag 2 is not set", {2, 0}, {0, 0}, kGeneralErrorsHeading, false},
    };
    validationMessages = {"Employee's SSN is invalid"};
    for (const HeadingCase& heading : cases) {
        SCOPED_TRACE(heading.name);
        std::copy(std::begin(heading.employees), std::end(heading.employees), FormErrorEmployeesHeading);
        std::copy(std::begin(heading.employers), std::end(heading.employers), FormErrorEmployersHeading);
        FormErrorDialog dialog;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Text(kErrorListHeading), heading.heading);
            const QFont font = dialog.Control(kErrorListHeading)->font();
            EXPECT_EQ(font.pointSize(), heading.arial ? 10 : dialog.DialogFont().pointSize());
            run.Click(kContinueAnyway);
        });
        EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
        EXPECT_TRUE(script.Problems().empty());
    }
    std::fill(std::begin(FormErrorEmployeesHeading), std::end(FormErrorEmployeesHeading), 0);
    std::fill(std::begin(FormErrorEmployersHeading), std::end(FormErrorEmployersHeading), 0);
}

TEST(FormErrorDialogTest, ListsEveryMessageInOrderWithoutSelectionAndTellsTheAnswers)
{
    validationMessages.clear();
    for (int line = 1; line <= 300; ++line) {
        validationMessages.push_back(QStringLiteral("Line %1: Employee's ZIP code is invalid").arg(line));
    }
    validationMessages.push_back(QString(400, QLatin1Char('W'))); // wider than the list
    FormErrorDialog dialog;
    ModalScript script;
    script.Then([&dialog](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        ASSERT_EQ(dialog.GetCount(kErrorList), 301);
        for (int row = 0; row < 300; ++row) {
            ASSERT_EQ(dialog.GetItemText(kErrorList, row), validationMessages[static_cast<std::size_t>(row)]);
        }
        EXPECT_FALSE(run.Select(kErrorList, 3));
        EXPECT_EQ(dialog.GetSelCount(kErrorList), 0);
        const auto* list = dialog.ControlAs<QListWidget>(kErrorList);
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_TRUE(run.SavePng(PngPath("error_list")));
        run.Click(kContinueAnyway);
    });
    script.Answer(IDCANCEL);
    script.Press(Qt::Key_Escape);
    script.Then([](ModalRun& run) { run.Window().close(); });
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 0);
    dialog.resultCode = 1;
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 0);
    dialog.resultCode = 1;
    EXPECT_EQ(dialog.DoModal(), kErrorListEnded);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(validationMessages.size(), 301u); // the lines stay for the caller
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw
