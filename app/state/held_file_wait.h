#pragma once
// Every wait of the program for another program that holds a database file
// is one the clerk sees. A statement that meets the file held waits in short
// steps; from half a second on, the program's wait window says that another
// program is using the company's file, counts the seconds waited and offers
// Cancel, and the event loop turns between the steps. A Cancel, or a wait
// that runs out, makes the statement fail as busy; the command around it
// learns that from a HeldFileWatch and says why it did nothing.

#include <QString>
#include <cstdint>

namespace lw {

// Installed once at the program's start.
void InstallHeldFileWait();

// Watches one command's reads: whether one of them gave up on a file another
// program held (the clerk's Cancel or the end of the wait). Once one has,
// the command's later statements that meet the file held give up at once,
// without a window, so that the command ends where Cancel was pressed.
class HeldFileWatch {
public:
    // `caption` names the wait window after the command (a general caption
    // when empty); a watch inside another keeps the outer one's.
    explicit HeldFileWatch(const QString& caption = QString());
    ~HeldFileWatch();
    HeldFileWatch(const HeldFileWatch&) = delete;
    HeldFileWatch& operator=(const HeldFileWatch&) = delete;

    // Whether a statement since the watch began gave up on a held file.
    bool Held() const;

private:
    std::uint64_t giveUpsBefore_;
    QString outerCaption_;
};

// The sentence of a command that stopped because another program held the
// file: the held-file line of the wait window, and that nothing was changed.
QString HeldFileMessage();

// The error box of a command that stopped there: `first` (what did not
// happen; may be empty) and the held-file sentence.
void SayFileHeld(const QString& caption, const QString& first = QString());

} // namespace lw
