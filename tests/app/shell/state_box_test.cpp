// The state boxes: filled from the filing's list of states, a stored value
// shown by the one reading of a state, and a value that names no state kept
// on save.
#include "app/state/state_box.h"
#include "library/interface/builtin_lists.h"
#include "platform/ui/modal_script.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace lw {
namespace {

using ui::ControlKind;

constexpr int kBox = 100;

const ui::DialogTemplate kBoxTemplate = {
    1, "State", 200, 60, {{kBox, ControlKind::DropDownList, "", 10, 10, 150, 120}}, 0,
};

class StateBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(page_.Create(&host_)); }

    QWidget host_;
    ui::Dialog page_{kBoxTemplate};
};

// The library's list keeps its rows; the codes the filing takes beside it
// (the armed forces' AA, AE and AP, and Palau) follow it.
TEST_F(StateBoxTest, FilledBoxHoldsTheWholeListInOrder)
{
    FillStateBox(page_, kBox);
    ASSERT_EQ(page_.GetCount(kBox), 63);
    EXPECT_EQ(page_.GetItemText(kBox, 0), "None");
    EXPECT_EQ(page_.GetItemText(kBox, 53), "Virginia-VA");
    EXPECT_EQ(page_.GetItemText(kBox, 54), "Virgin Islands-VI");
    EXPECT_EQ(page_.GetItemText(kBox, 58), "Wyoming-WY");
    for (int row = 0; row < 59; ++row) {
        EXPECT_EQ(page_.GetItemText(kBox, row).toStdString(), stateList[static_cast<std::size_t>(row)]);
    }
    EXPECT_EQ(page_.GetItemText(kBox, 59), "Armed Forces Americas-AA");
    EXPECT_EQ(page_.GetItemText(kBox, 60), "Armed Forces Europe-AE");
    EXPECT_EQ(page_.GetItemText(kBox, 61), "Armed Forces Pacific-AP");
    EXPECT_EQ(page_.GetItemText(kBox, 62), "Palau-PW");
    EXPECT_EQ(page_.GetCurSel(kBox), 0) << "an empty box shows None";
}

TEST_F(StateBoxTest, StoredValuesShowByTheImportersRule)
{
    struct Case {
        const char* stored;
        const char* shown;
        const char* saved;
    };
    const Case cases[] = {
        {"Alabama-AL", "Alabama-AL", "Alabama-AL"},
        {"AL", "Alabama-AL", "Alabama-AL"},
        {"alabama", "Alabama-AL", "Alabama-AL"},
        {"alabama-al", "Alabama-AL", "Alabama-AL"},
        {"Virgin Islands", "Virgin Islands-VI", "Virgin Islands-VI"},
        {"None", "None", "None"},
        {"", "None", "None"},
        {"XX", "None", "XX"},
        {"Alabama AL", "None", "Alabama AL"},
        // An APO address's state, and states stored by an earlier import.
        {"AE", "Armed Forces Europe-AE", "Armed Forces Europe-AE"},
        {"N.Y.", "New York-NY", "New York-NY"},
        {" mn ", "Minnesota-MN", "Minnesota-MN"},
        {"N-Y", "None", "N-Y"},
    };
    FillStateBox(page_, kBox);
    for (const Case& c : cases) {
        ShowStoredState(page_, kBox, c.stored);
        EXPECT_EQ(page_.GetItemText(kBox, page_.GetCurSel(kBox)), c.shown) << c.stored;
        EXPECT_EQ(StateBoxValue(page_, kBox), c.saved) << c.stored;
    }
}

TEST_F(StateBoxTest, AKeptValueGivesWayToARowTheUserPicks)
{
    FillStateBox(page_, kBox);
    ShowStoredState(page_, kBox, "XX");
    ASSERT_TRUE(ui::testing::Select(page_, kBox, 2));
    EXPECT_EQ(StateBoxValue(page_, kBox), "Alaska-AK");

    ShowStoredState(page_, kBox, "XX");
    ASSERT_TRUE(ui::testing::Select(page_, kBox, 0));
    EXPECT_EQ(StateBoxValue(page_, kBox), "None") << "picking None clears the kept value";

    ShowStoredState(page_, kBox, "Texas-TX");
    page_.SetCurSel(kBox, 5);
    EXPECT_EQ(StateBoxValue(page_, kBox), "Arkansas-AR");
}

} // namespace
} // namespace lw
