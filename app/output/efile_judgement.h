#pragma once
// What an e-file would stop on, judged before anything is asked of the
// clerk: the form-data writer of the family runs over the highlighted
// employees in one read of the company file, into a file of a private
// folder, and the manifest writer over the transmitter row and the [AIR]
// settings. Their gaps are the e-file's gaps, named before any Save As.
//
// The form-data file that judgement wrote is kept for the e-file that
// follows: while the company file holds what was judged (its content stamp,
// carried over the program's own writes of the transmitter row), Create
// E-File Now files those very bytes rather than writing them again. Any other
// change, by this program or another, makes the e-file write the file anew.
//
// Usage, by E File's first window and by Create E-File Now:
//
//     lw::air::Judgement judged = lw::air::JudgeEFileB(visitEmployee);
//     for (const QString& line : lw::air::GapLines(judged.gaps)) ...

#include "app/common/irs_value_rules.h"
#include "app/output/air_groups.h"
#include "app/output/form_data_c.h"
#include "library/records/company_ale_info.h"
#include "library/records/company_gen_info.h"
#include "library/records/recipient_ale_info.h"
#include "library/records/recipient_gen_info.h"

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::air {

// --- where a gap is corrected ---------------------------------------------------------

// Every kind of gap the writers report, told by whom it concerns (the start
// of its "who") and, where one "who" holds two kinds, by a text its "what"
// holds; with where the clerk corrects it and whether that is the E-File
// dialog, which opens after E File's first window. A writer that reports a
// gap of a new kind of "who" needs a row here, or its gaps are listed with
// no place to correct them; the tests walk this table.
#define LW_EFILE_GAP_KINDS(X)                                                                                \
    X(NoEmployee, "Employer", "no employee is selected", false,                                              \
      "Highlight the employees to file in the main window.")                                                 \
    X(Employer, "Employer", "", false, "Correct it with Update Employer.")                                   \
    X(Employee, "Employee ", "", false, "Correct it with Update Employee, the employee highlighted.")        \
    X(Transmitter, "Transmitter", "", true, "Correct it in the E-File dialog.")                              \
    X(Settings, "Settings", "", false, "")                                                                   \
    X(ReplacementBoxes, "This file", "e-file dialog", true, "")                                              \
    X(FormKinds, "This file", "", false, "")

enum class GapKind {
#define LW_GAP_KIND_ENUM(name, who, what, dialog, place) name,
    LW_EFILE_GAP_KINDS(LW_GAP_KIND_ENUM)
#undef LW_GAP_KIND_ENUM
};

struct GapKindRow {
    GapKind kind;
    std::string_view who;   // how the "who" of its gaps starts
    std::string_view what;  // a text its "what" holds, when not empty
    bool inEFileDialog;     // corrected in the E-File dialog
    std::string_view place; // where the clerk corrects it, when its text does not say
};

inline constexpr std::array kGapKinds = {
#define LW_GAP_KIND_ROW(name, who, what, dialog, place) GapKindRow{GapKind::name, who, what, dialog, place},
    LW_EFILE_GAP_KINDS(LW_GAP_KIND_ROW)
#undef LW_GAP_KIND_ROW
};

// The kind of a gap, by its "who"; nullptr for a "who" of no kind.
const GapKindRow* KindOf(const lw::irs::Gap& gap);

// The list's lines of the gaps: "who: what", and where to correct it.
std::vector<QString> GapLines(const lw::irs::GapList& gaps);

// The gaps E File's first window lists: those corrected in the E-File
// dialog are left to it, which opens only after that window, and to Create
// E-File Now, which lists them before any Save As.
lw::irs::GapList GapsBeforeEFileDialog(const lw::irs::GapList& gaps);

// The section of the error list that holds the gaps, which no Continue
// Anyway passes: its heading, a line saying so, then each gap's line.
inline constexpr const char* kEFileGapsHeading = "WHAT THE IRS FILING CANNOT TAKE:";
inline constexpr const char* kEFileGapsLead =
    "No e-file can be created while one of these remains. Correct each as it says, then choose E File "
    "again.";
// Appends that section to validationMessages; nothing without a gap.
void AddGapSection(const lw::irs::GapList& gaps);

// --- names the filing writes other than stored ----------------------------------------

// The business names of the employer that its e-file writes without a "?"
// ending a word ("Got Junk?" as "Got Junk"): its own and the issuer's (Form
// 1094-B), or its own, the government entity's and the group members' while
// the form holds them (Form 1094-C). One line each, as the employer editor's
// list words the field, with where to correct it. A name the filing cannot
// take at all is a gap of the writer instead.
std::vector<QString> NamesFiledAs(const CompanyGENInfo& filer);
std::vector<QString> NamesFiledAs(const CompanyALEInfo& employer);
// The same of a Form 1095-B employee's sponsor (line 10), when its form
// files the name as stored: not self-insured and not the filer's own.
void AddSponsorFiledAs(std::vector<QString>& lines, const RecipientGENInfo& employee);

// --- the judgement --------------------------------------------------------------------

// What the writers found, for the highlighted employees as they are stored.
struct Judgement {
    lw::irs::GapList gaps;        // every gap of both files, highlighted employees no longer stored aside
    std::vector<QString> filedAs; // names filed without a "?": notes, not gaps
    std::vector<int> deleted;     // highlighted keys no employee is stored under
    bool cancelled = false;       // the clerk stopped it in its wait window
};

// Judges the e-file of the current employer (currentCompanyPK) and the
// highlighted employees (selectedRecipientKeys) by running its writers,
// storing nothing. `visit` is given each highlighted employee as the writer
// reads it, top row first (one whose key holds none: key below 0), so that
// a caller's own checks need no read of their own. Keeps the form-data file
// written for the e-file that follows.
Judgement JudgeEFileB(const std::function<void(const RecipientGENInfo&)>& visit = {});
Judgement JudgeEFileC(const std::function<void(const RecipientALEInfo&)>& visit = {});

// The manifest writer's gaps over the transmitter row and the settings, for
// a file of the family ('B' or 'C') of that transmission type and `payees`
// forms: what a manifest of Create E-File Now would stop on, the form-data
// file's name aside (its Save As refuses a name the manifest would).
lw::irs::GapList ManifestGaps(const EFileInfo& transmitter, char family, const std::string& transmissionType,
                              int payees);

// Create E-File Now, before its Save As: the judgement kept when it still
// holds (the manifest's gaps judged again, as the clerk may have changed the
// transmitter row), else a judgement made now. No gap: nothing stops it.
Judgement JudgeBeforeSaveAs(bool general);

// The program's own write of the transmitter row while a judgement is kept,
// inside the transaction that holds the company file: JudgementHolds() before
// the writes, and with what it said JudgementHoldsAfterOwnWrites() after
// them and before the commit, so that a judgement that held holds on (the
// form-data run reads the row again and files the kept bytes only for the
// values judged).
bool JudgementHolds();
void JudgementHoldsAfterOwnWrites(bool held);

// Create E-File Now, once its transaction holds the company file: whether
// the kept judgement still holds, so that its form-data file may be filed.
void ConfirmJudgementForRun();
// Forgets the kept judgement and its file.
void ForgetJudgement();

// What the form-data run reads that decides its bytes, besides the stamp.
struct FormDataInputs {
    char family = 'B';
    std::vector<int> keys;
    std::string businessName;
    bool test = false;
    bool replaceTransmission = false;
    bool replaceSubmission = false;
    std::string receiptId;
    int submissionCounter = 0;
    int recordCounter = 0;

    bool operator==(const FormDataInputs&) const = default;
};
FormDataInputs InputsOf(const FormDataB& input);
FormDataInputs InputsOf(const FormDataC& input);

// The kept form-data file for a run confirmed by ConfirmJudgementForRun
// with these inputs: its bytes are written to `out`, counted in the run's
// wait window (whose Cancel stops the run as ever), and what its forms
// leave in the database is given. False when there is none: the run writes
// the file itself.
bool FilePrepared(TextReport& out, const FormDataInputs& inputs, std::vector<FiledForm>& forms,
                  bool& authoritative, LongWork& work);

} // namespace lw::air
