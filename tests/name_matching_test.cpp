#include "werkzeug/name_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using werkzeug::Candidate;

const std::vector<Candidate> teams{
    {40, {"FC Bayern München", "Bayern"}},      {7, {"Borussia Dortmund", "Dortmund"}},
    {6, {"Bayer 04 Leverkusen", "Leverkusen"}}, {65, {"1. FC Köln", "Köln"}},
    {95, {"FC Augsburg", "Augsburg"}},          {80, {"1. FC Union Berlin", "Union Berlin"}},
};

struct ClubCase {
    const char* name;
    long long id;  // -1: any, as long as it is not sure
    bool sure;
};

TEST(NameMatching, ClubsByNameOrCode) {
    const std::vector<ClubCase> cases{
        {"FCB", 40, true},     // the code as the first letters of the words
        {"Bayern", 40, true},  // one word of the name
        {"FC Bayern München", 40, true},
        {"bayern munchen", 40, true},  // without case and accents
        {"B04", 6, true},
        {"KOE", 65, true},  // the umlaut written out, as codes do
        {"Köln", 65, true},
        {"FCA", 95, true},
        {"Union", 80, true},
        {"FC", -1, false},  // the prefix alone fits many
        {"HSV", 0, false},
        {"FC Seestadt", 0, false},
    };
    for (const ClubCase& c : cases) {
        const werkzeug::Proposal proposal = werkzeug::match_club(c.name, teams);
        if (c.id >= 0) {
            EXPECT_EQ(proposal.id, c.id) << c.name;
        }
        EXPECT_EQ(proposal.sure, c.sure) << c.name;
    }
}

TEST(NameMatching, PlayersByNameAndInitials) {
    const std::vector<Candidate> players{
        {1, {"Harry Kane"}},    {2, {"Thomas Müller"}}, {3, {"Jamal Musiala"}},
        {4, {"Leon Goretzka"}}, {5, {"Kim Min-jae"}},   {6, {"Joshua Kimmich"}},
    };
    const std::vector<ClubCase> cases{
        {"Kane", 1, true},         {"H. Kane", 1, true},   {"Harry Kane", 1, true},
        {"J. Kane", 0, false},  // another first letter is another player
        {"Mueller", 2, true},      {"T. Müller", 2, true}, {"Goretzka", 4, true},
        {"Kimmich", 6, true},      {"Kim", 0, false},  // a last word, not a part of one
        {"Lewandowski", 0, false},
    };
    for (const ClubCase& c : cases) {
        const werkzeug::Proposal proposal = werkzeug::match_player(c.name, players);
        EXPECT_EQ(proposal.id, c.id) << c.name;
        EXPECT_EQ(proposal.sure, c.sure) << c.name;
    }
}

TEST(NameMatching, TwoEqualCandidatesAreUnsure) {
    const std::vector<Candidate> players{{1, {"T. Müller"}}, {2, {"Tim Müller"}}};
    const werkzeug::Proposal proposal = werkzeug::match_player("Müller", players);
    EXPECT_NE(proposal.id, 0);
    EXPECT_FALSE(proposal.sure);
    // The initial decides between two who share the last name.
    const std::vector<Candidate> brothers{{1, {"Lars Bender"}}, {2, {"Sven Bender"}}};
    EXPECT_EQ(werkzeug::match_player("S. Bender", brothers).id, 2);
    EXPECT_TRUE(werkzeug::match_player("S. Bender", brothers).sure);
}

TEST(NameMatching, WordsWithoutCaseAndAccents) {
    EXPECT_EQ(werkzeug::words_of("1. FC Köln"), (std::vector<std::string>{"1", "fc", "koln"}));
    EXPECT_EQ(werkzeug::words_of("Straßer-Öz", true),
              (std::vector<std::string>{"strasser", "oez"}));
    EXPECT_EQ(werkzeug::words_of("  "), std::vector<std::string>{});
}

}  // namespace
