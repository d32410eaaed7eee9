#include "app/output/output_device.h"

#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/form_data_c.h"
#include "app/output/prt_form.h"
#include "app/output/text_report.h"
#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "library/interface/efile_facade.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sys/stat.h>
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
// path, empty when the user cancelled. `title` names the file asked for.
QString AskFileName(int kind, const QString& title = {})
{
    lw::ui::FileDialog saveAs(false, "XML", QString::fromStdString(DefaultFileName(kind)),
                              lw::ui::FileDialog::kOverwritePrompt | lw::ui::FileDialog::kCreatePrompt,
                              "XML Files (*.XML)|*.XML||");
    saveAs.SetTitle(title);
    saveAs.SetInitialFolder(QString::fromStdString(larchwellDir().GetReportsDir()));
    if (saveAs.DoModal() != lw::ui::IDOK) {
        return {};
    }
    return saveAs.GetPathName();
}

// A file device on the chosen file and the sink under it; a null device
// when the file could not be opened (said).
struct ChosenFile {
    std::unique_ptr<TextReport> report;
    FileSink* sink = nullptr;
};
ChosenFile OpenChosenFile(const QString& chosen)
{
    auto sink = std::make_unique<FileSink>();
    std::string reason;
    if (!sink->Open(chosen.toStdString(), reason)) {
        ShowOpenFailure(chosen, reason);
        return {};
    }
    FileSink* const under = sink.get();
    return {std::make_unique<TextReport>(std::move(sink), chosen.toStdString()), under};
}

// Save As for the kind, then a file device on the chosen file; null when the
// user cancelled or the file could not be opened (said).
std::unique_ptr<TextReport> OpenFileDevice(int kind)
{
    const QString chosen = AskFileName(kind);
    return chosen.isEmpty() ? nullptr : std::move(OpenChosenFile(chosen).report);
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

// The Save As titles of an e-file, naming the file each one asks for.
constexpr const char* kFormDataTitle = "Save As - Form-Data File (1 of 2)";
constexpr const char* kManifestTitle = "Save As - Manifest File (2 of 2)";
// Times the manifest's Save As is asked again after a refused name.
constexpr int kManifestAsks = 100;

std::function<void(const std::string&)>& StepHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

void Step(const char* step)
{
    if (StepHook()) {
        StepHook()(step);
    }
}

// The company file as its e-files' records name it.
std::string CompanyFileOwner()
{
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::weakly_canonical(DatabaseHolder1095::companyDatabase.path(), error);
    return error ? DatabaseHolder1095::companyDatabase.path() : path.string();
}

bool SameFile(const QString& one, const QString& other)
{
    std::error_code error;
    const std::filesystem::path a = std::filesystem::weakly_canonical(one.toStdString(), error);
    const std::filesystem::path b = std::filesystem::weakly_canonical(other.toStdString(), error);
    return one == other || (!a.empty() && a == b);
}

// Why a manifest may not be saved as `manifest`: it is the form-data file
// just named, is named as a form-data file, or is one; empty when it may.
std::string FormDataFileAt(const QString& manifest, const QString& formData)
{
    static const std::regex formDataName("1094[BC]_Request_.*", std::regex::icase);
    if (SameFile(manifest, formData)) {
        return "It is the form-data file of this e-file.";
    }
    if (std::regex_match(std::filesystem::path(manifest.toStdString()).filename().string(), formDataName)) {
        return "Its name is that of a form-data file.";
    }
    std::error_code error;
    if (!std::filesystem::exists(manifest.toStdString(), error) && !error) {
        return {};
    }
    // The root element of a form-data file stands in its first lines.
    std::ifstream in(manifest.toStdString(), std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.bad() || (!in && !in.eof())) {
        return "It cannot be read, so it cannot be told whether it is a form-data file.";
    }
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.find("TransmittalUpstream") != std::string::npos) {
        return "It is a form-data file.";
    }
    return {};
}

// The manifest's Save As, asked again while the name chosen is a form-data
// file; empty when the clerk cancelled.
QString AskManifestName(int kind, const QString& formData)
{
    for (int ask = 0; ask < kManifestAsks; ++ask) {
        const QString chosen = AskFileName(kind, QString::fromUtf8(kManifestTitle));
        const std::string why = chosen.isEmpty() ? std::string() : FormDataFileAt(chosen, formData);
        if (why.empty()) {
            return chosen;
        }
        lw::SetMessageBoxText("Larchwell 1095", "The manifest cannot be saved over a form-data file.",
                              QStringLiteral("%1\n\n%2 Choose another name for the manifest.")
                                  .arg(chosen, QString::fromStdString(why)),
                              lw::kMessageError, 0);
        lw::messageBox.DoModal();
    }
    return {};
}

// Whether nothing has the path: the Save As then asked to create the file.
bool NothingAt(const QString& path)
{
    struct stat st {};
    return ::lstat(path.toStdString().c_str(), &st) != 0 && errno == ENOENT;
}

void ShowEFileNotCreated(const std::string& detail)
{
    lw::SetMessageBoxText("Larchwell 1095", kEFileNotCreatedHeading,
                          QString::fromStdString(detail + "\n\n" + kEFileDetailsKept), lw::kMessageError, 0);
    lw::messageBox.DoModal();
}

// Finishes what earlier e-files of this company file left: the files of a
// committed run that were still to take their names take them (in the order
// recorded, the manifest before its form-data file, stopping at one that
// cannot), then what our killed runs left in `folders` goes: a run that was
// writing, or one of this company file that did not commit. Runs inside the
// e-file's transaction, so that no other program of this company file
// commits meanwhile.
void FinishEarlierEFiles(const std::string& owner, const std::vector<std::string>& folders)
{
    EFileClass efile;
    const std::optional<std::vector<lw::PendingPlacement>> pending = efile.PendingPlacements();
    std::vector<std::string> waiting;
    if (pending) {
        bool stopped = false;
        for (const lw::PendingPlacement& file : *pending) {
            stopped = stopped || !FileSink::PlacePending(file).placed;
            if (stopped || !efile.ForgetPendingPlacement(file.temporary)) {
                waiting.push_back(file.temporary);
            }
        }
    }
    for (const std::string& folder : folders) {
        // Without the list of pending files only a writer's leftovers can go.
        FileSink::RemoveLeftovers(folder, pending ? owner : std::string(), waiting);
    }
}

// One of the e-file's two files.
struct EFileFile {
    ChosenFile file;
    const char* what; // "form-data file" or "manifest"
};

// Writes the form-data file and its manifest in the transaction open and
// counts both in one wait window. Both are then closed under their temporary
// names and recorded, with their final names, in the transaction, which
// commits them together with the numbering: the files take their names only
// after the commit. Gives why the e-file was not made, empty when it was;
// `formDataSaid` is the form-data run's own word.
std::string WriteBothFiles(bool general, EFileFile& formData, EFileFile& manifest, const std::string& owner,
                           lw::air::RunTransaction& whole, std::string& formDataSaid)
{
    TextReport& formDataReport = *formData.file.report;
    LongWork work = lw::air::FormDataWork(selectedRecipientKeys.size());
    const lw::air::FormDataRun run =
        general ? lw::air::RunFormDataB(formDataReport, &work) : lw::air::RunFormDataC(formDataReport, &work);
    formDataSaid = run.detail;
    if (!run.kept) {
        return run.detail;
    }
    work.Window().SetTexts(QStringLiteral("Writing the manifest"), QStringLiteral("%1 of %2 forms read"));
    const lw::air::WrittenFormData written{formDataReport.Path(), run.size, formDataReport.Sha256Hex()};
    TextReport& manifestReport = *manifest.file.report;
    if (const std::string why =
            lw::air::WriteEFileManifest(manifestReport, general ? 'B' : 'C', work, written);
        !why.empty()) {
        return "The manifest was not created.\n\n" + why;
    }
    work.CannotStop();
    std::string reason;
    for (EFileFile* file : {&manifest, &formData}) {
        if (file->file.report->WriteFailed() || !file->file.sink->AwaitCommit(owner, reason)) {
            return std::string("The ") + file->what + " was not created.\n\n" +
                   file->file.report->NotWrittenText(reason);
        }
    }
    // The manifest first: it takes its name before its form-data file.
    const lw::PendingPlacement files[] = {manifest.file.sink->Pending(), formData.file.sink->Pending()};
    EFileClass efile;
    Step("awaiting commit");
    if (!efile.RecordPendingPlacements(files) || !whole.Commit()) {
        return "The numbering of the forms and the transmission ID could not be stored in the company "
               "database.";
    }
    return {};
}

// Puts a committed file under its name; gives what its box adds, and in
// `failure` why it could not take its name.
std::string PlaceCommitted(EFileFile& file, std::string& failure)
{
    const FileSink::Placement placement = file.file.sink->PlaceCommitted();
    const std::string chosen = file.file.report->Path();
    if (!placement.placed) {
        failure = "The " + std::string(file.what) + " " + chosen + " could not take its name. " +
                  placement.error + ".";
        return {};
    }
    if (placement.beside.empty()) {
        return {};
    }
    return "\n\nAnother file was saved as " + chosen + " after you chose that name; it was kept, and this " +
           file.what + " was saved as " + placement.beside + ".";
}

} // namespace

void SetEFileStepHookForTests(std::function<void(const std::string& step)> hook)
{
    StepHook() = std::move(hook);
}

bool createEFileFiles(bool general)
{
    const int formDataKind = general ? kKindFormDataB : kKindFormDataC;
    const int manifestKind = general ? kKindManifestB : kKindManifestC;
    // Both names first: nothing holds the company file while the clerk
    // answers.
    currentReportKind = formDataKind;
    const QString formDataPath = AskFileName(formDataKind, QString::fromUtf8(kFormDataTitle));
    const bool formDataNew = NothingAt(formDataPath);
    currentReportKind = manifestKind;
    const QString manifestPath =
        formDataPath.isEmpty() ? QString() : AskManifestName(manifestKind, formDataPath);
    const bool manifestNew = NothingAt(manifestPath);
    if (manifestPath.isEmpty()) {
        ShowEFileNotCreated(lw::air::kEFileCancelled);
        return false;
    }
    EFileFile formData{OpenChosenFile(formDataPath), "form-data file"};
    EFileFile manifest{formData.file.report == nullptr ? ChosenFile{} : OpenChosenFile(manifestPath),
                       "manifest"};
    if (manifest.file.report == nullptr) {
        return false;
    }
    if (formDataNew) {
        formData.file.sink->KeepExisting();
    }
    if (manifestNew) {
        manifest.file.sink->KeepExisting();
    }
    formData.file.report->Begin();
    manifest.file.report->Begin();

    // Then the file, through the one lock wait, and both writers in one
    // transaction and one wait window.
    const std::string owner = CompanyFileOwner();
    std::string failure;
    std::string formDataSaid;
    {
        lw::air::RunTransaction whole;
        if (!whole.Refusal().empty()) {
            failure = whole.Refusal();
        } else if (!whole.Held()) {
            failure = "The company database could not be used for the e-file. No file was written.";
        } else {
            std::vector<std::string> folders;
            for (const QString& path : {formDataPath, manifestPath}) {
                const std::string folder = std::filesystem::path(path.toStdString()).parent_path().string();
                if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                    folders.push_back(folder);
                }
            }
            FinishEarlierEFiles(owner, folders);
            failure = WriteBothFiles(general, formData, manifest, owner, whole, formDataSaid);
        }
    } // rolled back here unless committed: the boxes below wait with the file free
    if (!failure.empty()) {
        formData.file.report->End();
        manifest.file.report->End();
        // The form-data file goes first: never without its manifest.
        formData.file.report->Discard();
        manifest.file.report->Discard();
        ShowEFileNotCreated(failure);
        return false;
    }
    // Stored: the files take their names, the manifest first. One that
    // cannot stays under its temporary name, recorded, and takes its name at
    // the next e-file of this company file.
    Step("committed");
    std::string notPlaced;
    const std::string manifestNote = PlaceCommitted(manifest, notPlaced);
    Step("manifest placed");
    const std::string formDataNote = notPlaced.empty() ? PlaceCommitted(formData, notPlaced) : std::string();
    Step("form-data placed");
    const std::string formDataHeading = general ? "1094-1095B Message File" : "1094-1095C Message File";
    const std::string manifestHeading = general ? "1094-1095B Manifest File" : "1094-1095C Manifest File";
    if (!notPlaced.empty()) {
        lw::air::ShowRunBox(manifestHeading,
                            "The e-file was stored, but its files are not both in place.\n\n" + notPlaced +
                                "\n\nThey are kept under hidden names and take their names at the next "
                                "'Create E-File Now' of this company.",
                            lw::kMessageError, false);
        return false;
    }
    lw::air::ShowRunBox(formDataHeading, formDataSaid + formDataNote,
                        general ? lw::kMessageInformation : lw::kMessageError, true);
    lw::air::ShowRunBox(manifestHeading, manifestHeading + " Created Successfully." + manifestNote,
                        lw::kMessageError, true);
    return true;
}