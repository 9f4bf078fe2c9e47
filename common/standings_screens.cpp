/*
 * Shows the standings as a list and pages through the tippers' tips on the text screen. Each
 * function draws, then waits in toolkit::read_key and looks up the key in the toolkit's shared
 * state; Escape ends either of them.
 */
#include "common/standings_screens.h"

#include "terminal/console.h"
#include "text/cp437.h"
#include "toolkit/screen.h"

namespace common {

using namespace platform::literals;

namespace {

constexpr const char* standings_heading = "Pl. Name               Punkte";
constexpr platform::Cp437Text tips_help =
    "Bild unten: Nächster Tipper, Bild oben: Vorheriger Tipper, Escape: Zurück."_cp437;
constexpr platform::Cp437Text back_help = "Escape: Zurück"_cp437;

}  // namespace

void show_standings_lines(const std::vector<std::string>& lines) {
    platform::clear_screen();
    toolkit::use_colour(toolkit::slot::emphasis);
    platform::write_line(standings_heading);
    toolkit::use_colour(toolkit::slot::normal);
    for (const std::string& line : lines) {
        platform::write_line(line);
    }
    toolkit::use_colour(toolkit::slot::emphasis);
    platform::write_line(back_help);
    do {
        toolkit::read_key();
    } while (toolkit::key_code != toolkit::key_escape);
}

void page_through_tips(std::span<const std::uint8_t> order,
                       void (*show_tipper_tips)(std::size_t tipper)) {
    std::size_t position = 0;
    for (;;) {
        // order must hold at least one tipper, as its first entry is read before any key is asked
        // for.
        show_tipper_tips(order[position]);
        toolkit::use_colour(toolkit::slot::emphasis);
        toolkit::write_at(1, 25, tips_help);
        toolkit::read_key();
        if (toolkit::key_page_down()) {
            // With 12 tippers the last position is 11: Page Down there gives 0, and Page Up at 0
            // gives 11.
            position = position + 1 == order.size() ? 0 : position + 1;
        }
        if (toolkit::key_page_up()) {
            position = position == 0 ? order.size() - 1 : position - 1;
        }
        if (toolkit::key_code == toolkit::key_escape) {
            return;
        }
    }
}

}  // namespace common
