#include "app/output/text_report.h"
#include "app/output/xml_schema_check.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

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

TEST(TextReport, FileSinkCreatesAndEmptiesTheFile)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("lw-text-report-" + std::to_string(::getpid()) + ".xml");
    {
        std::ofstream(path) << "old content that must go";
    }
    auto sink = std::make_unique<FileSink>();
    std::string error;
    ASSERT_TRUE(sink->Open(path.string(), error)) << error;
    TextReport report(std::move(sink), path.string());
    ASSERT_TRUE(report.Begin());
    report.writeLine("<a>");
    report.writeElement("<b>", "1");
    report.writeLine("</a>");
    EXPECT_EQ(report.fileSize(), 21u);
    report.End();
    EXPECT_EQ(lw::test::ReadWholeFile(path), "<a>\r\n<b>1</b>\r\n</a>\r\n");
    EXPECT_FALSE(lw::test::StartsWithByteOrderMark(path));
    std::filesystem::remove(path);

    FileSink bad;
    EXPECT_FALSE(bad.Open("/nonexistent-folder/x.xml", error));
    EXPECT_FALSE(error.empty());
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
    EXPECT_EQ(lw::test::ReadWholeFile(path), expected);
}

// A write that the file system refuses is known before the file is closed,
// even when it was held in the buffer at first.
TEST(TextReport, FileSinkReportsAFailedWriteByTheEnd)
{
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "/dev/full is not available here";
    }
    auto sink = std::make_unique<FileSink>();
    std::string error;
    ASSERT_TRUE(sink->Open("/dev/full", error)) << error;
    TextReport report(std::move(sink), "/dev/full");
    report.writeLine("<a>");
    report.End();
    EXPECT_TRUE(report.WriteFailed());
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
