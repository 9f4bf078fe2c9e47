/*
 * Checks that building the season fills the global club, tipper and prediction tables with the
 * values listed here, and that a season file in the working directory takes their place. The first
 * test builds without reading a file and compares the tables entry by entry with the UTF-8 lists,
 * converting names to code page 437. The second reads an edited copy of the season text before it
 * builds, then repeats both calls in an empty directory.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/working_directory.h"
#include "tabletip/data.h"
#include "text/cp437.h"
#include "toolkit/screen.h"

namespace {

using namespace tabletip;

// The built-in season as the tables held it when it was still written in C++: names as UTF-8
// and padded as the tables hold them, predicted places by club.
const std::array<const char*, 18> built_in_clubs = {
    "FC Lindenau         ", "SV Mühlheide        ", "Eintracht Kärnberg  ", "TuS Oberwald        ",
    "VfB Rotenfels       ", "1. FC Seestadt      ", "Borussia Hagenau    ", "SC Grünwiesen       ",
    "Fortuna Altmark     ", "VfL Steinbrück      ", "Union Heidefeld     ", "SpVgg Bärenthal     ",
    "Arminia Nordhafen   ", "Rot-Weiß Talheim    ", "FSV Weidenbrunn     ", "Alemannia Wasserau  ",
    "Germania Flußdorf   ", "SG Öhringsfeld      "};
const std::array<std::array<const char*, 2>, 13> built_in_tippers = {{
    {"Heinz Albrecht      ", "HA "},
    {"Ute Brinkmann       ", "UB "},
    {"Klaus Dörfler       ", "KD "},
    {"Jürgen Ehlers       ", "JE "},
    {"Monika Faßbender    ", "MF "},
    {"Rolf Gerlach        ", "RG "},
    {"Sabine Hölzer       ", "SH "},
    {"Kai Imhoff          ", "Kai"},
    {"Petra Jansen        ", "PJ "},
    {"Dieter Krämer       ", "DK "},
    {"Gisela Lorenz       ", "GL "},
    {"Bernd Niemöller     ", "Ben"},
    {"Waltraud Overbeck   ", "WO "},
}};
// One row per tipper, one column per club, and the value is the place he gives that club. Heinz
// Albrecht's row begins 1, 13, 17, 2, so he has club 1 first and club 4 second.
const std::array<std::array<int, 18>, 13> built_in_predicted_places = {{
    {1, 13, 17, 2, 11, 18, 3, 8, 15, 9, 5, 14, 7, 12, 4, 10, 6, 16},
    {5, 2, 6, 10, 1, 14, 16, 4, 9, 18, 11, 8, 15, 13, 12, 7, 3, 17},
    {9, 1, 8, 2, 16, 3, 10, 18, 11, 17, 12, 14, 7, 6, 13, 5, 4, 15},
    {12, 4, 14, 16, 15, 11, 3, 17, 18, 10, 6, 9, 5, 1, 13, 8, 2, 7},
    {13, 1, 9, 2, 4, 14, 18, 15, 16, 17, 3, 11, 10, 8, 6, 7, 5, 12},
    {9, 5, 10, 18, 17, 12, 15, 6, 4, 8, 13, 1, 16, 14, 2, 3, 7, 11},
    {17, 13, 12, 1, 8, 6, 18, 3, 10, 15, 5, 2, 4, 7, 11, 14, 16, 9},
    {2, 3, 17, 5, 10, 8, 11, 18, 15, 1, 12, 16, 4, 14, 9, 6, 13, 7},
    {14, 13, 1, 16, 12, 6, 18, 8, 4, 3, 9, 2, 10, 11, 15, 7, 5, 17},
    {11, 16, 14, 8, 7, 13, 10, 5, 2, 17, 6, 12, 15, 3, 9, 18, 1, 4},
    {10, 16, 1, 2, 13, 9, 12, 17, 4, 11, 14, 5, 6, 8, 3, 15, 18, 7},
    {5, 16, 14, 4, 9, 18, 12, 15, 2, 1, 11, 8, 6, 3, 17, 7, 13, 10},
    {4, 10, 8, 12, 2, 3, 5, 11, 17, 14, 6, 18, 1, 13, 9, 16, 15, 7},
}};

std::string cp437(const char* utf8) { return platform::utf8_to_cp437(utf8); }

TEST(TableSeasonData, TheBuiltInSeasonFillsTheTablesAsBeforeAndResetsTheToolkit) {
    // Colour and flag are set to values the build must overwrite; otherwise the checks on slot 4
    // and keep_value could pass without any reset.
    toolkit::define_colour(toolkit::slot::emphasis, 3, 3);
    toolkit::keep_value = false;
    build_season_data();

    EXPECT_EQ(toolkit::colour_slots[4].foreground, 15);
    EXPECT_EQ(toolkit::colour_slots[4].background, 0);
    EXPECT_TRUE(toolkit::keep_value);
    for (std::size_t k = 1; k <= club_count; ++k) {
        // The tables count from 1 and the lists here from 0, hence the k - 1.
        EXPECT_EQ(clubs[k].name, cp437(built_in_clubs[k - 1]));
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        EXPECT_EQ(tippers[t].name, cp437(built_in_tippers[t - 1][0]));
        EXPECT_EQ(tippers[t].short_name, built_in_tippers[t - 1][1]);
        for (std::size_t k = 1; k <= club_count; ++k) {
            EXPECT_EQ(predicted_places[t][k], built_in_predicted_places[t - 1][k - 1])
                << t << "/" << k;
        }
    }
}

TEST(TableSeasonFile, TheFileInTheWorkingDirectoryTakesThePlaceOfTheBuiltInSeason) {
    {
        testing_support::WorkingDirectory directory;
        // Both edits search the built-in text for exact layout, four-space indent included. If
        // that text changes, find returns npos and replace throws std::out_of_range, so the test
        // fails loudly.
        std::string text(built_in_season);
        // Heinz Albrecht's table with its first two places swapped.
        text.replace(text.find("    \"FC Lindenau\",\n    \"TuS Oberwald\","), 38,
                     "    \"TuS Oberwald\",\n    \"FC Lindenau\",");
        text.replace(text.find("\"Heinz Albrecht\""), 16, "\"Heinz Älbrecht\"");
        testing_support::WorkingDirectory::write(files.season, text);
        read_season_file();
        build_season_data();
        EXPECT_EQ(tippers[1].name,
                  "Heinz \x8E"
                  "lbrecht      ");
        // Clubs 1 and 4 have traded places 1 and 2 for this tipper, while the next line shows that
        // tipper 2 keeps his 5 for club 1.
        EXPECT_EQ(predicted_places[1][1], 2);
        EXPECT_EQ(predicted_places[1][4], 1);
        EXPECT_EQ(predicted_places[2][1], 5);
    }
    // The block above has closed by now, so its directory and season file are gone. Reading where
    // there is no file must bring the built-in season back, which also leaves the global tables
    // clean for later tests.
    testing_support::WorkingDirectory empty;
    read_season_file();
    build_season_data();
    EXPECT_EQ(predicted_places[1][1], 1);
}

}  // namespace
