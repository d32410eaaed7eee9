#pragma once
// A company database that the form printers read through the library's one
// company database object, in a fresh temporary folder that HOME points into,
// and the ways a test prints: on recording surfaces or to a PDF file.

#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/output/output_device.h"
#include "app/output/print_layouts.h"
#include "app/output/print_test_support.h"
#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "library/records/records.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace lw::test {

// Texts drawn on one page, by the layout position (hundredths of an inch)
// they were drawn at; the surface's 600 pixels per inch make 6 pixels one
// hundredth.
using PlacedTexts = std::multimap<std::pair<int, int>, QString>;

inline PlacedTexts PlacedOn(const PrintLog& log, int page)
{
    PlacedTexts placed;
    for (const DrawnText& text : log.OnPage(page)) {
        placed.emplace(std::make_pair(text.x / 6, text.y / 6), text.text);
    }
    return placed;
}

// The text drawn at the position of a layout entry, "<none>" when nothing is.
inline QString TextAt(const PlacedTexts& placed, int layoutPage, int entry)
{
    const WX_FORMAT& field = lw::print::BuiltInLayout(layoutPage)[static_cast<std::size_t>(entry)];
    const auto range = placed.equal_range({field.xCoord, field.yCoord});
    QStringList texts;
    for (auto it = range.first; it != range.second; ++it) {
        texts << it->second;
    }
    return texts.isEmpty() ? QStringLiteral("<none>") : texts.join('|');
}

// Two business names of the filing's full 75 characters, for the boxes
// that print a name smaller rather than cut it.
inline const QString kAuthorityOf75 =
    QStringLiteral("Northern Plains Regional Water and Sewer Authority of the Dakotas and Idaho");
inline const QString kInsurerOf75 =
    QStringLiteral("Northern Plains Mutual Health Insurance Company of the Dakotas and Nebraska");

// An employer with every field of Form 1094-C set.
inline CompanyALEInfo PrintedEmployer()
{
    CompanyALEInfo e;
    e.setName("Birch Manufacturing Inc");
    e.setEIN("12-3456789");
    e.setStreet("700 Mill Road");
    e.setCity("Dayton");
    e.setState("Ohio-OH");
    e.setZip("45402");
    e.setCountry("US");
    e.setContact("Carol");
    e.setContact1("Nguyen");
    e.setContactPhone("937-555-0142");
    e.setCorrected(true);
    e.setIsDesign(true);
    e.setDesignName("County Schools");
    e.setDesignEIN("33-4445555");
    e.setDesignStreet("2 School St");
    e.setDesignCity("Xenia");
    e.setDesignState("Ohio-OH");
    e.setDesignZip("45385");
    e.setDesignCountry("US");
    e.setDesignCtName("Dan");
    e.setDesignCtLName("Ortiz");
    e.setDesignCtPhone("937-555-0100");
    e.setIsMember(true);
    e.setNoOFAdd(250);
    e.setIsGroup(true);
    e.setQualify(true);
    e.setPercentage(true);
    for (int period = 0; period <= 12; ++period) {
        e.setCover(period, period % 2 == 0);
        e.setCoverNo(period, period % 2 == 1);
        e.setCount(period, std::to_string(100 + period));
        e.setTotal(period, std::to_string(200 + period));
        e.setAgg(period, period == 3);
    }
    for (int k = 1; k <= 30; ++k) {
        e.setName(k, "Member" + std::to_string(k));
        e.setEIN(k, "10-00000" + std::to_string(10 + k));
    }
    return e;
}

// A Form 1095-C employee with what a plain form prints.
inline RecipientALEInfo PlainEmployee(const std::string& first)
{
    RecipientALEInfo e;
    e.setName(first);
    e.setLName("Stone");
    e.setSSN("321-54-9876");
    e.setStreet("8 Elm St");
    e.setCity("Kettering");
    e.setState("Ohio-OH");
    e.setZip("45429");
    e.setAllOffCov("1E");
    return e;
}

class FormPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("HOME", (folder_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "home/.config").c_str(), 1);
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        ASSERT_TRUE(Db().Init((folder_ / "company.lwdb").string(), false, true));
        currentCompanyPK = 0;
        selectedRecipientKeys.clear();
    }
    void TearDown() override
    {
        selectedRecipientKeys.clear();
        Db().Close();
    }

    static CompanyDatabase1095& Db() { return DatabaseHolder1095::companyDatabase; }

    // Stores the printed employer (key 0) and a Form 1094-B filer (key 0).
    static void AddEmployerAndFiler()
    {
        ASSERT_TRUE(Db().insertCompanyALEInfo(PrintedEmployer()));
        CompanyGENInfo filer;
        filer.setName("Birch Health Plan");
        filer.setTaxID1("12-3456789");
        ASSERT_TRUE(Db().insertCompanyInfo(filer));
    }

    // Stores a Form 1095-C employee of the current employer and selects it.
    int AddEmployee(RecipientALEInfo employee)
    {
        employee.setCompany_FK(currentCompanyPK);
        EXPECT_TRUE(Db().insertALERecipientInfo(employee));
        const int key = Db().getALERecipientPK();
        selectedRecipientKeys.push_back(key);
        return key;
    }

    // Stores a Form 1095-B recipient of the current filer and selects it.
    int AddRecipient(RecipientGENInfo recipient)
    {
        recipient.setCompany_FK(currentCompanyPK);
        EXPECT_TRUE(Db().insertGENRecipientInfo(recipient));
        const int key = Db().getGENRecipientPK();
        selectedRecipientKeys.push_back(key);
        return key;
    }

    // Prints the kind on recording surfaces (600 pixels per inch) with the
    // range chosen in the print dialog. Gives the detail of the problem box
    // the job showed, empty when it showed none.
    QString PrintRecorded(RecordPrinting& recording, int kind, int from = 0, int to = 0)
    {
        (void)recording;
        return RunPrintJob(kind, AcceptPrinter(from, to));
    }

    // Prints the kind to a PDF file of the folder; gives its path.
    QString PrintPdf(int kind, const char* name)
    {
        const QString path = QString::fromStdString((folder_ / name).string());
        EXPECT_EQ(RunPrintJob(kind, AcceptPrinter(0, 0, path)), QString());
        return path;
    }

    // Runs the print job with the dialog step given; answers a problem box
    // that may follow it and gives its detail.
    QString RunPrintJob(int kind, lw::ui::testing::ModalScript::Step dialog)
    {
        currentReportKind = kind;
        QString problem;
        lw::ui::testing::ModalScript script;
        script.Then(std::move(dialog)).ThenIfShown([&problem](lw::ui::testing::ModalRun& run) {
            problem = lw::messageDetail;
            run.End(lw::ui::IDOK);
        });
        createOutputDevice(7);
        EXPECT_TRUE(script.Problems().empty());
        return problem;
    }

    // Each expected text's first word lies at its entry's position on the PDF
    // page: hundredths of an inch times 0.72 in points.
    void ExpectOnPdf(const QString& pdf, int page, int layoutPage, const std::map<int, QString>& expected)
    {
        const auto words = PdfWords(pdf);
        for (const auto& [entry, text] : expected) {
            // Nothing drawn, or a text whose first word does not start at the
            // entry's edge.
            if (text == QStringLiteral("<none>") || text.startsWith(' ')) {
                continue;
            }
            const QString first = text.split(' ', Qt::SkipEmptyParts).value(0);
            const WX_FORMAT& field = lw::print::BuiltInLayout(layoutPage)[static_cast<std::size_t>(entry)];
            bool found = false;
            for (const PdfWord& word : words) {
                if (word.page == page && word.text == first &&
                    std::abs(word.xMin - field.xCoord * 0.72) < 1.5 &&
                    std::abs(word.yMin - field.yCoord * 0.72) < 2.5) {
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "entry " << entry << " \"" << first.toStdString() << "\" on page " << page;
        }
    }

    void SavePages(const QString& pdf, const char* stem, int pages)
    {
        for (int page = 1; page <= pages; ++page) {
            EXPECT_TRUE(
                SavePdfPagePng(pdf, page, PngPath("print", QStringLiteral("%1_page%2").arg(stem).arg(page))));
        }
    }

    TempFolder folder_{"lw-forms"};
};

} // namespace lw::test
