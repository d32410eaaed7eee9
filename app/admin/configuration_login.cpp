/*
 * Defines the maintenance login, the configuration manager it opens, and the yes/no question the
 * manager asks, together with the helpers that read and prune the settings tree.
 * ConfigurationLogin compares the typed code with up to four stored codes. On a match it ends
 * itself and runs the shared configurationFileManager modally. Each delete button first asks
 * through a new ConfigurationMessageBox, and only a Yes calls the matching deletion. View turns
 * the tree into text and shows it in the shared message box.
 */
#include "app/admin/configuration_login.h"

#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "platform/system/settings.h"

#include <array>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

// Used as the caption of all three dialogs and of the view's message box.
constexpr const char* kCaption = "Configuration File Manager";
constexpr const char* kSecretsKey = "Secrets";
// Each name is read under kSecretsKey. A slot that is missing or empty never matches, so an empty
// edit cannot log in even when a slot is unset.
constexpr std::array<const char*, 4> kAccessCodeNames = {"MaintenanceCode1", "MaintenanceCode2",
                                                         "MaintenanceCode3", "MaintenanceCode4"};

// The edit masks what is typed. OK starts disabled and is enabled by the first change to the edit.
const DialogTemplate kLoginTemplate = {
    kConfigurationLoginDialog,
    kCaption,
    186,
    70,
    {
        {lw::ui::kNoId, ControlKind::Static, "Password (Larchwell Staff Only)", 12, 10, 162, 9},
        {kConfigurationCode, ControlKind::Edit, "", 12, 22, 162, 13, style::kBorder | style::kPassword},
        {lw::ui::IDOK, ControlKind::PushButton, "OK", 70, 46, 50, 14, style::kDefault | style::kDisabled},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 124, 46, 50, 14},
    },
};

const DialogTemplate kManagerTemplate = {
    kConfigurationManagerDialog,
    kCaption,
    230,
    190,
    {
        {kViewConfiguration, ControlKind::PushButton, "View File Contents", 12, 10, 206, 16, style::kDefault},
        {kDeleteLarchwellConfiguration, ControlKind::PushButton, "Delete Larchwell Configuration Information",
         12, 32, 206, 16},
        {kDeleteProductConfiguration, ControlKind::PushButton, "Delete 1095 Configuration Information", 12,
         54, 206, 16},
        {kDeletePreferences, ControlKind::PushButton, "Delete 1095 Preferences", 12, 76, 206, 16},
        {kDeleteYearConfiguration, ControlKind::PushButton, "Delete 1095 Configuration Directory Location",
         12, 98, 206, 16},
        {kIgnorePriorYearSetup, ControlKind::CheckBox, "Ignore prior year configuration during setup.", 12,
         122, 206, 12},
        {kPurgeWindowPlacement, ControlKind::CheckBox, "Purge window placement and size preferences.", 12,
         138, 206, 12},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Close", 168, 166, 50, 14},
    },
};

// No is both the default button and the focused one, so Enter without a choice answers No.
// OnInitDialog replaces the icon named here.
const DialogTemplate kQuestionTemplate = {
    kConfigurationQuestionDialog,
    kCaption,
    260,
    90,
    {
        {kConfigurationQuestionIcon, ControlKind::Icon, "260", 10, 12, 43, 37},
        {kConfigurationQuestionText, ControlKind::Static, "", 60, 12, 190, 44},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "No", 200, 68, 50, 14, style::kDefault},
        {lw::ui::IDOK, ControlKind::PushButton, "Yes", 144, 68, 50, 14},
    },
    lw::ui::window_style::kSysMenu,
};

// The path is appended unchanged, so an empty path gives the root itself. Sub-paths must begin
// with a backslash, as DumpKey builds them.
std::string Key(const std::string& path)
{
    return std::string(kLarchwellRootKey) + path;
}

// Walks the tree depth first: a key's values come before its subkeys, and each subkey header is
// followed at once by that subkey's contents, one tab deeper. Example: a root with value A and
// subkey B holding value C gives "\r\n\tA", then "\r\n\t[B]", then "\r\n\t\tC".
void DumpKey(const std::string& path, int depth, std::string& text)
{
    const std::string key = Key(path);
    // As the registry's open-or-create: viewing a missing root creates it.
    if (!lw::settings::KeyExists(key)) {
        lw::settings::CreateKey(key);
    }
    const std::string tabs(static_cast<std::size_t>(depth), '\t');
    for (const std::string& name : lw::settings::ValueNames(key)) {
        text += "\r\n" + tabs + name;
        // A value that cannot be read still lists its name, only without the " = " part.
        if (const auto value = lw::settings::Value(key, name)) {
            text += " = " + *value;
        }
    }
    for (const std::string& sub : lw::settings::SubKeys(key)) {
        text += "\r\n" + tabs + "[" + sub + "]";
        DumpKey(path + "\\" + sub, depth + 1, text);
    }
}

} // namespace

// After the templates above, which it is built from.
ConfigurationFileManager configurationFileManager;

// Checks the slots in order and stops at the first exact match.
bool IsConfigurationAccessCode(const std::string& text)
{
    for (const char* name : kAccessCodeNames) {
        const auto code = lw::settings::Value(kSecretsKey, name);
        if (code && !code->empty() && *code == text) {
            return true;
        }
    }
    return false;
}

std::string dumpRegistryTree()
{
    // The heading line. Every entry after it begins with CR LF, so the text never ends with a line
    // break.
    std::string text = "Larchwell";
    DumpKey(std::string(), 1, text);
    return text;
}

void DeleteYearConfiguration()
{
    // The year key is touched only while its parent exists. Whether DeleteEmptyKey succeeds is not
    // checked.
    if (lw::settings::KeyExists(kProductKey) && lw::settings::KeyExists(kYearKey)) {
        lw::settings::DeleteEmptyKey(kYearKey);
    }
}

void DeleteProductConfiguration()
{
    DeleteYearConfiguration();
    // The year key goes first, so the product key can be empty by the time it is deleted.
    lw::settings::DeleteEmptyKey(kProductKey);
}

void DeleteLarchwellConfiguration()
{
    // Without the root there is nothing below it, so every deletion is skipped.
    if (!lw::settings::KeyExists(kLarchwellRootKey)) {
        return;
    }
    DeleteProductConfiguration();
    DeleteProductConfiguration();
    // The root goes last, after the children that could keep it from being empty.
    lw::settings::DeleteEmptyKey(kOtherProductKey);
    lw::settings::DeleteEmptyKey(kLarchwellRootKey);
}

// --- the question ---------------------------------------------------------------

ConfigurationMessageBox::ConfigurationMessageBox() : Dialog(kQuestionTemplate)
{
    // Each dialog installs the program icons before it is shown, so SetProgramWindowIcon has them
    // in OnInitDialog.
    InstallProgramIcons();
}

bool ConfigurationMessageBox::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    SetIcon(kConfigurationQuestionIcon, ProgramIcon(kIconInformation, QSize(64, 60)));
    SetControlFont(kConfigurationQuestionText, lw::ui::MakeFont(QStringLiteral("MS Shell Dlg 2"), 12));
    SetText(kConfigurationQuestionText, question);
    // The text control grows to fit the question set just before, so long questions are not cut
    // off.
    GrowToText(kConfigurationQuestionText);
    SetDefaultButton(lw::ui::IDCANCEL);
    SetFocus(lw::ui::IDCANCEL);
    // Returns false, unlike the other two dialogs, after setting the focus itself.
    return false;
}

// --- the file manager -----------------------------------------------------------

ConfigurationFileManager::ConfigurationFileManager() : Dialog(kManagerTemplate)
{
    InstallProgramIcons();
    OnCommand(kViewConfiguration, [this] { ViewFileContents(); });
    OnCommand(kDeleteLarchwellConfiguration, [this] {
        if (Confirm("Delete All Larchwell Configuration Information?")) {
            DeleteLarchwellConfiguration();
        }
    });
    OnCommand(kDeleteProductConfiguration, [this] {
        if (Confirm("Delete All 1095 Configuration Information?")) {
            DeleteProductConfiguration();
        }
    });
    // The program keeps no preferences in the tree, so a Yes here has
    // nothing to remove.
    OnCommand(kDeletePreferences, [this] { Confirm("Delete 1095 Application Preferences?"); });
    OnCommand(kDeleteYearConfiguration, [this] {
        if (Confirm("Delete 1095 Configuration Directory Location?")) {
            DeleteYearConfiguration();
        }
    });
    // Close ends the dialog with its own template id as the result. The global instance is run
    // again by the next successful login.
    OnCommand(lw::ui::IDCANCEL, [this] { EndDialog(kConfigurationManagerDialog); });
}

bool ConfigurationFileManager::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    return true;
}

void ConfigurationFileManager::ViewFileContents()
{
    SetMessageBoxText(QString::fromUtf8(kCaption), QStringLiteral("Larchwell Configuration File"),
                      QString::fromStdString(dumpRegistryTree()), kMessageInformation, 0);
    // The shared box's texts are set just before each run, so every view shows the tree as it is
    // now.
    messageBox.DoModal();
}

bool ConfigurationFileManager::Confirm(const char* text)
{
    // A new box is made for each question, so nothing from an earlier answer carries over. Only
    // OK, the Yes button, counts as a confirmation; any other way of closing counts as No.
    ConfigurationMessageBox box;
    box.question = QString::fromUtf8(text);
    return box.DoModal() == lw::ui::IDOK;
}

// --- the login --------------------------------------------------------------------

ConfigurationLogin::ConfigurationLogin() : Dialog(kLoginTemplate)
{
    InstallProgramIcons();
    OnChange(kConfigurationCode, [this] { CodeChanged(); });
    OnCommand(lw::ui::IDOK, [this] { CheckCode(); });
}

bool ConfigurationLogin::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    LimitText(kConfigurationCode, 20);
    // OK stays disabled until the first change to the edit.
    Enable(lw::ui::IDOK, false);
    return true;
}

void ConfigurationLogin::CodeChanged()
{
    Enable(lw::ui::IDOK, true);
}

void ConfigurationLogin::CheckCode()
{
    // On a match the login ends first and the manager then runs modally from here, so CheckCode
    // returns only after the manager closes.
    if (IsConfigurationAccessCode(GetText(kConfigurationCode).toStdString())) {
        EndDialog(kConfigurationLoginDialog);
        configurationFileManager.DoModal();
        return;
    }
    // No message: the edit empties and the user may try again.
    SetText(kConfigurationCode, QString());
    // Disabled after the clear, so OK stays off until the user types again.
    Enable(lw::ui::IDOK, false);
}

} // namespace lw
