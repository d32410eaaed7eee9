#pragma once
// A question whose Yes deletes a file: its default button is No, No has the
// focus, and Enter answers it.

#include "app/common/message_box.h"
#include "platform/ui/modal_script.h"

#include <QString>
#include <gtest/gtest.h>

namespace lw::test {

// The box's default button reads "No" and has the focus.
inline void ExpectNoIsTheDefault(lw::ui::testing::ModalRun& run)
{
    const int defaultButton = run.Target()->GetDefaultButton();
    EXPECT_EQ(run.Text(defaultButton), "No") << run.Text(kBoxHeading).toStdString();
    EXPECT_EQ(run.Target()->GetFocusId(), defaultButton) << run.Text(kBoxHeading).toStdString();
}

// The next box has the heading; Enter is pressed on it after the check.
// `detail` takes the box's text as given.
inline void AnswerWithEnterExpectingNo(lw::ui::testing::ModalScript& script, const QString& heading,
                                       QString* detail = nullptr)
{
    script.Then([heading, detail](lw::ui::testing::ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), heading);
        if (detail != nullptr) {
            *detail = messageDetail;
        }
        ExpectNoIsTheDefault(run);
        run.PressKey(Qt::Key_Return);
    });
}

} // namespace lw::test
