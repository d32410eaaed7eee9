#pragma once
// Open and Save As dialogs, run through RunModal like every other dialog. A
// Save As can ask before replacing an existing file; answering No returns to
// the file dialog.

#include "platform/system/file_identity.h"

#include <QString>

class QWidget;

namespace lw::ui {

// The questions a Save As puts about the file chosen, "%1" its name, under
// the caption kConfirmSaveAs.
inline constexpr const char* kConfirmSaveAs = "Confirm Save As";
inline constexpr const char* kReplaceQuestion = "%1 already exists.\nDo you want to replace it?";
inline constexpr const char* kCreateQuestion = "%1 does not exist.\nDo you want to create it?";

class FileDialog {
public:
    enum Flags : unsigned {
        kOverwritePrompt = 1u << 0,
        kFileMustExist = 1u << 1,
        kCreatePrompt = 1u << 2, // Save As asks before creating a file that does not exist
    };

    // `filter` pairs a description with its patterns, '|' between each:
    // "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||". `defaultExt` (no dot)
    // is added to a name typed without one.
    FileDialog(bool openFile, const QString& defaultExt, const QString& fileName, unsigned flags,
               const QString& filter, QWidget* parent = nullptr);

    void SetTitle(const QString& title) { title_ = title; }
    void SetInitialFolder(const QString& folder) { folder_ = folder; }

    // IDOK with a file chosen, IDCANCEL otherwise.
    int DoModal();
    QString GetPathName() const { return path_; }
    QString GetFileName() const;

    // The question the chosen file was given and answered Yes to.
    enum class Asked { Nothing, Replace, Create };
    Asked Answered() const { return answered_; }
    // The file the path named when the question was put (links followed);
    // not present after a create question.
    const lw::system::FileIdentity& AnsweredFile() const { return answeredFile_; }

    // The Qt name filters of a filter text in the form above.
    static QStringList NameFilters(const QString& filter);

private:
    bool ConfirmReplace(const QString& path) const;
    bool ConfirmCreate(const QString& path) const;

    bool openFile_;
    QString defaultExt_;
    QString fileName_;
    unsigned flags_;
    QString filter_;
    QWidget* parent_;
    QString title_;
    QString folder_;
    QString path_;
    Asked answered_ = Asked::Nothing;
    lw::system::FileIdentity answeredFile_;
};

} // namespace lw::ui
