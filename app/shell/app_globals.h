#pragma once
// What the main window shares with the dialogs and the output it opens: the
// current employer and selection, the report kind of the next output run and
// the state of the open database.

#include <QString>

#include <vector>

// Key of the employer selected in the main window, -1 when none.
extern int currentCompanyPK;
// Form family of the current employer: 0 General (Forms 1094-B/1095-B), 1 ALE (Forms 1094-C/1095-C).
extern int currentFormFamily;
// Keys of the employees selected in the employee list, in list order.
extern std::vector<int> selectedRecipientKeys;
// Report kind of the next output run.
extern int currentReportKind;
// 1 while the open company database is a test-file database.
extern int testFileDatabase;
// The current employer's name, set before the e-file dialog opens.
extern QString eFileEmployerName;
// The employer name typed for a test file, used in its place in the form data.
extern QString testFileEmployerName;
