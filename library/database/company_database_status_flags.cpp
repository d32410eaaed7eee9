// Clearing the work marks kept per record: validated, printed and completed on
// the recipients and employees, and the resubmission and test-file marks of the
// transmitter row. Void, corrected and every identifier stay as they are.

#include "library/database/company_database.h"

namespace {

constexpr const char* kPurgeErrorText = "Unable to purge users. ";

} // namespace

void CompanyDatabase1095::purgeGENStatusFlags()
{
    attempt(kPurgeErrorText, [&] {
        runStatement(SqlFormat("update recipient_B_1 set validated = (%i), printed = (%i), completed = (%i);",
                               0, 0, 0));
    });
}

void CompanyDatabase1095::purgeALEStatusFlags()
{
    attempt(kPurgeErrorText, [&] {
        runStatement(SqlFormat("update recipient_C_1 set validated = (%i), printed = (%i), completed = (%i);",
                               0, 0, 0));
    });
}

void CompanyDatabase1095::EFileCheckBoxes()
{
    attempt(kPurgeErrorText, [&] {
        runStatement(
            SqlFormat("update transmitter set ReSubmit = (%i), ReSubmit1 = (%i), testFile = (%i);", 0, 0, 0));
    });
}
