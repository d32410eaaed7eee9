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

} // namespace lw::ascii
