#include "common/phone_page.h"

#include <map>
#include <optional>

#include "common/honours.h"
#include "common/place_chart.h"
#include "common/web_page.h"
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
    if (shown.size() < 2) {
        return std::nullopt;
    }
    EarlierStandings earlier;
    for (const history::Standing& standing : shown[shown.size() - 2].standings) {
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
    std::string css_class;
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

// A box that scrolls sideways on its own when its content is wider than the phone, so that the
// page never does; it takes the keyboard's focus to be scrolled without a touch screen. Its name
// differs from that of the section around it, as every landmark's must.
std::string scroll_box(const std::string& label, const std::string& content) {
    return "<div class=\"scroll\" role=\"region\" aria-label=\"" + label + "\" tabindex=\"0\">\n" +
           content + "</div>\n";
}

std::string page_link(std::string_view file, const std::string& text) {
    return "<li><a href=\"" + std::string(file) + "\">" + text + "</a></li>";
}

std::string navigation(const PhonePool& pool, const PhonePool& other, const char* label) {
    return std::string("<nav aria-label=\"") + label + "\"><ul>" +
           page_link(tip_form_file(pool), "Tippschein " + std::string(pool.name)) +
           page_link(other.page_file, std::string(other.name)) +
           page_link(pool.classic_file, std::string(pool.name) + " (klassische Seite)") +
           page_link(other.classic_file, std::string(other.name) + " (klassische Seite)") +
           "</ul></nav>\n";
}

std::string standings_section(const PhonePool& pool, const std::vector<history::Snapshot>& shown) {
    const history::Snapshot& latest = shown.back();
    const auto earlier = earlier_standings(shown);
    HtmlTable table;
    table.caption = "Rangliste vom " + escape_html(latest.label);
    const std::string since =
        earlier ? "seit dem Stand vom " + escape_html(shown[shown.size() - 2].label) : "";
    // Short headers, so that the table fits a phone; a screen reader says them in full.
    const auto short_header = [](const char* visible, const char* spoken) {
        return std::string("<span aria-hidden=\"true\">") + visible + "</span><span class=\"sr\">" +
               spoken + "</span>";
    };
    table.headers = {short_header("Pl.", "Platz"), "Tipper", short_header("Pkt.", "Punkte"),
                     short_header("Trend", "Bewegung"), short_header("Diff.", "Punkte seither")};
    table.css_class = "standings";
    table.numeric = {true, false, true, true, true};
    table.row_headers = 0;
    for (std::size_t i = 0; i < latest.standings.size(); ++i) {
        const history::Standing& standing = latest.standings[i];
        // Tippers with equal points share the place of the first of them, shown only there.
        const bool first_of_place = standing.place == static_cast<int>(i + 1);
        const Movement movement = movement_of(earlier, standing);
        const std::string trend =
            "<span aria-hidden=\"true\"" +
            (movement.css_class.empty() ? std::string() : " class=\"" + movement.css_class + "\"") +
            ">" + movement.shown + "</span><span class=\"sr\">" + movement.spoken + "</span>";
        table.rows.push_back({first_of_place ? std::to_string(standing.place) + "." : "",
                              "<th scope=\"row\">" + escape_html(standing.tipper) + "</th>",
                              std::to_string(standing.points), trend,
                              points_gained(earlier, standing)});
    }
    std::string section =
        "<section aria-labelledby=\"rangliste\">\n<h2 id=\"rangliste\">Rangliste</h2>\n";
    section += scroll_box("Tabelle der Rangliste", html_table(table));
    section += "<p class=\"note\">";
    section += earlier ? "Trend und Diff.: Plätze und Punkte " + since + "."
                       : "Der erste Stand der Saison.";
    if (pool.fewest_points_lead) {
        section +=
            " Hier sind weniger Punkte besser: Es führt, wer die wenigsten hat, und ein Minus bei "
            "Diff. ist ein Gewinn.";
    }
    section += "</p>\n</section>\n";
    return section;
}

std::string chart_section(const std::vector<history::Snapshot>& shown) {
    const history::Snapshot& latest = shown.back();
    PlaceSeries series;
    series.snapshots = shown.size();
    std::vector<std::string> labels;
    std::vector<std::string> names;
    for (const history::Snapshot& snapshot : shown) {
        labels.push_back(escape_html(snapshot.label));
        series.longest_label = std::max(series.longest_label, character_count(snapshot.label));
    }
    std::vector<std::map<std::string, int>> places(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (const history::Standing& standing : shown[i].standings) {
            places[i].emplace(standing.tipper, standing.place);
        }
    }
    for (const history::Standing& standing : latest.standings) {
        std::vector<int> line;
        for (const auto& snapshot_places : places) {
            const auto found = snapshot_places.find(standing.tipper);
            line.push_back(found == snapshot_places.end() ? 0 : found->second);
        }
        series.places.push_back(std::move(line));
        names.push_back(escape_html(standing.tipper));
        series.longest_name = std::max(series.longest_name, character_count(standing.tipper));
    }
    const PlaceChart chart = lay_out_places(series);

    const std::string span = shown.size() == 1
                                 ? "am Stand vom " + labels.front()
                                 : "an den " + std::to_string(shown.size()) + " Ständen vom " +
                                       labels.front() + " bis " + labels.back();
    const std::string description = "Der Platz jedes Tippers " + span +
                                    ", Platz 1 oben; jede Linie ist am Ende mit ihrem Namen "
                                    "beschriftet. Dieselben Zahlen stehen in der Tabelle darunter.";

    std::string section =
        "<section aria-labelledby=\"verlauf\">\n<h2 id=\"verlauf\">Platz im Verlauf</h2>\n";
    section +=
        scroll_box("Diagramm Platz im Verlauf",
                   place_chart_svg(chart, labels, names, "Platz im Verlauf", description) + "\n");

    HtmlTable figures;
    figures.caption = "Platz jedes Tippers an jedem Stand";
    // Its many cells are right-aligned by the style sheet, not one by one.
    figures.css_class = "places";
    figures.headers.emplace_back("Tipper");
    for (const std::string& label : labels) {
        figures.headers.push_back(label);
    }
    for (std::size_t l = 0; l < names.size(); ++l) {
        std::vector<std::string> row{names[l]};
        for (const int place : series.places[l]) {
            row.push_back(place == 0 ? "–" : std::to_string(place) + ".");
        }
        figures.rows.push_back(std::move(row));
    }
    section += "<details class=\"figures\"><summary>Die Plätze als Tabelle</summary>\n";
    section += scroll_box("Tabelle Platz im Verlauf", html_table(figures));
    section += "</details>\n</section>\n";
    return section;
}

std::string tips_section(const PoolTables& tables) {
    std::string section =
        "<section aria-labelledby=\"tips\" class=\"tips\">\n<h2 id=\"tips\">Die Tips</h2>\n";
    for (const TipperTips& tipper : tables.tips) {
        const std::string name = escape_html(tipper.name);
        section += "<details><summary><span class=\"who\">" + name +
                   "</span> <span class=\"pts\">" + points_text(tipper.points) +
                   "</span></summary>\n";
        section += scroll_box("Tips von " + name, html_table(tipper.tips));
        section += "</details>\n";
    }
    section += "</section>\n";
    return section;
}

std::string csv_field(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string tip_form_file(const PhonePool& pool) {
    const std::string_view page = pool.page_file;
    return std::string(page.substr(0, page.rfind('.'))) + "-tippschein.html";
}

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
        // A cell that is already a header cell stays as it is.
        if (text.rfind("<th", 0) == 0) {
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
    for (const auto& row : table.rows) {
        html += "<tr>";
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

std::string phone_page(const PhonePool& pool, const PhonePool& other,
                       const std::vector<history::Snapshot>& shown, const PoolTables& tables) {
    const history::Snapshot& latest = shown.back();
    const std::string label = escape_html(latest.label);
    const std::string name(pool.name);
    const std::string season =
        tables.season_name.empty() ? "" : " " + escape_html(tables.season_name);
    std::string page = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<meta name=\"robots\" content=\"noindex\">\n";
    page += "<meta name=\"description\" content=\"Spielstand " + name + " vom " + label +
            ": Rangliste, Platz im Verlauf und die Tips aller Tipper.\">\n";
    page += "<title>Spielstand " + name + season + " – Stand vom " + label + "</title>\n";
    // The page's own (empty) icon: a browser asks the server for /favicon.ico otherwise.
    page += "<link rel=\"icon\" href=\"data:,\">\n";
    page += "<style>\n" + std::string(phone_page_css) + "</style>\n</head>\n<body>\n";
    page += "<header>\n" + navigation(pool, other, "Seiten des Tippspiels") + "</header>\n";
    page += "<main>\n<h1>Spielstand " + name + season + "</h1>\n";
    page += "<p class=\"stand\">Stand vom: " + label + "</p>\n";
    page += standings_section(pool, shown);
    page += chart_section(shown);
    page += tips_section(tables);
    page += honours_section(pool);
    page += "<section aria-labelledby=\"aktuell\">\n<h2 id=\"aktuell\">" + tables.current_heading +
            "</h2>\n" +
            scroll_box("Tabelle: " + tables.current_heading, html_table(tables.current)) +
            "</section>\n";
    page += "</main>\n<footer>\n" + navigation(pool, other, "Seiten des Tippspiels, unten") +
            "</footer>\n</body>\n</html>\n";
    return page;
}

std::string chat_text(const PhonePool& pool, const std::vector<history::Snapshot>& shown) {
    const history::Snapshot& latest = shown.back();
    const auto earlier = earlier_standings(shown);
    std::string text = "Spielstand " + std::string(pool.name) +
                       (latest.season.empty() ? "" : " " + latest.season) +
                       "\nStand vom: " + latest.label + "\n\n";
    for (const history::Standing& standing : latest.standings) {
        text += std::to_string(standing.place) + ". " + standing.tipper + ": " +
                points_text(standing.points) + " " + movement_of(earlier, standing).shown + "\n";
    }
    if (pool.fewest_points_lead) {
        text += "\nWeniger Punkte sind besser.\n";
    }
    return text;
}

std::string history_csv(const std::vector<history::Snapshot>& all) {
    std::string csv = "\xEF\xBB\xBFStand;Tipper;Punkte;Platz\r\n";
    for (const history::Snapshot& snapshot : all) {
        for (const history::Standing& standing : snapshot.standings) {
            csv += csv_field(snapshot.label) + ";" + csv_field(standing.tipper) + ";" +
                   std::to_string(standing.points) + ";" + std::to_string(standing.place) + "\r\n";
        }
    }
    return csv;
}

void write_phone_files(const PhonePool& pool, const PhonePool& other,
                       const std::string& history_file, const history::Snapshot& snapshot,
                       const PoolTables& tables) {
    history::History history(history_file);
    history.record(snapshot);
    const std::string& label = snapshot.label;
    const std::vector<history::Snapshot> all = history.snapshots();
    // The snapshot just taken is the page's; a corrected older one keeps its place, and the
    // page then shows the season up to it.
    std::size_t end = all.size();
    while (end > 0 && all[end - 1].label != label) {
        --end;
    }
    if (end == 0) {
        return;
    }
    const std::size_t begin = end > snapshots_shown ? end - snapshots_shown : 0;
    const std::vector<history::Snapshot> shown(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                               all.begin() + static_cast<std::ptrdiff_t>(end));
    platform::replace_file(site_file(pool.page_file), phone_page(pool, other, shown, tables));
    platform::replace_file(site_file(pool.chat_file), chat_text(pool, shown));
    platform::replace_file(site_file(pool.csv_file), history_csv(all));
}

}  // namespace common
