/*
 * Asks for the date of a web page, turns CP437 text into HTML and writes finished lines as a page
 * file. to_html_entities leaves only ASCII, so its result reads the same whatever character set
 * the page is taken for. write_page escapes nothing, so its lines must already be HTML.
 */
#include "common/web_page.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "toolkit/input_fields.h"
#include "toolkit/screen.h"

namespace common {

namespace {

// The prompt fills columns 1 to 16, so a field starting at column 19 leaves two blanks after it.
constexpr int date_column = 19;
constexpr int date_row = 9;
constexpr int date_width = 20;
constexpr std::size_t longest_text = 255;

// Every character from the blank up; control characters and 255 are refused.
toolkit::CharacterSet date_characters() {
    toolkit::CharacterSet accepted;
    for (int code = 32; code <= 254; ++code) {
        accepted.set(static_cast<std::size_t>(code));
    }
    return accepted;
}

// The named entities of the German letters, and those of the characters that are markup.
std::string_view entity_of(char letter) {
    // Where char is signed, a letter such as 0x84 is negative and would match none of the labels
    // below without the cast.
    switch (static_cast<std::uint8_t>(letter)) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case 0x84:
            return "&auml;";
        case 0x94:
            return "&ouml;";
        case 0x81:
            return "&uuml;";
        case 0x8E:
            return "&Auml;";
        case 0x99:
            return "&Ouml;";
        case 0x9A:
            return "&Uuml;";
        case 0xE1:
            return "&szlig;";
        default:
            return {};
    }
}

}  // namespace

std::optional<std::string> ask_page_date() {
    platform::clear_screen();
    std::string date;
    toolkit::write_at(1, date_row, "Aktuelles Datum:");
    toolkit::edit_text(date_column, date_row, date_width, date, date_characters(),
                       toolkit::key_char);
    // Escape gives no value at all, which a caller can tell apart from an empty date.
    if (toolkit::key_code == toolkit::key_escape) {
        return std::nullopt;
    }
    return date;
}

std::string to_html_entities(std::string_view text) {
    std::string html;
    for (const char letter : text) {
        std::string piece(entity_of(letter));
        if (piece.empty() && static_cast<std::uint8_t>(letter) > 127) {
            // The number is the Unicode code point, not the CP437 byte: é is byte 0x82 but U+00E9,
            // so it becomes &#233;.
            piece = "&#" +
                    std::to_string(static_cast<std::uint32_t>(
                        platform::cp437_to_unicode(static_cast<std::uint8_t>(letter)))) +
                    ";";
        } else if (piece.empty()) {
            piece = letter;
        }
        // An entity that no longer fits is dropped whole, never cut.
        if (html.size() + piece.size() > longest_text) {
            // The text ends here even if a later, shorter piece would still fit: after 252
            // characters, the six of &auml; would make 258, and the loop stops.
            break;
        }
        html += piece;
    }
    return html;
}

void write_page(std::string_view file_name, const std::vector<std::string>& lines) {
    std::string page;
    for (const std::string& line : lines) {
        page += line;
        page += "\r\n";
    }
    platform::replace_file(std::string(web_directory) + std::string(file_name), page);
}

}  // namespace common
