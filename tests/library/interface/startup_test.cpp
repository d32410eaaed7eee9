#include "library/database/current_login.h"
#include "library/interface/database_holder.h"

#include <gtest/gtest.h>

namespace {

// What the library's objects look like before the program's first call. The
// library is initialised before this test program, so this is taken right
// after load, whatever the tests do later.
struct LoadState {
    bool companyOpen, companyReady, appOpen, appReady;
    std::string companyPath, appPath;
    int companyTimeout, appTimeout, companyDepth;
    std::string userName, password;
    int userPK, userType;
    int foldersYear;
};

const LoadState kAtLoad = {
    DatabaseHolder1095::companyDatabase.isOpen(),
    DatabaseHolder1095::companyDatabase.IsReady(),
    DatabaseHolder1095::appDatabase.isOpen(),
    DatabaseHolder1095::appDatabase.ready,
    DatabaseHolder1095::companyDatabase.path(),
    DatabaseHolder1095::appDatabase.path(),
    DatabaseHolder1095::companyDatabase.busyTimeout(),
    DatabaseHolder1095::appDatabase.busyTimeout(),
    DatabaseHolder1095::companyDatabase.transactionDepth(),
    currentUserName,
    currentPassword,
    currentUserPK,
    currentUserType,
    libraryDataFolders.year,
};

TEST(StartupTest, DatabasesAreClosedWithTheLongBusyTimeoutAndNoLogin)
{
    EXPECT_FALSE(kAtLoad.companyOpen);
    EXPECT_FALSE(kAtLoad.companyReady);
    EXPECT_FALSE(kAtLoad.appOpen);
    EXPECT_FALSE(kAtLoad.appReady);
    EXPECT_EQ(kAtLoad.companyPath, "");
    EXPECT_EQ(kAtLoad.appPath, "");
    EXPECT_EQ(kAtLoad.companyTimeout, 60000);
    EXPECT_EQ(kAtLoad.appTimeout, 60000);
    EXPECT_EQ(kAtLoad.companyDepth, 0);
    EXPECT_EQ(kAtLoad.userName, "");
    EXPECT_EQ(kAtLoad.password, "");
    EXPECT_EQ(kAtLoad.userPK, 0);
    EXPECT_EQ(kAtLoad.userType, 0);
    EXPECT_EQ(kAtLoad.foldersYear, 2025);
}

} // namespace
