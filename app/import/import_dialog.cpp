#include "app/import/import_dialog.h"

#include "app/common/error_dialog.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/open_elsewhere.h"
#include "platform/system/folders.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/progress_window.h"

#include <algorithm>

namespace lw::import {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

namespace {

DialogTemplate ImportTemplate(const ImportDialogIds& ids)
{
    constexpr unsigned kList = style::kBorder | style::kVScroll | style::kHScroll;
    return {
        ids.resource,
        kImportCaption,
        440,
        250,
        {
            {kNoId, ControlKind::Icon, "271", 7, 4, 21, 20},
            {ids.note, ControlKind::Static, kImportNote, 7, 30, 426, 10},
            {kNoId, ControlKind::Static, "Available Fields", 7, 46, 170, 9},
            {ids.available, ControlKind::ListBox, "", 7, 56, 170, 160, kList},
            {ids.add, ControlKind::PushButton, "Add Field -->", 184, 84, 72, 14},
            {ids.addAll, ControlKind::PushButton, "Add All Fields -->", 184, 104, 72, 14},
            {ids.remove, ControlKind::PushButton, "<-- Remove Field", 184, 134, 72, 14},
            {ids.removeAll, ControlKind::PushButton, "<-- Remove All Fields", 184, 154, 72, 14},
            {kNoId, ControlKind::Static, "Selected Fields", 263, 46, 170, 9},
            {ids.selected, ControlKind::ListBox, "", 263, 56, 170, 160, kList},
            {ids.payroll, ControlKind::PushButton, "Import from Payroll", 7, 227, 84, 16, style::kDefault},
            {ids.importTxt, ControlKind::PushButton, "Import TXT", 247, 227, 58, 16},
            {ids.importCsv, ControlKind::PushButton, "Import CSV", 311, 227, 58, 16},
            {ids.cancel, ControlKind::PushButton, "Cancel", 375, 227, 58, 16},
        },
    };
}

// The path of the open company database, empty when none is open.
std::string OpenDatabasePath()
{
    return createDatabaseFacade.isreadycom() == 1 ? createDatabaseFacade.getpathcom() : std::string();
}

} // namespace

void ShowImportMessage(const QString& caption, const QString& text)
{
    lw::setMessage(nullptr, caption, text, 0);
    lw::errorDialog.DoModal();
}

QString TooManyItemsText(int line)
{
    return QStringLiteral("\n\n\n\t\t\t\t   Too many import fields on line") + QString::number(line);
}

QString UnreadableLineText(int line)
{
    return QStringLiteral("\n\n\t\tThis file is not a text file we can read (UTF-16 without a byte-order "
                          "mark?)\n\t\tThe first unreadable text is on line %1.")
        .arg(line);
}

QString ControlCharacterText(int line, char character)
{
    const auto code = static_cast<unsigned char>(character);
    // One line, which the window wraps under its indent.
    return QStringLiteral("\n\n\t\tThis file cannot be imported: line %1 holds the control character "
                          "Ctrl-%2 (hex %3), which is not text. Remove it and import the file again.")
        .arg(line)
        .arg(QChar(static_cast<char16_t>('@' + code)))
        .arg(QStringLiteral("%1").arg(code, 2, 16, QChar('0')).toUpper());
}

QString LongLineText(int line)
{
    return QStringLiteral("\n\n\n\t\t\t\t   Import failed: line %1 is longer than 64 KiB.").arg(line);
}

QString OpenQuoteText(int line)
{
    return QStringLiteral("\n\n\n\t\t\t\t   The quote opened on line %1 is never closed.").arg(line);
}

bool ListProblems(const std::vector<std::string>& problems, lw::FormErrorDialog& errorList, int& heading)
{
    if (problems.empty()) {
        return true;
    }
    lw::validationMessages.clear();
    lw::validationMessages.reserve(problems.size());
    for (const std::string& problem : problems) {
        lw::validationMessages.push_back(QString::fromStdString(problem));
    }
    heading = 1;
    errorList.DoModal();
    heading = 0;
    return errorList.GetResult() != 0;
}

QString SameSsnText(int line, int earlierLine)
{
    return QStringLiteral("\n\n\t\tThe same Employee SSN appears more than once.Check before importing.") +
           QStringLiteral("\n\n\t\tLines %1 and %2.").arg(earlierLine).arg(line);
}

QString ImportStartFolder(bool csv)
{
    return QString::fromStdString(csv ? lw::DesktopFolder() : lw::HomeFolder());
}

// --- the reader's questions -------------------------------------------------------

class ImportDialog::DialogPrompts : public ReadPrompts {
public:
    DialogPrompts(const ImportDialog& dialog, bool csv) : dialog_(dialog), csv_(csv) {}

    bool Continue(std::uint64_t bytesRead, std::uint64_t size, int line) override
    {
        if (!progress_) {
            progress_ = std::make_unique<lw::ui::ProgressWindow>(QStringLiteral("Importing"), size);
        }
        return progress_->Update(bytesRead, line);
    }

    bool CancelAtEmptyName(int line) override
    {
        if (progress_) {
            progress_->Close();
        }
        lw::setMessage(nullptr, QStringLiteral("Import Error"), dialog_.SkipQuestion(line, csv_), 4);
        return lw::errorDialog.DoModal() == 1;
    }

    void End() { progress_.reset(); }

private:
    const ImportDialog& dialog_;
    bool csv_;
    std::unique_ptr<lw::ui::ProgressWindow> progress_;
};

// --- the dialog -------------------------------------------------------------------

ImportDialog::ImportDialog(const ImportDialogIds& ids, std::vector<QString> captions, lw::ui::Dialog* owner)
    : Dialog(ImportTemplate(ids), owner), ids_(ids), captions_(std::move(captions))
{
    InstallProgramIcons();
    for (const int id : {ids.payroll, ids.add, ids.addAll, ids.remove, ids.removeAll, ids.importTxt,
                         ids.importCsv, ids.cancel, lw::ui::IDOK, lw::ui::IDCANCEL}) {
        OnCommand(id, [this] { HandleCommand(); });
    }
    OnDoubleClick(ids.available, [this] { AvailableDoubleClicked(); });
    OnDoubleClick(ids.selected, [this] { SelectedDoubleClicked(); });
    OnSelChange(ids.available, [this] { AvailableSelectionChanged(); });
}

ImportDialog::~ImportDialog() = default;

bool ImportDialog::OnInitDialog()
{
    lw::validationMessages.clear();
    closeAfterCommand_ = false;
    ResetContent(ids_.available);
    for (const QString& caption : captions_) {
        AddString(ids_.available, caption);
    }
    Enable(ids_.add);
    Enable(ids_.addAll);
    importColumnList.clear();
    listDatabase_ = OpenDatabasePath();
    std::vector<int> columns;
    {
        // The fields chosen last time, read from a file another program
        // holds, would read as none chosen: the dialog does not open.
        const lw::HeldFileWatch held(QString::fromUtf8(kImportCaption));
        columns = LoadColumns();
        if (held.Held()) {
            lw::SayFileHeld(QString::fromUtf8(kImportCaption), QStringLiteral("The import was not opened."));
            EndDialog(ids_.resource);
            return false;
        }
    }
    ShowColumns(columns);
    Enable(ids_.importTxt);
    Enable(ids_.importCsv);
    SetDefaultButton(ids_.payroll);
    SetTextColor(ids_.note, QColor(255, 0, 0));
    SetProgramWindowIcon(*this);
    return true;
}

void ImportDialog::OnClose()
{
    EndDialog(ids_.resource);
}

void ImportDialog::ShowColumns(const std::vector<int>& shown, const std::vector<int>& hidden)
{
    importColumnList.clear();
    ResetContent(ids_.selected);
    for (const int field : shown) {
        if (field >= 0 && field < static_cast<int>(captions_.size())) {
            importColumnList.push_back(field);
            AddString(ids_.selected, captions_[static_cast<std::size_t>(field)]);
        }
    }
    importColumnList.insert(importColumnList.end(), hidden.begin(), hidden.end());
    // The buttons that act on the list follow what it now holds: a payroll
    // preset left shown when its import stops can have its fields removed.
    Enable(ids_.remove, !importColumnList.empty());
    Enable(ids_.removeAll, !importColumnList.empty());
    if (!importColumnList.empty()) {
        Enable(ids_.importTxt);
        Enable(ids_.importCsv);
    }
}

bool ImportDialog::IsChosen(int field) const
{
    return std::find(importColumnList.begin(), importColumnList.end(), field) != importColumnList.end();
}

void ImportDialog::EnableColumnButtons(bool enabled)
{
    for (const int id : {ids_.importTxt, ids_.importCsv, ids_.remove, ids_.removeAll}) {
        Enable(id, enabled);
    }
}

void ImportDialog::HandleCommand()
{
    closeAfterCommand_ = false;
    const int focus = GetFocusId();
    if (focus == kNoId) {
        return;
    }
    if (focus == ids_.add) {
        AddField();
    } else if (focus == ids_.addAll) {
        AddAllFields();
    } else if (focus == ids_.remove) {
        RemoveField();
    } else if (focus == ids_.removeAll) {
        RemoveAllFields();
    } else if (focus == ids_.importTxt || focus == ids_.importCsv) {
        ImportFile(focus == ids_.importCsv);
        result_ = 1;
    } else if (focus == ids_.payroll) {
        FillPayrollPreset();
        ImportFile(false);
        EndPayrollImport();
        result_ = ids_.cancel;
    } else if (focus == ids_.cancel) {
        closeAfterCommand_ = true;
        result_ = 1;
    }
    if (closeAfterCommand_) {
        // The list goes back to the database it came from, never into one
        // that an import opened since.
        if (!listDatabase_.empty() && OpenDatabasePath() == listDatabase_) {
            SaveColumns(importColumnList);
        }
        EndDialog(result_);
    }
    SetDefaultButton(ids_.payroll);
}

void ImportDialog::AddField()
{
    const int row = GetCurSel(ids_.available);
    if (row < 0 || row >= static_cast<int>(captions_.size()) || IsChosen(row)) {
        return;
    }
    importColumnList.push_back(row);
    AddString(ids_.selected, captions_[static_cast<std::size_t>(row)]);
    EnableColumnButtons(true);
}

void ImportDialog::AddAllFields()
{
    for (int field = 0; field < static_cast<int>(captions_.size()); ++field) {
        if (!IsChosen(field)) {
            importColumnList.push_back(field);
            AddString(ids_.selected, captions_[static_cast<std::size_t>(field)]);
        }
    }
    EnableColumnButtons(true);
    Enable(ids_.add, false);
    Enable(ids_.addAll, false);
}

void ImportDialog::RemoveField()
{
    const int row = GetCurSel(ids_.selected);
    if (row < 0) {
        return;
    }
    if (row < static_cast<int>(importColumnList.size())) {
        importColumnList.erase(importColumnList.begin() + row);
    }
    DeleteString(ids_.selected, row);
    if (importColumnList.empty()) {
        EnableColumnButtons(false);
    }
    Enable(ids_.add);
    Enable(ids_.addAll);
}

void ImportDialog::RemoveAllFields()
{
    importColumnList.clear();
    ResetContent(ids_.selected);
    EnableColumnButtons(false);
    Enable(ids_.add);
    Enable(ids_.addAll);
}

void ImportDialog::AvailableDoubleClicked()
{
    AddField();
    Enable(ids_.add);
    Enable(ids_.addAll);
    SetDefaultButton(ids_.payroll);
}

void ImportDialog::SelectedDoubleClicked()
{
    // The list reports double-clicks on rows only.
    RemoveField();
    SetDefaultButton(ids_.payroll);
}

void ImportDialog::AvailableSelectionChanged()
{
    if (!EnablesAddOnSelection()) {
        return;
    }
    const int row = GetCurSel(ids_.available);
    if (row >= 0 && !IsChosen(row)) {
        Enable(ids_.add);
        Enable(ids_.addAll);
    }
    SetDefaultButton(ids_.payroll);
}

void ImportDialog::ImportFile(bool csv)
{
    lw::validationMessages.clear();
    closeAfterCommand_ = true;
    if (!IsChosen(0)) {
        ShowImportMessage(QStringLiteral("Unable to Import"), QStringLiteral("\n\n") + RequiredFieldText());
        StopImport();
        return;
    }
    lw::ui::FileDialog chooser(true, QString(), QString(), lw::ui::FileDialog::kFileMustExist,
                               csv ? QStringLiteral("Files (*.csv)|*.csv||")
                                   : QStringLiteral("Text File (*.txt)|*.txt||"),
                               Window());
    chooser.SetTitle(QStringLiteral("Choose the file to import"));
    chooser.SetInitialFolder(ImportStartFolder(csv));
    if (chooser.DoModal() != lw::ui::IDOK) {
        StopImport();
        return;
    }
    ReadAndFinish(chooser.GetPathName().toStdString(), csv);
    prompts_.reset();
}

ReadPrompts& ImportDialog::Prompts(bool csv)
{
    prompts_ = std::make_unique<DialogPrompts>(*this, csv);
    return *prompts_;
}

void ImportDialog::EndProgress()
{
    if (prompts_) {
        prompts_->End();
    }
}

bool ImportDialog::ReportStop(const ReadSummary& summary)
{
    const QString failed = QStringLiteral("Import Failed");
    switch (summary.stop) {
    case ReadStop::None:
        return true;
    case ReadStop::TooManyItems:
        ShowImportMessage(failed, TooManyItemsText(summary.line));
        return false;
    case ReadStop::Unreadable:
        ShowImportMessage(failed, UnreadableLineText(summary.line));
        return false;
    case ReadStop::Control:
        ShowImportMessage(failed, ControlCharacterText(summary.line, summary.character));
        return false;
    case ReadStop::TooLong:
        ShowImportMessage(failed, LongLineText(summary.line));
        return false;
    case ReadStop::OpenQuote:
        ShowImportMessage(failed, OpenQuoteText(summary.line));
        return false;
    case ReadStop::SameSsn:
        ShowImportMessage(QStringLiteral("Employee Import Error"),
                          SameSsnText(summary.line, summary.earlierLine));
        return false;
    case ReadStop::StoreFailed:
        ShowImportMessage(failed, StoreRefusalText(kStoreFailedText));
        return false;
    case ReadStop::Cancelled:
    case ReadStop::NoFile:
        return false;
    }
    return false;
}

} // namespace lw::import
