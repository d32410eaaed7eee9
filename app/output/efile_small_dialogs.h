#pragma once
// The small dialogs around an e-file: the steps of becoming an IRS e-filer as
// links, the warning before Forms 1094-C/1095-C are e-filed, and the prompt
// for the employer name that a test file carries.

#include "platform/ui/dialog.h"

#include <QString>
#include <span>

namespace lw {

// --- How to E-File ------------------------------------------------------------
inline constexpr int kHowToEFileDialogId = 156;

struct EFileStepLink {
    int id;
    const char* text;
    const char* path; // on the IRS web site
};
// The four steps, in order.
std::span<const EFileStepLink> EFileStepLinks();
// "https://www.irs.gov" followed by the path.
QString IrsPageUrl(const char* path);

class HowtoEFile : public lw::ui::Dialog {
public:
    explicit HowtoEFile(lw::ui::Dialog* owner = nullptr);
    bool OnInitDialog() override;
};

// --- the Forms 1094-C/1095-C warning --------------------------------------------
inline constexpr int kImportantEFileInfoId = 327;
inline constexpr int kImportantEFileInfoList = 2458;
inline constexpr const char* kOfferCodeWarning =
    "The IRS will reject the E-File if Column 14(Offer Coverage) is left blank.";

// Ends with 327 for both buttons; `result` is 1 after Continue Anyway and 0
// after Cancel, Escape or the close box.
class importantefileinfo : public lw::ui::Dialog {
public:
    explicit importantefileinfo(lw::ui::Dialog* owner = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int result = 0;
};

// --- the test file's employer name ------------------------------------------------
inline constexpr int kTransmitterTestFileId = 335;
inline constexpr int kTestFilePrompt = 2480;
inline constexpr int kTestFileEmployerName = 2478;
inline constexpr int kTestFileOk = 1040;

// OK (enabled while the name is not empty) puts the typed name into
// `testFileEmployerName` and ends with 335; Escape keeps the name as it was.
class TransmitterTestFile : public lw::ui::Dialog {
public:
    explicit TransmitterTestFile(lw::ui::Dialog* owner = nullptr);
    bool OnInitDialog() override;

private:
    void OnNameChange();
    void OnOKButton();
};

} // namespace lw
