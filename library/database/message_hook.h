#pragma once
// The library's few message boxes go through one settable hook: the library
// shows no window itself. The program installs a hook at start that shows a
// real box; without one the message is written to standard error.

#include "library/records/lw_export.h"

#include <functional>
#include <string>

namespace lw {

enum class MessageKind { Plain, Information, Warning, Error, Question };

// The answer of an OK-only box.
inline constexpr int kMessageOk = 1;
// The answers of a Question box, which offers Yes and No. A hook that cannot
// ask answers anything but Yes, which the library takes as No.
inline constexpr int kMessageYes = 6;
inline constexpr int kMessageNo = 7;

// Shows `text` under `caption` and returns the button pressed.
using MessageHook = std::function<int(const std::string& caption, const std::string& text, MessageKind kind)>;

// Installs the hook; an empty hook brings back the default (standard error).
// Answers the hook installed before, for a caller that puts one in front of
// it for a while to give it back.
LW_API MessageHook SetMessageHook(MessageHook hook);

// Shows one message through the hook in force and returns its answer.
LW_API int ShowLibraryMessage(const std::string& caption, const std::string& text, MessageKind kind);

} // namespace lw
