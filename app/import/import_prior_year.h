#pragma once
// The Start New Year dialog as far as the main window needs it: until the
// new-year procedure exists it starts nothing and only closes.

#include "platform/ui/dialog.h"

namespace lw {

class ImportPriorYear : public ui::Dialog {
public:
    ImportPriorYear();

    bool OnInitDialog() override;

    // 1 after a new year was started from a prior-year database.
    unsigned char newYearStarted = 0;
    // 1 when the Close button ended the dialog.
    unsigned char closedByCloseButton = 0;
};

} // namespace lw
