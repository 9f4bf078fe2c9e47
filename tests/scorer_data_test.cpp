/*
 * Checks how a season gets into the global tables of scorers, clubs, tippers and tips.
 * read_season_file settles which season applies, the built-in one or a file in the working
 * directory, and build_season_data then fills the tables from it, so a new file shows only after
 * both calls in that order. The tables count from 1 and the expected arrays here from 0, hence the
 * s - 1 and the like in the comparisons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "support/working_directory.h"
#include "text/cp437.h"
#include "toolkit/screen.h"

namespace {

using namespace scorertip;

// The built-in season as the tables held it when it was still written in C++: names as
// UTF-8, clubs and tips as numbers.
const std::array<const char*, 45> built_in_scorers = {
    "Rößler",      "Brandtner",  "Kaltenbrunner", "Wiesinger",  "Dörfler", "Ostrowski",
    "Lindqvist",   "Pfeiffer",   "Nkemelu",       "Großmann",   "Aydin",   "Reichardt",
    "Mbaye",       "Seeger",     "Kübler",        "Vogelsang",  "Hadzic",  "Thielemann",
    "Ouattara",    "Jäckel",     "Sörensen",      "Rombach",    "Eberle",  "Coric",
    "Schollmeier", "Mahlberg",   "Ferreira",      "Weißenfels", "Baumann", "Fuchs",
    "Okafor",      "van Deelen", "Schäfer",       "Pawlak",     "Kreuzer", "Böhm",
    "Lüdecke",     "Harnisch",   "Oberländer",    "Zimmermann", "Dietzel", "Brandl",
    "Yilmaz",      "Straßer",    "Ackermann"};
// In the order of the names above, counted from 1: the first scorer's 1 stands for "FCB".
const std::array<int, 45> built_in_scorer_clubs = {
    1,  1,  1,  2,  2,  2,  3,  3,  4,  4,  4,  5,  5,  5,  6,  6,  6,  7,  7, 8, 8, 9, 9,
    10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 1, 2, 6, 3};
// Codes are three characters wide, a shorter one being filled up with a blank.
const std::array<const char*, 18> built_in_club_codes = {"FCB", "BVB", "B04", "RBL", "SGE", "VFB",
                                                         "BMG", "WOB", "SCF", "TSG", "M05", "FCA",
                                                         "SVW", "KOE", "BOC", "FCU", "HSV", "SC "};
// Full name and short name; the short name is padded to three characters like the club codes.
const std::array<std::array<const char*, 2>, 11> built_in_tippers = {{
    {"Heinz Kowalski", "HK "},
    {"Renate Brügger", "RB "},
    {"Uwe Stahlmann", "Uwe"},
    {"Gisela Thöne", "GT "},
    {"Klaus-Dieter Raab", "KDR"},
    {"Jürgen Pohl", "JP "},
    {"Monika Weiß", "MW "},
    {"Stefan Lorenz", "Ste"},
    {"Bernd Groß", "BG "},
    {"Achim Wendt", "AW "},
    {"Petra Sauerland", "PS "},
}};
// One row per tipper, first place first, holding scorer numbers: Heinz Kowalski's list opens with
// 2, which is Brandtner.
const std::array<std::array<int, ranks>, 11> built_in_tip_lists = {{
    {2, 9, 7, 27, 1, 11, 4, 5, 15, 21, 20, 3, 19, 38, 12, 8, 18, 30, 33, 14},
    {1, 24, 7, 2, 6, 13, 9, 34, 12, 22, 5, 4, 11, 15, 17, 3, 18, 10, 16, 30},
    {7, 9, 5, 2, 31, 10, 1, 18, 4, 23, 3, 17, 35, 13, 30, 6, 16, 12, 44, 33},
    {18, 7, 20, 4, 9, 13, 15, 1, 5, 22, 11, 2, 26, 30, 38, 32, 8, 16, 33, 25},
    {20, 1, 7, 4, 13, 15, 18, 5, 8, 9, 16, 17, 41, 14, 3, 6, 2, 11, 32, 39},
    {21, 1, 9, 32, 28, 4, 16, 13, 11, 34, 2, 33, 23, 18, 7, 5, 8, 19, 38, 30},
    {15, 11, 2, 9, 34, 7, 20, 6, 16, 28, 31, 4, 40, 21, 43, 1, 24, 25, 36, 14},
    {1, 9, 12, 15, 6, 7, 11, 16, 13, 29, 40, 23, 18, 4, 45, 25, 8, 35, 21, 24},
    {26, 11, 4, 19, 2, 1, 36, 6, 43, 21, 15, 8, 24, 9, 40, 38, 7, 18, 22, 41},
    {1, 9, 8, 4, 42, 15, 2, 23, 13, 34, 24, 32, 10, 16, 12, 5, 11, 7, 45, 19},
    {18, 9, 4, 32, 2, 7, 34, 15, 10, 1, 3, 33, 24, 17, 13, 37, 21, 43, 12, 20},
}};

// The tables hold code page 437, so names written here as UTF-8 are converted before they are
// compared.
std::string cp437(const char* utf8) { return platform::utf8_to_cp437(utf8); }

TEST(SeasonData, TheBuiltInSeasonFillsTheTablesAsBeforeAndLeavesTheGoals) {
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        // A different value for each scorer, so that goals cleared or moved by the build would be
        // noticed.
        scorers[s].goals = static_cast<std::uint8_t>(s);
    }
    // Cleared first, so that the check after the build proves that the build sets it.
    toolkit::keep_value = false;
    build_season_data();
    EXPECT_TRUE(toolkit::keep_value);
    for (std::size_t s = 1; s <= scorer_count; ++s) {
        EXPECT_EQ(scorers[s].name, cp437(built_in_scorers[s - 1])) << s;
        EXPECT_EQ(scorers[s].club, built_in_scorer_clubs[s - 1]) << s;
        EXPECT_EQ(scorers[s].goals, s);
    }
    for (std::size_t c = 1; c <= club_count; ++c) {
        EXPECT_EQ(clubs[c].code, built_in_club_codes[c - 1]);
    }
    for (std::size_t t = 1; t <= tipper_count; ++t) {
        EXPECT_EQ(tippers[t].name, cp437(built_in_tippers[t - 1][0]));
        EXPECT_EQ(tippers[t].short_name, built_in_tippers[t - 1][1]);
        for (std::size_t r = 1; r <= ranks; ++r) {
            EXPECT_EQ(tip_lists[t][r], built_in_tip_lists[t - 1][r - 1]) << t << "/" << r;
        }
    }
}

// The built-in season file with a few names and tips changed.
std::string edited_season(const std::string& from, const std::string& to) {
    // Replaces every occurrence, so a name changes wherever the file repeats it. The search goes
    // on behind the inserted text, which therefore may contain the text sought. If nothing
    // matches, the season comes back unchanged.
    std::string text(built_in_season);
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class SeasonFile : public ::testing::Test {
protected:
    // The next tests build from the built-in season again.
    void TearDown() override {
        // The directory of the test body is already gone when this runs. In an empty one
        // read_season_file finds no file and returns to the built-in season; without this, the
        // edited names would stay in the global tables for later tests.
        testing_support::WorkingDirectory empty;
        read_season_file();
        build_season_data();
    }
};

TEST_F(SeasonFile, TheFileInTheWorkingDirectoryTakesThePlaceOfTheBuiltInSeason) {
    testing_support::WorkingDirectory directory;
    testing_support::WorkingDirectory::write(files.season,
                                             edited_season("\"Brandtner\"", "\"Müller-Öz\""));
    read_season_file();
    build_season_data();
    // 81 and 99 are the code page 437 bytes of the two umlauts in the new name.
    EXPECT_EQ(scorers[2].name, "M\x81ller-\x99z");
    // The first tip still leads to scorer 2, although his name has changed.
    EXPECT_EQ(tip_lists[1][1], 2);
    EXPECT_EQ(scorers[3].name, "Kaltenbrunner");
}

TEST_F(SeasonFile, AFaultyFileIsARunTimeErrorAfterItsProblemsAndChangesNoTable) {
    testing_support::WorkingDirectory directory;
    const std::string text = edited_season("kurz = \"HK\"", "kurz = \"H\"");
    testing_support::WorkingDirectory::write(files.season, text);
    // The expected line number is the count of line breaks before the faulty entry plus one, so it
    // stays right when lines are added to the season above it.
    const auto line = std::count(text.begin(), text.begin() + text.find("kurz = \"H\""), '\n') + 1;
    build_season_data();
    testing::internal::CaptureStderr();
    try {
        read_season_file();
        // ADD_FAILURE does not leave the test, so the capture of stderr is still ended below.
        ADD_FAILURE() << "no run-time error";
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.report(), "Laufzeitfehler 106: Saisondatei fehlerhaft (VINDEL01.toml)");
        EXPECT_EQ(error.number(), 106);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VINDEL01.toml:" + std::to_string(line) +
                  ": Kürzel \"H\" muss aus 2 oder 3 Buchstaben oder Ziffern bestehen\n");
    // The failed read has left the earlier season in force, so building again gives the padded "HK
    // " and not the faulty "H".
    build_season_data();
    EXPECT_EQ(tippers[1].short_name, "HK ");
}

}  // namespace
