#pragma once
// Records of a Forms 1094-B/1095-B e-filing that the writer tests start from,
// and a file device in a temporary folder.

#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/text_report.h"
#include "app/output/xml_schema_check.h"
#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "library/records/records.h"
#include "platform/system/clock.h"
#include "platform/ui/modal_script.h"
#include "support/air_settings.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace lw::test {

inline EFileInfo SampleTransmitter()
{
    EFileInfo t;
    t.setPK(0);
    t.setTCC("DLX7K");
    t.setTIN("12-3456789");
    t.setName("Larch Payroll Services");
    t.setCompany("Larch Payroll Services LLC");
    t.setAddress("400 Commerce Ave.");
    t.setCity("Portland");
    t.setState("Oregon-OR");
    t.setZip("97204-1234");
    t.setContact("Jane");
    t.setContact1("Smith");
    t.setPhone("(503) 555-0100");
    t.setEmail("jane@example.com");
    t.setRecipitId("1095B-25-00012345");
    t.setTest(true);
    return t;
}

inline CompanyGENInfo SampleFiler()
{
    CompanyGENInfo f;
    f.setName("Acme Health Group");
    f.setTaxID1("98-7654321");
    f.setContact("Bob");
    f.setContact1("Hara");
    f.setContactPhone("503-555-0199");
    f.setAddress("1 Main St");
    f.setCity("Salem");
    f.setState("Oregon-OR");
    f.setZip("97301");
    f.setIssuerName("Cascade Health Plan");
    f.setIssuerEIN("11-2233445");
    f.setIssuerCtPhone("800-555-0123");
    f.setIssuerStreet("9 Plan Way");
    f.setIssuerCity("Bend");
    f.setIssuerState("Oregon-OR");
    f.setIssuerZip("97701");
    f.setSubmissionID(1);
    return f;
}

// A recipient covered all year by employer-sponsored coverage, with one
// covered individual: the recipient.
inline RecipientGENInfo SampleEmployee(const std::string& first, const std::string& last)
{
    RecipientGENInfo e;
    e.setName(first);
    e.setLName(last);
    e.setSSN("123-45-6789");
    e.setStreet("22 Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    e.setPolicyOrigin("A");
    e.setSName("Widget Works");
    e.setSEIN("22-3334444");
    e.setSStreet("5 Factory Rd");
    e.setSCity("Austin");
    e.setSState("Texas-TX");
    e.setSZip("73301");
    e.setCName1(first);
    e.setCLName1(last);
    e.setSSN1("123-45-6789");
    e.setAll1(true);
    return e;
}

inline std::string ReadFile(const std::filesystem::path& file)
{
    return ReadWholeFile(file);
}

// The text of an element that occurs once ("" when missing).
inline std::string ElementText(const std::string& xml, const std::string& tag)
{
    const std::string start = "<" + tag + ">";
    const auto from = xml.find(start);
    if (from == std::string::npos) {
        return {};
    }
    const auto to = xml.find("</" + tag + ">", from);
    return xml.substr(from + start.size(), to - from - start.size());
}

inline int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// A TextReport on a new file of the folder, opened as the factory opens it.
inline std::unique_ptr<TextReport> OpenReport(const std::filesystem::path& path)
{
    auto sink = std::make_unique<FileSink>();
    std::string error;
    if (!sink->Open(path.string(), error)) {
        return nullptr;
    }
    auto report = std::make_unique<TextReport>(std::move(sink), path.string());
    report->Begin();
    return report;
}

// Ends a report that a test wrote directly and makes it the file at its path,
// as a writer does with a file it keeps.
inline void KeepReport(TextReport& report)
{
    report.End();
    std::string error;
    EXPECT_TRUE(report.Keep(error)) << error;
}

// A company database that the writers read through the library's one company
// database object, in a fresh temporary folder that HOME points into, with the
// message boxes answered and their texts kept.
class AirDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("HOME", (folder_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "home/.config").c_str(), 1);
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        SetTestAirSettings();
        ASSERT_TRUE(Db().Init((folder_ / "company.lwdb").string(), false, true));
        ASSERT_TRUE(Db().updateEFileInfo(SampleTransmitter()));
        Db().insertCompanyInfo(SampleFiler());
        currentCompanyPK = 0;
        formFamily = 0;
        selectedRecipientKeys.clear();
        testFileDatabase = 0;
        testFileEmployerName.clear();
        lw::SetNowForTests(lw::Clock::from_time_t(1740837909)); // 2025-03-01 14:05:09 UTC
    }
    void TearDown() override
    {
        lw::SetNowForTests(std::nullopt);
        lw::air::SetTransmissionUuidForTests(std::nullopt);
        selectedRecipientKeys.clear();
        Db().Close();
    }

    static CompanyDatabase1095& Db() { return DatabaseHolder1095::companyDatabase; }

    // Adds a recipient of the filer and selects it; gives its key.
    int AddEmployee(RecipientGENInfo employee)
    {
        employee.setCompany_FK(currentCompanyPK);
        Db().insertGENRecipientInfo(employee);
        const int key = Db().getGENRecipientPK();
        selectedRecipientKeys.push_back(key);
        return key;
    }

    // The box a run ends with.
    struct Box {
        QString heading;
        QString detail;
        int kind = 0;
    };

    // Runs one operation on a new file of the folder, as the factory does:
    // the form-data runs store the file's name and path first.
    bool Run(bool (TextReport::*operation)(), const std::string& name, Box* box = nullptr)
    {
        const std::filesystem::path path = folder_ / name;
        if (operation == &TextReport::CreateMessageFileB || operation == &TextReport::CreateMessageFileC) {
            Db().UpdateFileName(0, name);
            Db().UpdateFilePath(0, path.string());
        }
        auto report = OpenReport(path);
        if (!report) {
            ADD_FAILURE() << "cannot open " << path;
            return false;
        }
        lw::ui::testing::ModalScript script;
        Box shown;
        script.Then([&shown](lw::ui::testing::ModalRun& run) {
            shown = Box{lw::messageHeading, lw::messageDetail, lw::messageKind};
            run.End(lw::ui::IDOK);
        });
        report->Begin();
        const bool result = ((*report).*operation)();
        report->End();
        EXPECT_EQ(script.Pending(), 0u) << "no box was shown";
        if (box != nullptr) {
            *box = shown;
        }
        return result;
    }

public:
    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
    // The files whose names start with a dot, as temporary files do; the
    // open company file's mark (".<name>.lock") is the database's, not the
    // writer's.
    int HiddenFiles() const
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            count += name.front() == '.' && !name.ends_with(".lock") ? 1 : 0;
        }
        return count;
    }

protected:
    TempFolder folder_{"lw-air-db"};
};

} // namespace lw::test
