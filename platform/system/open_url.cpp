#include "platform/system/open_url.h"

#include "platform/system/process.h"

namespace lw::system {

int OpenUrl(const std::string& target)
{
    const ProcessResult run = StartProcessFor({"xdg-open", target}, kOpenUrlWait);
    if (!run.started) {
        return kOpenUrlFailed;
    }
    return run.stillRunning || run.exitCode == 0 ? kOpenUrlStarted : kOpenUrlFailed;
}

std::string NoOpenerText(const std::string& address)
{
    if (!address.empty() && address.front() == '/') {
        return "No program to open documents could be started on this computer.\n\n"
               "Please open this file in a PDF viewer or your web browser:\n\n" +
               address;
    }
    return "No program to open web pages could be started on this computer.\n\n"
           "Please open this address in your web browser:\n\n" +
           address;
}

} // namespace lw::system
