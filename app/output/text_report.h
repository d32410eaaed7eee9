#pragma once
// The file device: writes the IRS AIR XML files line by line.
//
// Every line ends with CR LF, the last one included, and carries no
// indentation. Every write is checked: after the first failure the device
// writes nothing more and `WriteFailed` tells the writer. What is written
// becomes the chosen file only when the writer keeps it; a file given up
// leaves the chosen path as it was.

#include "app/output/report.h"
#include "app/output/text_sink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TextReport : public Report {
public:
    TextReport(std::unique_ptr<TextSink> sink, std::string path);

    bool Begin() override;
    void End() override;
    void NewLine() override;

    // The IRS AIR files. Each writes its whole file or, when a value is
    // missing or not of its type, gives it up and shows why.
    bool CreateManifestFileB() override;
    bool CreateMessageFileB() override;
    bool CreateManifestFileC() override;
    bool CreateMessageFileC() override;

    // Writes a whole line: the XML declaration, a start tag with its
    // attributes, or a lone start or end tag of a group.
    void writeLine(std::string_view text);
    // Writes `<tag>value</tag>` on one line. `tag` is the complete start tag
    // ("<irs:EIN>"); the value is escaped.
    void writeElement(std::string_view tag, std::string_view value);
    void writeElement(std::string_view tag, int value);

    // Writes the bytes of the file at `path` as they stand; false when it
    // cannot be read whole or the device failed.
    bool CopyFrom(const std::string& path);

    // The size of the file in bytes so far.
    std::uint32_t fileSize();

    // Makes the written file the chosen one, replacing the file there; false,
    // with the reason in `error`, when it cannot.
    bool Keep(std::string& error);
    // Gives the written file up, also after Keep: the chosen path is left, or
    // put back, as it was.
    void Discard();

    bool WriteFailed() const { return failed_; }
    // The SHA-256 of the file as written, once the device is closed; empty
    // when it cannot be told.
    std::string Sha256Hex() const { return failed_ ? std::string() : sink_->Sha256Hex(); }
    // "The file ... could not be written." and why: `reason` when one is
    // given, else the system's reason for the write that failed, when known.
    std::string NotWrittenText(const std::string& reason = {}) const;
    const std::string& Path() const { return path_; }

private:
    void WriteBytes(std::string_view bytes);

    std::unique_ptr<TextSink> sink_;
    std::string path_;
    std::string line_; // reused for every line, so long files allocate once
    bool failed_ = false;
};

// Keeps only the letters A to Z and a to z, the digits and the blank; the
// other Latin letters are first written as their plain letters (é as e).
std::string KeepAlnumBlank(std::string_view source);

// Escapes the five XML special characters; control bytes are dropped, since
// they may not appear in an IRS file at all.
void AppendXmlEscaped(std::string& out, std::string_view value);
