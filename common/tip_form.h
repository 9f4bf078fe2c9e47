#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "runtime/one_based.h"
#include "text/cp437.h"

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
    // Until when tips are taken (seconds since 1970) and as the season file writes it; the
    // time the form is written, to say whether the deadline has passed.
    std::optional<std::int64_t> deadline;
    std::string deadline_text;
    std::int64_t written = 0;
    // The tippers expected whose tips are not in yet, while tips are taken.
    std::vector<std::string> missing;
};

// The form of a pool without its choices: its names, its files, what it takes of the season's
// keys (the season's name, where the tips go, the deadline), and the tippers already in the
// season (their short names without the padding). Keys is the season's keys as one value
// (season::SeasonKeys).
template <std::size_t N, typename Keys, typename Tipper, typename NameOf>
TipForm tip_form_of(const PhonePool& pool, bool scorer_pool, const Keys& keys,
                    const platform::OneBased<Tipper, N>& tippers, NameOf name_of) {
    TipForm form;
    form.scorer_pool = scorer_pool;
    form.pool_name = std::string(pool.name);
    form.season_name = keys.name;
    form.address = keys.tip_form_address;
    form.deadline = keys.deadline;
    form.deadline_text = keys.deadline_text;
    form.file = tip_form_file(pool);
    form.phone_page = std::string(pool.page_file);
    for (std::size_t t = 1; t <= tippers.size(); ++t) {
        std::string code = platform::cp437_to_utf8(tippers[t].short_name);
        code.erase(code.find_last_not_of(' ') + 1);
        form.tippers.push_back({name_of(t), code});
    }
    return form;
}

// The page, UTF-8.
std::string tip_form_page(const TipForm& form);
// Writes it into D/HTML/ under form.file, replacing the old one whole.
void write_tip_form(const TipForm& form);

}  // namespace common
