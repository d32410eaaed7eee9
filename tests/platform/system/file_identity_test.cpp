#include "platform/system/file_identity.h"
#include "support/rewrite_in_place.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lw::system::FileIdentity;

// A file is the one taken, unchanged, only until something changes it: a
// rewrite of as many bytes with its times set back, another file renamed
// over it, or the file itself renamed away and back (which only its change
// time tells, and which keeps it the same file).
TEST(FileIdentityTest, AFileIsUnchangedUntilItsChangeTimeMoves)
{
    const lw::test::TempFolder folder("lw-identity");
    const struct Case {
        const char* name;
        void (*change)(const fs::path& file);
        bool unchanged;
        bool sameFile;
    } cases[] = {
        {"left alone", [](const fs::path&) {}, true, true},
        {"rewritten, times set back",
         [](const fs::path& file) {
             EXPECT_TRUE(lw::test::RewriteWithTimesSetBack(file.string(), "THE AGREED MANIFEST"));
         },
         false, true},
        {"another file renamed over it",
         [](const fs::path& file) {
             std::ofstream(file.string() + ".new") << "the agreed manifest";
             fs::rename(file.string() + ".new", file);
         },
         false, false},
        {"renamed away and back",
         [](const fs::path& file) {
             const struct stat before = [&] {
                 struct stat st {};
                 ::stat(file.c_str(), &st);
                 return st;
             }();
             // The clock must move on for the change time to.
             for (int attempt = 0; attempt < 1000; ++attempt) {
                 fs::rename(file, file.string() + ".away");
                 fs::rename(file.string() + ".away", file);
                 struct stat after {};
                 ::stat(file.c_str(), &after);
                 if (after.st_ctim.tv_nsec != before.st_ctim.tv_nsec ||
                     after.st_ctim.tv_sec != before.st_ctim.tv_sec) {
                     return;
                 }
                 ::usleep(1000);
             }
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / (std::string(c.name) + ".xml");
        std::ofstream(file) << "the agreed manifest";
        const FileIdentity agreed = FileIdentity::Of(file.string());
        ASSERT_TRUE(agreed.present);
        c.change(file);
        const FileIdentity now = FileIdentity::Of(file.string());
        EXPECT_EQ(agreed.Unchanged(now), c.unchanged);
        EXPECT_EQ(agreed.SameFileRenamed(now), c.sameFile);
    }
    EXPECT_FALSE(FileIdentity().Unchanged(FileIdentity()));
    EXPECT_FALSE(FileIdentity::Of((folder / "missing.xml").string()).present);
}

// A file's number counts only on a file system that keeps it while the file
// lives: an unchanged file that FAT, exFAT or a FUSE file system numbered
// anew is still the file agreed to, and one of another number on any other
// file system is not.
TEST(FileIdentityTest, AFileNumberCountsOnlyWhereTheFileSystemKeepsIt)
{
    const struct Case {
        const char* name;
        std::int64_t type; // statfs's f_type
        bool keeps;
    } cases[] = {
        {"ext4", 0xEF53, true},       {"xfs", 0x58465342, true},   {"tmpfs", 0x01021994, true},
        {"nfs", 0x6969, true},        {"cifs", 0xFF534D42, true},  {"vfat", 0x4d44, false},
        {"exfat", 0x2011BAB0, false}, {"fuse", 0x65735546, false},
    };
    const lw::test::TempFolder folder("lw-identity");
    const fs::path file = folder / "manifest.xml";
    std::ofstream(file) << "the agreed manifest";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lw::system::KeepsFileNumbers(c.type), c.keeps);
        FileIdentity agreed = FileIdentity::Of(file.string());
        agreed.inodeKept = lw::system::KeepsFileNumbers(c.type);
        FileIdentity renumbered = agreed;
        renumbered.inode += 1;
        EXPECT_EQ(agreed.Unchanged(renumbered), !c.keeps);
        renumbered.changedNs += 1;
        EXPECT_FALSE(agreed.Unchanged(renumbered));
    }
}

// The identity kept as text (in the company file, with a stored run's
// files) reads back as it was; anything else reads as no identity.
TEST(FileIdentityTest, AnIdentityKeptAsTextReadsBack)
{
    const lw::test::TempFolder folder("lw-identity");
    const fs::path file = folder / "manifest.xml";
    std::ofstream(file) << "the agreed manifest";
    FileIdentity taken = FileIdentity::Of(file.string());
    for (const bool kept : {true, false}) {
        taken.inodeKept = kept;
        EXPECT_EQ(FileIdentity::FromText(taken.ToText()), taken);
    }
    EXPECT_EQ(FileIdentity().ToText(), "");
    for (const char* text : {"", "1 2 3", "1 2 1 4 5 6", "1 2 7 4 5", "a b 1 4 5"}) {
        EXPECT_FALSE(FileIdentity::FromText(text).present) << text;
    }
}

} // namespace
