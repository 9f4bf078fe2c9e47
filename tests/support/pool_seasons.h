#pragma once

#include <string>

#include "scorertip/data.h"
#include "support/working_directory.h"
#include "tabletip/data.h"

namespace testing_support {

// Two digits, as the generated names number their entries.
inline std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A scorer season of any counts: clubs V01, V02, ...; scorers "Spieler 01", ... of clubs V01,
// V02, ... in turn; tippers "Tipper 01" (T01), ..., tipper t ranking scorers t to t + 19, wrapping
// round after the last scorer.
inline std::string scorer_pool(int tippers, int scorers, int clubs) {
    std::string text = "vereine = [";
    for (int c = 1; c <= clubs; ++c) {
        text += "\"V" + two_digits(c) + "\", ";
    }
    text += "]\n";
    for (int s = 1; s <= scorers; ++s) {
        text += "[[torschuetzen]]\nname = \"Spieler " + two_digits(s) + "\"\nverein = \"V" +
                two_digits((s - 1) % clubs + 1) + "\"\n";
    }
    for (int t = 1; t <= tippers; ++t) {
        text += "[[tipper]]\nname = \"Tipper " + two_digits(t) + "\"\nkurz = \"T" + two_digits(t) +
                "\"\ntips = [";
        for (int r = 1; r <= 20; ++r) {
            text += "\"Spieler " + two_digits((t + r - 2) % scorers + 1) + "\", ";
        }
        text += "]\n";
    }
    return text;
}

// A table season of any counts: clubs "Verein 01", ...; tippers "Tipper 01" (T01), ..., tipper t
// predicting club t on place 1, then the clubs after it in turn, wrapping round.
inline std::string table_pool(int tippers, int clubs) {
    std::string text = "vereine = [";
    for (int k = 1; k <= clubs; ++k) {
        text += "\"Verein " + two_digits(k) + "\", ";
    }
    text += "]\n";
    for (int t = 1; t <= tippers; ++t) {
        text += "[[tipper]]\nname = \"Tipper " + two_digits(t) + "\"\nkurz = \"T" + two_digits(t) +
                "\"\ntabelle = [";
        for (int p = 1; p <= clubs; ++p) {
            text += "\"Verein " + two_digits((t + p - 2) % clubs + 1) + "\", ";
        }
        text += "]\n";
    }
    return text;
}

// A season read from its file and built into the tables for one test; the built-in season
// again afterwards.
template <void (*read)(), void (*build)()>
class SeasonInUse {
public:
    SeasonInUse(const std::string& file_name, const std::string& text) {
        WorkingDirectory directory;
        WorkingDirectory::write(file_name, text);
        read();
        build();
    }
    // A failure to bring the built-in season back ends the test run, as it should.
    ~SeasonInUse() {  // NOLINT(bugprone-exception-escape)
        WorkingDirectory empty;
        read();
        build();
    }
    SeasonInUse(const SeasonInUse&) = delete;
    SeasonInUse& operator=(const SeasonInUse&) = delete;
};

using ScorerSeasonInUse = SeasonInUse<scorertip::read_season_file, scorertip::build_season_data>;
using TableSeasonInUse = SeasonInUse<tabletip::read_season_file, tabletip::build_season_data>;

}  // namespace testing_support
