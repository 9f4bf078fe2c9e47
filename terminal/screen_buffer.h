#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;

// One character cell of PC video memory: a CP437 byte and a text attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

constexpr std::uint8_t make_attribute(int foreground, int background, bool blink) {
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                     (blink ? 0x80 : 0));
}
inline std::uint8_t foreground_of(std::uint8_t attribute) { return attribute & 0x0F; }
inline std::uint8_t background_of(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
inline bool blinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

// The 80x25 text screen with the console rules of the PC: a current window, a cursor and a
// current attribute. Coordinates given to the window operations are 1-based and relative to
// the window; cell() and the cursor_screen_* readers use whole-screen coordinates.
class ScreenBuffer {
public:
    ScreenBuffer() { reset(); }

    void reset();
    void set_attribute(std::uint8_t attribute) { attribute_ = attribute; }
    std::uint8_t attribute() const { return attribute_; }

    void set_window(int left, int top, int right, int bottom);
    void whole_screen() { set_window(1, 1, screen_columns, screen_rows); }

    void clear();
    void go_to(int column, int row);
    void write(std::string_view text);
    void write_line(std::string_view text = {});

    int cursor_column() const { return cursor_x_ - left_ + 1; }
    int cursor_row() const { return cursor_y_ - top_ + 1; }
    int cursor_screen_column() const { return cursor_x_; }
    int cursor_screen_row() const { return cursor_y_; }
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
    // The characters of one screen row from column on, length cells long.
    std::string text(int column, int row, int length) const;
    std::string row_text(int row) const { return text(1, row, screen_columns); }

private:
    static std::size_t index(int column, int row) {
        return static_cast<std::size_t>(row - 1) * screen_columns +
               static_cast<std::size_t>(column - 1);
    }
    void put(std::uint8_t character);
    void line_feed();

    std::array<Cell, std::size_t{screen_columns} * screen_rows> cells_{};
    int left_ = 1, top_ = 1, right_ = screen_columns, bottom_ = screen_rows;
    int cursor_x_ = 1, cursor_y_ = 1;
    std::uint8_t attribute_ = 0x07;
    bool cursor_visible_ = true;
};

// The one screen of the process.
ScreenBuffer& screen();

}  // namespace platform
