#include "common/place_chart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using common::ChartPoint;
using common::lay_out_places;
using common::PlaceSeries;

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

TEST(PlaceChart, PlaceOneAtTheTopOneRowPerPlaceOneColumnPerSnapshot) {
    // Three tippers over three snapshots; B and C share place 2 at the end.
    const PlaceSeries series{3, {{1, 1, 1}, {3, 2, 2}, {2, 3, 2}}, 10, 5};
    const auto chart = lay_out_places(series);
    EXPECT_EQ(chart.place_y, (std::vector<double>{14, 38, 62}));
    // The narrowest plot is 120 wide, so that a chart of a few matchdays fits a phone: two
    // steps of 60 after an 8-pixel inset.
    EXPECT_EQ(chart.snapshot_x, (std::vector<double>{38, 98, 158}));
    ASSERT_EQ(chart.points.size(), 3u);
    EXPECT_EQ(chart.points[1], (std::vector<std::optional<ChartPoint>>{
                                   ChartPoint{38, 62}, ChartPoint{98, 38}, ChartPoint{158, 36}}));
    // The tied lines end side by side on their row, 4 pixels apart, and are named on rows of
    // their own, in order.
    EXPECT_EQ(chart.points[2][2], (ChartPoint{158, 40}));
    EXPECT_EQ(chart.name_at, (std::vector<ChartPoint>{{178, 18}, {178, 42}, {178, 66}}));
    // Names of 5 characters right of the plot, labels of 10 written downwards below it.
    EXPECT_EQ(chart.width, 222);
    EXPECT_EQ(chart.name_characters, 5u);
    EXPECT_EQ(chart.label_top, 78);
    EXPECT_EQ(chart.height, 158);
}

TEST(PlaceChart, OneSnapshotGivesPointsAndNoLines) {
    const PlaceSeries series{1, {{1}, {2}}, 8, 4};
    const auto chart = lay_out_places(series);
    EXPECT_EQ(chart.snapshot_x, std::vector<double>{54});
    EXPECT_EQ(chart.points[0][0], (ChartPoint{54, 14}));
    EXPECT_EQ(chart.points[1][0], (ChartPoint{54, 38}));
    const std::string svg = common::place_chart_svg(chart, {"1.8."}, {"Anna", "Bernd"}, "T", "D");
    EXPECT_EQ(count_of(svg, "<polyline"), 0u);
    EXPECT_EQ(count_of(svg, "<use href=\"#m0\" x=\"54\""), 2u);
}

TEST(PlaceChart, ATipperWithoutAPlaceLeavesAGapInHisLine) {
    // Absent in the third of five snapshots: two pieces of line, every point marked.
    const PlaceSeries series{5, {{1, 1, 0, 2, 1}, {2, 2, 1, 1, 2}}, 4, 4};
    const auto chart = lay_out_places(series);
    EXPECT_FALSE(chart.points[0][2].has_value());
    // Five snapshots on the narrowest plot: steps of 30.
    EXPECT_EQ(chart.points[0][3], (ChartPoint{128, 38}));
    const std::string svg =
        common::place_chart_svg(chart, {"a", "b", "c", "d", "e"}, {"Anna", "Bernd"}, "T", "D");
    EXPECT_NE(svg.find("<polyline points=\"38,14 68,14\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<polyline points=\"128,38 158,14\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<polyline points=\"38,38 68,38 98,14 128,14 158,38\"/>"), std::string::npos)
        << svg;
    // The corners marked by a marker of each line's colour and shape; no point stands alone.
    EXPECT_EQ(count_of(svg, "<marker id=\"k00\""), 1u);
    EXPECT_EQ(count_of(svg, "<marker id=\"k10\""), 1u);
    EXPECT_EQ(count_of(svg, "<use href=\"#m0\" x="), 0u);
}

TEST(PlaceChart, ALongSeasonWidensThePlotAndEveryLineKeepsADistinctStyle) {
    // 38 snapshots: steps of 24, the least that keeps the labels apart; the chart is wider
    // than a phone and its names keep 10 characters.
    PlaceSeries series{38, {}, 12, 20};
    for (int t = 1; t <= 20; ++t) {
        series.places.emplace_back(38, t);
    }
    const auto chart = lay_out_places(series);
    EXPECT_EQ(chart.snapshot_x.front(), 38);
    EXPECT_EQ(chart.snapshot_x.back(), 38 + 37 * 24);
    EXPECT_EQ(chart.name_characters, 10u);
    EXPECT_EQ(chart.place_y.back(), 14 + 19 * 24);
    std::vector<std::string> labels(38, "x");
    std::vector<std::string> names(20, "n");
    const std::string svg =
        common::place_chart_svg(chart, labels, names, "Platz im Verlauf", "Beschreibung");
    EXPECT_NE(svg.find("<title id=\"chart-title\">Platz im Verlauf</title>"), std::string::npos);
    EXPECT_NE(svg.find("<desc id=\"chart-desc\">Beschreibung</desc>"), std::string::npos);
    EXPECT_EQ(count_of(svg, "<polyline"), 20u);
    // Eight colours; the second round of them dashed with square markers, the third dotted
    // with triangles.
    EXPECT_EQ(count_of(svg, "<g class=\"c0 d0\">"), 1u);
    EXPECT_EQ(count_of(svg, "<g class=\"c7 d0\">"), 1u);
    EXPECT_EQ(count_of(svg, "<g class=\"c0 d1\">"), 1u);
    EXPECT_EQ(count_of(svg, "<g class=\"c3 d2\">"), 1u);
    EXPECT_EQ(count_of(svg, "<g class=\"c4 d2\">"), 0u);
    EXPECT_EQ(count_of(svg, "<marker id="), 20u);
    EXPECT_EQ(count_of(svg, "<use href=\"#m1\" class=\"c7\"/>"), 1u);
    EXPECT_EQ(count_of(svg, "<use href=\"#m2\" class=\"c3\"/>"), 1u);
    EXPECT_EQ(count_of(svg, "<use href=\"#m2\" class=\"c4\"/>"), 0u);
    // Every point on a line: none drawn on its own.
    EXPECT_EQ(count_of(svg, "<use "), 20u);
}

// Names of 20 characters on a season's first matchdays: the chart stands within the narrowest
// phone's 296-pixel column, the names shortened to what fits, the cut marked and the whole
// name the line's title.
TEST(PlaceChart, LongNamesAreShortenedSoThatAFewMatchdaysFitAPhone) {
    struct Case {
        std::size_t snapshots;
        std::size_t characters;
    };
    for (const auto& [snapshots, characters] :
         {Case{1, 20}, Case{2, 15}, Case{6, 15}, Case{7, 11}, Case{8, 10}}) {
        PlaceSeries series{snapshots, {std::vector<int>(snapshots, 1)}, 11, 20};
        const auto chart = lay_out_places(series);
        EXPECT_EQ(chart.name_characters, characters) << snapshots;
        if (snapshots <= 7) {
            EXPECT_LE(chart.width, 296) << snapshots;
        }
    }
    EXPECT_EQ(common::shortened_name("Annemarie Oberländer", 15), "Annemarie Ober…");
    // No blank or hyphen is left before the cut; multi-byte letters are cut whole.
    EXPECT_EQ(common::shortened_name("Hans-Joachim Wörner", 14), "Hans-Joachim…");
    EXPECT_EQ(common::shortened_name("Hans-Joachim Wörner", 6), "Hans…");
    EXPECT_EQ(common::shortened_name("Jürgen Öz", 3), "Jü…");
    EXPECT_EQ(common::shortened_name("Jürgen Öz", 9), "Jürgen Öz");
    // A combining accent stays with its letter, a joined emoji whole: "Rene\u0301e" is cut
    // after the accent, the family of three joined characters after its last one.
    EXPECT_EQ(common::shortened_name("Rene\u0301e Schmidt-Lang", 5), "Rene\u0301…");
    EXPECT_EQ(common::shortened_name("Jo \U0001F468\u200D\U0001F469\u200D\U0001F467 Brandt", 5),
              "Jo \U0001F468\u200D\U0001F469\u200D\U0001F467…");
    EXPECT_EQ(common::cut_name("Rene\u0301e Schmidt-Lang", 5).rest, "e Schmidt-Lang");

    const PlaceSeries series{2, {{1, 1}, {2, 2}}, 4, 20};
    const std::string svg =
        common::place_chart_svg(lay_out_places(series), {"a", "b"}, {"Annemarie Ober…", "Ute"}, "T",
                                "D", {"t-a", "t-u"}, {"Annemarie Oberländer", ""});
    EXPECT_NE(svg.find("<g class=\"c0 d0 l-t-a\"><title>Annemarie Oberländer</title><polyline"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<g class=\"c1 d0 l-t-u\"><polyline"), std::string::npos);
}

}  // namespace
