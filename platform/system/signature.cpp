#include "platform/system/signature.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sodium.h>
#include <vector>

namespace lw::system {
namespace {

std::optional<std::vector<unsigned char>> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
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
    const auto signature = ReadWholeFile(signaturePath);
    const auto content = ReadWholeFile(filePath);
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
