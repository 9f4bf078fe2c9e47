/*
 * Turns a JSON answer of the league service into records, and faults into BadAnswer messages.
 * Answer parses the text and keeps the parser; Entry views one object in it and looks fields up by
 * key; read_list numbers the entries from 1 and hands each to a reader such as read_match. The
 * records copy their texts and so outlive the parser, while an Entry needs its Answer alive. One
 * fault refuses the whole answer. kind_of judges by the first entry alone, which lets a caller
 * choose the reader.
 */
#include "werkzeug/league_answers.h"

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

namespace werkzeug::league {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only key is lowered here, so lower_key must already be in lower case: "matchID" matches
// "matchid", but nothing matches a lower_key of "matchID".
bool same_key(std::string_view key, std::string_view lower_key) {
    if (key.size() != lower_key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (lower(key[i]) != lower_key[i]) {
            return false;
        }
    }
    return true;
}

// The start of an answer that is no JSON, as the message quotes it.
std::string opening(std::string_view json) {
    // The cut is by bytes and comes before the blanks are dropped, so the quote may be shorter
    // than 40. A character cut in two comes out of shown as U+FFFD for each byte left of it.
    std::string_view start = json.substr(0, 40);
    while (!start.empty() && (start.front() == ' ' || start.front() == '\n' ||
                              start.front() == '\r' || start.front() == '\t')) {
        start.remove_prefix(1);
    }
    const std::size_t line_end = start.find_first_of("\r\n");
    return shown(start.substr(0, line_end));
}

// One parsed answer: the parser holds what the elements point into.
class Answer {
public:
    Answer(std::string_view json, const std::string& source) : source_(source) {
        if (json.size() > largest_answer) {
            fail("größer als " + std::to_string(largest_answer / (std::size_t{1024} * 1024)) +
                 " MiB");
        }
        // allocate also sets the depth limit, which parse then keeps; otherwise simdjson's own,
        // larger default would apply. The added 1 keeps the capacity above zero for an empty
        // answer.
        if (parser_.allocate(json.size() + 1, deepest_answer) != simdjson::SUCCESS) {
            fail("zu groß für den Arbeitsspeicher");
        }
        // simdjson may read a little past the end of its input, so it gets a padded copy. The copy
        // may go when the constructor ends, since the parsed strings lie in the parser.
        const simdjson::padded_string text(json);
        element document;
        if (const auto error = parser_.parse(text).get(document); error != simdjson::SUCCESS) {
            if (error == simdjson::DEPTH_ERROR) {
                fail("JSON tiefer verschachtelt als " + std::to_string(deepest_answer) + " Ebenen");
            }
            if (error == simdjson::UTF8_ERROR) {
                fail("kein gültiges UTF-8");
            }
            fail(std::string("kein JSON (beginnt mit \"") + opening(json) + "\")");
        }
        if (document.get_array().get(list_) != simdjson::SUCCESS) {
            fail("keine Liste, sondern ein einzelner Wert");
        }
    }

    const array& list() const { return list_; }
    const std::string& source() const { return source_; }

    [[noreturn]] void fail(const std::string& why) const {
        throw BadAnswer("Ligadaten " + source_ + ": " + why);
    }

private:
    std::string source_;
    simdjson::dom::parser parser_;
    array list_;
};

// Reads the fields of one entry of a list; every fault names the entry.
class Entry {
public:
    Entry(const Answer& answer, std::size_t number, element value)
        : answer_(answer), number_(number) {
        if (value.get_object().get(object_) != simdjson::SUCCESS) {
            fail("kein Objekt");
        }
    }
    // A nested object keeps the number of its outer entry, so a fault in a goal is reported under
    // its match.
    Entry(const Entry& outer, object inner)
        : answer_(outer.answer_), number_(outer.number_), object_(inner) {}

    // Goes through the fields in the order of the answer; of two keys that differ only in case,
    // the first counts.
    std::optional<element> find(std::string_view lower_key) const {
        for (const auto field : object_) {
            if (same_key(field.key, lower_key)) {
                return field.value;
            }
        }
        return std::nullopt;
    }

    // lower_key is for the search, key is the spelling shown in the message. A null counts as
    // present here and fails at the type check that follows.
    element need(std::string_view lower_key, std::string_view key) const {
        const std::optional<element> value = find(lower_key);
        if (!value) {
            fail("\"" + std::string(key) + "\" fehlt");
        }
        return *value;
    }

    long long integer(std::string_view lower_key, std::string_view key) const {
        return integer_of(need(lower_key, key), key);
    }

    // A number the service may leave out or write as null.
    std::optional<long long> optional_integer(std::string_view lower_key,
                                              std::string_view key) const {
        const std::optional<element> value = find(lower_key);
        if (!value || value->is_null()) {
            return std::nullopt;
        }
        return integer_of(*value, key);
    }

    // Nothing is rounded: 3.0 is a floating-point number to simdjson and is refused, as is a value
    // beyond the signed 64-bit range.
    long long integer_of(element value, std::string_view key) const {
        std::int64_t number = 0;
        if (value.get_int64().get(number) != simdjson::SUCCESS) {
            fail("\"" + std::string(key) + "\" ist keine ganze Zahl");
        }
        return number;
    }

    // A text the service may leave out or write as null: then empty.
    std::string text(std::string_view lower_key, std::string_view key) const {
        const std::optional<element> value = find(lower_key);
        if (!value || value->is_null()) {
            return {};
        }
        std::string_view text;
        if (value->get_string().get(text) != simdjson::SUCCESS) {
            fail("\"" + std::string(key) + "\" ist kein Text");
        }
        return std::string(text);
    }

    // missing is the result for a field left out or null; a text such as "true" is a fault, not a
    // flag.
    bool boolean(std::string_view lower_key, std::string_view key, bool missing) const {
        const std::optional<element> value = find(lower_key);
        if (!value || value->is_null()) {
            return missing;
        }
        bool flag = false;
        if (value->get_bool().get(flag) != simdjson::SUCCESS) {
            fail("\"" + std::string(key) + "\" ist weder true noch false");
        }
        return flag;
    }

    Entry inner(std::string_view lower_key, std::string_view key) const {
        object inner_object;
        if (need(lower_key, key).get_object().get(inner_object) != simdjson::SUCCESS) {
            fail("\"" + std::string(key) + "\" ist kein Objekt");
        }
        return {*this, inner_object};
    }

    // The entries of a list the service may leave out or write as null: then none.
    std::vector<element> list(std::string_view lower_key, std::string_view key) const {
        const std::optional<element> value = find(lower_key);
        std::vector<element> entries;
        if (!value || value->is_null()) {
            return entries;
        }
        array items;
        if (value->get_array().get(items) != simdjson::SUCCESS) {
            fail("\"" + std::string(key) + "\" ist keine Liste");
        }
        for (const element item : items) {
            entries.push_back(item);
        }
        return entries;
    }

    [[noreturn]] void fail(const std::string& why) const {
        answer_.fail("Eintrag " + std::to_string(number_) + ": " + why);
    }

private:
    // A reference, so no Entry may be used after the Answer it was made from is gone.
    const Answer& answer_;
    std::size_t number_;
    object object_;
};

// A count the league can have: goals, points, matches, a matchday.
long long count(const Entry& entry, long long value, std::string_view key, long long most) {
    // most itself is allowed: with 99, the value 99 passes and 100 fails.
    if (value < 0 || value > most) {
        entry.fail("\"" + std::string(key) + "\" " + std::to_string(value) +
                   (value < 0 ? " ist negativ" : " ist unmöglich groß"));
    }
    return value;
}

Team read_team(const Entry& entry, std::string_view lower_key, std::string_view key) {
    const Entry team = entry.inner(lower_key, key);
    return {team.integer("teamid", "teamId"), team.text("teamname", "teamName"),
            team.text("shortname", "shortName")};
}

// The final result: the one named so, else the one of the highest order.
std::optional<std::pair<long long, long long>> final_result(const Entry& match) {
    std::optional<std::pair<long long, long long>> result;
    // Below the 0 that a result without any order gets, so that such a result can still be taken.
    long long best_order = -1;
    bool named_final = false;
    for (const element value : match.list("matchresults", "matchResults")) {
        object result_object;
        if (value.get_object().get(result_object) != simdjson::SUCCESS) {
            match.fail("\"matchResults\" enthält etwas anderes als Ergebnisse");
        }
        const Entry entry(match, result_object);
        // The order number comes first, then the type number, then 0. The argument of value_or is
        // worked out in any case, so a resultTypeID that is no integer fails even when the order
        // is there.
        const long long order =
            entry.optional_integer("resultorderid", "resultOrderID")
                .value_or(entry.optional_integer("resulttypeid", "resultTypeID").value_or(0));
        const bool named = entry.text("resultname", "resultName") == "Endergebnis";
        // A result named Endergebnis replaces one of another name whatever its order; after that
        // only another Endergebnis of higher order can. With orders 1, 2 (Endergebnis) and 3, the
        // first is taken, then the second, and the third is passed over. Among equals the earlier
        // stays. Points are read and checked only for a result that is taken here.
        if ((named && !named_final) || (named == named_final && order > best_order)) {
            best_order = order;
            named_final = named;
            result = std::pair{
                count(entry, entry.integer("pointsteam1", "pointsTeam1"), "pointsTeam1", 99),
                count(entry, entry.integer("pointsteam2", "pointsTeam2"), "pointsTeam2", 99)};
        }
    }
    return result;
}

// Required are the match's number, the group with its order number, and both teams with their
// numbers; the other fields fall back to empty, 0, false or no result.
Match read_match(const Entry& entry) {
    Match match;
    match.id = entry.integer("matchid", "matchID");
    match.league = entry.text("leagueshortcut", "leagueShortcut");
    match.season = entry.optional_integer("leagueseason", "leagueSeason").value_or(0);
    const Entry group = entry.inner("group", "group");
    match.matchday =
        count(entry, group.integer("grouporderid", "groupOrderID"), "groupOrderID", 99);
    match.finished = entry.boolean("matchisfinished", "matchIsFinished", false);
    match.team1 = read_team(entry, "team1", "team1");
    match.team2 = read_team(entry, "team2", "team2");
    match.result = final_result(entry);
    for (const element value : entry.list("goals", "goals")) {
        object goal_object;
        if (value.get_object().get(goal_object) != simdjson::SUCCESS) {
            entry.fail("\"goals\" enthält etwas anderes als Tore");
        }
        const Entry goal(entry, goal_object);
        match.goals.push_back(
            {goal.optional_integer("goalgetterid", "goalGetterID").value_or(0),
             goal.text("goalgettername", "goalGetterName"),
             count(goal, goal.optional_integer("scoreteam1", "scoreTeam1").value_or(0),
                   "scoreTeam1", 99),
             count(goal, goal.optional_integer("scoreteam2", "scoreTeam2").value_or(0),
                   "scoreTeam2", 99),
             goal.boolean("isowngoal", "isOwnGoal", false),
             goal.boolean("ispenalty", "isPenalty", false)});
    }
    if (match.goals.size() > 99) {
        entry.fail("mehr als 99 Tore in einem Spiel");
    }
    return match;
}

// The record type is whatever read returns. An exception from read leaves at once, and the records
// read so far are dropped.
template <typename Read>
auto read_list(std::string_view json, const std::string& source, Read read) {
    const Answer answer(json, source);
    std::vector<decltype(read(std::declval<const Entry&>()))> records;
    std::size_t number = 0;
    for (const element value : answer.list()) {
        records.push_back(read(Entry(answer, ++number, value)));
    }
    return records;
}

// Looks at the top level of the entry only: a goalGetterID inside a match's goals does not count.
bool has_key(object entry, std::string_view lower_key) {
    for (const auto field : entry) {
        if (same_key(field.key, lower_key)) {
            return true;
        }
    }
    return false;
}

// The kind the keys of an entry show; none for another shape.
std::optional<Kind> kind_of_entry(object entry) {
    // The first key found decides, so the order of these checks matters for an entry that has
    // several of them: one with a match number is a match whatever else it holds.
    if (has_key(entry, "matchid")) {
        return Kind::matches;
    }
    if (has_key(entry, "teaminfoid")) {
        return Kind::table;
    }
    if (has_key(entry, "goalgetterid")) {
        return Kind::goal_getters;
    }
    if (has_key(entry, "teamid")) {
        return Kind::teams;
    }
    return std::nullopt;
}

// Writes at least four hex digits: a line feed becomes U+000A. The buffer has room for "U+", up to
// eight digits and the closing zero.
void append_code_point(std::string& text, char32_t c) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(c));
    text += buffer.data();
}

// Besides the ASCII controls, tab and line feed among them, the ranges cover DEL and the C1
// controls, zero-width characters, direction marks, and the line and paragraph separators.
bool invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::optional<Kind> kind_of(std::string_view json, const std::string& source) {
    const Answer answer(json, source);
    std::size_t number = 0;
    // The loop does not reach a second entry: the first one gives a kind or throws.
    for (const element value : answer.list()) {
        const Entry entry(answer, ++number, value);
        object first;
        if (value.get_object().get(first) != simdjson::SUCCESS) {
            entry.fail("kein Objekt");
        }
        if (const std::optional<Kind> kind = kind_of_entry(first)) {
            return kind;
        }
        entry.fail("weder Spiele noch Tabelle, Mannschaften oder Torschützen der Liga");
    }
    return std::nullopt;
}

std::vector<Match> read_matches(std::string_view json, const std::string& source) {
    std::vector<Match> matches = read_list(json, source, read_match);
    std::map<long long, std::size_t> entry_of_match;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // insert leaves an existing number alone and returns its place, so first points at the
        // earlier entry: with match numbers 7, 8, 7 the message names entries 1 and 3.
        const auto [first, added] = entry_of_match.insert({matches[i].id, i + 1});
        if (!added) {
            throw BadAnswer("Ligadaten " + source + ": Spiel " + std::to_string(matches[i].id) +
                            " steht zweimal darin (Einträge " + std::to_string(first->second) +
                            " und " + std::to_string(i + 1) + ")");
        }
    }
    return matches;
}

// The numbers of a row are all required; only the two names may be missing.
std::vector<TableRow> read_table(std::string_view json, const std::string& source) {
    return read_list(json, source, [](const Entry& entry) {
        return TableRow{
            entry.integer("teaminfoid", "teamInfoId"),
            entry.text("teamname", "teamName"),
            entry.text("shortname", "shortName"),
            count(entry, entry.integer("points", "points"), "points", 999),
            count(entry, entry.integer("goals", "goals"), "goals", 999),
            count(entry, entry.integer("opponentgoals", "opponentGoals"), "opponentGoals", 999),
            count(entry, entry.integer("matches", "matches"), "matches", 99)};
    });
}

std::vector<Team> read_teams(std::string_view json, const std::string& source) {
    return read_list(json, source, [](const Entry& entry) {
        return Team{entry.integer("teamid", "teamId"), entry.text("teamname", "teamName"),
                    entry.text("shortname", "shortName")};
    });
}

// A missing or null goalCount counts as 0, while the scorer's number is required.
std::vector<GoalGetter> read_goal_getters(std::string_view json, const std::string& source) {
    return read_list(json, source, [](const Entry& entry) {
        return GoalGetter{entry.integer("goalgetterid", "goalGetterId"),
                          entry.text("goalgettername", "goalGetterName"),
                          count(entry, entry.optional_integer("goalcount", "goalCount").value_or(0),
                                "goalCount", 999)};
    });
}

std::string shown(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence; 0 stands for a continuation byte where a
        // character should start.
        std::size_t length = byte < 0x80    ? 1
                             : byte >= 0xF0 ? 4
                             : byte >= 0xE0 ? 3
                             : byte >= 0xC0 ? 2
                                            : 0;
        // Here and below, one byte is skipped and not the supposed length, so that a sound
        // character right after a broken one is still shown.
        if (length == 0 || i + length > text.size()) {
            out += "U+FFFD";
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For the bytes C3 9F the length is 2
        // and the mask 1F, so c starts as 03; with 1F from the second byte it becomes DF, the
        // letter ß.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        bool sound = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            sound = sound && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!sound) {
            out += "U+FFFD";
            ++i;
            continue;
        }
        if (invisible(c)) {
            append_code_point(out, c);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace werkzeug::league
