// The XDG user folders: the variable, the user-dirs file, then the default.
#include "platform/system/folders.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(FoldersTest, DesktopAndDocumentsFollowTheUserDirs)
{
    lw::test::TempFolder folder("lw-folders");
    const std::string home = (folder / "home").string();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(HomeFolder(), home);
    EXPECT_EQ(DesktopFolder(), home + "/Desktop");
    EXPECT_EQ(DocumentsFolder(), home + "/Documents");

    std::filesystem::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "XDG_DESKTOP_DIR_OLD=\"$HOME/Old\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(DesktopFolder(), home + "/Schreibtisch");
    EXPECT_EQ(DocumentsFolder(), home + "/Dokumente");

    setenv("XDG_DESKTOP_DIR", "/srv/desk", 1);
    EXPECT_EQ(DesktopFolder(), "/srv/desk");
    unsetenv("XDG_DESKTOP_DIR");
}

TEST(FoldersTest, MakeFolderPathMakesEachMissingFolderOrNamesTheOneThatFailed)
{
    lw::test::TempFolder folder("lw-folders");
    const std::string deep = (folder / "a/b/c/").string();
    EXPECT_TRUE(MakeFolderPath(deep));
    EXPECT_TRUE(FolderExists(deep));
    EXPECT_TRUE(MakeFolderPath(deep)) << "made already";

    std::ofstream(folder / "file") << "x";
    const struct {
        std::string path;
        std::string failed;
        const char* reason;
    } cases[] = {
        {(folder / "file/sub").string(), (folder / "file").string(), "A file of that name is in the way"},
        {(folder / "a" / std::string(300, 'n') / "x").string(),
         (folder / "a" / std::string(300, 'n')).string(), "File name too long"},
    };
    for (const auto& c : cases) {
        std::string failed;
        std::string reason;
        EXPECT_FALSE(MakeFolderPath(c.path, &failed, &reason));
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(reason, c.reason);
    }
}

} // namespace
} // namespace lw
