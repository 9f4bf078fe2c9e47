#pragma once

#include <string>
#include <vector>

// The tip form: one self-contained page (inline style sheet, a small inline script) from which
// a tipper on his phone makes his [[tipper]] block of season-file text and sends it to the
// organiser. Written from the season beside the other pages of D/HTML/.
namespace common {

struct TipForm {
    struct Choice {
        std::string name;  // UTF-8, as the season file writes it
        std::string club;  // a scorer's club code; "" for a club
    };
    struct Taken {
        std::string name;
        std::string short_name;  // as written, without the padding
    };
    bool scorer_pool = true;         // 20 scorers in rank order; else every club in a table
    std::string pool_name;           // "Torschützentip", "Tabellentip"
    std::string season_name;         // "" when the season file gives none
    std::string address;             // tippschein_an, "" when none
    std::string file;                // "tortip-tippschein.html"
    std::string phone_page;          // the pool's phone page, linked back to
    std::vector<std::string> clubs;  // in the season file's order
    std::vector<Choice> choices;     // the scorers (with their clubs) or the clubs
    std::vector<Taken> tippers;      // already in the season
};

// The page, UTF-8.
std::string tip_form_page(const TipForm& form);
// Writes it into D/HTML/ under form.file, replacing the old one whole.
void write_tip_form(const TipForm& form);

}  // namespace common
