/*
 * Builds a classic page as a list of lines in memory and writes it to the site's directory in one
 * go. page_head opens the table and leaves its first row open, the caller adds the cells and rows,
 * add_page_foot closes the table, and write_page joins the lines and replaces the file. Text from
 * outside passes through to_html_entities on its way in, while the names in a TipPage are already
 * HTML and are inserted as they stand.
 */
#include "common/classic_page.h"

#include <cstdint>

#include "files/files.h"
#include "terminal/console.h"
#include "text/cp437.h"
#include "toolkit/input_fields.h"
#include "toolkit/screen.h"

namespace common {

namespace {

// The directory of the pool's site. The programs do not create it; the style sheet and the
// third page of the site lie there too.
constexpr std::string_view web_directory = "D/HTML/";

// The prompt's 16 characters start at column 1, so the field at column 19 leaves two blanks after
// it.
constexpr int date_column = 19;
constexpr int date_row = 9;
constexpr int date_width = 20;
// Counts the HTML produced, not the characters read: an umlaut costs 6, so 42 of them make 252 and
// a 43rd no longer fits.
constexpr std::size_t longest_text = 255;

// Every character a key types.
toolkit::CharacterSet date_characters() {
    toolkit::CharacterSet accepted;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code <= 255; ++code) {
        accepted.set(static_cast<std::size_t>(code),
                     toolkit::is_character_key(static_cast<std::uint8_t>(code)));
    }
    return accepted;
}

// The named entities of the German letters, and those of the characters that are markup.
std::string_view entity_of(char letter) {
    // A plain char may be signed; the cast keeps codes above 127 positive so that they can match
    // the umlaut cases.
    switch (static_cast<std::uint8_t>(letter)) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case platform::cp437_code(U'ä'):
            return "&auml;";
        case platform::cp437_code(U'ö'):
            return "&ouml;";
        case platform::cp437_code(U'ü'):
            return "&uuml;";
        case platform::cp437_code(U'Ä'):
            return "&Auml;";
        case platform::cp437_code(U'Ö'):
            return "&Ouml;";
        case platform::cp437_code(U'Ü'):
            return "&Uuml;";
        case platform::cp437_code(U'ß'):
            return "&szlig;";
        default:
            // Empty means that there is no named entity; to_html_entities then chooses between a
            // number and the character itself.
            return {};
    }
}

std::string link_to(const TipPage& page) {
    return "<a href=\"" + std::string(page.file_name) + "\">" + std::string(page.name) + "</a>";
}

}  // namespace

std::optional<std::string> ask_page_date(std::uint8_t first_key) {
    platform::clear_screen();
    std::string date;
    toolkit::write_at(1, date_row, "Aktuelles Datum:");
    toolkit::edit_text(date_column, date_row, date_width, date, date_characters(), first_key);
    // edit_text leaves the key that ended the field in key_code, so this test has to come before
    // anything else reads a key.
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
            piece = "&#" +
                    std::to_string(static_cast<std::uint32_t>(
                        platform::cp437_to_unicode(static_cast<std::uint8_t>(letter)))) +
                    ";";
        } else if (piece.empty()) {
            piece = letter;
        }
        // An entity that no longer fits is dropped whole, never cut.
        if (html.size() + piece.size() > longest_text) {
            // Ends the whole conversion: at 250 characters an umlaut would make 256, and a plain
            // letter after it is lost too, although it would fit.
            break;
        }
        html += piece;
    }
    return html;
}

std::vector<std::string> page_head(const TipPage& page, const TipPage& other,
                                   const std::string& date, int label_columns) {
    // The last line leaves the row open after an empty cell over the label columns, so header
    // cells must follow directly, as add_tipper_cells supplies them together with the row's end.
    return {
        "<html><head>",
        "<title>Spielstand " + std::string(page.name) + "s</title>",
        "<link rel=stylesheet type=\"text/css\" href=\"formate.css\">",
        "</HEAD>",
        "<BODY bgcolor=#000000 text=#FFFFFF link=#00D000 vlink=#00D000 alink=#00E000>",
        "<div align=center><p>",
        "<a href=\"butips.htm\">Ergebnistip</a>",
        " - " + link_to(other) + "</p>",
        "<H2>Spielstand " + std::string(page.name) + "</H2>",
        "<p>Stand vom: " + to_html_entities(date) + "</p></div>",
        "<table>",
        "<tr><td colspan=" + std::to_string(label_columns) + "></td>",
    };
}

// Expects the last table row to be closed already.
void add_page_foot(std::vector<std::string>& lines, const TipPage& other) {
    lines.emplace_back("</table>");
    lines.emplace_back("<div align=center><p>");
    lines.emplace_back("<a href=\"butips.htm\">Ergebnistip</a>");
    lines.push_back(" - " + link_to(other) + "</p></div>");
}

void write_page(std::string_view file_name, const std::vector<std::string>& lines) {
    std::string page;
    for (const std::string& line : lines) {
        page += line;
        page += "\r\n";
    }
    platform::replace_file(site_file(file_name), page);
}

std::string site_file(std::string_view file_name) {
    return std::string(web_directory) + std::string(file_name);
}

}  // namespace common
