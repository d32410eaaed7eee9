/*
 * Every byte goes through WriteBytes to the sink, and the first failure sets failed_, after which
 * nothing more is written. Begin rewinds the sink, the operation writes its lines, and End closes
 * the sink; Keep then commits the result or Discard gives it up. writeLine and writeElement build
 * each line in the reused line_ buffer and end it with CR LF, and CopyFrom streams an existing
 * file in 1 MiB blocks. The free functions KeepAlnumBlank and AppendXmlEscaped filter text before
 * it is written.
 */
#include "app/output/text_report.h"

#include "app/common/irs_value_rules.h"

#include <charconv>
#include <cstdio>

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

TextReport::TextReport(std::unique_ptr<TextSink> sink, std::string path)
    : sink_(std::move(sink)), path_(std::move(path))
{
}

bool TextReport::Begin()
{
    // A failed rewind is recorded in failed_ rather than returned, so the operation still runs but
    // writes nothing, and WriteFailed reports the failure afterwards.
    if (!sink_->Rewind()) {
        failed_ = true;
    }
    return true;
}

void TextReport::End()
{
    if (!sink_->Close()) {
        failed_ = true;
    }
}

bool TextReport::Keep(std::string& error)
{
    // A file with a lost write is never committed, and a failed commit also sets failed_, so
    // Sha256Hex then gives an empty string.
    if (failed_) {
        error = "It could not be written whole.";
        return false;
    }
    if (!sink_->Commit(error)) {
        failed_ = true;
        return false;
    }
    return true;
}

std::string TextReport::NotWrittenText(const std::string& reason) const
{
    // An empty reason falls back to the sink's own. A period is added only when it is missing: a
    // reason of "Disk full" gives "The file X could not be written. Disk full."
    const std::string why = reason.empty() ? sink_->FailureReason() : reason;
    std::string text = "The file " + path_ + " could not be written.";
    if (!why.empty()) {
        text += " " + why;
        if (why.back() != '.') {
            text += '.';
        }
    }
    return text;
}

void TextReport::Discard()
{
    sink_->Discard();
}

void TextReport::NewLine()
{
    if (failed_) {
        return;
    }
    // The line end takes the place of a tab that ended the line.
    if (sink_->LastByte() == '\t' && !sink_->DropLastByte()) {
        failed_ = true;
        return;
    }
    WriteBytes(kLineEnd);
}

void TextReport::writeLine(std::string_view text)
{
    line_.assign(text);
    line_ += kLineEnd;
    WriteBytes(line_);
}

void TextReport::writeElement(std::string_view tag, std::string_view value)
{
    line_.assign(tag);
    AppendXmlEscaped(line_, value);
    line_ += "</";
    // Dropping the leading '<' turns the start tag into its end tag, so "<p2:EIN>" is closed with
    // "</p2:EIN>".
    line_ += tag.substr(tag.empty() ? 0 : 1);
    line_ += kLineEnd;
    WriteBytes(line_);
}

void TextReport::writeElement(std::string_view tag, int value)
{
    // Sixteen characters hold any 32-bit int, which needs at most 11 with its sign, and result.ptr
    // marks where the digits end.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    writeElement(tag, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

bool TextReport::CopyFrom(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // In large blocks, as the sinks write them.
    std::string block(std::size_t{1} << 20, '\0');
    bool whole = true;
    // The loop stops when fread returns 0, which happens at end of file and on a read error alike;
    // ferror tells the two apart afterwards.
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
        WriteBytes(std::string_view(block.data(), got));
    }
    whole = std::ferror(file) == 0;
    std::fclose(file);
    return whole && !failed_;
}

std::uint32_t TextReport::fileSize()
{
    const std::int64_t size = sink_->Size();
    // A negative size from the sink counts as a failure, so 0 is returned and no later write goes
    // through.
    if (size < 0) {
        failed_ = true;
        return 0;
    }
    return static_cast<std::uint32_t>(size);
}

void TextReport::WriteBytes(std::string_view bytes)
{
    if (!failed_ && !sink_->Write(bytes)) {
        failed_ = true;
    }
}

std::string KeepAlnumBlank(std::string_view stored)
{
    // The letters are first mapped by PlainLetters, and then only ASCII letters, digits and the
    // blank are kept, so "A-1 Co." becomes "A1 Co".
    const std::string source = lw::irs::PlainLetters(stored);
    std::string out;
    out.reserve(source.size());
    for (char ch : source) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == ' ') {
            out.push_back(ch);
        }
    }
    return out;
}

void AppendXmlEscaped(std::string& out, std::string_view value)
{
    for (char ch : value) {
        switch (ch) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            // Bytes below 0x20, tab, CR and LF among them, are dropped, and so is DEL. Bytes from
            // 0x80 up pass through, so multibyte UTF-8 sequences stay whole.
            if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) {
                out.push_back(ch);
            }
        }
    }
}
