#include "app/common/digest.h"
#include "app/output/lock_rules.h"
#include "app/output/text_report.h"
#include "app/output/xml_schema_check.h"
#include "support/full_disk.h"
#include "support/second_program.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace {

using lw::test::LockNeedingWritableDescriptor;
using lw::test::LockRule;
using lw::test::NoLock;

// Keeps the bytes in memory and can be told to fail at its n-th write.
class MemorySink : public TextSink {
public:
    explicit MemorySink(std::string& bytes, int failAt = 0) : bytes_(bytes), failAt_(failAt) {}
    bool Write(std::string_view bytes) override
    {
        if (++writes_ == failAt_) {
            return false;
        }
        bytes_ += bytes;
        return true;
    }
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
    bool Rewind() override
    {
        bytes_.clear();
        return true;
    }
    int LastByte() override { return bytes_.empty() ? -1 : static_cast<unsigned char>(bytes_.back()); }
    bool DropLastByte() override
    {
        bytes_.pop_back();
        return true;
    }
    bool Close() override { return true; }

private:
    std::string& bytes_;
    int failAt_;
    int writes_ = 0;
};

TEST(TextReport, WritesEscapedElements)
{
    std::string bytes;
    TextReport report(std::make_unique<MemorySink>(bytes), "memory");
    ASSERT_TRUE(report.Begin());
    report.writeLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    report.writeElement("<p2:CityNm>", "");
    report.writeElement("<p1:BusinessNameLine1Txt>", "A&B <\"x'> z");
    report.writeElement("<p1:RecordId>", 0);
    report.writeElement("<p1:Count>", -42);
    report.writeElement("<p1:Text>", "tab\there");
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                     "<p2:CityNm></p2:CityNm>\r\n"
                     "<p1:BusinessNameLine1Txt>A&amp;B &lt;&quot;x&apos;&gt; z</p1:BusinessNameLine1Txt>\r\n"
                     "<p1:RecordId>0</p1:RecordId>\r\n"
                     "<p1:Count>-42</p1:Count>\r\n"
                     "<p1:Text>tabhere</p1:Text>\r\n");
    EXPECT_EQ(report.fileSize(), bytes.size());
    EXPECT_FALSE(report.WriteFailed());
}

TEST(TextReport, LongLinesAreWrittenWhole)
{
    std::string bytes;
    TextReport report(std::make_unique<MemorySink>(bytes), "memory");
    const std::string value(2000, 'x');
    report.writeElement("<p1:Long>", value);
    EXPECT_EQ(bytes, "<p1:Long>" + value + "</p1:Long>\r\n");
}

TEST(TextReport, NewLineReplacesATrailingTab)
{
    std::string bytes;
    TextReport report(std::make_unique<MemorySink>(bytes), "memory");
    report.NewLine();
    EXPECT_EQ(bytes, "\r\n");
    bytes = "a\t";
    report.NewLine();
    EXPECT_EQ(bytes, "a\r\n");
}

TEST(TextReport, AFailedWriteStopsTheFile)
{
    std::string bytes;
    TextReport report(std::make_unique<MemorySink>(bytes, 2), "memory");
    report.writeLine("one");
    EXPECT_FALSE(report.WriteFailed());
    report.writeLine("two");
    report.writeLine("three");
    EXPECT_TRUE(report.WriteFailed());
    EXPECT_EQ(bytes, "one\r\n");
}

// The names in a folder: a kept or given-up file leaves no temporary file.
std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Nothing reaches the chosen path until the file is kept, and giving the
// file up, even after keeping it, leaves the path as it was.
TEST(TextReport, FileSinkReplacesTheChosenFileOnlyWhenKept)
{
    struct Case {
        const char* name;
        bool existed;
        bool keep;
        bool discard;
        const char* left; // nullptr: no file
    };
    const Case cases[] = {
        {"kept over an old file", true, true, false, "<a>\r\n"},
        {"given up", true, false, true, "old"},
        {"kept, then given up", true, true, true, "old"},
        {"left open", true, false, false, "old"},
        {"kept as a new file", false, true, false, "<a>\r\n"},
        {"new file kept, then given up", false, true, true, nullptr},
        {"new file given up", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lw::test::TempFolder folder("lw-file-sink");
        const auto path = folder / "out.xml";
        if (c.existed) {
            std::ofstream(path) << "old";
            std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
        }
        {
            auto sink = std::make_unique<FileSink>();
            std::string error;
            ASSERT_TRUE(sink->Open(path.string(), error)) << error;
            TextReport report(std::move(sink), path.string());
            ASSERT_TRUE(report.Begin());
            report.writeLine("<a>");
            report.End();
            EXPECT_EQ(std::filesystem::exists(path), c.existed);
            if (c.existed) {
                EXPECT_EQ(lw::test::ReadWholeFile(path), "old");
            }
            if (c.keep) {
                ASSERT_TRUE(report.Keep(error)) << error;
                EXPECT_EQ(lw::test::ReadWholeFile(path), "<a>\r\n");
            }
            if (c.discard) {
                report.Discard();
            }
        }
        if (c.left == nullptr) {
            EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"out.xml"});
        EXPECT_EQ(lw::test::ReadWholeFile(path), c.left);
        if (c.existed) {
            // The replacement keeps the permissions of the file it replaced.
            EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }
}

// A path that is not a regular file is refused before anything is created,
// and a path in a folder that does not exist cannot be opened; a symbolic
// link is kept and the file it names replaced.
TEST(TextReport, FileSinkOpensOnlyRegularFiles)
{
    lw::test::TempFolder folder("lw-file-sink");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "dir");
    for (const char* name : {"pipe", "dir", "no-such-folder/x.xml"}) {
        FileSink sink;
        std::string error;
        EXPECT_FALSE(sink.Open((folder / name).string(), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"dir", "pipe"}));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));

    std::ofstream(folder / "target.xml") << "old";
    std::filesystem::create_symlink(folder / "target.xml", folder / "link.xml");
    auto sink = std::make_unique<FileSink>();
    std::string error;
    ASSERT_TRUE(sink->Open((folder / "link.xml").string(), error)) << error;
    TextReport report(std::move(sink), (folder / "link.xml").string());
    report.writeLine("<a>");
    report.End();
    ASSERT_TRUE(report.Keep(error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.xml"));
    EXPECT_EQ(lw::test::ReadWholeFile(folder / "target.xml"), "<a>\r\n");
}

// The file sink gathers its writes: what it holds still counts in the size,
// its last byte can still be taken back, and a large file arrives whole.
TEST(TextReport, FileSinkBuffersWithoutChangingTheFile)
{
    lw::test::TempFolder folder("lw-file-sink");
    const auto path = folder / "big.xml";
    auto sink = std::make_unique<FileSink>();
    std::string error;
    ASSERT_TRUE(sink->Open(path.string(), error)) << error;
    ASSERT_TRUE(sink->Write("a\t"));
    EXPECT_EQ(sink->LastByte(), '\t');
    ASSERT_TRUE(sink->DropLastByte());
    EXPECT_EQ(sink->Size(), 1);
    TextReport report(std::move(sink), path.string());
    std::string expected = "a";
    for (int i = 0; i < 5000; ++i) {
        report.writeElement("<p1:RecordId>", i);
        expected += "<p1:RecordId>" + std::to_string(i) + "</p1:RecordId>\r\n";
    }
    EXPECT_EQ(report.fileSize(), expected.size());
    report.writeLine("</a>");
    expected += "</a>\r\n";
    report.End();
    EXPECT_FALSE(report.WriteFailed());
    ASSERT_TRUE(report.Keep(error)) << error;
    EXPECT_EQ(lw::test::ReadWholeFile(path), expected);
}

// The file's SHA-256 is taken as its blocks go out: the same as the kept
// file read back, also where a line end took the place of a tab already
// written out at the edge of a block, and after a rewind.
TEST(TextReport, FileSinkTakesTheDigestOfTheFileAsWritten)
{
    lw::test::TempFolder folder("lw-file-sink");
    for (const bool rewound : {false, true}) {
        const auto path = folder / (rewound ? "rewound.xml" : "tab.xml");
        FileSink sink;
        std::string error;
        ASSERT_TRUE(sink.Open(path.string(), error)) << error;
        if (rewound) {
            ASSERT_TRUE(sink.Write("gone\t"));
            ASSERT_TRUE(sink.Rewind());
        }
        ASSERT_TRUE(sink.Write(std::string(64 * 1024 - 1, 'x') + "\t")); // out at once, tab last
        ASSERT_EQ(sink.LastByte(), '\t');
        ASSERT_TRUE(sink.DropLastByte());
        ASSERT_TRUE(sink.Write("\r\n<a>b</a>\r\n"));
        EXPECT_EQ(sink.Sha256Hex(), ""); // not yet whole
        ASSERT_TRUE(sink.Close());
        const std::string digest = sink.Sha256Hex();
        ASSERT_TRUE(sink.Commit(error)) << error;
        EXPECT_EQ(lw::test::ReadWholeFile(path).substr(64 * 1024 - 1, 3), "\r\n<");
        EXPECT_EQ(digest, lw::Sha256FileHex(QString::fromStdString(path.string())).toStdString());
    }
}

// The second program's side: the clean-up of another program's e-file in
// the folder, with this file system's own locks.
int RemoveLeftoversIn(const std::vector<std::string>& arguments)
{
    return arguments.size() == 1 && FileSink::RemoveLeftovers(arguments[0], {}, {}).empty() ? 0 : 1;
}
const bool kRemoveLeftoversRole = lw::test::RegisterSecondProgramRole("remove-leftovers", RemoveLeftoversIn);

// What our sinks write in the record beside a temporary file (with a run:
// what this version writes once the file awaits its commit).
std::string OurRecord(const std::string& temporary, const std::string& owner = {},
                      const std::string& run = {})
{
    return "Larchwell 1095 e-file temporary file\nfile " + temporary + "\n" +
           (owner.empty() ? std::string() : "owner " + owner + "\n") +
           (run.empty() ? std::string() : "run " + run + "\n");
}

// The temporary files a killed writer of ours left go at the next e-file:
// those with our record whose lock is free, that were still being written or
// whose run did not commit in the company file that cleans up. Those of a
// writer still at work, of a run of another company file awaiting its
// commit, of a committed run still to take its name (told by the file's own
// name, whatever path its folder was reached by), files without our record
// (an earlier version's, a user's own), a user's files named like records
// (one without a temporary file beside it, an empty one beside one) and
// other names stay. The new record a writer killed while replacing its
// record left (".run.next") goes with its record, or alone once its file
// went.
TEST(TextReport, FileSinkRemovesOnlyTheLeftoversOfStoppedWriters)
{
    const struct Case {
        const char* name;
        const char* owner;
        std::vector<std::string> pending;
        std::vector<std::string> left; // besides the files that always stay
    } cases[] = {
        {"another program", "", {}, {".m.xml.2.tmp", ".m.xml.2.run"}},
        {"another company file", "/files/b.lwdb", {}, {".m.xml.2.tmp", ".m.xml.2.run"}},
        {"the owner, not committed", "/files/a.lwdb", {}, {}},
        {"the owner, committed",
         "/files/a.lwdb",
         {"/elsewhere/.m.xml.2.tmp"},
         {".m.xml.2.tmp", ".m.xml.2.run"}},
    };
    const std::vector<std::string> stay{".109495C_Manifest.xml.77.tmp",
                                        ".draft.xml.5.run",
                                        ".draft.xml.5.tmp",
                                        ".m.xml.4.tmp",
                                        ".m.xml.6.run",
                                        ".m.xml.6.tmp",
                                        ".notes.2024.run",
                                        ".notes.xml.9.run.next",
                                        "m.xml"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lw::test::TempFolder folder("lw-file-sink");
        const std::map<std::string, std::string> files{
            {".m.xml.1.tmp", "killed while written"},
            {".m.xml.1.run", OurRecord(".m.xml.1.tmp")},
            {".m.xml.2.tmp", "killed awaiting its commit"},
            {".m.xml.2.run", OurRecord(".m.xml.2.tmp", "/files/a.lwdb", "5f0c")},
            {".m.xml.7.tmp", "killed replacing its record"},
            {".m.xml.7.run", OurRecord(".m.xml.7.tmp")},
            {".m.xml.7.run.next", OurRecord(".m.xml.7.tmp", "/files/a.lwdb", "5f0c")},
            {".m.xml.8.run.next", OurRecord(".m.xml.8.tmp", "/files/a.lwdb", "5f0c")},
            {".notes.xml.9.run.next", "the user's"},
            {".m.xml.3.run", OurRecord(".m.xml.3.tmp")}, // its file took its name
            {".m.xml.4.tmp", "an earlier version's"},
            {".m.xml.6.tmp", "a record that speaks for another file"},
            {".m.xml.6.run", OurRecord(".m.xml.1.tmp")},
            {".109495C_Manifest.xml.77.tmp", "the user's"},
            {".notes.2024.run", "the user's"},
            {".draft.xml.5.tmp", "the user's"},
            {".draft.xml.5.run", ""},
            {"m.xml", "kept"}};
        for (const auto& [name, text] : files) {
            std::ofstream(folder / name) << text;
        }
        FileSink live;
        std::string error;
        ASSERT_TRUE(live.Open((folder / "m.xml").string(), error)) << error;
        ASSERT_TRUE(live.Locked());
        EXPECT_TRUE(FileSink::RemoveLeftovers(folder.path().string(), c.owner, c.pending).empty());
        live.Discard();
        std::vector<std::string> expected = stay;
        expected.insert(expected.end(), c.left.begin(), c.left.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(NamesIn(folder.path()), expected);
        for (const auto& [name, text] : files) {
            if (std::filesystem::exists(folder / name)) {
                EXPECT_EQ(lw::test::ReadWholeFile(folder / name), text) << name;
            }
        }
    }
}

// Where the file system locks only a descriptor open for writing, the file
// is written and locked as anywhere; where it gives no lock at all, it is
// written too, and another program's clean-up, even one that can lock it,
// leaves it: it cannot tell that its writer lives.
TEST(TextReport, FileSinkWritesWhateverLocksTheFileSystemGives)
{
    const struct Case {
        const char* name;
        FileSink::LockCall lock;
        bool locked;
    } cases[] = {
        {"byte-range locks", LockNeedingWritableDescriptor, true},
        {"no locks (ENOLCK)", NoLock<ENOLCK>, false},
        {"no locks (EOPNOTSUPP)", NoLock<EOPNOTSUPP>, false},
        {"no locks (EBADF)", NoLock<EBADF>, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lw::test::TempFolder folder("lw-file-sink");
        const auto path = folder / "1094B_Request_DLX7K_20250301T140509000Z.xml";
        auto sink = std::make_unique<FileSink>();
        FileSink& under = *sink;
        std::string error;
        {
            const LockRule rule(c.lock);
            ASSERT_TRUE(sink->Open(path.string(), error)) << error;
        }
        EXPECT_EQ(under.Locked(), c.locked);
        TextReport report(std::move(sink), path.string());
        report.writeLine("<a>");
        lw::test::SecondProgram other("remove-leftovers", {folder.path().string()});
        EXPECT_EQ(other.ExitStatus(), 0);
        report.writeLine("</a>");
        report.End();
        ASSERT_TRUE(report.Keep(error)) << error;
        EXPECT_EQ(lw::test::ReadWholeFile(path), "<a>\r\n</a>\r\n");
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{path.filename().string()});
    }
}

// A write that the file system refuses is known before the file is closed,
// even when it was held in the buffer at first; such a file cannot be kept.
TEST(TextReport, FileSinkReportsAFailedWriteByTheEnd)
{
    if (!lw::test::RunsWithFullDiskShim()) {
        return;
    }
    lw::test::TempFolder folder("lw-file-sink");
    const auto path = folder / "out.xml";
    std::ofstream(path) << "old";
    auto sink = std::make_unique<FileSink>();
    std::string error;
    ASSERT_TRUE(sink->Open(path.string(), error)) << error;
    TextReport report(std::move(sink), path.string());
    report.writeLine(std::string(100, 'x'));

    // The disk takes a few bytes more while the report closes: the buffered
    // line cannot be written.
    {
        const lw::test::FullDisk full(folder.path().string(), 16);
        report.End();
    }

    EXPECT_TRUE(report.WriteFailed());
    // The writers' message names the system's reason.
    EXPECT_EQ(report.NotWrittenText(),
              "The file " + path.string() + " could not be written. " + std::strerror(ENOSPC) + ".");
    EXPECT_FALSE(report.Keep(error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(lw::test::ReadWholeFile(path), "old");
}

TEST(KeepAlnumBlankTest, KeepsLettersDigitsAndBlanks)
{
    const struct {
        const char* source;
        const char* kept;
    } cases[] = {
        {"12-3456789", "123456789"},
        {"(217) 555-0100", "217 5550100"},
        {"Smith & Sons", "Smith  Sons"},
        {"O'Brien-Smith", "OBrienSmith"},
        {"Smith Jr.,", "Smith Jr"},
        {"Jos\xC3\xA9", "Jose"},
        {"M\xC3\xBCller \xE2\x80\x93 Stra\xC3\x9F"
         "e",
         "Muller  Strasse"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepAlnumBlank(c.source), c.kept) << c.source;
    }
}

TEST(SchemaCheck, RejectsAFileThatIsNotAManifest)
{
    LW_REQUIRE_IRS_SCHEMAS();
    const auto path =
        std::filesystem::temp_directory_path() / ("lw-not-manifest-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path) << "<root/>";
    EXPECT_NE(lw::test::ValidateAgainstSchema(path, "IRS-ACAUserInterfaceHeaderMessage.xsd"), "");
    std::filesystem::remove(path);
}

} // namespace
