#include "platform/system/open_url.h"

#include "platform/system/process.h"

namespace lw::system {

int OpenUrl(const std::string& target)
{
    return StartProcess({"xdg-open", target}).started ? kOpenUrlStarted : kOpenUrlFailed;
}

} // namespace lw::system
