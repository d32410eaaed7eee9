#pragma once
// Records of a Forms 1094-B/1095-B e-filing that the writer tests start from,
// and a file device in a temporary folder.

#include "app/output/text_report.h"
#include "library/records/records.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

} // namespace lw::test
