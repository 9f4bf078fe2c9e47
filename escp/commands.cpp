/*
 * Recognises the command or character at the start of the print stream and carries it out on the
 * State. A row of the command table pairs a code with a length rule, a handler and its names; the
 * rows are indexed at compile time into three arrays, which find_command reads. run_next asks the
 * length rule before it calls a handler, so a handler gets the command whole and can read its
 * fixed parameters without checking the size. Handlers set modes, margins and positions in State
 * or call its methods, with distances in 1/360 inch.
 */
#include "escp/commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "escp/state.h"

namespace escp {

namespace {

using namespace std::string_view_literals;

constexpr std::uint8_t esc = 0x1B;
// Slack for comparing margins, which are sums and products of doubles and may miss an equal value
// by a rounding error.
constexpr double tolerance = 1e-6;

// Line spacings in 1/360 inch.
constexpr double one_eighth_inch = 45;
constexpr double seven_72nds_inch = 35;

// Units of the position commands as long as ESC "(" "U" has set none: ESC "$" 1/60 inch,
// ESC "\" 1/180 inch, and the page commands of ESC "(" 1/360 inch.
constexpr double absolute_unit = 6;
constexpr double relative_unit = 2;
constexpr double page_unit = 1;

// The nine-pin image of ESC "^": 60 or 120 columns per inch, nine dots of 1/72 inch.
constexpr double nine_pin_dots_per_inch = 72;

std::uint8_t p(std::string_view c, std::size_t i) { return static_cast<std::uint8_t>(c[i]); }

// A parameter given as a digit or as its value: 1 and "1" both switch on.
int flag(std::string_view c, std::size_t i) {
    // Only the digits are converted: "2" (0x32) and 2 both give 2, while "A" stays 65 and fails
    // the range checks of the callers.
    const std::uint8_t n = p(c, i);
    return n >= '0' && n <= '9' ? n - '0' : n;
}

std::size_t word(std::string_view bytes, std::size_t i) {
    return p(bytes, i) + 256u * p(bytes, i + 1);
}

double signed_word(std::string_view bytes, std::size_t i) {
    // The cast to 16 bits brings in the sign: the bytes 0xF6 0xFF are 65526 as a word and -10
    // here.
    return static_cast<double>(static_cast<std::int16_t>(word(bytes, i)));
}

// The data of ESC "(" letter nL nH data.
std::string_view data_of(std::string_view c) { return c.substr(5); }

// A unit set by ESC "(" "U" takes the place of the default for the page commands, just as it does
// for ESC "$" and ESC "\", which have other defaults.
double page_units(const State& s) { return s.defined_unit.value_or(page_unit); }

// Print direction, quality, typeface, speed, paper sensing, the sheet feeder, microweave and the
// like: nothing to lay out on the page.
void no_effect(State& /*s*/, std::string_view /*c*/) {}

// Control codes.

void backspace(State& s, std::string_view /*c*/) {
    // The step back is as wide as one advance in the current modes, not as the character last
    // printed, and stops at the left margin.
    s.x = std::max(s.left_margin, s.x - s.advance());
}
void horizontal_tab(State& s, std::string_view /*c*/) { s.horizontal_tab(); }
void line_feed(State& s, std::string_view /*c*/) { s.line_feed(); }
void vertical_tab(State& s, std::string_view /*c*/) { s.vertical_tab(); }
void form_feed(State& s, std::string_view /*c*/) { s.form_feed(); }
void carriage_return(State& s, std::string_view /*c*/) { s.carriage_return(); }
// This flag is separate from double_width, which ESC "W" and ESC "!" set, so DC4 ends the one and
// leaves the other on.
void double_width_line_on(State& s, std::string_view /*c*/) { s.double_width_line = true; }
void double_width_line_off(State& s, std::string_view /*c*/) { s.double_width_line = false; }
void condensed_on(State& s, std::string_view /*c*/) { s.condensed = true; }
void condensed_off(State& s, std::string_view /*c*/) { s.condensed = false; }
void cancel_line(State& s, std::string_view /*c*/) { s.cancel_line(); }

// Modes of the characters.

void initialise(State& s, std::string_view /*c*/) {
    // The pending line is flushed first, while the modes it was built with still hold. x comes
    // last so that it takes the left margin as reset_modes leaves it.
    s.flush_line();
    s.reset_modes();
    s.x = s.left_margin;
}

void bold_on(State& s, std::string_view /*c*/) { s.style.bold = true; }
void bold_off(State& s, std::string_view /*c*/) { s.style.bold = false; }
void double_strike_on(State& s, std::string_view /*c*/) { s.style.double_strike = true; }
void double_strike_off(State& s, std::string_view /*c*/) { s.style.double_strike = false; }
void italic_on(State& s, std::string_view /*c*/) { s.style.italic = true; }
void italic_off(State& s, std::string_view /*c*/) { s.style.italic = false; }

void underline(State& s, std::string_view c) {
    // 1 and 2 both switch on a single line, and a higher value leaves the underline as it is.
    if (flag(c, 2) <= 2) {
        s.style.underline = flag(c, 2) != 0 ? Score::single : Score::none;
    }
}

// ESC "(" "-" 3 0 1 d1 d2: d1 where the line goes, d2 which line, 0 for none.
void score_lines(State& s, std::string_view c) {
    const std::string_view data = data_of(c);
    // The length rule takes whatever count the command states, so the data may be shorter than the
    // three bytes read here.
    if (data.size() < 3 || data[0] != 1) {
        return;
    }
    Score score{};
    switch (data[2]) {
        case 0:
            score = Score::none;
            break;
        case 1:
            score = Score::single;
            break;
        case 2:
            score = Score::double_line;
            break;
        case 5:
            score = Score::single_broken;
            break;
        case 6:
            score = Score::double_broken;
            break;
        default:
            // An unknown line style returns before the second switch, so none of the three scores
            // is touched; Score::none from style 0 does go through and removes the line.
            return;
    }
    switch (data[1]) {
        case 1:
            s.style.underline = score;
            break;
        case 2:
            s.style.strike_through = score;
            break;
        case 3:
            s.style.overscore = score;
            break;
        default:
            break;
    }
}

// One byte sets eight modes outright, so a clear bit switches its mode off. 0x29 is 0x20 + 0x08 +
// 0x01: double width, bold and elite, with proportional, condensed, double strike, italic and
// underline all off. Script, double height and the other scores keep their values.
void master_select(State& s, std::string_view c) {
    const std::uint8_t n = p(c, 2);
    s.pitch = (n & 0x01) != 0 ? Pitch::elite : Pitch::pica;
    s.proportional = (n & 0x02) != 0;
    s.condensed = (n & 0x04) != 0;
    s.style.bold = (n & 0x08) != 0;
    s.style.double_strike = (n & 0x10) != 0;
    s.double_width = (n & 0x20) != 0;
    s.style.italic = (n & 0x40) != 0;
    s.style.underline = (n & 0x80) != 0 ? Score::single : Score::none;
    // The handlers that choose a pitch drop the motion index, so that a width set earlier by ESC
    // "c" or ESC "X" does not outlive the new choice.
    s.motion_index.reset();
}

void pica(State& s, std::string_view /*c*/) {
    s.pitch = Pitch::pica;
    s.motion_index.reset();
}

void elite(State& s, std::string_view /*c*/) {
    s.pitch = Pitch::elite;
    s.motion_index.reset();
}

void fifteen_cpi(State& s, std::string_view /*c*/) {
    s.pitch = Pitch::fifteen;
    s.motion_index.reset();
}

void proportional(State& s, std::string_view c) {
    if (flag(c, 2) <= 1) {
        s.proportional = flag(c, 2) == 1;
        // The index goes for 0 as well as for 1: switching proportional off returns to the
        // selected pitch, not to an earlier motion index.
        s.motion_index.reset();
    }
}

void double_width(State& s, std::string_view c) {
    if (flag(c, 2) <= 1) {
        s.double_width = flag(c, 2) == 1;
    }
}

void double_height(State& s, std::string_view c) {
    if (flag(c, 2) <= 1) {
        s.double_height = flag(c, 2) == 1;
    }
}

void script(State& s, std::string_view c) {
    if (flag(c, 2) <= 1) {
        s.style.script = flag(c, 2) == 0 ? Script::superscript : Script::subscript;
    }
}

void script_off(State& s, std::string_view /*c*/) { s.style.script = Script::normal; }

void justification(State& s, std::string_view c) {
    if (flag(c, 2) <= 3) {
        // The cast relies on Justification having its enumerators in the order of the parameter
        // values 0 to 3; the check above keeps other numbers out.
        s.justification = static_cast<Justification>(flag(c, 2));
    }
}

// The parameter counts 1/180 inch, so 3 becomes 6 units.
void intercharacter_space(State& s, std::string_view c) { s.intercharacter_space = 2.0 * p(c, 2); }

void motion_index(State& s, std::string_view c) {
    // Zero would leave the characters no width, and 1080 units are three inches; values outside
    // the range keep the index as it was.
    if (word(c, 2) > 0 && word(c, 2) <= 1080) {
        s.motion_index = static_cast<double>(word(c, 2));
    }
}

// ESC "X" m nL nH: m 1 proportional, 5 and more a pitch of 360/m; the point size is left as it is.
void pitch_and_point(State& s, std::string_view c) {
    // 30 gives an index of 30/360 inch, which is 12 characters per inch. 0 and 2 to 4 match
    // neither branch and leave the pitch alone.
    if (p(c, 2) == 1) {
        s.proportional = true;
        s.motion_index.reset();
    } else if (p(c, 2) >= 5) {
        s.proportional = false;
        s.motion_index = static_cast<double>(p(c, 2));
    }
}

void character_table(State& s, std::string_view c) {
    // Every value but 0 and "0" selects PC437, so there is no unknown table to ignore.
    s.table = p(c, 2) == 0 || p(c, 2) == '0' ? CharacterTable::italic : CharacterTable::pc437;
}

void national_set(State& s, std::string_view c) {
    // The byte is taken as a number and not through flag(), because sets go beyond 9: 13 and 64
    // are valid, while the digit "2" is 50, names no set and changes nothing.
    if (is_national_set(p(c, 2))) {
        s.national_set = p(c, 2);
    }
}

// print_character reads this for the bytes 0x80 to 0x9F, and it matters there only with the PC437
// table; in the italic table these positions stay silent.
void upper_controls_print(State& s, std::string_view /*c*/) { s.upper_controls_print = true; }
void upper_controls_silent(State& s, std::string_view /*c*/) { s.upper_controls_print = false; }
// The setting has three states: 0 and 1 force the top bit, and a negative value passes the byte
// through.
void msb_zero(State& s, std::string_view /*c*/) { s.most_significant_bit = 0; }
void msb_one(State& s, std::string_view /*c*/) { s.most_significant_bit = 1; }
void msb_as_sent(State& s, std::string_view /*c*/) { s.most_significant_bit = -1; }

// Control codes in the data print as the characters at their positions.
void print_data_as_characters(State& s, std::string_view c) {
    for (const char byte : data_of(c)) {
        // The call goes straight to State::print and past print_character, which would drop
        // control positions and apply the MSB setting.
        s.print(static_cast<std::uint8_t>(byte));
    }
}

// Line spacing and vertical movement.

void line_spacing_one_eighth(State& s, std::string_view /*c*/) { s.line_spacing = one_eighth_inch; }
void line_spacing_seven_72nds(State& s, std::string_view /*c*/) {
    s.line_spacing = seven_72nds_inch;
}
void line_spacing_one_sixth(State& s, std::string_view /*c*/) { s.line_spacing = one_sixth_inch; }
// The factors turn the parameter into 1/360 inch: 360/180 = 2 and 360/60 = 6. ESC "3" 60 and ESC
// "A" 20 both give 120 units, a third of an inch.
void line_spacing_180ths(State& s, std::string_view c) { s.line_spacing = 2.0 * p(c, 2); }
void line_spacing_60ths(State& s, std::string_view c) { s.line_spacing = 6.0 * p(c, 2); }
void line_spacing_360ths(State& s, std::string_view c) { s.line_spacing = p(c, 2); }
void feed_180ths(State& s, std::string_view c) { s.move_to(s.y + 2.0 * p(c, 2)); }
// The parameter is an unsigned byte, so moving up needs a command of its own; 90 goes back 180
// units, half an inch.
void reverse_feed_180ths(State& s, std::string_view c) { s.move_to(s.y - 2.0 * p(c, 2)); }

// ESC "f" 0 n: n blanks; ESC "f" 1 n: n line feeds without a carriage return.
void skip(State& s, std::string_view c) {
    if (p(c, 2) == 0) {
        for (int i = 0; i < p(c, 3); ++i) {
            s.print(' ');
        }
    } else {
        // The feeds are made as one move, and x is not touched here: 3 at a line spacing of 60
        // goes down 180 units.
        s.move_to(s.y + p(c, 3) * s.line_spacing);
    }
}

void absolute_vertical_position(State& s, std::string_view c) {
    // A stated count below 2 would leave word() reading past the data, so such a command does
    // nothing.
    if (data_of(c).size() >= 2) {
        s.move_to(s.top_of_form + static_cast<double>(word(data_of(c), 0)) * page_units(s));
    }
}

void relative_vertical_position(State& s, std::string_view c) {
    if (data_of(c).size() >= 2) {
        // The offset counts from the current y and may be negative: -10 in the default unit moves
        // up 10/360 inch.
        s.move_to(s.y + signed_word(data_of(c), 0) * page_units(s));
    }
}

// Horizontal movement and tabs.

void absolute_horizontal_position(State& s, std::string_view c) {
    // The position counts from the left margin and not from the edge of the sheet. In the default
    // unit 60 means 60 * 6 = 360 units, one inch right of the margin.
    s.move_horizontally_to(s.left_margin + static_cast<double>(word(c, 2)) *
                                               s.defined_unit.value_or(absolute_unit));
}

void relative_horizontal_position(State& s, std::string_view c) {
    // Negative words move left: 0xFFF6 is -10, which in the default unit gives -20, or 1/18 inch
    // back.
    s.move_horizontally_to(s.x + signed_word(c, 2) * s.defined_unit.value_or(relative_unit));
}

// What is passed on starts with the first stop and still holds the closing NUL, except when the
// list has its full 32 values and ends without one.
void horizontal_tabs(State& s, std::string_view c) { s.set_tab_stops(c.substr(2)); }

// ESC "e" 0 n: a tab every n columns; vertical tab increments leave the page as it is.
void tab_increment(State& s, std::string_view c) {
    // An increment of zero would put all stops in one place, so it is ignored.
    if (p(c, 2) == 0 && p(c, 3) > 0) {
        s.set_tab_increment(p(c, 3));
    }
}

void vertical_tabs(State& s, std::string_view c) {
    // The old stops go first, so a list holding just the NUL removes them all.
    s.vertical_tabs.clear();
    for (std::size_t i = 2; i < c.size() && p(c, i) != 0; ++i) {
        // Stops are kept as positions on the page, worked out with the line spacing and top of
        // form of this moment; a later change of either does not move them. With a spacing of 60,
        // a stop at 5 lies 300 units below the top of form.
        s.vertical_tabs.push_back(s.top_of_form + p(c, i) * s.line_spacing);
    }
    // The stream may give the stops in any order; the list in State is kept ascending.
    std::sort(s.vertical_tabs.begin(), s.vertical_tabs.end());
}

void define_unit(State& s, std::string_view c) {
    const std::string_view data = data_of(c);
    // Zero is ignored, since a unit of 0 would turn later positions and movements into nothing. An
    // m of 20 gives 2.0, which is 1/180 inch.
    if (!data.empty() && data[0] != 0) {
        // m/3600 inch
        s.defined_unit = static_cast<std::uint8_t>(data[0]) / 10.0;
    }
}

// Margins and the page.

// The margins count columns of the current pitch from the printable area's left edge. Data sent
// before a margin on the same line is dropped, and the head starts the line at the left margin.
void left_margin(State& s, std::string_view c) {
    const double margin = s.sheet.printable_left + p(c, 2) * s.pitch_width();
    // A margin that reaches or passes the right one would leave no room to print, so the command
    // is ignored and the line already begun is kept.
    if (margin < s.right_margin - tolerance) {
        s.left_margin = margin;
        s.cancel_line();
    }
}

void right_margin(State& s, std::string_view c) {
    const double margin = s.sheet.printable_left + p(c, 2) * s.pitch_width();
    // The tolerance works in opposite directions: it refuses a margin that as good as equals the
    // left one, and accepts one that passes the printable edge by a rounding error.
    if (margin > s.left_margin + tolerance && margin <= s.sheet.printable_right + tolerance) {
        s.right_margin = margin;
        s.cancel_line();
    }
}

void set_page_length_in_lines_or_inches(State& s, std::string_view c) {
    // The fourth byte exists only when the third is NUL, and only then is it read. NUL 11 is 11
    // inches; 66 lines at a spacing of 60 give 3960 units, the same length.
    s.set_page_length(p(c, 2) == 0 ? p(c, 3) * units_per_inch : p(c, 2) * s.line_spacing);
}

void page_length_in_units(State& s, std::string_view c) {
    if (data_of(c).size() >= 2) {
        s.set_page_length(static_cast<double>(word(data_of(c), 0)) * page_units(s));
    }
}

void page_format(State& s, std::string_view c) {
    const std::string_view data = data_of(c);
    if (data.size() < 4) {
        return;
    }
    // A top above the printable area is moved down to its edge, so the margin can't start where
    // nothing prints.
    const double new_top =
        std::max(s.sheet.printable_top, static_cast<double>(word(data, 0)) * page_units(s));
    const double new_bottom = static_cast<double>(word(data, 2)) * page_units(s);
    // Top and bottom are tested as a pair and taken over together or not at all. The test uses the
    // lower limit that would really hold, the new bottom or the start of the perforation skip,
    // whichever comes first.
    if (s.holds_a_line(new_top, std::min(new_bottom, s.page_length - s.bottom_skip))) {
        s.top_of_form = new_top;
        // The bottom is stored as sent, not cut to the page, so a later page length or skip is
        // weighed against the full value.
        s.bottom_margin = new_bottom;
    }
}

void skip_over_perforation(State& s, std::string_view c) {
    // The skip is tested before it is stored, so that it can't use up the whole page. It is fixed
    // in units at the current spacing: 6 lines at 60 stay 360 units when the spacing changes.
    if (s.holds_a_line(s.top_of_form, s.page_length - p(c, 2) * s.line_spacing)) {
        s.bottom_skip = p(c, 2) * s.line_spacing;
    }
}

void cancel_bottom_margin(State& s, std::string_view /*c*/) {
    s.bottom_skip = 0;
    s.bottom_margin.reset();
}

// Bit images.

void print_bit_image(State& s, std::string_view c) {
    // The head is ESC, "*", m, nL and nH, so the column count sits at 3 and the dots start at 5.
    s.print_bit_image(p(c, 2), c.substr(5), word(c, 3));
}

void klyz_image(State& s, std::string_view c) {
    // The place of the letter in "KLYZ" is its index in klyz_densities: K 0, L 1, Y 2, Z 3. The
    // search can't fail, because the command table sends just these four letters here. Without a
    // density byte the head is one shorter than that of ESC "*".
    const std::size_t which = std::string_view("KLYZ").find(static_cast<char>(p(c, 1)));
    s.print_bit_image(s.klyz_densities[which], c.substr(4), word(c, 2));
}

// ESC "?" letter m: ESC K, L, Y or Z print in density m of ESC "*" from now on.
void reassign_density(State& s, std::string_view c) {
    const std::size_t which = std::string_view("KLYZ").find(static_cast<char>(p(c, 2)));
    // The length rule of ESC K, L, Y and Z counts one byte per column. A density with three or six
    // would make the image read more data than the command holds, so it is refused.
    if (which != std::string_view::npos && bytes_per_column(p(c, 3)) == 1) {
        s.klyz_densities[which] = p(c, 3);
    }
}

// ESC "^" m nL nH, two bytes per column: the first the top eight dots, the high bit of the second
// the ninth below them.
void print_nine_pin_image(State& s, std::string_view c) {
    // The data is copied because the bytes are changed below and the stream is only a view.
    std::string data(c.substr(5));
    for (std::size_t i = 1; i < data.size(); i += 2) {
        // Two bytes per column are drawn as sixteen dots, so the lower seven bits of the second
        // have to be cleared; 0xFF becomes 0x80 and leaves just the ninth dot.
        data[i] = static_cast<char>(static_cast<std::uint8_t>(data[i]) & 0x80);
    }
    // The density is built by hand, as the table of ESC "*" has no entry with two bytes per
    // column. An m above 1 does not get here: nine_pin_image marks it as unknown and run_next
    // skips the command.
    const BitImageDensity density{p(c, 2) == 0 ? 60.0 : 120.0, nine_pin_dots_per_inch, 2};
    s.print_dots(density, data, word(c, 3));
}

// The command set, control codes first.
constexpr Command rows[] = {
    {"\x00"sv, fixed<1>, no_effect, "NUL"},
    {"\x07", fixed<1>, no_effect, "BEL bell"},
    {"\x08", fixed<1>, backspace, "BS backspace"},
    {"\x09", fixed<1>, horizontal_tab, "HT horizontal tab"},
    {"\x0a", fixed<1>, line_feed, "LF line feed"},
    {"\x0b", fixed<1>, vertical_tab, "VT vertical tab"},
    {"\x0c", fixed<1>, form_feed, "FF form feed"},
    {"\x0d", fixed<1>, carriage_return, "CR carriage return"},
    {"\x0e", fixed<1>, double_width_line_on, "SO double width for the line"},
    {"\x0f", fixed<1>, condensed_on, "SI condensed"},
    {"\x11", fixed<1>, no_effect, "DC1 select printer"},
    {"\x12", fixed<1>, condensed_off, "DC2 condensed off"},
    {"\x13", fixed<1>, no_effect, "DC3 deselect printer"},
    {"\x14", fixed<1>, double_width_line_off, "DC4 double width for the line off"},
    {"\x18", fixed<1>, cancel_line, "CAN cancel line"},
    {"\x7f", fixed<1>, no_effect, "DEL delete character"},

    {"\x1b\x0e", fixed<2>, double_width_line_on, "ESC SO double width for the line"},
    {"\x1b\x0f", fixed<2>, condensed_on, "ESC SI condensed"},
    {"\x1b\x19", fixed<3>, no_effect, "ESC EM sheet feeder"},
    {"\x1b ", fixed<3>, intercharacter_space, "ESC SP intercharacter space"},
    {"\x1b!", fixed<3>, master_select, "ESC ! master select"},
    {"\x1b#", fixed<2>, msb_as_sent, "ESC # MSB as sent"},
    {"\x1b$", fixed<4>, absolute_horizontal_position, "ESC $ absolute horizontal position"},
    {"\x1b%", fixed<3>, nullptr, "ESC % user-defined characters"},
    {"\x1b&", user_characters, nullptr, "ESC & define user-defined characters"},
    {"\x1b*", bit_image, print_bit_image, "ESC * bit image", "Dichte"},
    {"\x1b+", fixed<3>, line_spacing_360ths, "ESC + line spacing n/360 inch"},
    {"\x1b-", fixed<3>, underline, "ESC - underline"},
    {"\x1b.", raster, nullptr, "ESC . raster graphics"},
    {"\x1b/", fixed<3>, no_effect, "ESC / vertical tab channel"},
    {"\x1b"
     "0",
     fixed<2>, line_spacing_one_eighth, "ESC 0 line spacing 1/8 inch"},
    {"\x1b"
     "1",
     fixed<2>, line_spacing_seven_72nds, "ESC 1 line spacing 7/72 inch"},
    {"\x1b"
     "2",
     fixed<2>, line_spacing_one_sixth, "ESC 2 line spacing 1/6 inch"},
    {"\x1b"
     "3",
     fixed<3>, line_spacing_180ths, "ESC 3 line spacing n/180 inch"},
    {"\x1b"
     "4",
     fixed<2>, italic_on, "ESC 4 italic"},
    {"\x1b"
     "5",
     fixed<2>, italic_off, "ESC 5 italic off"},
    {"\x1b"
     "6",
     fixed<2>, upper_controls_print, "ESC 6 upper control codes print"},
    {"\x1b"
     "7",
     fixed<2>, upper_controls_silent, "ESC 7 upper control codes print nothing"},
    {"\x1b"
     "8",
     fixed<2>, no_effect, "ESC 8 paper-out detector off"},
    {"\x1b"
     "9",
     fixed<2>, no_effect, "ESC 9 paper-out detector on"},
    {"\x1b:", fixed<5>, nullptr, "ESC : copy characters to user-defined"},
    {"\x1b<", fixed<2>, no_effect, "ESC < one line unidirectional"},
    {"\x1b=", fixed<2>, msb_zero, "ESC = MSB 0"},
    {"\x1b>", fixed<2>, msb_one, "ESC > MSB 1"},
    {"\x1b?", fixed<4>, reassign_density, "ESC ? reassign bit-image density"},
    {"\x1b@", fixed<2>, initialise, "ESC @ initialise"},
    {"\x1b"
     "A",
     fixed<3>, line_spacing_60ths, "ESC A line spacing n/60 inch"},
    {"\x1b"
     "B",
     until_nul<2, 16>, vertical_tabs, "ESC B vertical tabs"},
    {"\x1b"
     "C",
     page_length_in_lines_or_inches, set_page_length_in_lines_or_inches,
     "ESC C page length in lines or inches"},
    {"\x1b"
     "D",
     until_nul<2, 32>, horizontal_tabs, "ESC D horizontal tabs"},
    {"\x1b"
     "E",
     fixed<2>, bold_on, "ESC E bold"},
    {"\x1b"
     "F",
     fixed<2>, bold_off, "ESC F bold off"},
    {"\x1bG", fixed<2>, double_strike_on, "ESC G double strike"},
    {"\x1bH", fixed<2>, double_strike_off, "ESC H double strike off"},
    {"\x1bI", fixed<3>, no_effect, "ESC I control codes as characters"},
    {"\x1bJ", fixed<3>, feed_180ths, "ESC J feed n/180 inch"},
    {"\x1bK", counted<4, 1>, klyz_image, "ESC K bit image, 60 dpi"},
    {"\x1bL", counted<4, 1>, klyz_image, "ESC L bit image, 120 dpi"},
    {"\x1bM", fixed<2>, elite, "ESC M elite"},
    {"\x1bN", fixed<3>, skip_over_perforation, "ESC N skip over perforation"},
    {"\x1bO", fixed<2>, cancel_bottom_margin, "ESC O skip over perforation off"},
    {"\x1bP", fixed<2>, pica, "ESC P pica"},
    {"\x1bQ", fixed<3>, right_margin, "ESC Q right margin"},
    {"\x1bR", fixed<3>, national_set, "ESC R national character set"},
    {"\x1bS", fixed<3>, script, "ESC S super- or subscript"},
    {"\x1bT", fixed<2>, script_off, "ESC T super- and subscript off"},
    {"\x1bU", fixed<3>, no_effect, "ESC U unidirectional"},
    {"\x1bW", fixed<3>, double_width, "ESC W double width"},
    {"\x1bX", fixed<5>, pitch_and_point, "ESC X pitch and point"},
    {"\x1bY", counted<4, 1>, klyz_image, "ESC Y bit image, 120 dpi"},
    {"\x1bZ", counted<4, 1>, klyz_image, "ESC Z bit image, 240 dpi"},
    {"\x1b\\", fixed<4>, relative_horizontal_position, "ESC \\ relative horizontal position"},
    {"\x1b^", nine_pin_image, print_nine_pin_image, "ESC ^ nine-pin bit image", "Dichte"},
    {"\x1b"
     "a",
     fixed<3>, justification, "ESC a justification"},
    {"\x1b"
     "b",
     until_nul<3, 16>, no_effect, "ESC b vertical tabs in a channel"},
    {"\x1b"
     "c",
     fixed<4>, motion_index, "ESC c horizontal motion index"},
    {"\x1b"
     "e",
     fixed<4>, tab_increment, "ESC e tab increment"},
    {"\x1b"
     "f",
     fixed<4>, skip, "ESC f horizontal or vertical skip"},
    {"\x1bg", fixed<2>, fifteen_cpi, "ESC g 15 cpi"},
    {"\x1bi", fixed<3>, no_effect, "ESC i immediate print"},
    {"\x1bj", fixed<3>, reverse_feed_180ths, "ESC j reverse feed n/180 inch"},
    {"\x1bk", fixed<3>, no_effect, "ESC k typeface"},
    {"\x1bl", fixed<3>, left_margin, "ESC l left margin"},
    {"\x1bm", fixed<3>, no_effect, "ESC m upper control codes"},
    {"\x1bp", fixed<3>, proportional, "ESC p proportional"},
    {"\x1bq", fixed<3>, nullptr, "ESC q outline and shadow"},
    {"\x1br", fixed<3>, nullptr, "ESC r colour"},
    {"\x1bs", fixed<3>, no_effect, "ESC s low speed"},
    {"\x1bt", fixed<3>, character_table, "ESC t character table"},
    {"\x1bw", fixed<3>, double_height, "ESC w double height"},
    {"\x1bx", fixed<3>, no_effect, "ESC x print quality"},

    {"\x1b(-", counted<5, 1>, score_lines, "ESC ( - score lines"},
    {"\x1b(B", counted<5, 1>, nullptr, "ESC ( B bar code"},
    {"\x1b(C", counted<5, 1>, page_length_in_units, "ESC ( C page length"},
    {"\x1b(D", counted<5, 1>, no_effect, "ESC ( D raster unit"},
    {"\x1b(G", counted<5, 1>, nullptr, "ESC ( G graphics mode"},
    {"\x1b(K", counted<5, 1>, no_effect, "ESC ( K monochrome or colour"},
    {"\x1b(U", counted<5, 1>, define_unit, "ESC ( U unit"},
    {"\x1b(V", counted<5, 1>, absolute_vertical_position, "ESC ( V absolute vertical position"},
    {"\x1b(^", counted<5, 1>, print_data_as_characters, "ESC ( ^ data as characters"},
    {"\x1b(c", counted<5, 1>, page_format, "ESC ( c page format"},
    {"\x1b(e", counted<5, 1>, no_effect, "ESC ( e dot size"},
    {"\x1b(i", counted<5, 1>, no_effect, "ESC ( i microweave"},
    {"\x1b(t", counted<5, 1>, nullptr, "ESC ( t assign character table"},
    {"\x1b(v", counted<5, 1>, relative_vertical_position, "ESC ( v relative vertical position"},
};

constexpr std::size_t command_count = sizeof(rows) / sizeof(rows[0]);

// Where each command's row is, by the byte after ESC or ESC "(" (or the control code itself).
struct Index {
    // Each entry is a row number, or -1 where no command has that byte.
    std::array<std::int16_t, 256> control{};
    std::array<std::int16_t, 256> escape{};
    std::array<std::int16_t, 256> extended{};
};

constexpr Index make_index() {
    Index index;
    // Zero is a valid row number, so entries left at zero would send unused bytes to the first
    // row.
    index.control.fill(-1);
    index.escape.fill(-1);
    index.extended.fill(-1);
    for (std::size_t i = 0; i < command_count; ++i) {
        // The length of the code chooses the array, which is why NUL is written as a string_view
        // literal: a plain literal would end at its first byte and have length 0.
        const std::string_view code = rows[i].code;
        auto& table = code.size() == 1   ? index.control
                      : code.size() == 2 ? index.escape
                                         : index.extended;
        // The last byte tells commands of one array apart. Two rows with the same code share an
        // entry and the later one wins, which codes_are_sound notices.
        table[static_cast<std::uint8_t>(code.back())] = static_cast<std::int16_t>(i);
    }
    return index;
}

constexpr Index rows_by_code = make_index();

const Command* row(const std::array<std::int16_t, 256>& table, std::uint8_t byte) {
    // The index type is signed to hold -1; the test has to come before the cast, which would make
    // a huge index of it.
    const std::int16_t at = table[byte];
    return at < 0 ? nullptr : &rows[static_cast<std::size_t>(at)];
}

// The codes are unique and each is a control code, ESC and a byte, or ESC "(" and a byte.
constexpr bool codes_are_sound() {
    // Duplicates show up in the count: if two rows shared a code, one entry would be overwritten
    // and there would be one entry fewer than rows. The build then stops at the static_assert.
    std::size_t indexed = 0;
    for (const auto* table :
         {&rows_by_code.control, &rows_by_code.escape, &rows_by_code.extended}) {
        for (const std::int16_t at : *table) {
            indexed += at >= 0 ? 1 : 0;
        }
    }
    for (const Command& command : rows) {
        const std::string_view code = command.code;
        const bool control = code.size() == 1 && code[0] != '\x1b';
        const bool escape = code.size() == 2 && code[0] == '\x1b';
        const bool extended = code.size() == 3 && code.substr(0, 2) == "\x1b(";
        if (!(control || escape || extended)) {
            return false;
        }
    }
    return indexed == command_count;
}
static_assert(codes_are_sound(), "each row of the command set needs a code of its own");

void print_character(State& s, std::uint8_t byte) {
    // The top bit is set before the test for control positions, so the test sees the byte that
    // would print. With MSB 0 the byte 0x8A becomes 0x0A and prints nothing; it does not turn into
    // a line feed. With MSB 1, 0x41 becomes 0xC1.
    if (s.most_significant_bit >= 0) {
        byte = static_cast<std::uint8_t>((byte & 0x7F) | (s.most_significant_bit << 7));
    }
    // A control position reached through the upper half or the MSB setting prints nothing.
    const bool control_position = byte < 0x20 || byte == 0x7F ||
                                  (byte >= 0x80 && byte < 0xA0 &&
                                   (s.table == CharacterTable::italic || !s.upper_controls_print));
    if (!control_position) {
        s.print(byte);
    }
}

}  // namespace

std::span<const Command> command_set() { return rows; }

// A null result means either an unknown command or too few bytes to tell; run_next rules out the
// second case before it takes null as unknown.
const Command* find_command(std::string_view bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    if (p(bytes, 0) != esc) {
        return row(rows_by_code.control, p(bytes, 0));
    }
    if (bytes.size() < 2) {
        return nullptr;
    }
    if (bytes[1] != '(') {
        return row(rows_by_code.escape, p(bytes, 1));
    }
    return bytes.size() < 3 ? nullptr : row(rows_by_code.extended, p(bytes, 2));
}

// Takes one character or command off the front and returns its length, by which the caller has to
// advance. 0 means that the stream ends inside a command; nothing has been carried out then, and
// the same bytes can be given again with more behind them. bytes must not be empty.
std::size_t run_next(State& state, std::string_view bytes) {
    const std::uint8_t first = p(bytes, 0);
    if (first != esc) {
        // Bytes from 0x80 up count as characters here too; print_character decides which of them
        // are silent.
        if (first >= 0x20 && first != 0x7F) {
            print_character(state, first);
        } else if (const Command* command = find_command(bytes)) {
            // Control codes skip the length rule and the test for a missing handler, so a row for
            // one must have a handler and take a single byte.
            command->handler(state, bytes.substr(0, 1));
        }
        // Other control codes have nothing to show.
        return 1;
    }
    // The letter after ESC "(" is needed to find the row, so two bytes are not enough there.
    if (bytes.size() < 2 || (bytes[1] == '(' && bytes.size() < 3)) {
        return 0;
    }
    const Command* command = find_command(bytes);
    const bool extended = bytes[1] == '(';
    // An unknown ESC "(" command gives its length; any other unknown one is ESC and its letter.
    const CommandLength length = command != nullptr ? command->length(bytes)
                                 : extended         ? counted<5, 1>(bytes)
                                                    : CommandLength{2};
    // Waiting for the whole command before running it keeps a handler from acting on half its data
    // and then running again.
    if (length.bytes == 0) {
        return 0;
    }
    // The view ends with the command, so handlers that read to the end of their data don't run
    // into the text behind it.
    const std::string_view whole = bytes.substr(0, length.bytes);
    if (command == nullptr) {
        state.warn("unbekannter Befehl " + command_name(whole) + " übersprungen");
    } else if (command->handler == nullptr) {
        // This test comes before the one for the parameter, so a command without a handler gets
        // this warning whatever its parameters are. ESC "." with an unknown compression is such a
        // case.
        state.warn("Befehl " + command_name(whole) + " nicht unterstützt, übersprungen");
    } else if (!length.known) {
        // A row that has a handler and a length rule able to clear known should name the
        // parameter; ESC "*" and ESC "^" do.
        state.warn("Befehl " + command_name(whole) + " mit unbekannter " +
                   std::string(command->unknown_parameter) + " übersprungen");
    } else {
        command->handler(state, whole);
    }
    // A command skipped with a warning is used up like one carried out, so the text after it
    // prints as usual.
    return length.bytes;
}

}  // namespace escp
