#pragma once
// Every wait of the program for another program that holds a database file
// is one the clerk sees. A statement that meets the file held waits in short
// steps; from half a second on, the program's wait window says that another
// program is using the company's file, counts the seconds waited and offers
// Cancel, and the event loop turns between the steps. A Cancel, or a wait
// that runs out, makes the statement fail as busy.
//
// The give-up is the command's, not the statement's: each command the clerk
// starts (a button, a menu item, an accelerator of any window) watches its
// waits as one. Its seconds are counted once, across all of its waits, up to
// the most one wait may take; once one of its waits gave up, its later
// statements that meet the file held give up at once, without a window; and
// the command ends with one box naming the cause, its own where it says one,
// else a general one.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace lw {

// Installed once at the program's start: the statements' wait and the door
// of the commands.
void InstallHeldFileWait();

// Watches the reads of the command under way, or of one piece of work
// outside any command: whether one of them gave up on a file another
// program held (the clerk's Cancel or the end of the wait).
class HeldFileWatch {
public:
    // `caption` names the wait window (a general caption when empty); a
    // caption set before, by a watch this one runs inside, is kept.
    explicit HeldFileWatch(const QString& caption = QString());
    ~HeldFileWatch();
    HeldFileWatch(const HeldFileWatch&) = delete;
    HeldFileWatch& operator=(const HeldFileWatch&) = delete;

    // Whether a statement since the watch began gave up on a held file.
    bool Held() const;

private:
    std::size_t frame_;
    std::uint64_t giveUpsBefore_;
    bool ownFrame_;
    QString outerCaption_;
};

// Reads a record into `into` only when no wait of the read gave up: a read
// that gave up is no record, and `into` keeps what it held. `caption` names
// the wait window as HeldFileWatch's does.
template <class Record, class Read>
bool ReadUnlessHeld(Record& into, const Read& read, const QString& caption = QString())
{
    const HeldFileWatch held(caption);
    Record record = read();
    if (held.Held()) {
        return false;
    }
    into = std::move(record);
    return true;
}

// The sentence of a command that stopped because another program held the
// file: the held-file line of the wait window, and that nothing was changed.
// It is asked for the box that names the cause: from then on the command has
// said why (see FileHeldSaid).
QString HeldFileMessage();

// The error box of a command that stopped there: `first` (what did not
// happen; may be empty) and the held-file sentence. Once a box of the
// command named the cause, the command's later ones are not shown.
void SayFileHeld(const QString& caption, const QString& first = QString());

// Whether the watch saw a read give up; when it did, says so as
// SayFileHeld does. The caller then keeps what it showed.
bool SaidFileHeld(const HeldFileWatch& watch, const QString& caption, const QString& first);

// The box of a command that stopped after some of its work was done:
// `done` (what was done, and what was not) and the held-file line, with no
// word that nothing was changed. The command has then said why, as with
// SayFileHeld.
void SayFileHeldAfterWork(const QString& caption, const QString& done);

// For a command that names the cause in a box of its own: from here on it
// has said why, and says it no more.
void FileHeldSaid();

// A wait the command runs in steps of its own (taking the file for a
// write): whether the command already gave up on the file, so that this
// wait gives up at once; how long it may still wait of `limitMs`, the
// seconds waited before in the command counted; and its end, after
// `waitedMs`, given up or not.
bool CommandGaveUpOnFile();
int CommandWaitLeft(int limitMs);
int CommandWaitedBefore();
void OwnWaitEnded(int waitedMs, bool gaveUp);

} // namespace lw
