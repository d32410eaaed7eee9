// Both employee editors on a company file that another program edits at the
// same time: the other program is a second database object on the file,
// saving the way an editor's save does.
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/state/open_elsewhere.h"
#include "employee_editor_fixture.h"
#include "library/database/company_database.h"

#include <cstdio>
#include <filesystem>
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

// Another user prints the employee's form and files it while this editor has
// the employee open: the printed mark and the e-file identifiers are no
// change of the employee, so Update saves what was typed, with no word of
// another user, and the marks stay.
TYPED_TEST(EmployeeSharedFileTest, AnUpdateAfterAnotherUsersPrintAndEFileSavesAndKeepsTheirMarks)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        this->Exec(std::string("update ") + E::kFirstTable +
                   " set printed = 1, RecordID = 41, SubmissionID = 7 where pk = " + std::to_string(adams) +
                   ";");
        lw::ui::testing::Type(frame.GeneralPage(), E::kZip, "45999", true);
        run.Click(E::kUpdate); // a refusal would show a box that no step answers
        if (run.Window().isVisible()) {
            frame.EndDialog(E::kResult);
        }
    });
    {
        typename E::Frame frame;
        frame.DoModal();
    }
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(this->Stored(adams).getZip(), "45999");
    EXPECT_TRUE(this->Stored(adams).getPrinted());
    EXPECT_EQ(this->Stored(adams).getRecordID(), 41);
    EXPECT_EQ(this->Stored(adams).getSubmissionID(), 7);
}

// Another user deletes the employee this editor has open: Update says the
// employee was deleted and keeps what was typed; Previous and Next pass over
// the employees that are gone instead of showing an empty one.
TYPED_TEST(EmployeeSharedFileTest, ADeletedEmployeeIsSaidAndPassedOver)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const int baker = this->AddEmployee("Bea", "Baker");
    const int carter = this->AddEmployee("Cal", "Carter");
    const int dunn = this->AddEmployee("Dee", "Dunn");
    const auto otherDeletes = [this](int key) {
        this->Exec(std::string("delete from ") + E::kFirstTable + " where pk = " + std::to_string(key) + ";");
    };
    this->OpenForUpdate(carter);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        otherDeletes(carter);
        lw::ui::testing::Type(frame.GeneralPage(), E::kZip, "45999", true);
        run.Click(E::kUpdate); // said deleted
        EXPECT_EQ(frame.GeneralPage().GetText(E::kZip), "45999");

        otherDeletes(baker);
        run.Click(E::kPrevious); // No: leave the change
        EXPECT_EQ(E::Current().getPK(), adams);
        EXPECT_FALSE(frame.IsEnabled(E::kUpdate));
        EXPECT_FALSE(frame.IsEnabled(E::kPrevious));
        run.Click(E::kNext);
        EXPECT_EQ(E::Current().getPK(), dunn);
        EXPECT_FALSE(frame.IsEnabled(E::kUpdate));
        EXPECT_FALSE(frame.IsEnabled(E::kNext));
        frame.EndDialog(E::kResult);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kErrorText),
                  RefusedSaveText(EditedSave::DeletedByAnotherUser, "employee", "Cal Carter"));
        EXPECT_TRUE(run.Text(kErrorText).startsWith("Another user deleted the employee \"Cal Carter\""));
        run.Click(lw::ui::IDOK);
    });
    script.Then([](ModalRun& run) { run.Click(kBoxButton7); });
    {
        typename E::Frame frame;
        frame.DoModal();
    }
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(this->EmployeeCount(), 2);
}

// With the largest key already stored, Add Employee is refused with the
// store's own reason below the editor's message.
TYPED_TEST(EmployeeSharedFileTest, AnAddRefusedForWantOfAKeySaysWhy)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    this->Exec(std::string("update ") + E::kFirstTable +
               " set pk = 2147483647 where pk = " + std::to_string(adams) + ";");
    this->OpenForNew();
    ModalScript script;
    QString text;
    script.Then([](ModalRun& run) {
        E::TypeValidEmployee(static_cast<typename E::Frame&>(*run.Target()));
        run.Click(E::kAdd);
        EXPECT_TRUE(run.Window().isVisible());
        run.Target()->EndDialog(E::kResult);
    });
    script.Then([&](ModalRun& run) {
        text = run.Text(kErrorText);
        run.Click(lw::ui::IDOK);
    });
    {
        typename E::Frame frame;
        frame.DoModal();
    }
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(kStoreFailedText) + "\n\nNo key is left for a new "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("2147483647.")) << text.toStdString();
    EXPECT_EQ(this->EmployeeCount(), 1);
}

// Another program restored a backup over the file, or renamed it away (as a
// Database Manager's Rename or Move does), while this editor had it open:
// Update is refused, saying which of the two befell the file and the way on,
// and what was typed stays in the editor. Where the Database List has the
// renamed file (another computer's Database Manager on a shared folder lists
// it anew), the refusal names it as listed and says that Open Database opens
// it, not Locate.
TYPED_TEST(EmployeeSharedFileTest, AnUpdateToAFileReplacedOrRenamedMeanwhileSaysWhich)
{
    using E = TypeParam;
    struct Case {
        const char* name;
        const char* heading;
        const char* wayOn;
    };
    const Case cases[] = {
        {"replaced", kReplacedFileHeading, "Close the database and open it again"},
        {"renamed", kMovedFileHeading, "open the file under its new name or in its new folder"},
        {"renamed-listed", kMovedFileHeading,
         "Close the database, then choose 'Open Database' in the 'File' menu and open \"Ann Renamed\" there; "
         "enter the change again."},
    };
    ASSERT_EQ(larchwellFacade.getappdb(this->file_ + " app.db"), 1);
    const std::string listedPath = this->file_ + " Ann Renamed.db";
    const DatabaseInfo listed("Ann Renamed", listedPath, 2025, false, "", "", 0);
    const int adams = this->AddEmployee("Ann", "Adams");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // Opened afresh: the file of the case before may have gone.
        DatabaseHolder1095::companyDatabase.Close();
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(this->file_, false, true));
        const std::string other = name == "renamed-listed" ? listedPath : this->file_ + " other";
        std::filesystem::copy_file(this->file_, other);
        this->OpenForUpdate(adams);
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = static_cast<typename E::Frame&>(*run.Target());
            if (name == "replaced") {
                ASSERT_EQ(std::rename(other.c_str(), this->file_.c_str()), 0);
            } else {
                ASSERT_EQ(std::rename(this->file_.c_str(), other.c_str()), 0);
            }
            if (name == "renamed-listed") {
                ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(listed), 1);
            }
            lw::ui::testing::Type(frame.GeneralPage(), E::kZip, "45999", true);
            run.Click(E::kUpdate);
            EXPECT_TRUE(run.Window().isVisible());
            EXPECT_EQ(frame.GeneralPage().GetText(E::kZip), "45999");
            frame.EndDialog(E::kResult);
        });
        QString text;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Error");
            text = run.Text(kErrorText);
            EXPECT_TRUE(run.SavePng(this->EditorPng(QStringLiteral("file-") + c.name)));
            run.Click(lw::ui::IDOK);
        });
        {
            typename E::Frame frame;
            frame.DoModal();
        }
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.heading))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(this->file_)));
        EXPECT_TRUE(text.contains(c.wayOn)) << text.toStdString();
        if (name == "renamed-listed") {
            EXPECT_TRUE(text.contains("The Database List has the file now as \"Ann Renamed\":\n\n\t" +
                                      QString::fromStdString(listedPath)))
                << text.toStdString();
            EXPECT_FALSE(text.contains("Locate")) << text.toStdString();
            ASSERT_EQ(createDatabaseFacade.Deletedatabaseinfo(listed), 1);
        }
        if (std::filesystem::exists(other)) {
            std::filesystem::rename(other, this->file_);
        }
    }
}

} // namespace
} // namespace lw::test
