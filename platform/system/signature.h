#pragma once
// Checking that a file was signed by the holder of our release key.
//
// A signature is a detached Ed25519 signature: the 64 raw bytes that signing
// the file's whole content gives. The public key is given as text, in standard
// Base64 (44 characters for its 32 bytes), as it is kept in the settings.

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

SignatureCheck VerifyFileSignature(const std::string& filePath, const std::string& signaturePath,
                                   std::string_view publicKeyBase64);

} // namespace lw::system
