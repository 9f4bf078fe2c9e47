#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which of the league's clubs or players a name of the pool means. Names are compared without
// case and accents; a club's prefixes ("FC", "1.", "VfB") and a player's initials are what
// names differ in most, so they count for little.
namespace werkzeug {

struct Candidate {
    long long id = 0;
    std::vector<std::string> names;  // UTF-8, each a way the league writes it
};

struct Proposal {
    long long id = 0;   // the best candidate, 0 when none fits
    bool sure = false;  // no other candidate fits as well
};

// A club of the pool, by its code ("FCB") or its name ("Bayern", "1. FC Seestadt").
Proposal match_club(std::string_view name, const std::vector<Candidate>& teams);
// A scorer of the pool ("Kane", "H. Kane", "Harry Kane"), among his club's players.
Proposal match_player(std::string_view name, const std::vector<Candidate>& players);

// A name in lower case ASCII words, accents taken off (ä as a, ß as ss); with spelt_out, the
// umlauts as ae, oe, ue, as the codes and some sites write them.
std::vector<std::string> words_of(std::string_view name, bool spelt_out = false);

}  // namespace werkzeug
