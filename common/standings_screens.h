#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "runtime/one_based.h"

// The frame both programs' standings and tips screens share; the points and the orders are the
// program's own, computed before the call.
namespace common {

// The standings screen holds this many lines between its heading and its help line.
inline constexpr std::size_t standings_lines = 23;

// The standings screen: heading, the given lines, the help line; then waits for Escape,
// ignoring every other key.
void show_standings_lines(const std::vector<std::string>& lines);

// The standings: one line per tipper in standings order (place label, name, points).
template <std::size_t N, typename Points, typename Tipper>
void show_standings_list(const platform::OneBased<std::uint8_t, N>& order,
                         const platform::OneBased<Points, N>& points,
                         const platform::OneBased<Tipper, N>& tippers) {
    const auto places = place_numbers(order, points);
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= order.size(); ++i) {
        const std::size_t t = order[i];
        lines.push_back(place_label(places[i]) + cut_to(tippers[t].name, name_width) +
                        right_aligned(points[t], 5));
    }
    show_standings_lines(lines);
}

// The tips pages of the tippers in order, from the first on: Page Down and Page Up turn them
// with wrap-around, every other key draws the page again, Escape returns.
void page_through_tips(std::span<const std::uint8_t> order,
                       void (*show_tipper_tips)(std::size_t tipper));

// The tips pages in standings order, from the leader on.
template <std::size_t N>
void page_through_tips(const platform::OneBased<std::uint8_t, N>& order,
                       void (*show_tipper_tips)(std::size_t tipper)) {
    page_through_tips(std::span<const std::uint8_t>(order.begin(), order.size()), show_tipper_tips);
}

// "Spielstand anzeigen" and "Tips anzeigen" over a program's tables: the standings computed
// afresh, then shown.
template <void (*refresh)(), auto& order, auto& points, auto& tippers>
void show_standings() {
    refresh();
    show_standings_list(order, points, tippers);
}
template <void (*refresh)(), auto& order, void (*show_tipper_tips)(std::size_t tipper)>
void show_tips() {
    refresh();
    page_through_tips(order, show_tipper_tips);
}

}  // namespace common
