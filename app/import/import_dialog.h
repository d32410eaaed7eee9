#pragma once
// The dialog that every import shares: the table's fields in "Available
// Fields", the user's column order in "Selected Fields" (saved in the open
// company database), the buttons that move fields between them, and Import
// TXT, Import CSV and Import from Payroll, which read a file with the reader
// of import_reader.h and end the import the way the kind of record needs.
//
// Every command acts on the control that has the keyboard focus, not on the
// command that arrived: Enter or Escape while a list has the focus does
// nothing, and the button under the focus is what Enter presses. The close
// box ends the dialog without saving the column order.

#include "app/common/error_dialog.h"
#include "app/import/import_reader.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lw::ui {
class ProgressWindow;
}

namespace lw::import {

// Control ids of one import dialog; the layout is the same in all of them.
struct ImportDialogIds {
    int resource;
    int payroll;
    int available;
    int selected;
    int add;
    int addAll;
    int remove;
    int removeAll;
    int importTxt;
    int importCsv;
    int cancel;
    int note;
};

inline constexpr const char* kImportCaption = "Larchwell 1095 Import Type";
inline constexpr const char* kImportNote =
    "Note: Before importing the data, Please verify that your text file has all of the selected fields.";

inline constexpr const char* kStoreFailedText = "\n\n\n\t\t\t\t   Unable to store the imported Employees.";

// The message texts of the reader's stops.
QString TooManyItemsText(int line);
QString UnreadableLineText(int line);
QString ControlCharacterText(int line, char character);
QString LongLineText(int line);
QString OpenQuoteText(int line);
QString SameSsnText(int line, int earlierLine);

// Shows one of the imports' messages with OK.
void ShowImportMessage(const QString& caption, const QString& text);

// Shows the error list of the records that failed a check, under the
// heading that `heading` raises while the list runs. False when the user
// chose Cancel in the list.
bool ListProblems(const std::vector<std::string>& problems, lw::FormErrorDialog& errorList, int& heading);

// What an import does with the records the reader builds: a sink that takes
// them while the file is read, and the end of the import once the whole file
// was read. An import stopped on the way is abandoned instead.
template <class Record> class ImportEnd {
public:
    virtual ~ImportEnd() = default;
    virtual RecordSink<Record>& Sink() = 0;
    // Before the first line of the file at `path`; false when the import
    // cannot start (it said why).
    virtual bool Begin(const std::string& /*path*/) { return true; }
    // The reading stopped: nothing the sink took may stay.
    virtual void Abandon() {}
    // False when the import stopped after all (the dialog stays open).
    virtual bool Finish(const ReadSummary& summary) = 0;
};

// The open dialog's start folders: "users" is the home folder, "Desktop" the
// desktop folder.
QString ImportStartFolder(bool csv);

class ImportDialog : public lw::ui::Dialog {
public:
    ImportDialog(const ImportDialogIds& ids, std::vector<QString> captions, lw::ui::Dialog* owner);
    ~ImportDialog() override;

    bool OnInitDialog() override;
    void OnClose() override;

    const ImportDialogIds& Ids() const { return ids_; }
    const std::vector<int>& ColumnList() const { return importColumnList; }

protected:
    virtual std::vector<int> LoadColumns() = 0;
    virtual void SaveColumns(const std::vector<int>& list) = 0;
    // Fills the column list with the payroll preset before the TXT reader runs.
    virtual void FillPayrollPreset() = 0;
    // After the payroll import, done or not.
    virtual void EndPayrollImport() {}
    // Reads the file and ends the import. Clears the close-after-command
    // flag (StopImport) unless the import finished.
    virtual void ReadAndFinish(const std::string& path, bool csv) = 0;
    // The required-field text, shown after two line breaks.
    virtual QString RequiredFieldText() const = 0;
    // The question for a line without a name.
    virtual QString SkipQuestion(int line, bool csv) const = 0;
    // The employer dialogs enable the add buttons when the user selects a
    // field that is not yet chosen.
    virtual bool EnablesAddOnSelection() const { return false; }

    // Shows the preset's fields in "Selected Fields"; `hidden` entries join
    // the column list without a row of their own.
    void ShowColumns(const std::vector<int>& shown, const std::vector<int>& hidden = {});
    void StopImport() { closeAfterCommand_ = false; }
    // Shows a reader's stop; false when the import ran to the end of the file.
    bool ReportStop(const ReadSummary& summary);
    // The prompts the reader asks while it reads: the progress window and
    // the skip question.
    ReadPrompts& Prompts(bool csv);
    // Takes the progress window away before the import's ending asks anything.
    void EndProgress();

    std::vector<int> importColumnList;

private:
    class DialogPrompts;

    void HandleCommand();
    void AddField();
    void AddAllFields();
    void RemoveField();
    void RemoveAllFields();
    void ImportFile(bool csv);
    void AvailableDoubleClicked();
    void SelectedDoubleClicked();
    void AvailableSelectionChanged();
    void EnableColumnButtons(bool enabled);
    bool IsChosen(int field) const;

    ImportDialogIds ids_;
    std::vector<QString> captions_;
    bool closeAfterCommand_ = false;
    int result_ = 1;
    std::string listDatabase_; // the database the column list was read from
    std::unique_ptr<DialogPrompts> prompts_;
};

// An import dialog over one table of fields and one kind of record.
template <class Record> class TableImportDialog : public ImportDialog {
public:
    struct Setup {
        ImportDialogIds ids;
        FieldTable<Record> fields;
        ImportRules<Record> rules;
        std::vector<int> payrollPreset;
        std::vector<int> hiddenPayrollEntries;
        // The dialog class's payroll mode, on only while an Import from
        // Payroll runs; null for a dialog that never splits field 0. Such a
        // dialog gives the user's own columns back after the payroll import,
        // whatever its end: the preset and its split are for the payroll's
        // file alone, and a plain file's first names must stay whole. The
        // other dialogs keep the preset as the user's column choice.
        bool* payrollMode = nullptr;
        QString requiredText;
        std::function<QString(int line, bool csv)> skipQuestion;
        std::function<std::vector<int>()> loadColumns;
        std::function<void(const std::vector<int>&)> saveColumns;
        // What the import does with its records (ImportEnd).
        std::function<std::unique_ptr<ImportEnd<Record>>(
            const std::vector<int>& columns, const ImportRules<Record>& rules, const ReadOptions& options)>
            makeEnd;
        bool enablesAddOnSelection = false;
    };

    explicit TableImportDialog(Setup setup, lw::ui::Dialog* owner = nullptr)
        : ImportDialog(setup.ids, Captions(setup.fields), owner), setup_(std::move(setup))
    {
        setup_.rules.fields = &setup_.fields;
    }

    const FieldTable<Record>& Fields() const { return setup_.fields; }
    const ImportRules<Record>& Rules() const { return setup_.rules; }

protected:
    std::vector<int> LoadColumns() override { return setup_.loadColumns(); }
    void SaveColumns(const std::vector<int>& list) override { setup_.saveColumns(list); }
    void FillPayrollPreset() override
    {
        if (setup_.payrollMode != nullptr) {
            ownColumns_ = importColumnList;
            *setup_.payrollMode = true;
        }
        ShowColumns(setup_.payrollPreset, setup_.hiddenPayrollEntries);
    }
    void EndPayrollImport() override
    {
        if (setup_.payrollMode != nullptr) {
            *setup_.payrollMode = false;
            ShowColumns(ownColumns_);
        }
    }
    QString RequiredFieldText() const override { return setup_.requiredText; }
    QString SkipQuestion(int line, bool csv) const override { return setup_.skipQuestion(line, csv); }
    bool EnablesAddOnSelection() const override { return setup_.enablesAddOnSelection; }

    void ReadAndFinish(const std::string& path, bool csv) override
    {
        ReadOptions options;
        options.delimiter = csv ? ',' : '\t';
        options.csv = csv;
        options.payrollSplit = !csv && setup_.payrollMode != nullptr && *setup_.payrollMode;
        const std::vector<int> columns = importColumnList;
        const std::unique_ptr<ImportEnd<Record>> end = setup_.makeEnd(columns, setup_.rules, options);
        if (!end->Begin(path)) {
            StopImport();
            return;
        }
        const ReadSummary summary =
            ReadImportFile(path, columns, setup_.rules, options, Prompts(csv), end->Sink());
        EndProgress();
        if (summary.stop != ReadStop::None) {
            end->Abandon();
            ReportStop(summary);
            StopImport();
            return;
        }
        if (!end->Finish(summary)) {
            StopImport();
        }
    }

private:
    static std::vector<QString> Captions(const FieldTable<Record>& fields)
    {
        std::vector<QString> captions;
        captions.reserve(fields.size());
        for (const ImportField<Record>& field : fields) {
            captions.push_back(QString::fromStdString(field.caption));
        }
        return captions;
    }

    Setup setup_;
    std::vector<int> ownColumns_; // the user's columns while the payroll preset is shown
};

} // namespace lw::import
