#include "common/phone_page.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "common/classic_page.h"
#include "common/place_chart.h"
#include "files/files.h"

namespace common {

// The page's style sheet, web/phone-page.css, built into the programs.
extern const std::string_view phone_page_css;

namespace {

// Where a tipper stood in the snapshot before the latest.
struct Earlier {
    int place = 0;
    int points = 0;
};

using EarlierStandings = std::map<std::string, Earlier>;

// No value when there is no earlier snapshot to compare with.
std::optional<EarlierStandings> earlier_standings(const std::vector<history::Snapshot>& shown) {
    // The last snapshot is the one being shown, so a comparison needs a second one before it.
    if (shown.size() < 2) {
        return std::nullopt;
    }
    EarlierStandings earlier;
    for (const history::Standing& standing : shown[shown.size() - 2].standings) {
        // emplace keeps the first entry, so a name that occurred twice in a snapshot would count
        // with its first place and points.
        earlier.emplace(standing.tipper, Earlier{standing.place, standing.points});
    }
    return earlier;
}

std::string plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A tipper's movement since the earlier snapshot: what is shown, its class and what a screen
// reader says.
struct Movement {
    std::string shown;
    // "up" or "down"; empty when the place was held, the tipper is new or nothing can be compared,
    // and then no class attribute is written.
    std::string css_class;
    // Used by the page alone; the chat text takes only the shown sign.
    std::string spoken;
};

Movement movement_of(const std::optional<EarlierStandings>& earlier,
                     const history::Standing& standing) {
    if (!earlier) {
        return {"–", "", "kein früherer Stand"};
    }
    const auto found = earlier->find(standing.tipper);
    if (found == earlier->end()) {
        return {"neu", "", "neu dabei"};
    }
    // Wide enough for any two places or points: their difference never overflows.
    const std::int64_t gained = std::int64_t{found->second.place} - standing.place;
    if (gained > 0) {
        return {"▲" + std::to_string(gained), "up",
                plural(gained, "Platz", "Plätze") + " nach oben"};
    }
    if (gained < 0) {
        return {"▼" + std::to_string(-gained), "down",
                plural(-gained, "Platz", "Plätze") + " nach unten"};
    }
    return {"–", "", "Platz gehalten"};
}

// The points since the earlier snapshot, signed; a dash where there is nothing to compare.
std::string points_gained(const std::optional<EarlierStandings>& earlier,
                          const history::Standing& standing) {
    if (!earlier) {
        return "–";
    }
    const auto found = earlier->find(standing.tipper);
    if (found == earlier->end()) {
        return "–";
    }
    const std::int64_t difference = std::int64_t{standing.points} - found->second.points;
    if (difference > 0) {
        return "+" + std::to_string(difference);
    }
    if (difference < 0) {
        return "−" + std::to_string(-difference);
    }
    return "0";
}

std::string points_text(int points) { return plural(points, "Punkt", "Punkte"); }

// The label at the end of a sentence: its own full stop serves ("Stand vom 19.10.").
std::string sentence_end(const std::string& label) {
    return !label.empty() && label.back() == '.' ? label : label + ".";
}

// How often each tipper won a matchday of the snapshots shown.
std::map<std::string, int> wins_of(const PhonePool& pool,
                                   const std::vector<history::Snapshot>& shown) {
    std::map<std::string, int> wins;
    for (const history::MatchdayWins& won :
         history::matchday_wins(shown, pool.fewest_points_lead)) {
        if (won.wins > 0) {
            wins[won.tipper] = won.wins;
        }
    }
    return wins;
}

// The anchor of each tipper of the latest standings, by name.
std::map<std::string, std::string> anchors_of(const history::Snapshot& latest) {
    std::vector<std::string> names;
    names.reserve(latest.standings.size());
    for (const history::Standing& standing : latest.standings) {
        names.push_back(standing.tipper);
    }
    const std::vector<std::string> anchors = tipper_anchors(names);
    std::map<std::string, std::string> by_name;
    for (std::size_t i = 0; i < names.size(); ++i) {
        by_name.emplace(names[i], anchors[i]);
    }
    return by_name;
}

// A box that scrolls sideways on its own when its content is wider than the phone, so that the
// page never does; it takes the keyboard's focus to be scrolled without a touch screen. Its name
// differs from that of the section around it, as every landmark's must.
std::string scroll_box(const std::string& label, const std::string& content,
                       const std::string& more_classes = {}) {
    return "<div class=\"scroll" + more_classes + "\" role=\"region\" aria-label=\"" + label +
           "\" tabindex=\"0\">\n" + content + "</div>\n";
}

std::string page_link(std::string_view file, const std::string& text) {
    return "<li><a href=\"" + std::string(file) + "\">" + text + "</a></li>";
}

// Only pages that are in the page directory: a pool that runs one program has no other page.
// At the top the two that fit one line of a phone; at the foot every page.
std::string navigation(const PhonePool& pool, const PhonePool& other, const PoolTables& tables,
                       const char* label, bool every_page) {
    std::string links;
    if (tables.other_page) {
        links += page_link(other.page_file, std::string(other.name));
    }
    links += page_link(pool.classic_file, "Klassische Seite");
    if (every_page && tables.other_classic) {
        links += page_link(other.classic_file, std::string(other.name) + " klassisch");
    }
    if (every_page) {
        links += page_link(tip_form_file(pool), "Tippschein");
    }
    return std::string("<nav aria-label=\"") + label + "\"><ul>" + links + "</ul></nav>\n";
}

// The tipper's own view, for each tipper: his row marked, his tips open, his line drawn thick and
// the others faint, whenever the page's address ends in his anchor.
std::string tipper_views(const std::map<std::string, std::string>& anchors) {
    std::string css;
    for (const auto& [name, anchor] : anchors) {
        const std::string when = "body:has(#" + anchor + ":target) ";
        for (const char* rule :
             {".l-@{opacity:1}", ".l-@ polyline{stroke-width:6}",
              ".l-@ use{stroke:currentColor;stroke-width:5}",
              "#tips-@::details-content{content-visibility:visible;display:block}",
              "#tips-@{border-color:var(--mark-line)}"}) {
            const std::string_view text(rule);
            const auto at = text.find('@');
            css += when;
            css += text.substr(0, at);
            css += anchor;
            css += text.substr(at + 1);
        }
        css += '\n';
    }
    return css;
}

std::string winner_section(const PhonePool& pool, const std::vector<history::Snapshot>& shown) {
    if (shown.size() < 2) {
        return {};
    }
    const Winners winners =
        matchday_winners(shown[shown.size() - 2], shown.back(), pool.fewest_points_lead);
    if (winners.names.empty()) {
        return {};
    }
    std::vector<std::string> names;
    names.reserve(winners.names.size());
    for (const std::string& name : winners.names) {
        names.push_back("<strong>" + escape_html(name) + "</strong>");
    }
    return std::string("<p class=\"winner\">") +
           (winners.names.size() == 1 ? "Spieltagssieger: " : "Spieltagssieger (geteilt): ") +
           joined(names) + " (" + signed_points(winners.change) + ")</p>\n";
}

// A signed number of tenths as the pages write it: "+120,5", "−3", "0".
std::string signed_tenths(long long tenths) {
    const long long whole = (tenths < 0 ? -tenths : tenths) / 10;
    const long long tenth = (tenths < 0 ? -tenths : tenths) % 10;
    const std::string sign = tenths > 0 ? "+" : tenths < 0 ? "−" : "";
    return sign + std::to_string(whole) + (tenth == 0 ? "" : "," + std::to_string(tenth));
}

// The matchday a tipper's change of points stands for: snapshot i + 1 of those shown.
std::string matchday_text(const std::vector<history::Snapshot>& shown, std::size_t matchday,
                          long long change) {
    return signed_points(change) + " (" + escape_html(shown[matchday + 1].label) + ")";
}

// A tipper's own figures, in a row of the standings under his own that only his address shows
// (the style sheet opens it when his row is the target): his best and worst matchday, his
// average, his best and worst place, his best pick and his matchday wins.
std::string own_figures_cell(const PhonePool& pool, const std::vector<history::Snapshot>& shown,
                             const history::TipperFigures& tipper, const PoolTables& tables) {
    std::vector<std::pair<std::string, std::string>> items;
    if (tipper.best && tipper.worst) {
        items.emplace_back("Bester Spieltag",
                           matchday_text(shown, *tipper.best, *tipper.changes[*tipper.best]));
        items.emplace_back("Schwächster Spieltag",
                           matchday_text(shown, *tipper.worst, *tipper.changes[*tipper.worst]));
        // Rounded to a tenth, halves away from zero.
        const auto count = static_cast<long long>(tipper.matchdays);
        const long long twice = tipper.total_change * 20 / count;
        items.emplace_back("Schnitt je Spieltag",
                           signed_tenths((twice + (twice < 0 ? -1 : 1)) / 2));
    } else {
        items.emplace_back("Spieltage", "noch keiner");
    }
    if (tipper.best_place > 0) {
        items.emplace_back("Bester Platz", std::to_string(tipper.best_place) + ".");
        items.emplace_back("Schlechtester Platz", std::to_string(tipper.worst_place) + ".");
    }
    for (const TipperTips& tips : tables.tips) {
        if (tips.name == tipper.tipper && !tips.best_pick.empty()) {
            items.emplace_back("Bester Tipp", tips.best_pick);
        }
    }
    items.emplace_back("Spieltagssiege", std::to_string(tipper.wins));
    std::string cell = "<td colspan=\"6\"><p class=\"own-title\">Die Zahlen von " +
                       escape_html(tipper.tipper) +
                       (pool.fewest_points_lead ? " (weniger ist besser)" : "") + "</p><dl>";
    for (const auto& [term, value] : items) {
        cell += "<dt>" + term + "</dt><dd>";
        cell += value + "</dd>";
    }
    return cell + "</dl></td>";
}

// How many matchdays the matchday table shows, the latest of them.
constexpr std::size_t matchdays_shown = 5;

// A label as a column's header: it may break after each full stop ("23.8." over "2026").
std::string breakable_label(const std::string& label) {
    std::string html;
    const std::string text = escape_html(label);
    for (std::size_t i = 0; i < text.size(); ++i) {
        html += text[i];
        if (text[i] == '.' && i + 1 < text.size() && text[i + 1] != ' ') {
            html += "<wbr>";
        }
    }
    return html;
}

// The last matchdays as a table: each tipper's points gained on each of them, in standings
// order, and his points; the winners of each matchday marked.
std::string matchday_section(const PhonePool& pool, const std::vector<history::Snapshot>& shown,
                             const std::map<std::string, std::string>& anchors) {
    if (shown.size() < 2) {
        return {};
    }
    const std::vector<history::TipperFigures> figures =
        history::tipper_figures(shown, pool.fewest_points_lead);
    const std::size_t matchdays = shown.size() - 1;
    const std::size_t first = matchdays > matchdays_shown ? matchdays - matchdays_shown : 0;
    HtmlTable table;
    table.caption = matchdays - first == 1
                        ? std::string("Punkte am letzten Spieltag und insgesamt")
                        : "Punkte an den letzten " + std::to_string(matchdays - first) +
                              " Spieltagen und insgesamt";
    table.css_class = "matchdays";
    table.headers.emplace_back("Tipper");
    table.numeric.push_back(false);
    for (std::size_t m = first; m < matchdays; ++m) {
        table.headers.push_back(breakable_label(shown[m + 1].label));
        table.numeric.push_back(true);
    }
    table.headers.emplace_back("Gesamt");
    table.numeric.push_back(true);
    for (std::size_t l = 0; l < figures.size(); ++l) {
        const history::TipperFigures& tipper = figures[l];
        std::vector<std::string> row{"<a href=\"#" + anchors.at(tipper.tipper) + "\">" +
                                     escape_html(tipper.tipper) + "</a>"};
        for (std::size_t m = first; m < matchdays; ++m) {
            const auto& change = tipper.changes[m];
            // The scorer pool's points only grow but for a correction: a sign only for that.
            const std::string shown_change = !change                   ? std::string("–")
                                             : pool.fewest_points_lead ? signed_points(*change)
                                             : *change < 0             ? signed_points(*change)
                                                                       : std::to_string(*change);
            row.push_back(tipper.won[m]
                              ? "<td class=\"n won\"><strong>" + shown_change +
                                    "</strong><span class=\"sr\">, Spieltagssieger</span></td>"
                              : shown_change);
        }
        row.push_back(std::to_string(shown.back().standings[l].points));
        table.rows.push_back(std::move(row));
    }
    std::string section =
        "<section aria-labelledby=\"spieltage\">\n<h2 id=\"spieltage\">Die Spieltage</h2>\n";
    section += scroll_box("Tabelle der Spieltage", html_table(table));
    section += "<p class=\"note\">Hinterlegt und unterstrichen: der Spieltagssieger.";
    if (pool.fewest_points_lead) {
        section += " Weniger Punkte sind besser: Ein Minus ist ein Gewinn.";
    }
    section += "</p>\n</section>\n";
    return section;
}

std::string standings_section(const PhonePool& pool, const std::vector<history::Snapshot>& shown,
                              const std::map<std::string, std::string>& anchors,
                              const PoolTables& tables) {
    const history::Snapshot& latest = shown.back();
    const auto earlier = earlier_standings(shown);
    const auto wins = wins_of(pool, shown);
    const std::vector<history::TipperFigures> all_figures =
        history::tipper_figures(shown, pool.fewest_points_lead);
    std::map<std::string, const history::TipperFigures*> figures;
    for (const history::TipperFigures& tipper : all_figures) {
        figures.emplace(tipper.tipper, &tipper);
    }
    HtmlTable table;
    table.caption = "Rangliste";
    // Short headers, so that the table fits a phone; a screen reader says them in full.
    const auto short_header = [](const char* visible, const char* spoken) {
        return std::string("<span aria-hidden=\"true\">") + visible + "</span><span class=\"sr\">" +
               spoken + "</span>";
    };
    table.headers = {short_header("Pl.", "Platz"),
                     "Tipper",
                     short_header("Pkt.", "Punkte"),
                     short_header("Trend", "Bewegung"),
                     short_header("Diff.", "Punkte seither"),
                     short_header("★", "Spieltagssiege")};
    table.css_class = "standings";
    table.numeric = {true, false, true, true, true, true};
    table.row_headers = 0;
    for (std::size_t i = 0; i < latest.standings.size(); ++i) {
        const history::Standing& standing = latest.standings[i];
        const std::string& anchor = anchors.at(standing.tipper);
        // Tippers with equal points share the place of the first of them, and each shows it, as
        // the chat text does: a tipper looks for his own number.
        const Movement movement = movement_of(earlier, standing);
        const std::string trend =
            "<span aria-hidden=\"true\"" +
            (movement.css_class.empty() ? std::string() : " class=\"" + movement.css_class + "\"") +
            ">" + movement.shown + "</span><span class=\"sr\">" + movement.spoken + "</span>";
        const auto won = wins.find(standing.tipper);
        table.rows.push_back(
            {std::to_string(standing.place) + ".",
             "<th scope=\"row\"><a href=\"#" + anchor + "\">" + escape_html(standing.tipper) +
                 "</a>" + late_mark_html(tables.late, standing.tipper) + "</th>",
             std::to_string(standing.points), trend, points_gained(earlier, standing),
             won == wins.end() ? "" : std::to_string(won->second)});
        table.row_attributes.push_back(" id=\"" + anchor + "\"");
        if (const auto own = figures.find(standing.tipper); own != figures.end()) {
            table.rows.push_back({own_figures_cell(pool, shown, *own->second, tables)});
            table.row_attributes.emplace_back(" class=\"own-figures\"");
        }
    }
    std::string section =
        "<section aria-labelledby=\"rangliste\">\n<h2 id=\"rangliste\">Rangliste</h2>\n";
    section += scroll_box("Tabelle der Rangliste", html_table(table));
    section += "<p class=\"note\">";
    section += earlier ? "Trend und Diff.: Plätze und Punkte seit dem Stand vom " +
                             escape_html(sentence_end(shown[shown.size() - 2].label))
                       : std::string("Der erste Stand der Saison.");
    section += " ★: wie oft der Tipper Spieltagssieger war.";
    if (pool.fewest_points_lead) {
        section +=
            " Hier sind weniger Punkte besser: Es führt, wer die wenigsten hat, und ein Minus bei "
            "Diff. ist ein Gewinn.";
    }
    section +=
        "<span class=\"own\"> Ein Tipp auf den eigenen Namen zeigt die eigene Ansicht; ihre "
        "Adresse lässt sich als Lesezeichen speichern.</span></p>\n" +
        late_note_html(tables.late) + "</section>\n";
    return section;
}

std::string chart_section(const PhonePool& pool, const std::vector<history::Snapshot>& shown,
                          const std::map<std::string, std::string>& anchors) {
    const history::Snapshot& latest = shown.back();
    PlaceSeries series;
    series.snapshots = shown.size();
    std::vector<std::string> labels;
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (const history::Snapshot& snapshot : shown) {
        labels.push_back(escape_html(snapshot.label));
        series.longest_label = std::max(series.longest_label, character_count(snapshot.label));
    }
    std::vector<std::map<std::string, history::Standing>> standings(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (const history::Standing& standing : shown[i].standings) {
            standings[i].emplace(standing.tipper, standing);
        }
    }
    for (const history::Standing& standing : latest.standings) {
        std::vector<int> line;
        for (const auto& snapshot_standings : standings) {
            const auto found = snapshot_standings.find(standing.tipper);
            line.push_back(found == snapshot_standings.end() ? 0 : found->second.place);
        }
        series.places.push_back(std::move(line));
        names.push_back(escape_html(standing.tipper));
        ids.push_back(anchors.at(standing.tipper));
        series.longest_name = std::max(series.longest_name, character_count(standing.tipper));
    }
    const PlaceChart chart = lay_out_places(series);
    // Names too long for the room at the lines' ends are shortened there and given whole as
    // their line's title.
    // On a screen wide enough for the chart with whole names the style sheet shows the rest of
    // each name in place of its "…".
    std::vector<std::string> chart_names;
    std::vector<std::string> titles;
    for (const history::Standing& standing : latest.standings) {
        const CutName cut = cut_name(standing.tipper, chart.name_characters);
        chart_names.push_back(cut.rest.empty() ? escape_html(cut.kept)
                                               : escape_html(cut.kept) +
                                                     "<tspan class=\"cut\">…</tspan><tspan "
                                                     "class=\"rest\">" +
                                                     escape_html(cut.rest) + "</tspan>");
        titles.push_back(cut.rest.empty() ? std::string() : escape_html(standing.tipper));
    }
    const double whole = whole_names_width(chart, series.longest_name);
    std::string whole_names;
    if (whole > chart.width) {
        // The page's margins are 12 pixels on each side.
        const std::string room = std::to_string(static_cast<long long>(whole) + 24);
        whole_names = "<style>@media screen and (min-width:" + room +
                      "px){.chart{width:" + std::to_string(static_cast<long long>(whole)) +
                      "px}.chart .rest{display:inline}.chart .cut{display:none}}</style>\n";
    }

    const std::string span = shown.size() == 1
                                 ? "am Stand vom " + labels.front()
                                 : "an den " + std::to_string(shown.size()) + " Ständen vom " +
                                       labels.front() + " bis " + labels.back();
    const std::string description =
        "Der Platz jedes Tippers " + span +
        ", Platz 1 oben; jede Linie ist am Ende mit ihrem Namen beschriftet (lange Namen "
        "gekürzt), Linien auf "
        "demselben Platz stehen nebeneinander. Dieselben Zahlen stehen in der Tabelle darunter.";

    std::string section =
        "<section aria-labelledby=\"verlauf\">\n<h2 id=\"verlauf\">Platz im Verlauf</h2>\n";
    // A season wider than the phone opens at its latest matchdays: the box starts at its right
    // end (written right to left, the chart inside it left to right).
    std::string svg =
        place_chart_svg(chart, labels, chart_names, "Platz im Verlauf", description, ids, titles);
    // The rule inside the chart, where a style element may stand in the page's body.
    svg.insert(svg.find("<title id=\"chart-title\">"), whole_names);
    section += scroll_box("Diagramm Platz im Verlauf", svg + "\n", " latest");

    HtmlTable figures;
    figures.caption = "Platz und Punkte seit dem Stand davor, an jedem Stand";
    // Its many cells are right-aligned by the style sheet, not one by one.
    figures.css_class = "places";
    figures.headers.emplace_back("Tipper");
    for (const std::string& label : labels) {
        figures.headers.push_back(label);
    }
    for (std::size_t l = 0; l < names.size(); ++l) {
        const std::string& tipper = latest.standings[l].tipper;
        std::vector<std::string> row{names[l]};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto found = standings[i].find(tipper);
            if (found == standings[i].end()) {
                row.emplace_back("–");
                continue;
            }
            std::string cell = std::to_string(found->second.place) + ".";
            const auto before = i == 0 ? standings[i].end() : standings[i - 1].find(tipper);
            if (i > 0 && before != standings[i - 1].end()) {
                cell += "<br><span class=\"gain\">" +
                        signed_points(static_cast<long long>(found->second.points) -
                                      before->second.points) +
                        "</span>";
            }
            row.push_back(std::move(cell));
        }
        figures.rows.push_back(std::move(row));
    }
    section += "<details class=\"figures\"><summary>Die Plätze als Tabelle</summary>\n";
    section += scroll_box("Tabelle Platz im Verlauf", html_table(figures));
    section += "</details>\n";
    section += std::string("<p class=\"more\"><a href=\"") + std::string(pool.csv_file) +
               "\">Der Verlauf als Tabelle (CSV)</a> <a href=\"" + std::string(pool.feed_file) +
               "\" type=\"application/atom+xml\">Neue Stände als Feed</a></p>\n";
    section += "</section>\n";
    return section;
}

std::string picks_section(const PoolTables& tables) {
    if (tables.picks.table.rows.empty()) {
        return {};
    }
    std::string section =
        "<section aria-labelledby=\"wer-wen\">\n<h2 id=\"wer-wen\">Wer hat wen getippt</h2>\n";
    for (const std::string& sentence : tables.picks.summary) {
        section += "<p>" + sentence + "</p>\n";
    }
    // Folded like the chart's figures: a pool's every pick is a long table on a phone.
    section += "<details class=\"figures\"><summary>Alle Tipps als Tabelle</summary>\n";
    section += scroll_box("Tabelle: Wer hat wen getippt", html_table(tables.picks.table));
    section += "</details>\n</section>\n";
    return section;
}

std::string tips_section(const PoolTables& tables,
                         const std::map<std::string, std::string>& anchors) {
    std::string section =
        "<section aria-labelledby=\"tips\" class=\"tips\">\n<h2 id=\"tips\">Die Tips</h2>\n";
    for (const TipperTips& tipper : tables.tips) {
        const std::string name = escape_html(tipper.name);
        const auto anchor = anchors.find(tipper.name);
        section += anchor == anchors.end() ? std::string("<details>")
                                           : "<details id=\"tips-" + anchor->second + "\">";
        section += "<summary><span class=\"who\">" + name + "</span> <span class=\"pts\">" +
                   points_text(tipper.points) + "</span></summary>\n";
        section += scroll_box("Tips von " + name, html_table(tipper.tips));
        section += "</details>\n";
    }
    section += "</section>\n";
    return section;
}

std::string current_section(const PoolTables& tables) {
    return "<section aria-labelledby=\"aktuell\">\n<h2 id=\"aktuell\">" + tables.current_heading +
           "</h2>\n" +
           scroll_box("Tabelle: " + tables.current_heading, html_table(tables.current)) +
           "</section>\n";
}

// A spreadsheet field, quoted where it must be; text that a spreadsheet would take for a formula
// keeps a leading apostrophe, so that opening the file runs nothing.
std::string csv_field(const std::string& text) {
    std::string guarded =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos
            ? "'" + text
            : text;
    if (guarded.find_first_of(";\"\r\n") == std::string::npos) {
        return guarded;
    }
    std::string quoted = "\"";
    for (const char c : guarded) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string signed_points(long long change) {
    if (change > 0) {
        return "+" + std::to_string(change);
    }
    if (change < 0) {
        return "−" + std::to_string(-change);
    }
    return "0";
}

std::string tip_form_file(const PhonePool& pool) {
    const std::string_view page = pool.page_file;
    return std::string(page.substr(0, page.rfind('.'))) + "-tippschein.html";
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " und " : ", ";
        }
        text += names[i];
    }
    return text;
}

// Goes over the input once and appends to a new string, so the "&" of an entity it has written is
// not escaped again; calling it twice on the same text would do that. Both kinds of quotes are
// replaced, so the result also fits inside an attribute. Working byte by byte leaves UTF-8 intact,
// as the bytes of its longer characters are never ASCII.
std::string escape_html(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

std::string html_table(const HtmlTable& table) {
    const auto cell = [&](std::size_t column, const std::string& text, bool header) {
        const bool numeric = column < table.numeric.size() && table.numeric[column];
        const std::string attributes = numeric ? " class=\"n\"" : "";
        // A cell written whole (a header cell, or one with attributes of its own) stays as it is.
        if (text.rfind("<th", 0) == 0 || text.rfind("<td", 0) == 0) {
            return text;
        }
        if (header) {
            return "<th scope=\"row\"" + attributes + ">" + text + "</th>";
        }
        return "<td" + attributes + ">" + text + "</td>";
    };
    std::string html =
        table.css_class.empty() ? "<table>" : "<table class=\"" + table.css_class + "\">";
    if (!table.caption.empty()) {
        html += "<caption>" + table.caption + "</caption>";
    }
    html += "\n<thead><tr>";
    for (std::size_t c = 0; c < table.headers.size(); ++c) {
        const bool numeric = c < table.numeric.size() && table.numeric[c];
        html += std::string("<th scope=\"col\"") + (numeric ? " class=\"n\"" : "") + ">" +
                table.headers[c] + "</th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        html += "<tr" + (r < table.row_attributes.size() ? table.row_attributes[r] : "") + ">";
        for (std::size_t c = 0; c < row.size(); ++c) {
            html += cell(c, row[c], c < table.row_headers);
        }
        html += "</tr>\n";
    }
    html += "</tbody>\n";
    if (!table.foot.empty()) {
        html += "<tfoot><tr>";
        for (std::size_t c = 0; c < table.foot.size(); ++c) {
            html += cell(c, table.foot[c], c < table.row_headers);
        }
        html += "</tr></tfoot>\n";
    }
    html += "</table>\n";
    return html;
}

std::vector<std::string> tipper_anchors(const std::vector<std::string>& names) {
    // The letters of German names beyond ASCII, spelt out; the rest of UTF-8 becomes a dash.
    static const std::map<std::string_view, std::string_view> spelt{
        {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "ae"}, {"Ö", "oe"}, {"Ü", "ue"},
        {"ß", "ss"}, {"é", "e"},  {"è", "e"},  {"á", "a"},  {"à", "a"},  {"ó", "o"},
        {"ç", "c"},  {"ñ", "n"},  {"ø", "oe"}, {"å", "aa"}, {"ł", "l"},  {"š", "s"},
        {"č", "c"},  {"ž", "z"},  {"ć", "c"},  {"í", "i"},  {"ú", "u"},  {"É", "e"}};
    std::vector<std::string> anchors;
    std::set<std::string> used;
    for (const std::string& name : names) {
        std::string anchor;
        bool dash = false;
        for (std::size_t i = 0; i < name.size();) {
            const auto byte = static_cast<unsigned char>(name[i]);
            std::size_t length = 1;
            if (byte >= 0xF0) {
                length = 4;
            } else if (byte >= 0xE0) {
                length = 3;
            } else if (byte >= 0xC0) {
                length = 2;
            }
            length = std::min(length, name.size() - i);
            const std::string_view character(name.data() + i, length);
            i += length;
            std::string_view letters;
            std::string lower;
            if (length == 1 && std::isalnum(byte) != 0) {
                lower = static_cast<char>(std::tolower(byte));
                letters = lower;
            } else if (const auto found = spelt.find(character); found != spelt.end()) {
                letters = found->second;
            }
            if (letters.empty()) {
                dash = !anchor.empty();
                continue;
            }
            if (dash) {
                anchor += '-';
                dash = false;
            }
            anchor += letters;
        }
        anchor = "t-" + (anchor.empty() ? std::string("tipper") : anchor);
        // A second tipper of the same anchor counts on: t-anna, t-anna-2, t-anna-3.
        std::string unique = anchor;
        for (int n = 2; used.contains(unique); ++n) {
            unique = anchor + "-" + std::to_string(n);
        }
        used.insert(unique);
        anchors.push_back(unique);
    }
    return anchors;
}

std::string phone_page(const PhonePool& pool, const PhonePool& other,
                       const std::vector<history::Snapshot>& shown, const PoolTables& tables) {
    const history::Snapshot& latest = shown.back();
    const std::string label = escape_html(latest.label);
    const std::string name(pool.name);
    const auto anchors = anchors_of(latest);
    const std::string season =
        tables.season_name.empty() ? "" : " " + escape_html(tables.season_name);
    std::string page = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<meta name=\"robots\" content=\"noindex\">\n";
    page += "<meta name=\"description\" content=\"Spielstand " + name + ", Stand vom " + label +
            ": Rangliste, Spieltagssieger, Platz im Verlauf, die Spieltage und die Tips aller "
            "Tipper.\">\n";
    page += "<title>Spielstand " + name + season + " – " + label + "</title>\n";
    // The page's own (empty) icon: a browser asks the server for /favicon.ico otherwise.
    page += "<link rel=\"icon\" href=\"data:,\">\n";
    page += "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"Spielstand " + name +
            "\" href=\"" + std::string(pool.feed_file) + "\">\n";
    page += "<style>\n" + std::string(phone_page_css) + tipper_views(anchors) +
            "</style>\n</head>\n<body>\n";
    page += "<header>\n" + navigation(pool, other, tables, "Seiten des Tippspiels", false) +
            "</header>\n";
    page += "<main>\n<h1>Spielstand " + name + season + "</h1>\n";
    page += "<p class=\"stand\">Stand vom " + escape_html(sentence_end(latest.label)) + "</p>\n";
    page += missing_tippers_html(tables.missing);
    page += winner_section(pool, shown);
    page += standings_section(pool, shown, anchors, tables);
    page += chart_section(pool, shown, anchors);
    page += matchday_section(pool, shown, anchors);
    page += picks_section(tables);
    page += tips_section(tables, anchors);
    page += tables.honours;
    page += current_section(tables);
    page += "</main>\n<footer>\n" +
            navigation(pool, other, tables, "Seiten des Tippspiels, unten", true) +
            "</footer>\n</body>\n</html>\n";
    return page;
}

std::string chat_text(const PhonePool& pool, const std::vector<history::Snapshot>& shown,
                      const std::string& page_address, const MissingTippers& missing,
                      const std::vector<LateTipper>& late) {
    const history::Snapshot& latest = shown.back();
    const auto earlier = earlier_standings(shown);
    std::string text = "Spielstand " + std::string(pool.name) +
                       (latest.season.empty() ? "" : " " + latest.season) +
                       "\nStand vom: " + latest.label + "\n\n";
    if (const std::string line = missing_tippers_line(missing); !line.empty()) {
        text += line + "\n";
    }
    if (shown.size() >= 2) {
        const Winners winners =
            matchday_winners(shown[shown.size() - 2], latest, pool.fewest_points_lead);
        if (!winners.names.empty()) {
            text += "Spieltagssieger: " + joined(winners.names) + " (" +
                    signed_points(winners.change) + ")\n\n";
        }
    }
    // "Platz 3:" rather than "3.": a chat that renders Markdown would take "3. " at the start of
    // a line for a numbered list and count it anew, losing a shared place.
    for (const history::Standing& standing : latest.standings) {
        text += "Platz " + std::to_string(standing.place) + ": " + standing.tipper +
                late_mark_text(late, standing.tipper) + ", " + points_text(standing.points);
        const auto found = earlier ? earlier->find(standing.tipper) : EarlierStandings::iterator{};
        if (earlier && found != earlier->end()) {
            text += " (" +
                    signed_points(static_cast<long long>(standing.points) - found->second.points);
            const Movement movement = movement_of(earlier, standing);
            if (!movement.css_class.empty()) {
                text += ", " + movement.shown;
            }
            text += ")";
        } else if (earlier) {
            text += " (neu)";
        }
        text += "\n";
    }
    if (pool.fewest_points_lead) {
        text += "\nWeniger Punkte sind besser.\n";
    }
    text += late_note_text(late);
    if (!page_address.empty()) {
        text += "\n" + page_address + "\n";
    }
    return text;
}

void history_csv(const std::vector<history::Snapshot>& all, bool fewest_points_lead,
                 const platform::Pieces& write) {
    // Handed on in pieces of about this size: a long season's spreadsheet is never held whole.
    constexpr std::size_t piece_size = std::size_t{64} * 1024;
    std::string csv = "\xEF\xBB\xBFNr;Stand;Tipper;Punkte;Platz;Gewinn;Zeit;Sieger\r\n";
    csv.reserve(piece_size + 1024);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const history::Snapshot& snapshot = all[i];
        const std::string number = std::to_string(i + 1);
        const std::string label = csv_field(snapshot.label);
        const std::string taken = csv_field(snapshot.taken);
        const std::vector<std::string> winners =
            i == 0 ? std::vector<std::string>{}
                   : matchday_winners(all[i - 1], snapshot, fewest_points_lead).names;
        for (const history::Standing& standing : snapshot.standings) {
            // The points gained since the snapshot before, for a tipper who was in it (the
            // first of his name there).
            const history::Standing* before = nullptr;
            if (i > 0) {
                for (const history::Standing& earlier : all[i - 1].standings) {
                    if (earlier.tipper == standing.tipper) {
                        before = &earlier;
                        break;
                    }
                }
            }
            csv += number;
            csv += ';';
            csv += label;
            csv += ';';
            csv += csv_field(standing.tipper);
            csv += ';';
            csv += std::to_string(standing.points);
            csv += ';';
            csv += std::to_string(standing.place);
            csv += ';';
            if (before != nullptr) {
                csv += std::to_string(static_cast<long long>(standing.points) - before->points);
            }
            csv += ';';
            csv += taken;
            csv += ';';
            // The matchday's winner 1, every other tipper of a matchday 0; the first snapshot
            // is no matchday.
            if (i > 0) {
                csv += std::find(winners.begin(), winners.end(), standing.tipper) != winners.end()
                           ? '1'
                           : '0';
            }
            csv += "\r\n";
            if (csv.size() >= piece_size) {
                write(csv);
                csv.clear();
            }
        }
    }
    write(csv);
}

std::string history_csv(const std::vector<history::Snapshot>& all, bool fewest_points_lead) {
    std::string csv;
    history_csv(all, fewest_points_lead, [&](std::string_view piece) { csv += piece; });
    return csv;
}

}  // namespace common
