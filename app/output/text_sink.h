#pragma once
// Where a TextReport's bytes go: normally a file, in tests anything.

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

// A sink on a file that it creates or empties.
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
    int fd_ = -1;
};
