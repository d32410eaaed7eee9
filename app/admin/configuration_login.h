#pragma once
// The configuration maintenance login that Shift held at start opens. Until
// configuration maintenance exists it is an empty window that only closes.

#include "platform/ui/dialog.h"

namespace lw {

class ConfigurationLogin : public ui::Dialog {
public:
    ConfigurationLogin();
};

} // namespace lw
