/*
 * Defines the process-wide objects that app_globals.h declares, each with its starting value, and
 * ResetAppGlobals, which puts the records, selections, texts and flags back to those values. The
 * flags start at zero except currentCompanyPK at -1, and the reset writes the same values, so the
 * two lists must stay in step.
 */
#include "app/state/app_globals.h"

// One error list per editor and per import, kept for the whole run; ResetAppGlobals leaves these,
// like the facades below, untouched.
lw::FormErrorDialog aleEmployerErrorList;
lw::FormErrorDialog genEmployerErrorList;
lw::FormErrorDialog aleEmployeeErrorList;
lw::FormErrorDialog genEmployeeErrorList;
lw::FormErrorDialog aleEmployeeImportErrorList;
lw::FormErrorDialog aleEmployerImportErrorList;
lw::FormErrorDialog genEmployeeImportErrorList;
lw::FormErrorDialog genEmployerImportErrorList;

CompanyALEInfo currentALEEmployer;
RecipientALEInfo currentALEEmployee;
RecipientGENInfo currentGENEmployee;
CompanyGENInfo recipientEmployerGEN;
RecipientALEInfo employeeToDeleteALE;
RecipientGENInfo employeeToDeleteGEN;
DatabaseInfo newDatabaseInfo;
DatabaseInfo lastCreatedDatabase;
UserInfo userToDelete;
UserInfo editedUser;

std::vector<int> selectedRecipientKeys;
std::vector<CompanyALEInfo> selectedALEEmployers;
std::vector<CompanyGENInfo> selectedGENEmployers;
HighlightedEmployees<RecipientALEInfo> selectedALEEmployees;
HighlightedEmployees<RecipientGENInfo> selectedGENEmployees;

QString efileEmployerName;
QString testFileEmployerName;

LarchwellClass larchwellFacade;
CloudBackupFrameClass cloudBackupFacade;
CreateDatabaseClass createDatabaseFacade;
LarchwellLoginDialogClass loginFacade;
DeleteUserDialogClass deleteUserFacade;
UserInfoClass userInfoFacade;
CompanyGENFrameClass companyGENFacade;
CompanyALEFrameClass companyALEFacade;
RecipientGENFrameClass recipientGENFacade;
RecipientALEFrameClass recipientALEFacade;
EFileClass efileFacade;
ImportRecALEclass importRecALEFacade;
ImportCompALEclass importCompALEFacade;
ImportRecGENclass importRecGENFacade;
ImportCompGENclass importCompGENFacade;

int currentCompanyPK = -1;
int formFamily = 0;
int employeeFamily = 0;
int employeeToOpen = 0;
int statusFilter = 0;
int testFileDatabase = 0;
unsigned char newCompanyFlag = 0;
unsigned char loggedIn = 0;
int currentReportKind = 0;

void ResetAppGlobals()
{
    // Assigning {} replaces each record with a freshly value-initialised one, so its fields return
    // to their default member values.
    currentALEEmployer = {};
    currentALEEmployee = {};
    currentGENEmployee = {};
    recipientEmployerGEN = {};
    employeeToDeleteALE = {};
    employeeToDeleteGEN = {};
    newDatabaseInfo = {};
    lastCreatedDatabase = {};
    userToDelete = {};
    editedUser = {};

    selectedRecipientKeys.clear();
    selectedALEEmployers.clear();
    selectedGENEmployers.clear();
    selectedALEEmployees.clear();
    selectedGENEmployees.clear();
    // The shared validation messages are cleared here too, though they are defined with the error
    // dialog.
    lw::validationMessages.clear();

    efileEmployerName.clear();
    testFileEmployerName.clear();

    // These must match the initialisers above; currentCompanyPK returns to -1, the no-employer
    // value, not 0.
    currentCompanyPK = -1;
    formFamily = 0;
    employeeFamily = 0;
    employeeToOpen = 0;
    statusFilter = 0;
    testFileDatabase = 0;
    newCompanyFlag = 0;
    loggedIn = 0;
    currentReportKind = 0;
}
