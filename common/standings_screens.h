#pragma once

#include <cstddef>
#include <cstdint>

#include "common/exchange_sort.h"
#include "common/text_format.h"
#include "platform/console.h"
#include "platform/one_based.h"
#include "toolkit/screen.h"

// The frame both programs' standings and tips screens share; the points and the orders are the
// program's own, computed before the call.
namespace common {

inline constexpr const char* standings_heading = "Pl. Name               Punkte";
inline constexpr const char* tips_help =
    "Bild unten: N\x84"
    "chster Tipper, Bild oben: Vorheriger Tipper, Escape: Zur\x81"
    "ck.";
inline constexpr const char* back_help =
    "Escape: Zur\x81"
    "ck";

// The standings: heading, one line per tipper in standings order (place label, name, points),
// the help line; then waits for Escape, ignoring every other key.
template <std::size_t N, typename Points, typename Tipper>
void show_standings_list(const platform::OneBased<std::uint8_t, N>& order,
                         const platform::OneBased<Points, N>& points,
                         const platform::OneBased<Tipper, N>& tippers) {
    platform::clear_screen();
    toolkit::use_colour(4);
    platform::write_line(standings_heading);
    toolkit::use_colour(1);
    const auto places = place_numbers(order, points);
    for (std::size_t i = 1; i <= order.size(); ++i) {
        const std::size_t t = order[i];
        platform::write_line(place_label(places[i]) + cut_to(tippers[t].name, 20) +
                             right_aligned(points[t], 5));
    }
    toolkit::use_colour(4);
    platform::write_line(back_help);
    do {
        toolkit::read_key();
    } while (toolkit::key_code != toolkit::key_escape);
}

// The tips pages in standings order, from the leader on: Page Down and Page Up turn them with
// wrap-around, every other key draws the page again, Escape returns.
template <std::size_t N>
void page_through_tips(const platform::OneBased<std::uint8_t, N>& order,
                       void (*show_tipper_tips)(std::size_t tipper)) {
    std::size_t position = 1;
    for (;;) {
        show_tipper_tips(order[position]);
        toolkit::use_colour(4);
        toolkit::write_at(1, 25, tips_help);
        toolkit::read_key();
        if (toolkit::key_page_down()) {
            position = position == order.size() ? 1 : position + 1;
        }
        if (toolkit::key_page_up()) {
            position = position == 1 ? order.size() : position - 1;
        }
        if (toolkit::key_code == toolkit::key_escape) {
            return;
        }
    }
}

}  // namespace common
