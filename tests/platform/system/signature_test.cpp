#include "platform/system/signature.h"
#include "support/ed25519_test_key.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

namespace fs = std::filesystem;
using lw::system::SignatureCheck;
using lw::system::VerifyFileSignature;

using KeyPair = lw::test::Ed25519TestKey;

class SignatureTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& content)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    lw::test::TempFolder dir_{"lw-signature"};
};

TEST_F(SignatureTest, OnlyTheSignedContentAndStatementUnderTheRightKeyAreValid)
{
    const KeyPair release;
    const KeyPair other;
    const std::string content = "installer bytes\n";
    const std::string file = Write("setup.bin", content);
    const std::string good = Write("setup.bin.sig", release.Sign(content, "25.0.2"));
    const std::string signature = release.Sign(content, "25.0.2").substr(0, crypto_sign_BYTES);
    const std::string unstated = Write("unstated.sig", release.Sign(content, ""));
    const std::string restated = Write("restated.sig", signature + "25.0.9");
    const std::string unsaid = Write("unsaid.sig", signature);
    const std::string longStatement = Write("long.sig", release.Sign(content, std::string(65, '9')));
    const std::string zeroInStatement = Write("zero.sig", release.Sign(content, std::string("25\0.2", 6)));
    const std::string tampered = Write("tampered.bin", content + "!");
    const std::string wrongSigner = Write("other.sig", other.Sign(content, "25.0.2"));
    const std::string shortSig = Write("short.sig", signature.substr(0, 63));
    const std::string missing = (dir_ / "missing.sig").string();
    // A signature file as large as a hostile server may make it; sparse, so that
    // only reading it would cost anything.
    const std::string huge = Write("huge.sig", release.Sign(content, "25.0.2"));
    fs::resize_file(huge, std::uintmax_t{1} << 32);
    // A signature of the content alone, without the statement and its zero byte.
    std::string plain(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(plain.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                         release.secretKey);
    const std::string contentOnly = Write("content-only.sig", plain);

    struct Case {
        const char* name;
        std::string file;
        std::string signature;
        std::string key;
        SignatureCheck expected;
        std::string statement;
    };
    const Case cases[] = {
        {"good", file, good, release.PublicBase64(), SignatureCheck::Valid, "25.0.2"},
        {"key with line break", file, good, release.PublicBase64() + "\n", SignatureCheck::Valid, "25.0.2"},
        {"nothing stated", file, unstated, release.PublicBase64(), SignatureCheck::Valid, ""},
        {"statement altered", file, restated, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"statement dropped", file, unsaid, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"content alone signed", file, contentOnly, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"statement too long", file, longStatement, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"zero byte in statement", file, zeroInStatement, release.PublicBase64(),
         SignatureCheck::BadSignature, ""},
        {"altered file", tampered, good, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"other signer", file, wrongSigner, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"other key", file, good, other.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"truncated signature", file, shortSig, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"4 GiB signature, not read", file, huge, release.PublicBase64(), SignatureCheck::BadSignature, ""},
        {"no signature file", file, missing, release.PublicBase64(), SignatureCheck::Unreadable, ""},
        {"no key", file, good, "", SignatureCheck::NoKey, ""},
        {"not base64", file, good, "not a key at all", SignatureCheck::InvalidKey, ""},
        {"short key", file, good, "AAAA", SignatureCheck::InvalidKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string statement = "left over";
        EXPECT_EQ(VerifyFileSignature(c.file, c.signature, c.key, statement), c.expected);
        EXPECT_EQ(statement, c.statement);
    }
}

} // namespace
