#pragma once
// Well-known folders of the user's session.

#include <string>

namespace lw {

// The user's documents folder: XDG_DOCUMENTS_DIR (from the environment or from
// ~/.config/user-dirs.dirs), else ~/Documents. Without a home folder, the
// system's temporary folder.
std::string DocumentsFolder();

// The user's home folder (HOME); "" without one.
std::string HomeFolder();

// The user's desktop folder: XDG_DESKTOP_DIR (from the environment or from
// ~/.config/user-dirs.dirs), else ~/Desktop. Without a home folder, the
// system's temporary folder.
std::string DesktopFolder();

// Creates one folder. True when it exists afterwards.
bool MakeFolder(const std::string& path);

bool FolderExists(const std::string& path);

} // namespace lw
