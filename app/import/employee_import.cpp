#include "app/import/employee_import.h"

#include "app/state/app_globals.h"

namespace lw::import {

int SelectedEmployerKey()
{
    return currentCompanyPK;
}

std::string MaskedSsn(const std::string& ssn)
{
    const std::string digits = NumberDigits(ssn);
    return "***-**-" + (digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits);
}

std::string ConflictRow(const std::string& storedName, const std::string& storedSsn,
                        const EmployeeConflict& conflict)
{
    const std::string stored = storedName.empty() ? std::string("(stored employee)") : storedName;
    return stored + ", SSN " + MaskedSsn(storedSsn) + "   <--   line " + std::to_string(conflict.line) +
           ": " + conflict.fileName;
}

EmployeeStore<RecipientALEInfo> AleEmployeeStore(QString completeText)
{
    EmployeeStore<RecipientALEInfo> store;
    store.merge = [](std::vector<RecipientALEInfo> records, bool* failed) {
        return importRecALEFacade.getRecipientConflicts1(std::move(records), 0, selectedALEEmployers, failed);
    };
    store.read = [](int key) { return recipientALEFacade.GetRecipientInfoToView(key); };
    store.list = [] { return recipientALEFacade.FillALERecipientList(selectedALEEmployers, "", 0, 0); };
    store.update = [](RecipientALEInfo record) {
        return importRecALEFacade.updateALERecipientInfo(std::move(record));
    };
    store.transaction = &importRecALEFacade;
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
    store.read = [](int key) { return recipientGENFacade.GetRecipientInfoToView(key); };
    store.list = [] { return recipientGENFacade.FillGENRecipientList(selectedGENEmployers, "", 0, 0); };
    store.update = [](RecipientGENInfo record) {
        return importRecGENFacade.updateGENRecipientInfo(std::move(record));
    };
    store.transaction = &importRecGENFacade;
    store.errorList = &genEmployeeImportErrorList;
    store.family = 0;
    store.completeText = std::move(completeText);
    return store;
}

} // namespace lw::import
