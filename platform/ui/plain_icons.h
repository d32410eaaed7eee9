#pragma once
// The icons of the program's file dialogs, told from the name alone. Qt's own
// provider reads a file's first bytes to find its type; on the company file
// that open and close would drop the locks SQLite holds on it in this process
// (every lock of a process on a file goes when any descriptor of it closes).
// Not for code outside the file dialogs.

#include <QFileIconProvider>

namespace lw::ui {

class PlainIcons : public QFileIconProvider {
public:
    PlainIcons() { setOptions(QFileIconProvider::DontUseCustomDirectoryIcons); }
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace lw::ui
