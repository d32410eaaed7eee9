#pragma once
// Character classes shared by the field checks. They are ASCII only on
// purpose: an accented letter or a digit of another script belongs to no class.

#include <QChar>
#include <QString>

namespace lw::ascii {

inline bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

inline int DigitValue(QChar c)
{
    return c.unicode() - u'0';
}

// The white space that the C library's isspace() knows in the C locale.
inline bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Upper-cases ASCII letters only, so that no other character can turn into one.
inline QString ToUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return result;
}

// Whether the text equals the Latin-1 text when ASCII letters are upper-cased
// on both sides, without building either upper-cased copy.
inline bool EqualsIgnoringCase(const QString& text, QLatin1StringView other)
{
    if (text.size() != other.size()) {
        return false;
    }
    const auto upper = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (upper(text[i].unicode()) != upper(static_cast<unsigned char>(other[i].toLatin1()))) {
            return false;
        }
    }
    return true;
}

} // namespace lw::ascii
