/*
 * Builds the three small dialogs of an e-file from fixed templates: a How to E-File window whose
 * step links open pages of the IRS site, an information window that shows the offer-coverage
 * warning with Continue Anyway and Cancel, and a prompt for the employer name of a test file. The
 * step table drives the How-to layout, its link handlers and EFileStepLinks alike. The test-file
 * prompt starts from efileEmployerName and writes testFileEmployerName only after the typed name
 * passes the business-name checks.
 */
#include "app/output/efile_small_dialogs.h"

#include "app/common/error_dialog.h"
#include "app/common/name_characters.h"
#include "app/common/open_page.h"
#include "app/common/program_icons.h"
#include "app/common/typing_limits.h"
#include "app/state/app_globals.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

// The site every step path is relative to; IrsPageUrl puts it before each path.
constexpr const char* kIrsSite = "https://www.irs.gov";

// The IRS takes the application for a TCC online now, in place of the paper
// form it once asked for; its page says how, and that approval takes weeks.
// The application is signed in e-Services, so the account comes first.
const EFileStepLink kStepLinks[] = {
    {1095, "Create ACA System Account", "/e-services"},
    {1094, "Apply for a TCC online (ACA Application for TCC)",
     "/e-file-providers/air/apply-for-the-affordable-care-act-application-for-transmitter-control-code-tcc"},
    {1096, "Login to your ACA Account", "/e-services"},
    {1097, "Send a Test File!", "/e-file-providers/air/affordable-care-act-information-return-air-program"},
};

// Rows are laid out from the step table: a number label and a link per step, each row 16 units
// below the last, from 28. With the four steps y ends at 92, Close sits at 98 and the height is 92
// + 6 + 14 + 8 = 120.
DialogTemplate HowToTemplate()
{
    // The height of 0 is a placeholder, set once the rows are counted.
    DialogTemplate t{kHowToEFileDialogId, "How to E-File", 300, 0, {}};
    t.controls.push_back(
        {lw::ui::kNoId, ControlKind::Static, "Follow these simple steps for E-Filing", 12, 10, 276, 10});
    static const char* const kNumbers[] = {"1)", "2)", "3)", "4)"};
    int y = 28;
    for (std::size_t i = 0; i < std::size(kStepLinks); ++i) {
        t.controls.push_back({lw::ui::kNoId, ControlKind::Static, kNumbers[i], 16, y, 12, 10});
        t.controls.push_back({kStepLinks[i].id, ControlKind::Link, kStepLinks[i].text, 30, y, 262, 10});
        y += 16;
    }
    t.controls.push_back({lw::ui::IDCANCEL, ControlKind::PushButton, "Close", 125, y + 6, 50, 14});
    t.height = y + 6 + 14 + 8;
    return t;
}

// The warning goes into a list box that takes no selection; Continue Anyway is the default button
// and the height is fixed.
const DialogTemplate kImportantTemplate = {
    kImportantEFileInfoId,
    "Information",
    280,
    86,
    {
        {kImportantEFileInfoList, ControlKind::ListBox, "", 10, 10, 260, 42,
         style::kBorder | style::kNoSelection},
        {lw::ui::IDOK, ControlKind::PushButton, "Continue Anyway", 70, 62, 70, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 150, 62, 60, 14},
    },
};

// The prompt's text and colour are set when the dialog opens, not here.
const DialogTemplate kTestFileTemplate = {
    kTransmitterTestFileId,
    "Test File",
    230,
    76,
    {
        {kTestFilePrompt, ControlKind::Static, "", 10, 10, 210, 10},
        {lw::ui::kNoId, ControlKind::Static, "Employer's Name", 10, 30, 62, 8},
        {kTestFileEmployerName, ControlKind::Edit, "", 74, 28, 146, 12, style::kBorder},
        {kTestFileOk, ControlKind::PushButton, "OK", 90, 52, 50, 14, style::kDefault},
    },
    0, // no close box
};

} // namespace

std::span<const EFileStepLink> EFileStepLinks()
{
    return kStepLinks;
}

// Nothing is inserted between the two, so each step path starts with "/".
QString IrsPageUrl(const char* path)
{
    return QString::fromUtf8(kIrsSite) + QString::fromUtf8(path);
}

// --- HowtoEFile -------------------------------------------------------------------

HowtoEFile::HowtoEFile(lw::ui::Dialog* owner) : Dialog(HowToTemplate(), owner)
{
    InstallProgramIcons();
    for (const EFileStepLink& link : kStepLinks) {
        // Each link id gets its own handler, which holds the step's path and builds the full page
        // address when clicked.
        OnCommand(link.id, [path = link.path] { OpenPageOrSay(IrsPageUrl(path)); });
    }
}

bool HowtoEFile::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    return true;
}

// --- importantefileinfo -------------------------------------------------------------

importantefileinfo::importantefileinfo(lw::ui::Dialog* owner) : Dialog(kImportantTemplate, owner)
{
    InstallProgramIcons();
}

bool importantefileinfo::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    // The list holds a single line, the warning from the header.
    AddString(kImportantEFileInfoList, QString::fromUtf8(kOfferCodeWarning));
    return true;
}

void importantefileinfo::OnOK()
{
    // Both buttons end the dialog with the same id, so `result` is what tells Continue Anyway from
    // Cancel.
    result = 1;
    EndDialog(kImportantEFileInfoId);
}

void importantefileinfo::OnCancel()
{
    // Cancel, Escape and the close box all leave 0.
    result = 0;
    EndDialog(kImportantEFileInfoId);
}

// --- TransmitterTestFile --------------------------------------------------------------

TransmitterTestFile::TransmitterTestFile(lw::ui::Dialog* owner) : Dialog(kTestFileTemplate, owner)
{
    InstallProgramIcons();
    OnChange(kTestFileEmployerName, [this] { OnNameChange(); });
    OnCommand(kTestFileOk, [this] { OnOKButton(); });
}

bool TransmitterTestFile::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    // The employer's stored name is offered as it is filed, which may be
    // longer than 30 characters; the box takes a correction of it whole.
    LimitToFiledBusinessName(*this, kTestFileEmployerName, efileEmployerName);
    // The name box is set in a fixed-pitch face.
    SetControlFont(kTestFileEmployerName, lw::ui::MakeFont(QStringLiteral("Courier New"), 8));
    SetText(kTestFilePrompt, QStringLiteral("Please enter the Employer's Name for the test file."));
    SetTextColor(kTestFilePrompt, QColor(255, 0, 0));
    // OK starts disabled; OnNameChange enables it whenever the box holds any text.
    Enable(kTestFileOk, false);
    SetText(kTestFileEmployerName, efileEmployerName);
    return true;
}

void TransmitterTestFile::OnNameChange()
{
    Enable(kTestFileOk, !GetText(kTestFileEmployerName).isEmpty());
}

void TransmitterTestFile::OnOKButton()
{
    // The name is filed as the employer's: the filing's rule judges it as it
    // judges every business name, before anything is written.
    const QString name = GetText(kTestFileEmployerName);
    const QString field = QStringLiteral("Employer's Name: ");
    // A name the filing cannot take is refused outright: the error dialog shows it, focus returns
    // to the box and nothing is stored.
    if (const QString fault = FiledBusinessNameNote(name); !fault.isEmpty()) {
        setMessage(nullptr, QStringLiteral("Test File"), field + fault, 0);
        errorDialog.DoModal();
        SetFocus(kTestFileEmployerName);
        return;
    }
    // A name the filing would write differently is listed as a one-line validation message; only
    // Continue Anyway (result 1) goes on, anything else returns to the box.
    if (const QString filedAs = TypedBusinessNameNote(name); !filedAs.isEmpty()) {
        validationMessages = {field + filedAs};
        FormErrorDialog list;
        list.DoModal();
        if (list.GetResult() != 1) {
            SetFocus(kTestFileEmployerName);
            return;
        }
    }
    // The name is stored only here, after both checks, so Escape leaves the previous name in
    // place.
    testFileEmployerName = name;
    EndDialog(kTransmitterTestFileId);
}

} // namespace lw
