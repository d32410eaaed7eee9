// Digests through libsodium's incremental SHA-2 functions.

#include "app/common/digest.h"

#include <QByteArray>
#include <QFile>
#include <sodium.h>
#include <vector>

namespace lw {

namespace {

// The incremental interface of one SHA-2 variant, so that both digests share
// the reading and the hexadecimal output.
template <typename StateType, std::size_t DigestBytes, int (*InitFn)(StateType*),
          int (*UpdateFn)(StateType*, const unsigned char*, unsigned long long),
          int (*FinalFn)(StateType*, unsigned char*)>
struct Sha {
    using State = StateType;
    static constexpr std::size_t kBytes = DigestBytes;
    static void Init(State& state) { InitFn(&state); }
    static void Update(State& state, const unsigned char* data, std::size_t size)
    {
        UpdateFn(&state, data, size);
    }
    static void Final(State& state, unsigned char* out) { FinalFn(&state, out); }
};

using Sha256 = Sha<crypto_hash_sha256_state, crypto_hash_sha256_BYTES, crypto_hash_sha256_init,
                   crypto_hash_sha256_update, crypto_hash_sha256_final>;
using Sha512 = Sha<crypto_hash_sha512_state, crypto_hash_sha512_BYTES, crypto_hash_sha512_init,
                   crypto_hash_sha512_update, crypto_hash_sha512_final>;

constexpr qint64 kReadBlockSize = 32768;

const unsigned char* Bytes(const char* data)
{
    return reinterpret_cast<const unsigned char*>(data);
}

template <typename Hash> QString Finish(typename Hash::State& state)
{
    unsigned char digest[Hash::kBytes];
    Hash::Final(state, digest);
    // QByteArray::toHex writes two lower-case digits for every byte.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), Hash::kBytes).toHex());
}

// libsodium asks to be initialised before use; doing it more than once is harmless.
void EnsureSodium()
{
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

template <typename Hash> QString TextHex(const QString& text)
{
    EnsureSodium();
    const QByteArray bytes = text.toUtf8();
    typename Hash::State state;
    Hash::Init(state);
    Hash::Update(state, Bytes(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    return Finish<Hash>(state);
}

template <typename Hash> QString FileHex(const QString& path)
{
    EnsureSodium();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    std::vector<char> buffer(kReadBlockSize);
    typename Hash::State state;
    Hash::Init(state);
    for (;;) {
        const qint64 got = file.read(buffer.data(), kReadBlockSize);
        if (got < 0) {
            // A read error must not pass for the end of the file.
            return QString();
        }
        if (got == 0) {
            break;
        }
        Hash::Update(state, Bytes(buffer.data()), static_cast<std::size_t>(got));
    }
    return Finish<Hash>(state);
}

} // namespace

struct Sha256Stream::State {
    Sha256::State sha;
};

Sha256Stream::Sha256Stream() : state_(std::make_unique<State>())
{
    Reset();
}

Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::Reset()
{
    EnsureSodium();
    Sha256::Init(state_->sha);
}

void Sha256Stream::Add(std::string_view bytes)
{
    Sha256::Update(state_->sha, Bytes(bytes.data()), bytes.size());
}

std::string Sha256Stream::Hex() const
{
    Sha256::State copy = state_->sha; // the stream goes on after a look
    return Finish<Sha256>(copy).toStdString();
}

QString Sha256Hex(const QString& text)
{
    return TextHex<Sha256>(text);
}

QString Sha256FileHex(const QString& path)
{
    return FileHex<Sha256>(path);
}

QString Sha512Hex(const QString& text)
{
    return TextHex<Sha512>(text);
}

QString Sha512FileHex(const QString& path)
{
    return FileHex<Sha512>(path);
}

} // namespace lw
