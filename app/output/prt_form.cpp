#include "app/output/prt_form.h"

#include "app/common/blank_characters.h"
#include "app/common/builtin_lists.h"
#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/output/field_room.h"
#include "app/output/output_device.h"
#include "app/output/print_layouts.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/open_elsewhere.h"
#include "app/state/write_lock_wait.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/database_holder.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/import_facades.h"
#include "platform/ui/progress_window.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

using namespace lw::print;

namespace {

// The smallest size a value shrinks to; a value still too wide is then
// condensed sideways, down to this share of its width, before it is cut at
// its box's edge. A name as long as the editors take prints whole.
constexpr int kSmallestTextPoints = 6;
constexpr int kNarrowestStretch = 50;
constexpr int kPointsPerInch = 72;

} // namespace

TransmittalCount FormsOnTransmittal(bool ale)
{
    TransmittalCount count;
    count.total = ale ? recipientALEFacade.GetRecipientListCount(currentCompanyPK)
                      : recipientGENFacade.GetRecipientListCount(currentCompanyPK);
    count.counted =
        selectedRecipientKeys.empty() ? count.total : static_cast<int>(selectedRecipientKeys.size());
    return count;
}

std::string PrtForm::Check(bool set)
{
    return set ? "X" : std::string();
}

std::string PrtForm::Joined(const std::string& first, const std::string& second)
{
    return first + " " + second;
}

std::string AmountText(int cents)
{
    const long long magnitude = std::llabs(static_cast<long long>(cents));
    char units[lw::kIntCharsSize];
    lw::IntToChars(static_cast<int>(magnitude / 100), units);
    const int rest = static_cast<int>(magnitude % 100);
    std::string text = cents < 0 ? "-" : "";
    text += units;
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}

std::string FormStateText(const std::string& state, std::optional<bool> outsideUs)
{
    if (outsideUs.value_or(false)) {
        return state;
    }
    // The state the e-file files, by the one reading of a state: "N.Y."
    // prints as New York, as "New York-NY" does.
    if (const QString entry = lw::FiledStateEntry(state); !entry.isEmpty()) {
        return std::string(lw::StateEntryName(entry.toStdString()));
    }
    const std::size_t hyphen = state.find('-');
    if (hyphen != std::string::npos) {
        return state.substr(0, hyphen);
    }
    if (state == "None") {
        return {};
    }
    return state;
}

void PrtForm::LoadLayout(int page)
{
    selectFormLayout(page, layout_.data());
    layoutPage_ = page;
    layoutLength_ = static_cast<int>(BuiltInLayout(page).size());
}

void PrtForm::PrintField(const std::string& text, int entry)
{
    if (Stopped() || entry < 0 || entry >= layoutLength_ || text.empty()) {
        return;
    }
    const WX_FORMAT& field = layout_[static_cast<std::size_t>(entry)];
    if (field.noPrint != 0) {
        return;
    }
    // A format or control character shows nothing, or a box, where it is
    // drawn; the filing leaves it out, and so does the page. A line break
    // draws as nothing and a filler as whatever the font makes of it, where
    // the filing writes a space: the page draws that space.
    QString shown = QString::fromStdString(lw::OnOneLine(text));
    if (shown.isEmpty()) {
        return;
    }
    int x = field.xCoord * Metrics().dpiX / 100;
    const int y = field.yCoord * Metrics().dpiY / 100;
    if (field.rJust != 0) {
        x += field.width * Metrics().dpiX / 100 - Surface()->TextWidth(SelectedFont(), shown);
    }
    // Texts are drawn without background, so the form shows between the letters.
    if (PageInRange()) {
        QFont font = SelectedFont();
        if (const std::optional<int> room = RoomFor(entry, x)) {
            FitText(font, shown, *room);
        }
        Surface()->DrawText(font, x, y, shown);
    }
}

std::optional<int> PrtForm::RoomFor(int entry, int x) const
{
    if (!Image()) {
        return std::nullopt;
    }
    const std::optional<int> edge = FieldRightEdge(layoutPage_, Image()->page, entry);
    if (!edge) {
        return std::nullopt;
    }
    const int edgePixels = *edge * Metrics().dpiX / lw::forms::kUnitsPerInch + kImageOriginX;
    return std::max(0, edgePixels - x);
}

// A text wider than its room is drawn smaller, down to the smallest size
// still easy to read, then narrower; what does not fit even then is left off
// at the box's edge, whole characters at a time, so that no value runs into
// the next box.
void PrtForm::FitText(QFont& font, QString& text, int room) const
{
    int width = Surface()->TextWidth(font, text);
    const int smallest = std::max(1, kSmallestTextPoints * Metrics().dpiY / kPointsPerInch);
    int pixels = font.pixelSize();
    while (width > room && pixels > smallest) {
        pixels = std::max(
            smallest, std::min(pixels - 1, static_cast<int>(static_cast<long long>(pixels) * room / width)));
        font.setPixelSize(pixels);
        width = Surface()->TextWidth(font, text);
    }
    int stretch = 100;
    while (width > room && stretch > kNarrowestStretch) {
        stretch =
            std::max(kNarrowestStretch,
                     std::min(stretch - 1, static_cast<int>(static_cast<long long>(stretch) * room / width)));
        font.setStretch(stretch);
        width = Surface()->TextWidth(font, text);
    }
    if (width <= room) {
        return;
    }
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (Surface()->TextWidth(font, text.left(middle)) <= room) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    text.truncate(low);
}

void PrtForm::MarkWhenDelivered(MarkedForms forms, PrintedForm printed, PrintedRow printedAs)
{
    marks_[forms].push_back({std::move(printed), std::move(printedAs)});
}

namespace {

int markLockWait = CppSQLite3DB::kDefaultBusyTimeoutMs;

constexpr const char* kPrintCaption = "Larchwell 1095";
constexpr const char* kPassedOverHeading = "Not every selected form was printed and marked.";
constexpr const char* kDeletedBeforePrinting =
    "No form was printed for these, as another user deleted them while the job printed:";
constexpr const char* kDeletedBeforePrintingAdvice =
    "Should one of them be in the employee list again, print that employee again.";
constexpr const char* kDeletedAfterPrinting =
    "These forms were printed, but another user deleted their record while the job printed, so they are "
    "not marked printed:";
constexpr const char* kChangedAfterPrinting =
    "These forms were printed, but another user changed the name or SSN of their record after its form "
    "printed, so they are not marked printed:";
constexpr const char* kChangedAfterPrintingAdvice =
    "Their forms show what was stored before the change: print them again.";
constexpr const char* kNotReadWhenDue =
    "No form was printed for these, as the company's file could not be read when the job came to them:";
constexpr const char* kNotReadWhenDueAdvice = "Print these employees again once the file can be read.";
constexpr const char* kLeftOutAtPageLimit =
    "The job stopped at page %1, the most one job prints. Left out, and not marked printed: %2 of the "
    "%3 selected forms. To print them, choose \"NOT Printed\" in the status list of the main window, "
    "highlight the employees it lists, and print again.";

constexpr const char* kMarksNotStoredHeading = "The printed forms are not marked printed.";
constexpr const char* kMarksNotStored =
    "%1 of this job printed, but could not be marked printed.\r\n\r\n%2\r\n\r\nUntil they are marked they "
    "count as NOT Printed, and printing those prints them again. Choose Retry to mark them now, or "
    "Cancel to leave them unmarked.";
constexpr const char* kFileBusy = "Another program is using this company's file. Retry once it has "
                                  "finished.";
constexpr const char* kFileRefused = "The company's file could not be written to.";
// What the window of the marks' wait says above its counts: nothing is left
// to print, and Cancel leaves the forms printed.
constexpr const char* kMarksWaitNote =
    "The forms have printed. Only their marks as printed wait to be stored, until the other program has "
    "finished with the file.";

constexpr const char* kStartNotReadHeading = "The forms are not printed.";
constexpr const char* kStartNotRead =
    "%1\r\n\r\nThe job printed nothing and marked nothing. Choose Retry to read the file again and print, "
    "or Cancel to print nothing.";
constexpr const char* kFileUnread = "The company's file could not be read as the job began.";
// Why a read failed when another program held the file's lock past the wait:
// in words, then SQLite's own.
constexpr const char* kFileLocked = "Another program is writing to this company's file and held it locked "
                                    "for longer than this program waits. SQLite reports: %1";

constexpr const char* kFormNotReadHeading = "A form could not be read.";
constexpr const char* kFormUnread = "The form of %1 could not be read from the company's file.";
constexpr const char* kFormNotRead =
    "%1\r\n\r\nChoose Retry to read it again and go on printing, or Cancel to end the job here: the forms "
    "printed so far are marked printed, and this form and the ones after it are not printed.";

// How a changed record's SSN (an employer's EIN) is named: its last digits
// only, and those only when they are not all of it.
constexpr int kShownDigits = 4;
constexpr const char* kNumberChanged = "%1 changed";
constexpr const char* kNumberChangedTo = "%1 changed to one ending in %2";
constexpr const char* kNumberRemoved = "%1 removed";

QString Counted(std::size_t count)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qulonglong>(count));
}

void ReportPassedOver(const std::vector<QString>& passedOver, const std::vector<QString>& notRead,
                      const UnmarkedNames& notMarked, const QString& leftOut)
{
    QStringList paragraphs;
    if (!passedOver.empty()) {
        paragraphs << NamesParagraph(kDeletedBeforePrinting, passedOver, kDeletedBeforePrintingAdvice);
    }
    if (!notRead.empty()) {
        paragraphs << NamesParagraph(kNotReadWhenDue, notRead, kNotReadWhenDueAdvice);
    }
    if (!notMarked.deleted.empty()) {
        paragraphs << NamesParagraph(kDeletedAfterPrinting, notMarked.deleted);
    }
    if (!notMarked.changed.empty()) {
        paragraphs << NamesParagraph(kChangedAfterPrinting, notMarked.changed, kChangedAfterPrintingAdvice);
    }
    if (!leftOut.isEmpty()) {
        paragraphs << leftOut;
    }
    if (paragraphs.isEmpty()) {
        return;
    }
    lw::SetMessageBoxText(QString::fromUtf8(kPrintCaption), QString::fromUtf8(kPassedOverHeading),
                          paragraphs.join(QStringLiteral("\r\n\r\n")), lw::kMessageInformation, 0);
    lw::messageBox.DoModal();
}

// Why a read of or a store into the company file failed: the file replaced
// under the open database, else `failure` and SQLite's own words, after a
// sentence that says what they mean when another program held the file.
QString FailureReason(const QString& failure)
{
    const QString replaced = lw::ReplacedFileText();
    if (!replaced.isEmpty()) {
        return replaced;
    }
    const QString reason = QString::fromStdString(CompanyStoreFailureReason());
    if (reason.isEmpty()) {
        return failure;
    }
    return failure + QStringLiteral("\r\n\r\n") +
           (CompanyStoreFailedBusy() ? QString::fromUtf8(kFileLocked).arg(reason) : reason);
}

// Whether the user chose Retry in the box that says what the job could not
// do, and why.
bool AskRetry(const char* heading, const QString& text)
{
    lw::SetMessageBoxText(QString::fromUtf8(kPrintCaption), QString::fromUtf8(heading), text,
                          lw::kMessageError, 0);
    lw::messageRetryPrompt = true;
    return lw::messageBox.DoModal() == lw::kAnswerButton1;
}

// Whether the user chose Retry after being told that the job's `count`
// forms printed but are not marked, and why.
bool RetryMarks(std::size_t count, const QString& reason)
{
    const QString forms = count == 1 ? QStringLiteral("1 form") : Counted(count) + QStringLiteral(" forms");
    return AskRetry(kMarksNotStoredHeading, QString::fromUtf8(kMarksNotStored).arg(forms, reason));
}

// What a changed SSN or EIN (`label`) now is, its last digits at most.
QString NumberChange(const char* label, const std::string& now)
{
    if (now.find_first_not_of(' ') == std::string::npos) {
        return QString::fromUtf8(kNumberRemoved).arg(QString::fromUtf8(label));
    }
    QString digits;
    for (const char ch : now) {
        if (ch >= '0' && ch <= '9') {
            digits += QLatin1Char(ch);
        }
    }
    if (digits.size() <= kShownDigits) {
        return QString::fromUtf8(kNumberChanged).arg(QString::fromUtf8(label));
    }
    return QString::fromUtf8(kNumberChangedTo).arg(QString::fromUtf8(label), digits.right(kShownDigits));
}

// A form printed whose record shows another name or SSN (`label`: an
// employer's EIN) now: its name as printed, then what changed, a new name as
// now stored. Trailing blanks do not count, as they do not for the mark.
QString ChangedName(const PrintedRow& printed, const PrintedRow& now, const char* label)
{
    const auto names = [](const PrintedRow& row) {
        return lw::printed::Identity({row.firstName, row.middleName, row.lastName});
    };
    const bool nameChanged = names(printed) != names(now);
    const bool numberChanged = lw::printed::Identity({printed.ssn}) != lw::printed::Identity({now.ssn});
    QString text = PrintedName(printed);
    if (nameChanged || !numberChanged) {
        text += QStringLiteral(", now ") + PrintedName(now);
    }
    if (numberChanged) {
        text += QStringLiteral(", ") + NumberChange(label, now.ssn);
    }
    return text;
}

// Stores one family's marks; false when the store refused them. Adds the
// names of the forms whose record was no longer the one printed: a deleted
// record's as printed, a changed one's as printed and with what changed
// (`label` names the number beside the name).
template <class Facade, class Mark>
bool StoreMarks(Facade facade, const std::vector<Mark>& marks, const char* label, UnmarkedNames& names)
{
    std::vector<PrintedForm> printed;
    printed.reserve(marks.size());
    for (const Mark& mark : marks) {
        printed.push_back(mark.printed);
    }
    UnmarkedForms unmarked;
    if (facade.SetPrinted(printed, unmarked) != 1) {
        return false;
    }
    if (unmarked.deleted.empty() && unmarked.changed.empty()) {
        return true;
    }
    // A job whose employees were nearly all deleted meanwhile passes over
    // thousands: each is found by its key, not by a search of the marks.
    std::unordered_map<int, const PrintedRow*> printedAsOfKey;
    for (const Mark& mark : marks) {
        printedAsOfKey.emplace(mark.printed.key, &mark.printedAs);
    }
    const auto printedAs = [&](int key) {
        const auto found = printedAsOfKey.find(key);
        return found != printedAsOfKey.end() ? *found->second : PrintedRow();
    };
    for (const int key : unmarked.deleted) {
        names.deleted.push_back(PrintedName(printedAs(key)));
    }
    for (const PrintedRow& now : unmarked.changed) {
        names.changed.push_back(ChangedName(printedAs(now.key), now, label));
    }
    return true;
}

} // namespace

QString PrintedName(const PrintedRow& names)
{
    QStringList parts;
    for (const std::string* part : {&names.firstName, &names.middleName, &names.lastName}) {
        if (!part->empty()) {
            parts << QString::fromStdString(lw::ShownText(*part));
        }
    }
    return parts.join(QLatin1Char(' '));
}

ListedNames::ListedNames(const std::vector<RecipientListEntry>& listed)
{
    for (const RecipientListEntry& entry : listed) {
        names_.emplace(entry.pk,
                       PrintedName({entry.pk, -1, entry.firstName, entry.middleName, entry.lastName, {}}));
    }
}

QString ListedNames::NameOf(int key) const
{
    if (const auto found = names_.find(key); found != names_.end()) {
        return found->second;
    }
    return QStringLiteral("(a selected employee)");
}

std::vector<QString> ListedNames::NamesOf(std::span<const int> keys) const
{
    std::vector<QString> names;
    names.reserve(keys.size());
    for (const int key : keys) {
        names.push_back(NameOf(key));
    }
    return names;
}

QString NamesParagraph(const char* lead, const std::vector<QString>& names, const char* advice)
{
    QString text = QString::fromUtf8(lead);
    for (const QString& name : names) {
        text += QStringLiteral("\r\n    ") + name;
    }
    if (advice != nullptr) {
        text += QStringLiteral("\r\n") + QString::fromUtf8(advice);
    }
    return text;
}

void SetMarkLockWait(int milliseconds)
{
    markLockWait = milliseconds;
}

bool PrtForm::ReadAtJobStart(const std::function<bool()>& first, const std::function<void()>& employer)
{
    for (;;) {
        DatabaseHolder1095::companyDatabase.clearLastError();
        bool wasRead = false;
        {
            const lw::ui::WaitCursor wait;
            // A read that failed after the busy timeout is not waited for twice.
            wasRead = first();
            if (wasRead) {
                employer();
                wasRead = !ReadFailed();
            }
        }
        if (wasRead) {
            return true;
        }
        if (!AskRetry(kStartNotReadHeading,
                      QString::fromUtf8(kStartNotRead).arg(FailureReason(QString::fromUtf8(kFileUnread))))) {
            return false;
        }
    }
}

bool PrtForm::ReadForm(const QString& name, const std::function<void()>& read,
                       const std::function<void()>& beforeAsking)
{
    for (;;) {
        DatabaseHolder1095::companyDatabase.clearLastError();
        read();
        if (!ReadFailed()) {
            return true;
        }
        beforeAsking();
        if (!AskRetry(kFormNotReadHeading,
                      QString::fromUtf8(kFormNotRead)
                          .arg(FailureReason(QString::fromUtf8(kFormUnread).arg(name))))) {
            return false;
        }
    }
}

bool PrtForm::ReadFailed()
{
    return !DatabaseHolder1095::companyDatabase.lastErrorText().empty();
}

bool PrtForm::Begin()
{
    jobKind_ = currentReportKind;
    return PrtReport::Begin();
}

void PrtForm::End()
{
    PrtReport::End();
    if (Delivered()) {
        const UnmarkedNames notMarked = StoreJobMarks();
        const int leftOut = FormsLeftOut();
        ReportPassedOver(passedOver_, notRead_, notMarked,
                         leftOut == 0 ? QString()
                                      : QString::fromUtf8(kLeftOutAtPageLimit)
                                            .arg(Counted(static_cast<std::size_t>(LastPage())),
                                                 Counted(static_cast<std::size_t>(leftOut)),
                                                 Counted(selectedRecipientKeys.size())));
    } else {
        // A job that printed nothing (cancelled at its first form's read, or
        // refused by the printer) still names the forms it could not read:
        // they are to be printed again.
        ReportPassedOver({}, notRead_, {}, {});
    }
    marks_.clear();
    passedOver_.clear();
    notRead_.clear();
}

UnmarkedNames PrtForm::StoreJobMarks()
{
    std::size_t count = 0;
    for (const auto& family : marks_) {
        count += family.second.size();
    }
    UnmarkedNames notMarked;
    while (count > 0) {
        const QString reason = TryStoreMarks(notMarked);
        if (reason.isEmpty() || !RetryMarks(count, reason)) {
            break;
        }
    }
    return notMarked;
}

QString PrtForm::TryStoreMarks(UnmarkedNames& notMarked)
{
    // Only the marks are written, so that a value another user saved while
    // the job printed stays; the whole job's marks in one transaction, whose
    // wait for another program's write shows in a window of its own.
    ImportTransactionFacade transaction;
    switch (lw::TakeWriteLock(transaction, QStringLiteral("Marking the Forms Printed"), markLockWait,
                              QString::fromUtf8(kMarksWaitNote))) {
    case lw::WriteLock::Taken:
        break;
    case lw::WriteLock::Busy:
    case lw::WriteLock::Cancelled:
        // The reason names the cause in the job's one box.
        lw::FileHeldSaid();
        return QString::fromUtf8(kFileBusy);
    case lw::WriteLock::Failed:
        return FailureReason(QString::fromUtf8(kFileRefused));
    }
    UnmarkedNames names;
    bool stored = true;
    for (const auto& [forms, marks] : marks_) {
        switch (forms) {
        case MarkedForms::Form1094C:
            stored = stored && StoreMarks(CompanyALEFrameClass(), marks, "EIN", names);
            break;
        case MarkedForms::Form1095C:
            stored = stored && StoreMarks(RecipientALEFrameClass(), marks, "SSN", names);
            break;
        case MarkedForms::Form1095B:
            stored = stored && StoreMarks(RecipientGENFrameClass(), marks, "SSN", names);
            break;
        }
    }
    if (!stored) {
        transaction.Rollbacktransaction();
        return FailureReason(QString::fromUtf8(kFileRefused));
    }
    if (transaction.Committransaction() != 1) {
        return FailureReason(QString::fromUtf8(kFileRefused));
    }
    notMarked = std::move(names);
    return {};
}

int PrtForm::FormsLeftOut() const
{
    // Each selected key gets a form that is marked, or is passed over; the
    // others are the ones the stop left out.
    if (!StoppedAtPageLimit() || (jobKind_ != kKindForms1095B && jobKind_ != kKindForms1095C)) {
        return 0;
    }
    const MarkedForms forms = jobKind_ == kKindForms1095B ? MarkedForms::Form1095B : MarkedForms::Form1095C;
    const auto found = marks_.find(forms);
    const std::size_t done =
        (found == marks_.end() ? 0 : found->second.size()) + passedOver_.size() + notRead_.size();
    return selectedRecipientKeys.size() > done ? static_cast<int>(selectedRecipientKeys.size() - done) : 0;
}

void PrtForm::PrintAmount(int cents, int entry)
{
    PrintField(AmountText(cents), entry);
}

// --- Form 1094-B
// ------------------------------------------------------------------

bool PrtForm::Print1094B()
{
    CompanyGENInfo filer;
    int counted = 0;
    if (!ReadAtJobStart(
            [&] {
                counted = FormsOnTransmittal(false).counted;
                return !ReadFailed();
            },
            [&] { filer = CompanyGENFrameClass().CompanytoViewInfo(currentCompanyPK); })) {
        return false;
    }
    currentReportKind = kPage1094B;
    LoadLayout(kLayout1094B);
    BeginFormPage();
    if (Stopped()) {
        return false;
    }
    PrintField(filer.getName(), 0);
    PrintField(filer.getTaxID1(), 1);
    PrintField(filer.getContact() + " " + filer.getContactmiddle() + " " + filer.getContact1(), 2);
    PrintField(filer.getContactPhone(), 3);
    PrintField(filer.getAddress(), 4);
    PrintField(filer.getCity(), 5);
    PrintField(FormStateText(filer.getState(), filer.getnot_US_gencheck()), 6);
    PrintField(Joined(filer.getCountry(), filer.getZip()), 7);
    PrintField(std::to_string(counted), 8);
    FinishFormPage();
    return true;
}

// --- Form 1094-C
// ------------------------------------------------------------------

bool PrtForm::Print1094C()
{
    CompanyALEInfo employer;
    int counted = 0;
    if (!ReadAtJobStart(
            [&] {
                counted = FormsOnTransmittal(true).counted;
                return !ReadFailed();
            },
            [&] { employer = CompanyALEFrameClass().GetCompanyInfoToView(currentCompanyPK); })) {
        return false;
    }

    currentReportKind = kPage1094CFirst;
    LoadLayout(kLayout1094CFirst);
    BeginFormPage();
    if (Stopped()) {
        return false;
    }
    // Only a form whose first page reached the paper counts as printed.
    const bool firstPagePrinted = PageInRange();
    PrintField(Check(employer.getcorrected()), 0);
    PrintField(employer.getName(), 1);
    PrintField(employer.getEIN(), 2);
    PrintField(employer.getStreet(), 3);
    PrintField(employer.getCity(), 4);
    PrintField(FormStateText(employer.getState(), employer.getalecomp_notus_check()), 5);
    PrintField(Joined(employer.getCountry(), employer.getZip()), 6);
    PrintField(Joined(employer.getContact(), employer.getContact1()), 7);
    PrintField(employer.getContactPhone(), 8);
    PrintField(employer.getDesignName(), 9);
    PrintField(employer.getDesignEIN(), 10);
    PrintField(employer.getDesignStreet(), 11);
    PrintField(employer.getDesignCity(), 12);
    PrintField(FormStateText(employer.getDesignState()), 13);
    if (employer.getIsDesign()) {
        PrintField(Joined(employer.getDesignCountry(), employer.getDesignZip()), 14);
    }
    PrintField(Joined(employer.getDesignCtName(), employer.getDesignCtLName()), 15);
    PrintField(employer.getDesignCtPhone(), 16);
    PrintField(std::to_string(counted), 17);
    PrintField(Check(employer.getIsMember()), 18);
    // A negative count is the blank of line 20.
    if (employer.getNoOFAdd() >= 0) {
        PrintField(std::to_string(employer.getNoOFAdd()), 19);
    }
    PrintField(Check(employer.getIsGroup()), 20);
    PrintField(Check(employer.getIsGroupNo()), 21);
    PrintField(Check(employer.getQualify()), 22);
    PrintField(Check(employer.getPercentage()), 23);
    FinishFormPage();

    currentReportKind = kPage1094CSecond;
    LoadLayout(kLayout1094CSecond);
    BeginFormPage();
    if (Stopped()) {
        return false;
    }
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        PrintField(Check(employer.getCover(period)), Part3Entry(period, 0));
        PrintField(Check(employer.getCoverNo(period)), Part3Entry(period, 1));
        PrintField(employer.getCount(period), Part3Entry(period, 2));
        PrintField(employer.getTotal(period), Part3Entry(period, 3));
        PrintField(Check(employer.getAgg(period)), Part3Entry(period, 4));
    }
    FinishFormPage();

    currentReportKind = kPage1094CThird;
    LoadLayout(kLayout1094CThird);
    BeginFormPage();
    if (Stopped()) {
        return false;
    }
    for (int member = 1; member <= lw::records::kGroupMemberCount; ++member) {
        PrintField(employer.getName(member), Part4Entry(member, 0));
        PrintField(employer.getEIN(member), Part4Entry(member, 1));
    }
    FinishFormPage();

    if (firstPagePrinted && employer.getPK() >= 0) {
        MarkWhenDelivered(MarkedForms::Form1094C, {employer.getPK(), PrintedIdentity(employer)},
                          PrintedNames(employer));
    }
    return true;
}
