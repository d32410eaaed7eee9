#pragma once
// A fresh folder below the system's temporary folder, removed with everything
// in it when the object goes -- by the process that made it only, so that a
// death test's child, which runs the static destructors as it exits, leaves
// the folders of the test process alone.

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <unistd.h>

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
        if (::getpid() != owner_) {
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    pid_t owner_ = ::getpid();
};

} // namespace lw::test
