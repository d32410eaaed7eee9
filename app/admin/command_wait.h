#pragma once
// The wait window of the backup's and the restore's long work: closing the
// database, the copies, the checks, the reopen. A dialog that comes up while
// the work lives (the command's own questions and messages, a login or a
// failure the main window shows as it reopens a database) takes the window
// away, so that it never stands beside another modal window; it comes back
// only when the work says it goes on (Step), not at a tick of a statement
// that runs under that dialog or after it.

#include "app/state/long_work.h"

#include <QObject>
#include <QString>
#include <functional>

namespace lw {

class CommandWait : public QObject {
public:
    // `caption` is the command's own; `line` says what the work does first.
    CommandWait(const QString& caption, const QString& line);
    ~CommandWait() override;
    CommandWait(const CommandWait&) = delete;
    CommandWait& operator=(const CommandWait&) = delete;

    // The work goes on to what `line` says; false once Cancel was pressed.
    bool Step(const QString& line);
    bool Cancelled() const { return work_.Cancelled(); }
    // From here on the work cannot stop: Cancel is greyed.
    void CannotStop() { work_.CannotStop(); }
    // Takes the window away before the work asks or tells something.
    void Hide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LongWork work_;
    bool away_ = false;
    // What the ticks called before this work took them: the LongWork's own.
    std::function<void()> ticks_;
};

} // namespace lw
