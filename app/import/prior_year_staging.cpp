#include "app/import/prior_year_staging.h"

#include "app/shell/app_globals.h"
#include "app/shell/application.h"
#include "library/interface/larchwell_dir.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lw {

namespace fs = std::filesystem;

bool RegularFileExists(const std::string& path)
{
    std::error_code ignored;
    return !path.empty() && fs::is_regular_file(path, ignored);
}

PriorYearStaging::PriorYearStaging() : path_(StagingPath())
{
    Remove();
}

PriorYearStaging::~PriorYearStaging()
{
    Remove();
}

std::string PriorYearStaging::StagingPath()
{
    return larchwellDir(std::string(), startup::kTaxYear).GetConfigDir() + startup::kPriorCopyName;
}

bool PriorYearStaging::CopyFrom(const std::string& source)
{
    Remove();
    std::error_code error;
    const bool copied = RegularFileExists(source) && fs::copy_file(source, path_, fs::copy_options::none, error) &&
                        !error && RegularFileExists(path_);
    if (!copied) {
        Remove();
    }
    return copied;
}

std::vector<PriorCompany> ReadPriorCompanies()
{
    std::vector<COMPANYLISTSTRUCT> listed;
    companyGENFacade.GetCompanyListCountInuse(listed);
    const bool filersListed = companyGENFacade.GetCompanyListCount() > 0;
    std::vector<PriorCompany> companies;
    for (const COMPANYLISTSTRUCT& entry : listed) {
        companies.push_back({entry.Name, entry.PK, filersListed ? kFamilyGeneral : kFamilyAle, entry.EIN});
    }
    if (filersListed) {
        // In key order, as the store lists companies.
        std::vector<CompanyALEInfo> employers = companyALEFacade.FillCompanyList(std::string(), 0);
        std::stable_sort(employers.begin(), employers.end(),
                         [](const CompanyALEInfo& a, const CompanyALEInfo& b) { return a.getPK() < b.getPK(); });
        for (const CompanyALEInfo& employer : employers) {
            companies.push_back({employer.getName(), employer.getPK(), kFamilyAle, employer.getEIN()});
        }
    }
    return companies;
}

void PriorYearStaging::Remove()
{
    std::error_code ignored;
    fs::remove(path_, ignored);
}

} // namespace lw
