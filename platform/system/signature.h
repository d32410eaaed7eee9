#pragma once
// Checking that a file was signed by the holder of our release key.
//
// A signature file holds a detached Ed25519 signature (64 raw bytes) followed
// by a short statement about the file, such as its version (text of at most
// kMaxStatementBytes, no zero byte; it may be empty). What is signed is the
// statement, one zero byte and the file's whole content, so that a statement
// can neither be altered nor carried over to another file. The public key is
// given as text, in standard Base64 (44 characters for its 32 bytes), as it is
// kept in the settings.

#include <cstddef>
#include <string>
#include <string_view>

namespace lw::system {

enum class SignatureCheck {
    Valid,
    NoKey,        // the key text is empty: nothing can be trusted
    InvalidKey,   // the key text is not a Base64 Ed25519 public key
    Unreadable,   // the file or the signature file cannot be read
    BadSignature, // the signature is malformed or does not match
};

inline constexpr std::size_t kMaxStatementBytes = 64;

// `statement` receives the signed statement when the check is Valid, and is
// emptied otherwise.
SignatureCheck VerifyFileSignature(const std::string& filePath, const std::string& signaturePath,
                                   std::string_view publicKeyBase64, std::string& statement);

} // namespace lw::system
