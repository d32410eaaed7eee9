#pragma once
// A fresh Ed25519 key pair for tests of signed downloads, with the public key
// in the Base64 form the settings hold.

#include <sodium.h>
#include <stdexcept>
#include <string>

namespace lw::test {

struct Ed25519TestKey {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    Ed25519TestKey()
    {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium cannot start");
        }
        crypto_sign_keypair(publicKey, secretKey);
    }
    std::string PublicBase64() const
    {
        char text[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(text, sizeof text, publicKey, sizeof publicKey, sodium_base64_VARIANT_ORIGINAL);
        return text;
    }
    // A signature file for `content` that states `statement` (a version):
    // the 64-byte detached signature of the statement, a zero byte and the
    // content, then the statement.
    std::string Sign(const std::string& content, const std::string& statement) const
    {
        const std::string message = statement + '\0' + content;
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             secretKey);
        return signature + statement;
    }
};

} // namespace lw::test
