#pragma once
// The two employee imports: Form 1095-C employees of the selected ALE
// employer, and Form 1095-B recipients of the selected General filer. Each
// is the shared import dialog over its own table of fields.

#include "app/import/import_dialog.h"
#include "library/records/records.h"

namespace lw::import {

inline constexpr ImportDialogIds kAleEmployeeIds{234,  2189, 2196, 2197, 2190, 2191,
                                                 2192, 2193, 2194, 2195, 3,    2456};
inline constexpr ImportDialogIds kGenEmployeeIds{179,  1209, 1207, 1208, 1210, 1211,
                                                 1212, 1213, 1214, 1215, 2198, 2455};

// The tables: 299 Form 1095-C fields (13 covered individuals) and 337 Form
// 1095-B fields (18 covered individuals).
FieldTable<RecipientALEInfo> AleEmployeeFields();
FieldTable<RecipientGENInfo> GenEmployeeFields();

// What each line of the file goes through besides its fields: the name,
// street and state checks, the payroll split and the defaults.
ImportRules<RecipientALEInfo> AleEmployeeRules();
ImportRules<RecipientGENInfo> GenEmployeeRules();

inline constexpr int kAleCoveredImportable = 13;

} // namespace lw::import

namespace lw {

class ImportALEEmployee : public lw::import::TableImportDialog<RecipientALEInfo> {
public:
    explicit ImportALEEmployee(lw::ui::Dialog* owner = nullptr);
    // On while Import from Payroll reads its file, whose first-name column
    // holds the whole name to split.
    static bool payrollMode;
};

class ImportGeneralEmployee : public lw::import::TableImportDialog<RecipientGENInfo> {
public:
    explicit ImportGeneralEmployee(lw::ui::Dialog* owner = nullptr);
    static bool payrollMode;
};

} // namespace lw
