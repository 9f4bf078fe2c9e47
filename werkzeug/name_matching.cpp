/*
 * Finds the candidate whose league names fit a pool's name best, and tells whether another fits as
 * well. match_club and match_player both run best_of, which scores each candidate with club_score
 * or player_score and keeps the best and the runner-up. Both scorers split the names with words_of
 * and compare them twice, with the umlauts as plain letters and spelt out, and the better result
 * counts. A score of 0 means no fit; scores are only compared within one call.
 */
#include "werkzeug/name_matching.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace werkzeug {

namespace {

// The Latin letters with accents that names carry, as plain letters.
struct Letter {
    char32_t code_point;
    const char* plain;
    // Differs from plain for the umlauts alone; ß is ss in both.
    const char* spelt_out;
};
// The size must equal the number of entries: a larger one would add entries with null strings.
constexpr std::array<Letter, 44> letters{{
    {U'ä', "a", "ae"}, {U'ö', "o", "oe"},  {U'ü', "u", "ue"}, {U'Ä', "a", "ae"}, {U'Ö', "o", "oe"},
    {U'Ü', "u", "ue"}, {U'ß', "ss", "ss"}, {U'á', "a", "a"},  {U'à', "a", "a"},  {U'â', "a", "a"},
    {U'ã', "a", "a"},  {U'å', "a", "a"},   {U'ç', "c", "c"},  {U'č', "c", "c"},  {U'ć', "c", "c"},
    {U'é', "e", "e"},  {U'è', "e", "e"},   {U'ê', "e", "e"},  {U'ë', "e", "e"},  {U'í', "i", "i"},
    {U'ì', "i", "i"},  {U'î', "i", "i"},   {U'ï', "i", "i"},  {U'ñ', "n", "n"},  {U'ó', "o", "o"},
    {U'ò', "o", "o"},  {U'ô', "o", "o"},   {U'õ', "o", "o"},  {U'ø', "o", "o"},  {U'ú', "u", "u"},
    {U'ù', "u", "u"},  {U'û', "u", "u"},   {U'ý', "y", "y"},  {U'š', "s", "s"},  {U'ś', "s", "s"},
    {U'ž', "z", "z"},  {U'ź', "z", "z"},   {U'ł', "l", "l"},  {U'ń', "n", "n"},  {U'ř', "r", "r"},
    {U'ğ', "g", "g"},  {U'ı', "i", "i"},   {U'ş', "s", "s"},  {U'É', "e", "e"},
}};

// Words a club's name carries in front of or after its place, shared by many clubs.
constexpr std::array<std::string_view, 24> club_words{
    "fc",  "sv",  "vfb", "vfl", "tsg", "sc",  "tsv", "sg", "spvgg", "fsv", "rb", "bv",
    "tus", "ssv", "bsc", "fk",  "ac",  "afc", "cf",  "1",  "ev",    "e",   "v",  "ii"};

bool club_word(std::string_view word) {
    return std::ranges::find(club_words, word) != club_words.end();
}

// The next code point of text from i on, i moved behind it; U+FFFD for a broken sequence.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80    ? 1
                               : byte >= 0xF0 ? 4
                               : byte >= 0xE0 ? 3
                               : byte >= 0xC0 ? 2
                                              : 0;
    // A stray continuation byte or a sequence cut off by the end of the text costs one byte, so
    // that the caller's loop always moves on.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // "ä" is C3 A4: 0xC3 gives 3, and 3 << 6 | 0x24 is 0xE4.
    char32_t c = length == 1 ? byte : byte & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    i += length;
    return c;
}

std::vector<std::string> significant(const std::vector<std::string>& words) {
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        if (!club_word(word)) {
            kept.push_back(word);
        }
    }
    return kept;
}

// A code ("FCB", "B04") read as the starts of the name's words: each letter either goes on
// within the word of the letter before or begins a later word. How well it fits: 3 when it
// passes over no word but the shared prefixes, 2 when it passes over others, 1 when it reads
// prefixes alone ("SC"), 0 when it does not fit.
int code_fit(std::string_view code, const std::vector<std::string>& words) {
    std::size_t word = 0;
    std::size_t at = 0;  // the next letter within words[word]
    bool started = false;
    bool passed_over = false;
    bool significant_read = false;
    for (const char c : code) {
        // Staying within the word comes first, a later word second, and no choice is taken back.
        // "fcs" reads "fc seestadt" as f, c within the first word and s at the second: 3. With "fc
        // union seestadt" it passes over "union": 2.
        if (started && at < words[word].size() && words[word][at] == c) {
            ++at;
            continue;
        }
        std::size_t next = started ? word + 1 : 0;
        while (next < words.size() && words[next].front() != c) {
            // Only words between two that are read count as passed over; those before the first
            // letter's word or after the last one's do not lower the fit.
            passed_over = passed_over || (started && !club_word(words[next]));
            ++next;
        }
        if (next == words.size()) {
            return 0;
        }
        word = next;
        at = 1;
        started = true;
        significant_read = significant_read || !club_word(words[word]);
    }
    if (!started) {
        return 0;
    }
    return !significant_read ? 1 : passed_over ? 2 : 3;
}

// Lower case makes a short name a name, not a code: "FCB" is a code, "Ulm" is compared by words.
bool is_code(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) {
        return false;
    }
    return std::ranges::all_of(
        name, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; });
}

int club_score(std::string_view name, const std::string& league_name) {
    int best = 0;
    // Both sides are spelt the same way in each pass: "München" and "Muenchen" differ as munchen
    // and muenchen, but agree in the second pass.
    for (const bool spelt_out : {false, true}) {
        const std::vector<std::string> league_words = words_of(league_name, spelt_out);
        if (league_words.empty()) {
            continue;
        }
        const std::vector<std::string> ours = words_of(name, spelt_out);
        // A code is compared with all the words, prefixes included, since its letters may stand
        // for them, as the FC in "FCB".
        if (is_code(name)) {
            std::string code;
            for (const std::string& word : ours) {
                code += word;
            }
            // The whole code as the name's first letters is a good sign; the short name being
            // the code is the best one.
            if (ours.size() == 1 && league_words.size() == 1 && league_words[0] == code) {
                best = std::max(best, 4);
            } else {
                best = std::max(best, code_fit(code, league_words));
            }
            continue;
        }
        // Names of prefixes alone, such as "FC", have nothing left here and score 0; otherwise an
        // empty list would count as contained in every name.
        const std::vector<std::string> a = significant(ours);
        const std::vector<std::string> b = significant(league_words);
        if (a.empty() || b.empty()) {
            continue;
        }
        const auto in = [](const std::vector<std::string>& words, const std::string& word) {
            return std::ranges::find(words, word) != words.end();
        };
        // Order and repetition of words do not matter. "Bayern" against "FC Bayern München" is
        // contained one way only and scores 3; "1. FC Seestadt" against "Seestadt" agrees both
        // ways and scores 4.
        const bool a_in_b = std::ranges::all_of(a, [&](const std::string& w) { return in(b, w); });
        const bool b_in_a = std::ranges::all_of(b, [&](const std::string& w) { return in(a, w); });
        if (a_in_b && b_in_a) {
            best = std::max(best, 4);
        } else if (a_in_b || b_in_a) {
            best = std::max(best, 3);
        }
    }
    return best;
}

// A player's name: the last words must agree; a first name, written out or as an initial,
// must not contradict.
int player_score(std::string_view name, const std::string& league_name) {
    int best = 0;
    for (const bool spelt_out : {false, true}) {
        const std::vector<std::string> a = words_of(name, spelt_out);
        const std::vector<std::string> b = words_of(league_name, spelt_out);
        if (a.empty() || b.empty()) {
            continue;
        }
        const std::vector<std::string>& shorter = a.size() <= b.size() ? a : b;
        const std::vector<std::string>& longer = a.size() <= b.size() ? b : a;
        // A last word of one letter is taken for an initial and identifies nobody.
        if (shorter.back() != longer.back() || shorter.back().size() < 2) {
            continue;
        }
        // 2 for the last word, 1 for each fitting word before it, 1 for equally many words.
        // Against "Harry Kane", "Kane" scores 2 and "H. Kane" 2 + 1 + 1 = 4, while "J. Kane"
        // contradicts and scores 0.
        int score = 2;
        bool contradicted = false;
        // Only the shorter name's words are tested, so a middle name that one side leaves out is
        // no contradiction.
        for (std::size_t i = 0; i + 1 < shorter.size(); ++i) {
            const std::string& word = shorter[i];
            const bool fits = std::ranges::any_of(longer, [&](const std::string& other) {
                return other == word || (word.size() == 1 && other.front() == word.front()) ||
                       (other.size() == 1 && word.front() == other.front());
            });
            contradicted = contradicted || !fits;
            score += fits ? 1 : 0;
        }
        if (!contradicted) {
            best = std::max(best, score + (a.size() == b.size() ? 1 : 0));
        }
    }
    return best;
}

template <typename Score>
Proposal best_of(std::string_view name, const std::vector<Candidate>& candidates, Score score) {
    Proposal proposal;
    int best = 0;
    int runner_up = 0;
    for (const Candidate& candidate : candidates) {
        int candidate_score = 0;
        // A candidate counts with its best name, so its own spellings do not compete with each
        // other.
        for (const std::string& league_name : candidate.names) {
            candidate_score = std::max(candidate_score, score(name, league_name));
        }
        // On a tie the earlier candidate stays the proposal and the later one becomes the
        // runner-up: scores 2, 4, 4 propose the second candidate, not sure. An entry repeating the
        // proposal's id is no rival.
        if (candidate_score > best) {
            runner_up = best;
            best = candidate_score;
            proposal.id = candidate.id;
        } else if (candidate_score > runner_up && candidate.id != proposal.id) {
            runner_up = candidate_score;
        }
    }
    proposal.sure = best > 0 && runner_up < best;
    return proposal;
}

}  // namespace

std::vector<std::string> words_of(std::string_view name, bool spelt_out) {
    // The last word is the one being filled; it may be empty until the loop ends.
    std::vector<std::string> words(1);
    std::size_t i = 0;
    while (i < name.size()) {
        const char32_t c = next_code_point(name, i);
        std::string plain;
        if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
            plain = static_cast<char>(c);
        } else if (c >= U'A' && c <= U'Z') {
            plain = static_cast<char>(c - U'A' + U'a');
        } else if (const auto* letter = std::ranges::find_if(
                       letters, [c](const Letter& l) { return l.code_point == c; });
                   letter != letters.end()) {
            plain = spelt_out ? letter->spelt_out : letter->plain;
        }
        // Whatever is neither a letter known here nor a digit ends the word, and a run of such
        // characters ends it once: "1. FC Seestadt" becomes 1, fc, seestadt.
        if (plain.empty()) {
            if (!words.back().empty()) {
                words.emplace_back();
            }
        } else {
            words.back() += plain;
        }
    }
    // No empty word may be returned: code_fit and player_score call front() on the words
    // unchecked. An empty name gives an empty list.
    if (words.back().empty()) {
        words.pop_back();
    }
    return words;
}

Proposal match_club(std::string_view name, const std::vector<Candidate>& teams) {
    return best_of(name, teams, club_score);
}

Proposal match_player(std::string_view name, const std::vector<Candidate>& players) {
    return best_of(name, players, player_score);
}

}  // namespace werkzeug
