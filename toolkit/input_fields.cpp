#include "toolkit/input_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "terminal/console.h"
#include "terminal/key_decoder.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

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

namespace {

// What a field holds while it is open: its place, its working text, the cursor position and
// whether it has ended. Each key of a pass is one step on it, in the order of the steps below.
struct Field {
    int column;
    int row;
    std::string& text;
    int pos = 1;
    bool ended = false;

    void put_cursor() const { platform::go_to(column + pos - 1, row); }
    void type_over(std::uint8_t character) {
        at(text, pos) = static_cast<char>(character);
        put_cursor();
        platform::write(std::string(1, static_cast<char>(character)));
    }
};

struct TextField : Field {
    int width;
    const CharacterSet& accepted;

    void redraw() const { show_field(column, row, width, text); }
};

struct NumberField : Field {
    int whole_digits;  // i
    int decimals;      // d
    int last;          // n: the last position
    int comma;         // i + 1, never the cursor position with decimals

    void redraw() const { write_at(column, row, text); }
    bool has_comma() const { return decimals > 0; }
    void skip_comma() {
        if (has_comma() && pos == comma) {
            pos = comma + 1;
        }
    }
};

template <typename F>
void toggle_insert(F& /*field*/) {
    if (extended_key(platform::scan::insert)) {
        insert_mode = !insert_mode;
    }
}

template <typename F>
void leave_up_or_down(F& field) {
    if ((extended_key(platform::scan::up) || extended_key(platform::scan::down)) &&
        leave_by_arrows) {
        field.ended = true;
    }
}

// The passes of a field: every step looks at the last key, then the cursor goes to its position
// and the next key is read, until Enter, Escape or the field itself ends it.
template <typename F, std::size_t N>
void run_passes(F& field, const std::array<void (*)(F&), N>& steps) {
    do {
        for (const auto step : steps) {
            step(field);
        }
        field.put_cursor();
        if (!field.ended) {
            read_key();
        }
    } while (key_code != key_enter && key_code != key_escape && !field.ended);
}

void type_text(TextField& field) {
    if (!field.accepted.test(key_char)) {
        return;
    }
    if (insert_mode) {
        shift_right(field.text, field.pos, field.width);
        at(field.text, field.pos) = static_cast<char>(key_char);
        field.redraw();
    } else {
        field.type_over(key_char);
    }
    if (field.pos < field.width) {
        ++field.pos;
    } else if (!stay_at_end) {
        field.ended = true;
    }
}

void text_backspace(TextField& field) {
    if (key_code == key_backspace && field.pos > 1) {
        shift_left(field.text, field.pos - 1, field.width);
        field.redraw();
        --field.pos;
    }
}

void text_delete(TextField& field) {
    if (extended_key(platform::scan::del)) {
        shift_left(field.text, field.pos, field.width);
        field.redraw();
    }
}

void text_home(TextField& field) {
    if (extended_key(platform::scan::home)) {
        field.pos = 1;
    }
}

void text_end(TextField& field) {
    if (extended_key(platform::scan::end)) {
        field.pos = field.width;
    }
}

void text_left(TextField& field) {
    if (extended_key(platform::scan::left)) {
        if (field.pos > 1) {
            --field.pos;
        } else if (leave_by_arrows) {
            field.ended = true;
        }
    }
}

void text_right(TextField& field) {
    if (extended_key(platform::scan::right)) {
        if (field.pos < field.width) {
            ++field.pos;
        } else if (leave_by_arrows) {
            field.ended = true;
        }
    }
}

constexpr std::array<void (*)(TextField&), 9> text_steps{
    type_text,  text_backspace,   text_delete,
    text_home,  text_end,         text_left,
    text_right, leave_up_or_down, toggle_insert<TextField>};

// The last position that typing at the cursor shifts the characters up to in insert mode; 0 when
// the key replaces the character at the cursor. The whole part and the decimals each shift
// within themselves, and the last position of each is always typed over.
int insertion_end(const NumberField& field) {
    if (!insert_mode) {
        return 0;
    }
    if (field.pos < field.whole_digits) {
        return field.whole_digits;
    }
    if (field.has_comma() && field.pos >= field.whole_digits + 2 && field.pos <= field.last - 1) {
        return field.last;
    }
    return 0;
}

void type_number(NumberField& field) {
    if (!(key_char == ' ' || is_digit(static_cast<char>(key_char)) ||
          (key_char == '-' && blank_before(field.pos, field.text)))) {
        return;
    }
    if (const int end = insertion_end(field); end != 0) {
        shift_right(field.text, field.pos, end);
        at(field.text, field.pos) = static_cast<char>(key_char);
        field.redraw();
    } else {
        field.type_over(key_char);
    }
    ++field.pos;
    field.skip_comma();
    if (field.pos > field.last) {
        if (stay_at_end) {
            field.pos = field.last;
        } else {
            field.ended = true;
        }
    }
}

void number_comma(NumberField& field) {
    if (key_char == ',' && field.has_comma() && field.pos <= field.whole_digits) {
        field.pos = field.whole_digits + 2;
    }
}

void number_right(NumberField& field) {
    if (extended_key(platform::scan::right)) {
        ++field.pos;
        field.skip_comma();
        if (field.pos > field.last) {
            if (leave_by_arrows) {
                field.ended = true;
            } else {
                field.pos = field.last;
            }
        }
    }
}

void number_left(NumberField& field) {
    if (extended_key(platform::scan::left)) {
        if (field.pos > 1) {
            --field.pos;
            if (field.has_comma() && field.pos == field.comma) {
                field.pos = field.whole_digits;
            }
        } else if (leave_by_arrows) {
            field.ended = true;
        }
    }
}

void number_backspace(NumberField& field) {
    const int i = field.whole_digits;
    if (key_code == key_backspace && field.pos > 1 && field.pos <= field.last) {
        if (field.pos <= i) {
            shift_left(field.text, field.pos - 1, i);
        } else if (field.pos > i + 2) {
            shift_left(field.text, field.pos - 1, field.last);
        }
        --field.pos;
        if (field.has_comma() && field.pos == field.comma) {
            field.pos = i;
        }
        field.redraw();
    }
}

void number_delete(NumberField& field) {
    if (extended_key(platform::scan::del) && field.pos <= field.last) {
        shift_left(field.text, field.pos,
                   field.pos <= field.whole_digits ? field.whole_digits : field.last);
        field.redraw();
    }
}

constexpr std::array<void (*)(NumberField&), 8> number_steps{type_number,
                                                             number_comma,
                                                             number_right,
                                                             number_left,
                                                             toggle_insert<NumberField>,
                                                             leave_up_or_down<NumberField>,
                                                             number_backspace,
                                                             number_delete};

}  // namespace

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

    use_colour(slot::input_field);
    TextField field{{column, row, text}, width, accepted};
    field.redraw();
    field.put_cursor();

    key_char = first_key;
    key_code = first_key;
    key_scan = 0;
    run_passes(field, text_steps);

    if (key_code == key_escape) {
        if (keep_value) {
            text = on_entry;
        } else {
            text = spaces(width);
        }
    }
    use_colour(slot::normal);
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

    std::string text = spaces(n);
    // A value whose text needs more characters than the field has cannot be shown in it: the
    // field opens blank, and is read back only when the user changed it, so that opening and
    // leaving the field never cuts such a value down to its first digits.
    bool too_long = false;
    const bool starts_new_value = digit_starts_new_value && first_key >= '0' && first_key <= '9';
    if (keep_value && !starts_new_value) {
        const std::string shown = right_aligned_number(value, d, n);
        too_long = static_cast<int>(shown.size()) > n;
        if (!too_long) {
            text = shown;
        }
    }
    NumberField field{{column, row, text}, i, d, n, i + 1};
    if (field.has_comma()) {
        at(text, field.comma) = ',';
    }
    const std::string opened_with = text;

    use_colour(slot::input_field);
    field.redraw();
    field.put_cursor();

    // key_code and key_scan stay as the caller's read_key left them: the first key is that
    // same character.
    key_char = first_key;
    run_passes(field, number_steps);

    if (key_code != key_escape && !(too_long && field.text == opened_with)) {
        value = text_to_number(i, d, field.text);
    }
    use_colour(slot::normal);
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
