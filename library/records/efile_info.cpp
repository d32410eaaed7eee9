#include "library/records/efile_info.h"

EFileInfo::EFileInfo() = default;
EFileInfo::~EFileInfo() = default;
