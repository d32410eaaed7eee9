// The Start New Year button. Until the procedure that starts the year is
// built, the button closes the dialog as the procedure would and starts
// nothing.
#include "app/import/import_prior_year.h"
#include "app/shell/app_globals.h"

namespace lw {

void ImportPriorYear::OnStartNewYear()
{
    createDatabaseFacade.dbclose();
    EndDialog(kImportPriorYearDialog);
}

} // namespace lw
