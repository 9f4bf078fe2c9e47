#include "werkzeug/new_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 8> names = {
    "VINDEL01",   "marost01", "veroeffentlichen", "verlauf",
    "tippschein", "tipps",    "neue-saison",      "einstellungen"};

TEST(NewPool, LettersApartCountsEachTypoOnce) {
    struct Case {
        std::string_view a, b;
        std::size_t apart;
    };
    const Case cases[] = {
        {"tipschein", "tippschein", 1},                                       // one left out
        {"tippscheinn", "tippschein", 1},   {"tippschien", "tippschein", 1},  // two neighbours
                                                                              // swapped
        {"VINDEL1", "VINDEL01", 1},         {"vindelo1", "VINDEL01", 1},      // any case
        {"maorst1", "marost01", 2},         {"verlauf", "verlauf", 0},       {"", "tipps", 5},
        {"neuer-ordner", "neue-saison", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(werkzeug::letters_apart(c.a, c.b), c.apart) << c.a << " / " << c.b;
        EXPECT_EQ(werkzeug::letters_apart(c.b, c.a), c.apart) << c.b << " / " << c.a;
    }
}

TEST(NewPool, AWordCloseToACommandWasMeantAsIt) {
    struct Case {
        std::string_view word;
        std::optional<std::string_view> meant;
    };
    const Case cases[] = {
        {"tipschein", "tippschein"},
        {"VINDEL1", "VINDEL01"},
        {"Tipps", "tipps"},
        {"tip", "tipps"},
        {"neuesaison", "neue-saison"},
        {"veroefentlichen", "veroeffentlichen"},
        {"verlaf", "verlauf"},
        // The closest wins: "tipp" is one from tipps, more from tippschein.
        {"tipp", "tipps"},
        {"neuer-ordner", std::nullopt},
        {"saison-2027", std::nullopt},
        {"pool", std::nullopt},
        // A path is meant as a path.
        {"./tipschein", std::nullopt},
        {"/home/otto/tipps", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(werkzeug::meant(c.word, names), c.meant) << c.word;
    }
}

}  // namespace
