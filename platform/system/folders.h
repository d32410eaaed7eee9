#pragma once
// Well-known folders of the user's session.

#include <string>

namespace lw {

// The user's documents folder: XDG_DOCUMENTS_DIR (from the environment or from
// ~/.config/user-dirs.dirs), else ~/Documents. Without a home folder, the
// system's temporary folder.
std::string DocumentsFolder();

// Creates one folder. True when it exists afterwards.
bool MakeFolder(const std::string& path);

bool FolderExists(const std::string& path);

} // namespace lw
