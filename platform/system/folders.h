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

// Creates one folder. True when it exists afterwards; otherwise the system's
// reason goes to `reason` when one is given.
bool MakeFolder(const std::string& path, std::string* reason = nullptr);

// Creates the folder and every missing folder above it. False when one of
// them cannot be made, with that folder in `failed` and the reason in
// `reason` when they are given.
bool MakeFolderPath(const std::string& path, std::string* failed = nullptr, std::string* reason = nullptr);

bool FolderExists(const std::string& path);

// The folder of the running program's own file, beside which its shipped
// files lie; "" when the system does not tell.
std::string ProgramFolder();

} // namespace lw
