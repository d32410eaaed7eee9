#pragma once
// The form printer: the IRS forms, each page its form image with the data
// written over it at the positions of the page's layout.

#include "app/output/prt_report.h"
#include "library/records/printed_form.h"
#include "library/records/recipient_list_entry.h"
#include "library/records/wx_format.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// The names a print job gives the forms it printed but could not mark: those
// whose record was deleted, as printed; those whose record's name or SSN was
// changed, as printed and with what changed (a new name as now stored, an SSN
// by its last digits only).
struct UnmarkedNames {
    std::vector<QString> deleted;
    std::vector<QString> changed;
};

class PrtForm : public PrtReport {
public:
    static constexpr int kLayoutEntries = 400;

    PrtForm() = default;

    // Starts the job of the report kind in currentReportKind.
    bool Begin() override;
    bool Print1094B() override;
    bool Print1094C() override;
    bool Print1095B() override;
    bool Print1095C() override;
    // Ends the job; the forms it printed are marked printed only when the job
    // reached the printer or its file whole. Marks that cannot be stored (the
    // file is busy or refuses the write) are said with the reason, and Retry
    // stores them again. Forms passed over, forms printed whose record
    // another user deleted meanwhile, forms printed whose record's name or
    // SSN another user changed after they printed (named as printed, with
    // what changed), forms left out because a job of all pages reached the
    // most pages one job prints, and forms not printed because the company's
    // file could not be read when their turn came, are said in a message,
    // with what to do about those that were not printed or changed.
    void End() override;

    // Writes the text at the position of the layout entry, on a page inside the
    // range and while the job goes on. An entry beyond the page's layout, an
    // entry marked not to print and an empty text draw nothing.
    virtual void PrintField(const std::string& text, int entry);
    // An amount of cents as units, "." and two digits, "-" first when negative.
    void PrintAmount(int cents, int entry);

    // Loads the built-in layout of the page (0 to 7) for the fields to come.
    void LoadLayout(int page);
    const std::array<WX_FORMAT, kLayoutEntries>& Layout() const { return layout_; }

protected:
    // "X" for a check box that is set, else nothing.
    static std::string Check(bool set);
    // Two texts with one blank between them.
    static std::string Joined(const std::string& first, const std::string& second);

    // The forms whose printed mark a job sets.
    enum class MarkedForms { Form1094C, Form1095C, Form1095B };
    // Records the form as printed once the job has ended well: its record is
    // marked only while it is still the one printed. `printedAs` (its names
    // and SSN as printed) names the form should its record be gone or changed
    // by then. End stores the marks of the whole job at once.
    void MarkWhenDelivered(MarkedForms forms, PrintedForm printed, PrintedRow printedAs);
    // Reads what the job prints before its first page: `first`, which gives
    // false when its read failed, then the employer through `employer`.
    // While a read fails, says why and offers Retry. False once the user
    // chose Cancel: the job then prints and marks nothing, as nothing it
    // prints may be half read.
    static bool ReadAtJobStart(const std::function<bool()>& first, const std::function<void()>& employer);
    // Whether a read of the company's file failed since ReadAtJobStart began
    // its reads (a record read is then empty, not absent).
    static bool ReadFailed();
    // A selected record whose form was not printed: another user deleted it
    // (another perhaps under its key) before the job came to it. End says so.
    void PassOver(QString name) { passedOver_.push_back(std::move(name)); }
    // Reads a selected form's record through `read` (the form of `name`).
    // While the read fails (another program holding the file past the busy
    // timeout, a file that cannot be read), says why and offers Retry;
    // `beforeAsking` runs first. False once the user chose Cancel: the job
    // then prints no more forms. A record that is not there is no failure.
    static bool ReadForm(const QString& name, const std::function<void()>& read,
                         const std::function<void()>& beforeAsking);
    // Selected forms not printed because the company's file could not be
    // read when their turn came (the first) or after (the job ended there).
    // End names them and says to print them again.
    void LeaveUnread(std::vector<QString> names)
    {
        notRead_.insert(notRead_.end(), std::make_move_iterator(names.begin()),
                        std::make_move_iterator(names.end()));
    }

    std::array<WX_FORMAT, kLayoutEntries> layout_{};
    int layoutPage_ = -1;
    int layoutLength_ = 0; // entries of the page loaded last

private:
    // Pixels from x to where the entry's text must end on the page's image;
    // none on a page without image or for an entry in no box.
    std::optional<int> RoomFor(int entry, int x) const;
    void FitText(QFont& font, QString& text, int room) const;

    struct Mark {
        PrintedForm printed;
        PrintedRow printedAs;
    };
    std::map<MarkedForms, std::vector<Mark>> marks_;
    std::vector<QString> passedOver_;
    std::vector<QString> notRead_;
    int jobKind_ = -1; // the report kind the job prints

    // Stores the job's marks; while they cannot be stored, says why and
    // offers Retry. Gives the names of the forms printed whose record was no
    // longer the one printed.
    UnmarkedNames StoreJobMarks();
    // One try: the reason the marks could not be stored, empty once they are.
    QString TryStoreMarks(UnmarkedNames& notMarked);
    // How many selected forms a job of all pages left out at the page limit;
    // none after a chosen range or Cancel stopped it.
    int FormsLeftOut() const;

    // Reads the record selected at `position` of selectedRecipientKeys and
    // the serial of its row (see ReadForm). False once the user chose Cancel:
    // that form and those after it are then left unread.
    template <class Rows, class Facade, class Record>
    bool ReadSelected(const Rows& selected, Facade& facade, std::size_t position, Record& record,
                      std::optional<std::int64_t>& serial, const std::function<void()>& beforeAsking);

    // Prints covered individual `individual` of the record as the row that
    // starts at entry `base`; names are fitted to their boxes like any value.
    template <class Record> void PrintCoveredRow(const Record& record, int individual, int base);
};

// The Forms 1095 a transmittal counts: the employees highlighted in the main
// window or, with none highlighted, every employee of the current employer;
// `total` is how many the employer has.
struct TransmittalCount {
    int counted = 0;
    int total = 0;
};
TransmittalCount FormsOnTransmittal(bool ale);

// How long the job's marks wait for another program that writes to the
// company file before the job says they could not be stored (tests).
void SetMarkLockWait(int milliseconds);

// The name a print job's message gives a form's person: the first, middle
// and last names that are not empty, a blank between each two, each
// character that shows nothing or that the filing cannot hold named by its
// code (lw::ShownText).
QString PrintedName(const PrintedRow& names);

// The highlighted employees' names as the employee list showed them, by key
// (each entry's PrintedName): what a command calls an employee whose record
// another user deleted before the command came to read it.
class ListedNames {
public:
    explicit ListedNames(const std::vector<RecipientListEntry>& listed);
    // The name under the key; a general one for a key the list did not show.
    QString NameOf(int key) const;
    std::vector<QString> NamesOf(std::span<const int> keys) const;

private:
    std::unordered_map<int, QString> names_;
};

// A paragraph of a message that names people: its lead line, then each name
// on a line of its own, then what to do about them when there is something
// to do.
QString NamesParagraph(const char* lead, const std::vector<QString>& names, const char* advice = nullptr);

// The text of an amount of cents as PrintAmount writes it.
std::string AmountText(int cents);

// What a State or province box shows: with an outside-US flag that is set, the
// stored text; else the name of a state-list entry ("Alabama-AL" gives
// "Alabama"), nothing for "None", and any other text as it is.
std::string FormStateText(const std::string& state, std::optional<bool> outsideUs = std::nullopt);
