/*
 * Keeps one process-wide hook in a function-local static; ShowLibraryMessage calls it when one is
 * set, and otherwise writes the caption and text to standard error and answers OK.
 */
#include "library/database/message_hook.h"

#include <iostream>
#include <utility>

namespace lw {
namespace {

int WriteToStandardError(const std::string& caption, const std::string& text, MessageKind)
{
    std::cerr << caption << ": " << text << std::endl;
    return kMessageOk;
}

MessageHook& CurrentHook()
{
    static MessageHook hook;
    return hook;
}

} // namespace

MessageHook SetMessageHook(MessageHook hook)
{
    // Returns the hook that was in force, so a caller can put it back later.
    return std::exchange(CurrentHook(), std::move(hook));
}

int ShowLibraryMessage(const std::string& caption, const std::string& text, MessageKind kind)
{
    const MessageHook& hook = CurrentHook();
    return hook ? hook(caption, text, kind) : WriteToStandardError(caption, text, kind);
}

} // namespace lw
