#pragma once
// SHA-256 and SHA-512 digests as lower-case hexadecimal text: the e-file
// manifest's checksum of the form-data file, and the values that the cloud
// backup and restore requests send.
//
// Text is hashed as its UTF-8 bytes. A file is hashed as it is read, in blocks,
// so a file of any size takes constant memory; a file that cannot be opened or
// read to its end gives the empty text, never the digest of part of it.

#include <QString>
#include <memory>
#include <string>
#include <string_view>

namespace lw {

// SHA-256 of bytes given in pieces, as a file is written: the same digest as
// Sha256FileHex of the file, without reading it back.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void Add(std::string_view bytes);
    // Starts again with no bytes.
    void Reset();
    // The digest of the bytes so far, 64 lower-case hexadecimal digits.
    std::string Hex() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// 64 hexadecimal digits.
QString Sha256Hex(const QString& text);
QString Sha256FileHex(const QString& path);

// 128 hexadecimal digits.
QString Sha512Hex(const QString& text);
QString Sha512FileHex(const QString& path);

} // namespace lw
