#pragma once
// Where a TextReport's bytes go: normally a file, in tests anything.

#include "app/common/digest.h"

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
// written. While the sink has its temporary file it holds a lock on it, by
// which RemoveLeftovers tells the file of a run that is still going from one
// that a killed run left.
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

    // Removes from `folder` the temporary files of sinks that were stopped
    // before they ended (the program was killed): hidden ".<name>.<n>.tmp"
    // whose name `ours` accepts and that no live sink holds. Answers the
    // names of those it could not remove.
    static std::vector<std::string> RemoveLeftovers(const std::string& folder,
                                                    const std::function<bool(const std::string&)>& ours);

private:
    // Where the written file stands: still the temporary file, in place of a
    // path that did not exist, exchanged with the file that was there (which
    // the temporary name then holds), or over it where the file system cannot
    // exchange two names (no way back).
    enum class Placed { Temporary, New, Exchanged, Replaced, Gone };

    // Writes the buffer out; false when the file took less than all of it.
    bool Flush();
    // Marks the sink failed and keeps the reason `error` (an errno value) gives,
    // unless an earlier failure's is kept already; always false.
    bool Fail(int error);
    bool WriteThrough(std::string_view bytes);
    bool Place(std::string& error);
    // Takes a written block into the digest. The last byte written waits
    // until more comes or the file closes, as a line end may take its place.
    void Digest(std::string_view written);
    // Ends what an earlier file left: the file a commit replaced goes, an
    // uncommitted one is discarded.
    void Settle();
    void Unlock();

    int fd_ = -1;
    int lockFd_ = -1; // the temporary file, locked while the sink has it
    std::string buffer_;
    lw::Sha256Stream digest_;
    int pendingByte_ = -1;  // written, not yet in the digest
    bool digested_ = false; // the digest is whole: the file is closed
    bool failed_ = false;
    std::string reason_;    // of the first failure
    std::string target_;    // the chosen file, links followed
    std::string temporary_; // the file written
    Placed placed_ = Placed::Gone;
};
