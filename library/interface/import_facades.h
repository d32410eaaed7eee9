#pragma once
// The program's import dialogs' access to the open company database, one
// class per kind of record imported: the saved column order of the import
// file, a transaction around a whole import, the merge of the imported records
// with the stored ones, and the update of a stored record that the user chose
// to overwrite.
//
// Nothing here throws. The transaction and update operations answer 1 when
// they succeeded, else 0.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <string>
#include <unordered_map>
#include <vector>

// The transaction of an import, shared by the four classes: it stays open
// until as many commits as begins have been made, and the store's own
// operations nest inside it.
class LW_API ImportTransactionFacade {
public:
    // Opens one more level; 0 when SQLite refused.
    int Begintransaction();
    // Begintransaction, waiting at most `milliseconds` for another program
    // that reads or writes the file: kBusy when it still held it.
    static constexpr int kBusy = 2;
    int TryBegintransaction(int milliseconds);
    // Ends the innermost level, the last one committing; nothing open is not
    // an error. 0 when the commit failed and the import was rolled back.
    int Committransaction();
    // Ends every level open without committing, so that nothing the import
    // stored stays; nothing open is not an error.
    void Rollbacktransaction();
};

// A saved column list holds, for each column of the import file in order, the
// number of the importable field it holds. Saving replaces the kind's list and
// returns the list given; a list that cannot be read comes back empty or as
// far as it was read.
//
// The conflict merges store every imported record whose identifying number
// belongs to no stored record and return the others, each carrying the key of
// the stored record it collides with. When the merge fails nothing of it is
// stored and the result is empty; `failed`, when given, then becomes true
// (and false otherwise), which tells a failure from a merge without
// conflicts. The int arguments are not used.
//
// The stored SSNs of the employers' employees, by their digits, each with
// the keys of the employees that hold it, come back from StoredSsnKeys
// without anything stored or locked past the read, for an import to check
// its file before it writes; `failed` becomes true when they cannot be read.
// StoredKeysAbroad gives, so, the keys of those employees whose address is
// outside the U.S.
using SsnKeys = std::unordered_map<std::string, std::vector<int>>;

// Form 1094-B filers.
class LW_API ImportCompGENclass : public ImportTransactionFacade {
public:
    // The list's contents are discarded; the saved list is returned.
    std::vector<int> SelectimportComplist(std::vector<int> list);
    std::vector<int> InsertcompImportList(std::vector<int> list);
    std::vector<CompanyGENInfo> getCompanyconflicts(std::vector<CompanyGENInfo> imported);
    int updatecompanyinfo(CompanyGENInfo record);
};

// Form 1094-C employers.
class LW_API ImportCompALEclass : public ImportTransactionFacade {
public:
    std::vector<int> SelectimportComplist();
    std::vector<int> InsertcompImportList(std::vector<int> list);
    std::vector<CompanyALEInfo> getCompanyconflicts(std::vector<CompanyALEInfo> imported);
    int updatecompanyinfo(CompanyALEInfo record);
};

// Form 1095-B recipients.
class LW_API ImportRecGENclass : public ImportTransactionFacade {
public:
    std::vector<int> SelectimportComplist2();
    std::vector<int> InsertcompImportList2(std::vector<int> list);
    std::vector<RecipientGENInfo> getRecipientConflicts(std::vector<CompanyGENInfo> filers,
                                                        std::vector<RecipientGENInfo> imported);
    std::vector<RecipientGENInfo> getRecipientConflicts1(std::vector<RecipientGENInfo> imported, int unused,
                                                         std::vector<CompanyGENInfo> filers,
                                                         bool* failed = nullptr);
    int updateGENRecipientInfo(RecipientGENInfo record);
    // The same, the covered individuals' row only in the columns the mask
    // marks (the import's own).
    int updateGENRecipientInfo(RecipientGENInfo record, const std::vector<bool>& coveredColumns);
    SsnKeys StoredSsnKeys(const std::vector<CompanyGENInfo>& filers, bool* failed);
    std::vector<int> StoredKeysAbroad(const std::vector<CompanyGENInfo>& filers, bool* failed);
};

// Form 1095-C employees.
class LW_API ImportRecALEclass : public ImportTransactionFacade {
public:
    std::vector<int> SelectimportComplist3();
    std::vector<int> InsertcompImportList3(std::vector<int> list);
    std::vector<RecipientALEInfo> getRecipientALEConflicts(std::vector<CompanyALEInfo> employers,
                                                           std::vector<RecipientALEInfo> imported);
    std::vector<RecipientALEInfo> getRecipientConflicts1(std::vector<RecipientALEInfo> imported, int unused,
                                                         std::vector<CompanyALEInfo> employers,
                                                         bool* failed = nullptr);
    int updateALERecipientInfo(RecipientALEInfo record);
    // The same, the child rows only in the columns the masks mark (the
    // import's own).
    int updateALERecipientInfo(RecipientALEInfo record, const std::vector<bool>& lineColumns,
                               const std::vector<bool>& coveredColumns);
    SsnKeys StoredSsnKeys(const std::vector<CompanyALEInfo>& employers, bool* failed);
    std::vector<int> StoredKeysAbroad(const std::vector<CompanyALEInfo>& employers, bool* failed);
};
