#pragma once
// The text of an import file, one record at a time, without widgets.
//
// A file is UTF-8 (a leading byte-order mark is dropped; bytes that are not
// UTF-8 are read as Windows-1252), or UTF-16 when it starts with a UTF-16
// byte-order mark, as spreadsheets save "Unicode Text". Lines end in LF,
// CR LF or CR. Ctrl-Zs at the very end (after the last line or ending it,
// with nothing but line ends after them) are the end-of-file mark of older
// programs and are not read; any other control character but the tab stops
// the reading. Items are separated by a tab or a comma; an item may be
// enclosed in double quotes, and inside them the separator and line breaks
// are data and "" is one quote, so one record can span several lines. A
// quote anywhere else in an item is an ordinary character. An item is one
// line: each line break in it (and NEL, U+2028 or U+2029), with the blanks
// beside it, is read as one space.
//
// Only one record is held at a time: memory stays near the length of the
// longest line, whatever the file's size.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lw::import {

inline constexpr std::size_t kMaxLineBytes = 65536;

// Splits a record's text into its items. An empty text has none, a separator
// at the very end adds none, two in a row give an empty item; a line break
// inside an item is read as one space (lw::LineBreaksAsSpaces). False when a
// quoted item is still open at the end of the text (its line break is data).
bool SplitRecord(const std::string& text, char delimiter, std::vector<std::string>& items);

// The digits of an identifying number, by which imported numbers are compared.
std::string NumberDigits(const std::string& number);

class RecordSource {
public:
    enum class Result {
        Record,     // `items` and `text` hold the next record
        End,        // the end of the file
        TooLong,    // line `Line()` is longer than kMaxLineBytes
        Unreadable, // line `Line()` looks like UTF-16 without a byte-order mark
        Control,    // line `Line()` holds the control character ControlCharacter()
        OpenQuote,  // the quote opened on line `Line()` is never closed
    };

    RecordSource(const std::string& path, char delimiter);
    ~RecordSource();
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next record: its items, and its text as read (the lines joined by LF).
    Result Next(std::vector<std::string>& items, std::string& text);
    // The line the last record starts on, or where reading stopped.
    int Line() const { return line_; }
    std::uint64_t BytesRead() const { return consumed_; }
    std::uint64_t Size() const { return size_; }
    // The first control character of a Control line.
    char ControlCharacter() const { return control_; }

private:
    enum class Encoding { Utf8, Utf16LE, Utf16BE };
    enum class LineResult { Line, End, TooLong, Unreadable, Control };

    LineResult NextLine(std::string& line);
    // True when the text from `from` on holds only end-of-file marks and line
    // ends to the end of the file, which it then has read.
    bool OnlyMarksFrom(std::size_t from);
    bool Fill();
    void DecodeUtf16(const unsigned char* bytes, std::size_t count);

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    char delimiter_;
    Encoding encoding_ = Encoding::Utf8;
    std::string buffer_; // decoded UTF-8 text not yet split into lines
    std::size_t at_ = 0;
    std::vector<unsigned char> raw_;
    std::string pending_; // the UTF-16 bytes of a character cut by a read
    char32_t highSurrogate_ = 0;
    bool afterCR_ = false;
    bool ended_ = false; // the end-of-file mark was read
    int physical_ = 0;   // lines read so far
    int line_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t size_ = 0;
    std::string lineText_;
    char control_ = 0;
};

} // namespace lw::import
