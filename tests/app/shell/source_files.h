#pragma once
// The project's own files as the tests that hold them to a rule read them:
// a page or source whole, and the string literals of the program's sources
// (the menus they name, the captions the guides name).

#include <QFile>
#include <QString>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw::test {

// A file of the project, by its path from the project's folder.
inline QString SourceText(const QString& relative)
{
    const QString path = QStringLiteral(LW_SOURCE_DIR "/") + relative;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The string literals of a C++ source, adjacent ones joined as the compiler
// joins them ("a" "b" is "ab"); comments and character literals are skipped.
// An escape stays as written ("\n" is a backslash and an n), but for \",
// \\ and \' , which give their sign.
inline std::vector<std::string> StringLiterals(const std::string& source)
{
    std::vector<std::string> literals;
    std::string joined;
    bool open = false; // `joined` may still take an adjacent literal
    const auto close = [&] {
        if (open) {
            literals.push_back(joined);
            joined.clear();
            open = false;
        }
    };
    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            i = i == std::string::npos ? source.size() : i;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            i = i == std::string::npos ? source.size() : i + 2;
        } else if (c == '"' && i > 0 && source[i - 1] == 'R') {
            const std::size_t paren = source.find('(', i);
            const std::string end = ")" + source.substr(i + 1, paren - i - 1) + "\"";
            const std::size_t stop = source.find(end, paren);
            joined += source.substr(paren + 1, stop - paren - 1);
            open = true;
            i = stop + end.size();
        } else if (c == '"') {
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) {
                    ++i;
                    if (source[i] != '"' && source[i] != '\\' && source[i] != '\'') {
                        joined += '\\';
                    }
                }
                joined += source[i];
            }
            ++i;
            open = true;
        } else if (c == '\'' && (i == 0 || std::isalnum(static_cast<unsigned char>(source[i - 1])) == 0)) {
            close();
            for (++i; i < source.size() && source[i] != '\''; ++i) {
                if (source[i] == '\\') {
                    ++i;
                }
            }
            ++i;
        } else {
            if (std::isspace(static_cast<unsigned char>(c)) == 0) {
                close();
            }
            ++i;
        }
    }
    close();
    return literals;
}

} // namespace lw::test
