/*
 * Checks that once the hook is installed, messages from the database library reach the user
 * through the program's error dialog. ShowLibraryMessage opens a modal captioned with its first
 * argument, and the button the script ends it with maps to kMessageOk, kMessageYes or kMessageNo.
 * Each ModalScript step answers the next modal that opens, in order. The hook is cleared at the
 * end so that later tests see none.
 */
#include "app/common/library_messages.h"
#include "library/database/message_hook.h"
#include "platform/ui/modal_script.h"

#include <gtest/gtest.h>

namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

TEST(LibraryMessages, ReachTheUserThroughTheErrorDialog)
{
    // The hook is installed before any message is shown, so the modals the script steps answer
    // come from the error dialog.
    lw::InstallLibraryMessageHook();
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Database Warning");
        // Ending a warning with 1 gives kMessageOk.
        run.End(1);
    });
    EXPECT_EQ(lw::ShowLibraryMessage("Database Warning", "Newer version.", lw::MessageKind::Warning),
              lw::kMessageOk);

    script.Then([](ModalRun& run) { run.End(1); });
    EXPECT_EQ(lw::ShowLibraryMessage("Unable to verify patch installer.", "Open the page?",
                                     lw::MessageKind::Question),
              lw::kMessageYes);
    // On a question, 1 gave kMessageYes above and 2 gives kMessageNo here.
    script.Then([](ModalRun& run) { run.End(2); });
    EXPECT_EQ(lw::ShowLibraryMessage("Unable to verify patch installer.", "Open the page?",
                                     lw::MessageKind::Question),
              lw::kMessageNo);
    EXPECT_TRUE(script.Problems().empty());
    // An empty hook clears what was installed.
    lw::SetMessageHook({});
}

} // namespace
