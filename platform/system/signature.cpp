#include "platform/system/signature.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sodium.h>
#include <vector>

namespace lw::system {
namespace {

// The file's bytes when it is a readable regular file of at most `maxBytes`;
// a larger file is not read at all.
std::optional<std::vector<unsigned char>> ReadFileUpTo(const std::string& path, std::uintmax_t maxBytes,
                                                       bool& tooLarge)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    if (size > maxBytes) {
        tooLarge = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        return std::nullopt; // unreadable, or changed while being read
    }
    return bytes;
}

} // namespace

SignatureCheck VerifyFileSignature(const std::string& filePath, const std::string& signaturePath,
                                   std::string_view publicKeyBase64)
{
    if (publicKeyBase64.empty()) {
        return SignatureCheck::NoKey;
    }
    if (sodium_init() < 0) {
        return SignatureCheck::BadSignature;
    }
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
    size_t keyLength = 0;
    const std::string keyText(publicKeyBase64);
    if (sodium_base642bin(key.data(), key.size(), keyText.data(), keyText.size(), " \t\r\n", &keyLength,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        keyLength != key.size()) {
        return SignatureCheck::InvalidKey;
    }
    // A signature has one size; anything larger is refused before it is read.
    bool tooLarge = false;
    const auto signature = ReadFileUpTo(signaturePath, crypto_sign_BYTES, tooLarge);
    if (tooLarge) {
        return SignatureCheck::BadSignature;
    }
    const auto content = ReadFileUpTo(filePath, std::numeric_limits<std::uintmax_t>::max(), tooLarge);
    if (!signature || !content) {
        return SignatureCheck::Unreadable;
    }
    if (signature->size() != crypto_sign_BYTES) {
        return SignatureCheck::BadSignature;
    }
    const int verified =
        crypto_sign_verify_detached(signature->data(), content->data(), content->size(), key.data());
    return verified == 0 ? SignatureCheck::Valid : SignatureCheck::BadSignature;
}

} // namespace lw::system
