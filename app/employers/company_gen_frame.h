#pragma once
// The Form 1094-B employer editor: the stored filer selected in the main
// window (currentCompanyPK), Part I of the form and the issuer block, on one
// page. It checks the filer's fields before each save, lists what fails with
// "Continue Anyway", and never checks the issuer.

#include "app/employers/employer_field_rules.h"
#include "library/records/records.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QKeyEvent;

namespace lw {

inline constexpr int kGenAddEmployer = 2174;
inline constexpr int kGenUpdateEmployer = 2173;
inline constexpr int kGenName = 1018;
inline constexpr int kGenEIN = 1019;
inline constexpr int kGenContactFirst = 1020;
inline constexpr int kGenContactMiddle = 2380;
inline constexpr int kGenContactLast = 1022;
inline constexpr int kGenPhone = 1023;
inline constexpr int kGenStreet = 1025;
inline constexpr int kGenCity = 1026;
inline constexpr int kGenStateList = 1027;
inline constexpr int kGenProvince = 2412;
inline constexpr int kGenCountry = 1029;
inline constexpr int kGenZip = 1030;
inline constexpr int kGenNotInUS = 2408;
inline constexpr int kGenIssuerName = 1031;
inline constexpr int kGenIssuerEIN = 1032;
inline constexpr int kGenIssuerPhone = 1033;
inline constexpr int kGenIssuerStreet = 1034;
inline constexpr int kGenIssuerCity = 1035;
inline constexpr int kGenIssuerState = 1036;
inline constexpr int kGenIssuerCountry = 1038;
inline constexpr int kGenIssuerZip = 1039;
// The area under the header that holds the filer's and the issuer's fields;
// they scroll inside it when the window is made smaller.
inline constexpr int kGenFieldArea = 1040;
// What every way out of the editor ends it with.
inline constexpr int kGenEmployerEditorResult = 139;
inline constexpr const char* kGenEmployerCaption = "General Employer Details";

// When a field is checked: always, only when it holds something (a list:
// an entry other than "None"), or also whenever the issuer's street is given.
enum class GenNeed { Always, WhenGiven, WithStreet };

// A field of the editor: a text edit or a state list.
struct GenField {
    int id;
    const char* label; // nullptr: no label of its own
    std::string (CompanyGENInfo::*get)() const;
    void (CompanyGENInfo::*set)(std::string);
    int limit;    // typing limit; 0 for the lists
    int validity; // its validity byte, -1 when never checked
    EmployerFieldRule rule;
    bool issuer;
    GenNeed need = GenNeed::Always;
};

// The filer in the order of the form, then the issuer.
extern const std::array<GenField, 20> kGenFields;

// The filer's bytes 0 to 10, then the issuer's 11 to 18, then the contact's
// middle name.
inline constexpr int kGenEmployerValidityBytes = 20;
using GenValidity = std::array<unsigned char, kGenEmployerValidityBytes>;

// The messages of the validity bytes in the order the error list gives them.
struct GenMessage {
    int validity;
    const char* text;
};
extern const std::array<GenMessage, kGenEmployerValidityBytes> kGenMessages;

// The checks with each field's text by id (a list's shown entry).
GenValidity CheckGenEmployer(const std::map<int, QString>& texts, bool notInUS);
// One line per 0 byte, in the list's order. `noteOf(byte)` gives the true
// reason a field failed, when it knows one (a name left empty, a character the
// filing cannot write): the field's line gives it (FailedFieldLine).
std::vector<QString> GenEmployerErrorList(const GenValidity& validity,
                                          const std::function<QString(int byte)>& noteOf = {});

class CompanyGENFrame : public lw::ui::Dialog {
public:
    explicit CompanyGENFrame(lw::ui::Dialog* owner = nullptr);

    bool OnInitDialog() override;
    void OnSize(QSize client) override;
    void OnCancel() override;
    void OnClose() override;
    bool PreTranslateKey(QKeyEvent& key) override;

    void LoadFromRecord();
    void SaveToRecord();
    bool ValidateFields();
    bool ConfirmErrors();
    std::vector<QString> BuildErrorList() const;
    void OnUpdateEmployer();
    void OnAddEmployer();

    const CompanyGENInfo& Record() const { return record_; }
    const GenValidity& FieldValidity() const { return fieldValidity_; }

private:
    void OnFieldChange();
    void OnNotInUS();
    void PaintValidity();
    // The close question; `markFirst` sets employerRedMarking before it is
    // asked, otherwise only when the editor closes.
    void CloseEditor(bool markFirst);
    void Finish();

    CompanyGENInfo record_;
    // The employer's name as it was read: the name a save may correct.
    std::string nameAsRead_;
    GenValidity fieldValidity_{};
};

} // namespace lw
