#include "platform/system/signature.h"

#include <algorithm>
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

// `prefix` and then the file's bytes, when it is a readable regular file of
// at most `maxBytes`; a larger file is not read at all.
std::optional<std::vector<unsigned char>> ReadFileUpTo(const std::string& path, std::uintmax_t maxBytes,
                                                       bool& tooLarge, std::string_view prefix = {})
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
    std::vector<unsigned char> bytes(prefix.size() + static_cast<std::size_t>(size));
    std::copy(prefix.begin(), prefix.end(), bytes.begin());
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data() + prefix.size()), static_cast<std::streamsize>(size)) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        return std::nullopt; // unreadable, or changed while being read
    }
    return bytes;
}

} // namespace

SignatureCheck VerifyFileSignature(const std::string& filePath, const std::string& signaturePath,
                                   std::string_view publicKeyBase64, std::string& statement)
{
    statement.clear();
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
    // A signature file has a bounded size; anything larger is refused before
    // it is read.
    bool tooLarge = false;
    const auto signature = ReadFileUpTo(signaturePath, crypto_sign_BYTES + kMaxStatementBytes, tooLarge);
    if (tooLarge) {
        return SignatureCheck::BadSignature;
    }
    if (!signature) {
        return SignatureCheck::Unreadable;
    }
    if (signature->size() < crypto_sign_BYTES) {
        return SignatureCheck::BadSignature;
    }
    const std::string stated(signature->begin() + crypto_sign_BYTES, signature->end());
    if (stated.find('\0') != std::string::npos) {
        return SignatureCheck::BadSignature;
    }
    // The signed message: the statement, a zero byte, the content.
    const auto message = ReadFileUpTo(filePath, std::numeric_limits<std::uintmax_t>::max(), tooLarge,
                                      std::string_view(stated.c_str(), stated.size() + 1));
    if (!message) {
        return SignatureCheck::Unreadable;
    }
    if (crypto_sign_verify_detached(signature->data(), message->data(), message->size(), key.data()) != 0) {
        return SignatureCheck::BadSignature;
    }
    statement = stated;
    return SignatureCheck::Valid;
}

} // namespace lw::system
