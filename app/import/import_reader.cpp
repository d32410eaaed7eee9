#include "app/import/import_reader.h"

#include "app/shell/state_box.h"
#include "platform/system/text_conversion.h"

#include <cstring>
#include <sys/stat.h>

namespace lw::import {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool HasControlCharacter(const std::string& line)
{
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            return true;
        }
    }
    return false;
}

} // namespace

ImportFlag parseImportFlag(const std::string& text)
{
    if (text == "1") {
        return {true, true};
    }
    return {false, text.empty() || text == "0"};
}

std::string matchImportedState(const std::string& text, bool noneWhenUnmatched)
{
    const QString entry = lw::ImportedStateEntry(QString::fromStdString(text));
    if (!entry.isEmpty()) {
        return entry.toStdString();
    }
    if (text.empty() || noneWhenUnmatched) {
        return "None";
    }
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

char detectLineDelimiter(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return '\n';
    }
    // The first line (up to the first LF) decides: no CR in it means LF ends;
    // otherwise the character after its first CR tells CR LF from CR.
    char delimiter = '\n';
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (c == '\r') {
            delimiter = std::fgetc(file) == '\n' ? '\n' : '\r';
            break;
        }
    }
    std::fclose(file);
    return delimiter;
}

std::vector<std::string> SplitImportLine(const std::string& line, char delimiter)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from < line.size()) {
        const std::size_t at = line.find(delimiter, from);
        if (at == std::string::npos) {
            items.push_back(line.substr(from));
            break;
        }
        items.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    return items;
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

LineReader::LineReader(const std::string& path, char delimiter)
    : file_(std::fopen(path.c_str(), "rb")), delimiter_(delimiter), buffer_(kBufferSize)
{
    struct stat st {};
    if (file_ != nullptr && ::fstat(fileno(file_.get()), &st) == 0) {
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
}

bool LineReader::Fill()
{
    at_ = 0;
    end_ = file_ != nullptr ? std::fread(buffer_.data(), 1, buffer_.size(), file_.get()) : 0;
    return end_ > 0;
}

LineReader::Result LineReader::Next(std::string& line)
{
    raw_.clear();
    // A CR before an LF end is part of the line end, so one more byte may come.
    const std::size_t limit = kMaxLineBytes + (delimiter_ == '\n' ? 1 : 0);
    bool any = false;
    bool ended = false;
    while (!ended) {
        if (at_ == end_ && !Fill()) {
            break;
        }
        any = true;
        const char* begin = buffer_.data() + at_;
        const auto* found = static_cast<const char*>(std::memchr(begin, delimiter_, end_ - at_));
        const std::size_t take = found != nullptr ? static_cast<std::size_t>(found - begin) : end_ - at_;
        raw_.append(begin, take);
        at_ += take;
        consumed_ += take;
        if (found != nullptr) {
            ++at_;
            ++consumed_;
            ended = true;
        }
        if (raw_.size() > limit) {
            return Result::TooLong;
        }
    }
    if (!any) {
        return Result::End;
    }
    if (first_) {
        first_ = false;
        if (raw_.compare(0, 3, kByteOrderMark) == 0) {
            raw_.erase(0, 3);
        }
    }
    if (delimiter_ == '\n' && !raw_.empty() && raw_.back() == '\r') {
        raw_.pop_back();
    }
    if (raw_.size() > kMaxLineBytes) {
        return Result::TooLong;
    }
    if (HasControlCharacter(raw_)) {
        return Result::Unreadable;
    }
    line = lw::ToValidUtf8(raw_);
    return Result::Line;
}

} // namespace lw::import
