#pragma once
// Configuration maintenance, for the maker's support staff: Shift held at
// start opens ConfigurationLogin, which asks for a staff access code and on a
// match runs ConfigurationFileManager. That dialog shows the per-user
// settings tree under "SOFTWARE\Larchwell" as text and deletes parts of it,
// each after a Yes in ConfigurationMessageBox.
//
// The access codes are shipped settings ([Secrets] MaintenanceCode1 to 4),
// which lie outside "SOFTWARE\Larchwell": no dump shows them and no deletion
// removes them.

#include "platform/ui/dialog.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr int kConfigurationLoginDialog = 276;
inline constexpr int kConfigurationManagerDialog = 278;
inline constexpr int kConfigurationQuestionDialog = 288;

inline constexpr int kConfigurationCode = 2290; // the login's edit
inline constexpr int kViewConfiguration = 1040;
inline constexpr int kDeleteLarchwellConfiguration = 2287;
inline constexpr int kDeleteProductConfiguration = 2288;
inline constexpr int kDeletePreferences = 2289;
inline constexpr int kDeleteYearConfiguration = 2290;
inline constexpr int kIgnorePriorYearSetup = 2291;
inline constexpr int kPurgeWindowPlacement = 2292;
inline constexpr int kConfigurationQuestionIcon = 2298;
inline constexpr int kConfigurationQuestionText = 2299;

// The keys of the tree, under the user's settings.
inline constexpr const char* kLarchwellRootKey = "SOFTWARE\\Larchwell";
inline constexpr const char* kProductKey = "SOFTWARE\\Larchwell\\1095";
inline constexpr const char* kYearKey = "SOFTWARE\\Larchwell\\1095\\2022";
inline constexpr const char* kOtherProductKey = "SOFTWARE\\Larchwell\\GRANTHOLM";

// Whether the text is one of the staff access codes, compared exactly.
bool IsConfigurationAccessCode(const std::string& text);

// The tree under the root as text: "Larchwell", then each key's values and
// subkeys on lines of their own, indented by depth. Creates the root when it
// does not exist.
std::string dumpRegistryTree();

// The three deletions. Each removes a key only while it has no subkeys left,
// and passes over a step that fails.
void DeleteYearConfiguration();      // the year key
void DeleteProductConfiguration();   // the year key, then the product key
void DeleteLarchwellConfiguration(); // the product sequence twice, the other product, the root

class ConfigurationMessageBox : public lw::ui::Dialog {
public:
    ConfigurationMessageBox();
    bool OnInitDialog() override;

    QString question; // set by the caller before each run
};

class ConfigurationFileManager : public lw::ui::Dialog {
public:
    ConfigurationFileManager();
    bool OnInitDialog() override;

private:
    void ViewFileContents();
    // Asks the question; true for Yes.
    bool Confirm(const char* question);
};

class ConfigurationLogin : public lw::ui::Dialog {
public:
    ConfigurationLogin();
    bool OnInitDialog() override;

private:
    void CodeChanged();
    void CheckCode();
};

// Built at start-up and reused.
extern ConfigurationFileManager configurationFileManager;

} // namespace lw
