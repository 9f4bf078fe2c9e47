#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The chart of the tippers' places over the season: numbers in, coordinates out, then SVG.
namespace common {

struct ChartPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// What the chart shows: a line per tipper, in the order of the latest standings, through his
// place at each snapshot (0 where he has none); the longest label and name in characters.
struct PlaceSeries {
    std::size_t snapshots = 0;
    std::vector<std::vector<int>> places;
    std::size_t longest_label = 0;
    std::size_t longest_name = 0;
};

// Where everything goes, in the SVG's user units (pixels at full size).
struct PlaceChart {
    double width = 0;
    double height = 0;
    // The height of place p is place_y[p - 1]; place 1 at the top.
    std::vector<double> place_y;
    double plot_left = 0;
    double plot_right = 0;
    // Each snapshot's x, and where its label starts (written downwards from there).
    std::vector<double> snapshot_x;
    double label_top = 0;
    // Per line, per snapshot: its point, none where the tipper has no place. Lines that share a
    // place there stand side by side on its row, in standings order, so that none hides another.
    std::vector<std::vector<std::optional<ChartPoint>>> points;
    // Per line, where its name is written: beside the plot, one row per line in standings
    // order, so that tied lines are still named apart.
    std::vector<ChartPoint> name_at;
    // How many characters of a name fit there; longer ones are shortened to it.
    std::size_t name_characters = 0;
};

PlaceChart lay_out_places(const PlaceSeries& series);

// The chart as an inline SVG element. labels: one per snapshot, names: one per line, both
// already HTML text; title and description as HTML text too. line_ids: one per line, its
// tipper's anchor, which the line's group carries as the class "l-ID" for the tipper's view.
// titles: per line, its whole name as HTML text where names[l] is shortened, else "".
std::string place_chart_svg(const PlaceChart& chart, const std::vector<std::string>& labels,
                            const std::vector<std::string>& names, const std::string& title,
                            const std::string& description,
                            const std::vector<std::string>& line_ids = {},
                            const std::vector<std::string>& titles = {});

// A name cut to at most characters characters with the "…" that marks the cut: what is kept
// (without the blanks and hyphens before the cut) and the rest, "" when it is whole.
struct CutName {
    std::string kept;
    std::string rest;
};
CutName cut_name(const std::string& name, std::size_t characters);
// The same as one text: "Annemarie Ober…".
std::string shortened_name(const std::string& name, std::size_t characters);

// The chart's width with room for names of longest_name characters, for a screen wide enough
// to show them whole.
double whole_names_width(const PlaceChart& chart, std::size_t longest_name);

}  // namespace common
