#pragma once
// Where a TextReport's bytes go: normally a file, in tests anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
};

// A sink on a file that it creates or empties. Writes are gathered in a
// buffer and reach the file in large blocks; a block that cannot be written
// makes the next Write, Size or Close answer false, so a failure is known
// before the file is taken for complete.
class FileSink : public TextSink {
public:
    FileSink() = default;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    ~FileSink() override;

    // Creates the file or empties an existing one. On failure `error` holds the reason.
    bool Open(const std::string& path, std::string& error);

    bool Write(std::string_view bytes) override;
    std::int64_t Size() override;
    bool Rewind() override;
    int LastByte() override;
    bool DropLastByte() override;
    bool Close() override;

private:
    // Writes the buffer out; false when the file took less than all of it.
    bool Flush();
    bool WriteThrough(std::string_view bytes);

    int fd_ = -1;
    std::string buffer_;
    bool failed_ = false;
};
