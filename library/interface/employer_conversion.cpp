#include "library/interface/employer_conversion.h"

#include "library/interface/facade_call.h"

#include <utility>

using lw::facade::Company;

namespace {

// Runs the work in one transaction of the company database: committed when
// the work answers true, rolled back when it answers false or anything throws.
// A store call that fails inside has already doomed the transaction, so no
// later step can commit part of it.
template <class Work> int InOneTransaction(Work&& work) noexcept
{
    try {
        CompanyDatabase1095& db = Company();
        TransactionGuard whole(db);
        if (!work(db)) {
            return 0;
        }
        whole.commit();
        return 1;
    } catch (...) {
        return 0;
    }
}

} // namespace

int EmployerConversionClass::ConvertALEtoGeneral(int oldEmployerKey, CompanyGENInfo newFiler,
                                                 std::vector<int> oldEmployeeKeys,
                                                 std::vector<RecipientGENInfo> newRecipients,
                                                 const Step& step)
{
    if (oldEmployeeKeys.size() != newRecipients.size()) {
        return 0;
    }
    return InOneTransaction([&](CompanyDatabase1095& db) {
        if (!db.insertCompanyInfo(std::move(newFiler))) {
            return false;
        }
        const int filerKey = db.getGENCompanyPK();
        for (std::size_t i = 0; i < newRecipients.size(); ++i) {
            newRecipients[i].setCompany_FK(filerKey);
            if (!db.insertGENRecipientInfo(std::move(newRecipients[i]))) {
                return false;
            }
            RecipientALEInfo old;
            old.setPK(oldEmployeeKeys[i]);
            if (!db.deleteALERecipient(old) || (step && !step(i + 1))) {
                return false;
            }
        }
        CompanyALEInfo oldEmployer;
        oldEmployer.setPK(oldEmployerKey);
        return db.deleteALECompanyInfo1(oldEmployer) == 0 && db.deleteALECompanyInfo(oldEmployer);
    });
}

int EmployerConversionClass::ConvertGeneraltoALE(int oldFilerKey, CompanyALEInfo newEmployer,
                                                 std::vector<int> oldRecipientKeys,
                                                 std::vector<RecipientALEInfo> newEmployees, const Step& step)
{
    if (oldRecipientKeys.size() != newEmployees.size()) {
        return 0;
    }
    return InOneTransaction([&](CompanyDatabase1095& db) {
        if (!db.insertCompanyALEInfo(std::move(newEmployer))) {
            return false;
        }
        const int employerKey = db.getCompanyALEPK();
        for (std::size_t i = 0; i < newEmployees.size(); ++i) {
            newEmployees[i].setCompany_FK(employerKey);
            if (!db.insertALERecipientInfo(std::move(newEmployees[i]))) {
                return false;
            }
            RecipientGENInfo old;
            old.setPK(oldRecipientKeys[i]);
            if (!db.deleteGENRecipient(old) || (step && !step(i + 1))) {
                return false;
            }
        }
        CompanyGENInfo oldFiler;
        oldFiler.setPK(oldFilerKey);
        return db.deleteCompanyInfo1(oldFiler) == 0 && db.deleteCompanyInfo(oldFiler);
    });
}
