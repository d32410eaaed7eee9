/*
 * Builds and runs the Part IV page: 30 name and EIN edit pairs in two columns, their numbered
 * labels and headings, and the check that turns the 60 texts into validity bytes. Each edit change
 * writes into currentALEEmployer at once. LoadFromRecord fills the edits from a copy of the
 * record, and SaveToRecord writes trimmed texts back. ValidateFields runs CheckAleGroup, keeps the
 * bytes for PaintValidity and copies them into fieldValidity from kAleGroupFirstByte on.
 */
#include "app/employers/company_ale_agg_tab.h"

#include "app/common/name_characters.h"
#include "app/common/typing_limits.h"
#include "app/common/validators.h"
#include "app/employers/employer_field_rules.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"

#include <algorithm>
#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
namespace style = lw::ui::style;

namespace {

// Control ids of the Name/EIN heading pairs over the two columns; EnableAll switches them with the
// edits.
constexpr std::array<int, 4> kHeadings = {2324, 2325, 2326, 2327};
// Longest text an EIN edit accepts, set in OnInitDialog.
constexpr int kEinLimit = 11;
// The table stands at the page's left edge, this far left of the form's own
// places, so that a narrow window shows its EIN column before any empty room.
constexpr int kLeft = 122;

// Converts an int index for std::array subscripts.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

bool LeftColumn(int line)
{
    return line < kAleGroupLines / 2;
}

lw::ui::DialogTemplate BuildGroupTemplate()
{
    std::vector<ControlTemplate> controls;
    // The edits first, line by line, the name before the EIN: the keyboard order.
    for (int line = 0; line < kAleGroupLines; ++line) {
        const AleGroupLine& row = kAleGroupTable[At(line)];
        // Left names start at 150 - 122 = 28, right ones at 258; each EIN edit sits 152 to the
        // right of its name.
        const int x = (LeftColumn(line) ? 150 : 380) - kLeft;
        const unsigned edit = style::kBorder | style::kHScroll;
        controls.push_back({row.name, ControlKind::Edit, "", x, row.top, 145, 14, edit});
        controls.push_back({row.ein, ControlKind::Edit, "", x + 152, row.top, 57, 14, edit});
    }
    static const std::array<std::string, kAleGroupLines> labels = [] {
        std::array<std::string, kAleGroupLines> texts;
        for (int line = 0; line < kAleGroupLines; ++line) {
            texts[At(line)] = std::to_string(36 + line) + ".";
        }
        return texts;
    }();
    for (int line = 0; line < kAleGroupLines; ++line) {
        const AleGroupLine& row = kAleGroupTable[At(line)];
        controls.push_back({row.label, ControlKind::Static, labels[At(line)].c_str(),
                            (LeftColumn(line) ? 135 : 365) - kLeft, row.top + 2, 14, 10});
    }
    controls.push_back({kHeadings[0], ControlKind::Static, "Name", 150 - kLeft, 17, 60, 10});
    controls.push_back({kHeadings[1], ControlKind::Static, "EIN", 302 - kLeft, 17, 40, 10});
    controls.push_back({kHeadings[2], ControlKind::Static, "Name", 380 - kLeft, 17, 60, 10});
    controls.push_back({kHeadings[3], ControlKind::Static, "EIN", 532 - kLeft, 17, 40, 10});
    constexpr int kGroupWidth = 472;
    controls.push_back({lw::ui::kNoId, ControlKind::GroupBox, "", 128 - kLeft, 9, kGroupWidth, 317});
    return {
        208, "", 128 - kLeft + kGroupWidth + 6, 332, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& GroupTemplate()
{
    // Built once, on the first call, and shared by every page.
    static const lw::ui::DialogTemplate page = BuildGroupTemplate();
    return page;
}

// A text as the save will store it; blanks alone are nothing.
QString AsStored(QString text)
{
    TrimTrailingSpaces(text);
    // A text of blanks alone becomes an empty QString, so "   " counts as no entry.
    return text.trimmed().isEmpty() ? QString() : text;
}

int EditOf(int index)
{
    const AleGroupLine& row = kAleGroupTable[At(index / 2)];
    return index % 2 == 0 ? row.name : row.ein;
}

} // namespace

AleGroupValidity CheckAleGroup(const AleGroupTexts& texts, bool isGroup)
{
    AleGroupValidity bytes;
    // A non-group employer passes every byte.
    bytes.fill(1);
    if (!isGroup) {
        return bytes;
    }
    AleGroupTexts stored;
    std::transform(texts.begin(), texts.end(), stored.begin(), AsStored);
    // A group with every name and EIN blank fails all 60 bytes.
    if (std::all_of(stored.begin(), stored.end(), [](const QString& text) { return text.isEmpty(); })) {
        bytes.fill(0);
        return bytes;
    }
    for (int line = 0; line < kAleGroupLines; ++line) {
        const QString& name = stored[At(2 * line)];
        const QString& ein = stored[At(2 * line + 1)];
        unsigned char& nameByte = bytes[At(2 * line)];
        unsigned char& einByte = bytes[At(2 * line + 1)];
        // A line with a name needs a valid EIN too: "Acme" with no EIN fails the EIN byte. An EIN
        // alone fails the name. A blank line keeps both bytes at 1.
        if (!name.isEmpty()) {
            nameByte = PassesRule(EmployerFieldRule::Name, name, false) ? 1 : 0;
            einByte = !ein.isEmpty() && IsValidEIN(ein) ? 1 : 0;
        } else if (!ein.isEmpty()) {
            nameByte = 0;
            einByte = IsValidEIN(ein) ? 1 : 0;
        }
    }
    return bytes;
}

CompanyALEAggTab::CompanyALEAggTab(CompanyALEFrame& frame) : CompanyALEPage(GroupTemplate(), frame)
{
    // All bytes pass until the first validation, so painting before it marks no edit.
    pageValidity_.fill(1);
    for (int line = 0; line < kAleGroupLines; ++line) {
        const AleGroupLine& row = kAleGroupTable[At(line)];
        OnChange(row.name, [this, line] { OnEditChange(line, false); });
        OnChange(row.ein, [this, line] { OnEditChange(line, true); });
    }
}

bool CompanyALEAggTab::OnInitDialog()
{
    CompanyALEPage::OnInitDialog();
    const QFont font = EditFont();
    for (const AleGroupLine& row : kAleGroupTable) {
        LimitToFiledBusinessName(*this, row.name);
        LimitText(row.ein, kEinLimit);
        SetControlFont(row.name, font);
        SetControlFont(row.ein, font);
    }
    return true;
}

void CompanyALEAggTab::OnEditChange(int line, bool ein)
{
    MarkEmployerModified();
    const AleGroupLine& row = kAleGroupTable[At(line)];
    const std::string text = GetText(ein ? row.ein : row.name).toStdString();
    if (ein) {
        currentALEEmployer.setEIN(line + 1, text);
    } else {
        currentALEEmployer.setName(line + 1, text);
    }
}

void CompanyALEAggTab::EnableAll(bool enabled)
{
    for (const AleGroupLine& row : kAleGroupTable) {
        Enable(row.name, enabled);
        Enable(row.ein, enabled);
        Enable(row.label, enabled);
    }
    for (const int heading : kHeadings) {
        Enable(heading, enabled);
    }
}

void CompanyALEAggTab::EnableMemberFields(int line21)
{
    // Any value but 1 disables the page and empties every edit, and each emptying writes a blank
    // into the record through OnEditChange.
    if (line21 == 1) {
        EnableAll(true);
        return;
    }
    EnableAll(false);
    for (const AleGroupLine& row : kAleGroupTable) {
        SetText(row.name, QString());
        SetText(row.ein, QString());
    }
}

void CompanyALEAggTab::LoadFromRecord()
{
    // A non-group record leaves the edits' texts as they are, only disabled.
    if (!currentALEEmployer.getIsGroup()) {
        EnableAll(false);
        return;
    }
    EnableAll(true);
    // Copies: each SetText writes the record again through the change handler.
    const CompanyALEInfo record = currentALEEmployer;
    for (int line = 0; line < kAleGroupLines; ++line) {
        const AleGroupLine& row = kAleGroupTable[At(line)];
        QString name = QString::fromStdString(record.getName(line + 1));
        QString ein = QString::fromStdString(record.getEIN(line + 1));
        SetText(row.name, TrimTrailingSpaces(name));
        SetText(row.ein, TrimTrailingSpaces(ein));
    }
    ShowStartOfTexts();
}

void CompanyALEAggTab::SaveToRecord()
{
    for (int line = 0; line < kAleGroupLines; ++line) {
        const AleGroupLine& row = kAleGroupTable[At(line)];
        QString name = GetText(row.name);
        QString ein = GetText(row.ein);
        // Stores the texts with trailing spaces trimmed, slot line + 1.
        currentALEEmployer.setName(line + 1, TrimTrailingSpaces(name).toStdString());
        currentALEEmployer.setEIN(line + 1, TrimTrailingSpaces(ein).toStdString());
    }
}

bool CompanyALEAggTab::ValidateFields()
{
    AleGroupTexts texts;
    for (int index = 0; index < kAleGroupBytes; ++index) {
        texts[At(index)] = GetText(EditOf(index));
    }
    // Texts are checked as typed; the result reaches the frame only through the bytes, and the
    // method always returns true.
    pageValidity_ = CheckAleGroup(texts, currentALEEmployer.getIsGroup());
    for (int index = 0; index < kAleGroupBytes; ++index) {
        // Page byte 0 lands in fieldValidity[kAleGroupFirstByte], and so on in order.
        fieldValidity[At(kAleGroupFirstByte + index)] = pageValidity_[At(index)];
    }
    return true;
}

void CompanyALEAggTab::PaintValidity()
{
    for (int index = 0; index < kAleGroupBytes; ++index) {
        // A non-zero byte paints the edit as passing.
        PaintCheck(EditOf(index), pageValidity_[At(index)] != 0);
    }
}

} // namespace lw
