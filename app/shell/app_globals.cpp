/*
 * Defines the shared window state; no employer is selected at start (-1).
 */
#include "app/shell/app_globals.h"

int currentCompanyPK = -1;
int currentFormFamily = 0;
std::vector<int> selectedRecipientKeys;
int currentReportKind = 0;
int testFileDatabase = 0;
QString eFileEmployerName;
QString testFileEmployerName;
