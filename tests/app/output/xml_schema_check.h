#pragma once
// Validates a written file against the IRS AIR schemas, which stay outside the
// project: in ../shared/irs-air-ty25 beside the source tree, or in the folder
// that LW_IRS_SCHEMA_DIR names.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <string>

namespace lw::test {

// The schema folder, or an empty path when none is present.
inline std::filesystem::path IrsSchemaDir()
{
    if (const char* dir = std::getenv("LW_IRS_SCHEMA_DIR");
        dir != nullptr && std::filesystem::is_directory(dir)) {
        return dir;
    }
    if (std::filesystem::is_directory(LW_SCHEMA_DIR)) {
        return LW_SCHEMA_DIR;
    }
    return {};
}

// Collects libxml2's messages so that a failed check says why.
inline void CollectSchemaError(void* ctx, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *static_cast<std::string*>(ctx) += buffer;
}

// Validates `file` against MSG/<schemaFile>. Returns an empty text when the
// file is valid, otherwise the validator's messages.
inline std::string ValidateAgainstSchema(const std::filesystem::path& file, const std::string& schemaFile)
{
    const std::filesystem::path schema = IrsSchemaDir() / "MSG" / schemaFile;
    std::string errors;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schema.c_str());
    if (parser == nullptr) {
        return "cannot read schema " + schema.string();
    }
    xmlSchemaSetParserErrors(parser, CollectSchemaError, CollectSchemaError, &errors);
    xmlSchemaPtr parsed = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (parsed == nullptr) {
        return "cannot parse schema " + schema.string() + ": " + errors;
    }
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(parsed);
    xmlSchemaSetValidErrors(valid, CollectSchemaError, CollectSchemaError, &errors);
    const int rc = xmlSchemaValidateFile(valid, file.c_str(), XML_PARSE_NONET);
    xmlSchemaFreeValidCtxt(valid);
    xmlSchemaFree(parsed);
    if (rc != 0 && errors.empty()) {
        errors = "validation failed with code " + std::to_string(rc);
    }
    return rc == 0 ? std::string() : errors;
}

inline std::string ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An IRS file starts without a byte-order mark.
inline bool StartsWithByteOrderMark(const std::filesystem::path& file)
{
    return ReadWholeFile(file).rfind("\xEF\xBB\xBF", 0) == 0;
}

} // namespace lw::test

// Skips the current test when the schemas are not on this machine.
#define LW_REQUIRE_IRS_SCHEMAS()                                                                             \
    do {                                                                                                     \
        if (lw::test::IrsSchemaDir().empty()) {                                                              \
            GTEST_SKIP() << "IRS AIR schemas not found at " LW_SCHEMA_DIR " nor in LW_IRS_SCHEMA_DIR";       \
        }                                                                                                    \
    } while (false)
