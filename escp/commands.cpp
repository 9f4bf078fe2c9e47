#include <algorithm>
#include <cstdint>
#include <string_view>

#include "escp/command_length.h"
#include "escp/state.h"

// The command set: what each control code and ESC command does to the printer.
namespace escp {

namespace {

constexpr double tolerance = 1e-6;

// Line spacings in 1/360 inch.
constexpr double one_eighth_inch = 45;
constexpr double seven_72nds_inch = 35;

// Units of the position commands as long as ESC "(" "U" has set none: ESC "$" 1/60 inch,
// ESC "\" 1/180 inch, and the page commands of ESC "(" 1/360 inch.
constexpr double absolute_unit = 6;
constexpr double relative_unit = 2;
constexpr double page_unit = 1;

// A parameter given as a digit or as its value: 1 and "1" both switch on.
int flag_value(std::uint8_t n) { return n >= '0' && n <= '9' ? n - '0' : n; }

std::size_t word(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]) + 256u * static_cast<std::uint8_t>(bytes[i + 1]);
}

double signed_word(std::string_view bytes, std::size_t i) {
    return static_cast<double>(static_cast<std::int16_t>(word(bytes, i)));
}

}  // namespace

void State::control(std::uint8_t byte) {
    switch (byte) {
        case 0x08:
            x = std::max(left_margin, x - advance());
            break;
        case 0x09:
            horizontal_tab();
            break;
        case 0x0A:
            line_feed();
            break;
        case 0x0B:
            vertical_tab();
            break;
        case 0x0C:
            form_feed();
            break;
        case 0x0D:
            carriage_return();
            break;
        case 0x0E:
            double_width_line = true;
            break;
        case 0x0F:
            condensed = true;
            break;
        case 0x12:
            condensed = false;
            break;
        case 0x14:
            double_width_line = false;
            break;
        case 0x18:
            line.clear();
            x = left_margin;
            break;
        default:
            // NUL, BEL, DC1, DC3, DEL and the rest have nothing to show.
            break;
    }
}

void State::data_byte(std::uint8_t byte) {
    if (byte < 0x20 || byte == 0x7F) {
        control(byte);
        return;
    }
    if (most_significant_bit >= 0) {
        byte = static_cast<std::uint8_t>((byte & 0x7F) | (most_significant_bit << 7));
    }
    // A control position reached through the upper half or the MSB setting prints nothing.
    const bool control_position =
        byte < 0x20 || byte == 0x7F ||
        (byte >= 0x80 && byte < 0xA0 && (table == CharacterTable::italic || !upper_controls_print));
    if (!control_position) {
        print(byte);
    }
}

void State::execute(std::string_view c) {
    const auto p = [&](std::size_t i) { return static_cast<std::uint8_t>(c[i]); };
    switch (p(1)) {
        case '@':
            flush_line();
            reset_modes();
            x = left_margin;
            break;
        case 'E':
        case 'F':
            style.bold = p(1) == 'E';
            break;
        case 'G':
        case 'H':
            style.double_strike = p(1) == 'G';
            break;
        case '4':
        case '5':
            style.italic = p(1) == '4';
            break;
        case '-':
            if (flag_value(p(2)) <= 2) {
                style.underline = flag_value(p(2)) != 0;
            }
            break;
        case '!':
            pitch = (p(2) & 0x01) != 0 ? Pitch::elite : Pitch::pica;
            proportional = (p(2) & 0x02) != 0;
            condensed = (p(2) & 0x04) != 0;
            style.bold = (p(2) & 0x08) != 0;
            style.double_strike = (p(2) & 0x10) != 0;
            double_width = (p(2) & 0x20) != 0;
            style.italic = (p(2) & 0x40) != 0;
            style.underline = (p(2) & 0x80) != 0;
            motion_index.reset();
            break;
        case 'P':
        case 'M':
        case 'g':
            pitch = p(1) == 'P' ? Pitch::pica : p(1) == 'M' ? Pitch::elite : Pitch::fifteen;
            motion_index.reset();
            break;
        case 'p':
            if (flag_value(p(2)) <= 1) {
                proportional = flag_value(p(2)) == 1;
                motion_index.reset();
            }
            break;
        case 0x0E:
            double_width_line = true;
            break;
        case 0x0F:
            condensed = true;
            break;
        case 'W':
            if (flag_value(p(2)) <= 1) {
                double_width = flag_value(p(2)) == 1;
            }
            break;
        case 'w':
            if (flag_value(p(2)) <= 1) {
                double_height = flag_value(p(2)) == 1;
            }
            break;
        case 'S':
            if (flag_value(p(2)) <= 1) {
                style.script = flag_value(p(2)) == 0 ? Script::superscript : Script::subscript;
            }
            break;
        case 'T':
            style.script = Script::normal;
            break;
        case 'a':
            if (flag_value(p(2)) <= 3) {
                justification = static_cast<Justification>(flag_value(p(2)));
            }
            break;
        case '0':
            line_spacing = one_eighth_inch;
            break;
        case '1':
            line_spacing = seven_72nds_inch;
            break;
        case '2':
            line_spacing = one_sixth_inch;
            break;
        case '3':
            line_spacing = 2.0 * p(2);
            break;
        case 'A':
            line_spacing = 6.0 * p(2);
            break;
        case '+':
            line_spacing = p(2);
            break;
        case 'J':
            move_to(y + 2.0 * p(2));
            break;
        case 'j':
            move_to(y - 2.0 * p(2));
            break;
        case 'f':
            if (p(2) == 0) {
                for (int i = 0; i < p(3); ++i) {
                    print(' ');
                }
            } else {
                // Line feeds without a carriage return.
                move_to(y + p(3) * line_spacing);
            }
            break;
        case '$':
            move_horizontally_to(left_margin + static_cast<double>(word(c, 2)) *
                                                   defined_unit.value_or(absolute_unit));
            break;
        case '\\':
            move_horizontally_to(x + signed_word(c, 2) * defined_unit.value_or(relative_unit));
            break;
        case 'D':
            set_tab_stops(c.substr(2));
            break;
        case 'e':
            if (p(2) == 0 && p(3) > 0) {
                set_tab_increment(p(3));
            }
            break;
        case 'B':
            vertical_tabs.clear();
            for (std::size_t i = 2; i < c.size() && p(i) != 0; ++i) {
                vertical_tabs.push_back(top_of_form + p(i) * line_spacing);
            }
            std::sort(vertical_tabs.begin(), vertical_tabs.end());
            break;
        case 'l': {
            const double margin = sheet.printable_left + p(2) * pitch_width();
            if (margin < right_margin - tolerance) {
                if (x < margin) {
                    x = margin;
                }
                left_margin = margin;
            }
            break;
        }
        case 'Q': {
            const double margin = sheet.printable_left + p(2) * pitch_width();
            if (margin > left_margin + tolerance && margin <= sheet.printable_right + tolerance) {
                right_margin = margin;
            }
            break;
        }
        case 'C':
            set_page_length(p(2) == 0 ? p(3) * units_per_inch : p(2) * line_spacing);
            break;
        case 'N':
            if (holds_a_line(top_of_form, page_length - p(2) * line_spacing)) {
                bottom_skip = p(2) * line_spacing;
            }
            break;
        case 'O':
            bottom_skip = 0;
            bottom_margin.reset();
            break;
        case 't':
            table = p(2) == 0 || p(2) == '0' ? CharacterTable::italic : CharacterTable::pc437;
            break;
        case 'R':
            if (is_national_set(p(2))) {
                national_set = p(2);
            }
            break;
        case '6':
        case '7':
            upper_controls_print = p(1) == '6';
            break;
        case '=':
        case '>':
            most_significant_bit = p(1) == '>' ? 1 : 0;
            break;
        case '#':
            most_significant_bit = -1;
            break;
        case ' ':
            intercharacter_space = 2.0 * p(2);
            break;
        case 'c':
            if (word(c, 2) > 0 && word(c, 2) <= 1080) {
                motion_index = static_cast<double>(word(c, 2));
            }
            break;
        case 'X':
            if (p(2) == 1) {
                proportional = true;
                motion_index.reset();
            } else if (p(2) >= 5) {
                proportional = false;
                motion_index = static_cast<double>(p(2));
            }
            break;
        case '?': {
            const std::size_t which = std::string_view("KLYZ").find(static_cast<char>(p(2)));
            if (which != std::string_view::npos && bytes_per_column(p(3)) == 1) {
                klyz_densities[which] = p(3);
            }
            break;
        }
        case '*':
            print_bit_image(p(2), c.substr(5), word(c, 3));
            break;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
            print_bit_image(klyz_densities[std::string_view("KLYZ").find(static_cast<char>(p(1)))],
                            c.substr(4), word(c, 2));
            break;
        case '(':
            execute_extended(c[2], c.substr(5));
            break;
        case 'U':
        case 'x':
        case 'k':
        case 's':
        case 'i':
        case 'I':
        case 'm':
        case '8':
        case '9':
        case '<':
        case '/':
        case 'b':
        case 0x19:
            // Print direction, quality, typeface, speed, paper sensing and the sheet feeder
            // leave the page as it is.
            break;
        default:
            // Colour, outline and shadow, user-defined characters and raster graphics.
            warn("Befehl " + command_name(c) + " nicht unterstützt, übersprungen");
            break;
    }
}

void State::execute_extended(char letter, std::string_view data) {
    const auto unit = [&](double otherwise) { return defined_unit.value_or(otherwise); };
    switch (letter) {
        case 'U':
            if (data.size() >= 1 && data[0] != 0) {
                // m/3600 inch
                defined_unit = static_cast<std::uint8_t>(data[0]) / 10.0;
            }
            return;
        case 'C':
            if (data.size() >= 2) {
                set_page_length(static_cast<double>(word(data, 0)) * unit(page_unit));
            }
            return;
        case 'c':
            if (data.size() >= 4) {
                const double new_top = std::max(
                    sheet.printable_top, static_cast<double>(word(data, 0)) * unit(page_unit));
                const double new_bottom = static_cast<double>(word(data, 2)) * unit(page_unit);
                if (holds_a_line(new_top, std::min(new_bottom, page_length - bottom_skip))) {
                    top_of_form = new_top;
                    bottom_margin = new_bottom;
                }
            }
            return;
        case 'V':
            if (data.size() >= 2) {
                move_to(top_of_form + static_cast<double>(word(data, 0)) * unit(page_unit));
            }
            return;
        case 'v':
            if (data.size() >= 2) {
                move_to(y + signed_word(data, 0) * unit(page_unit));
            }
            return;
        case '-':
            if (data.size() >= 3 && data[1] == 1) {
                style.underline = data[2] != 0;
            }
            return;
        case '^':
            // Data printed as characters, control codes included.
            for (const char byte : data) {
                print(static_cast<std::uint8_t>(byte));
            }
            return;
        case 'i':
        case 'K':
        case 'e':
        case 'D':
            // Microweave, colour or monochrome, dot size and raster units: nothing to lay out.
            return;
        case 't':
        case 'G':
        case 'B':
            // Character table assignment, raster graphics and bar codes.
            warn("Befehl ESC ( " + byte_name(static_cast<std::uint8_t>(letter)) +
                 " nicht unterstützt, übersprungen");
            return;
        default:
            warn("unbekannter Befehl ESC ( " + byte_name(static_cast<std::uint8_t>(letter)) +
                 " übersprungen");
    }
}

}  // namespace escp
