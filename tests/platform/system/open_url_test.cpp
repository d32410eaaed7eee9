// Opening a page hands the text to the launcher as one argument, unchanged,
// whatever a shell would have made of it.
#include "platform/system/open_url.h"
#include "support/fake_opener.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace lw::system {
namespace {

TEST(OpenUrl, PassesTheTextAsOneArgumentUnchanged)
{
    lw::test::TempFolder folder("lw-open-url");
    lw::test::FakeOpener opener(folder.path());
    const std::filesystem::path marker = folder / "marker";
    const std::string texts[] = {
        "https://example.com/a?b=1&&c=2",
        "https://example.com/x; touch " + marker.string(),
        "https://example.com/$(touch " + marker.string() + ")",
        "/home/user/My Documents/report 2025.pdf",
    };
    for (const std::string& text : texts) {
        EXPECT_GT(OpenUrl(text), 32);
        EXPECT_EQ(opener.Next(), "1\n" + text + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "no shell ran the text";
}

TEST(OpenUrl, ALauncherThatFindsNoProgramIsAFailure)
{
    lw::test::TempFolder folder("lw-open-url-refused");
    lw::test::FakeOpener opener(folder.path(), 3);
    EXPECT_LE(OpenUrl("https://example.com"), 32);
    EXPECT_EQ(opener.Next(), "1\nhttps://example.com\n");
}

TEST(OpenUrl, AMissingLauncherIsAFailure)
{
    const char* path = std::getenv("PATH");
    const std::string old = path != nullptr ? path : "";
    lw::test::TempFolder empty("lw-no-opener");
    setenv("PATH", empty.path().c_str(), 1);
    EXPECT_LE(OpenUrl("https://example.com"), 32);
    setenv("PATH", old.c_str(), 1);
}

} // namespace
} // namespace lw::system
