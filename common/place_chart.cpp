#include "common/place_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/utf8.h"

namespace common {

namespace {

constexpr double top_margin = 14;
constexpr double row_height = 24;
// Room for the place numbers left of the plot.
constexpr double left_margin = 30;
// The narrowest step between two snapshots (labels of 12-pixel text written downwards stay
// apart), and the narrowest plot.
constexpr double least_step = 24;
constexpr double least_plot_width = 120;
// The chart is laid out to stand whole in the narrowest phone's column (320 pixels less the
// page's margins): names longer than its room are shortened, down to this many characters;
// a season of more matchdays than that leaves room for is wider and scrolls.
constexpr double fit_width = 296;
constexpr std::size_t least_name_characters = 10;
// With one snapshot its points stand a little right of the place numbers.
constexpr double single_offset = 24;
// A character of the labels and names, 12-pixel text, at its widest on average.
constexpr double character_width = 7.2;
constexpr double name_gap = 12;
// Lines on the same place at a snapshot are drawn side by side, this far apart (closer when
// many share it, so that they stay within their row).
constexpr double tie_spacing = 4;
constexpr double tie_room = 16;

// Colours that stay apart for every kind of colour blindness; with more tippers than colours the
// lines differ by dashes and markers too.
constexpr std::size_t colour_count = 8;
constexpr std::size_t style_count = 3;

std::string number(double value) {
    // Whole pixels or one decimal: short and exact enough for a screen.
    const double rounded = std::round(value * 10) / 10;
    char text[32];
    if (rounded == std::floor(rounded)) {
        std::snprintf(text, sizeof text, "%.0f", rounded);
    } else {
        std::snprintf(text, sizeof text, "%.1f", rounded);
    }
    return text;
}

std::string at(const ChartPoint& point) { return number(point.x) + "," + number(point.y); }

// A combining mark, a variation selector, a joiner or an emoji's skin tone: part of the
// character before it as the reader sees it.
bool belongs_to_the_one_before(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace

CutName cut_name(const std::string& name, std::size_t characters) {
    if (platform::utf8::character_count(name) <= characters || characters == 0) {
        return {name, {}};
    }
    // The first characters - 1, without the blanks and hyphens before the cut; never between a
    // letter and the marks or joined characters that belong to it.
    std::size_t end = 0;
    for (std::size_t kept = 0; kept + 1 < characters; ++kept) {
        end += platform::utf8::read(name, end).length;
    }
    for (bool joined = false; end < name.size();) {
        const platform::utf8::Character next = platform::utf8::read(name, end);
        if (!joined && !belongs_to_the_one_before(next.code_point)) {
            break;
        }
        joined = next.code_point == U'\u200D';
        end += next.length;
    }
    std::string kept = name.substr(0, end);
    kept.erase(kept.find_last_not_of(" -") + 1);
    return {kept, name.substr(kept.size())};
}

std::string shortened_name(const std::string& name, std::size_t characters) {
    const CutName cut = cut_name(name, characters);
    return cut.rest.empty() ? cut.kept : cut.kept + "…";
}

double whole_names_width(const PlaceChart& chart, std::size_t longest_name) {
    const std::size_t missing =
        longest_name > chart.name_characters ? longest_name - chart.name_characters : 0;
    return chart.width + std::ceil(character_width * static_cast<double>(missing));
}

PlaceChart lay_out_places(const PlaceSeries& series) {
    PlaceChart chart;
    const std::size_t lines = series.places.size();
    int rows = static_cast<int>(lines);
    for (const auto& line : series.places) {
        for (const int place : line) {
            rows = std::max(rows, place);
        }
    }
    rows = std::max(rows, 1);
    for (int p = 1; p <= rows; ++p) {
        chart.place_y.push_back(top_margin + (p - 1) * row_height);
    }

    chart.plot_left = left_margin;
    const std::size_t n = std::max<std::size_t>(series.snapshots, 1);
    const double step =
        n == 1 ? 0 : std::max(least_step, least_plot_width / static_cast<double>(n - 1));
    for (std::size_t i = 0; i < n; ++i) {
        chart.snapshot_x.push_back(n == 1 ? left_margin + single_offset
                                          : left_margin + 8 + step * static_cast<double>(i));
    }
    chart.plot_right = chart.snapshot_x.back() + (n == 1 ? single_offset : 8);

    const double bottom = chart.place_y.back();
    chart.label_top = bottom + 16;
    const double name_x = chart.plot_right + name_gap;
    const double room = std::max(0.0, fit_width - 8 - name_x);
    const auto fitting = static_cast<std::size_t>(std::floor(room / character_width));
    chart.name_characters = std::min(series.longest_name, std::max(least_name_characters, fitting));
    chart.width =
        std::ceil(name_x + character_width * static_cast<double>(chart.name_characters) + 8);
    chart.height = std::ceil(chart.label_top +
                             character_width * static_cast<double>(series.longest_label) + 8);

    // How many lines stand on each place at each snapshot, and which of them each line is.
    std::vector<std::vector<int>> sharing(n, std::vector<int>(static_cast<std::size_t>(rows), 0));
    std::vector<std::vector<int>> rank_in_tie(lines, std::vector<int>(n, 0));
    for (std::size_t l = 0; l < lines; ++l) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto& line = series.places[l];
            const int place = i < line.size() ? line[i] : 0;
            if (place >= 1) {
                rank_in_tie[l][i] = sharing[i][static_cast<std::size_t>(place - 1)]++;
            }
        }
    }
    for (std::size_t l = 0; l < lines; ++l) {
        std::vector<std::optional<ChartPoint>> points;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& line = series.places[l];
            const int place = i < line.size() ? line[i] : 0;
            if (place >= 1) {
                const auto row = static_cast<std::size_t>(place - 1);
                const int tied = sharing[i][row];
                const double spacing =
                    tied <= 1 ? 0 : std::min(tie_spacing, tie_room / static_cast<double>(tied - 1));
                const double offset =
                    spacing * (static_cast<double>(rank_in_tie[l][i]) - (tied - 1) / 2.0);
                points.push_back(ChartPoint{chart.snapshot_x[i], chart.place_y[row] + offset});
            } else {
                points.emplace_back();
            }
        }
        chart.points.push_back(std::move(points));
        // The text's middle on its row.
        chart.name_at.push_back(ChartPoint{name_x, chart.place_y[l] + 4});
    }
    return chart;
}

std::string place_chart_svg(const PlaceChart& chart, const std::vector<std::string>& labels,
                            const std::vector<std::string>& names, const std::string& title,
                            const std::string& description,
                            const std::vector<std::string>& line_ids,
                            const std::vector<std::string>& titles) {
    const std::string w = number(chart.width);
    const std::string h = number(chart.height);
    // Anchored top left at its own scale: a wider box (where a wider screen gives the whole
    // names their room) shows more to the right of the names, never a smaller chart.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " +
                      w + " " + h + "\" width=\"" + w + "\" height=\"" + h + "\" style=\"--w:" + w +
                      "px\" preserveAspectRatio=\"xMinYMin meet\" role=\"img\" "
                      "aria-labelledby=\"chart-title chart-desc\">\n";
    svg += "<title id=\"chart-title\">" + title + "</title>\n";
    svg += "<desc id=\"chart-desc\">" + description + "</desc>\n";
    // The three shapes of the points, and a marker of each shape and colour in use, which the
    // style sheet puts on every corner of a line of that colour and style (k02: colour 0,
    // style 2); only a point without neighbours is drawn on its own.
    svg +=
        "<defs><circle id=\"m0\" r=\"4\"/><rect id=\"m1\" x=\"-3.5\" y=\"-3.5\" width=\"7\" "
        "height=\"7\"/><path id=\"m2\" d=\"M0,-5L4.5,3.5H-4.5Z\"/>";
    for (std::size_t l = 0; l < chart.points.size() && l < colour_count * style_count; ++l) {
        const std::string colour = std::to_string(l % colour_count);
        const std::string style = std::to_string(l / colour_count);
        svg += "<marker id=\"k";
        svg += colour;
        svg += style;
        svg +=
            "\" markerUnits=\"userSpaceOnUse\" markerWidth=\"12\" markerHeight=\"12\" "
            "viewBox=\"-6 -6 12 12\"><use href=\"#m";
        svg += style;
        svg += "\" class=\"c";
        svg += colour;
        svg += "\"/></marker>";
    }
    svg += "</defs>\n";

    svg += "<g class=\"grid\">";
    for (std::size_t p = 0; p < chart.place_y.size(); ++p) {
        svg += "<line x1=\"" + number(chart.plot_left) + "\" y1=\"" + number(chart.place_y[p]) +
               "\" x2=\"" + number(chart.plot_right) + "\" y2=\"" + number(chart.place_y[p]) +
               "\"/><text x=\"" + number(chart.plot_left - 6) + "\" y=\"" +
               number(chart.place_y[p] + 4) + "\" text-anchor=\"end\">" + std::to_string(p + 1) +
               "</text>";
    }
    svg += "</g>\n<g class=\"labels\">";
    for (std::size_t i = 0; i < chart.snapshot_x.size() && i < labels.size(); ++i) {
        // Written downwards, so that every label fits however many there are.
        svg += "<text transform=\"translate(" + number(chart.snapshot_x[i] + 4) + "," +
               number(chart.label_top) + ") rotate(90)\">";
        svg += labels[i] + "</text>";
    }
    svg += "</g>\n";

    for (std::size_t l = 0; l < chart.points.size(); ++l) {
        const std::size_t colour = l % colour_count;
        const std::size_t style = (l / colour_count) % style_count;
        svg += "<g class=\"c" + std::to_string(colour) + " d" + std::to_string(style) +
               (l < line_ids.size() ? " l-" + line_ids[l] : std::string()) + "\">";
        // The whole name where the one at the line's end is shortened.
        if (l < titles.size() && !titles[l].empty()) {
            svg += "<title>" + titles[l] + "</title>";
        }
        // A line through each run of snapshots with a place, its corners marked; a run of one
        // is a point alone.
        std::string run;
        std::size_t run_length = 0;
        std::optional<ChartPoint> run_start;
        const auto close_run = [&] {
            if (run_length >= 2) {
                svg += "<polyline points=\"" + run + "\"/>";
            } else if (run_length == 1) {
                svg += "<use href=\"#m" + std::to_string(style) + "\" x=\"" + number(run_start->x) +
                       "\" y=\"" + number(run_start->y) + "\"/>";
            }
            run.clear();
            run_length = 0;
        };
        const auto& points = chart.points[l];
        std::optional<ChartPoint> last;
        for (const auto& point : points) {
            if (!point) {
                close_run();
                continue;
            }
            if (run_length == 0) {
                run_start = point;
            }
            run += (run_length == 0 ? "" : " ") + at(*point);
            ++run_length;
            last = point;
        }
        close_run();
        const ChartPoint& name = chart.name_at[l];
        if (last) {
            svg += "<line class=\"lead\" x1=\"" + number(last->x + 6) + "\" y1=\"" +
                   number(last->y) + "\" x2=\"" + number(name.x - 3) + "\" y2=\"" +
                   number(name.y - 4) + "\"/>";
        }
        svg += "<text x=\"" + number(name.x) + "\" y=\"" + number(name.y) + "\">" +
               (l < names.size() ? names[l] : std::string()) + "</text></g>\n";
    }
    svg += "</svg>";
    return svg;
}

}  // namespace common
