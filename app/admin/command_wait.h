#pragma once
// The wait window of the backup's and the restore's long work: closing the
// database, the copies, the checks, the reopen, each said in its own line as
// the work reaches it.

#include "app/state/long_work.h"

#include <QString>

namespace lw {

class CommandWait {
public:
    // `caption` is the command's own; `line` says what the work does first.
    CommandWait(const QString& caption, const QString& line) : work_(caption, line, QString(), 0) {}

    // The work goes on to what `line` says; false once Cancel was pressed.
    bool Step(const QString& line)
    {
        work_.Window().SetTexts(line, QString());
        return work_.Step(0);
    }
    bool Cancelled() const { return work_.Cancelled(); }
    // From here on the work cannot stop: Cancel is greyed.
    void CannotStop() { work_.CannotStop(); }
    // Takes the window away before the work asks or tells something.
    void Hide() { work_.Hide(); }

private:
    LongWork work_;
};

} // namespace lw
