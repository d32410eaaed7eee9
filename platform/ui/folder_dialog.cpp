/*
 * Runs a folder chooser through RunModal: a Qt (not native) file dialog that shows folders only,
 * with plain icons, opens at the initial folder when one is set, and keeps the chosen path
 * cleaned.
 */
#include "platform/ui/folder_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/modal_run.h"
#include "platform/ui/plain_icons.h"

#include <QDir>
#include <QFileDialog>

namespace lw::ui {

FolderDialog::FolderDialog(const QString& title, QWidget* parent) : title_(title), parent_(parent) {}

int FolderDialog::DoModal()
{
    PlainIcons icons; // outlives the dialog
    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(&icons);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(title_);
    if (!folder_.isEmpty()) {
        dialog.setDirectory(folder_);
    }
    // Cancel or an empty selection gives IDCANCEL and leaves path_ as it was.
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    // cleanPath drops redundant separators and resolves dots: "/a/../b/" becomes "/b".
    path_ = QDir::cleanPath(dialog.selectedFiles().front());
    return IDOK;
}

} // namespace lw::ui
