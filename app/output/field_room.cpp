/*
 * Works out how far each entry of a built-in print layout may run to the right on its page
 * drawing. RightEdges turns each entry's layout position from hundredths into the drawing's
 * thousandths, finds the cell its start lies in and narrows that cell's right edge to the nearest
 * other entry starting further right on about the same line, less a gap. FieldRightEdge builds
 * those edges once per layout page and drawing, then answers by entry index.
 */
#include "app/output/field_room.h"

#include "app/output/form_drawing.h"
#include "app/output/print_layouts.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace lw::print {

namespace {

// Layout positions are hundredths of an inch, drawings thousandths.
constexpr int kUnitsPerHundredth = 10;
// Entries whose tops lie this close (hundredths) share a line.
constexpr int kSameLine = 5;
// Room kept free before a rule or the next entry.
constexpr int kGap = 30;
// Marks an entry whose start lies in no cell; FieldRightEdge turns it into none.
constexpr int kNoEdge = -1;

// The first cell in drawing order that holds the point; left and top edges count as inside, right
// and bottom do not, so a point on a shared border falls in the cell to its right or below.
const forms::FormBox* CellAt(const forms::FormDrawing& drawing, int x, int y)
{
    for (const forms::FormBox& cell : drawing.cells) {
        if (cell.left <= x && x < cell.right && cell.top <= y && y < cell.bottom) {
            return &cell;
        }
    }
    return nullptr;
}

std::vector<int> RightEdges(int layoutPage, forms::FormPage page)
{
    const forms::FormDrawing& drawing = forms::FormDrawingOf(page);
    const auto layout = BuiltInLayout(layoutPage);
    std::vector<int> edges(layout.size(), kNoEdge);
    for (std::size_t n = 0; n < layout.size(); ++n) {
        const int x = layout[n].xCoord * kUnitsPerHundredth;
        const forms::FormBox* cell = CellAt(drawing, x, layout[n].yCoord * kUnitsPerHundredth);
        if (cell == nullptr) {
            continue;
        }
        int edge = cell->right;
        for (const WX_FORMAT& other : layout) {
            const int otherX = other.xCoord * kUnitsPerHundredth;
            // The line test compares raw layout tops, in hundredths. An entry at x 200, y 300 in a
            // cell ending at 4000, with another at x 250, y 303, gets edge 2500 and keeps 2470;
            // the entry itself never counts, as its x is not greater than its own.
            if (std::abs(other.yCoord - layout[n].yCoord) <= kSameLine && otherX > x && otherX < edge) {
                edge = otherX;
            }
        }
        edges[n] = edge - kGap;
    }
    return edges;
}

} // namespace

std::optional<int> FieldRightEdge(int layoutPage, forms::FormPage page, int entry)
{
    // Worked out once per layout and drawing: both are fixed.
    static std::map<std::pair<int, forms::FormPage>, std::vector<int>> cache;
    const auto key = std::make_pair(layoutPage, page);
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, RightEdges(layoutPage, page)).first;
    }
    const std::vector<int>& edges = found->second;
    // An index outside the layout, or an entry with no cell, gives none.
    if (entry < 0 || entry >= static_cast<int>(edges.size()) ||
        edges[static_cast<std::size_t>(entry)] == kNoEdge) {
        return std::nullopt;
    }
    return edges[static_cast<std::size_t>(entry)];
}

} // namespace lw::print
