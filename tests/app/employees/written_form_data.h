#pragma once
// The text an e-file writer leaves in a file, written through the program's
// own file sink, for the tests that follow a value from an editor into the
// filing.

#include "app/common/irs_value_rules.h"
#include "app/output/text_report.h"
#include "app/output/text_sink.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace lw::test {

// Runs `write` on a report kept at `path` and gives the file's text; the
// gaps the writer found are left in `gaps`. Empty when the file was not kept.
inline std::string WrittenFormData(const std::filesystem::path& path, lw::irs::GapList& gaps,
                                   const std::function<void(TextReport&, lw::irs::GapList&)>& write)
{
    auto sink = std::make_unique<FileSink>();
    std::string error;
    if (!sink->Open(path.string(), error)) {
        ADD_FAILURE() << error;
        return {};
    }
    TextReport report(std::move(sink), path.string());
    write(report, gaps);
    report.End();
    if (!report.Keep(error)) {
        ADD_FAILURE() << error;
        return {};
    }
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace lw::test
