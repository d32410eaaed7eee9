#pragma once
// The aggregated group page of the Form 1094-C employer editor: Part IV,
// lines 36 to 65, the name and EIN of up to 30 other members of the group.
// The page is in use only while line 21 is answered yes. Every change of an
// edit, typed or set by the page itself, goes into the record at once, so the
// record always holds what the page shows.

#include "app/employers/company_ale_page.h"
#include "app/employers/company_ale_tables.h"

#include <QString>
#include <array>

namespace lw {

// 60 bytes in line order, the name byte before the EIN byte.
inline constexpr int kAleGroupBytes = 2 * kAleGroupLines;
using AleGroupValidity = std::array<unsigned char, kAleGroupBytes>;
using AleGroupTexts = std::array<QString, kAleGroupBytes>;

// The checks of Part IV, with the texts as typed, in the order of the bytes.
AleGroupValidity CheckAleGroup(const AleGroupTexts& texts, bool isGroup);

class CompanyALEAggTab : public CompanyALEPage {
public:
    explicit CompanyALEAggTab(CompanyALEFrame& frame);

    bool OnInitDialog() override;
    bool ValidateFields() override;
    void LoadFromRecord() override;
    void SaveToRecord() override;
    void PaintValidity() override;
    void EnableMemberFields(int line21);

    const AleGroupValidity& PageValidity() const { return pageValidity_; }

private:
    void OnEditChange(int line, bool ein);
    void EnableAll(bool enabled);

    AleGroupValidity pageValidity_{};
};

} // namespace lw
