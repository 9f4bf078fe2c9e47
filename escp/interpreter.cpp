#include "escp/interpreter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "escp/bit_image.h"
#include "escp/box_drawing.h"
#include "escp/character_table.h"
#include "escp/command_length.h"
#include "escp/line_buffer.h"
#include "escp/sheet.h"

namespace escp {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr double tolerance = 1e-6;

enum class Pitch { pica, elite, fifteen };

// Widths of one character in 1/360 inch.
constexpr double pica_width = 36;             // 10 cpi
constexpr double elite_width = 30;            // 12 cpi
constexpr double fifteen_width = 24;          // 15 cpi
constexpr double condensed_pica_width = 21;   // 17.14 cpi
constexpr double condensed_elite_width = 18;  // 20 cpi

// Line spacings in 1/360 inch.
constexpr double one_sixth_inch = 60;
constexpr double one_eighth_inch = 45;
constexpr double seven_72nds_inch = 35;

// Units of the position commands as long as ESC "(" "U" has set none: ESC "$" 1/60 inch,
// ESC "\" 1/180 inch, and the page commands of ESC "(" 1/360 inch.
constexpr double absolute_unit = 6;
constexpr double relative_unit = 2;
constexpr double page_unit = 1;

// A parameter given as a digit or as its value: 1 and "1" both switch on.
int flag_value(std::uint8_t n) { return n >= '0' && n <= '9' ? n - '0' : n; }

std::string byte_name(std::uint8_t byte) {
    static const std::array<const char*, 33> control_names = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};
    if (byte <= 0x20) {
        return control_names[byte];
    }
    if (byte < 0x7F) {
        return std::string(1, static_cast<char>(byte));
    }
    static const char* hex = "0123456789ABCDEF";
    return std::string("0x") + hex[byte >> 4] + hex[byte & 0xF];
}

std::string command_name(std::string_view command) {
    std::string name = "ESC";
    for (std::size_t i = 1; i < command.size() && i < 3; ++i) {
        name += " " + byte_name(static_cast<std::uint8_t>(command[i]));
        if (command[1] != '(') {
            break;
        }
    }
    return name;
}

std::size_t word(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]) + 256u * static_cast<std::uint8_t>(bytes[i + 1]);
}

double signed_word(std::string_view bytes, std::size_t i) {
    return static_cast<double>(static_cast<std::int16_t>(word(bytes, i)));
}

}  // namespace

struct Interpreter::State {
    explicit State(PaperSize size) : sheet(sheet_of(size)) {
        reset_modes();
        y = top_of_form;
        x = left_margin;
    }

    Sheet sheet;

    // What ESC "@" sets back.
    Pitch pitch{};
    bool condensed = false;
    bool proportional = false;
    bool double_width = false;
    bool double_width_line = false;  // SO: until the line ends
    bool double_height = false;
    Style style;
    double intercharacter_space = 0;
    std::optional<double> motion_index;  // ESC "c" or ESC "X": a fixed advance
    double line_spacing = one_sixth_inch;
    double left_margin = 0;
    double right_margin = 0;
    Justification justification{};
    CharacterTable table{};
    int national_set = 0;
    bool default_tabs = true;           // every eight characters
    std::vector<double> tab_stops;      // from the left margin
    std::vector<double> vertical_tabs;  // from the top of the sheet
    double page_length = 0;
    double bottom_skip = 0;  // ESC "N"
    double top_of_form = 0;
    std::optional<double> bottom_margin;  // ESC "(" "c"
    std::optional<double> defined_unit;   // ESC "(" "U"
    bool upper_controls_print = true;     // ESC "6" / ESC "7"
    int most_significant_bit = -1;        // ESC "=" / ESC ">", -1 as sent
    std::array<std::uint8_t, 4> klyz_densities{};

    double x = 0;
    double y = 0;
    LineBuffer line;
    Page page;
    bool page_marked = false;
    std::vector<Page> pages;
    bool job_marked = false;

    std::string pending;
    std::vector<std::string> warnings;
    std::set<std::string> named;

    void reset_modes() {
        pitch = Pitch::pica;
        condensed = proportional = double_width = double_width_line = double_height = false;
        style = {};
        intercharacter_space = 0;
        motion_index.reset();
        line_spacing = one_sixth_inch;
        left_margin = sheet.printable_left;
        right_margin = sheet.printable_right;
        justification = Justification::left;
        table = CharacterTable::pc437;
        national_set = 0;
        default_tabs = true;
        tab_stops.clear();
        vertical_tabs.clear();
        page_length = sheet.paper.height;
        bottom_skip = 0;
        top_of_form = sheet.printable_top;
        bottom_margin.reset();
        defined_unit.reset();
        upper_controls_print = true;
        most_significant_bit = -1;
        klyz_densities = {0, 1, 2, 3};
    }

    void warn(const std::string& text) {
        if (named.insert(text).second) {
            warnings.push_back(text);
        }
    }

    // --- horizontal geometry

    // The width of a character in the current pitch, as margins and tabs count it.
    double pitch_width() const {
        if (motion_index) {
            return *motion_index;
        }
        if (pitch == Pitch::fifteen && !proportional) {
            return fifteen_width;
        }
        const bool elite = pitch == Pitch::elite && !proportional;
        if (condensed) {
            return elite ? condensed_elite_width : condensed_pica_width;
        }
        return elite ? elite_width : pica_width;
    }

    bool wide() const { return double_width || double_width_line; }

    double advance() const { return (pitch_width() + intercharacter_space) * (wide() ? 2 : 1); }

    // --- vertical geometry

    double bottom_limit() const {
        double limit = std::min(page_length - bottom_skip, sheet.printable_bottom);
        if (bottom_margin) {
            limit = std::min(limit, *bottom_margin);
        }
        return limit;
    }

    void flush_line() {
        if (line.flush(justification, left_margin, right_margin, page)) {
            page_marked = job_marked = true;
        }
    }

    void next_page() {
        flush_line();
        pages.push_back(std::move(page));
        page = {};
        page_marked = false;
        y = top_of_form;
    }

    // Moves the paper; a line whose cell would pass the bottom margin goes on the next page.
    void move_to(double new_y) {
        flush_line();
        y = std::max(new_y, top_of_form);
        if (y + cell_height > bottom_limit() + tolerance) {
            next_page();
        }
    }

    void carriage_return() {
        flush_line();
        x = left_margin;
    }

    void line_feed() {
        carriage_return();
        double_width_line = false;
        move_to(y + line_spacing);
    }

    void form_feed() {
        carriage_return();
        double_width_line = false;
        next_page();
    }

    void vertical_tab() {
        for (const double stop : vertical_tabs) {
            if (stop > y + tolerance) {
                carriage_return();
                move_to(stop);
                return;
            }
        }
        if (vertical_tabs.empty()) {
            line_feed();
        } else {
            form_feed();
        }
    }

    void horizontal_tab() {
        double target = 0;
        if (default_tabs) {
            const double step = 8 * pitch_width();
            target = left_margin + (std::floor((x - left_margin) / step + tolerance) + 1) * step;
        } else {
            const auto stop = std::find_if(tab_stops.begin(), tab_stops.end(), [&](double s) {
                return left_margin + s > x + tolerance;
            });
            if (stop == tab_stops.end()) {
                return;
            }
            target = left_margin + *stop;
        }
        if (target <= right_margin + tolerance) {
            x = target;
        }
    }

    void move_horizontally_to(double new_x) {
        if (new_x >= left_margin - tolerance && new_x <= right_margin + tolerance) {
            x = new_x;
        }
    }

    // --- printing

    bool doubled_height() const {
        // Double height grows upwards from the line; on the first line of a page there is no
        // room above, and the printer prints it single.
        return double_height && y - cell_height >= top_of_form - tolerance;
    }

    void print(std::uint8_t byte) {
        const double width = advance();
        if (x + width > right_margin + tolerance) {
            line_feed();
        }
        const double height = doubled_height() ? 2 * cell_height : cell_height;
        const double top = y + cell_height - height;
        if (is_graphics_character(byte, table)) {
            // Vertical strokes reach down to the next line, but not past the bottom margin.
            const double bottom =
                std::max(y + cell_height, std::min(y + line_spacing, bottom_limit()));
            const GraphicsCell cell{x, width, top, bottom, top + height / 2};
            std::vector<Fill> fills;
            append_graphics_fills(byte, cell, fills);
            for (const Fill& fill : fills) {
                line.add(fill);
            }
        } else {
            Cell cell{x, top, width, height, code_point(byte, table, national_set), style};
            if (table == CharacterTable::italic && byte >= 0x80) {
                cell.style.italic = true;
            }
            if (style.script != Script::normal) {
                // Sub- and superscript are two thirds of the cell, at its foot or its head.
                cell.height = height * 2 / 3;
                if (style.script == Script::subscript) {
                    cell.top += height - cell.height;
                }
            }
            line.add(cell);
        }
        x += width;
    }

    void print_bit_image(std::uint8_t density, std::string_view data, std::size_t columns) {
        const BitImageDensity d = bit_image_density(density);
        const double dot_width = units_per_inch / d.horizontal;
        const std::size_t usable = static_cast<std::size_t>(
            std::max(0.0, std::floor((right_margin - x) / dot_width + tolerance)));
        append_bit_image(d, data, std::min(columns, usable), x, y,
                         [this](const Fill& fill) { line.add(fill); });
        x = std::min(x + static_cast<double>(columns) * dot_width, right_margin);
    }

    // --- the stream

    void control(std::uint8_t byte) {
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

    void data_byte(std::uint8_t byte) {
        if (byte < 0x20 || byte == 0x7F) {
            control(byte);
            return;
        }
        if (most_significant_bit >= 0) {
            byte = static_cast<std::uint8_t>((byte & 0x7F) | (most_significant_bit << 7));
        }
        const bool upper_control = byte >= 0x80 && byte < 0xA0 &&
                                   (table == CharacterTable::italic || !upper_controls_print);
        if (!upper_control) {
            print(byte);
        }
    }

    void execute(std::string_view c) {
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
                    for (int i = 0; i < p(3); ++i) {
                        line_feed();
                    }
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
                if (margin > left_margin + tolerance &&
                    margin <= sheet.printable_right + tolerance) {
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
                print_bit_image(
                    klyz_densities[std::string_view("KLYZ").find(static_cast<char>(p(1)))],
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

    // The commands ESC "(" letter nL nH data.
    void execute_extended(char letter, std::string_view data) {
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

    // Settings that leave no room for one line between top and bottom are ignored.
    bool holds_a_line(double top, double bottom) const {
        return top + cell_height <= std::min(bottom, sheet.printable_bottom) + tolerance;
    }

    // ESC "C" and ESC "(" "C" cancel the bottom margins.
    void set_page_length(double length) {
        if (holds_a_line(top_of_form, length)) {
            page_length = length;
            bottom_skip = 0;
            bottom_margin.reset();
        }
    }

    void set_tab_stops(std::string_view values) {
        default_tabs = false;
        tab_stops.clear();
        for (const char value : values) {
            const double stop = static_cast<std::uint8_t>(value) * pitch_width();
            if (value == 0 || (!tab_stops.empty() && stop <= tab_stops.back())) {
                break;
            }
            tab_stops.push_back(stop);
        }
    }

    void set_tab_increment(int columns) {
        default_tabs = false;
        tab_stops.clear();
        const double step = columns * pitch_width();
        for (double stop = step; left_margin + stop <= right_margin + tolerance; stop += step) {
            tab_stops.push_back(stop);
        }
    }

    void feed(std::string_view bytes) {
        pending.append(bytes);
        const std::string_view all = pending;
        std::size_t i = 0;
        while (i < all.size()) {
            const auto byte = static_cast<std::uint8_t>(all[i]);
            if (byte != esc) {
                data_byte(byte);
                ++i;
                continue;
            }
            const CommandLength length = command_length(all.substr(i));
            if (length.bytes == 0) {
                break;
            }
            const std::string_view command = all.substr(i, length.bytes);
            if (length.known) {
                execute(command);
            } else if (command.size() >= 2 && command[1] == '*') {
                warn("Befehl " + command_name(command) + " mit unbekannter Dichte übersprungen");
            } else if (command.size() >= 2 && command[1] == '.') {
                warn("Befehl " + command_name(command) + " nicht unterstützt, übersprungen");
            } else {
                warn("unbekannter Befehl " + command_name(command) + " übersprungen");
            }
            i += length.bytes;
        }
        pending.erase(0, i);
    }

    Document finish_job() {
        if (!pending.empty()) {
            warn("unvollständiger Befehl " + command_name(pending) + " am Ende verworfen");
            pending.clear();
        }
        carriage_return();
        double_width_line = false;
        if (page_marked) {
            next_page();
        }
        Document document{sheet.paper, {}};
        if (job_marked) {
            document.pages = std::move(pages);
        }
        pages.clear();
        page = {};
        page_marked = job_marked = false;
        y = top_of_form;
        return document;
    }
};

Interpreter::Interpreter(PaperSize size) : state_(std::make_unique<State>(size)) {}
Interpreter::~Interpreter() = default;
Interpreter::Interpreter(Interpreter&&) noexcept = default;
Interpreter& Interpreter::operator=(Interpreter&&) noexcept = default;

void Interpreter::feed(std::string_view bytes) { state_->feed(bytes); }

Document Interpreter::finish_job() { return state_->finish_job(); }

std::vector<std::string> Interpreter::take_warnings() {
    return std::exchange(state_->warnings, {});
}

}  // namespace escp
