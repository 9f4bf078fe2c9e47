#include "toolkit/input_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

bool extended_key(std::uint8_t scan) { return key_code == 0 && key_scan == scan; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field's characters are numbered from 1, as the cursor positions are.
char& at(std::string& text, int position) { return text[static_cast<std::size_t>(position - 1)]; }

// Moves the characters from first to last one place to the right; the one at last is lost.
void shift_right(std::string& text, int first, int last) {
    for (int k = last; k > first; --k) {
        at(text, k) = at(text, k - 1);
    }
}

// Moves the characters from first + 1 to last one place to the left, onto first, and makes last
// a space.
void shift_left(std::string& text, int first, int last) {
    for (int k = first; k < last; ++k) {
        at(text, k) = at(text, k + 1);
    }
    at(text, last) = ' ';
}

void put_cursor(int column, int row, int position) { platform::go_to(column + position - 1, row); }

// Fixed-point text of the value without padding; independent of the C locale, which the
// terminal backend sets from the environment.
std::string fixed_point(double value, int decimals) {
    if (decimals == 0) {
        value = std::round(value);
    }
    value += 0.0;  // no "-0" for a negative value that rounds to zero
    std::array<char, 1024> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc{}) {
        return "?";
    }
    return std::string(buffer.data(), end);
}

std::string right_aligned_number(double value, int decimals, int width) {
    std::string text = fixed_point(value, decimals);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace

void show_field(int column, int row, int width, std::string_view text) {
    std::string shown(text.substr(0, static_cast<std::size_t>(width)));
    pad_text(shown, width);
    write_at(column, row, shown);
}

void show_number(int column, int row, int whole_digits, int decimals, double value) {
    const int width = decimals == 0 ? whole_digits : whole_digits + decimals + 1;
    std::string text = right_aligned_number(value, decimals, width);
    // In a number that fits, the point stands at column + whole digits; in a longer one the
    // comma still replaces the point, not whichever digit stands in that column.
    if (const auto point = text.find('.'); point != std::string::npos) {
        text[point] = ',';
    }
    write_at(column, row, text);
}

bool blank_before(int position, std::string_view text) {
    const auto before = std::min(static_cast<std::size_t>(std::max(position - 1, 0)), text.size());
    return text.substr(0, before).find_first_not_of(' ') == std::string_view::npos;
}

double text_to_number(int whole_digits, int decimals, std::string_view text) {
    const int last = decimals == 0 ? whole_digits : whole_digits + decimals + 1;
    std::string taken;
    for (int position = 1; position <= last; ++position) {
        if (decimals > 0 && position == whole_digits + 1) {
            taken.push_back('.');
            continue;
        }
        if (static_cast<std::size_t>(position) > text.size()) {
            break;
        }
        const char c = text[static_cast<std::size_t>(position - 1)];
        if (is_digit(c) || c == '-') {
            taken.push_back(c);
        }
    }
    // A number is an optional minus sign, digits and an optional point with digits, with at
    // least one digit somewhere; anything else reads as 0.
    std::size_t k = taken.starts_with('-') ? 1 : 0;
    std::size_t digits = 0;
    for (; k < taken.size() && is_digit(taken[k]); ++k) {
        ++digits;
    }
    if (k < taken.size() && taken[k] == '.') {
        for (++k; k < taken.size() && is_digit(taken[k]); ++k) {
            ++digits;
        }
    }
    if (digits == 0 || k != taken.size()) {
        return 0.0;
    }
    double value = 0.0;
    std::from_chars(taken.data(), taken.data() + taken.size(), value, std::chars_format::fixed);
    return value;
}

void edit_text(int column, int row, int width, std::string& text, const CharacterSet& accepted,
               std::uint8_t first_key) {
    if (width < 1) {  // a field without positions has nothing to edit
        return;
    }
    const std::string on_entry = text;
    if (!keep_value) {
        text.clear();
    }
    pad_text(text, width);

    use_colour(3);
    show_field(column, row, width, text);
    int pos = 1;
    put_cursor(column, row, pos);

    key_char = first_key;
    key_code = first_key;
    key_scan = 0;
    bool ended = false;
    do {
        if (accepted.test(key_char)) {
            if (insert_mode) {
                shift_right(text, pos, width);
                at(text, pos) = static_cast<char>(key_char);
                show_field(column, row, width, text);
            } else {
                at(text, pos) = static_cast<char>(key_char);
                put_cursor(column, row, pos);
                platform::write(std::string(1, static_cast<char>(key_char)));
            }
            if (pos < width) {
                ++pos;
            } else if (!stay_at_end) {
                ended = true;
            }
        }
        if (key_code == key_backspace && pos > 1) {
            shift_left(text, pos - 1, width);
            show_field(column, row, width, text);
            --pos;
        }
        if (extended_key(platform::scan::del)) {
            shift_left(text, pos, width);
            show_field(column, row, width, text);
        }
        if (extended_key(platform::scan::home)) {
            pos = 1;
        }
        if (extended_key(platform::scan::end)) {
            pos = width;
        }
        if (extended_key(platform::scan::left)) {
            if (pos > 1) {
                --pos;
            } else if (leave_by_arrows) {
                ended = true;
            }
        }
        if (extended_key(platform::scan::right)) {
            if (pos < width) {
                ++pos;
            } else if (leave_by_arrows) {
                ended = true;
            }
        }
        if ((extended_key(platform::scan::up) || extended_key(platform::scan::down)) &&
            leave_by_arrows) {
            ended = true;
        }
        if (extended_key(platform::scan::insert)) {
            insert_mode = !insert_mode;
        }
        put_cursor(column, row, pos);
        if (!ended) {
            read_key();
        }
    } while (key_code != key_enter && key_code != key_escape && !ended);

    if (key_code == key_escape) {
        if (keep_value) {
            text = on_entry;
        } else {
            text = spaces(width);
        }
    }
    use_colour(1);
    show_field(column, row, width, text);
}

void edit_number(int column, int row, int whole_digits, int decimals, double& value,
                 std::uint8_t first_key) {
    if (whole_digits < 1 || decimals < 0) {  // no whole part: no position to start on
        return;
    }
    const int i = whole_digits;
    const int d = decimals;
    const int n = d == 0 ? i : i + d + 1;
    const int comma = i + 1;

    std::string text = spaces(n);
    // A value whose text needs more characters than the field has cannot be shown in it: the
    // field opens blank, and is read back only when the user changed it, so that opening and
    // leaving the field never cuts such a value down to its first digits.
    bool too_long = false;
    if (keep_value) {
        const std::string shown = right_aligned_number(value, d, n);
        too_long = static_cast<int>(shown.size()) > n;
        if (!too_long) {
            text = shown;
        }
    }
    if (d > 0) {
        at(text, comma) = ',';
    }
    const std::string opened_with = text;

    use_colour(3);
    write_at(column, row, text);
    int pos = 1;
    put_cursor(column, row, pos);

    // key_code and key_scan stay as the caller's read_key left them: the first key is that
    // same character.
    key_char = first_key;
    bool ended = false;
    const auto skip_comma = [&] {
        if (d > 0 && pos == comma) {
            pos = comma + 1;
        }
    };
    do {
        if (key_char == ' ' || is_digit(static_cast<char>(key_char)) ||
            (key_char == '-' && blank_before(pos, text))) {
            if (insert_mode && pos < i) {
                shift_right(text, pos, i);
                at(text, pos) = static_cast<char>(key_char);
                write_at(column, row, text);
            } else if (insert_mode && d > 0 && pos >= i + 2 && pos <= n - 1) {
                shift_right(text, pos, n);
                at(text, pos) = static_cast<char>(key_char);
                write_at(column, row, text);
            } else {
                at(text, pos) = static_cast<char>(key_char);
                put_cursor(column, row, pos);
                platform::write(std::string(1, static_cast<char>(key_char)));
            }
            ++pos;
            skip_comma();
            if (pos > n) {
                if (stay_at_end) {
                    pos = n;
                } else {
                    ended = true;
                }
            }
        }
        if (key_char == ',' && d > 0 && pos <= i) {
            pos = i + 2;
        }
        if (extended_key(platform::scan::right)) {
            ++pos;
            skip_comma();
            if (pos > n) {
                if (leave_by_arrows) {
                    ended = true;
                } else {
                    pos = n;
                }
            }
        }
        if (extended_key(platform::scan::left)) {
            if (pos > 1) {
                --pos;
                if (d > 0 && pos == comma) {
                    pos = i;
                }
            } else if (leave_by_arrows) {
                ended = true;
            }
        }
        if (extended_key(platform::scan::insert)) {
            insert_mode = !insert_mode;
        }
        if ((extended_key(platform::scan::up) || extended_key(platform::scan::down)) &&
            leave_by_arrows) {
            ended = true;
        }
        if (key_code == key_backspace && pos > 1 && pos <= n) {
            if (pos <= i) {
                shift_left(text, pos - 1, i);
            } else if (pos > i + 2) {
                shift_left(text, pos - 1, n);
            }
            --pos;
            if (d > 0 && pos == comma) {
                pos = i;
            }
            write_at(column, row, text);
        }
        if (extended_key(platform::scan::del) && pos <= n) {
            if (pos <= i) {
                shift_left(text, pos, i);
            } else {
                shift_left(text, pos, n);
            }
            write_at(column, row, text);
        }
        put_cursor(column, row, pos);
        if (!ended) {
            read_key();
        }
    } while (key_code != key_enter && key_code != key_escape && !ended);

    if (key_code != key_escape && !(too_long && text == opened_with)) {
        value = text_to_number(i, d, text);
    }
    use_colour(1);
    show_number(column, row, i, d, value);
}

void edit_byte(int column, int row, int digits, std::uint8_t& value, std::uint8_t first_key) {
    double number = value;
    edit_number(column, row, digits, 0, number, first_key);
    // The whole part, wrapped into one byte: -1 becomes 255, 300 becomes 44.
    double low_byte = std::fmod(std::trunc(number), 256.0);
    if (low_byte < 0) {
        low_byte += 256.0;
    }
    value = static_cast<std::uint8_t>(low_byte);
}

}  // namespace toolkit
