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
    // The 64-byte detached signature of `content`.
    std::string Sign(const std::string& content) const
    {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                             secretKey);
        return signature;
    }
};

} // namespace lw::test
