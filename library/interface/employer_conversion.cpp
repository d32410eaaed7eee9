#include "library/interface/employer_conversion.h"

#include "library/interface/facade_call.h"

#include <utility>
#include <vector>

using lw::facade::Company;
using Stage = EmployerConversionClass::Stage;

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

// The conversion of one family's employer and employees into the other's:
// `readKeys(keys, read)` and `readOld(key, count, record)` read the old
// employees, `addNew` stores the new employer and gives its key, `insert`
// and `remove` store one new employee and delete one old one, `removeOld`
// deletes the old employer once it has none left.
template <class Old, class New, class ReadKeys, class ReadOld, class AddNew, class Insert, class Remove,
          class RemoveOld>
bool Convert(const std::function<New(const Old&)>& build, const EmployerConversionClass::Step& step,
             ReadKeys readKeys, ReadOld readOld, AddNew addNew, Insert insert, Remove remove,
             RemoveOld removeOld)
{
    const auto go = [&step](Stage stage, std::size_t done) { return !step || step(stage, done); };
    std::vector<int> keys;
    if (!go(Stage::Reading, 0) ||
        !readKeys(keys, [&go](std::size_t read) { return go(Stage::Reading, read); })) {
        return false;
    }
    const int newKey = addNew();
    if (newKey < 0) {
        return false;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!go(Stage::Converting, i)) {
            return false;
        }
        Old old;
        if (!readOld(keys[i], keys.size(), old)) {
            return false;
        }
        New fresh = build(old);
        fresh.setCompany_FK(newKey);
        if (!insert(std::move(fresh)) || !remove(keys[i])) {
            return false;
        }
    }
    return go(Stage::Converting, keys.size()) && removeOld();
}

} // namespace

int EmployerConversionClass::ConvertALEtoGeneral(int oldEmployerKey, CompanyGENInfo newFiler,
                                                 const ToGeneral& build, const Step& step)
{
    return InOneTransaction([&](CompanyDatabase1095& db) {
        return Convert<RecipientALEInfo, RecipientGENInfo>(
            build, step,
            [&](std::vector<int>& keys, const std::function<bool(std::size_t)>& read) {
                return db.readALEEmployeeKeys(oldEmployerKey, keys, read);
            },
            [&](int key, std::size_t count, RecipientALEInfo& old) {
                return db.readALEEmployee(key, oldEmployerKey, count, old);
            },
            [&] { return db.insertCompanyInfo(std::move(newFiler)) ? db.getGENCompanyPK() : -1; },
            [&](RecipientGENInfo fresh) { return db.insertGENRecipientInfo(std::move(fresh)); },
            [&](int key) {
                RecipientALEInfo old;
                old.setPK(key);
                return db.deleteALERecipient(std::move(old));
            },
            [&] {
                CompanyALEInfo oldEmployer;
                oldEmployer.setPK(oldEmployerKey);
                return db.deleteALECompanyInfo1(oldEmployer) == 0 && db.deleteALECompanyInfo(oldEmployer);
            });
    });
}

int EmployerConversionClass::ConvertGeneraltoALE(int oldFilerKey, CompanyALEInfo newEmployer,
                                                 const ToAle& build, const Step& step)
{
    return InOneTransaction([&](CompanyDatabase1095& db) {
        return Convert<RecipientGENInfo, RecipientALEInfo>(
            build, step,
            [&](std::vector<int>& keys, const std::function<bool(std::size_t)>& read) {
                return db.readGENRecipientKeys(oldFilerKey, keys, read);
            },
            [&](int key, std::size_t /*count*/, RecipientGENInfo& old) {
                return db.readGENRecipient(key, old);
            },
            [&] { return db.insertCompanyALEInfo(std::move(newEmployer)) ? db.getCompanyALEPK() : -1; },
            [&](RecipientALEInfo fresh) { return db.insertALERecipientInfo(std::move(fresh)); },
            [&](int key) {
                RecipientGENInfo old;
                old.setPK(key);
                return db.deleteGENRecipient(std::move(old));
            },
            [&] {
                CompanyGENInfo oldFiler;
                oldFiler.setPK(oldFilerKey);
                return db.deleteCompanyInfo1(oldFiler) == 0 && db.deleteCompanyInfo(oldFiler);
            });
    });
}
