#pragma once
// The choice of which imported employees replace the stored employees with
// the same SSN. The import has already stored the employees without a
// conflict; this dialog only shows one line per conflict and returns the
// positions the user chose, and the import overwrites those.

#include "platform/ui/dialog.h"

#include <string>
#include <vector>

namespace lw::import {

inline constexpr int kConflictDialog = 345;
inline constexpr int kConflictList = 2489;
inline constexpr int kConflictOk = 2485;
inline constexpr int kConflictCancel = 2287;

class RecipientConflictImport : public lw::ui::Dialog {
public:
    RecipientConflictImport();
    bool OnInitDialog() override;

    // The lines to show, row i for conflict i; set before the dialog runs,
    // which shows them once and lets them go.
    void setConflictLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    // The chosen rows in ascending order; empty unless the dialog ended with OK.
    std::vector<int> selectedConflicts() const { return chosen_; }

private:
    void Choose();

    std::vector<std::string> lines_;
    std::vector<int> chosen_;
};

} // namespace lw::import
