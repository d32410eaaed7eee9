#pragma once
// The form-data file of an e-filing of Forms 1094-C and 1095-C: the ALE
// member's Form 1094-C and one Form 1095-C for each selected employee.
//
// The writers take records, not the database: TextReport::CreateMessageFileC
// reads the employer and the transmitter row, hands the selected keys and a
// reader of one employee to WriteFormDataC, and stores the numbering that the
// written forms leave behind once the file is complete. Employees are read
// one at a time while their form is written, so a filing of many thousand
// employees never holds more than one of them.
//
// Every value goes through the IRS value rules: a value not of its type is a
// gap, and a file with gaps is not kept.

#include "app/common/irs_value_rules.h"
#include "app/output/air_groups.h"
#include "app/output/text_report.h"
#include "library/records/company_ale_info.h"
#include "library/records/efile_info.h"
#include "library/records/recipient_ale_info.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::air {

// Covered individuals of a Form 1095-C: every row the record holds is filed
// (the schema takes up to 99; the paper form continues on added pages).
inline constexpr int kForm1095CSlots = lw::records::kSlotCount;

struct FormDataC {
    EFileInfo transmitter;
    CompanyALEInfo employer;
    std::string businessName; // the employer's name, or the test file's
    std::vector<int> keys;    // the selected employees, in list order
    // The employee of a key, with the identifiers of its last filing in
    // getSubmissionID and getRecordID; a key without a stored employee gives
    // a record whose key is below 0.
    std::function<RecipientALEInfo(int key)> readEmployee;
    Numbering numbers;
    // Told the forms written so far before each next one; false stops the
    // writing, and the run then gives the file up.
    std::function<bool(std::size_t written)> step;
};

// What a written file leaves in the database: its forms, in file order, and
// whether its Form 1094-C is the employer's authoritative transmittal.
struct FiledFile {
    std::vector<FiledForm> forms;
    bool authoritative = false;
};

// Writes the whole document. A file holds one kind of form: original Forms
// 1095-C with the complete Form 1094-C; corrected Forms 1095-C with a Form
// 1094-C that ends after its authoritative transmittal answer (0); or a
// corrected Form 1094-C alone, which must be the authoritative transmittal.
FiledFile WriteFormDataC(TextReport& out, lw::irs::GapList& gaps, const FormDataC& input);

// Writes the form-data file of the current employer (currentCompanyPK) and
// the selected employees (selectedRecipientKeys) to the device's open file,
// closes it and stores the numbering the forms leave behind in one
// transaction, together with the file's path, name and size. Nothing is
// stored for a file with gaps, one that could not be written whole, or when
// the store fails; the caller then gives the file up.
FormDataRun RunFormDataC(TextReport& out, LongWork* work = nullptr);
// What a run reads before its forms: the transmitter row, the employer
// (currentCompanyPK) and its counters, the name it files and the
// highlighted keys. The forms' reader is FormDataReaderC, over `efile`.
FormDataC FormDataInputC(EFileClass& efile);
// Reads the employee of each key in turn, with the identifiers of its last
// filing that a corrected form quotes.
std::function<RecipientALEInfo(int key)> FormDataReaderC(EFileClass& efile, const std::vector<int>& keys);

// What every Form 1095-C of a file takes from the file: the receipt id that a
// corrected form quotes, and the employer's telephone as taken once.
struct Form1095CContext {
    std::string receiptId;
    std::optional<std::string> employerPhone;
};

// A stored number as a gap quotes it: in quotes, or said to be no number
// when the editor or the import stored it as not valid.
std::string QuotedStoredNumber(int stored);

// Writes one Form 1095-C under record identifier `record`.
void WriteForm1095C(TextReport& out, lw::irs::GapList& gaps, const RecipientALEInfo& employee, int record,
                    const Form1095CContext& context);

} // namespace lw::air
