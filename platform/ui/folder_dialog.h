#pragma once
// The folder chooser: the same file dialog as FileDialog, showing folders
// only, run through RunModal so that tests choose the folder with
// ModalScript::ChooseFile. The chosen path is kept whole (UTF-8 on the way
// to the library), never narrowed.

#include <QString>

class QWidget;

namespace lw::ui {

class FolderDialog {
public:
    explicit FolderDialog(const QString& title, QWidget* parent = nullptr);

    void SetInitialFolder(const QString& folder) { folder_ = folder; }

    // IDOK with a folder chosen, IDCANCEL otherwise.
    int DoModal();
    QString GetPathName() const { return path_; }

private:
    QString title_;
    QWidget* parent_;
    QString folder_;
    QString path_;
};

} // namespace lw::ui
