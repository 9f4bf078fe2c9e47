/*
 * Keeps the text screen in memory as cells, each a character and an attribute. Text passes from
 * write to put, which obeys control bytes and wraps at the right edge, and on to line_feed, which
 * scrolls. Both work inside the current window, and its edges are kept on the screen.
 */
#include "terminal/screen_buffer.h"

#include <algorithm>

namespace platform {

ScreenBuffer& screen() {
    static ScreenBuffer the_screen;
    return the_screen;
}

void ScreenBuffer::reset() {
    // Attribute and window are set first because clear() fills just the current window, in the
    // current attribute.
    attribute_ = 0x07;
    whole_screen();
    clear();
    cursor_visible_ = true;
}

void ScreenBuffer::set_window(int left, int top, int right, int bottom) {
    left = std::clamp(left, 1, screen_columns);
    // Clamped against the corrected left edge, so at least one column remains: left 90 and right
    // 70 both become 80.
    right = std::clamp(right, left, screen_columns);
    top = std::clamp(top, 1, screen_rows);
    bottom = std::clamp(bottom, top, screen_rows);
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    cursor_x_ = left_;
    cursor_y_ = top_;
}

void ScreenBuffer::clear() {
    for (int y = top_; y <= bottom_; ++y) {
        for (int x = left_; x <= right_; ++x) {
            cells_[index(x, y)] = Cell{' ', attribute_};
        }
    }
    cursor_x_ = left_;
    cursor_y_ = top_;
}

void ScreenBuffer::go_to(int column, int row) {
    const int x = left_ + column - 1;
    const int y = top_ + row - 1;
    // A target outside the window leaves the cursor unmoved: with columns 11 to 20, column 11
    // gives x = 21.
    if (column < 1 || row < 1 || x > right_ || y > bottom_) {
        return;
    }
    cursor_x_ = x;
    cursor_y_ = y;
}

void ScreenBuffer::write(std::string_view text) {
    for (const char c : text) {
        put(static_cast<std::uint8_t>(c));
    }
}

void ScreenBuffer::write_line(std::string_view text) {
    write(text);
    // Byte 10 keeps the column, so 13 is needed to return to the left edge.
    write("\r\n");
}

void ScreenBuffer::put(std::uint8_t character) {
    switch (character) {
        case 7:  // bell: the PC beeps, nothing is written
            return;
        case 8:
            if (cursor_x_ > left_) {
                --cursor_x_;
            }
            return;
        case 10:
            line_feed();
            return;
        case 13:
            cursor_x_ = left_;
            return;
        default:
            break;
    }
    cells_[index(cursor_x_, cursor_y_)] = Cell{character, attribute_};
    // Wraps at once, so filling the window's last cell already scrolls it.
    if (++cursor_x_ > right_) {
        cursor_x_ = left_;
        line_feed();
    }
}

void ScreenBuffer::line_feed() {
    if (cursor_y_ < bottom_) {
        ++cursor_y_;
        return;
    }
    // Copying from the top down reads each row before it is overwritten.
    for (int y = top_; y < bottom_; ++y) {
        for (int x = left_; x <= right_; ++x) {
            cells_[index(x, y)] = cells_[index(x, y + 1)];
        }
    }
    for (int x = left_; x <= right_; ++x) {
        cells_[index(x, bottom_)] = Cell{' ', attribute_};
    }
}

std::string ScreenBuffer::text(int column, int row, int length) const {
    std::string result;
    // Stops at the screen's edge: column 78 with length 5 yields three characters.
    for (int x = column; x < column + length && x <= screen_columns; ++x) {
        result.push_back(static_cast<char>(cell(x, row).character));
    }
    return result;
}

}  // namespace platform
