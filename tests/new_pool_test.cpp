/*
 * Checks how a mistyped word is matched to a known name. letters_apart counts the typing slips
 * between two words without regard to case, and meant uses closeness to pick a name from a list,
 * or gives none when the word is too far from them all or is a path.
 */
#include "werkzeug/new_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace {

// A match comes back as spelt here, not as typed: "Tipps" gives "tipps".
constexpr std::array<std::string_view, 8> names = {
    "VINDEL01",   "marost01", "veroeffentlichen", "verlauf",
    "tippschein", "tipps",    "neue-saison",      "einstellungen"};

TEST(NewPool, LettersApartCountsEachTypoOnce) {
    struct Case {
        std::string_view a, b;
        std::size_t apart;
        const char* what;
    };
    // In "maorst1" the swapped o and r count as one and the missing 0 as another, which makes 2.
    const Case cases[] = {
        {"tipschein", "tippschein", 1, "a letter left out"},
        {"tippscheinn", "tippschein", 1, "a letter put in"},
        {"tippschien", "tippschein", 1, "two neighbours swapped"},
        {"VINDEL1", "VINDEL01", 1, "a digit left out"},
        {"vindelo1", "VINDEL01", 1, "any case, a letter changed"},
        {"maorst1", "marost01", 2, "a swap and a digit"},
        {"verlauf", "verlauf", 0, "the same"},
        {"", "tipps", 5, "nothing"},
        {"neuer-ordner", "neue-saison", 7, "another word"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(werkzeug::letters_apart(c.a, c.b), c.apart) << c.what;
        // The count must not depend on which word is the typed one.
        EXPECT_EQ(werkzeug::letters_apart(c.b, c.a), c.apart) << c.what << ", turned round";
    }
}

TEST(NewPool, AWordCloseToACommandWasMeantAsIt) {
    struct Case {
        std::string_view word;
        std::optional<std::string_view> meant;
    };
    // Two letters apart is still close enough: "tip" lacks the p and s of "tipps".
    const Case cases[] = {
        {"tipschein", "tippschein"},
        {"VINDEL1", "VINDEL01"},
        {"Tipps", "tipps"},
        {"tip", "tipps"},
        {"neuesaison", "neue-saison"},
        {"veroefentlichen", "veroeffentlichen"},
        {"verlaf", "verlauf"},
        // Three letters apart is a name of its own.
        {"tippscheine23", std::nullopt},
        {"verlauf-alt", std::nullopt},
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
