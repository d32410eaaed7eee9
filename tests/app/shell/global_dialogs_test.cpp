// The program's globals do not hang on one another: the reused global dialogs
// have their whole layout whichever file the program builds first (an error
// list built while this test program loads, before the program's own files,
// shows its list and both buttons), and the two Form 1095-B/1094-B validity
// counts live together under names of their own.
#include "app/employees/recipient_gen_frame.h"
#include "app/employers/company_gen_frame.h"
#include "app/state/app_globals.h"
#include "platform/ui/modal_script.h"

#include <gtest/gtest.h>

// Built at load, ahead of the library's files.
lw::FormErrorDialog errorListBuiltFirst;
lw::ErrorDialog errorDialogBuiltFirst;

namespace lw {
namespace {

using ui::testing::ModalRun;
using ui::testing::ModalScript;

TEST(GlobalDialogs, ErrorListsBuiltAtLoadShowTheirListAndButtons)
{
    validationMessages = {"Name is missing."};
    for (FormErrorDialog* list :
         {&errorListBuiltFirst, &aleEmployerErrorList, &genEmployerErrorList, &aleEmployeeErrorList,
          &genEmployeeErrorList, &aleEmployeeImportErrorList, &aleEmployerImportErrorList,
          &genEmployeeImportErrorList, &genEmployerImportErrorList}) {
        EXPECT_EQ(list->Template().id, 230);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Error");
            EXPECT_EQ(list->GetCount(kErrorList), 1);
            EXPECT_TRUE(run.IsVisible(kContinueAnyway));
            EXPECT_TRUE(run.Click(kContinueAnyway));
        });
        EXPECT_EQ(list->DoModal(), kErrorListEnded);
        EXPECT_EQ(list->GetResult(), 1);
        EXPECT_TRUE(script.Problems().empty());
    }
    validationMessages.clear();
}

TEST(GlobalDialogs, AnErrorDialogBuiltAtLoadHasItsButtons)
{
    setMessage(nullptr, "Caption", "Text", 1);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kErrorText), "Text");
        EXPECT_TRUE(run.Click(ui::IDCANCEL));
    });
    EXPECT_EQ(errorDialogBuiltFirst.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(script.Problems().empty());
}

TEST(GlobalDialogs, EmployerAndRecipientValidityCountsAreApart)
{
    EXPECT_EQ(kGenEmployerValidityBytes, 20); // the filer's, the issuer's, the contact's middle name
    EXPECT_EQ(std::tuple_size_v<GenValidity>, 20u);
    // The record's fields, then each covered individual's months and initial,
    // then whether any covered individual is listed.
    EXPECT_EQ(kGenRecipientValidityBytes, 102 + 18 + 18 + 1);
}

} // namespace
} // namespace lw
