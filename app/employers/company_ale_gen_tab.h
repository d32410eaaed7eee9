#pragma once
// The General Information page of the Form 1094-C employer editor: Part I
// (the ALE Member, lines 1 to 8, and the Designated Government Entity, lines 9
// to 16) and Part II (lines 19 to 22), and the choice of an address outside
// the US. One table of its fields drives the fill, the collect, the checks
// and the red text.

#include "app/employers/company_ale_page.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/employer_field_rules.h"
#include "library/records/records.h"

#include <QString>
#include <array>
#include <map>
#include <string>

namespace lw {

// A text field (edit or state list) of the page.
struct AleGenField {
    int id;
    const char* label; // nullptr: no label of its own
    int limit;         // typing limit; 0 for the lists
    std::string (CompanyALEInfo::*get)() const;
    void (CompanyALEInfo::*set)(std::string);
    int position; // its byte in the page's validity bytes
    EmployerFieldRule rule;
    bool entity; // a field of the Designated Government Entity
};

// The employer block, then the entity block, each in the order of the form.
extern const std::array<AleGenField, 21> kAleGenFields;

// The page's own validity bytes: 0 to 26 are fieldValidity's 0 to 26, 27 is
// its 127 (line 15b) and 28 its 128 (the state outside the US).
inline constexpr int kAleGenBytes = 29;
// Line 20's count, judged while line 19 is checked, sits in a byte no field
// of the form uses.
inline constexpr int kAleLine20Byte = 17;
using AleGenValidity = std::array<unsigned char, kAleGenBytes>;
int AleGenValidityIndex(int position);

// What the checks read: each field's text by id (a list's shown entry), and
// the two boxes that decide which fields are checked.
struct AleGenTexts {
    std::map<int, QString> text;
    bool notInUS = false;
    bool entity = false;
    bool line19 = false;
    QString line20;
};
AleGenValidity CheckAleEmployerGeneral(const AleGenTexts& texts);

// The questions of the page.
inline constexpr const char* kAleQuestionCaption = "1095C Validation";
inline constexpr const char* kLine19Question =
    "\r\n\r\n\r\n\t\t\t            ALE Member Information - Monthly Data will be lost!!";
inline constexpr const char* kLine21Question = "\n\n\n\t\t\t\t    Aggregated ALE Group's Data will be lost!!";
inline constexpr const char* kEntityQuestion = "Designated Government Entity's Data will be lost!!";
inline constexpr int kEntityQuestionText = 2421;

// Asks before the entity's data is emptied: "Yes" (IDOK) or "No" (IDCANCEL).
class DesignatedGovtValidation : public lw::ui::Dialog {
public:
    DesignatedGovtValidation();
};

class CompanyALEGenTab : public CompanyALEPage {
public:
    explicit CompanyALEGenTab(CompanyALEFrame& frame);

    bool OnInitDialog() override;
    bool ValidateFields() override;
    void LoadFromRecord() override;
    void SaveToRecord() override;
    void PaintValidity() override;
    void EnableDependentFields();

    const AleGenValidity& PageValidity() const { return pageValidity_; }

private:
    void OnLine19();
    void OnLine21();
    void OnDesignatedEntity();
    void OnNotInUS();
    void EnableEntity(bool enabled);
    void EnableLine19Fields(bool enabled);
    void DropLine19();
    bool EntityEmpty() const;
    AleGenTexts ReadTexts() const;

    AleGenValidity pageValidity_{};
};

} // namespace lw
