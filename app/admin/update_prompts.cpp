#include "app/admin/update_prompts.h"

#include "app/common/help_site.h"
#include "app/common/message_box.h"
#include "app/common/open_page.h"
#include "app/common/program_icons.h"
#include "app/common/text_preview.h"
#include "app/state/app_globals.h"
#include "library/interface/update_check.h"
#include "platform/system/process.h"
#include "platform/system/service_address.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

constexpr const char* kPromptCaption = "Larchwell Prompt";
constexpr const char* kPatchBoxCaption = "Larchwell 1095 E-File 2025";
constexpr const char* kMessageCaptionText = "Larchwell Message";
constexpr const char* kErrorCaption = "Larchwell Error";
constexpr const char* kUpToDateHeading = "Latest version is installed.";

const DialogTemplate kPatchPromptTemplate = {
    kPatchPromptDialog,
    kPromptCaption,
    // Wide enough for the text's own line breaks, which fall at about 85 characters.
    430,
    236,
    {
        {kPatchIcon, ControlKind::Icon, "270", 10, 10, 40, 40},
        {kPatchHeading, ControlKind::Static, "A free patch is available!", 60, 12, 360, 16},
        {kPatchText, ControlKind::Edit, "", 60, 32, 360, 150,
         style::kBorder | style::kMultiLine | style::kReadOnly | style::kVScroll},
        {kPatchPageLink, ControlKind::Link, "1095 Patch Page", 60, 188, 100, 10},
        {kPatchPrint, ControlKind::PushButton, "Print", 10, 60, 40, 14},
        {kPatchCopy, ControlKind::PushButton, "Copy", 10, 78, 40, 14},
        {lw::ui::IDOK, ControlKind::PushButton, "Yes", 314, 212, 50, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "No", 370, 212, 50, 14},
    },
    0, // no close box
};

std::function<void(int)>& ProcessEnd()
{
    static std::function<void(int)> end;
    return end;
}

void EndProcess(int code)
{
    if (ProcessEnd()) {
        ProcessEnd()(code);
        return;
    }
    // At once: no database is closed and no automatic backup is made.
    std::fflush(nullptr);
    std::_Exit(code);
}

// The support site's home page; "" when the settings name no site, and then
// no prompt offers to go there.
QString SiteAddress()
{
    return HelpSiteHost().isEmpty() ? QString() : HelpSiteUrl();
}

int ShowUpdateBox(int kind, const char* caption, const std::string& heading, const std::string& detail)
{
    SetMessageBoxText(QString::fromUtf8(caption), QString::fromStdString(heading),
                      QString::fromStdString(detail), kind, 0);
    updateMessageBox.DoModal();
    return updateMessageBox.resultCode;
}

// Offers the patch, then the new edition. True when the caller is to return
// true at once: a downloaded patch was left unrun.
bool OfferPatchAndEdition(int patchAvailable, int newEdition)
{
    if (patchAvailable == 1) {
        patchPrompt.DoModal();
        if (patchPrompt.result == 1) {
            std::string heading;
            std::string detail;
            std::string installer;
            const bool downloaded = DoAutoPatch(heading, detail, installer);
            if (!heading.empty() && !detail.empty()) {
                if (ShowUpdateBox(kMessageInformation, kPatchBoxCaption, heading, detail) == kAnswerButton1) {
                    // Only a verified installer's path comes back, and it runs
                    // as the one element of an argument list.
                    lw::system::RunProcess({installer});
                    EndProcess(0);
                    return true;
                }
                if (downloaded) {
                    return true;
                }
            }
        }
    }
    if (newEdition == 1 && SiteAddress().isEmpty()) {
        SetMessageBoxText(QString::fromUtf8(kPromptCaption),
                          QStringLiteral("A new version of 1095 is available for purchase."), QString(),
                          kMessageInformation, 0);
        messageBox.DoModal();
    } else if (newEdition == 1) {
        SetMessageBoxText(QString::fromUtf8(kPromptCaption),
                          QStringLiteral("A new version of 1095 is available for purchase."),
                          QStringLiteral("Do you want to go to ") + SiteAddress() +
                              QStringLiteral(" now to purchase the new version?"),
                          kMessageQuestion, 0);
        messageBox.DoModal();
        if (messageBox.resultCode == kAnswerButton1) {
            OpenPageOrSay(HelpSiteUrl(kUpdatesPagePath));
        }
    }
    return false;
}

} // namespace

// After the templates above, which it is built from.
CheckForUpdatesDialog patchPrompt;

CheckForUpdatesDialog::CheckForUpdatesDialog() : Dialog(kPatchPromptTemplate)
{
    InstallProgramIcons();
    OnCommand(lw::ui::IDOK, [this] {
        result = 1;
        EndDialog(lw::ui::IDOK);
    });
    OnCommand(kPatchPageLink, [] { OpenPageOrSay(HelpSiteUrl(kPatchPagePath)); });
    OnCommand(kPatchPrint, [this] { OnPrintMessage(*this, kPatchHeading, kPatchText); });
    OnCommand(kPatchCopy, [this] { OnCopy(); });
}

QString CheckForUpdatesDialog::PatchText()
{
    return QStringLiteral("A free patch is available for Larchwell 1095 for 2025.\r\n\r\nUpgrading to the "
                          "most recent version "
                          "is recommended for all users.") +
           QStringLiteral(
               "\r\n\r\nDo you want to download and install this patch now?\r\n\r\n\r\nAdditional "
               "Details:\r\n\r\n"
               "\tLarchwell 1095 will automatically download the most recent patch. The\r\ndownload may take "
               "several minutes, and you will not be able to use Larchwell\r\n1095 during this time.\r\n") +
           QStringLiteral(
               "                Once the download is complete, Larchwell 1095 will close, and the patch\r\n"
               "installer will automatically launch. You will need to follow the on screen prompts "
               "to\r\ncomplete "
               "the installation. You may be asked to enter an adiminstrator password to\r\nfinish "
               "installing.\r\n") +
           QStringLiteral(
               "                After installation is complete, Larchwell 1095 will restart and you "
               "may\r\nresume "
               "using Larchwell 1095. If Larchwell 1095 does not automatically restart\r\nafter a few "
               "seconds, just "
               "launch Larchwell 1095 as you normally would to use the\r\nmost recent version.\r\n") +
           QStringLiteral("                If you experience any difficulty downloading and installing the "
                          "latest\r\npatch, "
                          "please try again") +
           (SiteAddress().isEmpty() ? QStringLiteral(".")
                                    : QStringLiteral(", or download it directly from ") + SiteAddress() +
                                          QStringLiteral(" (link\r\nbelow)."));
}

bool CheckForUpdatesDialog::OnInitDialog()
{
    result = 0;
    SetProgramWindowIcon(*this);
    SetIcon(kPatchIcon, ProgramIcon(kIconQuestion, QSize(60, 64)));
    SetControlFont(kPatchHeading, lw::ui::MakeFont(QStringLiteral("Arial"), 13));
    SetText(kPatchText, PatchText());
    SetBackgroundColor(kPatchText, Qt::white);
    SetTextColor(kPatchPrint, kSideButtonColor);
    SetTextColor(kPatchCopy, kSideButtonColor);
    if (QWidget* link = Control(kPatchPageLink)) {
        link->setToolTip(QStringLiteral("1095 Patch Page"));
    }
    Show(kPatchPageLink, !SiteAddress().isEmpty());
    return true;
}

void CheckForUpdatesDialog::OnCopy()
{
    const bool copied =
        CopyTextToClipboard(GetText(kPatchHeading) + QStringLiteral("\r\n\r\n") + GetText(kPatchText));
    messageCaption = QString::fromUtf8(kPromptCaption);
    CSuccessfullMessage confirmation(QString::fromUtf8(kPromptCaption), this, copied);
    confirmation.DoModal();
}

bool CheckForUpdatesAtStart()
{
    // A copy with no update site has nothing to fetch, which is no failed
    // fetch: the main window goes on to its Important Information.
    if (lw::system::DeploymentService(lw::system::kUpdateSite).state == lw::system::ServiceState::NotSet) {
        return false;
    }
    std::string heading;
    std::string detail;
    int patchAvailable = 0;
    int newEdition = 0;
    const bool failed = LatestVersion(false, heading, detail, patchAvailable, newEdition, nullptr);
    if (OfferPatchAndEdition(patchAvailable, newEdition)) {
        return true;
    }
    return failed;
}

bool CheckForUpdatesCommand()
{
    // Without a site to ask, the check says so to anyone: no login would
    // change the answer, so none is asked for first.
    const bool siteUsable = lw::system::DeploymentService(lw::system::kUpdateSite).Usable();
    if (siteUsable && loginFacade.getusertype() != 0) {
        SetMessageBoxText(QString::fromUtf8(kMessageCaptionText), QStringLiteral("Restricted"),
                          QStringLiteral("Please login as an Administrator to check for updates."), 0, 0);
        messageBox.DoModal();
        return false;
    }
    std::string heading;
    std::string detail;
    int patchAvailable = 0;
    int newEdition = 0;
    const bool failed = LatestVersion(true, heading, detail, patchAvailable, newEdition, nullptr);
    if (OfferPatchAndEdition(patchAvailable, newEdition)) {
        return true;
    }
    if (!heading.empty() && !detail.empty()) {
        // Neither the latest version nor an update site that is not set up is an error.
        const bool plain = heading == kUpToDateHeading || heading == kNoUpdateSiteTitle;
        ShowUpdateBox(plain ? kMessageInformation : kMessageError,
                      plain ? kMessageCaptionText : kErrorCaption, heading, detail);
    }
    // A check that could not take place has just said so under its own
    // heading; it is never passed off as "the most recent version".
    return failed;
}

void SetProcessEnd(std::function<void(int)> end)
{
    ProcessEnd() = std::move(end);
}

} // namespace lw
