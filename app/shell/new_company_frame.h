#pragma once
// The New Employer dialog: names the first employer of a newly created company
// database, chooses its form family and marks the database as a test-file
// database. It stores nothing itself; the database commands create the
// employer from what it hands back.

#include "platform/ui/dialog.h"

#include <string>

class QKeyEvent;

// The "Test File" box of the last confirmed New Employer dialog (1 ticked).
extern int newEmployerTestFile;

namespace lw {

namespace new_company {
inline constexpr int kDialogId = 331;
inline constexpr int kTestFile = 2408;
inline constexpr int kTestFileHint = 2481;
inline constexpr int kFormType = 2469;
inline constexpr int kName = 2465;
inline constexpr int kWarning = 2471;
inline constexpr int kCancel = 1040;
inline constexpr int kOk = 2287;
inline constexpr const char* kWarningText =
    "Warning: Please ensure that the entered Employer's Name is correct.Once you save this information, it "
    "cannot be modified.Proceed with caution!";
inline constexpr const char* kTestFileHintText = "Select this for test file submission.";
} // namespace new_company

class NewCompanyFrame : public ui::Dialog {
public:
    NewCompanyFrame();

    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    // Set when the dialog is confirmed: the name as typed, and the family
    // (0 Form 1094-B, 1 Form 1094-C).
    std::string employerName;
    int formTypeIndex = 0;
    int confirmed = 0;

private:
    // A name of blanks counts as no name: no employer is stored without one.
    bool HasName() const;
    // Why the name as typed could not be filed (a character the IRS file
    // cannot hold, named by its code; a "?"; no letter); empty when it can.
    QString NameNote() const;
    void OnConfirm();
    void OnCancelButton();
    void OnChangeName();
};

} // namespace lw
