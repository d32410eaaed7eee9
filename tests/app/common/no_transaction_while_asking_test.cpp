// Every test of the program runs with a watch on the windows that wait on a
// person: one that opens while a database connection of the process has a
// transaction open fails the test, since the company file is then locked for
// every other program for as long as the person takes to answer.

#include "app/common/message_box.h"
#include "library/database/lw_database.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(NoTransactionWhileAsking, AWindowWaitingOnAnAnswerFailsTheTestOnlyWhileATransactionIsOpen)
{
    lw::test::TempFolder folder;
    lwDatabase db;
    db.setPath((folder / "company.lwdb").string());
    db.open();
    const auto ask = [] {
        lw::ui::testing::ModalScript script;
        script.Answer(lw::ui::IDOK);
        lw::SetMessageBoxText("Larchwell 1095", "Heading", "Detail", lw::kMessageInformation, 0);
        lw::messageBox.DoModal();
    };

    ask(); // no transaction: no failure
    {
        TransactionGuard transaction(db);
        EXPECT_NONFATAL_FAILURE(ask(), "waits on an answer while a transaction is open on");
        EXPECT_EQ(lwDatabase::PathsInTransaction(), std::vector<std::string>{db.path()});
    }
    EXPECT_TRUE(lwDatabase::PathsInTransaction().empty());
    ask();
}

} // namespace
