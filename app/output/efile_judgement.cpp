#include "app/output/efile_judgement.h"

#include "app/common/blank_characters.h"
#include "app/common/error_dialog.h"
#include "app/common/name_characters.h"
#include "app/employees/recipient_gen_messages.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/company_ale_validity.h"
#include "app/employers/company_gen_frame.h"
#include "app/employers/employer_field_rules.h"
#include "app/output/output_device.h"
#include "app/state/app_globals.h"
#include "app/state/long_work.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/content_stamp.h"
#include "library/interface/database_holder.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/larchwell_dir.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace lw::air {

// --- where a gap is corrected ---------------------------------------------------------

const GapKindRow* KindOf(const lw::irs::Gap& gap)
{
    for (const GapKindRow& row : kGapKinds) {
        if (gap.who.rfind(row.who, 0) == 0 &&
            (row.what.empty() || gap.what.find(row.what) != std::string::npos)) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<QString> GapLines(const lw::irs::GapList& gaps)
{
    std::vector<QString> lines;
    lines.reserve(gaps.Gaps().size());
    for (const lw::irs::Gap& gap : gaps.Gaps()) {
        QString line = QString::fromStdString(gap.who + ": " + gap.what);
        if (!line.endsWith(QLatin1Char('.'))) {
            line += QLatin1Char('.');
        }
        if (const GapKindRow* kind = KindOf(gap); kind != nullptr && !kind->place.empty()) {
            line += QLatin1Char(' ') + QString::fromUtf8(kind->place.data(), kind->place.size());
        }
        lines.push_back(line);
    }
    return lines;
}

lw::irs::GapList GapsBeforeEFileDialog(const lw::irs::GapList& gaps)
{
    lw::irs::GapList listed;
    for (const lw::irs::Gap& gap : gaps.Gaps()) {
        if (const GapKindRow* kind = KindOf(gap); kind == nullptr || !kind->inEFileDialog) {
            listed.Add(gap.who, gap.what);
        }
    }
    return listed;
}

void AddGapSection(const lw::irs::GapList& gaps)
{
    if (gaps.Empty()) {
        return;
    }
    validationMessages.push_back(QString::fromUtf8(kEFileGapsHeading));
    validationMessages.push_back(QStringLiteral("    ") + QString::fromUtf8(kEFileGapsLead));
    for (const QString& line : GapLines(gaps)) {
        validationMessages.push_back(QStringLiteral("    ") + line);
    }
}

// --- names the filing writes other than stored ----------------------------------------

namespace {

// The line of a name filed without a "?" ending a word: the field's name
// from its editor's message, how it will be filed, and where to mend it.
void AddFiledAs(std::vector<QString>& lines, const QString& message, const std::string& stored,
                const QString& editor, const QString& who = {})
{
    const QString filedAs = BusinessNameFiledAsNote(QString::fromStdString(stored));
    if (filedAs.isEmpty() || !FiledBusinessNameNote(QString::fromStdString(stored)).isEmpty()) {
        return;
    }
    lines.push_back(who +
                    FailedFieldLine(message, filedAs + QStringLiteral(" Correct it in %1, or keep it with "
                                                                      "Continue Anyway.")
                                                           .arg(editor)));
}

const QString kUpdateEmployer = QStringLiteral("Update Employer");

} // namespace

std::vector<QString> NamesFiledAs(const CompanyGENInfo& filer)
{
    std::vector<QString> lines;
    for (const GenField& field : kGenFields) {
        if (field.rule != EmployerFieldRule::Name && field.rule != EmployerFieldRule::FixedName) {
            continue;
        }
        const auto message =
            std::find_if(kGenMessages.begin(), kGenMessages.end(),
                         [&field](const GenMessage& m) { return m.validity == field.validity; });
        AddFiledAs(lines, QString::fromUtf8(message->text), (filer.*field.get)(), kUpdateEmployer);
    }
    return lines;
}

std::vector<QString> NamesFiledAs(const CompanyALEInfo& employer)
{
    std::vector<QString> lines;
    for (const AleGenField& field : kAleGenFields) {
        const bool name = field.rule == EmployerFieldRule::Name || field.rule == EmployerFieldRule::FixedName;
        if (name && (!field.entity || employer.getIsDesign())) {
            AddFiledAs(lines, AleValidityEntryFor(AleGenValidityIndex(field.position))->message,
                       (employer.*field.get)(), kUpdateEmployer);
        }
    }
    for (int line = 0; line < kAleGroupLines && employer.getIsGroup(); ++line) {
        AddFiledAs(lines, AleValidityEntryFor(GroupNameByte(line))->message, employer.getName(line + 1),
                   kUpdateEmployer);
    }
    return lines;
}

void AddSponsorFiledAs(std::vector<QString>& lines, const RecipientGENInfo& employee)
{
    // Only a name with a "?" is filed other than stored.
    if (employee.getSelf() || employee.getSponCheck() || employee.getSName().find('?') == std::string::npos) {
        return;
    }
    // Who it concerns is told only for a name that is listed.
    const QString who = QString::fromStdString(ShownText(employee.getLName())) + QStringLiteral(", ") +
                        QString::fromStdString(ShownText(employee.getName())) + QStringLiteral(": ");
    AddFiledAs(lines, QString::fromUtf8(kGenSponsorNameMessage), employee.getSName(),
               QStringLiteral("Update Employee"), who);
}

// --- the judgement --------------------------------------------------------------------

namespace {

// The file the judgement writes the form-data file into: plain writes in
// large blocks, no digest and no lock, in a folder of the judgement's own.
class ScratchSink : public TextSink {
public:
    explicit ScratchSink(int fd) : fd_(fd) {}
    ~ScratchSink() override { Close(); }
    ScratchSink(const ScratchSink&) = delete;
    ScratchSink& operator=(const ScratchSink&) = delete;

    bool Write(std::string_view bytes) override
    {
        buffer_.append(bytes);
        return buffer_.size() < kBlock || Flush();
    }
    std::int64_t Size() override
    {
        return failed_ ? -1 : written_ + static_cast<std::int64_t>(buffer_.size());
    }
    bool Rewind() override
    {
        buffer_.clear();
        written_ = 0;
        return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
    }
    int LastByte() override
    {
        if (!buffer_.empty()) {
            return static_cast<unsigned char>(buffer_.back());
        }
        unsigned char last = 0;
        return written_ > 0 && ::pread(fd_, &last, 1, written_ - 1) == 1 ? last : -1;
    }
    bool DropLastByte() override
    {
        if (!buffer_.empty()) {
            buffer_.pop_back();
            return true;
        }
        return written_ > 0 && ::ftruncate(fd_, --written_) == 0 && ::lseek(fd_, written_, SEEK_SET) >= 0;
    }
    bool Close() override
    {
        if (fd_ < 0) {
            return !failed_;
        }
        const bool flushed = Flush();
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return flushed && closed && !failed_;
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    bool Flush()
    {
        std::string_view rest = buffer_;
        while (!rest.empty() && !failed_) {
            const ssize_t wrote = ::write(fd_, rest.data(), rest.size());
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            failed_ = wrote <= 0;
            if (!failed_) {
                rest.remove_prefix(static_cast<std::size_t>(wrote));
                written_ += wrote;
            }
        }
        buffer_.clear();
        return !failed_;
    }

    int fd_;
    std::string buffer_;
    std::int64_t written_ = 0;
    bool failed_ = false;
};

// The folder a judgement writes into: made afresh for each, removed with
// it. A program killed meanwhile leaves one; the next judgement removes it.
constexpr const char* kFolderPrefix = "efile-check-";

// A judgement's form-data file, kept for the e-file that follows it.
struct Kept {
    char family = 'B';
    std::string folder;
    std::string file;
    CompanyContentStamp stamp;
    FormDataInputs inputs;
    std::vector<FiledForm> forms;
    bool authoritative = false;
    lw::irs::GapList formDataGaps;
    std::string transmissionType;
    bool written = false;   // the form-data file is whole
    bool confirmed = false; // the e-file's transaction found the file as judged
};

// Each folder holds a lock file that its program keeps locked while the
// folder lives, so that another program of ours (the same home reached from
// a second machine) never removes a folder still in use.
constexpr const char* kOwnerLock = "owner.lock";

std::map<std::string, int>& HeldLocks()
{
    // Never destroyed: the kept judgement's holder removes its folder when
    // the program ends, after this file's other statics may be gone.
    static auto* locks = new std::map<std::string, int>;
    return *locks;
}

void RemoveFolder(const std::string& folder)
{
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::remove_all(folder, ignored);
        if (const auto held = HeldLocks().find(folder); held != HeldLocks().end()) {
            ::close(held->second);
            HeldLocks().erase(held);
        }
    }
}

// Takes the folder's lock; -1 when it cannot be had (held by another
// program, missing, or the lock query failed: the folder counts as in use).
int TakeFolderLock(const std::filesystem::path& folder, bool create)
{
    const int fd = ::open((folder / kOwnerLock).c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The kept judgement; its folder goes when the program ends.
struct KeptHolder {
    std::optional<Kept> kept;
    ~KeptHolder()
    {
        if (kept) {
            RemoveFolder(kept->folder);
        }
    }
};

std::optional<Kept>& KeptJudgement()
{
    static KeptHolder holder;
    return holder.kept;
}

// Removes judgement folders a killed program left: those whose lock no
// running program holds.
void RemoveLeftFolders(const std::filesystem::path& base)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(base, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().rfind(kFolderPrefix, 0) == 0 && entry->is_directory(error)) {
            // Only a folder whose lock no program holds is left over.
            const int fd = TakeFolderLock(entry->path(), false);
            if (fd >= 0) {
                std::error_code ignored;
                std::filesystem::remove_all(entry->path(), ignored);
                ::close(fd);
            }
        }
    }
}

// A new private folder for a judgement's file, in the year's configuration
// folder; empty when none can be made (the judgement then keeps no file).
std::string NewFolder()
{
    const std::filesystem::path base = larchwellDir().GetConfigDir();
    std::error_code error;
    std::filesystem::create_directories(base, error);
    RemoveLeftFolders(base);
    std::string pattern = (base / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const int fd = TakeFolderLock(pattern, true);
    if (fd < 0) {
        std::filesystem::remove_all(pattern, error);
        return {};
    }
    HeldLocks()[pattern] = fd;
    return pattern;
}

// Opens the judgement's form-data file in a new folder of its own; a device
// that keeps nothing when no file can be made (the gaps are judged all the
// same).
std::unique_ptr<TextReport> ScratchReport(Kept& kept)
{
    kept.folder = NewFolder();
    int fd = -1;
    if (!kept.folder.empty()) {
        kept.file = kept.folder + "/form-data.xml";
        fd = ::open(kept.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    return std::make_unique<TextReport>(std::make_unique<ScratchSink>(fd), kept.file);
}

// The transmission type of the forms judged, the refusals aside: they are
// the form-data writer's gaps already.
struct KindsSeen {
    bool corrected = false;
    bool original = false;

    template <class Record> void See(const Record& employee)
    {
        (employee.getCorrected() ? corrected : original) = true;
    }
    std::string Type(const EFileInfo& t, bool form1094Corrected) const
    {
        FileKinds kinds;
        kinds.form1094Corrected = form1094Corrected;
        kinds.replaceTransmission = t.getReSubmit();
        kinds.replaceSubmission = t.getReSubmit1();
        if (corrected) {
            kinds.forms.emplace_back(std::string(), true);
        }
        if (original) {
            kinds.forms.emplace_back(std::string(), false);
        }
        return TransmissionTypeOf(kinds).code;
    }
};

// The wait window of a judgement.
LongWork JudgementWork(std::size_t forms)
{
    return LongWork(QString::fromUtf8(kEFileWorkCaption), QStringLiteral("Checking what the e-file files"),
                    QStringLiteral("%1 of %2 forms checked"), forms);
}

// What the writers found, made the clerk's: the gaps of highlighted keys
// without an employee are left out (the e-file names those and leaves them
// out), and the manifest's gaps are added.
void Conclude(Judgement& judged, const lw::irs::GapList& formData, const Kept& kept)
{
    for (const lw::irs::Gap& gap : formData.Gaps()) {
        if (gap.what != kNoEmployeeStored) {
            judged.gaps.Add(gap.who, gap.what);
        }
    }
    const lw::irs::GapList manifest =
        ManifestGaps(EFileClass().getEFileInfo(0), kept.family, kept.transmissionType,
                     static_cast<int>(kept.inputs.keys.size()));
    for (const lw::irs::Gap& gap : manifest.Gaps()) {
        judged.gaps.Add(gap.who, gap.what);
    }
}

// Runs `write` (the family's writer over its input) in one read of the
// company file, storing nothing, and keeps the file it wrote while it is
// complete and judged whole.
template <class Input, class Write>
Judgement Judge(char family, Input input,
                const std::function<void(LongWork&, Input&, Judgement&, KindsSeen&)>& read,
                const Write& write, bool form1094Corrected)
{
    Judgement judged;
    Kept kept;
    kept.family = family;
    kept.inputs = InputsOf(input);
    std::unique_ptr<TextReport> out = ScratchReport(kept);
    LongWork work = JudgementWork(input.keys.size());
    KindsSeen kinds;
    read(work, input, judged, kinds);
    lw::irs::GapList gaps;
    out->Begin();
    write(*out, gaps, input, kept);
    input.readEmployee = nullptr;
    out->End();
    judged.cancelled = work.Cancelled();
    kept.stamp = GetCompanyContentStamp();
    kept.transmissionType = kinds.Type(input.transmitter, form1094Corrected);
    kept.written = !kept.file.empty() && !out->WriteFailed() && !judged.cancelled;
    kept.formDataGaps = gaps;
    Conclude(judged, gaps, kept);
    // A file of deleted employees is never filed: the e-file leaves them out.
    if (kept.written && judged.deleted.empty()) {
        KeptJudgement() = std::move(kept);
    } else {
        RemoveFolder(kept.folder);
    }
    return judged;
}

template <class Record, class Visit>
std::function<Record(int)> Visiting(std::function<Record(int)> read, Judgement& judged, KindsSeen& kinds,
                                    const Visit& visit, bool sponsors)
{
    return [read = std::move(read), &judged, &kinds, &visit, sponsors](int key) {
        Record employee = read(key);
        if (employee.getPK() < 0) {
            judged.deleted.push_back(key);
        } else {
            kinds.See(employee);
            if constexpr (std::is_same_v<Record, RecipientGENInfo>) {
                if (sponsors) {
                    AddSponsorFiledAs(judged.filedAs, employee);
                }
            }
        }
        if (visit) {
            visit(employee);
        }
        return employee;
    };
}

// The judgement's one read of the company file: nothing is stored in it.
template <class Run> Judgement InOneRead(const Run& run)
{
    ForgetJudgement();
    try {
        TransactionGuard snapshot(DatabaseHolder1095::companyDatabase, BeginLock::Read);
        return run();
    } catch (const CppSQLite3Exception&) {
        ForgetJudgement();
        Judgement judged;
        judged.gaps.Add("This file", "the company file could not be read for the e-file");
        return judged;
    }
}

} // namespace

namespace {

template <class Input> FormDataInputs InputsFor(char family, const Input& input)
{
    const EFileInfo& t = input.transmitter;
    return {family,
            input.keys,
            input.businessName,
            t.getTest(),
            t.getReSubmit(),
            t.getReSubmit1(),
            t.getRecipitId(),
            input.numbers.submissionCounter,
            input.numbers.recordCounter};
}

} // namespace

FormDataInputs InputsOf(const FormDataB& input)
{
    return InputsFor('B', input);
}

FormDataInputs InputsOf(const FormDataC& input)
{
    return InputsFor('C', input);
}

Judgement JudgeEFileB(const std::function<void(const RecipientGENInfo&)>& visit)
{
    return InOneRead([&] {
        EFileClass efile;
        FormDataB input = FormDataInputB(efile);
        std::vector<QString> filerNames = NamesFiledAs(input.filer);
        Judgement found = Judge<FormDataB>(
            'B', input,
            [&](LongWork& work, FormDataB& in, Judgement& j, KindsSeen& kinds) {
                in.readEmployee = Visiting<RecipientGENInfo>(
                    RecipientGENFrameClass().RecipientsInListOrder(in.keys), j, kinds, visit, true);
                in.step = [&work](std::size_t written) { return work.Step(written); };
            },
            [](TextReport& out, lw::irs::GapList& gaps, const FormDataB& in, Kept& kept) {
                kept.forms = WriteFormDataB(out, gaps, in);
            },
            false);
        filerNames.insert(filerNames.end(), found.filedAs.begin(), found.filedAs.end());
        found.filedAs = std::move(filerNames);
        return found;
    });
}

Judgement JudgeEFileC(const std::function<void(const RecipientALEInfo&)>& visit)
{
    return InOneRead([&] {
        EFileClass efile;
        FormDataC input = FormDataInputC(efile);
        if (input.employer.getPK() < 0) {
            Judgement judged;
            judged.gaps.Add("Employer", "no employer is selected");
            return judged;
        }
        Judgement found = Judge<FormDataC>(
            'C', input,
            [&](LongWork& work, FormDataC& in, Judgement& j, KindsSeen& kinds) {
                in.readEmployee =
                    Visiting<RecipientALEInfo>(FormDataReaderC(efile, in.keys), j, kinds, visit, false);
                in.step = [&work](std::size_t written) { return work.Step(written); };
            },
            [](TextReport& out, lw::irs::GapList& gaps, const FormDataC& in, Kept& kept) {
                const FiledFile file = WriteFormDataC(out, gaps, in);
                kept.forms = file.forms;
                kept.authoritative = file.authoritative;
            },
            input.employer.getcorrected());
        found.filedAs = NamesFiledAs(input.employer);
        return found;
    });
}

Judgement JudgeBeforeSaveAs(bool general)
{
    std::optional<Kept>& kept = KeptJudgement();
    if (kept && kept->family == (general ? 'B' : 'C') && kept->stamp == GetCompanyContentStamp()) {
        EFileClass efile;
        const FormDataInputs now =
            general ? InputsOf(FormDataInputB(efile)) : InputsOf(FormDataInputC(efile));
        if (now == kept->inputs) {
            Judgement judged;
            Conclude(judged, kept->formDataGaps, *kept);
            return judged;
        }
    }
    return general ? JudgeEFileB() : JudgeEFileC();
}

bool JudgementHolds()
{
    const std::optional<Kept>& kept = KeptJudgement();
    return kept && kept->stamp == GetCompanyContentStamp();
}

void JudgementHoldsAfterOwnWrites(bool held)
{
    if (std::optional<Kept>& kept = KeptJudgement(); kept && held) {
        kept->stamp = GetCompanyContentStamp();
    }
}

void ConfirmJudgementForRun()
{
    if (std::optional<Kept>& kept = KeptJudgement()) {
        kept->confirmed = kept->stamp == GetCompanyContentStamp();
    }
}

void ForgetJudgement()
{
    if (std::optional<Kept>& kept = KeptJudgement()) {
        RemoveFolder(kept->folder);
        kept.reset();
    }
}

bool FilePrepared(TextReport& out, const FormDataInputs& inputs, std::vector<FiledForm>& forms,
                  bool& authoritative, LongWork& work)
{
    const std::optional<Kept>& kept = KeptJudgement();
    if (!kept || !kept->confirmed || !kept->formDataGaps.Empty() || !(kept->inputs == inputs)) {
        return false;
    }
    work.Step(0);
    if (!out.CopyFrom(kept->file)) {
        out.Begin(); // the run writes the file itself, from its start
        return false;
    }
    forms = kept->forms;
    authoritative = kept->authoritative;
    work.Step(inputs.keys.size());
    return true;
}

} // namespace lw::air
