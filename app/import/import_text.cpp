#include "app/import/import_text.h"

#include "app/common/blank_characters.h"
#include "platform/system/text_conversion.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace lw::import {

namespace {

constexpr std::size_t kReadSize = 1 << 16;

constexpr char kEndOfFileMark = '\x1A'; // Ctrl-Z

// The first control character other than the tab, or 0 when there is none
// (a NUL counts as one: `found` tells).
char FirstControlCharacter(const std::string& line, bool& found)
{
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            found = true;
            return c;
        }
    }
    found = false;
    return 0;
}

// Text written as UTF-16 and read as bytes: a NUL at every other byte, as
// the other half of each Latin character. A NUL or two among text, or a run
// of NULs, is a control character instead.
bool LooksLikeUtf16(const std::string& line)
{
    std::size_t nuls[2] = {0, 0};
    for (std::size_t i = 0; i < line.size(); ++i) {
        nuls[i % 2] += line[i] == '\0' ? 1 : 0;
    }
    for (int parity = 0; parity < 2; ++parity) {
        const std::size_t places = (line.size() + 1 - static_cast<std::size_t>(parity)) / 2;
        if (nuls[parity] >= 2 && nuls[parity] * 2 >= places && nuls[1 - parity] == 0) {
            return true;
        }
    }
    return false;
}

// The next item's slot, reusing the strings of the previous record.
std::string& Slot(std::vector<std::string>& items, std::size_t index)
{
    if (index == items.size()) {
        items.emplace_back();
    }
    std::string& item = items[index];
    item.clear();
    return item;
}

} // namespace

bool SplitRecord(const std::string& text, char delimiter, std::vector<std::string>& items)
{
    std::size_t count = 0;
    std::size_t at = 0;
    const std::size_t size = text.size();
    bool closed = true;
    while (at < size) {
        std::string& item = Slot(items, count++);
        if (text[at] == '"') {
            ++at;
            for (;;) {
                const std::size_t quote = text.find('"', at);
                if (quote == std::string::npos) {
                    item.append(text, at, std::string::npos);
                    at = size;
                    closed = false;
                    break;
                }
                item.append(text, at, quote - at);
                at = quote + 1;
                if (at < size && text[at] == '"') {
                    item.push_back('"');
                    ++at;
                    continue;
                }
                break;
            }
            if (!closed) {
                break;
            }
        }
        // What follows a closing quote up to the separator is kept as written.
        const std::size_t end = text.find(delimiter, at);
        if (end == std::string::npos) {
            item.append(text, at, std::string::npos);
            break;
        }
        item.append(text, at, end - at);
        at = end + 1;
    }
    items.resize(count);
    // Every field an item feeds holds one line: a cell typed over two lines
    // reads as its lines joined by a space, on the form and in the filing
    // alike.
    for (std::string& item : items) {
        if (lw::HasLineBreak(item)) {
            item = lw::LineBreaksAsSpaces(item);
        }
    }
    return closed;
}

std::string NumberDigits(const std::string& number)
{
    std::string digits;
    for (const char c : number) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    return digits;
}

RecordSource::RecordSource(const std::string& path, char delimiter)
    : file_(std::fopen(path.c_str(), "rb")), delimiter_(delimiter), raw_(kReadSize)
{
    struct stat st {};
    if (file_ != nullptr && ::fstat(fileno(file_.get()), &st) == 0) {
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
}

RecordSource::~RecordSource() = default;

bool RecordSource::Fill()
{
    if (file_ == nullptr) {
        return false;
    }
    const std::size_t read = std::fread(raw_.data(), 1, raw_.size(), file_.get());
    if (read == 0) {
        return false;
    }
    const bool first = consumed_ == 0;
    consumed_ += read;
    buffer_.erase(0, at_);
    at_ = 0;
    const unsigned char* bytes = raw_.data();
    std::size_t count = read;
    if (first && count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        encoding_ = Encoding::Utf16LE;
        bytes += 2;
        count -= 2;
    } else if (first && count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        encoding_ = Encoding::Utf16BE;
        bytes += 2;
        count -= 2;
    } else if (first && count >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        bytes += 3;
        count -= 3;
    }
    if (encoding_ == Encoding::Utf8) {
        buffer_.append(reinterpret_cast<const char*>(bytes), count);
    } else {
        DecodeUtf16(bytes, count);
    }
    return true;
}

void RecordSource::DecodeUtf16(const unsigned char* bytes, std::size_t count)
{
    pending_.append(reinterpret_cast<const char*>(bytes), count);
    const bool little = encoding_ == Encoding::Utf16LE;
    // The characters as code points; a surrogate without its pair is one
    // that WideToUtf8 writes as the replacement character.
    std::wstring decoded;
    decoded.reserve(pending_.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < pending_.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(pending_[little ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(pending_[little ? i + 1 : i]);
        const auto unit = static_cast<wchar_t>(hi << 8 | lo);
        if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate_ != 0) {
            decoded.push_back(
                static_cast<wchar_t>(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00)));
            highSurrogate_ = 0;
            continue;
        }
        if (highSurrogate_ != 0) {
            decoded.push_back(static_cast<wchar_t>(highSurrogate_));
            highSurrogate_ = 0;
        }
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate_ = static_cast<char32_t>(unit);
        } else {
            decoded.push_back(unit);
        }
    }
    pending_.erase(0, i);
    buffer_ += lw::WideToUtf8(decoded);
}

bool RecordSource::OnlyMarksFrom(std::size_t from)
{
    for (;;) {
        if (buffer_.find_first_not_of("\x1A\r\n", from) != std::string::npos) {
            return false;
        }
        at_ = buffer_.size();
        if (!Fill()) {
            ended_ = true;
            return true;
        }
        from = at_;
    }
}

RecordSource::LineResult RecordSource::NextLine(std::string& line)
{
    for (;;) {
        if (ended_) {
            return LineResult::End;
        }
        if (afterCR_ && at_ < buffer_.size()) {
            afterCR_ = false;
            if (buffer_[at_] == '\n') {
                ++at_;
            }
        }
        const std::size_t end = buffer_.find_first_of("\r\n", at_);
        const bool atEnd = end == std::string::npos;
        if (atEnd && buffer_.size() - at_ <= kMaxLineBytes && Fill()) {
            continue;
        }
        if (atEnd && at_ == buffer_.size()) {
            return LineResult::End;
        }
        ++physical_;
        const std::size_t length = (atEnd ? buffer_.size() : end) - at_;
        line.assign(buffer_, at_, std::min(length, kMaxLineBytes));
        // Past the limit only the end-of-file marks of a last line may follow.
        if (length > kMaxLineBytes &&
            (buffer_[at_ + kMaxLineBytes] != kEndOfFileMark || !OnlyMarksFrom(at_ + kMaxLineBytes))) {
            return LineResult::TooLong;
        }
        bool control = false;
        control_ = FirstControlCharacter(line, control);
        // Ctrl-Zs that end the line, with nothing but more of them and line
        // ends after them, are the end-of-file mark older programs write (some
        // write it twice, or with a line end after it); they are not read.
        if (control && control_ == kEndOfFileMark) {
            const std::size_t mark = line.find(kEndOfFileMark);
            if (line.find_first_not_of(kEndOfFileMark, mark) != std::string::npos ||
                !(ended_ || OnlyMarksFrom(at_ + mark))) {
                ended_ = true; // the reading stops here; the rest may have been read to tell
                return LooksLikeUtf16(line) ? LineResult::Unreadable : LineResult::Control;
            }
            line.erase(mark);
            control = false;
        }
        if (!ended_) {
            at_ += length;
            if (!atEnd) {
                afterCR_ = buffer_[at_] == '\r';
                ++at_;
            }
        }
        if (control) {
            return LooksLikeUtf16(line) ? LineResult::Unreadable : LineResult::Control;
        }
        if (encoding_ == Encoding::Utf8) {
            line = lw::ToValidUtf8(line);
        }
        return LineResult::Line;
    }
}

RecordSource::Result RecordSource::Next(std::vector<std::string>& items, std::string& text)
{
    text.clear();
    int start = 0;
    for (;;) {
        const LineResult read = NextLine(lineText_);
        if (read == LineResult::End) {
            line_ = start;
            return start == 0 ? Result::End : Result::OpenQuote;
        }
        if (read != LineResult::Line) {
            line_ = physical_;
            switch (read) {
            case LineResult::TooLong:
                return Result::TooLong;
            case LineResult::Control:
                return Result::Control;
            default:
                return Result::Unreadable;
            }
        }
        if (start == 0) {
            start = physical_;
            text = lineText_;
        } else {
            text += '\n';
            text += lineText_;
        }
        if (SplitRecord(text, delimiter_, items)) {
            line_ = start;
            return Result::Record;
        }
        // A record may span lines only inside quotes; one that grows past a
        // line's limit is a quote left open.
        if (text.size() > kMaxLineBytes) {
            line_ = start;
            return Result::OpenQuote;
        }
    }
}

} // namespace lw::import
