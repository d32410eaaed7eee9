#include "app/output/output_device.h"

#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/prt_form.h"
#include "app/output/text_report.h"
#include "app/state/app_globals.h"
#include "library/interface/efile_facade.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/file_dialog.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTransmitterRow = 0;

bool IsFormData(int kind)
{
    return kind == kKindFormDataB || kind == kKindFormDataC;
}

std::string UpperCase(std::string text)
{
    for (char& ch : text) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return text;
}

std::string DefaultFileName(int kind, EFileClass& efile)
{
    switch (kind) {
    case kKindFormDataB:
    case kKindFormDataC:
        return efile.getFileName(kTransmitterRow);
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

// Save As for the kind, then a file device on the chosen file; null when the
// user cancelled or the file could not be opened (said).
std::unique_ptr<TextReport> OpenFileDevice(int kind)
{
    EFileClass efile;
    const std::string tcc = UpperCase(KeepAlnumBlank(efile.getEFileInfo(kTransmitterRow).getTCC()));
    if (IsFormData(kind)) {
        // A new name for every run: its time stamp has milliseconds.
        efile.UpdateFileName(kTransmitterRow, FormDataFileName(kind, tcc, lw::Now()));
    }

    lw::ui::FileDialog saveAs(false, "XML", QString::fromStdString(DefaultFileName(kind, efile)),
                              lw::ui::FileDialog::kOverwritePrompt | lw::ui::FileDialog::kCreatePrompt,
                              "XML Files (*.XML)|*.XML||");
    saveAs.SetInitialFolder(QString::fromStdString(larchwellDir().GetReportsDir()));
    if (saveAs.DoModal() != lw::ui::IDOK) {
        return nullptr;
    }
    const QString chosen = saveAs.GetPathName();

    auto sink = std::make_unique<FileSink>();
    std::string reason;
    if (!sink->Open(chosen.toStdString(), reason)) {
        ShowOpenFailure(chosen, reason);
        return nullptr;
    }
    return std::make_unique<TextReport>(std::move(sink), chosen.toStdString());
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

bool createEFileFiles(bool general)
{
    const int formDataKind = general ? kKindFormDataB : kKindFormDataC;
    currentReportKind = formDataKind;
    const std::unique_ptr<TextReport> formData = OpenFileDevice(formDataKind);
    if (formData == nullptr) {
        return false;
    }
    // Both runs join this transaction, and the manifest's commits it once
    // its file is kept.
    lw::air::RunTransaction whole;
    if (!whole.Refusal().empty()) {
        formData->End();
        formData->Discard();
        lw::SetMessageBoxText("Larchwell 1095", kEFileNotCreatedHeading,
                              QString::fromStdString(whole.Refusal()), lw::kMessageError, 0);
        lw::messageBox.DoModal();
        return false;
    }
    if (!RunReport(*formData, formDataKind)) {
        return false;
    }
    const int manifestKind = general ? kKindManifestB : kKindManifestC;
    currentReportKind = manifestKind;
    const std::unique_ptr<TextReport> manifest = OpenFileDevice(manifestKind);
    if (manifest != nullptr && RunReport(*manifest, manifestKind)) {
        return true;
    }
    // A form-data file without its manifest cannot be filed, and every retry
    // writes one under a new name: it goes again (a file it replaced comes
    // back) with all it stored, and the clerk learns that nothing is ready to
    // file.
    formData->Discard();
    lw::SetMessageBoxText(
        "Larchwell 1095", kEFileIncompleteHeading,
        QString::fromUtf8(kEFileIncompleteDetail).arg(QString::fromStdString(formData->Path())),
        lw::kMessageError, 0);
    lw::messageBox.DoModal();
    return false;
}
