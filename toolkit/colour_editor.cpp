#include "toolkit/colour_editor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "terminal/console.h"
#include "terminal/screen_buffer.h"
#include "text/cp437.h"
#include "toolkit/screen.h"

namespace toolkit {

using namespace platform::literals;

namespace {

struct FrameCharacters {
    char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

// A frame from its corners top left, top right, bottom left, bottom right, then its horizontal
// and its vertical line.
constexpr FrameCharacters frame(std::string_view c) { return {c[0], c[1], c[2], c[3], c[4], c[5]}; }

constexpr FrameCharacters single_line = frame("┌┐└┘─│"_cp437);
constexpr FrameCharacters double_line = frame("╔╗╚╝═║"_cp437);

constexpr int box_width = 22;
constexpr int box_height = 11;

// Writes one character at a window position. A position outside the window is skipped: the
// console would leave the cursor where it was and the character would land on the wrong cell.
void put_at(int column, int row, char character) {
    platform::go_to(column, row);
    const platform::ScreenBuffer& screen = platform::screen();
    if (screen.cursor_column() == column && screen.cursor_row() == row) {
        platform::write(std::string(1, character));
    }
}

// The grid cell of a slot value. Bytes from a foreign colour file may lie beyond the grid; they
// are shown on the cell of the colours they give on the screen, and the next arrow key moves on
// from there exactly as from an in-range value.
int grid_column(int foreground) { return (foreground % 16) + 4; }
int grid_row(int background) { return (background % 8) + 3; }

void draw_cell(int foreground, int background, bool blink) {
    platform::screen().set_attribute(platform::make_attribute(foreground, background, blink));
    put_at(grid_column(foreground), grid_row(background), '*');
    platform::go_to(grid_column(foreground), grid_row(background));
}

}  // namespace

void draw_frame(int column, int row, int width, int height, int style) {
    const FrameCharacters& frame = style == 1 ? single_line : double_line;
    const int run = width > 0 ? width : 0;
    const int bottom = row + height + 1;
    for (const auto& [line_row, left, right] :
         {std::tuple{row, frame.top_left, frame.top_right},
          std::tuple{bottom, frame.bottom_left, frame.bottom_right}}) {
        put_at(column, line_row, left);
        for (int k = 1; k <= run; ++k) {
            put_at(column + k, line_row, frame.horizontal);
        }
        put_at(column + run + 1, line_row, right);
    }
    for (int k = 1; k <= height; ++k) {
        put_at(column, row + k, frame.vertical);
        put_at(column + width + 1, row + k, frame.vertical);
    }
}

void edit_colour_slot(int column, int row, std::string_view title, int slot) {
    platform::screen().set_window(column, row, column + box_width - 1, row + box_height - 1);
    ColourSlot& colours = colour_slots[static_cast<std::size_t>(slot)];
    const ColourSlot remembered = colours;

    use_colour(slot::normal);
    platform::clear_screen();
    write_at(4, 2, title);
    use_colour(slot::frame);
    draw_frame(2, 1, 18, 9, 2);
    for (int background = 0; background <= 7; ++background) {
        for (int foreground = 0; foreground <= 15; ++foreground) {
            draw_cell(foreground, background, false);
        }
    }
    use_colour(slot);

    do {
        const int foreground = colours.foreground;
        const int background = colours.background;
        draw_cell(foreground, background, true);
        read_key();
        draw_cell(foreground, background, false);
        use_colour(slot);
        if (key_up()) {
            colours.background = static_cast<std::uint8_t>((background + 7) % 8);
        } else if (key_down()) {
            colours.background = static_cast<std::uint8_t>((background + 1) % 8);
        } else if (key_right()) {
            colours.foreground = static_cast<std::uint8_t>((foreground + 1) % 16);
        } else if (key_left()) {
            colours.foreground = static_cast<std::uint8_t>((foreground + 15) % 16);
        }
    } while (key_code != key_enter && key_code != key_escape);

    if (key_code == key_escape) {
        colours = remembered;
    }
    platform::screen().whole_screen();
}

}  // namespace toolkit
