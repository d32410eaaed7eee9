#pragma once
// The employer imports: the chooser of the form family, the Form 1094-C and
// Form 1094-B import dialogs, and their common ending, which makes a new
// company database of its own for the first employer of the file.
//
// An employer import never adds to the open database, nor to any file that
// is there already. It looks for an employer of the same name in every
// catalogued database first, through the search it is given; without one it
// creates a database of its own in the year folder (the next free name, as
// "Acme_ Inc_ (2)", when the name is taken), names it, stores the employer,
// closes it and catalogues it.

#include "app/import/import_dialog.h"
#include "library/records/records.h"

#include <functional>
#include <string>

namespace lw::import {

// Whether a catalogued database already holds an employer of exactly this
// name; sets the database's name when it does.
using DuplicateSearch = std::function<bool(const std::string& name, std::string& databaseName)>;

inline constexpr ImportDialogIds kAleEmployerIds{167,  1198, 1197, 1200, 1715, 1716,
                                                 1695, 1717, 1720, 1719, 2,    2454};
inline constexpr ImportDialogIds kGenEmployerIds{165,  1714, 1199, 1194, 1201, 1202,
                                                 1203, 1204, 1205, 1206, 2,    2453};

inline constexpr int kEmployerChooser = 163;
inline constexpr int kChooseGeneral = 1179;
inline constexpr int kChooseAle = 1177;

// The tables: 153 Form 1094-C fields and 20 Form 1094-B fields.
FieldTable<CompanyALEInfo> AleEmployerFields();
FieldTable<CompanyGENInfo> GenEmployerFields();
// What each line of the file goes through besides its fields: the name,
// street and state checks and the defaults.
ImportRules<CompanyALEInfo> AleEmployerRules();
ImportRules<CompanyGENInfo> GenEmployerRules();

// The main window's search of the catalogued databases, which reads them
// without opening them as the current database.
DuplicateSearch CatalogueDuplicateSearch();

} // namespace lw::import

namespace lw {

class ImportALEEmployer : public lw::import::TableImportDialog<CompanyALEInfo> {
public:
    explicit ImportALEEmployer(lw::ui::Dialog* owner = nullptr,
                               lw::import::DuplicateSearch search = lw::import::CatalogueDuplicateSearch());
};

class ImportGeneralEmployer : public lw::import::TableImportDialog<CompanyGENInfo> {
public:
    explicit ImportGeneralEmployer(
        lw::ui::Dialog* owner = nullptr,
        lw::import::DuplicateSearch search = lw::import::CatalogueDuplicateSearch());
};

// Asks for the form family, then runs that family's import dialog.
class ImportEmployer : public lw::ui::Dialog {
public:
    explicit ImportEmployer(lw::ui::Dialog* owner = nullptr,
                            lw::import::DuplicateSearch search = lw::import::CatalogueDuplicateSearch());
    bool OnInitDialog() override;
    void OnOK() override;

private:
    lw::import::DuplicateSearch search_;
};

} // namespace lw
