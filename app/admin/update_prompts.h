#pragma once
// The update prompts: the check the main window runs when it opens, the Help
// menu's Check For Updates, and the prompt that offers a patch.
//
// A patch runs only as the library hands it over: the path of an installer
// whose signature verified, started as a one-element argument list, never
// through a shell. The program then ends.

#include "platform/ui/dialog.h"

#include <functional>

namespace lw {

inline constexpr int kPatchPromptDialog = 282;
inline constexpr int kPatchHeading = 2208;
inline constexpr int kPatchText = 2209;
inline constexpr int kPatchIcon = 2296;
inline constexpr int kPatchPageLink = 2297;
inline constexpr int kPatchPrint = 1040;
inline constexpr int kPatchCopy = 2234;

// The site paths the prompts open, below the support site's address.
inline constexpr const char* kPatchPagePath = "/1095-software/downloads";
inline constexpr const char* kUpdatesPagePath = "/account/updates";

class CheckForUpdatesDialog : public lw::ui::Dialog {
public:
    CheckForUpdatesDialog();
    bool OnInitDialog() override;

    // The text of the patch offer.
    static QString PatchText();

    // 1 when the user pressed Yes in the current run, else 0.
    int result = 0;

private:
    void OnCopy();
};

// Built at start-up and reused by both checks.
extern CheckForUpdatesDialog patchPrompt;

// Runs the check without a question of its own; offers a patch or a newer
// edition when one is listed. True when the main window is to skip its
// Welcome dialog: the versions file could not be fetched from the update
// site set, or a downloaded patch was left unrun. With no update site set
// there is nothing to fetch: false.
bool CheckForUpdatesAtStart();

// The Help menu's Check For Updates, for administrators only.
bool CheckForUpdatesCommand();

// What ends the process once a patch installer has run; tests put their own
// here (null restores the default, which exits with the code).
void SetProcessEnd(std::function<void(int exitCode)> end);

} // namespace lw
