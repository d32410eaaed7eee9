#pragma once
// Moving the selected employer with all its employees between the General
// (Form 1094-B / 1095-B) and the ALE (Form 1094-C / 1095-C) families: the
// field tables that say what carries over, the records built from them, and
// the question dialogs with their success boxes.
//
// Both question dialogs convert the employer of currentCompanyPK. The store
// adds the new records and deletes the old ones in one transaction; a failure
// leaves the file as it was and says so. Past half a second the conversion
// shows the program's wait window, counting the employees read, then those
// converted; its Cancel, up to the commit, leaves the file as it was too.

#include "library/records/records.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace lw {

// How a text field changes going from General to ALE (ALE to General keeps
// every text whole): a first or last name the filing takes is kept, a longer
// one is cut to what the filing takes of its length; of a middle name only
// the initial stays, its first character after any blanks.
enum class ToAleRule { Keep, FiledName, FirstCharacter };

template <class Ale, class Gen, class Value> struct FieldPair {
    const char* aleName;
    const char* genName;
    Value (Ale::*aleGet)() const;
    void (Ale::*aleSet)(Value);
    Value (Gen::*genGet)() const;
    void (Gen::*genSet)(Value);
    ToAleRule toAle = ToAleRule::Keep;
};

// The covered individuals' repeated fields, each copied slot n to slot n.
template <class Ale, class Gen> struct SlotPair {
    const char* name;
    std::string (Ale::*aleGet)(int) const;
    void (Ale::*aleSet)(int, std::string);
    std::string (Gen::*genGet)(int) const;
    void (Gen::*genSet)(int, std::string);
};

using EmployerTextPair = FieldPair<CompanyALEInfo, CompanyGENInfo, std::string>;
using EmployerFlagPair = FieldPair<CompanyALEInfo, CompanyGENInfo, bool>;
using EmployeeTextPair = FieldPair<RecipientALEInfo, RecipientGENInfo, std::string>;
using EmployeeFlagPair = FieldPair<RecipientALEInfo, RecipientGENInfo, bool>;
using EmployeeSlotPair = SlotPair<RecipientALEInfo, RecipientGENInfo>;

extern const std::vector<EmployerTextPair> kEmployerTextPairs;
extern const std::vector<EmployerFlagPair> kEmployerFlagPairs;
extern const std::vector<EmployeeTextPair> kEmployeeTextPairs;
extern const std::vector<EmployeeFlagPair> kEmployeeFlagPairs;
// Besides these, the months each individual was covered (Covered, All and
// Jan to Dec for slots 1 to 18) carry over whole.
extern const std::vector<EmployeeSlotPair> kEmployeeSlotPairs;

// New records built by the tables; every other field keeps its first value
// (no key, no employer, not validated). A new ALE employee's age is 0.
CompanyGENInfo GeneralEmployerFrom(const CompanyALEInfo& employer);
CompanyALEInfo AleEmployerFrom(const CompanyGENInfo& filer);
RecipientGENInfo GeneralEmployeeFrom(const RecipientALEInfo& employee);
RecipientALEInfo AleEmployeeFrom(const RecipientGENInfo& recipient);

// For a recipient whose first or last name the conversion to ALE cuts to
// the 20 characters the filing takes of it, counted as filed, the line that
// says so: the name as stored ("Montgomery-Whitfield, Alexandria-Christina")
// and as it is now.
std::optional<QString> NameCutForAle(const RecipientGENInfo& recipient);

// Dialog ids, which the question dialogs also end with after Yes.
inline constexpr int kConvertGeneralToAleDialog = 181;
inline constexpr int kGeneralToAleDoneDialog = 183;
inline constexpr int kConvertAleToGeneralDialog = 185;
inline constexpr int kAleToGeneralDoneDialog = 187;

inline constexpr const char* kConversionFailedCaption = "Conversion Failed";
inline constexpr const char* kConversionFailedText =
    "\n\n\n            The conversion could not be completed. Nothing was converted.";
// The failure box's text when another program held the file (reading or
// writing) past the wait.
QString ConversionHeldText();
inline constexpr const char* kConversionCancelledCaption = "Conversion Cancelled";
inline constexpr const char* kConversionCancelledText =
    "\n\n\n            The conversion was cancelled. Nothing was converted.";

// How long a conversion waits for another program that holds the file
// before it says so; a minute unless changed (tests shorten it).
void SetConversionLockWait(int milliseconds);

// "Yes" converts, "No" changes nothing.
class ConvertALEtoGeneral : public ui::Dialog {
public:
    ConvertALEtoGeneral();
    void OnYes();
};

class ConvertGeneraltoALE : public ui::Dialog {
public:
    ConvertGeneraltoALE();
    void OnYes();
};

// The success boxes, shown after a committed conversion.
class ALEtoGeneralConfirmation : public ui::Dialog {
public:
    ALEtoGeneralConfirmation();
};

// With names cut (NamesCutForAle), the box lists them under its line.
class GeneraltoALEConfirmation : public ui::Dialog {
public:
    explicit GeneraltoALEConfirmation(std::vector<QString> cutNames = {});
    bool OnInitDialog() override;

private:
    std::vector<QString> cutNames_;
};

} // namespace lw
