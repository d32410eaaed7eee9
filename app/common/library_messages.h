#pragma once
// The library shows no window: its few messages (the schema warning, the
// refused employer delete, the patch download) reach the user through the
// program's error dialog once this hook is installed.

namespace lw {

void InstallLibraryMessageHook();

} // namespace lw
