/*
 * Reduces a list of filled rectangles to fewer ones by two passes of one template, first along x
 * and then along y. Each pass sorts the pieces so that candidates are neighbours, then merges them
 * in one sweep.
 */
#include "pdf/fills.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace pdf {

namespace {

// Fills closer than this (1/360 inch) along a band are joined.
constexpr double tolerance = 1e-6;

enum class Axis { horizontal, vertical };

template <Axis axis>
void join(std::vector<escp::Fill>& pieces) {
    constexpr bool along_x = axis == Axis::horizontal;
    const auto start = [](const escp::Fill& f) { return along_x ? f.x : f.y; };
    const auto end = [](const escp::Fill& f) { return along_x ? f.x + f.width : f.y + f.height; };
    const auto band = [](const escp::Fill& f) {
        return along_x ? std::tuple(f.darkness, f.y, f.height)
                       : std::tuple(f.darkness, f.x, f.width);
    };
    // Sorted by band and then by start, a piece can only continue the last one joined.
    std::sort(pieces.begin(), pieces.end(), [&](const escp::Fill& a, const escp::Fill& b) {
        return std::pair(band(a), start(a)) < std::pair(band(b), start(b));
    });
    std::vector<escp::Fill> joined;
    for (const escp::Fill& piece : pieces) {
        // Bands must match exactly; the tolerance counts only along the axis. The larger end wins,
        // so a piece inside the last one never shortens it: x 0 to 10 and 4 to 6 stay 0 to 10.
        if (!joined.empty() && band(joined.back()) == band(piece) &&
            start(piece) <= end(joined.back()) + tolerance) {
            escp::Fill& last = joined.back();
            (along_x ? last.width : last.height) = std::max(end(last), end(piece)) - start(last);
        } else {
            joined.push_back(piece);
        }
    }
    pieces = std::move(joined);
}

}  // namespace

std::vector<escp::Fill> joined(std::span<const escp::Fill> fills) {
    std::vector<escp::Fill> pieces(fills.begin(), fills.end());
    join<Axis::horizontal>(pieces);
    join<Axis::vertical>(pieces);
    return pieces;
}

}  // namespace pdf
