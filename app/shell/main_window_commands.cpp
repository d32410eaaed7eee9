// The main window's menu commands that lead into the other parts of the
// program: the imports, the e-file run, the conversions, printing and user
// administration (the database commands are in main_window_database.cpp).
// Each checks what it needs, runs its dialog on its own stack and brings the
// window's lists and enable states up to date afterwards.
#include "app/shell/main_window_commands.h"

#include "app/admin/user_accounts.h"
#include "app/common/blank_characters.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/employers/employer_conversion.h"
#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/output/efile_dialog.h"
#include "app/output/efile_judgement.h"
#include "app/output/efile_small_dialogs.h"
#include "app/output/output_device.h"
#include "app/output/print_dialog.h"
#include "app/output/prt_form.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"

#include <algorithm>

namespace lw {

using namespace main_window;
namespace cmd = command;

namespace {

// Report kinds of the printed forms.
constexpr int kReportForm1094B = 0;
constexpr int kReportForms1095B = 1;
constexpr int kReportForm1094C = 2;
constexpr int kReportForms1095C = 3;

// --- completeness: what an e-file cannot do without ------------------------------

template <class Record> using TextField = std::string (Record::*)() const;

// The texts a record must hold besides a chosen state; `oneOf`, when listed,
// needs at least one of its texts.
template <class Record> struct CompletenessRule {
    std::vector<TextField<Record>> required;
    std::vector<TextField<Record>> oneOf;
};

const CompletenessRule<CompanyGENInfo> kFilerRule{{&CompanyGENInfo::getName, &CompanyGENInfo::getTaxID1,
                                                   &CompanyGENInfo::getContact, &CompanyGENInfo::getContact1,
                                                   &CompanyGENInfo::getAddress, &CompanyGENInfo::getCity,
                                                   &CompanyGENInfo::getZip},
                                                  {}};
const CompletenessRule<CompanyALEInfo> kAleEmployerRule{
    {&CompanyALEInfo::getName, &CompanyALEInfo::getEIN, &CompanyALEInfo::getContact,
     &CompanyALEInfo::getContact1, &CompanyALEInfo::getStreet, &CompanyALEInfo::getCity,
     &CompanyALEInfo::getZip},
    {}};
// A Form 1095-B recipient may be known by a date of birth in place of a number.
const CompletenessRule<RecipientGENInfo> kRecipientRule{
    {&RecipientGENInfo::getName, &RecipientGENInfo::getLName, &RecipientGENInfo::getStreet,
     &RecipientGENInfo::getCity, &RecipientGENInfo::getZip},
    {&RecipientGENInfo::getEIN, &RecipientGENInfo::getDOB}};
const CompletenessRule<RecipientALEInfo> kAleEmployeeRule{
    {&RecipientALEInfo::getName, &RecipientALEInfo::getLName, &RecipientALEInfo::getEIN,
     &RecipientALEInfo::getStreet, &RecipientALEInfo::getCity, &RecipientALEInfo::getZip},
    {}};

template <class Record> bool IsComplete(const Record& record, const CompletenessRule<Record>& rule)
{
    const auto set = [&record](TextField<Record> field) { return !(record.*field)().empty(); };
    const std::string state = record.getState();
    return std::all_of(rule.required.begin(), rule.required.end(), set) &&
           (rule.oneOf.empty() || std::any_of(rule.oneOf.begin(), rule.oneOf.end(), set)) && !state.empty() &&
           state != "None";
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A name as a message quotes it: a character that shows nothing, or that the
// filing cannot hold, named by its code (lw::ShownText).
QString Shown(const std::string& text)
{
    return QString::fromStdString(lw::ShownText(text));
}

// --- what one command collects of the employer and the selected employees --------

struct Findings {
    bool employerErrors = false;
    bool employeeErrors = false;
    bool employerIncomplete = false;
    std::vector<QString> incomplete; // one text per incomplete record, employer first
    std::size_t checked = 0;         // highlighted employees checked, in list order
    std::vector<int> deleted;        // keys of highlighted employees no longer stored
    bool namesFiledAs = false;       // the list shows names filed without a "?"
    bool gaps = false;               // the list shows what the e-file's writers would stop on
};

template <class Employer> void CheckEmployer(const Employer& employer, Findings& found)
{
    if (!employer.getValidated()) {
        validationMessages.push_back(QString::fromUtf8(kEmployerWithErrors));
        validationMessages.push_back(EmployerErrorLine(employer.getName()));
        found.employerErrors = true;
    }
}

// What the e-file's own writers found: the gaps they would stop on, and the
// business names they write without a "?" ending a word. Listed before
// anything is filed, so that the clerk sees them once, whichever door stored
// them.
void ShowJudgement(const lw::air::Judgement& judged, Findings& found)
{
    const lw::irs::GapList gaps = lw::air::GapsBeforeEFileDialog(judged.gaps);
    found.gaps = !gaps.Empty();
    lw::air::AddGapSection(gaps);
    if (!judged.filedAs.empty()) {
        validationMessages.push_back(QString::fromUtf8(kNamesFiledAsHeading));
        for (const QString& line : judged.filedAs) {
            validationMessages.push_back(QStringLiteral("    ") + line);
        }
        found.namesFiledAs = true;
    }
}

template <class Employee> void CheckEmployee(const Employee& employee, LineUse use, Findings& found)
{
    if (!employee.getValidated()) {
        if (!found.employeeErrors) {
            validationMessages.push_back(QString::fromUtf8(kEmployeeWithErrors));
        }
        validationMessages.push_back(
            EmployeeErrorLine(use, employee.getLName(), employee.getName(), employee.getMName()));
        found.employeeErrors = true;
    }
}

// An employee an e-file would file: its error mark, and a text when it lacks
// what the e-file needs.
template <class Employee>
void CheckForEFile(const Employee& employee, const CompletenessRule<Employee>& rule, Findings& found)
{
    const std::size_t position = found.checked++;
    // Another user deleted the employee after the list was filled: no record
    // was read under its key, which is no employee with errors or gaps.
    if (employee.getPK() < 0 && position < selectedRecipientKeys.size()) {
        found.deleted.push_back(selectedRecipientKeys[position]);
        return;
    }
    CheckEmployee(employee, LineUse::EFile, found);
    if (!IsComplete(employee, rule)) {
        found.incomplete.push_back(
            IncompleteEmployeeText(employee.getLName(), employee.getName(), employee.getMName()));
    }
}

// Calls `check` with each highlighted employee as stored, top row first: one
// statement reads them all rather than one read each. Only the columns the
// command's checks look at are read (`fields`), into one record written
// over: a record of every field built for each of thousands of highlighted
// employees cost several times the read itself.
template <class Facade, class Check> void CheckHighlighted(Facade& facade, CheckedFields fields, Check check)
{
    facade.RecipientChecksInListOrder(selectedRecipientKeys, fields, check);
}

// Runs the error list when there is one; true to go on.
bool PassErrorList(const Findings& found)
{
    const bool errors = found.employerErrors || found.employeeErrors || found.gaps;
    if (!(errors || found.namesFiledAs) || validationMessages.empty()) {
        return true;
    }
    FormErrorDialog errorList;
    if (!errors) {
        errorList.ShowAsNamesFiledNote();
    }
    // Nothing goes on while a writer would stop the e-file.
    if (found.gaps) {
        errorList.RefuseContinue();
    }
    errorList.DoModal();
    return errorList.GetResult() == 1;
}

// The transmittal counts the highlighted employees only, as the e-file
// does; when that is not all of the employer's, the clerk is told the number
// it will print before anything is printed.
void SayTransmittalCount(bool ale)
{
    const TransmittalCount count = FormsOnTransmittal(ale);
    if (count.counted >= count.total) {
        return;
    }
    SetMessageBoxText(QString::fromUtf8(kWindowCaption), QString::fromUtf8(kEFileWarningHeading),
                      TransmittalCountText(ale, count.counted, count.total), kMessageInformation, 0);
    messageBox.DoModal();
}

// The e-file holds the highlighted employees only: the clerk is warned when
// that leaves out some of the employer's employees, and only then.
bool EFileLeavesEmployeesOut(bool ale)
{
    return static_cast<int>(selectedRecipientKeys.size()) < FormsOnTransmittal(ale).total;
}

// A command whose reads gave up on a file another program holds: nothing of
// what it read is shown (a failed read is no record with errors), and the
// clerk is told why. True when it was so.
bool StoppedByHeldFile(const HeldFileWatch& watch, const char* what)
{
    if (!watch.Held()) {
        return false;
    }
    validationMessages.clear();
    SayFileHeld(QString::fromUtf8(kWindowCaption), QString::fromUtf8(what));
    return true;
}

constexpr const char* kNotPrinted = "The forms were not printed.";

// Highlighted employees that another user deleted after the list was filled
// are named as the list showed them, as the print names them, and the list
// is filled again without them; the e-file goes on with the rest. False when
// none of the highlighted is left to file.
bool LeaveOutDeleted(CLarchwell1095Dlg& window, const Findings& found)
{
    if (found.deleted.empty()) {
        return true;
    }
    // The list publishes the highlighted entries of the family it shows (1: Forms 1095-C).
    const ListedNames listed(employeeFamily == 1 ? selectedALEEmployees.Entries()
                                                 : selectedGENEmployees.Entries());
    const bool noneLeft = found.deleted.size() >= selectedRecipientKeys.size();
    SetMessageBoxText(QString::fromUtf8(kWindowCaption), QString::fromUtf8(kDeletedBeforeEFileHeading),
                      NamesParagraph(kDeletedBeforeEFile, listed.NamesOf(found.deleted),
                                     noneLeft ? kNoneLeftToEFile : nullptr),
                      kMessageInformation, 0);
    messageBox.DoModal();
    window.FillEmployeeList();
    window.ReselectEmployees();
    window.UpdateEmployeeButtons(window.GetSelCount(kEmployeeList));
    return !noneLeft;
}

void PrintReport(int kind)
{
    PrintDialog notice;
    notice.DoModal();
    currentReportKind = kind;
    createOutputDevice(kDevicePrinter);
}

} // namespace

// --- texts ----------------------------------------------------------------------------

QString EmployerErrorLine(const std::string& name)
{
    return QStringLiteral("    ") + Shown(name);
}

QString EmployeeErrorLine(LineUse use, const std::string& last, const std::string& first,
                          const std::string& middle)
{
    return QStringLiteral("    ") + Shown(last) + QString::fromLatin1(use == LineUse::EFile ? "," : ", ") +
           Shown(first) + QStringLiteral(" ") + Shown(middle);
}

QString TransmittalCountText(bool ale, int counted, int total)
{
    return QStringLiteral("Only highlighted Employees are counted on the transmittal: Form %1 line %2 will "
                          "read %3, although this Employer has %4 Forms %5.\r\nTo count them all, highlight "
                          "all Employees before you print.")
        .arg(QLatin1String(ale ? "1094-C" : "1094-B"), QLatin1String(ale ? "18" : "9"))
        .arg(counted)
        .arg(total)
        .arg(QLatin1String(ale ? "1095-C" : "1095-B"));
}

QString IncompleteEmployerText(const std::string& name)
{
    return QStringLiteral("'") + Shown(name) + QString::fromUtf8(kIncompleteEnd);
}

QString IncompleteEmployeeText(const std::string& last, const std::string& first, const std::string& middle)
{
    QString text = QStringLiteral("'") + Shown(last) + QStringLiteral(",") + Shown(first);
    if (!middle.empty()) {
        text += QStringLiteral(" ") + Shown(middle);
    }
    return text + QString::fromUtf8(kIncompleteEnd) + QStringLiteral("\r\n");
}

namespace {

// The lists refilled and reselected, the buttons following the selections.
void FullRefresh(CLarchwell1095Dlg& window)
{
    window.FillEmployerList();
    window.ReselectEmployer();
    window.UpdateEmployerButtons(window.GetCurSel(kEmployerList));
    window.FillEmployeeList();
    window.ReselectEmployees();
    window.UpdateEmployeeButtons(window.GetSelCount(kEmployeeList));
}

} // namespace

void CLarchwell1095Dlg::OnEFile()
{
    // The judgement's file serves this command's e-file only.
    struct Forget {
        ~Forget() { lw::air::ForgetJudgement(); }
    } const forget;
    validationMessages.clear();
    Findings found;
    const int row = GetCurSel(kFormType);
    const HeldFileWatch held(QStringLiteral("Create E-File"));
    const auto stopped = [&held] { return StoppedByHeldFile(held, "The e-file was not created."); };
    if (row == 0) {
        const CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(currentCompanyPK);
        efileEmployerName = Text(filer.getName());
        CheckEmployer(filer, found);
        if (!IsComplete(filer, kFilerRule)) {
            found.employerIncomplete = true;
            found.incomplete.push_back(IncompleteEmployerText(filer.getName()));
        }
        // The e-file's own writers judge what it would file, and give each
        // highlighted employee to the checks of this command as they read it.
        const lw::air::Judgement judged = lw::air::JudgeEFileB(
            [&found](const RecipientGENInfo& r) { CheckForEFile(r, kRecipientRule, found); });
        if (judged.cancelled) {
            validationMessages.clear();
            return;
        }
        ShowJudgement(judged, found);
    } else if (row == 1) {
        const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(currentCompanyPK);
        efileEmployerName = Text(employer.getName());
        CheckEmployer(employer, found);
        if (!IsComplete(employer, kAleEmployerRule)) {
            found.employerIncomplete = true;
            found.incomplete.push_back(IncompleteEmployerText(employer.getName()));
        }
        const lw::air::Judgement judged = lw::air::JudgeEFileC(
            [&found](const RecipientALEInfo& e) { CheckForEFile(e, kAleEmployeeRule, found); });
        if (judged.cancelled) {
            validationMessages.clear();
            return;
        }
        ShowJudgement(judged, found);
        if (stopped()) {
            return;
        }
        importantefileinfo information;
        information.DoModal();
        if (information.result != 1) {
            return;
        }
    }
    if (stopped()) {
        return;
    }
    if (row == 0 || row == 1) {
        if (!LeaveOutDeleted(*this, found) || !PassErrorList(found)) {
            return;
        }
        if (!found.incomplete.empty()) {
            QString detail;
            for (const QString& text : found.incomplete) {
                detail += text.endsWith(QStringLiteral("\r\n")) ? text : text + QStringLiteral("\r\n");
            }
            SetMessageBoxText(QString::fromUtf8(kWindowCaption),
                              QString::fromUtf8(found.employerIncomplete ? kEmployerIncompleteHeading
                                                                         : kEmployeesIncompleteHeading),
                              detail, kMessageError, 0);
            messageBox.DoModal();
            return;
        }
    }
    const bool leavesOut = EFileLeavesEmployeesOut(formFamily != 0);
    if (stopped()) {
        return;
    }
    if (leavesOut) {
        SetMessageBoxText(QString::fromUtf8(kWindowCaption), QString::fromUtf8(kEFileWarningHeading),
                          QString::fromUtf8(kEFileWarningText), kMessageInformation, 0);
        messageBox.DoModal();
    }
    EFile efile(this);
    efile.DoModal();

    FillEmployeeList();
    ReselectEmployees();
    if (GetSelCount(kEmployeeList) == 0) {
        Enable(kDeleteEmployee, false);
        Enable(kUpdateEmployee, false);
        EnableMenuItem(cmd::kPrintEmployeeForms, false);
        SetFocus(kDatabaseButton);
    } else {
        UpdateEmployeeButtons(1);
    }
}

void CLarchwell1095Dlg::OnPrintEmployerForms()
{
    validationMessages.clear();
    Findings found;
    const int row = GetCurSel(kFormType);
    const HeldFileWatch held(QStringLiteral("Print"));
    if (row == 0) {
        CheckEmployer(companyGENFacade.CompanytoViewInfo(currentCompanyPK), found);
    } else if (row == 1) {
        CheckEmployer(companyALEFacade.GetCompanyInfoToView(currentCompanyPK), found);
    }
    if (StoppedByHeldFile(held, kNotPrinted)) {
        return;
    }
    if (PassErrorList(found)) {
        SayTransmittalCount(formFamily != 0);
        PrintReport(formFamily != 0 ? kReportForm1094C : kReportForm1094B);
    }
    FullRefresh(*this);
}

void CLarchwell1095Dlg::OnPrintEmployeeForms()
{
    validationMessages.clear();
    Findings found;
    const int row = GetCurSel(kFormType);
    const HeldFileWatch held(QStringLiteral("Print"));
    if (row == 0) {
        CheckEmployer(companyGENFacade.CompanytoViewInfo(currentCompanyPK), found);
        CheckHighlighted(recipientGENFacade, CheckedFields::ErrorMarks,
                         [&found](const RecipientGENInfo& r) { CheckEmployee(r, LineUse::Print, found); });
    } else if (row == 1) {
        CheckEmployer(companyALEFacade.GetCompanyInfoToView(currentCompanyPK), found);
        CheckHighlighted(recipientALEFacade, CheckedFields::ErrorMarks,
                         [&found](const RecipientALEInfo& e) { CheckEmployee(e, LineUse::Print, found); });
    }
    if (StoppedByHeldFile(held, kNotPrinted)) {
        return;
    }
    if (PassErrorList(found) && (row == 0 || row == 1)) {
        PrintReport(row == 0 ? kReportForms1095B : kReportForms1095C);
    }
    FullRefresh(*this);
}

void CLarchwell1095Dlg::OnAdmin()
{
    if (userInfoFacade.getUserType() == 1) {
        AdminDialog admin;
        admin.DoModal();
        return;
    }
    setMessage(nullptr, QString::fromUtf8(kAdminRequiredCaption), QString::fromUtf8(kAdminRequiredText), 0);
    errorDialog.DoModal();
}

void CLarchwell1095Dlg::OnImportEmployer()
{
    const bool hadEmployer = GetCurSel(kEmployerList) >= 0;
    ImportEmployer import;
    import.DoModal();
    // The list is filled anew by the read, and keeps its rows when the read
    // gave up on a file another program held.
    FillEmployerList();
    if (hadEmployer) {
        ReselectEmployer();
    }
    UpdateEmployerButtons(GetCurSel(kEmployerList));
    ResetContent(kEmployeeList);
    if (GetCurSel(kEmployerList) >= 0) {
        FillEmployeeList();
        ReselectEmployees();
        UpdateEmployeeButtons(GetSelCount(kEmployeeList));
    }
    ShowDatabaseCaption();
    // A completed import leaves no database open: the menus follow, so that
    // Open Database, which its message names, can be chosen.
    RefreshControlState(*this);
    UpdateEmployerButtons(GetCurSel(kEmployerList));
    UpdateEmployeeButtons(GetSelCount(kEmployeeList));
}

void CLarchwell1095Dlg::OnImportEmployee()
{
    if (GetCurSel(kEmployerList) < 0) {
        return;
    }
    if (formFamily == 0) {
        ImportGeneralEmployee import;
        import.DoModal();
    } else if (formFamily == 1) {
        ImportALEEmployee import;
        import.DoModal();
    }
    FullRefresh(*this);
    EnableEmployerCommands(*this, true);
}

namespace {

// Runs the conversion dialog when the list shows the family it converts
// from, else says which employer to choose; then the lists and menus follow
// the employer's move to the other family.
template <class Question> void RunConversion(CLarchwell1095Dlg& window, int fromFamily, const char* refusal)
{
    if (formFamily != fromFamily) {
        setMessage(nullptr, QString::fromUtf8(kConversionFailedCaption), QString::fromUtf8(refusal), 0);
        errorDialog.DoModal();
        return;
    }
    Question question;
    question.DoModal();

    window.FillEmployerList();
    window.ReselectEmployer();
    if (window.GetCurSel(kEmployerList) < 0) {
        window.UpdateEmployerButtons(-1);
    } else {
        window.UpdateEmployerButtons(0);
        window.FillEmployeeList();
        window.ReselectEmployees();
    }
    window.UpdateCloudBackupMenu();
    window.UpdateEmployeeButtons(window.GetSelCount(kEmployeeList));
    window.EnableMenuItem(cmd::kBackupDatabase, true);
    window.EnableMenuItem(cmd::kAdmin, true);
}

} // namespace

void CLarchwell1095Dlg::OnConvertGeneralToAle()
{
    RunConversion<ConvertGeneraltoALE>(*this, 0, kSelectGeneralToConvert);
}

void CLarchwell1095Dlg::OnConvertAleToGeneral()
{
    RunConversion<ConvertALEtoGeneral>(*this, 1, kSelectAleToConvert);
}

} // namespace lw
