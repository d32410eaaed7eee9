#pragma once
// Where the tests of the program's dialogs leave their pictures for people to
// look at: a folder per group under the build folder.

#include <QDir>
#include <QString>

namespace lw::test {

inline QString PngPath(const char* group, const QString& name)
{
    const QString folder = QStringLiteral(LW_BINARY_DIR "/png/") + QString::fromUtf8(group);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

} // namespace lw::test
