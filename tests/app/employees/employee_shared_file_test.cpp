// Both employee editors on a company file that another program edits at the
// same time: the other program is a second database object on the file,
// saving the way an editor's save does.
#include "app/common/error_dialog.h"
#include "employee_editor_fixture.h"
#include "library/database/company_database.h"

#include <type_traits>

namespace lw::test {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

template <class Editor> class EmployeeSharedFileTest : public EmployeeEditorTest<Editor> {
protected:
    using Record = typename Editor::Record;
    static constexpr bool kAle = std::is_same_v<Record, RecipientALEInfo>;

    // The other program opens the employee, types a new city and saves.
    void OtherProgramSavesCity(int key, const std::string& city)
    {
        CompanyDatabase1095 other;
        ASSERT_TRUE(other.Init(this->file_, false, true));
        StoredRows rows =
            other.readStoredRows(kAle ? EditedKind::AleEmployee : EditedKind::GenRecipient, key);
        Record employee;
        if constexpr (kAle) {
            employee = other.getALERecipientInfo(key);
        } else {
            employee = other.getGENRecipientInfo(key);
        }
        employee.setCity(city);
        EXPECT_EQ(other.updateEdited(employee, rows), EditedSave::Saved);
        other.Close();
    }
};

using Editors = ::testing::Types<AleEditor, GenEditor>;
TYPED_TEST_SUITE(EmployeeSharedFileTest, Editors);

// Both programs open the employee; the other saves a new city, then this
// editor's Update with a new ZIP code is refused with a message naming the
// employee. The editor stays open with the typed ZIP code and its pending
// change, and the file keeps the other's city.
TYPED_TEST(EmployeeSharedFileTest, AnUpdateOverAnotherUsersSaveIsRefusedAndKeepsWhatWasTyped)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const std::string storedZip = this->Stored(adams).getZip();
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        this->OtherProgramSavesCity(adams, "Springfield");
        lw::ui::testing::Type(frame.GeneralPage(), E::kZip, "45999", true);
        run.Click(E::kUpdate);
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(frame.GeneralPage().GetText(E::kZip), "45999");
        EXPECT_EQ(E::State().recipientModified, 1);
        frame.EndDialog(E::kResult);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Error");
        EXPECT_EQ(run.Text(kErrorText), ChangedByAnotherUserText("employee", "Ann Adams"));
        EXPECT_TRUE(run.SavePng(this->EditorPng("changed-by-another-user")));
        run.Click(lw::ui::IDOK);
    });
    {
        typename E::Frame frame;
        frame.DoModal();
    }
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(savedEmployeeKey, -1);
    EXPECT_EQ(this->Stored(adams).getCity(), "Springfield");
    EXPECT_EQ(this->Stored(adams).getZip(), storedZip);
}

} // namespace
} // namespace lw::test
