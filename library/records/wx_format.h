#pragma once
// The print position of one field of a form page. A layout is an array of
// these indexed by field number; the print code keeps its layouts built in,
// and the company database can hold stored ones (read by the layout readers).

#include "library/records/lw_export.h"

#include <cstdint>

struct LW_API WX_FORMAT {
    std::uint8_t noPrint = 0; // 1: the field is not printed
    std::uint8_t rJust = 0;   // 1: the text ends at the field's right edge
    std::uint8_t height = 0;  // field height in lines
    std::int16_t width = 0;   // hundredths of an inch
    std::int16_t xCoord = 0;  // left edge, from the left of the printable area
    std::int16_t yCoord = 0;  // top of the text, from the top of the printable area

    bool operator==(const WX_FORMAT&) const = default;
};
