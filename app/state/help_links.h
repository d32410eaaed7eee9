#pragma once
// The documents of the support web site that the Help menu opens.

#include "app/common/help_site.h"

#include <span>

namespace lw {

struct HelpLink {
    int command;
    const char* caption;
    const char* path;
};

// The Help menu's documents, in menu order.
std::span<const HelpLink> HelpLinks();

} // namespace lw
