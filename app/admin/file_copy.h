#pragma once
// Copies of database files that never leave half a file under a name a user
// or the program takes for a whole one.

#include <functional>
#include <string>

class larchwellDir;

namespace lw {

// Copies `from` to `to`, replacing a file there. The bytes go to a new file
// beside `to` (".<name>.copying", the name shortened so that its journal's
// name, too, fits a file name) that
// is renamed into place once whole and on the disk, so a failed copy or a
// power cut leaves an earlier file at `to` whole and no partial file behind;
// the folder is flushed after the rename. The copy has the mode any new file
// of the user has, not the source's. Partial copies that an interrupted copy
// left in the folder go first. `prepare`, when given, works on that new file
// before the rename and stops the copy by answering false. A source that is
// the destination itself is not copied; one that is not a regular file (a
// named pipe, a device) is refused without waiting on it. A source with a
// journal beside it (its writer stopped in the middle of a save) is copied as
// it was last saved: the journal is copied too and rolled back in the copy,
// the source and its journal left as they are. The journals of the file
// replaced go with it. True when `to` holds the copy.
bool CopyFileIntoPlace(const std::string& from, const std::string& to,
                       const std::function<bool(const std::string& part)>& prepare = {});

// The same for a scratch copy: one that is only checked, read or copied on,
// and made again whenever it is needed (a staged backup or prior year). It
// takes its name only whole, the earlier file there removed first, but
// nothing waits for the disk: a power cut loses nothing that is not made
// again from its source.
bool CopyScratchFile(const std::string& from, const std::string& to);

// Removes what an interrupted copy left in the folder: its ".<name>.copying"
// files and their journals.
void RemovePartialCopies(const std::string& folder);

// Removes a database file that the program made for itself (a staged or
// partial copy) and the journals SQLite keeps beside it, so that no journal
// outlives its file to be played into the next one of that name. True when
// the file is not there any more.
bool RemoveWithJournals(const std::string& path);

// Clears what a copy or a staging stopped in the middle (a power cut, a
// crash) left in the folders of `folders`: partial copies and their
// journals, and the staged copies with theirs, made afresh when needed.
void ClearInterruptedCopies(larchwellDir& folders);

// The path of `fileName` in `folder`, or, when a file is there already, the
// first free "<stem> (2)<extension>", "<stem> (3)<extension>"...
std::string FreeFilePath(const std::string& folder, const std::string& fileName);

} // namespace lw
