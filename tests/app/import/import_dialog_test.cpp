// The shared import dialog on a small table of Form 1095-C fields: the
// column lists and their buttons, commands that follow the focus, the saved
// column order, the messages that stop an import, the error list, the
// progress window, the conflicts with stored employees and a failed store.
#include "app/import/employee_import.h"
#include "import_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace lw::test {
namespace {

using lw::import::ImportDialogIds;
using R = RecipientALEInfo;
using SmallDialog = lw::import::TableImportDialog<R>;

// Positional ids for the dialog and its controls; the tests reach them by member name, and DoModal
// returns the first, 234, when the close box ends the dialog.
constexpr ImportDialogIds kIds{234, 2189, 2196, 2197, 2190, 2191, 2192, 2193, 2194, 2195, 3, 2456};
// Setup keeps this flag's address, so the flag must outlive every dialog built from SmallSetup; a
// namespace-scope bool does, and every dialog in this file shares it.
bool smallPayrollMode = false;

// Builds a fresh setup for each dialog. A field's position in setup.fields is its column number in
// every list below: 0 First Name, 1 Last Name, 2 Street, 3 SSN, 4 City. So a saved list {0, 2, 3}
// reads a line's items as first name, street and SSN, in that order.
SmallDialog::Setup SmallSetup()
{
    using namespace lw::import;
    SmallDialog::Setup setup;
    setup.ids = kIds;
    setup.fields = {
        TextField<R>(lw::ValueKind::Other, "First Name", &R::setName, LengthCheck(1, 40)),
        TextField<R>(lw::ValueKind::Other, "Last Name", &R::setLName, LengthCheck(1, 40)),
        TextField<R>(lw::ValueKind::Other, "Street", &R::setStreet),
        TextField<R>(
            lw::ValueKind::Other, "SSN", [](R& r, std::string v) { r.setSSN(std::move(v)); },
            CheckWith(lw::IsValidSSN)),
        TextField<R>(lw::ValueKind::Other,
                     "City or town, a caption long enough to need the list's whole width and more",
                     &R::setCity),
    };
    setup.rules = EmployeeRules<R>(-1, 2);
    setup.rules.notInUS = [](const R& r) { return r.getaddress_alerec_notus(); };
    // Columns 0, 2 and 3: First Name, Street and SSN.
    setup.payrollPreset = {0, 2, 3};
    setup.payrollMode = &smallPayrollMode;
    // The "Unable to Import" message ends with this text, after two newlines, when column 0 is not
    // among the chosen columns.
    setup.requiredText = QStringLiteral("'First Name' is a required field.");
    setup.skipQuestion = [](int line, bool) { return QStringLiteral("Line %1 has no name.").arg(line); };
    // Loading and saving go through the same facade calls that SaveColumns writes and the checks
    // read back, so a list saved before a dialog opens is where its Selected Fields start.
    setup.loadColumns = [] { return importRecALEFacade.SelectimportComplist3(); };
    setup.saveColumns = [](const std::vector<int>& list) { importRecALEFacade.InsertcompImportList3(list); };
    // Builds what stores the employees once a file is read; the string given here is the last line
    // of every Import Complete text checked below, as in "...0 left unchanged.\nDone.".
    setup.makeEnd = [](const std::vector<int>& columns, const lw::import::ImportRules<R>& rules,
                       const lw::import::ReadOptions& options) {
        return std::make_unique<lw::import::EmployeeImportEnd<R>>(
            lw::import::AleEmployeeStore(QStringLiteral("Done.")), columns, rules, options);
    };
    return setup;
}

class ImportDialogTest : public ImportTest {
protected:
    // Writes the stored column list that the next SmallDialog loads when it starts.
    void SaveColumns(const std::vector<int>& columns) { importRecALEFacade.InsertcompImportList3(columns); }

    // Imports `bytes` with Import TXT; the steps after the file dialog come from `then`.
    int ImportTxt(const std::string& bytes, const std::function<void(ModalScript&)>& then)
    {
        // The script's steps answer the modal windows in the order they appear: the first runs
        // inside the import dialog, ChooseFile answers the file dialog, and `then` appends the
        // steps for the messages that follow.
        ModalScript script;
        // Written in binary so the bytes reach the reader exactly as given, NULs and CR LF
        // included.
        const std::string path = WriteFile("employees.txt", bytes);
        int code = 0;
        {
            // The dialog lives only in this block, so it is destroyed before the script is checked
            // and before the caller reads the store.
            SmallDialog dialog(SmallSetup());
            script.Then([&](ModalRun& run) {
                // Pressing Import TXT runs the file dialog and the whole import inside this step.
                EXPECT_TRUE(Press(dialog, kIds.importTxt));
                // A message that stops the import leaves the dialog open, so the step closes it to
                // let DoModal return; an import that completes has already closed it.
                if (run.Window().isVisible()) {
                    run.Window().close();
                }
            });
            script.ChooseFile(QString::fromStdString(path));
            then(script);
            // The code the dialog ends with; a completed import ends with 1, as the empty-file
            // test checks.
            code = dialog.DoModal();
        }
        // Fails the test for any step that raised a problem or never ran.
        ExpectNoProblems(script);
        return code;
    }
};

TEST_F(ImportDialogTest, ListsButtonsAndTheSavedColumnOrder)
{
    // Saved as SSN then First Name, so Selected Fields starts with two rows and SSN is the first.
    SaveColumns({3, 0});
    ModalScript script;
    SmallDialog dialog(SmallSetup());
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell 1095 Import Type");
        // Available Fields keeps all five fields, the chosen ones included.
        EXPECT_EQ(dialog.GetCount(kIds.available), 5);
        EXPECT_EQ(dialog.GetCount(kIds.selected), 2);
        EXPECT_EQ(dialog.GetItemText(kIds.selected, 0), "SSN");
        EXPECT_EQ(dialog.GetDefaultButton(), kIds.payroll);
        EXPECT_TRUE(dialog.IsEnabled(kIds.remove));
        // Add Field with the selection on a chosen field adds nothing.
        run.Select(kIds.available, 0);
        EXPECT_TRUE(Press(dialog, kIds.add));
        EXPECT_EQ(dialog.ColumnList(), (std::vector<int>{3, 0}));
        // Row 4 is City, appended after the two saved fields.
        run.Select(kIds.available, 4);
        EXPECT_TRUE(Press(dialog, kIds.add));
        EXPECT_EQ(dialog.ColumnList(), (std::vector<int>{3, 0, 4}));
        // Add All appends the fields not yet chosen in field order, 1 then 2.
        EXPECT_TRUE(Press(dialog, kIds.addAll));
        EXPECT_EQ(dialog.ColumnList(), (std::vector<int>{3, 0, 4, 1, 2}));
        // With all five fields chosen, both add buttons are off.
        EXPECT_FALSE(dialog.IsEnabled(kIds.add));
        EXPECT_FALSE(dialog.IsEnabled(kIds.addAll));
        EXPECT_TRUE(run.SavePng(PngPath("import", "import_dialog")));
        // A double-click on a row of Selected Fields removes that field.
        run.Select(kIds.selected, 0);
        // The signal is emitted directly, as a double-click on row 0 would emit it; removing SSN
        // leaves {0, 4, 1, 2}.
        auto* selected = dialog.ControlAs<QListWidget>(kIds.selected);
        emit selected->itemDoubleClicked(selected->item(0));
        EXPECT_EQ(dialog.ColumnList(), (std::vector<int>{0, 4, 1, 2}));
        EXPECT_TRUE(dialog.IsEnabled(kIds.add));
        // Enter and Escape on a list do nothing.
        dialog.SetFocus(kIds.selected);
        run.PressKey(Qt::Key_Return);
        run.PressKey(Qt::Key_Escape);
        // The dialog stays open and the list keeps its four fields.
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(dialog.ColumnList().size(), 4u);
        // With no field chosen, Import TXT and Remove are both off.
        EXPECT_TRUE(Press(dialog, kIds.removeAll));
        EXPECT_FALSE(dialog.IsEnabled(kIds.importTxt));
        EXPECT_FALSE(dialog.IsEnabled(kIds.remove));
        // Adds Last Name so the list now differs from the saved {3, 0}, which the check after
        // DoModal still finds.
        run.Select(kIds.available, 1);
        EXPECT_TRUE(Press(dialog, kIds.add));
        // The close box ends with the resource number and saves nothing.
        run.Window().close();
    });
    // The close box gives the first id, and the stored list is still {3, 0}.
    EXPECT_EQ(dialog.DoModal(), 234);
    ExpectNoProblems(script);
    EXPECT_EQ(importRecALEFacade.SelectimportComplist3(), (std::vector<int>{3, 0}));

    // Cancel saves the list; Enter on a focused button presses that button.
    ModalScript cancel;
    // A new dialog starts again from {3, 0}, since the close box saved nothing.
    SmallDialog again(SmallSetup());
    cancel.Then([&](ModalRun& run) {
        // Row 2 is Street; Enter on the focused Add button appends it.
        run.Select(kIds.available, 2);
        again.SetFocus(kIds.add);
        run.PressKey(Qt::Key_Return);
        EXPECT_EQ(again.ColumnList(), (std::vector<int>{3, 0, 2}));
        EXPECT_TRUE(Press(again, kIds.cancel));
    });
    // Cancel ends the dialog with 1 and saves {3, 0, 2}.
    EXPECT_EQ(again.DoModal(), 1);
    ExpectNoProblems(cancel);
    EXPECT_EQ(importRecALEFacade.SelectimportComplist3(), (std::vector<int>{3, 0, 2}));
}

TEST_F(ImportDialogTest, MessagesThatStopAnImportStoreNothing)
{
    // Without field 0 the import cannot start.
    SaveColumns({1, 2});
    QString text;
    {
        ModalScript script;
        SmallDialog dialog(SmallSetup());
        script.Then([&](ModalRun& run) {
            // Import CSV checks the columns before any file dialog opens, so the script needs no
            // ChooseFile, and the dialog stays open under the message.
            EXPECT_TRUE(Press(dialog, kIds.importCsv));
            EXPECT_TRUE(run.Window().isVisible());
            run.Window().close();
        });
        ExpectMessage(script, "Unable to Import", &text);
        dialog.DoModal();
        ExpectNoProblems(script);
        // Two newlines, then setup.requiredText.
        EXPECT_EQ(text, "\n\n'First Name' is a required field.");
    }
    // Three columns from here on, so a fourth item on a line is one too many.
    SaveColumns({0, 2, 3});
    // The file's bytes, the caption of the message that stops the import, and the whole text of
    // that message, leading newlines and tabs included.
    struct Case {
        const char* name;
        std::string bytes;
        const char* caption;
        QString text;
    };
    // The NUL file needs the explicit length 14 (11 bytes of "Ann\tMain\t1\n", two NULs and a
    // newline), since a char pointer alone would end at the first NUL. The UTF-16 file is 12
    // bytes, six characters each followed by a zero byte, with no byte-order mark. The long line
    // holds 70,000 bytes, above the 65,536 of 64 KiB. The SSNs 123-45-6789 and 123456789 count as
    // the same, dashes aside.
    const std::vector<Case> cases = {
        {"too many items", "Ann\tMain\t1\nBob\tElm\t2\nCal\tOak\t3\tx\n", "Import Failed",
         "\n\n\n\t\t\t\t   Too many import fields on line3"},
        {"NULs", std::string("Ann\tMain\t1\n\0\0\n", 14), "Import Failed",
         "\n\n\t\tThis file cannot be imported: line 2 holds the control character Ctrl-@ (hex 00), "
         "which is not text. Remove it and import the file again."},
        {"UTF-16 without its mark", std::string("A\0n\0n\0\t\0M\0\n\0", 12), "Import Failed",
         "\n\n\t\tThis file is not a text file we can read (UTF-16 without a byte-order mark?)\n\t\tThe "
         "first unreadable text is on line 1."},
        {"a long line", "Ann\tMain\t1\nBob\t" + std::string(70000, 'x') + "\t2\n", "Import Failed",
         "\n\n\n\t\t\t\t   Import failed: line 2 is longer than 64 KiB."},
        {"a quote never closed", "Ann\tMain\t1\nBob\t\"Elm\t2\nCal\tOak\t3\n", "Import Failed",
         "\n\n\n\t\t\t\t   The quote opened on line 2 is never closed."},
        {"same SSN", "Ann\tMain\t123-45-6789\nBob\tElm\t123456789\n", "Employee Import Error",
         "\n\n\t\tThe same Employee SSN appears more than once.Check before importing.\n\n\t\tLines 1 and "
         "2."},
    };
    // Each file is imported afresh; an empty store shows that even the lines before the failing
    // one were not stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportTxt(c.bytes, [&](ModalScript& script) { ExpectMessage(script, c.caption, &text); });
        // The text is overwritten by this case's message.
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(StoredAle().empty());
    }
    // The same-SSN message closed with its close box stops the import too.
    ImportTxt("Ann\tMain\t123-45-6789\nBob\tElm\t123456789\n",
              [](ModalScript& script) { script.Then([](ModalRun& run) { run.Window().close(); }); });
    // Closing that message with its close box stops the import, the same as OK.
    EXPECT_TRUE(StoredAle().empty());
    // Yes at the empty-name question stops; No skips the line.
    ImportTxt("Ann\tMain\t1\n\tElm\t2\nCal\tOak\t3\n",
              [&](ModalScript& script) { ExpectMessage(script, "Import Error", &text, lw::ui::IDOK); });
    // The question carries the number of the nameless line, 2. Yes (IDOK) ends the import, and
    // nothing is stored, Ann included.
    EXPECT_EQ(text, "Line 2 has no name.");
    EXPECT_TRUE(StoredAle().empty());
}

TEST_F(ImportDialogTest, ErrorListNamesLinesAndCaptions)
{
    // First Name, Street and SSN.
    SaveColumns({0, 2, 3});
    const std::string bytes = "Ann\tMain\t123-45-6789\n\tElm\t\nBob\t\t98-7654321\nCal\tOak\t111-22-3333\n";
    std::vector<QString> listed;
    // Cancel in the error list stores nothing.
    ImportTxt(bytes, [&](ModalScript& script) {
        ExpectMessage(script, "Import Error", nullptr, lw::ui::IDCANCEL); // No: skip line 2
        script.Then([&](ModalRun& run) {
            listed = lw::validationMessages;
            EXPECT_TRUE(run.SavePng(PngPath("import", "import_error_list")));
            run.Click(lw::ui::IDCANCEL);
        });
    });
    // Each entry gives the first name, the line and the captions of the failing fields.
    EXPECT_EQ(listed, (std::vector<QString>{"Bob (line 3: SSN, Street)"}));
    EXPECT_TRUE(StoredAle().empty());
    // Continue Anyway stores every record, none of them validated.
    QString text;
    // The same file; this time Continue Anyway takes the place of Cancel in the error list.
    ImportTxt(bytes, [&](ModalScript& script) {
        ExpectMessage(script, "Import Error", nullptr, lw::ui::IDCANCEL);
        script.Answer(lw::kContinueAnyway);
        ExpectMessage(script, "Import Complete", &text);
    });
    EXPECT_EQ(text, "Employees imported: 3 added, 0 updated, 0 left unchanged.\nDone.");
    const auto stored = StoredAle();
    ASSERT_EQ(stored.size(), 3u);
    for (const R& employee : stored) {
        // Not validated, even for Ann and Cal, whose fields passed their checks.
        EXPECT_FALSE(recipientALEFacade.GetRecipientInfoToView(employee.getPK()).getValidated());
        // Each is stored under the ALE employer that the fixture selected.
        EXPECT_EQ(employee.getCompany_FK(), aleKey_);
    }
    // The dialog saved its column list when the import closed it.
    EXPECT_EQ(importRecALEFacade.SelectimportComplist3(), (std::vector<int>{0, 2, 3}));
}

TEST_F(ImportDialogTest, EmptyFileCompletes)
{
    SaveColumns({0});
    QString text;
    // An import that completes ends the dialog with 1, even when there is nothing to store.
    EXPECT_EQ(ImportTxt("", [&](ModalScript& script) { ExpectMessage(script, "Import Complete", &text); }),
              1);
    EXPECT_EQ(text, "Employees imported: 0 added, 0 updated, 0 left unchanged.\nDone.");
    EXPECT_TRUE(StoredAle().empty());
}

TEST_F(ImportDialogTest, ProgressWindowAndItsCancel)
{
    SaveColumns({0, 2, 3});
    std::string bytes;
    // Ten thousand lines, each with its own nine-digit SSN from 100000000 to 100009999, so no line
    // conflicts with another.
    for (int i = 0; i < 10000; ++i) {
        bytes += "Name" + std::to_string(i) + "\t1 Main St\t" + std::to_string(100000000 + i) + "\n";
    }
    // A small file ends before the window is due.
    bool shown = false;
    // The fixture's 500 ms show delay is still set, and a one-line import ends before it, so the
    // observer never runs.
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow&) { shown = true; });
    ImportTxt("Ann\tMain\t123-45-6789\n",
              [&](ModalScript& script) { ExpectMessage(script, "Import Complete"); });
    EXPECT_FALSE(shown);
    // That one employee stays stored through the rest of the test.
    ASSERT_EQ(StoredAle().size(), 1u);
    // Cancel after line 5,000 stores nothing.
    lw::ui::ProgressWindow::SetShowDelay(0);
    int cancelledAt = 0;
    bool pictured = false;
    // Called repeatedly while the progress window lives; the first call saves its picture.
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& progress) {
        if (!pictured) {
            pictured = lw::ui::SaveWindowImage(*progress.Window(),
                                               PngPath("import", "progress_window").toUtf8().constData());
        }
        if (cancelledAt == 0 && progress.IsShown() && progress.Window()->isVisible()) {
            // Counts the calls made while the window shows. The 5,000th call clicks Cancel, and
            // once cancelledAt is no longer 0, later calls stop counting.
            static int seen = 0;
            if (++seen >= 5000) {
                cancelledAt = seen;
                progress.CancelButton()->click();
            }
        }
    });
    // No step is scripted after the file dialog.
    ImportTxt(bytes, [](ModalScript&) {});
    EXPECT_EQ(cancelledAt, 5000);
    EXPECT_TRUE(pictured);
    // Still only the first import's employee, so none of the 10,000 lines was stored.
    EXPECT_EQ(StoredAle().size(), 1u);
}

TEST_F(ImportDialogTest, TheConflictRowsAreAsWideAsTheWidestRowMeasures)
{
    // The widest row in pixels is neither the longest in letters nor the
    // first; kerned pairs, letters beyond Latin-1, and tabs.
    std::vector<std::string> lines;
    // 3,000 narrow rows of i's and a number. Each has more letters than either wide row inserted
    // at 1700 and 2100, so the widest row in pixels is neither the longest nor the first.
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii" + std::to_string(i));
    }
    lines.insert(lines.begin() + 1700, "AVAVAVAVAV WAWAWA To Ty LT Yo");
    lines.insert(lines.begin() + 2100, "WWWWWWWWWWWWWWWMMMMMM");
    // Three cases: the long list, rows of escaped UTF-8 letters, and rows with tabs.
    const std::vector<std::vector<std::string>> cases = {
        lines,
        {"\xce\xa9\xce\xa9\xce\xa9\xce\xa9\xce\xa9\xce\xa9\xce\xa9\xce\xa9", "ab", "\xd0\x96\xd0\x96"},
        {"Ann, SSN ***-**-0001   <--   line 1: Ann", "Ann\tB", "Ann\t\t\t\t\tBo"},
    };
    for (const std::vector<std::string>& rows : cases) {
        lw::import::RecipientConflictImport dialog;
        dialog.setConflictLines(rows);
        ModalScript script;
        script.Then([&rows](ModalRun& run) {
            // Target() is the conflict dialog that this step runs in.
            auto* list = run.Target()->ControlAs<QListWidget>(lw::import::kConflictList);
            ASSERT_NE(list, nullptr);
            // The expected width is measured row by row with the list's own font.
            const QFontMetrics metrics(list->font());
            int widest = 0;
            for (const std::string& row : rows) {
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(row)));
            }
            // The default delegate's width for row 0, minus row 0's text advance, leaves only a
            // row's padding.
            QStyleOptionViewItem option;
            option.initFrom(list);
            const int margins = QStyledItemDelegate().sizeHint(option, list->model()->index(0, 0)).width() -
                                metrics.horizontalAdvance(list->item(0)->text());
            // Row 1's size hint must equal the widest text plus that padding, whichever row is
            // widest; on failure the case's first row is printed to tell the cases apart.
            EXPECT_EQ(list->itemDelegate()->sizeHint(option, list->model()->index(1, 0)).width(),
                      widest + margins)
                << rows.front();
            // Escape closes the dialog.
            run.PressKey(Qt::Key_Escape);
        });
        dialog.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
}

TEST_F(ImportDialogTest, ConflictsChooseWhatIsOverwritten)
{
    // Stored: Ann, Bob, Cal, Dee, each with an SSN the file repeats.
    SaveColumns({0, 2, 3});
    // Stores four employees first, with SSNs 100000001 to 100000004.
    ImportTxt("Ann\tMain\t100000001\nBob\tMain\t100000002\nCal\tMain\t100000003\nDee\tMain\t100000004\n",
              [&](ModalScript& script) { ExpectMessage(script, "Import Complete"); });
    ASSERT_EQ(StoredAle().size(), 4u);
    // Ann2's 100-00-0001 matches Ann's SSN despite the dashes, and Bob2, Cal2 and Dee2 match the
    // rest. New has no SSN. So every run lists four conflicts and adds New.
    const std::string again =
        "Ann2\tElm\t100-00-0001\nBob2\tElm\t100000002\nNew\tElm\t\nCal2\tElm\t100000003\n"
        "Dee2\tElm\t100000004\n";
    struct Case {
        const char* name;
        std::function<void(ModalRun&)> choose;
        std::vector<std::string> expected; // first names stored afterwards
        const char* counts;                // what Import Complete says
    };
    const std::vector<Case> cases = {
        {"OK with none",
         [](ModalRun& run) { run.Click(lw::import::kConflictOk); },
         {"Ann", "Bob", "Cal", "Dee"},
         "1 added, 0 updated, 4 left unchanged"},
        {"rows 3, 0, 2",
         [](ModalRun& run) {
             // Rows 3, 0 and 2 are Dee, Ann and Cal, who take the file's names; Bob in row 1 is
             // left as stored.
             lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {3, 0, 2});
             // Each row masks all but the last four SSN digits and names the file line that
             // matched.
             EXPECT_EQ(run.Target()->GetItemText(lw::import::kConflictList, 1),
                       "Bob, SSN ***-**-0002   <--   line 2: Bob2");
             EXPECT_EQ(run.Target()->GetItemText(lw::import::kConflictList, 2),
                       "Cal, SSN ***-**-0003   <--   line 4: Cal2");
             EXPECT_TRUE(run.SavePng(PngPath("import", "conflict_dialog")));
             run.Click(lw::import::kConflictOk);
         },
         {"Ann2", "Bob", "Cal2", "Dee2"},
         "1 added, 3 updated, 1 left unchanged"},
        {"Enter keeps the selection",
         [](ModalRun& run) {
             // Enter with only Bob selected overwrites Bob alone.
             lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {1});
             run.PressKey(Qt::Key_Return);
         },
         {"Ann", "Bob2", "Cal", "Dee"},
         "1 added, 1 updated, 3 left unchanged"},
        {"Cancel",
         [](ModalRun& run) { run.PressKey(Qt::Key_Escape); },
         {"Ann", "Bob", "Cal", "Dee"},
         "1 added, 0 updated, 4 left unchanged"},
        {"Cancel in the progress window while storing",
         [](ModalRun& run) {
             // The delay and the observer stay set after this step; the loop below puts them back.
             lw::ui::ProgressWindow::SetShowDelay(0);
             // Cancel once two of the four stored employees were updated.
             lw::ui::ProgressWindow::SetObserver([updates = 0](lw::ui::ProgressWindow& progress) mutable {
                 // A label starting "Storing line" is counted each time the observer sees it, and
                 // the third sighting clicks Cancel.
                 for (const QLabel* label : progress.Window()->findChildren<QLabel*>()) {
                     if (label->text().startsWith("Storing line") && ++updates == 3) {
                         progress.CancelButton()->click();
                     }
                 }
             });
             // All four rows are chosen, so the store would update each of them if it ran to the
             // end.
             lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {0, 1, 2, 3});
             run.Click(lw::import::kConflictOk);
         },
         {"Ann", "Bob", "Cal", "Dee"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        // Keys and SSNs of the four, in stored order, taken before each case so the names can be
        // read back by key afterwards.
        std::vector<std::pair<int, std::string>> before;
        for (const R& e : StoredAle()) {
            before.emplace_back(e.getPK(), e.getSSN());
        }
        ImportTxt(again, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), "Employee Import Conflict ");
                EXPECT_EQ(run.Target()->GetCount(lw::import::kConflictList), 4);
                c.choose(run);
            });
            // A case without counts expects Import Cancelled in place of Import Complete.
            if (c.counts == nullptr) {
                // The import stops, its new employee gone too, and says so.
                ExpectMessage(script, "Import Cancelled", &text);
                return;
            }
            ExpectMessage(script, "Import Complete", &text);
        });
        if (c.counts != nullptr) {
            EXPECT_EQ(text, QStringLiteral("Employees imported: %1.\nDone.").arg(c.counts));
        } else {
            EXPECT_EQ(text, lw::import::kStoreCancelledText);
        }
        // Puts back the fixture's defaults, so the next case shows no window at once and cancels
        // nothing.
        lw::ui::ProgressWindow::SetObserver({});
        lw::ui::ProgressWindow::SetShowDelay(500);
        // Five is the four plus New; the cancelled store keeps only the four.
        EXPECT_EQ(StoredAle().size(), std::string(c.name).starts_with("Cancel in the progress") ? 4u : 5u);
        std::vector<std::string> names;
        for (const auto& [key, ssn] : before) {
            // Read by the keys taken before, in that order, so the names line up with `expected`.
            names.push_back(recipientALEFacade.GetRecipientInfoToView(key).getName());
        }
        EXPECT_EQ(names, c.expected);
        // Put the four back as they were and drop the new one.
        for (const R& e : StoredAle()) {
            // The added employee is told apart by a key above the last of the four.
            if (e.getPK() > before.back().first) {
                recipientALEFacade.DeleteRecipientInfo(e);
            }
        }
        // Each of the four gets its first name back by position, which expects StoredAle to return
        // them as Ann, Bob, Cal, Dee.
        for (std::size_t i = 0; i < before.size(); ++i) {
            R e = recipientALEFacade.GetRecipientInfoToView(before[i].first);
            e.setName(std::vector<std::string>{"Ann", "Bob", "Cal", "Dee"}[i]);
            recipientALEFacade.UpdateRecipientALEInfo(e);
        }
    }
}

TEST_F(ImportDialogTest, OfTwoEqualNamesOnlyTheChosenOneIsOverwritten)
{
    SaveColumns({0, 2, 3});
    // Two employees with the same first name and different SSNs.
    ImportTxt("Sam\tOne St\t200000001\nSam\tTwo St\t200000002\n",
              [&](ModalScript& script) { ExpectMessage(script, "Import Complete"); });
    const auto stored = StoredAle();
    ASSERT_EQ(stored.size(), 2u);
    ImportTxt("Sam\tNew One\t200000001\nSam\tNew Two\t200000002\n", [&](ModalScript& script) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Target()->GetItemText(lw::import::kConflictList, 0),
                      "Sam, SSN ***-**-0001   <--   line 1: Sam");
            // Choosing row 1 updates only the second Sam: the match is by SSN, not by name.
            lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {1});
            run.Click(lw::import::kConflictOk);
        });
        ExpectMessage(script, "Import Complete");
    });
    EXPECT_EQ(recipientALEFacade.GetRecipientInfoToView(stored[0].getPK()).getStreet(), "One St");
    EXPECT_EQ(recipientALEFacade.GetRecipientInfoToView(stored[1].getPK()).getStreet(), "New Two");
}

// A line that matches several stored employees adds none: it updates those
// chosen and leaves the others, and the completion counts each.
TEST_F(ImportDialogTest, ALineMatchingTwoStoredEmployeesAddsNone)
{
    // Two stored Sams share one SSN; each is added directly through the facade, which answers 1.
    for (const char* street : {"One St", "Two St"}) {
        R twin;
        twin.setName("Sam");
        twin.setStreet(street);
        twin.setSSN("300-00-0001");
        twin.setCompany_FK(aleKey_);
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(twin), 1);
    }
    const auto stored = StoredAle();
    ASSERT_EQ(stored.size(), 2u);
    SaveColumns({0, 2, 3});
    QString text;
    ImportTxt("Sam\tNew St\t300000001\nNew\tElm\t\n", [&](ModalScript& script) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Target()->GetCount(lw::import::kConflictList), 2);
            // Row 1 is the second Sam, whose street becomes New St.
            lw::ui::testing::SelectRows(*run.Target(), lw::import::kConflictList, {1});
            run.Click(lw::import::kConflictOk);
        });
        ExpectMessage(script, "Import Complete", &text);
    });
    // The one added is New; the Sam line adds nothing, updates one Sam and leaves the other.
    EXPECT_EQ(text, "Employees imported: 1 added, 1 updated, 1 left unchanged.\nDone.");
    EXPECT_EQ(StoredAle().size(), 3u);
    EXPECT_EQ(recipientALEFacade.GetRecipientInfoToView(stored[0].getPK()).getStreet(), "One St");
    EXPECT_EQ(recipientALEFacade.GetRecipientInfoToView(stored[1].getPK()).getStreet(), "New St");
}

// A spreadsheet's tab-separated export: CR LF line ends and empty cells to
// the right. Its heading line is listed with the note first and its cells
// set apart by a visible mark, its empty cells left off; a long one goes on
// in rows of their own, each seen whole in the list.
TEST_F(ImportDialogTest, AHeadingLineIsListedWithItsNoteAndCellsInView)
{
    // Column order First, Last, Street, City, SSN, the order the heading names them in.
    SaveColumns({0, 1, 2, 4, 3});
    // Eight cells per line against five columns; the three empty cells at the end do not count as
    // too many, as the completed import shows.
    const std::string bytes = "Employee First Name (as on payroll)\tEmployee Last Name (as on payroll)\tHome "
                              "Address Line 1 (street "
                              "and apartment)\tCity or Town of residence\tSSN\t\t\t\r\n"
                              "Ann\tLee\t2 Main St\tDayton\t123-45-6789\t\t\t\r\n";
    std::vector<QString> listed;
    std::vector<QString> cutOff;
    QString text;
    ImportTxt(bytes, [&](ModalScript& script) {
        script.Then([&](ModalRun& run) {
            listed = lw::validationMessages;
            auto* list = run.Target()->ControlAs<QListWidget>(lw::kErrorList);
            ASSERT_NE(list, nullptr);
            // A row whose text is at least as wide as the list's viewport counts as cut off.
            for (int row = 0; row < list->count(); ++row) {
                const QString shown = list->item(row)->text();
                if (list->fontMetrics().horizontalAdvance(shown) >= list->viewport()->width()) {
                    cutOff.push_back(shown);
                }
            }
            EXPECT_TRUE(run.SavePng(PngPath("import", "import_heading_line")));
            // Continue Anyway imports past the listed heading.
            run.Click(lw::kContinueAnyway);
        });
        ExpectMessage(script, "Import Complete", &text);
    });
    // The heading is split into three rows after its " |" marks; the two rows that continue it
    // begin with six spaces.
    EXPECT_EQ(listed,
              (std::vector<QString>{
                  "Line 1 taken for column headings, not imported: Employee First Name (as on payroll) |",
                  "      Employee Last Name (as on payroll) | Home Address Line 1 (street and apartment) |",
                  "      City or Town of residence | SSN"}));
    // front() is reached only when the check fails, that is, when cutOff is not empty.
    EXPECT_TRUE(cutOff.empty()) << cutOff.front().toStdString();
    // The heading line is neither added nor counted.
    EXPECT_EQ(text, "Employees imported: 1 added, 0 updated, 0 left unchanged.\nDone.");
    ASSERT_EQ(StoredAle().size(), 1u);
    EXPECT_EQ(StoredAle()[0].getName(), "Ann");
}

TEST_F(ImportDialogTest, StoreFailureSaysSoAndChangesNothing)
{
    SaveColumns({0, 2, 3});
    // A temporary SQLite trigger aborts the insert of any employee named Zed into recipient_C_1.
    ExecOnConnection(DatabaseHolder1095::companyDatabase,
                     "create temp trigger refuse before insert on recipient_C_1 when new.Name = 'Zed' "
                     "begin select raise(abort, 'refused'); end;");
    QString text;
    // Ann comes first and would store on her own.
    ImportTxt("Ann\tMain\t123-45-6789\nZed\tMain\t987-65-4321\n",
              [&](ModalScript& script) { ExpectMessage(script, "Import Failed", &text); });
    EXPECT_EQ(text, "\n\n\n\t\t\t\t   Unable to store the imported Employees.");
    // Ann is gone too: the failed store keeps nothing from the file.
    EXPECT_TRUE(StoredAle().empty());
}

} // namespace
} // namespace lw::test
