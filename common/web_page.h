#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What both programs' web pages share: the date prompt, the conversion of text into HTML and
// the writing of a page into the site's directory.
namespace common {

// The directory of the pool's site, under the working directory. The programs do not create
// it; the style sheet and the third page of the site lie there too.
inline constexpr std::string_view web_directory = "D/HTML/";

// Asks for the date of the standings on a cleared screen, the field opening empty with
// key_char, the key that chose the menu item, as its first key. The date as edited, exactly 20
// characters; no value when Escape ended the field.
std::optional<std::string> ask_page_date();

// The CP437 text as plain ASCII HTML, the one conversion of everything a page writes from data
// or from the date: & < > " and the umlauts and sharp s as named entities, every other byte
// above 127 as the number of its Unicode character (&#9608;). At most 255 characters: an
// entity that would go beyond is dropped with the rest.
std::string to_html_entities(std::string_view text);

// Writes a page into the site's directory, every line ended by CR LF. The old page is replaced
// only by a complete new one; a failure is a run-time error.
void write_page(std::string_view file_name, const std::vector<std::string>& lines);

}  // namespace common
