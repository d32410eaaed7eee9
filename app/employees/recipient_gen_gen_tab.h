#pragma once
// The General Information page of the Form 1095-B employee editor: Part I,
// the responsible individual with the origin-of-coverage letter; Part II, the
// employer of lines 10 to 15, typed, copied from the employer or cleared for
// self-insured coverage; Part III, a read-only copy of the employer's issuer.

#include "app/common/irs_value_rules.h"
#include "app/common/value_kind.h"
#include "app/employees/employee_editor_page.h"
#include "app/employees/recipient_gen_gen_checks.h"
#include "app/employers/employer_field_rules.h"
#include "library/records/records.h"

#include <array>
#include <string>

namespace lw {

// --- controls -------------------------------------------------------------------
inline constexpr int kGenNotInUS = 2408;
inline constexpr int kGenFirstName = 1111;
inline constexpr int kGenMiddleName = 1122;
inline constexpr int kGenLastName = 1110;
inline constexpr int kGenSSN = 1109;
inline constexpr int kGenDateOfBirth = 1108;
inline constexpr int kGenStreet = 1107;
inline constexpr int kGenCity = 1106;
inline constexpr int kGenStateList = 1105;
inline constexpr int kGenProvince = 2414;
inline constexpr int kGenCountry = 1103;
inline constexpr int kGenZip = 1104;
inline constexpr int kGenOrigin = 1101;
inline constexpr int kGenSelfInsured = 1102;
inline constexpr int kGenReserved = 1065;
inline constexpr int kGenCopyEmployer = 1112;
inline constexpr int kGenEmployerName = 1115;
inline constexpr int kGenEmployerEIN = 1114;
inline constexpr int kGenEmployerStreet = 1113;
inline constexpr int kGenEmployerCity = 1121;
inline constexpr int kGenEmployerState = 1116;
inline constexpr int kGenEmployerCountry = 1117;
inline constexpr int kGenEmployerZip = 1118;
inline constexpr int kGenIssuerStateList = 1707;

// The longest street lines 4 and 12 take, as the filing does.
inline constexpr int kGenStreetLength = kFiledStreetLength;

// A text box of Parts I and II and the record field it holds.
struct GenTextField {
    int id;
    const char* label;
    int limit;
    std::string (RecipientGENInfo::*get)() const;
    void (RecipientGENInfo::*set)(std::string);
    bool employer; // Part II: shown by the employer block, not by a load
    // The kind of value the box holds, which every entry names: a name's or
    // a city's typing limit is what the filing holds, counted as it writes
    // the text, and the box never cuts (LimitBox).
    NamedKind kind;
};
// In the order of the page.
extern const std::array<GenTextField, 17> kGenTextFields;

// The employer's texts that Copy Employer Information writes into Part II,
// and the issuer block of Part III. Both show the employer's record whole,
// however long an import or a conversion left a text: the filing writes the
// employer's own values for a copied block and for the issuer, and a box cut
// shorter would store and print less than is filed.
struct GenEmployerCopy {
    int id;
    std::string (CompanyGENInfo::*get)() const;
};
extern const std::array<GenEmployerCopy, 7> kGenEmployerCopies;

struct GenIssuerBox {
    int id;
    const char* label;
    int limit;
    std::string (CompanyGENInfo::*get)() const;
};
extern const std::array<GenIssuerBox, 8> kGenIssuerBoxes; // 1707 among them, limit 0

class RecipientGENGenTab : public EmployeeEditorPage {
public:
    explicit RecipientGENGenTab(EmployeeEditorFrame& frame);

    bool OnInitDialog() override;
    void ShowValidity() override;

    bool ValidateFields();
    void SaveToRecord();
    void LoadFromRecord();

    void ShowIssuerBlock();
    // Shows lines 10 to 15 stored with the recipient of `key`.
    void ShowEmployerBlock(int key);
    void CopyEmployerInformation();
    void SetSelfInsuredState(bool selfInsured);

    // 1 = valid; the checks write them, the colours read them.
    GenGeneralFlags validFlags{};

private:
    void OnEmployerSelfInsured();
    void OnCopyEmployerInformation();
    void OnAddressNotInUS();
    // Lines 10 to 15 judged as they show now, for a stored employee.
    void ShowSponsorChecks();
    void ApplyNotInUS(bool notInUS);
    void EnableEmployerBlock(bool enabled);
    // Lines 10 to 14 and 15b empty, 15a "US".
    void ClearEmployerBlock();
    // Parts I and II into the record, texts as typed.
    void CopyToRecord(RecipientGENInfo& record);
    GenGeneralTexts ReadTexts() const;
};

} // namespace lw
