#include "app/output/output_device.h"

#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/form_data_c.h"
#include "app/output/prt_form.h"
#include "app/output/text_report.h"
#include "app/state/app_globals.h"
#include "library/interface/efile_facade.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

namespace {

constexpr int kTransmitterRow = 0;

std::string UpperCase(std::string text)
{
    for (char& ch : text) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return text;
}

std::string DefaultFileName(int kind)
{
    switch (kind) {
    case kKindFormDataB:
    case kKindFormDataC: {
        // A new name for every run: its time stamp has milliseconds. It is
        // stored only with the numbering of the file written under it.
        EFileClass efile;
        const std::string tcc = UpperCase(KeepAlnumBlank(efile.getEFileInfo(kTransmitterRow).getTCC()));
        return FormDataFileName(kind, tcc, lw::Now());
    }
    case kKindManifestB:
        return "109495B_Manifest.xml";
    case kKindManifestC:
        return "109495C_Manifest";
    default:
        return {};
    }
}

void ShowOpenFailure(const QString& path, const std::string& reason)
{
    lw::SetMessageBoxText("Larchwell 1095", "Unable to create the file.",
                          QStringLiteral("%1\n\n%2").arg(path, QString::fromStdString(reason)),
                          lw::kMessageInformation, 0);
    lw::messageBox.DoModal();
}

// Opens the device, runs the kind's operation and closes the device; a device
// that does not open runs nothing.
bool RunReport(Report& report, int kind)
{
    report.SetDocumentName({});
    if (!report.Begin()) {
        return false;
    }
    const bool completed = (report.*kReportKinds[static_cast<std::size_t>(kind)])();
    report.End();
    return completed;
}

// Save As for the kind, with its replace and create questions; the chosen
// path, empty when the user cancelled.
QString AskFileName(int kind)
{
    lw::ui::FileDialog saveAs(false, "XML", QString::fromStdString(DefaultFileName(kind)),
                              lw::ui::FileDialog::kOverwritePrompt | lw::ui::FileDialog::kCreatePrompt,
                              "XML Files (*.XML)|*.XML||");
    saveAs.SetInitialFolder(QString::fromStdString(larchwellDir().GetReportsDir()));
    if (saveAs.DoModal() != lw::ui::IDOK) {
        return {};
    }
    return saveAs.GetPathName();
}

// A file device on the chosen file; null when the file could not be opened
// (said).
std::unique_ptr<TextReport> OpenChosenFile(const QString& chosen)
{
    auto sink = std::make_unique<FileSink>();
    std::string reason;
    if (!sink->Open(chosen.toStdString(), reason)) {
        ShowOpenFailure(chosen, reason);
        return nullptr;
    }
    return std::make_unique<TextReport>(std::move(sink), chosen.toStdString());
}

// Save As for the kind, then a file device on the chosen file; null when the
// user cancelled or the file could not be opened (said).
std::unique_ptr<TextReport> OpenFileDevice(int kind)
{
    const QString chosen = AskFileName(kind);
    return chosen.isEmpty() ? nullptr : OpenChosenFile(chosen);
}

// The file branch: Save As, then the kind's writer on the chosen file.
bool RunFileDevice(int kind)
{
    const std::unique_ptr<TextReport> report = OpenFileDevice(kind);
    return report != nullptr && RunReport(*report, kind);
}

// The printer branch: the print dialog, then the kind's operation on the job.
bool RunPrinterDevice(int kind)
{
    PrtForm report;
    return RunReport(report, kind);
}

} // namespace

std::string FormDataFileName(int kind, const std::string& tcc, lw::Clock::time_point moment)
{
    const lw::TimeParts utc = lw::UtcParts(moment);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%d%02d%02dT%02d%02d%02d%03d", utc.tm.tm_year + 1900,
                  utc.tm.tm_mon + 1, utc.tm.tm_mday, utc.tm.tm_hour, utc.tm.tm_min, utc.tm.tm_sec,
                  utc.milliseconds);
    const char* prefix = kind == kKindFormDataB ? "1094B_Request_" : "1094C_Request_";
    return prefix + tcc + "_" + stamp + "Z.xml";
}

bool createOutputDevice(int device)
{
    const int kind = currentReportKind;
    if (kind < 0 || kind >= static_cast<int>(kReportKinds.size())) {
        return false;
    }
    switch (device) {
    case kDeviceFile:
        return RunFileDevice(kind);
    case kDevicePrinter:
        return RunPrinterDevice(kind);
    default:
        return false;
    }
}

namespace {

using lw::LongWork;

// The files a stopped e-file of ours can leave under a temporary name: a
// form-data file, or a manifest under its offered or chosen name.
bool EFileFileName(const std::string& name, const std::vector<std::string>& chosen)
{
    static const std::regex formData("1094[BC]_Request_[A-Za-z0-9]*_[0-9]{8}T[0-9]{9}Z\\.xml");
    return std::regex_match(name, formData) || name == "109495B_Manifest.xml" ||
           name == "109495C_Manifest.xml" || std::find(chosen.begin(), chosen.end(), name) != chosen.end();
}

// Removes what killed e-files left in the folders of the chosen files.
void RemoveEFileLeftovers(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        names.push_back(std::filesystem::path(path).filename().string());
    }
    std::vector<std::string> folders;
    for (const std::string& path : paths) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            FileSink::RemoveLeftovers(
                folder, [&names](const std::string& name) { return EFileFileName(name, names); });
        }
    }
}

bool SameFile(const QString& one, const QString& other)
{
    std::error_code error;
    const std::filesystem::path a = std::filesystem::weakly_canonical(one.toStdString(), error);
    const std::filesystem::path b = std::filesystem::weakly_canonical(other.toStdString(), error);
    return one == other || (!a.empty() && a == b);
}

void ShowEFileNotCreated(const std::string& detail)
{
    lw::SetMessageBoxText("Larchwell 1095", kEFileNotCreatedHeading,
                          QString::fromStdString(detail + "\n\n" + kEFileDetailsKept), lw::kMessageError, 0);
    lw::messageBox.DoModal();
}

// Writes the form-data file and its manifest in the transaction open and
// counts both in one wait window; they take their final names just before
// the commit, the manifest first, so that a kill never leaves a form-data
// file without its manifest. Gives why the e-file was not made, empty when it
// was; `formDataSaid` is the form-data run's own word.
std::string WriteBothFiles(bool general, TextReport& formData, TextReport& manifest,
                           lw::air::RunTransaction& whole, std::string& formDataSaid)
{
    LongWork work = lw::air::FormDataWork(selectedRecipientKeys.size());
    const lw::air::FormDataRun run =
        general ? lw::air::RunFormDataB(formData, &work) : lw::air::RunFormDataC(formData, &work);
    formDataSaid = run.detail;
    if (!run.kept) {
        return run.detail;
    }
    work.Window().SetTexts(QStringLiteral("Writing the manifest"), QStringLiteral("%1 of %2 forms read"));
    const lw::air::WrittenFormData written{formData.Path(), run.size, formData.Sha256Hex()};
    if (const std::string why = lw::air::WriteEFileManifest(manifest, general ? 'B' : 'C', work, written);
        !why.empty()) {
        return "The manifest was not created.\n\n" + why;
    }
    work.CannotStop();
    std::string reason;
    if (!manifest.Keep(reason)) {
        return "The manifest was not created.\n\n" + manifest.NotWrittenText(reason);
    }
    if (!formData.Keep(reason)) {
        return "The form-data file was not created.\n\n" + formData.NotWrittenText(reason);
    }
    if (!whole.Commit()) {
        return "The numbering of the forms and the transmission ID could not be stored in the company "
               "database.";
    }
    return {};
}

} // namespace

bool createEFileFiles(bool general)
{
    const int formDataKind = general ? kKindFormDataB : kKindFormDataC;
    const int manifestKind = general ? kKindManifestB : kKindManifestC;
    // Both names first: nothing holds the company file while the clerk
    // answers.
    currentReportKind = formDataKind;
    const QString formDataPath = AskFileName(formDataKind);
    currentReportKind = manifestKind;
    const QString manifestPath = formDataPath.isEmpty() ? QString() : AskFileName(manifestKind);
    if (manifestPath.isEmpty()) {
        ShowEFileNotCreated(lw::air::kEFileCancelled);
        return false;
    }
    if (SameFile(formDataPath, manifestPath)) {
        ShowEFileNotCreated("The manifest and the form-data file cannot be saved as one file: " +
                            manifestPath.toStdString());
        return false;
    }
    RemoveEFileLeftovers({formDataPath.toStdString(), manifestPath.toStdString()});
    const std::unique_ptr<TextReport> formData = OpenChosenFile(formDataPath);
    const std::unique_ptr<TextReport> manifest = formData == nullptr ? nullptr : OpenChosenFile(manifestPath);
    if (manifest == nullptr) {
        return false;
    }
    formData->Begin();
    manifest->Begin();

    // Then the file, through the one lock wait, and both writers in one
    // transaction and one wait window.
    std::string failure;
    std::string formDataSaid;
    {
        lw::air::RunTransaction whole;
        if (!whole.Refusal().empty()) {
            failure = whole.Refusal();
        } else if (!whole.Held()) {
            failure = "The company database could not be used for the e-file. No file was written.";
        } else {
            failure = WriteBothFiles(general, *formData, *manifest, whole, formDataSaid);
        }
    } // rolled back here unless committed: the boxes below wait with the file free
    if (!failure.empty()) {
        formData->End();
        manifest->End();
        // The form-data file goes first: never without its manifest.
        formData->Discard();
        manifest->Discard();
        ShowEFileNotCreated(failure);
        return false;
    }
    const std::string formDataHeading = general ? "1094-1095B Message File" : "1094-1095C Message File";
    lw::air::ShowRunBox(formDataHeading, formDataSaid, general ? lw::kMessageInformation : lw::kMessageError,
                        true);
    const std::string manifestHeading = general ? "1094-1095B Manifest File" : "1094-1095C Manifest File";
    lw::air::ShowRunBox(manifestHeading, manifestHeading + " Created Successfully.", lw::kMessageError, true);
    return true;
}
