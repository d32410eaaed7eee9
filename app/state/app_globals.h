#pragma once
// The objects that live for the whole process and that the main window shares
// with the editors, the import and output dialogs and the administration:
// the reused error lists, the records being edited, the selections, the
// shared texts, one object per library facade, and the plain flags and keys.
// The message boxes, the error dialog and their texts are in app/common; the
// rename prompt and Find Databases keep their results in app/admin.
//
// All of them are built before the start-up routine runs. ResetAppGlobals
// gives the records, lists, texts and flags their first values again (tests).

#include "app/common/error_dialog.h"
#include "app/state/highlighted_employees.h"
#include "library/interface/catalogue_facades.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/import_facades.h"
#include "library/interface/login_facades.h"
#include "library/records/records.h"

#include <QString>
#include <string>
#include <vector>

// --- the validation-error lists, one per editor and import --------------------
extern lw::FormErrorDialog aleEmployerErrorList;
extern lw::FormErrorDialog genEmployerErrorList;
extern lw::FormErrorDialog aleEmployeeErrorList;
extern lw::FormErrorDialog genEmployeeErrorList;
extern lw::FormErrorDialog aleEmployeeImportErrorList;
extern lw::FormErrorDialog aleEmployerImportErrorList;
extern lw::FormErrorDialog genEmployeeImportErrorList;
extern lw::FormErrorDialog genEmployerImportErrorList;

// --- records -------------------------------------------------------------------
extern CompanyALEInfo currentALEEmployer;    // the Form 1094-C employer being edited
extern RecipientALEInfo currentALEEmployee;  // the Form 1095-C employee being edited
extern RecipientGENInfo currentGENEmployee;  // the Form 1095-B recipient being edited
extern CompanyGENInfo recipientEmployerGEN;  // the employer on the Form 1095-B General Information tab
extern RecipientALEInfo employeeToDeleteALE; // the key the employee deletion sets before each delete
extern RecipientGENInfo employeeToDeleteGEN;
extern DatabaseInfo newDatabaseInfo;     // the database the create-database dialog just made
extern DatabaseInfo lastCreatedDatabase; // the database it just catalogued, for the database manager
extern UserInfo userToDelete;            // the login that the user deletion removes
extern UserInfo editedUser;              // the login that the user-details dialog adds or updates

// --- lists -----------------------------------------------------------------------
// Keys of the employees chosen in the main window for printing and e-filing, in list order.
extern std::vector<int> selectedRecipientKeys;
extern std::vector<CompanyALEInfo> selectedALEEmployers;
extern std::vector<CompanyGENInfo> selectedGENEmployers;
// The employees highlighted, keys and names, in list order.
extern HighlightedEmployees<RecipientALEInfo> selectedALEEmployees;
extern HighlightedEmployees<RecipientGENInfo> selectedGENEmployees;

// --- texts -------------------------------------------------------------------------
// The name of the employer being e-filed, set before the e-file dialog opens.
extern QString efileEmployerName;
// The employer name typed for a test file, used in its place in the form data.
extern QString testFileEmployerName;

// --- one object per library facade -------------------------------------------------
// The facades keep no state a caller depends on, so every source file may use
// these or an instance of its own with the same results.
extern LarchwellClass larchwellFacade;
extern CloudBackupFrameClass cloudBackupFacade;
extern CreateDatabaseClass createDatabaseFacade;
extern LarchwellLoginDialogClass loginFacade;
extern DeleteUserDialogClass deleteUserFacade;
extern UserInfoClass userInfoFacade;
extern CompanyGENFrameClass companyGENFacade;
extern CompanyALEFrameClass companyALEFacade;
extern RecipientGENFrameClass recipientGENFacade;
extern RecipientALEFrameClass recipientALEFacade;
extern EFileClass efileFacade;
extern ImportRecALEclass importRecALEFacade;
extern ImportCompALEclass importCompALEFacade;
extern ImportRecGENclass importRecGENFacade;
extern ImportCompGENclass importCompGENFacade;

// --- flags, keys and modes (all start at zero unless said) ------------------------
// Key of the employer selected in the main window, -1 when none.
extern int currentCompanyPK;
// Employers listed in the main window: 0 Form 1094-B (General), 1 Form 1094-C (ALE).
extern int formFamily;
// Employees listed: 0 Form 1095-B, 1 Form 1095-C.
extern int employeeFamily;
// Key of the employee an editor is to open.
extern int employeeToOpen;
// The row chosen in the main window's status box.
extern int statusFilter;
// Non-zero while the open company database is a test-file database.
extern int testFileDatabase;
// Set while a new company database waits for its first employer.
extern unsigned char newCompanyFlag;
// 1 after a successful login in the login dialog, which sets it to 0 when it opens.
extern unsigned char loggedIn;
// Report kind of the next output run.
extern int currentReportKind;

// Gives every record, list, text and flag above its first value again.
void ResetAppGlobals();
