#pragma once
// The Form 1095-B employee editor: one recipient of the General filer
// selected in the main window, on three pages (Instructions, General
// Information, Covered Individuals), opened for a new recipient or a stored one.

#include "app/employees/employee_editor_frame.h"
#include "library/records/records.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace lw {

class RecipientGENGenTab;
class RecipientGENCovTab;
class Instruction1095B;

// Controls of the frame.
inline constexpr int kGenVoid = 1046;
inline constexpr int kGenCorrected = 1047;
inline constexpr int kGenTabs = 1067;
inline constexpr int kGenPreviousEmployee = 1174;
inline constexpr int kGenAddEmployee = 1175;
inline constexpr int kGenUpdateEmployee = 1708;
inline constexpr int kGenNextEmployee = 1710;
// What every way out of the editor ends it with.
inline constexpr int kGenEditorResult = 144;
// The Form 1095-B validity bytes: 102 for the record's fields, then one per
// covered individual for its months of coverage and one for its middle
// initial, then whether any covered individual is listed. The frame resets
// the first 101 before a check; the checks write the others on every run.
inline constexpr int kGenRecipientValidityBytes = 139;
inline constexpr int kGenValidityBytesReset = 101;

inline constexpr const char* kGenEditorCaption = "Employee General Details";
inline constexpr const char* kGenNameMessage =
    "\n\n\n             You must enter a Employee's Name between 1 and 23 characters to save this employee.";

class RecipientGENFrame
    : public RecordEditorFrame<RecipientGENInfo, Instruction1095B, RecipientGENGenTab, RecipientGENCovTab> {
public:
    explicit RecipientGENFrame(lw::ui::Dialog* owner = nullptr);
    ~RecipientGENFrame() override;

    std::vector<QString> BuildErrorList() override;
    bool OnlyShownAsFiled(std::size_t byte) const override;

protected:
    std::vector<NavigationEntry> ReadNavigationList() override;
    bool ReadEmployee(int key) override;
    bool EmployeeStored(int key) override;
    void StartNewEmployee() override;
    int AddCurrent() override;
    EditedSave UpdateCurrent() override;
    void ShowEmployerBlock() override;
    void AfterEmployeeShown() override;

private:
    // Lines 10 to 15 of the recipient shown: cleared for self-insured
    // coverage, copied from the employer, or as stored.
    void ShowRecipientEmployer();
};

// The recipients of the selected filers that pass the text and status
// filters, in the sort direction given, for the main window's list.
std::vector<RecipientListEntry> QueryGENRecipientList(const std::string& filter, int sortDirection);

} // namespace lw
