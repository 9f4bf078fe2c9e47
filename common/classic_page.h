#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/exchange_sort.h"
#include "runtime/one_based.h"

// What both programs' classic pages (the tip pages of the site) share: the date prompt, the
// conversion of text into HTML and the writing of a page into the site's directory.
namespace common {

// The two tip pages of the site; each links to the other and to the results page, which no
// program writes.
struct TipPage {
    std::string_view file_name;
    std::string_view name;  // as HTML
};
inline constexpr TipPage scorer_tip_page{"tortip.htm", "Torsch&uuml;tzentip"};
inline constexpr TipPage table_tip_page{"tabtip.htm", "Tabellentip"};

// Asks for the date of the standings on a cleared screen, the field opening empty with
// first_key, the key that chose the menu item, as its first key. The date as edited, exactly 20
// characters; no value when Escape ended the field.
std::optional<std::string> ask_page_date(std::uint8_t first_key);

// The CP437 text as plain ASCII HTML, the one conversion of everything a page writes from data
// or from the date: & < > " and the umlauts and sharp s as named entities, every other byte
// above 127 as the number of its Unicode character (&#9608;). At most 255 characters: an
// entity that would go beyond is dropped with the rest.
std::string to_html_entities(std::string_view text);

// A tip page's lines from its start to the first cell of the table's head row, which spans the
// label_columns columns before the tippers' ones.
std::vector<std::string> page_head(const TipPage& page, const TipPage& other,
                                   const std::string& date, int label_columns);
// The head row's cells of the tippers in standings order, then its end: each cell the place,
// the short name and the points; a tipper who shares the place above opens his cell with
// without_place instead.
template <std::size_t N, typename Points, typename Tipper>
void add_tipper_cells(std::vector<std::string>& lines,
                      const platform::OneBased<std::uint8_t, N>& order,
                      const platform::OneBased<Points, N>& points,
                      const platform::OneBased<Tipper, N>& tippers,
                      std::string_view without_place) {
    const auto places = place_numbers(order, points);
    for (std::size_t p = 1; p <= order.size(); ++p) {
        const std::size_t t = order[p];
        const std::string place = places[p] != 0
                                      ? "<th align=center>" + std::to_string(places[p]) + ".<br>"
                                      : std::string(without_place);
        lines.push_back(place + to_html_entities(tippers[t].short_name) + "<br>" +
                        std::to_string(points[t]) + "</th>");
    }
    lines.emplace_back("</tr>");
}
// Closes the table and links the pages once more below it.
void add_page_foot(std::vector<std::string>& lines, const TipPage& other);

// Writes a page into the site's directory D/HTML/ under the working directory, every line
// ended by CR LF. The old page is replaced
// only by a complete new one; a failure is a run-time error.
void write_page(std::string_view file_name, const std::vector<std::string>& lines);
// The path of a file of the site's directory.
std::string site_file(std::string_view file_name);

}  // namespace common
