#pragma once
// The Form 1095-C employee editor: one employee of the ALE employer selected
// in the main window, on three pages (Instructions, General Information,
// Covered Individuals), opened for a new employee or a stored one.

#include "app/employees/employee_editor_frame.h"
#include "library/records/records.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace lw {

class RecipientALEGenTab;
class RecipientALECovTab;
class RecipientALEOfferCovarage;

// Controls of the frame.
inline constexpr int kAleVoid = 1187;
inline constexpr int kAleCorrected = 1827;
inline constexpr int kAleTabs = 1823;
inline constexpr int kAleAddEmployee = 1822;
inline constexpr int kAleNextEmployee = 2184;
inline constexpr int kAleUpdateEmployee = 1826;
inline constexpr int kAlePreviousEmployee = 1042;
// What every way out of the editor ends it with.
inline constexpr int kAleEditorResult = 216;
// The Form 1095-C validity bytes: 142 for the record's fields, then one per
// covered individual for its months of coverage and one for its middle
// initial.
inline constexpr int kAleValidityBytes = 178;

inline constexpr const char* kAleEditorCaption = "ALE Employee Details";
inline constexpr const char* kAleNameMessage =
    "\n\n\n           You must enter a Employee's Name between 1 and 20 characters to save this employee.";

class RecipientALEFrame : public RecordEditorFrame<RecipientALEInfo, RecipientALEOfferCovarage,
                                                   RecipientALEGenTab, RecipientALECovTab> {
public:
    explicit RecipientALEFrame(lw::ui::Dialog* owner = nullptr);
    ~RecipientALEFrame() override;

    std::vector<QString> BuildErrorList() override;

protected:
    std::vector<NavigationEntry> ReadNavigationList() override;
    bool ReadEmployee(int key) override;
    bool EmployeeStored(int key) override;
    void StartNewEmployee() override;
    int AddCurrent() override;
    EditedSave UpdateCurrent() override;
    void ShowEmployerBlock() override;
};

// The employees of the selected employers that pass the text and status
// filters, in the sort direction given, for the main window's list.
std::vector<RecipientListEntry> QueryALERecipientList(const std::string& filter, int sortDirection);

} // namespace lw
