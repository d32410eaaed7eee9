#include "app/import/employee_import.h"

#include "app/shell/app_globals.h"

namespace lw::import {

int SelectedEmployerKey()
{
    return currentCompanyPK;
}

EmployeeStore<RecipientALEInfo> AleEmployeeStore(QString completeText)
{
    EmployeeStore<RecipientALEInfo> store;
    store.merge = [](std::vector<RecipientALEInfo> records, bool* failed) {
        return importRecALEFacade.getRecipientConflicts1(std::move(records), 0, selectedALEEmployers, failed);
    };
    store.update = [](RecipientALEInfo record) {
        return importRecALEFacade.updateALERecipientInfo(std::move(record));
    };
    store.commit = [] { return importRecALEFacade.Committransaction(); };
    store.errorList = &aleEmployeeImportErrorList;
    store.family = 1;
    store.completeText = std::move(completeText);
    return store;
}

EmployeeStore<RecipientGENInfo> GenEmployeeStore(QString completeText)
{
    EmployeeStore<RecipientGENInfo> store;
    store.merge = [](std::vector<RecipientGENInfo> records, bool* failed) {
        return importRecGENFacade.getRecipientConflicts1(std::move(records), 0, selectedGENEmployers, failed);
    };
    store.update = [](RecipientGENInfo record) {
        return importRecGENFacade.updateGENRecipientInfo(std::move(record));
    };
    store.commit = [] { return importRecGENFacade.Committransaction(); };
    store.errorList = &genEmployeeImportErrorList;
    store.family = 0;
    store.completeText = std::move(completeText);
    return store;
}

} // namespace lw::import
