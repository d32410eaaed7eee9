#include "platform/system/signature.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

namespace fs = std::filesystem;
using lw::system::SignatureCheck;
using lw::system::VerifyFileSignature;

struct KeyPair {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    std::string PublicBase64() const
    {
        char text[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(text, sizeof text, publicKey, sizeof publicKey, sodium_base64_VARIANT_ORIGINAL);
        return text;
    }
    std::string Sign(const std::string& content) const
    {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                             secretKey);
        return signature;
    }
};

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        std::string pattern = (fs::temp_directory_path() / "lw-signature-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& content)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(SignatureTest, OnlyTheSignedContentUnderTheRightKeyIsValid)
{
    const KeyPair release;
    const KeyPair other;
    const std::string content = "installer bytes\n";
    const std::string file = Write("setup.bin", content);
    const std::string good = Write("setup.bin.sig", release.Sign(content));
    const std::string tampered = Write("tampered.bin", content + "!");
    const std::string wrongSigner = Write("other.sig", other.Sign(content));
    const std::string shortSig = Write("short.sig", release.Sign(content).substr(0, 63));
    const std::string missing = (dir_ / "missing.sig").string();

    struct Case {
        const char* name;
        std::string file;
        std::string signature;
        std::string key;
        SignatureCheck expected;
    };
    const Case cases[] = {
        {"good", file, good, release.PublicBase64(), SignatureCheck::Valid},
        {"key with line break", file, good, release.PublicBase64() + "\n", SignatureCheck::Valid},
        {"altered file", tampered, good, release.PublicBase64(), SignatureCheck::BadSignature},
        {"other signer", file, wrongSigner, release.PublicBase64(), SignatureCheck::BadSignature},
        {"other key", file, good, other.PublicBase64(), SignatureCheck::BadSignature},
        {"truncated signature", file, shortSig, release.PublicBase64(), SignatureCheck::BadSignature},
        {"no signature file", file, missing, release.PublicBase64(), SignatureCheck::Unreadable},
        {"no key", file, good, "", SignatureCheck::NoKey},
        {"not base64", file, good, "not a key at all", SignatureCheck::InvalidKey},
        {"short key", file, good, "AAAA", SignatureCheck::InvalidKey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerifyFileSignature(c.file, c.signature, c.key), c.expected) << c.name;
    }
}

} // namespace
