// The field scrambler of lwDatabase: identifying numbers and passwords are
// stored as the hexadecimal form of their bytes combined with a repeating key.
#include "library/database/lw_database.h"
#include "platform/system/settings.h"

#include <string_view>

namespace {

constexpr unsigned char kKeyMask = 0x78;
constexpr char kHexDigits[] = "0123456789ABCDEF";
// What a pair that is not two upper-case hexadecimal digits stands for.
constexpr unsigned kUnreadablePair = 0xFF;

// The key is a shipped setting, not part of the code. It is read once and
// kept until the settings change or a database file is opened, since every
// stored identifying number passes through here.
struct KeptKey {
    std::string key;
    unsigned long generation = 0;
};

KeptKey& Kept()
{
    static KeptKey kept;
    return kept;
}

const std::string& ScramblerKey()
{
    KeptKey& kept = Kept();
    const unsigned long generation = lw::settings::Generation();
    if (kept.key.empty() || kept.generation != generation) {
        kept.key = lw::settings::Value("Secrets", "ScramblerKey", "");
        kept.generation = generation;
        if (kept.key.empty()) {
            throw Exceptions(-1, "The field scrambler has no key.",
                             "The setting Secrets/ScramblerKey is missing.");
        }
    }
    return kept.key;
}

unsigned char KeyByte(const std::string& key, std::size_t position)
{
    return static_cast<unsigned char>(key[position % key.size()]) & kKeyMask;
}

// The value of an upper-case hexadecimal digit, or -1.
int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

} // namespace

const std::string& FieldScrambler::key()
{
    if (key_.empty()) {
        key_ = ScramblerKey();
    }
    return key_;
}

std::string FieldScrambler::scramble(std::string plain)
{
    if (plain.empty()) {
        return {};
    }
    const std::string& k = key();
    std::string out;
    out.reserve(plain.size() * 2);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const unsigned value = static_cast<unsigned char>(plain[i]) ^ KeyByte(k, i);
        out.push_back(kHexDigits[value >> 4]);
        out.push_back(kHexDigits[value & 0x0F]);
    }
    return out;
}

std::string FieldScrambler::descramble(std::string_view scrambled)
{
    if (scrambled.size() < 2) {
        return {};
    }
    const std::string& k = key();
    std::string out;
    out.reserve(scrambled.size() / 2);
    // An odd last character is ignored. Lower-case digits never match, so such
    // a pair reads as 0xFF, as every pair that is not hexadecimal does.
    for (std::size_t i = 0; i + 1 < scrambled.size(); i += 2) {
        const int high = HexValue(scrambled[i]);
        const int low = HexValue(scrambled[i + 1]);
        const unsigned value =
            (high < 0 || low < 0) ? kUnreadablePair : static_cast<unsigned>(high * 16 + low);
        out.push_back(static_cast<char>(value ^ KeyByte(k, i / 2)));
    }
    return out;
}

std::string lwDatabase::ScrambleText(std::string plain)
{
    return FieldScrambler().scramble(std::move(plain));
}

std::string lwDatabase::DescrambleText(std::string scrambled)
{
    return FieldScrambler().descramble(std::move(scrambled));
}

std::string lwDatabase::XOR_Encryption(std::string text)
{
    if (text.empty()) {
        return text;
    }
    const std::string& key = ScramblerKey();
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ KeyByte(key, i));
    }
    return text;
}

void lwDatabase::forgetScramblerKey() noexcept
{
    Kept().key.clear();
}
