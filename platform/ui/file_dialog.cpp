#include "platform/ui/file_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/modal_run.h"
#include "platform/ui/plain_icons.h"

#include <QFileDialog>
#include <QFileInfo>

namespace lw::ui {

namespace {

enum : int { kReplaceText = 100, kReplaceYes = IDYES, kReplaceNo = IDNO };

const DialogTemplate kReplaceTemplate = {
    0,
    "Confirm Save As",
    220,
    62,
    {
        {kReplaceText, ControlKind::Static, "", 10, 10, 200, 24},
        {kReplaceYes, ControlKind::PushButton, "&Yes", 104, 40, 50, 14},
        {kReplaceNo, ControlKind::PushButton, "&No", 160, 40, 50, 14, style::kDefault},
    },
};

// The Yes/No question of the Save As dialog about the chosen file, with the
// answer that Enter gives.
class FileQuestion : public Dialog {
public:
    FileQuestion(const QString& text, int enterAnswer)
        : Dialog(kReplaceTemplate), text_(text), enter_(enterAnswer)
    {
        OnCommand(kReplaceYes, [this] { EndDialog(IDYES); });
        OnCommand(kReplaceNo, [this] { EndDialog(IDNO); });
    }

    bool OnInitDialog() override
    {
        // A file name as long as a name can be (255 characters) has no blank
        // to wrap at: the text wraps it anywhere, and the box grows to it.
        SetTextSelectable(kReplaceText);
        SetText(kReplaceText, text_);
        GrowToText(kReplaceText);
        SetDefaultButton(enter_);
        SetFocus(enter_);
        return false;
    }

private:
    QString text_;
    int enter_;
};

bool Ask(const QString& text, int enterAnswer)
{
    FileQuestion question(text, enterAnswer);
    return question.DoModal() == IDYES;
}

} // namespace

QIcon PlainIcons::icon(const QFileInfo& info) const
{
    return QFileIconProvider::icon(info.isDir() ? QAbstractFileIconProvider::Folder
                                                : QAbstractFileIconProvider::File);
}

QString PlainIcons::type(const QFileInfo& info) const
{
    if (info.isDir()) {
        return QStringLiteral("Folder");
    }
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

FileDialog::FileDialog(bool openFile, const QString& defaultExt, const QString& fileName, unsigned flags,
                       const QString& filter, QWidget* parent)
    : openFile_(openFile), defaultExt_(defaultExt), fileName_(fileName), flags_(flags), filter_(filter),
      parent_(parent)
{
}

QStringList FileDialog::NameFilters(const QString& filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    while (!parts.isEmpty() && parts.back().isEmpty()) {
        parts.pop_back();
    }
    QStringList filters;
    for (int at = 0; at + 1 < parts.size(); at += 2) {
        const QString patterns =
            parts[at + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        QString description = parts[at].trimmed();
        // Qt reads the patterns from the last parenthesised group.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))) {
            description.truncate(description.lastIndexOf(QLatin1Char('(')));
            description = description.trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

QString FileDialog::GetFileName() const
{
    return QFileInfo(path_).fileName();
}

int FileDialog::DoModal()
{
    for (;;) {
        PlainIcons icons; // outlives the dialog
        QFileDialog dialog(parent_);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setIconProvider(&icons);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setAcceptMode(openFile_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(openFile_ && (flags_ & kFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
        if (!title_.isEmpty()) {
            dialog.setWindowTitle(title_);
        } else {
            dialog.setWindowTitle(openFile_ ? QStringLiteral("Open") : QStringLiteral("Save As"));
        }
        if (!defaultExt_.isEmpty()) {
            dialog.setDefaultSuffix(defaultExt_);
        }
        const QStringList filters = NameFilters(filter_);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
        }
        if (!folder_.isEmpty()) {
            dialog.setDirectory(folder_);
        }
        if (!fileName_.isEmpty()) {
            dialog.selectFile(fileName_);
        }
        if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return IDCANCEL;
        }
        QString chosen = dialog.selectedFiles().front();
        if (!defaultExt_.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) {
            chosen += QLatin1Char('.') + defaultExt_;
        }
        // The question is put about the file as it is now, and that file is
        // kept with the answer: what is replaced later is only what the Yes
        // was given to.
        answered_ = Asked::Nothing;
        answeredFile_ = lw::system::FileIdentity::Of(chosen.toStdString());
        if (!openFile_ && (flags_ & kOverwritePrompt) != 0 && QFileInfo::exists(chosen)) {
            if (!ConfirmReplace(chosen)) {
                fileName_ = chosen;
                continue;
            }
            answered_ = Asked::Replace;
        } else if (!openFile_ && (flags_ & kCreatePrompt) != 0 && !QFileInfo::exists(chosen)) {
            if (!ConfirmCreate(chosen)) {
                fileName_ = chosen;
                continue;
            }
            answered_ = Asked::Create;
            answeredFile_ = {};
        }
        path_ = chosen;
        return IDOK;
    }
}

bool FileDialog::ConfirmReplace(const QString& path) const
{
    // A focused Yes would take Enter: replacing a file needs a deliberate choice.
    return Ask(
        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
        kReplaceNo);
}

bool FileDialog::ConfirmCreate(const QString& path) const
{
    // Creating the file the clerk named takes nothing away: Enter says Yes.
    return Ask(
        QStringLiteral("%1 does not exist.\nDo you want to create it?").arg(QFileInfo(path).fileName()),
        kReplaceYes);
}

} // namespace lw::ui
