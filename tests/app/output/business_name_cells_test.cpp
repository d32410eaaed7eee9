// A "?" in each of the nine business-name cells an e-file writes (the Form
// 1094-C employer, its government entity and a group member, the Form 1094-B
// filer and issuer, the transmitter's name and company): one that cannot be
// English punctuation is a named gap, one that ends a word is left out.
#include "app/output/air_c_samples.h"
#include "app/output/form_data_c.h"
#include "support/temp_folder.h"

#include <functional>
#include <gtest/gtest.h>

namespace lw::test {
namespace {

using lw::irs::GapList;

// What one e-file made of a planted name: the file and its gaps.
struct Filing {
    // The whole file as written, read back after the report was kept.
    std::string xml;
    // GapList::Text of the writer's gaps, empty when it found nothing to refuse.
    std::string gaps;
};

// The report is ended and kept first, so the file read back is the finished one at its path.
Filing Kept(TextReport& report, const std::filesystem::path& path, const GapList& gaps)
{
    KeepReport(report);
    return {ReadFile(path), gaps.Text()};
}

Filing FileC(const CompanyALEInfo& employer)
{
    // Each filing gets its own folder, still in scope while the file is written and read back,
    // before the function returns.
    TempFolder folder("lw-name-cells-c");
    const auto path = folder / "1094C_Request.xml";
    lw::air::FormDataC input;
    input.transmitter = TransmitterC();
    input.employer = employer;
    input.businessName = employer.getName();
    const RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
    input.keys = {1};
    // One employee under key 1; readEmployee hands back that same record for any key asked.
    input.readEmployee = [&](int) { return employee; };
    input.numbers = {5, 11};
    auto report = OpenReport(path);
    GapList gaps;
    lw::air::WriteFormDataC(*report, gaps, input);
    return Kept(*report, path, gaps);
}

Filing FileB(const CompanyGENInfo& filer)
{
    TempFolder folder("lw-name-cells-b");
    const auto path = folder / "1094B_Request.xml";
    lw::air::FormDataB input;
    input.transmitter = SampleTransmitter();
    input.filer = filer;
    input.businessName = filer.getName();
    RecipientGENInfo employee = SampleEmployee("Ann", "Lee");
    employee.setPK(1);
    input.keys = {1};
    input.readEmployee = [&](int) { return employee; };
    // The B writer takes its numbers from StartNumbering, where the C writer is given the pair
    // directly.
    input.numbers = lw::air::StartNumbering(5, 20);
    auto report = OpenReport(path);
    GapList gaps;
    lw::air::WriteFormDataB(*report, gaps, input);
    return Kept(*report, path, gaps);
}

Filing FileManifest(const EFileInfo& transmitter)
{
    TempFolder folder("lw-name-cells-m");
    const auto path = folder / "Manifest.xml";
    lw::air::ManifestFacts facts;
    // Family 'B' with transmission type "O"; only the transmitter changes between the two manifest
    // cells.
    facts.family = 'B';
    facts.transmitter = transmitter;
    facts.transmissionType = "O";
    auto report = OpenReport(path);
    GapList all;
    lw::air::WriteManifest(*report, all, facts);
    // The vendor's settings are not the cell's.
    GapList gaps;
    for (const lw::irs::Gap& gap : all.Gaps()) {
        // rfind at position 0 matches only at the start, so only gaps whose who begins with
        // "Transmitter" are kept.
        if (gap.who.rfind("Transmitter", 0) == 0) {
            gaps.Add(gap.who, gap.what);
        }
    }
    return Kept(*report, path, gaps);
}

struct NameCell {
    const char* name;
    std::function<Filing(const std::string& planted)> file;
};

// Each entry starts from a sample whose other names raise no gap and plants the text in one cell
// only, so any gap or filed name belongs to that cell.
const NameCell kCells[] = {
    {"1094-C employer",
     [](const std::string& v) {
         CompanyALEInfo e = SampleAleEmployer();
         e.setName(v);
         return FileC(e);
     }},
    {"government entity",
     [](const std::string& v) {
         CompanyALEInfo e = SampleAleEmployerWithEntity();
         e.setDesignName(v);
         return FileC(e);
     }},
    {"group member",
     [](const std::string& v) {
         CompanyALEInfo e = SampleAleEmployer();
         // Group member 1 takes the planted name; the other members keep the sample's names.
         e.setName(1, v);
         return FileC(e);
     }},
    {"1094-B filer",
     [](const std::string& v) {
         CompanyGENInfo f = SampleFiler();
         f.setName(v);
         return FileB(f);
     }},
    {"issuer",
     [](const std::string& v) {
         CompanyGENInfo f = SampleFiler();
         f.setIssuerName(v);
         return FileB(f);
     }},
    {"transmitter's name",
     [](const std::string& v) {
         EFileInfo t = SampleTransmitter();
         t.setName(v);
         return FileManifest(t);
     }},
    {"transmitter's company",
     [](const std::string& v) {
         EFileInfo t = SampleTransmitter();
         t.setCompany(v);
         return FileManifest(t);
     }},
};

// Ten names in seven cells make seventy filings. For example, "Why Not? Grill" must be filed as
// "Why Not Grill" with no gap, while "Route?66 Diner", whose "?" ends no word, must be named in a
// gap.
TEST(BusinessNameCells, AQuestionMarkIsALostLetterUnlessItEndsAWord)
{
    const struct {
        const char* planted;
        const char* filed; // nullptr: a gap that names the "?"
    } names[] = {
        {"?dams Roofing", nullptr},
        {"Acme ?dams", nullptr},
        {"Golden Dragon ??", nullptr},
        {"Route?66 Diner", nullptr},
        {"Route 66? Diner", nullptr},
        {"Nguy?n Farms", nullptr},
        {"?", nullptr},
        {"Got Junk?", "Got Junk"},
        {"Why Not? Grill", "Why Not Grill"},
        {"Ph? Hoa", "Ph Hoa"},
    };
    for (const NameCell& cell : kCells) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(cell.name) + ": " + n.planted);
            const Filing filing = cell.file(n.planted);
            if (n.filed == nullptr) {
                // The gap's text quotes the planted name whole, then names the "?".
                EXPECT_NE(filing.gaps.find("\"" + std::string(n.planted) + "\" holds the character \"?\""),
                          std::string::npos)
                    << filing.gaps;
                continue;
            }
            EXPECT_EQ(filing.gaps, "");
            // The filed name must be an element's whole text, between ">" and "<", so a different
            // value that merely contains it does not pass.
            EXPECT_NE(filing.xml.find(">" + std::string(n.filed) + "<"), std::string::npos);
        }
    }
}

} // namespace
} // namespace lw::test
