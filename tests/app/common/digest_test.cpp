/*
 * Checks the program's SHA-256 and SHA-512 helpers, for text and for files, against fixed expected
 * digests, against the system's sha256sum and sha512sum tools, and on files that cannot be read.
 * The DigestFiles fixture writes each test's input into a fresh temporary folder and hands back
 * its path. The file helpers read that path, and ToolDigest runs the system tool on the same path,
 * so both see the same bytes. Tests that need a tool first probe it on an empty file and skip when
 * it cannot be run.
 */
#include "app/common/digest.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 56 bytes: 56 + 1 padding byte + 8 length bytes = 65 overflows one 64-byte SHA-256 block, so
// padding spills into a second block.
const char kMessage448[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes: 112 + 1 + 16 length bytes = 129 overflows one 128-byte SHA-512 block in the same way.
const char kMessage896[] =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrs"
    "tnopqrstu";

// `name` also names the file written for the vector and labels a failing expectation.
struct Vector {
    const char* name;
    const char* message;
    const char* sha256;
    const char* sha512;
};

const Vector kVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
     "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"448 bits", kMessage448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
     "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
     "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
    {"896 bits", kMessage896, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
     "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
};

class DigestFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // WriteOnly truncates, so writing again under a name already used ("probe", "text") replaces
    // the older content. The path is returned even when the write fails, and the failed
    // expectation marks the test.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QTemporaryDir dir_;
};

// Bytes of every value, zero and high bytes included, in no simple repeating order.
QByteArray Bytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // An xorshift generator with a fixed seed gives the same bytes on every run, so a failing size
    // can be reproduced.
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The top byte of each state is kept.
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

// The digest that the system's own tool gives, or "" when it cannot be run.
QString ToolDigest(const QString& tool, const QString& path)
{
    QProcess process;
    process.start(tool, {path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return QString();
    }
    // The tool prints the digest, then a space and the path; only the part before the first space
    // is compared.
    return QString::fromLatin1(process.readAllStandardOutput()).section(u' ', 0, 0);
}

TEST_F(DigestFiles, StandardVectors)
{
    for (const auto& v : kVectors) {
        const QString path = Write(QString::fromLatin1(v.name), QByteArray(v.message));
        EXPECT_EQ(lw::Sha256Hex(QString::fromLatin1(v.message)), QLatin1StringView(v.sha256)) << v.name;
        EXPECT_EQ(lw::Sha512Hex(QString::fromLatin1(v.message)), QLatin1StringView(v.sha512)) << v.name;
        EXPECT_EQ(lw::Sha256FileHex(path), QLatin1StringView(v.sha256)) << v.name;
        EXPECT_EQ(lw::Sha512FileHex(path), QLatin1StringView(v.sha512)) << v.name;
    }
}

TEST_F(DigestFiles, MatchSystemToolsAcrossBlockBoundaries)
{
    if (ToolDigest(QStringLiteral("sha256sum"), Write("probe", "")).isEmpty()) {
        GTEST_SKIP() << "sha256sum cannot be run here";
    }
    // Sizes around the SHA-256 and SHA-512 padding limits and the 32768-byte read block.
    const qsizetype sizes[] = {0,   1,   55,  56,  63,    64,    65,    111,
                               112, 127, 128, 129, 32767, 32768, 32769, 1 << 20};
    // For example, 55 bytes pad within one 64-byte block, while 56 need two; 32767, 32768 and
    // 32769 bytes end just before, on and after a read block.
    for (qsizetype size : sizes) {
        const QString path = Write(QStringLiteral("file-%1").arg(size), Bytes(size));
        const QString sha256 = lw::Sha256FileHex(path);
        const QString sha512 = lw::Sha512FileHex(path);
        EXPECT_EQ(sha256.size(), 64) << size;
        EXPECT_EQ(sha512.size(), 128) << size;
        EXPECT_EQ(sha256, ToolDigest(QStringLiteral("sha256sum"), path)) << size;
        EXPECT_EQ(sha512, ToolDigest(QStringLiteral("sha512sum"), path)) << size;
    }
}

TEST_F(DigestFiles, TextIsHashedAsUtf8)
{
    if (ToolDigest(QStringLiteral("sha512sum"), Write("probe", "")).isEmpty()) {
        GTEST_SKIP() << "sha512sum cannot be run here";
    }
    QStringList texts;
    for (int length : {11, 111, 112, 127, 128}) {
        texts << QString(length, u'x');
    }
    // The euro sign and é take more than one UTF-8 byte each, so the digest shows whether the text
    // is hashed as UTF-8; the trailing size only labels a failure.
    texts << QString::fromUtf8("Larchwell \xE2\x82\xAC Jos\xC3\xA9");
    for (const QString& text : texts) {
        const QString path = Write(QStringLiteral("text"), text.toUtf8());
        EXPECT_EQ(lw::Sha512Hex(text), ToolDigest(QStringLiteral("sha512sum"), path)) << text.size();
        EXPECT_EQ(lw::Sha256Hex(text), ToolDigest(QStringLiteral("sha256sum"), path)) << text.size();
    }
}

TEST_F(DigestFiles, UnreadableFilesGiveNoDigest)
{
    EXPECT_EQ(lw::Sha256FileHex(dir_.filePath("missing")), QString());
    EXPECT_EQ(lw::Sha512FileHex(dir_.filePath("missing")), QString());
    // A folder path must give no digest, just as a missing file does.
    EXPECT_EQ(lw::Sha256FileHex(dir_.path()), QString());
    // Opens, but every read fails: there is no digest of the bytes "read so far".
    if (QFile::exists("/proc/self/mem")) {
        EXPECT_EQ(lw::Sha256FileHex("/proc/self/mem"), QString());
        EXPECT_EQ(lw::Sha512FileHex("/proc/self/mem"), QString());
    }
}

} // namespace
