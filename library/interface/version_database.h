#pragma once
// The versions database: a small SQLite file on the update server that lists,
// per tax year and edition, the latest build with its patch, and the most
// recent edition of the product. The update check downloads it, reads the two
// rows that concern the running build and deletes it again.

#include "library/database/lw_database.h"
#include "library/records/lw_export.h"

#include <string>

namespace lw::running_build {
inline constexpr int kTaxYear = 2025;
inline constexpr int kEdition = 1; // the e-file edition
inline constexpr int kMajorVersion = 25;
inline constexpr int kUpdateVersion = 0;
inline constexpr int kPatchNumber = 1;
} // namespace lw::running_build

// What the last successful read of the versions database found. Numbers read
// from NULL columns are -1, texts read from NULL columns empty.
struct LW_API LatestVersionInfo {
    int year = 0;
    int majorVers = 0;
    int updateVers = 0;
    int patchVers = 0;
    std::string winPatchWebPageURL;
    std::string winPatchURL;
    std::string winPatchFileName;
    int recentMajorVers = 0;
    int recentUpdateVers = 0;
    int recentPatchVers = 0;
    std::string winUpdateWebPageURL;
};

// Kept for the rest of the process; the patch download reads it.
LW_API extern LatestVersionInfo latestVersionInfo;

class LW_API VersionDatabase : public lwDatabase {
public:
    VersionDatabase();
    ~VersionDatabase() override;

    // Opens the file at `path` and checks its schema; a file without tables
    // (an empty download) is given the empty schema. False on any error.
    // Statements on the file are limited in steps, so that no content of a
    // downloaded file can keep a query running.
    bool Init(const std::string& path);
    bool IsReady() const { return ready_; }

    // Throws Exceptions when the file is not a versions database of version 1.
    void verifySchema();
    // Creates the schema, or checks the stored version. Throws Exceptions.
    void update(bool create);
    // Fills latestVersionInfo from the row of the running tax year and edition
    // and the most-recent-edition row: 1 when both were read, 0 when one is
    // missing, -1 on a SQLite error.
    int readVersionInfo();

private:
    bool ready_ = false;
    int stepChecks_ = 0; // step-limit checks of statements on the open file
};
