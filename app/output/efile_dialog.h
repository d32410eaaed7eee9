#pragma once
// The e-file dialog: the transmitter and contact data of an electronic filing,
// kept in the one transmitter row of the open company database, and "Create
// E-File Now", which checks and stores that row and has the output devices
// write the form-data file and then its manifest.
//
// The employees filed are `selectedRecipientKeys` and the form family is
// `formFamily`; the main window's E File command sets both (and
// `efileEmployerName`) before it runs the dialog. Nothing is stored unless
// Create E-File Now gets past every check: Cancel, Escape, the close box,
// Close and every refusal leave the transmitter row as it was.

#include "app/common/value_kind.h"
#include "library/records/efile_info.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <array>
#include <cstddef>
#include <vector>

namespace lw {

inline constexpr int kEFileDialogId = 154;
inline constexpr const char* kEFileCaption = "Additional Information for E-File";

// Controls of the e-file dialog.
namespace efile {
inline constexpr int kTcc = 1086;
inline constexpr int kTin = 1089;
inline constexpr int kName = 1090;
inline constexpr int kCompany = 1696;
inline constexpr int kAddress = 1692;
inline constexpr int kCity = 1092;
inline constexpr int kState = 1107;
inline constexpr int kZip = 1087;
inline constexpr int kContactFirst = 1122;
inline constexpr int kContactLast = 1123;
inline constexpr int kPhone = 1124;
inline constexpr int kEmail = 1125;
inline constexpr int kReceiptId = 1126;
inline constexpr int kReplacementTransmission = 1088;
inline constexpr int kReplacementSubmission = 1091;
inline constexpr int kTestFile = 1093;
inline constexpr int kCreateEFile = 1084;
inline constexpr int kHowToEFile = 1085;

// The messages of Create E-File Now: heading, detail (all under the dialog's caption).
inline constexpr const char* kMissingHeading = "Additional Information Missing!!";
inline constexpr const char* kMissingDetail =
    "Please fill all the Additional Information to generate an E-File.";
inline constexpr const char* kReceiptMissingHeading = "Original Receipt ID Missing";
inline constexpr const char* kReceiptForCorrected =
    "Original Receipt ID is required while generating the Corrected forms.";
inline constexpr const char* kReceiptForReplacement =
    "Original Receipt ID is required while generating the Replacement forms.";
} // namespace efile

// One check of the transmitter fields, in the order the error list shows them:
// the message, and the true reason a box left empty gives in its place
// (null where an empty box passes or shows no text, as the state list).
struct TransmitterCheck {
    int control;
    const char* message;
    const char* missing;
    // A name, a street, a city, a state, an EIN or a ZIP code, judged as the
    // filing judges it; every entry names one (Other for none).
    NamedKind kind;
};
inline constexpr std::size_t kTransmitterCheckCount = 12;
extern const std::array<TransmitterCheck, kTransmitterCheckCount> kTransmitterChecks;

class EFile : public lw::ui::Dialog {
public:
    explicit EFile(lw::ui::Dialog* owner = nullptr);

    bool OnInitDialog() override;
    void OnClose() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    // Shows `editedInfo` in the controls.
    void loadFromEFileInfo();
    // Takes the controls into `editedInfo`: texts without trailing blanks,
    // the receipt id as typed, the three boxes.
    void saveToEFileInfo();
    // Checks the controls as typed; true when every check passed. Fields that
    // failed are drawn as the editors draw them from then on: red text, and a
    // box left empty tinted.
    bool validateTransmitterInfo();
    // A line for every check that failed in the last validation: its message,
    // or for a box left empty the field's name with the reason that it is
    // missing.
    std::vector<QString> transmitterErrorList() const;
    // Create E-File Now (button 1084, or Enter anywhere).
    void createEFile();

    EFileInfo editedInfo;
    EFileInfo storedInfo;
    std::array<bool, kTransmitterCheckCount> checkPassed{};
    // Whether the box of each check was empty at the last validation.
    std::array<bool, kTransmitterCheckCount> checkedEmpty{};
    bool validationShown = false;

private:
    void OnReplacementTransmission();
    void OnReplacementSubmission();
    void OnHowToEFile();
    void OnBringMainWindowToTop();
    void ShowFieldColors();
    // The keyboard focus into the first box whose check failed, in the error
    // list's order.
    void FocusFirstFailedField();
    bool AnySelectedEmployeeCorrected() const;
    // Stores `editedInfo` (and, when Replacement Transmission is newly set,
    // its receipt id as the original one); says why and answers false when
    // it could not.
    bool StoreTransmitterRow();
    QString MissingTransmitterValues() const;
};

} // namespace lw
