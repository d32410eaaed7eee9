#include "app/output/output_device.h"

#include "app/common/error_dialog.h"
#include "app/common/file_copy.h"
#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/efile_judgement.h"
#include "app/output/form_data_c.h"
#include "app/output/prt_form.h"
#include "app/output/text_report.h"
#include "app/state/app_globals.h"
#include "app/state/protected_files.h"
#include "library/interface/database_holder.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>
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

// The transmitter control code as the form-data file's name carries it.
std::string NameTcc()
{
    EFileClass efile;
    return UpperCase(KeepAlnumBlank(efile.getEFileInfo(kTransmitterRow).getTCC()));
}

std::string DefaultFileName(int kind)
{
    switch (kind) {
    case kKindFormDataB:
    case kKindFormDataC:
        // A new name for every run: its time stamp has milliseconds. It is
        // stored only with the numbering of the file written under it.
        return FormDataFileName(kind, NameTcc(), lw::Now());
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

// What a Save As gave: the chosen path (empty when the user cancelled), the
// question the clerk answered Yes to and the file it was asked about.
struct AskedName {
    QString path;
    lw::ui::FileDialog::Asked answered = lw::ui::FileDialog::Asked::Nothing;
    lw::system::FileIdentity file;
};

// Save As for the kind, with its replace and create questions. `title`
// names the file asked for.
AskedName AskFileName(int kind, const QString& title = {})
{
    lw::ui::FileDialog saveAs(false, "XML", QString::fromStdString(DefaultFileName(kind)),
                              lw::ui::FileDialog::kOverwritePrompt | lw::ui::FileDialog::kCreatePrompt,
                              "XML Files (*.XML)|*.XML||");
    saveAs.SetTitle(title);
    saveAs.SetInitialFolder(QString::fromStdString(larchwellDir().GetReportsDir()));
    if (saveAs.DoModal() != lw::ui::IDOK) {
        return {};
    }
    return {saveAs.GetPathName(), saveAs.Answered(), saveAs.AnsweredFile()};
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
    const QString chosen = AskFileName(kind).path;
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
// Times a Save As is asked again after a refused name.
constexpr int kNameAsks = 100;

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

// The company file as its e-files' records name it for the clean-up.
std::string CompanyFileOwner()
{
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::weakly_canonical(DatabaseHolder1095::companyDatabase.path(), error);
    return error ? DatabaseHolder1095::companyDatabase.path() : path.string();
}

// A token of one run, kept in its files' records and in the company file
// with their names: what tells the run's files wherever the company file
// goes (moved, copied, restored) and whatever the folder's numbers become.
std::string NewRunToken()
{
    std::random_device random;
    std::string token;
    for (int part = 0; part < 4; ++part) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
        token += hex;
    }
    return token;
}

// Whether the file's name is that of a form-data file.
bool IsFormDataName(const std::string& path)
{
    static const std::regex formDataName("1094[BC]_Request_.*", std::regex::icase);
    return std::regex_match(std::filesystem::path(path).filename().string(), formDataName);
}

bool SameFile(const QString& one, const QString& other)
{
    std::error_code error;
    const std::filesystem::path a = std::filesystem::weakly_canonical(one.toStdString(), error);
    const std::filesystem::path b = std::filesystem::weakly_canonical(other.toStdString(), error);
    return one == other || (!a.empty() && a == b);
}

// Why no file of the e-file may be saved as `chosen`: it is not a regular
// file (looked at without opening it, so a named pipe is never waited on), or
// it is a file no save may take (the open company file and its journals, the
// program's own databases, another company's database...), reached through
// whatever link or path; empty when it may.
std::string ImportantFileAt(const QString& chosen)
{
    const std::string path = chosen.toStdString();
    if (const std::string kind = lw::NotRegularFileKind(path); !kind.empty()) {
        return "It is not a regular file: it is " + kind + ".";
    }
    return lw::ProtectedFileReason(path, DatabaseHolder1095::companyDatabase.path());
}

// Why a manifest may not be saved as `manifest`: it is the form-data file
// just named, is named as a form-data file, or is one; empty when it may.
std::string FormDataFileAt(const QString& manifest, const QString& formData)
{
    if (SameFile(manifest, formData)) {
        return "It is the form-data file of this e-file.";
    }
    if (IsFormDataName(manifest.toStdString())) {
        return "Its name is that of a form-data file.";
    }
    // Read without waiting: only a regular file comes this far, and one put
    // in its place meanwhile is not waited on either.
    const int fd = ::open(manifest.toStdString().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? std::string()
                               : "It cannot be read, so it cannot be told whether it is a form-data file.";
    }
    struct stat st {};
    std::string head(4096, '\0');
    ssize_t read = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        read = ::pread(fd, head.data(), head.size(), 0);
    }
    ::close(fd);
    if (read < 0) {
        return "It cannot be read, so it cannot be told whether it is a form-data file.";
    }
    // The root element of a form-data file stands in its first lines.
    head.resize(static_cast<std::size_t>(read));
    if (head.find("TransmittalUpstream") != std::string::npos) {
        return "It is a form-data file.";
    }
    return {};
}

// One of the e-file's Save As, asked again while the name chosen may not be
// taken (said in a box); `formData`, for the manifest's, is the form-data
// file's. Empty when the clerk cancelled.
AskedName AskEFileName(int kind, const char* title, const char* what, const QString& formData = {})
{
    for (int ask = 0; ask < kNameAsks; ++ask) {
        AskedName chosen = AskFileName(kind, QString::fromUtf8(title));
        if (chosen.path.isEmpty()) {
            return {};
        }
        std::string heading = std::string("The ") + what + " cannot be saved under that name.";
        std::string why = ImportantFileAt(chosen.path);
        // The manifest names the form-data file: a name it would refuse is
        // refused here, before anything is written.
        if (const std::string fault = lw::air::FormDataNameFault(
                std::filesystem::path(chosen.path.toStdString()).filename().string(),
                kind == kKindFormDataB ? 'B' : 'C', NameTcc());
            why.empty() && formData.isEmpty() && !fault.empty()) {
            why = fault + ". The IRS takes a form-data file only under a name like the one offered: " +
                  (kind == kKindFormDataB ? "1094B" : "1094C") +
                  "_Request_, the transmitter control code, the time stamp and Z.xml.";
        }
        if (why.empty() && !formData.isEmpty()) {
            heading = "The manifest cannot be saved over a form-data file.";
            why = FormDataFileAt(chosen.path, formData);
        }
        if (why.empty()) {
            return chosen;
        }
        lw::SetMessageBoxText("Larchwell 1095", QString::fromStdString(heading),
                              QStringLiteral("%1\n\n%2 Choose another name for the %3.")
                                  .arg(chosen.path, QString::fromStdString(why), QString::fromUtf8(what)),
                              lw::kMessageError, 0);
        lw::messageBox.DoModal();
    }
    return {};
}

void ShowEFileNotCreated(const std::string& detail)
{
    lw::SetMessageBoxText("Larchwell 1095", kEFileNotCreatedHeading,
                          QString::fromStdString(detail + "\n\n" + kEFileDetailsKept), lw::kMessageError, 0);
    lw::messageBox.DoModal();
}

// Finishes what earlier e-files of this company file left: the files of a
// committed run that were still to take their names take them (in the order
// recorded, the manifest before its form-data file: a file whose run's
// manifest waits waits too), replacing only what their clerk agreed to
// replace, unchanged; then what our killed runs left in `folders` goes: a
// run that was writing, or one of this company file that did not commit. A
// stored name that is no file of this company's e-files, or whose file is
// nowhere any more, is forgotten and named; one whose folder cannot be
// reached stays stored, and so do its files. Runs inside the e-file's
// transaction, so that no other program of this company file commits
// meanwhile. Gives what the clerk is to be told, a paragraph a file; empty
// when nothing was done or is waiting.
std::string FinishEarlierEFiles(const std::string& owner, const std::vector<std::string>& folders)
{
    EFileClass efile;
    const std::optional<std::vector<lw::PendingPlacement>> pending = efile.PendingPlacements();
    std::vector<std::string> waiting;
    std::vector<std::string> runsWaiting;
    std::string said;
    const auto say = [&said](const std::string& paragraph) {
        said += (said.empty() ? "" : "\n\n") + paragraph;
    };
    for (const lw::PendingPlacement& file : pending.value_or(std::vector<lw::PendingPlacement>{})) {
        if (!file.run.empty() &&
            std::find(runsWaiting.begin(), runsWaiting.end(), file.run) != runsWaiting.end()) {
            waiting.push_back(file.temporary);
            continue;
        }
        const FileSink::StoredPlacement placed = FileSink::PlaceStored(file, owner);
        using Stored = FileSink::Stored;
        const std::string itsName = std::filesystem::path(file.final).filename().string();
        switch (placed.outcome) {
        case Stored::Placed:
            if (placed.beside.empty()) {
                say(file.temporary + " was saved as " + file.final + ".");
            } else {
                say(file.temporary + " was saved as " + placed.beside + ", as another file has the name " +
                    file.final + " and was kept." +
                    (IsFormDataName(file.final) ? " Its manifest names it " + itsName + "." : std::string()));
            }
            break;
        case Stored::NotOurs:
            say("The company database names " + file.temporary + " to be saved as " + file.final +
                ". It cannot be told to be a file of this company's e-files, so nothing was done with it.");
            break;
        case Stored::Gone:
            say(file.temporary + " was to be saved as " + file.final +
                ", but neither it nor a file with its content is in its folder any more, so it is no longer "
                "looked for. If you moved or renamed it, give it the name " +
                itsName +
                " yourself; if it was deleted, choose 'Create E-File Now' to make the e-file again.");
            break;
        case Stored::Waiting:
            say(file.temporary + " was to be saved as " + file.final + ", but " + placed.error +
                ". It is looked for again at the next 'Create E-File Now' of this company.");
            break;
        case Stored::PlacedBefore:
        case Stored::InUse:
            break;
        }
        const bool stays = placed.outcome == Stored::Waiting || placed.outcome == Stored::InUse;
        if (stays && !file.run.empty()) {
            runsWaiting.push_back(file.run);
        }
        if (stays || !efile.ForgetPendingPlacement(file.temporary)) {
            waiting.push_back(file.temporary);
        }
    }
    for (const std::string& folder : folders) {
        // Without the list of pending files only a writer's leftovers can go.
        FileSink::RemoveLeftovers(folder, pending ? owner : std::string(), waiting);
    }
    return said;
}

// One of the e-file's two files.
struct EFileFile {
    ChosenFile file;
    const char* what; // "form-data file" or "manifest"
    lw::ui::FileDialog::Asked asked = lw::ui::FileDialog::Asked::Nothing;
};

// Writes the form-data file and its manifest in the transaction open and
// counts both in one wait window. Both are then closed under their temporary
// names and recorded, with their final names, in the transaction, which
// commits them together with the numbering: the files take their names only
// after the commit; their records name the company file `owner` and the run
// `token`. Gives why the e-file was not made, empty when it was;
// `formDataSaid` is the form-data run's own word.
std::string WriteBothFiles(bool general, EFileFile& formData, EFileFile& manifest, const std::string& owner,
                           const std::string& token, lw::air::RunTransaction& whole,
                           std::string& formDataSaid)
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
        if (file->file.report->WriteFailed() || !file->file.sink->AwaitCommit(owner, token, reason)) {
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
    const char* since = file.asked == lw::ui::FileDialog::Asked::Replace
                            ? " is no longer the file you agreed to replace"
                            : " was saved by another program after you chose that name";
    std::string note = "\n\nThe file " + chosen + since + "; it was kept, and this " + file.what +
                       " was saved as " + placement.beside + ".";
    if (IsFormDataName(chosen)) {
        note += " Its manifest names it " + std::filesystem::path(chosen).filename().string() + ".";
    }
    return note;
}

// Forgets the stored names of files that took theirs, so that a later
// e-file, finding their folder gone, has nothing to wonder about. Through
// the one lock wait; should it not be had, the next e-file forgets them.
void ForgetPlaced(const std::vector<std::string>& temporaries)
{
    if (temporaries.empty()) {
        return;
    }
    lw::air::RunTransaction forget;
    if (!forget.Held()) {
        return;
    }
    EFileClass efile;
    for (const std::string& temporary : temporaries) {
        if (!efile.ForgetPendingPlacement(temporary)) {
            return; // rolled back: all stay for the next e-file
        }
    }
    forget.Commit();
}

// Tells what the catch-up did with files of earlier e-files of the company.
void ShowEarlierFiles(const std::string& said)
{
    if (said.empty()) {
        return;
    }
    lw::SetMessageBoxText("Larchwell 1095", "Files of an earlier e-file of this company",
                          QString::fromStdString(said), lw::kMessageInformation, 0);
    lw::messageBox.DoModal();
}

// The highlighted employees another program deleted while the clerk
// answered the Save As: they leave the run's keys, and their names as the
// list showed them are given; the rest are filed.
std::vector<QString> LeaveOutDeleted(bool general)
{
    std::vector<int> gone;
    std::size_t position = 0;
    const auto check = [&](const auto& employee) {
        if (employee.getPK() < 0 && position < selectedRecipientKeys.size()) {
            gone.push_back(selectedRecipientKeys[position]);
        }
        ++position;
    };
    if (general) {
        RecipientGENFrameClass().RecipientChecksInListOrder(selectedRecipientKeys, CheckedFields::Correction,
                                                            check);
    } else {
        RecipientALEFrameClass().RecipientChecksInListOrder(selectedRecipientKeys, CheckedFields::Correction,
                                                            check);
    }
    if (gone.empty()) {
        return {};
    }
    std::erase_if(selectedRecipientKeys,
                  [&](int key) { return std::find(gone.begin(), gone.end(), key) != gone.end(); });
    const ListedNames listed(general ? selectedGENEmployees.Entries() : selectedALEEmployees.Entries());
    return listed.NamesOf(gone);
}

} // namespace

void SetEFileStepHookForTests(std::function<void(const std::string& step)> hook)
{
    StepHook() = hook;
    if (hook) {
        FileSink::SetStepHookForTests([hook](const char* step) { hook(step); });
    } else {
        FileSink::SetStepHookForTests(nullptr);
    }
}

namespace {

// What the e-file's writers would stop on, named before any Save As; true
// when nothing does. The list offers no Continue Anyway.
bool NothingStopsTheEFile(bool general)
{
    const lw::air::Judgement judged = lw::air::JudgeBeforeSaveAs(general);
    if (judged.cancelled) {
        ShowEFileNotCreated(lw::air::kEFileCancelled);
        return false;
    }
    if (judged.gaps.Empty()) {
        return true;
    }
    lw::validationMessages.clear();
    lw::air::AddGapSection(judged.gaps);
    lw::FormErrorDialog errorList;
    errorList.RefuseContinue();
    errorList.DoModal();
    lw::validationMessages.clear();
    return false;
}

// The judgement's file lives for one Create E-File Now at most.
struct JudgementForgotten {
    JudgementForgotten() = default;
    JudgementForgotten(const JudgementForgotten&) = delete;
    JudgementForgotten& operator=(const JudgementForgotten&) = delete;
    ~JudgementForgotten() { lw::air::ForgetJudgement(); }
};

} // namespace

bool createEFileFiles(bool general)
{
    const int formDataKind = general ? kKindFormDataB : kKindFormDataC;
    const int manifestKind = general ? kKindManifestB : kKindManifestC;
    const JudgementForgotten forgotten;
    // What the writers would stop on comes first: no Save As is asked while
    // one remains.
    if (!NothingStopsTheEFile(general)) {
        return false;
    }
    // Both names first: nothing holds the company file while the clerk
    // answers.
    currentReportKind = formDataKind;
    const AskedName formDataName = AskEFileName(formDataKind, kFormDataTitle, "form-data file");
    currentReportKind = manifestKind;
    const AskedName manifestName = formDataName.path.isEmpty() ? AskedName()
                                                               : AskEFileName(manifestKind, kManifestTitle,
                                                                              "manifest", formDataName.path);
    if (manifestName.path.isEmpty()) {
        ShowEFileNotCreated(lw::air::kEFileCancelled);
        return false;
    }
    EFileFile formData{OpenChosenFile(formDataName.path), "form-data file", formDataName.answered};
    EFileFile manifest{formData.file.report == nullptr ? ChosenFile{} : OpenChosenFile(manifestName.path),
                       "manifest", manifestName.answered};
    if (manifest.file.report == nullptr) {
        return false;
    }
    // Each file replaces only what its clerk agreed to replace, as it was
    // when the Yes was given; a file the clerk was asked to create replaces
    // none.
    for (const auto& [file, name] :
         {std::pair{&formData, &formDataName}, std::pair{&manifest, &manifestName}}) {
        if (name->answered == lw::ui::FileDialog::Asked::Replace) {
            file->file.sink->ReplaceOnly(name->file);
        } else {
            file->file.sink->KeepExisting();
        }
    }
    formData.file.report->Begin();
    manifest.file.report->Begin();

    // Then the file, through the one lock wait, and both writers in one
    // transaction and one wait window.
    const std::string owner = CompanyFileOwner();
    const std::vector<int> highlighted = selectedRecipientKeys;
    std::string failure;
    std::string formDataSaid;
    std::string earlier;
    std::vector<QString> deleted;
    {
        lw::air::RunTransaction whole;
        if (!whole.Refusal().empty()) {
            failure = whole.Refusal();
        } else if (!whole.Held()) {
            failure = "The company database could not be used for the e-file. No file was written.";
        } else {
            // The file judged before the Save As is filed only while the
            // company file holds what was judged, as it does now.
            lw::air::ConfirmJudgementForRun();
            std::vector<std::string> folders;
            for (const QString& path : {formDataName.path, manifestName.path}) {
                const std::string folder = std::filesystem::path(path.toStdString()).parent_path().string();
                if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                    folders.push_back(folder);
                }
            }
            earlier = FinishEarlierEFiles(owner, folders);
            // Employees another program deleted while the clerk answered are
            // named, and the e-file goes on with the rest.
            deleted = LeaveOutDeleted(general);
            failure = selectedRecipientKeys.empty() ? kNoneLeftToEFile
                                                    : WriteBothFiles(general, formData, manifest, owner,
                                                                     NewRunToken(), whole, formDataSaid);
        }
    } // rolled back here unless committed: the boxes below wait with the file free
    const bool noneLeft = !deleted.empty() && selectedRecipientKeys.empty();
    selectedRecipientKeys = highlighted;
    ShowEarlierFiles(earlier);
    if (!deleted.empty()) {
        lw::SetMessageBoxText(
            "Larchwell 1095", kDeletedBeforeEFileHeading,
            NamesParagraph(kDeletedBeforeEFile, deleted, noneLeft ? kNoneLeftToEFile : nullptr),
            lw::kMessageInformation, 0);
        lw::messageBox.DoModal();
    }
    if (!failure.empty()) {
        formData.file.report->End();
        manifest.file.report->End();
        // The form-data file goes first: never without its manifest.
        formData.file.report->Discard();
        manifest.file.report->Discard();
        if (!noneLeft) {
            ShowEFileNotCreated(failure);
        }
        return false;
    }
    // Stored: the files take their names, the manifest first. One that
    // cannot stays under its temporary name, recorded, and takes its name at
    // the next e-file of this company file.
    Step("committed");
    const std::string manifestHidden = manifest.file.sink->Temporary();
    const std::string formDataHidden = formData.file.sink->Temporary();
    std::string notPlaced;
    const std::string manifestNote = PlaceCommitted(manifest, notPlaced);
    const bool manifestPlaced = notPlaced.empty();
    Step("manifest placed");
    const std::string formDataNote = manifestPlaced ? PlaceCommitted(formData, notPlaced) : std::string();
    Step("form-data placed");
    if (manifestPlaced) {
        ForgetPlaced(notPlaced.empty() ? std::vector<std::string>{manifestHidden, formDataHidden}
                                       : std::vector<std::string>{manifestHidden});
    }
    const std::string formDataHeading = general ? "1094-1095B Message File" : "1094-1095C Message File";
    const std::string manifestHeading = general ? "1094-1095B Manifest File" : "1094-1095C Manifest File";
    if (!notPlaced.empty()) {
        const std::string next = " at the next 'Create E-File Now' of this company.";
        lw::air::ShowRunBox(
            manifestHeading,
            manifestPlaced
                ? "The e-file was stored, but its files are not both in place: the manifest is in place, the "
                  "form-data file is not.\n\n" +
                      notPlaced + manifestNote + "\n\nThe form-data file is kept under the hidden name " +
                      formDataHidden + " and takes its name" + next
                : "The e-file was stored, but its files are not in place: neither file took its name.\n\n" +
                      notPlaced + "\n\nThey are kept under hidden names, the manifest as " + manifestHidden +
                      " and the form-data file as " + formDataHidden + ", and take their names" + next,
            lw::kMessageError, false);
        return false;
    }
    lw::air::ShowRunBox(formDataHeading, formDataSaid + formDataNote,
                        general ? lw::kMessageInformation : lw::kMessageError, true);
    lw::air::ShowRunBox(manifestHeading, manifestHeading + " Created Successfully." + manifestNote,
                        lw::kMessageError, true);
    return true;
}
