// Every dialog of the program on a common laptop screen (1366x768 less a
// panel), with the longest texts it shows: the window fits the room and each
// button it shows stays inside it. The employee editors have their own
// checks beside their fixture (tests/app/employees/screen_fit_test.cpp).
#include "app/admin/backup_database.h"
#include "app/admin/configuration_login.h"
#include "app/admin/create_database.h"
#include "app/admin/database_help.h"
#include "app/admin/database_manager.h"
#include "app/admin/database_selection_dialog.h"
#include "app/admin/find_database_dialog.h"
#include "app/admin/login_dialog.h"
#include "app/admin/rename_database.h"
#include "app/admin/restore_database.h"
#include "app/admin/update_prompts.h"
#include "app/admin/user_accounts.h"
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/text_preview.h"
#include "app/common/welcome_dialog.h"
#include "app/employers/company_ale_frame.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_gen_frame.h"
#include "app/employers/employer_conversion.h"
#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/import/import_prior_year.h"
#include "app/import/recipient_conflict_import.h"
#include "app/output/efile_dialog.h"
#include "app/output/efile_small_dialogs.h"
#include "app/output/print_dialog.h"
#include "app/shell/delete_recipient_dialog.h"
#include "app/shell/new_company_frame.h"
#include "main_window_fixture.h"
#include "platform/ui/modal_script.h"

#include <memory>

namespace lw::test {
namespace {

// The screen's room once a panel of 28 pixels is taken from 1366x768.
constexpr QSize kLaptopRoom(1366, 740);

// Longer than any text a box of the program is given.
QString LongText()
{
    // Each pass appends the same long sentence, so forty passes give a text thousands of
    // characters long, far past what any box holds on one screen.
    QString text;
    for (int i = 0; i < 40; ++i) {
        text += QStringLiteral("The database /home/clerk/Documents/Larchwell/1095/2025/Northwestern Regional "
                               "Medical and Surgical Associates 2025.db could not be opened. ");
    }
    return text;
}

// The longest name the filing takes (75 characters), as an import stores it.
const std::string kLongEmployerName =
    "Northwestern Regional Medical and Surgical Associates of Greater Springfield";

// One dialog to measure: `name` labels the trace and names the saved PNG, and `make` builds a
// fresh dialog each time it is called, so no case inherits state from an earlier run.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<lw::ui::Dialog>()> make;
};

// Covers dialogs built with no arguments; those needing arguments or globals set first are written
// out in braces in the list below.
template <class D> DialogCase Case(const char* name)
{
    return {name, [] { return std::make_unique<D>(); }};
}

const std::vector<DialogCase>& Dialogs()
{
    // Built once per process, but the `make` lambdas run only when the test calls them, so any
    // global a lambda sets takes effect just before that dialog's DoModal, after the fixture's
    // SetUp.
    static const std::vector<DialogCase> dialogs = {
        Case<CLarchwell1095Dlg>("main-window"),
        Case<CompanyGENFrame>("form-1094-b-employer-editor"),
        Case<CompanyALEFrame>("form-1094-c-employer-editor"),
        Case<WelcomeDialog>("welcome"),
        Case<AboutLarchwellDialog>("about"),
        Case<NewCompanyFrame>("new-employer"),
        {"delete-employees",
         [] {
             // Forty selected employees with the longest names the form takes
             // (the main window's run before resets the selection).
             employeeFamily = kGeneral;
             RecipientGENInfo employee;
             employee.setName("Maximiliana-Bartholomea");
             employee.setLName("Wolfeschlegelsteinhausen");
             // Forty copies of one employee with long first and last names, so the dialog's list
             // holds its largest content.
             selectedGENEmployees.assign(40, employee);
             return std::make_unique<DeleteRecipientDialog>();
         }},
        Case<PrintDialog>("print"),
        Case<HowtoEFile>("how-to-e-file"),
        Case<importantefileinfo>("e-file-information"),
        Case<TransmitterTestFile>("e-file-test-file"),
        Case<EFile>("e-file"),
        Case<ImportPriorYear>("start-new-year"),
        Case<lw::import::RecipientConflictImport>("import-conflict"),
        Case<ImportEmployer>("import-employer-type"),
        Case<ImportALEEmployer>("import-form-1094-c-employer-fields"),
        Case<ImportGeneralEmployer>("import-form-1094-b-employer-fields"),
        Case<ImportALEEmployee>("import-form-1095-c-employee-fields"),
        Case<ImportGeneralEmployee>("import-form-1095-b-employee-fields"),
        Case<RestoreDatabase>("restore"),
        Case<lw::CreateDatabase>("create-database"),
        Case<RenameDatabase>("rename-database"),
        Case<FindDatabaseDialog>("find-databases"),
        Case<DatabaseSelectionDialog>("open-database"),
        Case<ConfigurationMessageBox>("configuration-question"),
        Case<ConfigurationFileManager>("configuration-file-manager"),
        Case<ConfigurationLogin>("configuration-login"),
        Case<AdminDialog>("user-accounts"),
        Case<UserDetailsDialog>("user-details"),
        Case<DeleteUser>("delete-user"),
        Case<BackupDatabase>("cloud-backup"),
        Case<DatabaseManager>("database-manager"),
        Case<LoginDialog>("login"),
        Case<DBManagerHelpDlg>("database-manager-help"),
        Case<CheckForUpdatesDialog>("check-for-updates"),
        Case<ConvertALEtoGeneral>("convert-to-form-1094-b"),
        Case<ConvertGeneraltoALE>("convert-to-form-1094-c"),
        Case<ALEtoGeneralConfirmation>("converted-to-form-1094-b"),
        Case<GeneraltoALEConfirmation>("converted-to-form-1094-c"),
        Case<DesignatedGovtValidation>("designated-entity-question"),
        Case<ErrorDialog>("error"),
        Case<FormErrorDialog>("error-list"),
        Case<LWMessage>("note"),
        Case<lwMessageBoxDialog>("message-box"),
        Case<lwMessageBoxDialog1>("message-box-1"),
        Case<lwMessageBoxDialog2>("message-box-2"),
        {"print-preview", [] { return std::make_unique<CPrintPreviewDlg>(LongText(), nullptr); }},
        {"copied", [] { return std::make_unique<CSuccessfullMessage>(QStringLiteral("Copied"), nullptr); }},
    };
    return dialogs;
}

// The push buttons the dialog shows, as ids.
std::vector<int> ShownButtons(const lw::ui::Dialog& dialog)
{
    // Only push buttons with a real id that are visible at the moment of the check; buttons hidden
    // or without an id are skipped, since they show nothing the clerk could lose.
    std::vector<int> buttons;
    for (const lw::ui::ControlTemplate& control : dialog.Template().controls) {
        if (control.kind == lw::ui::ControlKind::PushButton && control.id != lw::ui::kNoId &&
            dialog.IsVisible(control.id)) {
            buttons.push_back(control.id);
        }
    }
    return buttons;
}

class DialogScreenFitTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Set before any dialog is built, so each dialog sizes itself against the 1366x740 room
        // rather than the test machine's screen.
        lw::ui::SetScreenRoom(kLaptopRoom);
        CreateDatabase("Northwestern Regional Medical and Surgical Associates");
        // Both employers carry the 75-character name; the general one is made current here, and
        // the ALE key is kept for the 1094-C editor case.
        const int general = AddEmployer(kGeneral, kLongEmployerName);
        aleKey_ = AddEmployer(kAle, kLongEmployerName);
        currentCompanyPK = general;
        const QString text = LongText();
        // Every message global gets the long text, so each box in the list opens with the longest
        // content it could be given.
        setMessage(nullptr, QStringLiteral("Error"), text, 1);
        SetMessageBoxText(QStringLiteral("Larchwell Message"), text, text, kMessageError, 0);
        SetMessageBoxText2(QStringLiteral("Larchwell Message"), text, text, kMessageQuestion);
        yesNoText = text;
        // Three hundred validation lines, each the first 200 characters of the long text, to fill
        // the error list.
        validationMessages.assign(300, text.left(200));
    }

    void TearDown() override
    {
        // Sets the room back to an empty size and clears the lists filled for these cases, so
        // later tests do not inherit them.
        lw::ui::SetScreenRoom(QSize());
        validationMessages.clear();
        selectedGENEmployees.clear();
        MainWindowTest::TearDown();
    }

    // Holds -1 until SetUp stores the ALE employer's key.
    int aleKey_ = -1;
};

TEST_F(DialogScreenFitTest, EveryDialogFitsALaptopScreenWithItsButtonsInView)
{
    for (const DialogCase& dialogCase : Dialogs()) {
        SCOPED_TRACE(dialogCase.name);
        // The 1094-C editor needs an ALE employer, so the current company switches to it here;
        // cases earlier in the list run with the general employer.
        if (QString::fromUtf8(dialogCase.name).contains(QStringLiteral("1094-c-employer-editor"))) {
            currentCompanyPK = aleKey_;
        }
        // Set only inside the script step, so a dialog that returns from DoModal without ever
        // showing fails the check below.
        bool measured = false;
        ui::testing::ModalScript script;
        script.Then([&](ui::testing::ModalRun& run) {
            measured = true;
            const QSize window = run.Window().size();
            // The frame is added to the window size before comparing; for example, a window 1350
            // wide fails if the frame width brings it past 1366.
            EXPECT_LE(window.width() + lw::ui::Dialog::kFrameWidth, kLaptopRoom.width());
            EXPECT_LE(window.height() + lw::ui::Dialog::kFrameHeight, kLaptopRoom.height());
            lw::ui::Dialog& dialog = *run.Target();
            // Button rectangles are in client coordinates from (0, 0), and `contains` passes only
            // when a button's whole rectangle lies inside the client area.
            const QRect client(QPoint(0, 0), dialog.ClientSize());
            for (const int id : ShownButtons(dialog)) {
                EXPECT_TRUE(client.contains(dialog.ControlRect(id))) << "button " << id;
            }
            // One picture per case, named after it, so a failure can be seen as the clerk would
            // see it.
            run.SavePng(PngPath("screen-fit", QString::fromUtf8(dialogCase.name)));
            // Closing with Cancel lets DoModal return so the loop can move to the next dialog.
            dialog.EndDialog(lw::ui::IDCANCEL);
        });
        // The dialog lives only for this statement and is destroyed once DoModal returns.
        dialogCase.make()->DoModal();
        EXPECT_TRUE(measured);
    }
}

} // namespace
} // namespace lw::test
