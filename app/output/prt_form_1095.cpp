#include "app/common/builtin_lists.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/output/air_groups.h"
#include "app/output/print_layouts.h"
#include "app/output/prt_form.h"
#include "app/state/app_globals.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "platform/ui/progress_window.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

using namespace lw::print;

namespace {

// The wait cursor for a run of forms and, once it has run a while, a window
// saying how far it is, whose Cancel stops the run after the form at hand.
class FormRunProgress {
public:
    FormRunProgress(const char* form, std::size_t total) : window_(QStringLiteral("Printing"), total)
    {
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        window_.SetTexts(QStringLiteral("Printing ") + QString::fromUtf8(form) + QStringLiteral(" %1 of ") +
                             locale.toString(static_cast<qulonglong>(total)),
                         QStringLiteral("%1 of %2 forms printed"));
    }

    // Called before each form; false once the user has cancelled.
    bool Next()
    {
        const bool goOn = window_.Update(done_, static_cast<int>(done_) + 1);
        ++done_;
        return goOn;
    }

    // Takes the window away while the job asks something; the next form
    // shows it again.
    void Close() { window_.Close(); }

private:
    lw::ui::WaitCursor wait_;
    std::uint64_t done_ = 0;
    lw::ui::ProgressWindow window_;
};

} // namespace

// --- covered individuals
// ----------------------------------------------------------

template <class Record> void PrtForm::PrintCoveredRow(const Record& record, int individual, int base)
{
    PrintField(record.getCName(individual), base + kRowFirstName);
    // The one-letter column takes the initial as filed, whatever an older
    // build stored ("St. John" prints "S").
    PrintField(lw::ShownMiddleInitial(record.getCMName(individual)), base + kRowMiddleName);
    PrintField(record.getCLName(individual), base + kRowLastName);
    PrintField(record.getSSN(individual), base + kRowSSN);
    PrintField(record.getDOB(individual), base + kRowDOB);
    PrintField(Check(record.getCovered(0, individual)), base + kRowAllMonths);
    for (int month = 1; month <= 12; ++month) {
        PrintField(Check(record.getCovered(month, individual)), base + kRowJanuary + month - 1);
    }
}

// --- Form 1095-B
// ------------------------------------------------------------------

namespace {

constexpr int kFirstPageRows1095B = 6;
constexpr int kRows1095C = 13;

// The sponsor's state: the name of the state the e-file files for it, by the
// one reading of a state; nothing for an empty text or "None"; any other
// text as it is.
std::string SponsorStateText(const std::string& state)
{
    if (const QString entry = lw::FiledStateEntry(state); !entry.isEmpty()) {
        return std::string(lw::StateEntryName(entry.toStdString()));
    }
    return state == "None" ? std::string() : state;
}

// Whether a covered individual from `first` on has a first name: only those
// are printed.
// Whether row `individual` holds a covered person the filing files or names
// as a gap: a name, or an SSN, a date of birth or a month under no name. The
// page prints every such row, so that no person the filing knows of is left
// off the employee's copy unsaid.
template <class Record> bool HoldsIndividual(const Record& record, int individual)
{
    return lw::air::PresenceOf(lw::air::CoveredPersonOf(record, individual)) != lw::air::Presence::Absent;
}

template <class Record> bool HasIndividualFrom(const Record& record, int first)
{
    for (int individual = first; individual <= lw::records::kSlotCount; ++individual) {
        if (HoldsIndividual(record, individual)) {
            return true;
        }
    }
    return false;
}

// The selected records as the job finds them. A record deleted while the job
// runs frees its key for the next record added, so a form is printed only for
// the row that held its key as the job began: the stores never give a row's
// serial twice and give a new row one larger than any before, so a row whose
// serial is no larger than the largest at the start held its key then. That
// row is printed as stored when its turn comes, a name or SSN corrected
// meanwhile included. The start reads no employee: a form passed over is
// named as the employee list showed it.
template <class Record> class SelectedRows {
public:
    // `largestAtStart`: the largest serial as the job began. `listed` holds
    // the keys and names of the selected employees as the list showed them.
    SelectedRows(std::int64_t largestAtStart, const std::vector<RecipientListEntry>& listed)
        : largestAtStart_(largestAtStart), listedNames_(listed)
    {
    }

    // The serial of the row of the record read for the key when it is a row
    // that held the key as the job began; none when the key holds no row or
    // a row added since. The serial is read after the record: a row that held
    // the key as the job began and still holds it is the one read.
    template <class Facade>
    std::optional<std::int64_t> RowSelected(Facade& facade, int key, const Record& record) const
    {
        if (record.getPK() != key) {
            return std::nullopt;
        }
        const std::vector<PrintedRow> now = facade.PrintedRows(std::span<const int>(&key, 1));
        if (now.size() != 1 || now.front().serial > largestAtStart_) {
            return std::nullopt;
        }
        return now.front().serial;
    }

    // The names of the records selected under the keys, as the list showed
    // them.
    std::vector<QString> NamesOf(std::span<const int> keys) const { return listedNames_.NamesOf(keys); }

    // The name of the record selected under the key, as the list showed it.
    QString NameOf(int key) const { return listedNames_.NameOf(key); }

private:
    std::int64_t largestAtStart_;
    ListedNames listedNames_;
};

} // namespace

template <class Rows, class Facade, class Record>
bool PrtForm::ReadSelected(const Rows& selected, Facade& facade, std::size_t position, Record& record,
                           std::optional<std::int64_t>& serial, const std::function<void()>& beforeAsking)
{
    const int key = selectedRecipientKeys[position];
    const auto read = [&] {
        record = facade.GetRecipientInfoToView(key);
        serial = selected.RowSelected(facade, key, record);
    };
    if (ReadForm(selected.NameOf(key), read, beforeAsking)) {
        return true;
    }
    LeaveUnread(selected.NamesOf(std::span<const int>(selectedRecipientKeys).subspan(position)));
    return false;
}

bool PrtForm::Print1095B()
{
    CompanyGENInfo filer;
    RecipientGENFrameClass recipients;
    std::optional<std::int64_t> largest;
    if (!ReadAtJobStart(
            [&] {
                largest = recipients.LargestPrintedSerial();
                return largest.has_value();
            },
            [&] { filer = CompanyGENFrameClass().CompanytoViewInfo(currentCompanyPK); })) {
        return false;
    }
    const SelectedRows<RecipientGENInfo> selected(*largest, selectedGENEmployees.Entries());
    FormRunProgress progress("Form 1095-B", selectedRecipientKeys.size());
    for (std::size_t position = 0; position < selectedRecipientKeys.size(); ++position) {
        const int key = selectedRecipientKeys[position];
        if (!progress.Next()) {
            break;
        }
        currentReportKind = kPage1095BFirst;
        LoadLayout(kLayout1095BFirst);
        RecipientGENInfo recipient;
        std::optional<std::int64_t> serial;
        if (!ReadSelected(selected, recipients, position, recipient, serial, [&] { progress.Close(); })) {
            break;
        }
        if (!serial) {
            PassOver(selected.NameOf(key));
            continue;
        }
        BeginFormPage();
        if (Stopped()) {
            return false;
        }
        // Only a form whose first page reached the paper counts as printed.
        const bool firstPagePrinted = PageInRange();
        PrintField(Check(recipient.getVoided()), 0);
        PrintField(Check(recipient.getCorrected()), 1);
        PrintField(recipient.getName(), 2);
        PrintField(recipient.getMName(), 3);
        PrintField(recipient.getLName(), 4);
        PrintField(recipient.getSSN(), 5);
        PrintField(recipient.getDOB(), 6);
        PrintField(recipient.getStreet(), 7);
        PrintField(recipient.getCity(), 8);
        PrintField(FormStateText(recipient.getState(), recipient.getsetrecnotinusstate()), 9);
        PrintField(Joined(recipient.getCountry(), recipient.getZip()), 10);
        PrintField(recipient.getPolicyOrigin(), 11);
        PrintField(recipient.getSName(), 13);
        PrintField(recipient.getSEIN(), 14);
        PrintField(recipient.getSStreet(), 15);
        PrintField(recipient.getSCity(), 16);
        PrintField(SponsorStateText(recipient.getSState()), 17);
        if (!recipient.getSName().empty()) {
            PrintField(Joined(recipient.getSCountry(), recipient.getSZip()), 18);
        }
        PrintField(filer.getIssuerName(), 19);
        PrintField(filer.getIssuerEIN(), 20);
        PrintField(filer.getIssuerCtPhone(), 21);
        PrintField(filer.getIssuerStreet(), 22);
        PrintField(filer.getIssuerCity(), 23);
        PrintField(FormStateText(filer.getIssuerState()), 24);
        if (!filer.getIssuerName().empty()) {
            PrintField(Joined(filer.getIssuerCountry(), filer.getIssuerZip()), 25);
        }
        for (int individual = 1; individual <= kFirstPageRows1095B; ++individual) {
            PrintCoveredRow(recipient, individual, CoveredRowBase1095B(individual));
        }
        FinishFormPage();

        currentReportKind = kPage1095BSecond;
        BeginFormPage();
        FinishFormPage();

        if (HasIndividualFrom(recipient, kFirstPageRows1095B + 1)) {
            currentReportKind = kPage1095BContinuation;
            LoadLayout(kLayout1095BContinuation);
            BeginFormPage();
            if (Stopped()) {
                return false;
            }
            PrintField(recipient.getName(), 0);
            PrintField(recipient.getMName(), 1);
            PrintField(recipient.getLName(), 2);
            PrintField(recipient.getSSN(), 3);
            PrintField(recipient.getDOB(), 4);
            for (int individual = kFirstPageRows1095B + 1; individual <= lw::records::kSlotCount;
                 ++individual) {
                if (HoldsIndividual(recipient, individual)) {
                    PrintCoveredRow(recipient, individual, CoveredRowBase1095B(individual));
                }
            }
            FinishFormPage();
        }

        if (firstPagePrinted) {
            MarkWhenDelivered(MarkedForms::Form1095B, {key, PrintedIdentity(recipient), *serial},
                              PrintedNames(recipient));
        }
    }
    return true;
}

// --- Form 1095-C
// ------------------------------------------------------------------

namespace {

// The plan start month in two digits; nothing when blank.
std::string StartMonthText(int month)
{
    if (month < 0) {
        return {};
    }
    return month < 10 ? "0" + std::to_string(month) : std::to_string(month);
}

} // namespace

bool PrtForm::Print1095C()
{
    CompanyALEInfo employer;
    RecipientALEFrameClass employees;
    std::optional<std::int64_t> largest;
    if (!ReadAtJobStart(
            [&] {
                largest = employees.LargestPrintedSerial();
                return largest.has_value();
            },
            [&] { employer = CompanyALEFrameClass().GetCompanyInfoToView(currentCompanyPK); })) {
        return false;
    }
    const SelectedRows<RecipientALEInfo> selected(*largest, selectedALEEmployees.Entries());
    FormRunProgress progress("Form 1095-C", selectedRecipientKeys.size());
    for (std::size_t position = 0; position < selectedRecipientKeys.size(); ++position) {
        const int key = selectedRecipientKeys[position];
        if (!progress.Next()) {
            break;
        }
        currentReportKind = kPage1095CFirst;
        LoadLayout(kLayout1095CFirst);
        RecipientALEInfo employee;
        std::optional<std::int64_t> serial;
        if (!ReadSelected(selected, employees, position, employee, serial, [&] { progress.Close(); })) {
            break;
        }
        if (!serial) {
            PassOver(selected.NameOf(key));
            continue;
        }
        BeginFormPage();
        if (Stopped()) {
            return false;
        }
        const bool firstPagePrinted = PageInRange();
        PrintField(Check(employee.getVoided()), 0);
        PrintField(Check(employee.getCorrected()), 1);
        PrintField(employee.getName(), 2);
        PrintField(lw::ShownMiddleInitial(employee.getMName()), 3);
        PrintField(employee.getLName(), 4);
        PrintField(employee.getSSN(), 5);
        PrintField(employee.getStreet(), 6);
        PrintField(employee.getCity(), 7);
        PrintField(FormStateText(employee.getState(), employee.getaddress_alerec_notus()), 8);
        PrintField(Joined(employee.getCountry(), employee.getZip()), 9);
        PrintField(employer.getName(), 10);
        PrintField(employer.getEIN(), 11);
        PrintField(employer.getStreet(), 12);
        PrintField(employer.getCity(), 13);
        PrintField(FormStateText(employer.getState(), employer.getalecomp_notus_check()), 14);
        PrintField(Joined(employer.getCountry(), employer.getZip()), 15);
        PrintField(employer.getContactPhone(), 16);
        // An age of 0 is what a new employee and an empty box store.
        if (employee.getEmpage() > 0) {
            PrintField(std::to_string(employee.getEmpage()), 17);
        }
        PrintField(StartMonthText(employee.getStartMonth()), 18);
        for (int period = 0; period < lw::records::kPeriodCount; ++period) {
            PrintField(employee.getOffCov(period), Part2Entry(period, 14));
            // A negative contribution is blank.
            if (employee.getEmpShare(period) >= 0) {
                PrintAmount(employee.getEmpShare(period), Part2Entry(period, 15));
            }
            if (employee.getSection(period) != "None") {
                PrintField(employee.getSection(period), Part2Entry(period, 16));
            }
            PrintField(employee.getzip(period), Part2Entry(period, 17));
        }
        FinishFormPage();

        currentReportKind = kPage1095CSecond;
        BeginFormPage();
        FinishFormPage();

        // Part III holds thirteen individuals a page; individuals 14 to 18
        // go on a second copy of that page, in its first rows.
        for (int first = 1; first == 1 || HasIndividualFrom(employee, first); first += kRows1095C) {
            currentReportKind = kPage1095CThird;
            LoadLayout(kLayout1095CThird);
            BeginFormPage();
            if (Stopped()) {
                return false;
            }
            PrintField(Check(employee.getSelfCoverage()), 0);
            const int last = std::min(first + kRows1095C - 1, lw::records::kSlotCount);
            for (int individual = first; individual <= last; ++individual) {
                if (HoldsIndividual(employee, individual)) {
                    PrintCoveredRow(employee, individual, CoveredRowBase1095C(individual - first + 1));
                }
            }
            FinishFormPage();
        }

        currentReportKind = kPage1095CFourth;
        BeginFormPage();
        FinishFormPage();

        if (firstPagePrinted) {
            MarkWhenDelivered(MarkedForms::Form1095C, {key, PrintedIdentity(employee), *serial},
                              PrintedNames(employee));
        }
    }
    return true;
}
