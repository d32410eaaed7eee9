#pragma once
// File steps on database files: existence and identity checks, copies that
// never leave half a file under a name a user or the program takes for a
// whole one, and renames that work across file systems.

#include <cstddef>
#include <functional>
#include <string>

namespace lw {

// Copies `from` to `to`, replacing a file there. The bytes go to a new file
// beside `to`, this run's partial file of it (work_files.h), that
// is renamed into place once whole and on the disk, so a failed copy or a
// power cut leaves an earlier file at `to` whole and no partial file behind;
// the folder is flushed after the rename. The copy has the mode any new file
// of the user has, not the source's. Partial copies that an interrupted copy
// left in the folder go first. `prepare`, when given, works on that new file
// before the rename and stops the copy by answering false. A source that is
// the destination itself is not copied; one that is not a regular file (a
// named pipe, a device) is refused without waiting on it. A database in the
// rollback-journal mode is read under SQLite's shared lock, through a
// connection of its own (CreateDatabaseClass::CopyDatabaseFile): the copy is
// one saved state however often another program saves the file, and a
// program writing its save into it is waited for in the program's held-file
// wait (a copy that gave up there fails). A source with a
// journal beside it (its writer stopped in the middle of a save) is copied as
// it was last saved: the journal is copied too and rolled back in the copy,
// the source and its journal left as they are. A source last written in
// write-ahead-log mode is copied with what its log holds, the copy left in
// the usual journal mode. The journals of the file replaced go with it.
// The company file this program has open is copied through the connection
// that holds its locks, never through a descriptor of the file (closing one
// drops every lock the process holds on it): as the state of the file the
// connection reads, in the usual journal mode, `goOn` asked between the
// copy's steps (false stops it). True when `to` holds the copy.
bool CopyFileIntoPlace(const std::string& from, const std::string& to,
                       const std::function<bool(const std::string& part)>& prepare = {},
                       const std::function<bool()>& goOn = {});

// The same for a scratch copy: one that is only checked, read or copied on,
// and made again whenever it is needed (a staged backup or prior year). It
// takes its name only whole, the earlier file there removed first, but
// nothing waits for the disk: a power cut loses nothing that is not made
// again from its source.
bool CopyScratchFile(const std::string& from, const std::string& to);

// Removes what an interrupted copy left in the folder: its partial files
// (work_files.h) and their journals and marks, once the run that made them
// is gone; a copy another run is making there stays.
void RemovePartialCopies(const std::string& folder);

// The files SQLite keeps beside a database while it changes it. Whoever
// removes or replaces a database file takes these with it: left behind, a hot
// journal is played into the next file that takes the name.
inline constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};
inline constexpr std::size_t kLongestJournalSuffix = 8;

// Removes a database file that the program made for itself (a staged or
// partial copy) and the journals SQLite keeps beside it, so that no journal
// outlives its file to be played into the next one of that name. True when
// the file is not there any more.
bool RemoveWithJournals(const std::string& path);

// The highest copy number a search for a free name tries, "<name> (999)".
inline constexpr int kLastCopyNumber = 999;

// The path of `fileName` in `folder`, or, when something is there already (a
// link too, even one that leads nowhere), the first free "<stem> (2)<extension>",
// "<stem> (3)<extension>"... up to kLastCopyNumber. `reusable`, when given,
// may accept a path that is taken. Empty when none of them is free, or when
// the folder cannot be looked into.
std::string FreeFilePath(const std::string& folder, const std::string& fileName,
                         const std::function<bool(const std::string& path)>& reusable = {});

// True when something exists at the path (a dangling link does not count).
bool FileExists(const std::string& path);

// True when a regular file, or a link to one, is at the path.
bool RegularFileExists(const std::string& path);

// True when both paths name one existing file, however they are written
// (links, "./", doubled separators).
bool SameFile(const std::string& a, const std::string& b);

// True when both paths are regular files holding the same bytes.
bool SameBytes(const std::string& a, const std::string& b);

// Deletes a file. True when it was there and is gone.
bool DeleteFile(const std::string& path);

// Renames a file; across file systems it copies (as above) and deletes the
// original. True when the file is at `to` and no longer at `from`.
bool RenameFile(const std::string& from, const std::string& to);

// What the path is when it is there but is no regular file ("a named pipe
// (FIFO)", "a character device"...), to be said in a refusal; empty for a
// regular file, a link to one, or nothing at all. Asking never opens it.
std::string NotRegularFileKind(const std::string& path);

// Makes a new file at `to` through `make`, which writes it whole at the path
// it is given: a partial name beside `to` that, once made and on the disk,
// is renamed to `to` unless a file has taken that name meanwhile. A make
// that fails or is stopped leaves only a partial file, which the next copy
// into the folder or the next start clears, never a half-made file under
// the name. True when `to` is the new file.
bool MakeFileThroughPartial(const std::string& to, const std::function<bool(const std::string& part)>& make);

// The system's error of the last copy or make whose step on the disk failed
// (a full disk, a folder that refuses new files), kept for the message that
// reports it; 0 when the failure gave none. Each copy and make clears it.
int LastFileError();

// Keeps the system's error of a step that failed on a copy's new file but
// was not the copy's own (a mark that a `prepare` writes into it through
// SQLite), for LastFileError to report once the copy has failed.
void KeepFileError(int error);

// The write-ahead log beside the source of the last copy (CopyFileIntoPlace,
// CopyScratchFile) that failed because SQLite found the log malformed: a
// damaged log, or one left beside the file by another database. Empty when
// the last copy failed otherwise or did not fail. Each copy clears it.
std::string UnreadableLogOfLastCopy();

// The write-ahead log beside the source of the last copy that was played
// into the copy; empty when the copy played none in. Each copy clears it.
std::string LogPlayedIntoLastCopy();

// Whether the error says the disk, or the user's share of it or of a file's
// size, has no room left: not a matter of access rights.
bool NoRoomLeft(int error);

// The error in the system's words; empty for 0.
std::string FileErrorText(int error);

namespace testing {
// The next so many copies (CopyFileIntoPlace, and a restore's replace of the
// company file) and deletes (DeleteFile) fail as a full disk or a locked file
// would make them fail.
extern int failingCopies;
extern int failingDeletes;

// The steps that put a copy (CopyFileIntoPlace) on the disk, told in the
// order they happen, each once it succeeded: the new file flushed, renamed
// to its name, then its folder flushed. A scratch copy (CopyScratchFile) is
// only renamed.
enum class DiskStep { FlushFile, Rename, FlushFolder };
extern std::function<void(DiskStep step, const std::string& path)> diskSteps;
} // namespace testing

} // namespace lw
