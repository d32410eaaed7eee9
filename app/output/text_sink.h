#pragma once
// Where a TextReport's bytes go: normally a file, in tests anything.

#include "app/common/digest.h"
#include "library/records/efile_info.h"
#include "platform/system/file_identity.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextSink {
public:
    virtual ~TextSink() = default;
    // Writes all bytes or answers false.
    virtual bool Write(std::string_view bytes) = 0;
    // The size in bytes of what is stored so far, -1 when it cannot be told.
    virtual std::int64_t Size() = 0;
    // Moves back to the start, keeping nothing written before.
    virtual bool Rewind() = 0;
    // The last byte written, or -1 when nothing was written.
    virtual int LastByte() = 0;
    // Forgets the last byte written.
    virtual bool DropLastByte() = 0;
    virtual bool Close() = 0;
    // Makes what was written the finished output; false, with the reason in
    // `error`, when it cannot.
    virtual bool Commit(std::string& error)
    {
        error.clear();
        return Close();
    }
    // Gives up what was written, also after Commit where that can be undone.
    virtual void Discard() { Close(); }
    // The system's reason for the first write, flush or close that failed;
    // empty when none failed or the sink cannot tell.
    virtual std::string FailureReason() const { return {}; }
    // The SHA-256 of what was written, once closed; empty when the sink
    // does not take it or is still open.
    virtual std::string Sha256Hex() const { return {}; }
};

// A sink on a file that replaces nothing until it is whole. Open creates a new
// temporary file in the folder of the chosen path, and every write goes there;
// Commit puts it in place of the chosen path, and Discard undoes that again,
// so a run that is refused or fails leaves the chosen path as it was. The file
// a commit replaced is kept aside until the sink goes, so that a Discard can
// still put it back. Writes are gathered in a buffer and reach the file in
// large blocks; a block that cannot be written makes the next Write, Size,
// Close or Commit answer false, so a failure is known before the file is
// taken for complete. The SHA-256 of the file is taken as its blocks are
// written.
//
// A run whose commit is elsewhere (an e-file, whose files must take their
// names only once the company file has stored them) stages the file instead:
// AwaitCommit, the commit, then PlaceCommitted; a run killed in between
// leaves its file for PlaceStored.
//
// While the sink has its temporary file it holds a lock on it through the
// descriptor it writes through (file systems that lock byte ranges lock only
// a descriptor open for writing, and some refuse writes through any other),
// and beside the file it keeps a record ".<name>.<n>.run" that says, in a
// form of its own, that the file is one of ours, and once the file awaits a
// commit, whose commit and which run. RemoveLeftovers removes only files
// whose record it reads as ours, naming that very file, and whose lock it can
// take: a run still writing keeps its lock, a killed one lost it with the
// process.
// Where the file system gives no lock the save goes on without a record: no
// clean-up can tell whether its writer lives, so none removes it.
class FileSink : public TextSink {
public:
    FileSink() = default;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    ~FileSink() override;

    // Creates the temporary file beside `path` (beside the file a symbolic
    // link there names). A path that exists but is not a regular file is
    // refused. On failure `error` holds the reason.
    bool Open(const std::string& path, std::string& error);

    bool Write(std::string_view bytes) override;
    std::int64_t Size() override;
    bool Rewind() override;
    int LastByte() override;
    bool DropLastByte() override;
    bool Close() override;
    bool Commit(std::string& error) override;
    void Discard() override;
    std::string FailureReason() const override { return reason_; }
    std::string Sha256Hex() const override;

    // The clerk was asked to create the file: it is placed without replacing
    // a file that appeared under its name since.
    void KeepExisting() { keepExisting_ = true; }
    // The clerk agreed to replace the file `agreed`: only that file, as it
    // was then, is replaced; another one under the name is kept.
    void ReplaceOnly(const lw::system::FileIdentity& agreed) { agreed_ = agreed; }
    // Whether the file's lock could be had: without it no clean-up removes it.
    bool Locked() const { return !record_.empty(); }
    // Closes the file whole under its temporary name and notes in its record
    // that `owner` (the company file's path) now decides its fate, for its
    // run `run` (a token the owner stores with the file): its commit makes
    // the file take its name, and only its next e-file removes the file of a
    // run that did not commit. False, with the reason, when the file could
    // not be written whole.
    bool AwaitCommit(const std::string& owner, const std::string& run, std::string& error);
    // What the owner stores of the file: its temporary and final names, its
    // run, size and checksum, and the file its clerk agreed to replace.
    lw::PendingPlacement Pending() const
    {
        return {temporary_,
                target_,
                keepExisting_,
                run_,
                size_,
                Sha256Hex(),
                keepExisting_ ? std::string() : agreed_.ToText(),
                mountRoot_};
    }
    // The temporary file's path.
    const std::string& Temporary() const { return temporary_; }

    // Where a committed file went.
    struct Placement {
        bool placed = false; // under its name or `beside`; false: `error` says why
        std::string beside;  // the name it took because another file had its own
        std::string error;
    };
    // After the owner's commit the file takes its name: over the file the
    // clerk agreed to replace while that file is still there unchanged, else
    // under its name only while no file has it, or under the first free
    // "<name> (2).xml". Should that fail, the file stays, recorded, for the
    // owner's next e-file.
    Placement PlaceCommitted();

    // What became of a stored run's file at a later e-file of its owner.
    enum class Stored {
        Placed,       // it took its name, or `beside`
        PlacedBefore, // it took its name (or a "(n)" one) before: a file there has its content
        Waiting,      // its folder cannot be reached or looked into (`error`): it waits
        InUse,        // a program still holds it (its writer placing it)
        NotOurs,      // no file of the owner's e-files: left as it is
        Gone,         // its folder is there, but neither it nor a file of its content
    };
    struct StoredPlacement {
        Stored outcome = Stored::Waiting;
        std::string beside;
        std::string error;
    };
    // Places a file that a committed run left under its temporary name. The
    // stored names are trusted only for a file of our shape (".<name>.<n>.tmp"
    // beside "<name>") whose record names the stored run and whose size and
    // checksum are the stored ones; for a row of an earlier version, whose
    // record names `owner` (the company file's path). The file replaces only
    // what its clerk agreed to replace, unchanged, as PlaceCommitted does;
    // otherwise it takes its name while no file has it, else the first free
    // "<name> (2).xml". A file no longer under its hidden name took its name
    // when one of those names holds its content.
    static StoredPlacement PlaceStored(const lw::PendingPlacement& file, const std::string& owner);

    // Removes from `folder` the temporary files of our sinks that were
    // stopped before they ended (the program was killed): those whose record
    // reads as ours and whose lock can be taken, while the record leaves the
    // file to anyone, or names `owner` and the file is none of `pending`
    // (told by its name, whatever path the folder was reached by). Answers the
    // names of those it could not remove.
    static std::vector<std::string> RemoveLeftovers(const std::string& folder, const std::string& owner,
                                                    const std::vector<std::string>& pending);

    // The lock call (flock's signature), which tests replace to lock as
    // other file systems do.
    using LockCall = int (*)(int fd, int operation);
    static void SetLockCall(LockCall call);
    // Tests: told each step between two of a placement's changes on disk
    // ("record awaiting commit written", "earlier file exchanged").
    static void SetStepHookForTests(std::function<void(const char* step)> hook);

private:
    // Where the written file stands: still the temporary file, waiting on its
    // owner's commit, in place of a path that did not exist, exchanged with
    // the file that was there (which the temporary name then holds), or over
    // it where the file system cannot exchange two names (no way back).
    enum class Placed { Temporary, AwaitingCommit, New, Exchanged, Replaced, Gone };

    // Writes the buffer out; false when the file took less than all of it.
    bool Flush();
    // Marks the sink failed and keeps the reason `error` (an errno value) gives,
    // unless an earlier failure's is kept already; always false.
    bool Fail(int error);
    bool WriteThrough(std::string_view bytes);
    // Closes the file still under its temporary name; false, with the
    // reason, when it is not open or was not written whole.
    bool CloseWhole(std::string& error);
    bool Place(std::string& error);
    // Takes a written block into the digest. The last byte written waits
    // until more comes or the file closes, as a line end may take its place.
    void Digest(std::string_view written);
    // Ends what an earlier file left: the file a commit replaced goes, an
    // uncommitted one is discarded, one awaiting its owner's commit stays.
    void Settle();
    // Lets the file go: its record and then its lock.
    void Release();
    // What PlaceStored does when the hidden name holds a file other than the
    // stored one (`unread`: it could not be read).
    static StoredPlacement OtherFileUnderHiddenName(const lw::PendingPlacement& file,
                                                    const lw::system::FileIdentity& agreed, bool unread);

    int fd_ = -1;         // the temporary file, written and locked through it
    bool closed_ = false; // written whole: the descriptor only holds the lock
    std::string buffer_;
    lw::Sha256Stream digest_;
    int pendingByte_ = -1;  // written, not yet in the digest
    bool digested_ = false; // the digest is whole: the file is closed
    bool failed_ = false;
    bool keepExisting_ = false;
    lw::system::FileIdentity agreed_; // the file the clerk agreed to replace
    std::string run_;                 // the run's token, once awaiting its commit
    std::int64_t size_ = -1;          // the file's size, once awaiting its commit
    bool mountRoot_ = false;          // its folder is the root of a file system
    std::string reason_;              // of the first failure
    std::string target_;              // the chosen file, links followed
    std::string temporary_;           // the file written
    std::string record_;              // its record; empty without a lock
    Placed placed_ = Placed::Gone;
};
