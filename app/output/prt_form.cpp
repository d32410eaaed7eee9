#include "app/output/prt_form.h"

#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/output/field_room.h"
#include "app/output/print_layouts.h"
#include "app/state/app_globals.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"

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
    QString shown = QString::fromStdString(text);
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

void PrtForm::MarkWhenDelivered(MarkedForms forms, PrintedForm printed, QString name)
{
    marks_[forms].push_back({std::move(printed), std::move(name)});
}

namespace {

constexpr const char* kPassedOverCaption = "Larchwell 1095";
constexpr const char* kPassedOverHeading = "Not every selected form was printed and marked.";
constexpr const char* kDeletedBeforePrinting =
    "No form was printed for these, as another user deleted them while the job printed:";
constexpr const char* kReplacedAfterPrinting =
    "These forms were printed, but another user deleted their record or put another in its place while "
    "the job printed, so they are not marked printed:";

// The paragraph of one list: its lead line, then each name on a line of its own.
QString NamesParagraph(const char* lead, const std::vector<QString>& names)
{
    QString text = QString::fromUtf8(lead);
    for (const QString& name : names) {
        text += QStringLiteral("\r\n    ") + name;
    }
    return text;
}

void ReportPassedOver(const std::vector<QString>& passedOver, const std::vector<QString>& notMarked)
{
    QStringList paragraphs;
    if (!passedOver.empty()) {
        paragraphs << NamesParagraph(kDeletedBeforePrinting, passedOver);
    }
    if (!notMarked.empty()) {
        paragraphs << NamesParagraph(kReplacedAfterPrinting, notMarked);
    }
    if (paragraphs.isEmpty()) {
        return;
    }
    lw::SetMessageBoxText(QString::fromUtf8(kPassedOverCaption), QString::fromUtf8(kPassedOverHeading),
                          paragraphs.join(QStringLiteral("\r\n\r\n")), lw::kMessageInformation, 0);
    lw::messageBox.DoModal();
}

// Stores one family's marks; gives the names of the forms whose record was
// no longer the one printed.
template <class Facade, class Mark>
std::vector<QString> StoreMarks(Facade facade, const std::vector<Mark>& marks)
{
    std::vector<PrintedForm> printed;
    printed.reserve(marks.size());
    for (const Mark& mark : marks) {
        printed.push_back(mark.printed);
    }
    std::vector<int> passedOver;
    facade.SetPrinted(printed, passedOver);
    std::vector<QString> names;
    if (passedOver.empty()) {
        return names;
    }
    // A job whose employees were nearly all deleted meanwhile passes over
    // thousands: each is found by its key, not by a search of the marks.
    std::unordered_map<int, const QString*> nameOfKey;
    for (const Mark& mark : marks) {
        nameOfKey.emplace(mark.printed.key, &mark.name);
    }
    for (const int key : passedOver) {
        if (const auto found = nameOfKey.find(key); found != nameOfKey.end()) {
            names.push_back(*found->second);
        }
    }
    return names;
}

} // namespace

void PrtForm::End()
{
    PrtReport::End();
    if (Delivered()) {
        // Only the marks are written, so that a value another user saved
        // while the job printed stays; each family's marks in one transaction.
        std::vector<QString> notMarked;
        for (const auto& [forms, marks] : marks_) {
            std::vector<QString> names;
            switch (forms) {
            case MarkedForms::Form1094C:
                names = StoreMarks(CompanyALEFrameClass(), marks);
                break;
            case MarkedForms::Form1095C:
                names = StoreMarks(RecipientALEFrameClass(), marks);
                break;
            case MarkedForms::Form1095B:
                names = StoreMarks(RecipientGENFrameClass(), marks);
                break;
            }
            notMarked.insert(notMarked.end(), names.begin(), names.end());
        }
        ReportPassedOver(passedOver_, notMarked);
    }
    marks_.clear();
    passedOver_.clear();
}

void PrtForm::PrintAmount(int cents, int entry)
{
    PrintField(AmountText(cents), entry);
}

// --- Form 1094-B
// ------------------------------------------------------------------

bool PrtForm::Print1094B()
{
    const CompanyGENInfo filer = CompanyGENFrameClass().CompanytoViewInfo(currentCompanyPK);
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
    PrintField(std::to_string(FormsOnTransmittal(false).counted), 8);
    FinishFormPage();
    return true;
}

// --- Form 1094-C
// ------------------------------------------------------------------

bool PrtForm::Print1094C()
{
    const CompanyALEInfo employer = CompanyALEFrameClass().GetCompanyInfoToView(currentCompanyPK);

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
    PrintField(std::to_string(FormsOnTransmittal(true).counted), 17);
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
                          QString::fromStdString(employer.getName()));
    }
    return true;
}
