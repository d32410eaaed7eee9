#pragma once
// A fresh folder below the system's temporary folder, removed with everything
// in it when the object goes.

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace lw::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "lw-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace lw::test
