/*
 * Builds two dialogs from fixed control templates: a greeting dialog whose read-only body shows
 * either a welcome text or an important-information text, and an about box. The
 * showImportantInformation member picks the caption, heading and body when OnInitDialog runs. Each
 * text is put together with hard line breaks and passed through AsParagraphs before it goes into
 * the body box. The constructors register the button and link handlers, and the print and copy
 * handlers read the body back from the box, so they work on the joined text. Parts of both texts,
 * and the about box's site link, appear only when the help site or update site settings allow
 * them.
 */
#include "app/common/welcome_dialog.h"

#include "app/common/help_site.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/common/text_preview.h"
#include "platform/system/service_address.h"

#include <QRegularExpression>

namespace lw {

using ui::ControlKind;
using ui::DialogTemplate;
namespace style = ui::style;
using namespace welcome;

namespace {

// The body is a read-only, multi-line edit box with a border and a vertical scroll bar, so the
// long texts can be scrolled but not edited.
const DialogTemplate kWelcomeTemplate = {
    108,
    "Welcome",
    423,
    259,
    {
        {kContinue, ControlKind::PushButton, "Continue", 171, 233, 50, 14, style::kDefault},
        {kHeading, ControlKind::Static, "", 66, 9, 164, 19},
        {kProductLine, ControlKind::Static, "", 66, 28, 344, 27},
        {kBody, ControlKind::Edit, "", 22, 61, 356, 142,
         style::kMultiLine | style::kReadOnly | style::kVScroll | style::kBorder},
        {kIcon, ControlKind::Icon, "292", 19, 10, 21, 20},
        {kPrintMessage, ControlKind::PushButton, "Print Message", 21, 207, 54, 14},
        {kCopyMessage, ControlKind::PushButton, "Copy Message", 79, 207, 57, 14},
    },
};

// OnPrintMessage also uses both headings, as the texts it recognises and leaves out of the printed
// message.
constexpr const char* kWelcomeHeading = "Welcome to";
constexpr const char* kImportantHeading = "Important Information";
constexpr const char* kProductText = " Larchwell 1095 for 2025";
constexpr const char* kMakerName = "Larchwell";
constexpr const char* kIrsTccPage =
    "https://www.irs.gov/e-file-providers/air/"
    "apply-for-the-affordable-care-act-application-for-transmitter-control-code-tcc";
// The bullet is kept as a UTF-8 escape and turned into a QString with fromUtf8 where it is used.
constexpr const char* kBullet = "\u2022";
const QColor kButtonTextColour(0, 146, 224);

const DialogTemplate kAboutTemplate = {
    197,
    "About Larchwell 1095",
    221,
    172,
    {
        {ui::IDCANCEL, ControlKind::PushButton, "Close", 85, 148, 50, 14, style::kDefault},
        {ui::kNoId, ControlKind::Icon, "271", 14, 8, 193, 28},
        {ui::kNoId, ControlKind::Static, "Larchwell 1095 for 2025", 14, 44, 193, 10},
        {ui::kNoId, ControlKind::Static, "Version 25.0.1", 14, 57, 193, 10},
        {ui::kNoId, ControlKind::Static, "Database Version: 3", 14, 70, 193, 10},
        {about::kSiteLink, ControlKind::Link, "Visit the Larchwell web site", 14, 88, 193, 10},
        {ui::kNoId, ControlKind::Static,
         "Forms 1094-B, 1095-B, 1094-C and 1095-C and their IRS AIR e-filing for the tax year 2025.", 14, 108,
         193, 30},
    },
};

// The texts break their lines inside paragraphs, for a box of another width:
// the box wraps each paragraph itself, so such a break joins the words on
// either side with one blank. Paragraphs keep their empty line between them.
QString AsParagraphs(QString text)
{
    // Matches a single newline that has no newline directly before or after it, together with the
    // blanks around it. "for\nyour" becomes "for your", while the "\n\n" between paragraphs is
    // left alone. The expression is static, so it is compiled only once.
    static const QRegularExpression breakInside(QStringLiteral(" *(?<!\n)\n(?!\n) *"));
    // CRLF must become LF first. In "\r\n\r\n" each LF is flanked by a CR rather than an LF, so
    // the pattern would treat both as breaks inside a paragraph and join the paragraphs.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(breakInside, QStringLiteral(" "));
}

// The invitation to write from the support site's home page; nothing when
// this copy names no site, for there is no page to write from.
QString ContactText()
{
    const QString site = HelpSiteHost();
    if (site.isEmpty()) {
        return {};
    }
    // The paragraph ends with its own empty line, so the text after it starts a new paragraph. An
    // empty result leaves no gap.
    return QStringLiteral("Please feel free to contact us with any questions, concerns, or feedback on your "
                          "experience or send us an email from the 'Contact Us' link on the ") +
           site + QStringLiteral("\nhome page.\r\n\r\n");
}

// The promise of a patch notice, made only where this copy asks an update
// site for patches: without one the program never hears of a patch.
QString PatchNoticeText()
{
    // The leading blank and " As" continue the sentence that ends just before this text. Without
    // the update site only the paragraph break is kept, so the next paragraph still starts on its
    // own.
    if (!lw::system::DeploymentService(lw::system::kUpdateSite).Usable()) {
        return QStringLiteral("\r\n\r\n");
    }
    return QStringLiteral(
        " As\r\n soon as we have that information from them, you will be notified that a patch "
        "is available.\r\n\r\n");
}

} // namespace

WelcomeDialog::WelcomeDialog() : Dialog(kWelcomeTemplate)
{
    InstallProgramIcons();
    OnCommand(kPrintMessage, [this] { OnPrintMessage(); });
    OnCommand(kCopyMessage, [this] { OnCopyMessage(); });
}

QString WelcomeDialog::WelcomeText()
{
    // Breaks inside a paragraph are a bare "\n", and breaks between paragraphs are "\r\n\r\n".
    // AsParagraphs later turns the first kind into blanks and keeps the second.
    return QStringLiteral("Thank you for purchasing Larchwell 1095 for 2025!\r\n\r\n"
                          "You can start using Larchwell 1095 right away by setting up your own company and "
                          "processing real 1095s. This will allow you to process any number of 1095s for\n"
                          "your company.\r\n\r\n"
                          "If you're having trouble getting started, or trouble navigating some of Larchwell "
                          "1095's more advanced features, be sure to check out the 'Help' menu for helpful\n"
                          "links and downloads such as the Quick Start Guide and 1095 Manual.\r\n\r\n"
                          "'Help' menu will help you to explore 1095's wide range of features.\r\n\r\n") +
           ContactText() +
           QStringLiteral(
               "We hope you enjoy your experience with Larchwell 1095, and don't forget to check out "
               "the other great software and services from ") +
           QString::fromUtf8(kMakerName) + QLatin1Char('.');
}

QString WelcomeDialog::ImportantInformationText()
{
    // Some breaks inside paragraphs here are "\r\n" followed by a blank. Once AsParagraphs turns
    // them into "\n ", they too join their words with a single blank.
    return QStringLiteral(
               "Thank you for purchasing Larchwell 1095 for 2025!\r\n\r\n"
               "As of this date, we are waiting for some of the updated forms for the 2025 tax year "
               "from the IRS.") +
           PatchNoticeText() +
           QStringLiteral(
               "In the meantime, you can get your Employer and Employee information setup so you will "
               "be ready to go\r\n as soon as the new forms are available.\r\n\r\n"
               "If you will be filing electronically, please read the information below.\r\n\r\n"
               "Requirements for filing with AIR (IRS)\r\n\r\n"
               "If you wish to file your 1095s electronically, you will need to register at least 45 "
               "days before the due\r\n date of the returns.\r\n\r\n") +
           QString::fromUtf8(kBullet) +
           QStringLiteral(
               " Copy & paste the link below to get access to the information on how to Register and "
               "obtain a Transmitter Control Code (TCC).\r\n\r\n") +
           QString::fromUtf8(kIrsTccPage) + QStringLiteral(" \r\n\r\n") + QString::fromUtf8(kBullet) +
           QStringLiteral(
               " You will also need an AIR (ACA System) account - once you have received your TCC # "
               "from the IRS, \r\n you can create your AIR system account.");
}

bool WelcomeDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    // Only the important-information mode changes the window caption; the welcome mode keeps the
    // caption from the template.
    if (showImportantInformation) {
        SetCaption(QString::fromUtf8(kImportantHeading));
        SetText(kHeading, QString::fromUtf8(kImportantHeading));
    } else {
        SetText(kHeading, QString::fromUtf8(kWelcomeHeading));
    }
    SetText(kProductLine, QString::fromUtf8(kProductText));
    SetControlFont(kHeading, ui::MakeFont(QStringLiteral("Arial"), 18));
    SetControlFont(kProductLine, ui::MakeFont(QStringLiteral("Arial"), 25));
    SetIcon(kIcon, ProgramIcon(kIconTick, QSize(60, 64)));
    SetTextColor(kPrintMessage, kButtonTextColour);
    SetTextColor(kCopyMessage, kButtonTextColour);
    SetBackgroundColor(kBody, Qt::white);
    // The body holds the chosen text only after AsParagraphs has run, so Body later returns the
    // joined paragraphs, not the raw text.
    SetText(kBody, AsParagraphs(showImportantInformation ? ImportantInformationText() : WelcomeText()));
    return true;
}

QString WelcomeDialog::Body() const
{
    // Reads the box instead of rebuilding the text, so printing and copying give exactly what is
    // shown.
    return GetText(kBody);
}

// The preview (and the clipboard) get the text after two empty lines; the
// printed message has no title, since both headings are left out.
void WelcomeDialog::OnPrintMessage()
{
    const QString heading = GetText(kHeading);
    const QString body = Body();
    // When the heading box holds either fixed heading, messageHeading is set empty; any other
    // heading text would be kept.
    messageHeading = heading == QLatin1String(kWelcomeHeading) || heading == QLatin1String(kImportantHeading)
                         ? QString()
                         : heading;
    messageDetail = body;
    const QString preview = QStringLiteral("\r\n\r\n") + body;
    CopyTextToClipboard(preview);
    // The preview runs modally with this dialog as its parent, so the calling dialog waits until
    // the preview closes.
    CPrintPreviewDlg dialog(preview, this);
    dialog.DoModal();
}

void WelcomeDialog::OnCopyMessage()
{
    // Whether the copy succeeded is passed on, so the confirmation is built for either outcome and
    // titled with the current heading.
    const bool copied = CopyTextToClipboard(Body());
    CSuccessfullMessage confirmation(GetText(kHeading), this, copied);
    confirmation.DoModal();
}

AboutLarchwellDialog::AboutLarchwellDialog() : Dialog(kAboutTemplate)
{
    InstallProgramIcons();
    // The link opens the help site's URL. Whether the link is visible is decided later, in
    // OnInitDialog.
    OnCommand(about::kSiteLink, [] { OpenHelpPage(HelpSiteUrl()); });
}

bool AboutLarchwellDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    // Without a site in the settings there is nothing to visit.
    Show(about::kSiteLink, !HelpSiteHost().isEmpty());
    return true;
}

} // namespace lw
