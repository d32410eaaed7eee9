#pragma once
// Records of a Forms 1094-C/1095-C e-filing that the writer and dialog tests
// start from.

#include "app/output/air_b_fixture.h"
#include "library/records/records.h"

#include <string>

namespace lw::test {

inline EFileInfo TransmitterC()
{
    EFileInfo t = lw::test::SampleTransmitter();
    t.setRecipitId("1094C-25-00054321");
    t.setTest(false);
    return t;
}

// An authoritative ALE member with every month answered and 30 other members.
inline CompanyALEInfo SampleAleEmployer()
{
    CompanyALEInfo e;
    e.setPK(0);
    e.setName("Cedar & Pine Works");
    e.setEIN("98-7654321");
    e.setStreet("1 Main St.");
    e.setCity("Salem");
    e.setState("Oregon-OR");
    e.setZip("97301-4400");
    e.setContact("Bob");
    e.setContact1("O'Hara");
    e.setContactPhone("(503) 555-0199");
    e.setIsMember(true);
    e.setNoOFAdd(250);
    e.setIsGroup(true);
    e.setQualify(true);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        e.setCover(period, true);
        e.setCount(period, "1,200");
        e.setTotal(period, "1500");
        e.setAgg(period, true);
    }
    for (int member = 1; member <= lw::records::kGroupMemberCount; ++member) {
        e.setName(member, "Member Company " + std::to_string(member));
        e.setEIN(member, "11-22333" + std::to_string(10 + member));
    }
    e.setSubmissionID(5);
    return e;
}

// The sample employer with a whole designated government entity.
inline CompanyALEInfo SampleAleEmployerWithEntity()
{
    CompanyALEInfo e = SampleAleEmployer();
    e.setIsDesign(true);
    e.setDesignName("County of Lane");
    e.setDesignEIN("93-6002306");
    e.setDesignStreet("125 E 8th Ave");
    e.setDesignCity("Eugene");
    e.setDesignState("Oregon-OR");
    e.setDesignZip("97401");
    e.setDesignCtName("Pat");
    e.setDesignCtLName("Ruiz");
    e.setDesignCtPhone("541 682 4203");
    return e;
}

// An employee offered 1E for all 12 months with one covered individual:
// the employee.
inline RecipientALEInfo SampleAleEmployee(int key, const std::string& first, const std::string& last)
{
    RecipientALEInfo e;
    e.setPK(key);
    e.setCompany_FK(0);
    e.setName(first);
    e.setMName("Quinn");
    e.setLName(last);
    e.setSSN("123-45-6789");
    e.setStreet("22 Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    e.setStartMonth(1);
    e.setAllOffCov("1E");
    e.setAllEmpShare(12345);
    e.setAllSection("2C");
    e.setSelfCoverage(true);
    e.setCName1(first);
    e.setCLName1(last);
    e.setSSN1("123-45-6789");
    e.setAll1(true);
    return e;
}

} // namespace lw::test
