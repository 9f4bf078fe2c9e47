// tippspiel ergebnisse: the week's goals or the league's table taken from the league's open data
// (or from saved answers, or a list pasted from any site), shown as changes and written to the
// data file only after a yes; with --zuordnen, the season's clubs and scorers tied to the
// league's numbers instead.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/files.h"
#include "runtime/run_time_error.h"
#include "scorertip/commands.h"
#include "scorertip/data.h"
#include "season/scorer_season.h"
#include "season/season_file.h"
#include "season/table_season.h"
#include "tabletip/commands.h"
#include "tabletip/data.h"
#include "text/cp437.h"
#include "werkzeug/einstellungen.h"
#include "werkzeug/help.h"
#include "werkzeug/league_answers.h"
#include "werkzeug/league_fetch.h"
#include "werkzeug/league_mapping.h"
#include "werkzeug/name_matching.h"
#include "werkzeug/pasted_list.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/pools.h"
#include "werkzeug/publishing.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

namespace lg = league;

// The exit status that says the data file was left as it was, since nobody said yes.
constexpr int nothing_written = 3;
// The largest value of the std::uint8_t that save_values stores goals in.
constexpr long long most_goals = 255;
// Relative to the working directory; keep_answers creates it when needed.
constexpr const char* kept_directory = "Ligadaten";

// Input that cannot be taken: one German line, exit status 1, nothing written.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An empty matchday means the whole season, an empty list of files means that the league's service
// is asked, and an empty label means that no pages are written.
struct Options {
    std::optional<long long> matchday;
    std::vector<std::string> files;
    bool yes = false;
    std::optional<std::string> label;
    bool map = false;
};

// Returns nothing for a word it does not know, or for an option whose value is missing, since such
// an option falls through to the last branch; ergebnisse then shows the usage.
std::optional<Options> parse(const Arguments& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--ja") {
            options.yes = true;
        } else if (word == "--zuordnen") {
            options.map = true;
        } else if (word == "--spieltag" && i + 1 < arguments.size()) {
            const std::string& number = arguments[++i];
            // The limit of two digits comes before std::stoll, which therefore cannot overflow;
            // the test for less than 1 refuses "0" and "00".
            if (number.empty() || number.size() > 2 ||
                !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }) ||
                std::stoll(number) < 1) {
                std::cerr << "--spieltag " << lg::shown(number) << ": ein Spieltag von 1 bis 99\n";
                return std::nullopt;
            }
            options.matchday = std::stoll(number);
        } else if (word == "--seiten" && i + 1 < arguments.size()) {
            options.label = arguments[++i];
        } else if (word == "--datei" && i + 1 < arguments.size()) {
            // Takes all words up to the next one that begins with "--": "--datei a.json b.json
            // --ja" names two files and then says yes.
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                options.files.push_back(arguments[++i]);
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The pool's names and values as the tool works with them; indexes from 0.
struct PoolView {
    bool scorer = false;
    std::vector<std::string> clubs;    // VINDEL01: codes; marost01: names; as written
    std::vector<std::string> scorers;  // as written
    // For each scorer, the index of the club in clubs. Empty in a table pool.
    std::vector<std::size_t> scorer_club;
    // Runs parallel to scorers in a scorer pool and to clubs in a table pool; Outcome::values has
    // the same order.
    std::vector<long long> values;  // goals or places
};

// Copies the programs' global tables, which count from 1, into lists that count from 0. The tables
// must have been filled before, which run does by loading the pool or reading the season.
PoolView view_of(const common::Pool& pool) {
    PoolView view;
    view.scorer = pool.program == "VINDEL01";
    if (view.scorer) {
        for (std::size_t k = 1; k <= scorertip::club_count; ++k) {
            // A two-letter code is padded to three; the season file writes it without.
            std::string code = scorertip::clubs[k].code_as_written;
            while (code.ends_with(' ')) {
                code.pop_back();
            }
            view.clubs.push_back(std::move(code));
        }
        for (std::size_t s = 1; s <= scorertip::scorer_count; ++s) {
            view.scorers.push_back(scorertip::scorers[s].name_as_written);
            // The club's number from 1 becomes an index: club 3 is clubs[2].
            view.scorer_club.push_back(scorertip::scorers[s].club - std::size_t{1});
            view.values.push_back(scorertip::scorers[s].goals);
        }
    } else {
        for (std::size_t k = 1; k <= tabletip::club_count; ++k) {
            view.clubs.push_back(tabletip::clubs[k].name_as_written);
            view.values.push_back(tabletip::current_places[k]);
        }
    }
    return view;
}

// The values into the program's tables, and the data file written as the program writes it.
void save_values(const PoolView& view, const std::vector<long long>& values) {
    if (view.scorer) {
        for (std::size_t s = 1; s <= scorertip::scorer_count; ++s) {
            // A value above most_goals cannot arrive here to be cut by the cast: outcome_of puts
            // it among the refused, and run then returns before saving.
            scorertip::scorers[s].goals = static_cast<std::uint8_t>(values[s - 1]);
        }
        // The function is given no values, so the table must be filled before this call.
        scorertip::save_goal_file();
    } else {
        for (std::size_t k = 1; k <= tabletip::club_count; ++k) {
            tabletip::current_places[k] = static_cast<std::uint8_t>(values[k - 1]);
        }
        tabletip::save_table_file();
    }
}

// Everything the league's data gave, from the service or from files.
struct LeagueData {
    // The optionals tell data that was not supplied from a list that came empty: outcome_of and
    // places_from_league refuse to go on only when the former is the case.
    std::optional<std::vector<lg::Match>> matches;
    std::optional<std::vector<lg::TableRow>> table;
    std::optional<std::vector<lg::Team>> teams;
    std::optional<std::vector<lg::GoalGetter>> goal_getters;
    std::vector<PastedLine> pasted;
    std::vector<std::pair<std::string, std::string>> kept;  // file in Ligadaten/, answer
    // From a match's number to the address or file that brought it, so that take_answer can name
    // the first source when the match turns up again.
    std::map<long long, std::string> match_sources;
};

std::string file_text(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        throw Refused(name + ": nicht lesbar");
    }
    // Room for one byte more than allowed: when that byte is filled, the file is too large, and no
    // more than this is ever read of it.
    std::string text(lg::largest_answer + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > lg::largest_answer) {
        throw Refused(name + ": größer als 16 MiB, nicht gelesen");
    }
    return text;
}

// Tells a saved answer from a pasted list by the first character that is not white space, after an
// optional byte order mark. An empty file is no JSON and yields no pasted lines either.
bool looks_like_json(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

// Parses one answer and adds it to data. Matches from several sources are gathered, a second table
// is refused, and a later list of teams or scorers replaces the earlier one.
void take_answer(LeagueData& data, lg::Kind kind, const std::string& text,
                 const std::string& source) {
    switch (kind) {
        case lg::Kind::matches: {
            // The matchdays may come in files of their own; a match in two of them is refused.
            if (!data.matches) {
                data.matches.emplace();
            }
            for (lg::Match& match : lg::read_matches(text, source)) {
                // insert leaves an existing entry alone, so first->second is still the earlier
                // source. A match listed twice within one source is refused the same way.
                const auto [first, added] = data.match_sources.insert({match.id, source});
                if (!added) {
                    throw Refused("Ligadaten " + source + ": Spiel " + std::to_string(match.id) +
                                  " steht auch in " + first->second);
                }
                data.matches->push_back(std::move(match));
            }
            break;
        }
        case lg::Kind::table:
            if (data.table) {
                throw Refused("Ligadaten " + source + ": eine zweite Tabelle der Liga");
            }
            data.table = lg::read_table(text, source);
            break;
        case lg::Kind::teams:
            data.teams = lg::read_teams(text, source);
            break;
        case lg::Kind::goal_getters:
            data.goal_getters = lg::read_goal_getters(text, source);
            break;
    }
}

// Sorts each file by its content, not its name: JSON goes to take_answer by the kind found in it,
// other text is taken line by line as a pasted list. Both sorts may be given in one run.
void read_files(LeagueData& data, const std::vector<std::string>& files) {
    for (const std::string& name : files) {
        std::string text = file_text(name);
        if (looks_like_json(text)) {
            // kind_of and take_answer get the text without the byte order mark that
            // looks_like_json skipped.
            if (text.starts_with("\xEF\xBB\xBF")) {
                text.erase(0, 3);
            }
            const std::optional<lg::Kind> kind = lg::kind_of(text, name);
            if (!kind) {
                throw Refused("Ligadaten " + name + ": eine leere Liste");
            }
            take_answer(data, *kind, text, name);
            continue;
        }
        std::istringstream lines(text);
        std::string line;
        std::size_t number = 0;
        while (std::getline(lines, line)) {
            // Counts the dropped lines too, so that line numbers in messages are those of the
            // file.
            ++number;
            if (std::optional<PastedLine> pasted = pasted_line(line)) {
                pasted->source = name;
                pasted->line = number;
                data.pasted.push_back(std::move(*pasted));
            }
        }
    }
}

// The answers the season needs, from the league's service.
void fetch_answers(LeagueData& data, const LeagueMapping& mapping, const PoolView& view,
                   const Options& options) {
    // Both parts are needed for the address, so nothing is fetched when either is absent from the
    // season file.
    if (mapping.league.empty() || mapping.season == 0) {
        throw Refused(
            "In der Saisondatei fehlt die Liga: oben einfügen, z. B. liga = \"bl1\" "
            "und liga_saison = 2026 (oder --datei DATEI)");
    }
    const Settings settings = pool_settings();
    std::string base = settings.league_address;
    // The path is joined with a slash of its own, so slashes at the end of the configured address
    // are taken off first. With liga "bl1" and season 2026 the request then ends in
    // /getmatchdata/bl1/2026.
    while (base.ends_with('/')) {
        base.pop_back();
    }
    const std::string league_season = mapping.league + "/" + std::to_string(mapping.season);
    struct Wanted {
        const char* path;
        lg::Kind kind;
        const char* file;
    };
    // The matches are fetched in each case: goals are counted from them, places up to a matchday
    // are worked out from them, and the mapping learns from them which team a player scored for.
    std::vector<Wanted> wanted{{"getmatchdata", lg::Kind::matches, "spiele.json"}};
    // The league's table is wanted only for its present state; with --spieltag places_from_league
    // builds a table from the matches instead.
    if (!view.scorer && !options.matchday && !options.map) {
        wanted.push_back({"getbltable", lg::Kind::table, "tabelle.json"});
    }
    if (options.map) {
        wanted.push_back({"getavailableteams", lg::Kind::teams, "mannschaften.json"});
        if (view.scorer) {
            wanted.push_back({"getgoalgetters", lg::Kind::goal_getters, "torschuetzen.json"});
        }
    }
    for (const Wanted& want : wanted) {
        std::string address = base;
        address.append("/").append(want.path).append("/").append(league_season);
        std::string text;
        try {
            text = lg::fetch(address, settings.league_time_limit, lg::largest_answer);
        } catch (const lg::FetchError& error) {
            // Turned into a refusal so that ergebnisse, which does not catch FetchError, prints it
            // as one line and returns 1.
            throw Refused(std::string("Ligadaten ") + error.what());
        }
        // Parsed before the text is moved into kept. An answer that cannot be read throws here and
        // so is not kept.
        take_answer(data, want.kind, text, address);
        data.kept.emplace_back(want.file, std::move(text));
    }
}

// Compares without regard to the case of letters, so "BL1" and "bl1" are the same league. The
// casts are needed because std::tolower is undefined for negative char values.
bool same_letters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Matches of another league or season than the season file names are refused.
void check_league(const LeagueData& data, const LeagueMapping& mapping) {
    if (!data.matches) {
        return;
    }
    for (const lg::Match& match : *data.matches) {
        // An empty league, or a season of 0 below, on either side means unknown and passes; only
        // two known values that differ are refused.
        if (!mapping.league.empty() && !match.league.empty() &&
            !same_letters(match.league, mapping.league)) {
            throw Refused("Ligadaten: Spiel " + std::to_string(match.id) + " ist aus der Liga \"" +
                          lg::shown(match.league) + "\", die Saisondatei nennt liga = \"" +
                          mapping.league + "\"");
        }
        if (mapping.season != 0 && match.season != 0 && match.season != mapping.season) {
            throw Refused("Ligadaten: Spiel " + std::to_string(match.id) + " ist aus der Saison " +
                          std::to_string(match.season) + ", die Saisondatei nennt liga_saison = " +
                          std::to_string(mapping.season));
        }
    }
}

// Writes the fetched answers to files that --datei can read again. Only fetch_answers fills kept,
// so a run from files writes nothing here. run calls this before asking, so the answers stay even
// when the user then says no.
void keep_answers(const LeagueData& data) {
    if (data.kept.empty()) {
        return;
    }
    // A directory that is already there is the usual case after the first run.
    if (::mkdir(kept_directory, 0755) != 0 && errno != EEXIST) {
        platform::fail(platform::error_number::path_not_found, kept_directory);
    }
    for (const auto& [file, text] : data.kept) {
        platform::replace_file(std::string(kept_directory) + "/" + file, text);
    }
}

// The matchday is a limit, not a choice of one: with --spieltag 5 the finished matches of
// matchdays 1 to 5 count.
bool counts(const lg::Match& match, const Options& options) {
    return match.finished && (!options.matchday || match.matchday <= *options.matchday);
}

// The team whose score each goal raised, in the order the goals are listed; 0 where the
// scores do not say.
std::vector<long long> scoring_teams(const lg::Match& match) {
    std::vector<long long> teams;
    long long before1 = 0;
    long long before2 = 0;
    for (const lg::Goal& goal : match.goals) {
        // Compares each score with the one before it, starting from 0:0. After 1:0 and 1:1 the
        // list holds team1 and then team2; a score that did not rise gives 0. An own goal is
        // credited to the team that gained by it, which players_of turns round.
        teams.push_back(goal.score1 > before1   ? match.team1.id
                        : goal.score2 > before2 ? match.team2.id
                                                : 0);
        before1 = goal.score1;
        before2 = goal.score2;
    }
    return teams;
}

// What the league's data says of each player, by the league's number. names may hold several
// spellings for one number, and goals has no entry for a player without a counted goal.
struct Players {
    std::map<long long, long long> goals;
    std::map<long long, std::set<std::string>> names;
    std::map<long long, std::set<long long>> teams;  // the teams a player scored for
};

// Gathers names and teams from all matches, played or not counted alike, since matching needs
// them; only the goals follow the limits of counts.
Players players_of(const LeagueData& data, const Options& options) {
    Players players;
    if (data.goal_getters) {
        for (const lg::GoalGetter& getter : *data.goal_getters) {
            // Adds players whom no listed goal names. They get a name here, but no team.
            players.names[getter.id].insert(getter.name);
        }
    }
    if (!data.matches) {
        return players;
    }
    for (const lg::Match& match : *data.matches) {
        const std::vector<long long> teams = scoring_teams(match);
        for (std::size_t i = 0; i < match.goals.size(); ++i) {
            const lg::Goal& goal = match.goals[i];
            // A goal with the number 0 is tied to no player and would lump different scorers
            // together.
            if (goal.getter_id == 0) {
                continue;
            }
            players.names[goal.getter_id].insert(goal.getter_name);
            long long team = teams[i];
            // An own goal raises the other side's score, so the player belongs to the opposite
            // team: when it lifts team1, the player is entered for team2.
            if (goal.own_goal && team != 0) {
                team = team == match.team1.id ? match.team2.id : match.team1.id;
            }
            if (team != 0) {
                players.teams[goal.getter_id].insert(team);
            }
            // Own goals give a name and a team but are not added to the player's goals.
            if (!goal.own_goal && counts(match, options)) {
                ++players.goals[goal.getter_id];
            }
        }
    }
    return players;
}

// Notes on finished matches whose listed goals do not add up to their final result: their
// scorers are missing in the league's data, so some goals may be too few.
void note_missing_goals(const LeagueData& data, const Options& options) {
    if (!data.matches) {
        return;
    }
    for (const lg::Match& match : *data.matches) {
        if (!counts(match, options) || !match.result) {
            continue;
        }
        // Both sides' goals together, own goals included, should equal the length of the list: a
        // 3:1 with three listed goals prints the note. The note changes no values.
        const long long result_goals = match.result->first + match.result->second;
        if (result_goals != static_cast<long long>(match.goals.size())) {
            std::cout << "Hinweis: " << lg::shown(match.team1.name) << " – "
                      << lg::shown(match.team2.name) << " (" << match.matchday
                      << ". Spieltag) endete " << match.result->first << ':' << match.result->second
                      << ", die Liga nennt " << match.goals.size() << " Torschützen\n";
        }
    }
}

// Looks in the matches first, then in the list of teams, and returns an empty string for a number
// found in neither.
std::string team_name(const LeagueData& data, long long id) {
    if (data.matches) {
        for (const lg::Match& match : *data.matches) {
            for (const lg::Team* team : {&match.team1, &match.team2}) {
                if (team->id == id) {
                    return team->name;
                }
            }
        }
    }
    if (data.teams) {
        for (const lg::Team& team : *data.teams) {
            if (team.id == id) {
                return team.name;
            }
        }
    }
    return {};
}

// The set is sorted, so the same spelling is picked in each run, whatever the order of the goals.
std::string first_name(const std::set<std::string>& names) {
    return names.empty() ? std::string() : *names.begin();
}

// What a run would change: the values, the lines that say so, and what it refuses.
struct Outcome {
    // Starts as a copy of the pool's values, so an entry that nothing touches keeps its present
    // value.
    std::vector<long long> values;
    std::vector<std::string> changes;
    // Only printed; such lines do not stop the changes from being written.
    std::vector<std::string> unmapped;
    // A single line here makes run write nothing at all.
    std::vector<std::string> refused;
};

// The pool's names that the season file ties to no number of the league, in one line: they keep
// their values.
void add_without_number(Outcome& outcome, const std::vector<std::string>& names) {
    // Without names there is no line, so the heading does not stand alone.
    if (names.empty()) {
        return;
    }
    std::string line = "ohne Nummer in [[zuordnung]], unverändert:";
    for (std::size_t i = 0; i < names.size(); ++i) {
        line += (i == 0 ? " " : ", ") + names[i];
    }
    outcome.unmapped.push_back(std::move(line));
}

// Sets the goals of the scorers tied to a league number, then looks among the league's remaining
// scorers for one who may be a scorer of the pool under another number. The second pass only
// reports: it adds no goals to a value.
void scorer_goals_from_matches(const LeagueData& data, const LeagueMapping& mapping,
                               const PoolView& view, const Options& options, Outcome& outcome) {
    const Players players = players_of(data, options);
    std::set<long long> mapped;
    std::vector<std::string> without_number;
    for (std::size_t s = 0; s < view.scorers.size(); ++s) {
        const auto id = mapping.scorers.find(view.scorers[s]);
        if (id == mapping.scorers.end()) {
            without_number.push_back(view.scorers[s] + " (" + view.clubs[view.scorer_club[s]] +
                                     ")");
            continue;
        }
        mapped.insert(id->second);
        const auto goals = players.goals.find(id->second);
        // A mapped scorer without a counted goal is set to 0 rather than left alone, so --spieltag
        // with an early matchday can also lower a value.
        outcome.values[s] = goals == players.goals.end() ? 0 : goals->second;
    }
    // The league's scorers whom no scorer of the pool is tied to, yet whose name is one of
    // theirs at the same club: the league may know one player under two numbers.
    for (const auto& [id, goals] : players.goals) {
        if (mapped.contains(id)) {
            continue;
        }
        const auto played_for = players.teams.find(id);
        std::vector<Candidate> ours;
        for (std::size_t s = 0; s < view.scorers.size(); ++s) {
            const auto team = mapping.clubs.find(view.clubs[view.scorer_club[s]]);
            // A scorer is compared when the pool's club is tied to no team, as the club then
            // cannot rule anyone out, or when the league's player scored for that club's team.
            if (team == mapping.clubs.end() ||
                (played_for != players.teams.end() && played_for->second.contains(team->second))) {
                // Counted from 1, because an id of 0 in a proposal means that nothing matched.
                ours.push_back({static_cast<long long>(s) + 1, {view.scorers[s]}});
            }
        }
        // Cannot throw: players_of enters the name of a number before it counts a goal for it.
        const std::set<std::string>& names = players.names.at(id);
        // No resemblance to a scorer of the pool: the many other scorers of the league are passed
        // over in silence.
        if (match_player(first_name(names), ours).id == 0) {
            continue;
        }
        std::string club;
        if (const auto teams = players.teams.find(id); teams != players.teams.end()) {
            club = " (" + lg::shown(team_name(data, *teams->second.begin())) + ")";
        }
        outcome.unmapped.push_back("nicht zugeordnet: \"" + lg::shown(first_name(names)) + "\"" +
                                   club + ", " + std::to_string(goals) +
                                   (goals == 1 ? " Tor" : " Tore"));
    }
    add_without_number(outcome, without_number);
}

// Pasted lines matched to the pool's scorers or clubs by name; a club's place is its line's
// place in the list.
void values_from_pasted(const LeagueData& data, const PoolView& view, Outcome& outcome) {
    const std::vector<std::string>& names = view.scorer ? view.scorers : view.clubs;
    std::map<std::size_t, std::string> taken_by;
    // Counts the lines taken as entries of the list, not the lines of the file.
    std::size_t place = 0;
    for (const PastedLine& line : data.pasted) {
        // A line without a number is a heading of the site's list, for a scorer.
        if (view.scorer && !line.number) {
            continue;
        }
        std::vector<Candidate> candidates;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // When the line names a club, only that club's scorers are candidates. The test runs
            // match_club with the line's club as its single candidate, so an id of 0 means that it
            // is a different club.
            if (view.scorer && !line.club.empty() &&
                match_club(view.clubs[view.scorer_club[i]], {{1, {line.club}}}).id == 0) {
                continue;
            }
            candidates.push_back({static_cast<long long>(i) + 1, {names[i]}});
        }
        const Proposal proposal =
            view.scorer ? match_player(line.name, candidates) : match_club(line.name, candidates);
        const std::string where = line.source + ":" + std::to_string(line.line) + ": ";
        std::string what = "\"" + lg::shown(line.name) + "\"";
        if (!line.club.empty()) {
            what += " (" + lg::shown(line.club) + ")";
        }
        // A line of no club and without a number is a heading of the site's table.
        if (!view.scorer && proposal.id == 0 && !line.number) {
            continue;
        }
        // Counted before it is known whether the name can be assigned, so a strange club still
        // takes up its place: if the second entry is unknown, the third is still placed third.
        ++place;
        // An unsure match changes nothing; it is reported, marked as ambiguous when there was some
        // proposal.
        if (!proposal.sure) {
            outcome.unmapped.push_back(
                "nicht zugeordnet: " + what +
                (view.scorer ? ", " + std::to_string(*line.number) + " Tore" : std::string()) +
                (proposal.id != 0 ? " (mehrdeutig)" : ""));
            continue;
        }
        const auto index = static_cast<std::size_t>(proposal.id - 1);
        // Two lines for the same scorer or club contradict each other. The first keeps its value
        // in the outcome, but the refusal stops the whole run from writing.
        if (const auto [first, added] = taken_by.insert({index, where}); !added) {
            // Cuts the ": " from the end of the stored place, leaving the file and line.
            outcome.refused.push_back(where + what + ": " + names[index] + " steht schon in " +
                                      first->second.substr(0, first->second.size() - 2));
            continue;
        }
        // line.number is set here for a scorer, since lines without one were skipped at the top of
        // the loop.
        outcome.values[index] = view.scorer ? *line.number : static_cast<long long>(place);
    }
}

// One team's row while the table is being summed up; goals and against are kept apart because the
// order needs both their difference and the goals scored.
struct Standing {
    long long id = 0;
    std::string name;
    long long points = 0;
    long long goals = 0;
    long long against = 0;
};

// The table of the matches counted: points, goal difference, goals scored, then the name.
std::vector<Standing> table_of_matches(const std::vector<lg::Match>& matches,
                                       const Options& options) {
    std::map<long long, Standing> by_team;
    for (const lg::Match& match : matches) {
        // Teams are entered before the match is tested, so one without a counted match still gets
        // a row, with zeros, and a place.
        for (const lg::Team* team : {&match.team1, &match.team2}) {
            by_team[team->id].id = team->id;
            by_team[team->id].name = team->name;
        }
        // A match without a result says nothing about points, even when it is finished.
        if (!counts(match, options) || !match.result) {
            continue;
        }
        const auto [goals1, goals2] = *match.result;
        Standing& one = by_team[match.team1.id];
        Standing& two = by_team[match.team2.id];
        one.goals += goals1;
        one.against += goals2;
        two.goals += goals2;
        two.against += goals1;
        // A 2:1 gives 3 points and 0, a 1:1 gives 1 to each side.
        one.points += goals1 > goals2 ? 3 : goals1 == goals2 ? 1 : 0;
        two.points += goals2 > goals1 ? 3 : goals1 == goals2 ? 1 : 0;
    }
    std::vector<Standing> table;
    table.reserve(by_team.size());
    for (auto& [id, standing] : by_team) {
        table.push_back(standing);
    }
    // With equal points, 12:8 (+4) stands before 14:11 (+3): the difference comes before the goals
    // scored. Rows equal even in name stay in the order of their team numbers, which the map gave
    // and the stable sort keeps.
    std::ranges::stable_sort(table, [](const Standing& a, const Standing& b) {
        if (a.points != b.points) {
            return a.points > b.points;
        }
        if (a.goals - a.against != b.goals - b.against) {
            return a.goals - a.against > b.goals - b.against;
        }
        if (a.goals != b.goals) {
            return a.goals > b.goals;
        }
        return a.name < b.name;
    });
    return table;
}

// Brings the league's teams into table order, from its own table or from the matches, and gives
// each mapped club the position of its team.
void places_from_league(const LeagueData& data, const LeagueMapping& mapping, const PoolView& view,
                        const Options& options, Outcome& outcome) {
    std::vector<std::pair<long long, std::string>> order;  // team ids in table order
    // The league's own table shows one state only, so a limit by matchday makes the matches
    // necessary even when a table was supplied.
    if (data.table && !options.matchday) {
        for (const lg::TableRow& row : *data.table) {
            order.emplace_back(row.team_id, row.name);
        }
    } else if (data.matches) {
        for (const Standing& standing : table_of_matches(*data.matches, options)) {
            order.emplace_back(standing.id, standing.name);
        }
    } else {
        throw Refused(options.matchday ? "--spieltag braucht die Spiele der Liga, nicht die Tabelle"
                                       : "Ligadaten: weder Spiele noch Tabelle der Liga");
    }
    // The mapping turned round, from the league's number to the index of the pool's club, because
    // the loop below goes through the teams.
    std::map<long long, std::size_t> club_of_team;
    std::vector<std::string> without_number;
    for (std::size_t k = 0; k < view.clubs.size(); ++k) {
        const auto id = mapping.clubs.find(view.clubs[k]);
        if (id == mapping.clubs.end()) {
            without_number.push_back(view.clubs[k]);
        } else {
            club_of_team[id->second] = k;
        }
    }
    std::set<std::size_t> placed;
    for (std::size_t p = 0; p < order.size(); ++p) {
        const auto club = club_of_team.find(order[p].first);
        if (club == club_of_team.end()) {
            // A team that no club is tied to still uses up its place, so the clubs after it keep
            // the places they have in the league.
            outcome.unmapped.push_back("nicht zugeordnet: \"" + lg::shown(order[p].second) +
                                       "\", Platz " + std::to_string(p + 1));
            continue;
        }
        outcome.values[club->second] = static_cast<long long>(p) + 1;
        placed.insert(club->second);
    }
    // Clubs whose number is in the mapping but not in the table. They keep their old place, which
    // the table's places may now repeat.
    for (const auto& [team, club] : club_of_team) {
        if (!placed.contains(club)) {
            outcome.unmapped.push_back("nicht in der Tabelle der Liga: " + view.clubs[club] +
                                       " (Nummer " + std::to_string(team) + ")");
        }
    }
    add_without_number(outcome, without_number);
}

// Chooses the one source of new values, lets it fill a copy of the present ones, and then compares
// old and new to make the lines shown to the user.
Outcome outcome_of(const LeagueData& data, const LeagueMapping& mapping, const PoolView& view,
                   const Options& options) {
    Outcome outcome;
    outcome.values = view.values;
    // A pasted list is matched by name and needs no mapping; the league's data is tied to the pool
    // by number alone.
    if (data.pasted.empty() && mapping.clubs.empty() && mapping.scorers.empty()) {
        throw Refused(
            "In der Saisondatei fehlt die Zuordnung zu den Ligadaten: tippspiel ergebnisse "
            "--zuordnen schlägt sie vor");
    }
    // Pasted lines come first: when there are any, answers in JSON given in the same run do not
    // change values.
    if (!data.pasted.empty()) {
        values_from_pasted(data, view, outcome);
    } else if (view.scorer) {
        if (!data.matches) {
            throw Refused("Ligadaten: keine Spiele der Liga, aus denen die Tore kämen");
        }
        scorer_goals_from_matches(data, mapping, view, options, outcome);
    } else {
        places_from_league(data, mapping, view, options, outcome);
    }
    if (view.scorer) {
        for (std::size_t s = 0; s < view.scorers.size(); ++s) {
            const long long now = outcome.values[s];
            if (now == view.values[s]) {
                continue;
            }
            // Reads for example "NAME: 4 → 5 Tore"; the singular depends on the new value only.
            std::string line = view.scorers[s] + ": " + std::to_string(view.values[s]) + " → " +
                               std::to_string(now) + (now == 1 ? " Tor" : " Tore");
            if (now > most_goals) {
                outcome.refused.push_back(line + ": mehr als 255 Tore kann die Datei nicht halten");
                continue;
            }
            outcome.changes.push_back(std::move(line));
        }
    } else {
        // Pairs of new place and club index, so the changes are listed from the top of the table
        // down, and clubs on the same place in the season's order.
        std::vector<std::pair<long long, std::size_t>> by_place;
        for (std::size_t k = 0; k < view.clubs.size(); ++k) {
            if (outcome.values[k] != view.values[k]) {
                by_place.emplace_back(outcome.values[k], k);
            }
        }
        std::ranges::sort(by_place);
        for (const auto& [place, k] : by_place) {
            outcome.changes.push_back("Platz " + std::to_string(place) + ": " + view.clubs[k] +
                                      " (war " + std::to_string(view.values[k]) + ")");
        }
    }
    return outcome;
}

// Yes on a terminal, or --ja; otherwise the status that says nothing was written.
std::optional<int> refusal_to_write(const Options& options) {
    if (options.yes) {
        return std::nullopt;
    }
    // Input from a pipe or a file is not taken as an answer; a script has to pass --ja.
    if (::isatty(STDIN_FILENO) == 0) {
        std::cout << "Nichts geschrieben: ohne Terminal nur mit --ja.\n";
        return nothing_written;
    }
    std::cout << "Übernehmen? [j/N] " << std::flush;
    std::string answer;
    // At the end of input the answer stays empty, which counts as no. Only the four spellings
    // below are a yes.
    std::getline(std::cin, answer);
    answer = trimmed(answer);
    if (answer == "j" || answer == "J" || answer == "ja" || answer == "Ja") {
        return std::nullopt;
    }
    std::cout << "Nichts geschrieben.\n";
    return nothing_written;
}

// The label of the pages, as the date field of "HTML-Seiten erzeugen" would take it.
std::string page_label(const std::string& label) {
    // The result is in CP437, one byte for each character, so its size can be held against the
    // limit of 20 characters; the UTF-8 text may be longer.
    std::string cp437 = platform::utf8_to_cp437(label);
    const bool printable = std::ranges::all_of(cp437, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
    // Converting back and comparing finds characters that did not survive the way to CP437,
    // whatever was put in their place.
    if (label.empty() || cp437.size() > 20 || !printable ||
        platform::cp437_to_utf8(cp437) != label) {
        throw Refused("--seiten \"" + lg::shown(label) +
                      "\": ein Datum wie \"5. Spieltag\", höchstens 20 Zeichen, jedes auch in "
                      "den Seiten der Programme darstellbar");
    }
    return cp437;
}

// Takes the label as page_label returned it, in CP437, and turns it back into UTF-8 for the
// terminal only.
void write_pages(const common::Pool& pool, const PoolView& view, const std::string& label) {
    if (view.scorer) {
        scorertip::write_dated_web_page(label);
    } else {
        tabletip::write_dated_web_page(label);
    }
    std::cout << "Seiten geschrieben: " << platform::cp437_to_utf8(label) << '\n';
    mark_for_publishing(pool);
}

// --zuordnen: the season's clubs and scorers proposed for the league's teams and players.
int propose_mapping(const common::Pool& pool, const LeagueData& data, const LeagueMapping& mapping,
                    const PoolView& view, const Options& options) {
    std::vector<Candidate> teams;
    std::map<long long, std::string> team_names;
    // The first source to name a number settles its names; later ones add only teams not seen yet.
    // The sources are asked in the order list of teams, matches, table.
    const auto add_team = [&](long long id, const std::string& name,
                              const std::string& short_name) {
        if (team_names.contains(id)) {
            return;
        }
        team_names[id] = name;
        teams.push_back({id, {name, short_name}});
    };
    if (data.teams) {
        for (const lg::Team& team : *data.teams) {
            add_team(team.id, team.name, team.short_name);
        }
    }
    if (data.matches) {
        for (const lg::Match& match : *data.matches) {
            add_team(match.team1.id, match.team1.name, match.team1.short_name);
            add_team(match.team2.id, match.team2.name, match.team2.short_name);
        }
    }
    if (data.table) {
        for (const lg::TableRow& row : *data.table) {
            add_team(row.team_id, row.name, row.short_name);
        }
    }
    std::vector<MappingEntry> new_clubs;
    std::vector<MappingEntry> new_scorers;
    // The league's number for each club, from the season file or newly proposed; 0 while there is
    // none. The scorers' part below depends on it.
    std::vector<long long> team_of_club(view.clubs.size(), 0);
    std::map<long long, std::vector<std::size_t>> clubs_of_team;
    std::vector<std::string> lines;
    std::vector<std::string> doubts;
    for (std::size_t k = 0; k < view.clubs.size(); ++k) {
        // A club that the season file already ties to a number is not proposed again, but its
        // number is needed to find its scorers.
        if (const auto id = mapping.clubs.find(view.clubs[k]); id != mapping.clubs.end()) {
            team_of_club[k] = id->second;
            continue;
        }
        const Proposal proposal = match_club(view.clubs[k], teams);
        if (proposal.id == 0) {
            doubts.push_back("kein Treffer: Verein " + view.clubs[k]);
        } else if (!proposal.sure) {
            doubts.push_back("unsicher: Verein " + view.clubs[k] + " → \"" +
                             lg::shown(team_names[proposal.id]) + "\"?");
        } else {
            // Held back for now: whether a sure match can stand is known only when all clubs have
            // been looked at.
            clubs_of_team[proposal.id].push_back(k);
        }
    }
    for (const auto& [team, clubs] : clubs_of_team) {
        // Two clubs that match the same team cannot both be right, so neither is proposed and each
        // becomes a doubt.
        if (clubs.size() > 1) {
            for (const std::size_t k : clubs) {
                doubts.push_back("unsicher: Verein " + view.clubs[k] + " → \"" +
                                 lg::shown(team_names[team]) + "\", wie andere Vereine");
            }
            continue;
        }
        team_of_club[clubs[0]] = team;
        new_clubs.push_back({view.clubs[clubs[0]], team, team_names[team]});
    }
    // The map gave the clubs by the league's numbers; this brings them back into the order of the
    // season file.
    std::ranges::sort(new_clubs, [&](const MappingEntry& a, const MappingEntry& b) {
        return std::ranges::find(view.clubs, a.name) < std::ranges::find(view.clubs, b.name);
    });
    lines.reserve(new_clubs.size() + view.scorers.size());
    for (const MappingEntry& entry : new_clubs) {
        lines.push_back("Verein " + entry.name + " → \"" + lg::shown(entry.league_name) + "\" (" +
                        std::to_string(entry.id) + ")");
    }
    if (view.scorer) {
        const Players players = players_of(data, options);
        std::vector<std::string> clubless;
        for (std::size_t s = 0; s < view.scorers.size(); ++s) {
            if (mapping.scorers.contains(view.scorers[s])) {
                continue;
            }
            const std::string who = view.scorers[s] + " (" + view.clubs[view.scorer_club[s]] + ")";
            const long long team = team_of_club[view.scorer_club[s]];
            std::vector<Candidate> squad;
            // Only players who scored for this club's team are compared, which keeps namesakes at
            // other clubs out. A player known only from the list of goal getters has no team and
            // is therefore not among them.
            for (const auto& [id, names] : players.names) {
                const auto played_for = players.teams.find(id);
                if (team != 0 && played_for != players.teams.end() &&
                    played_for->second.contains(team)) {
                    squad.push_back({id, {names.begin(), names.end()}});
                }
            }
            const Proposal proposal = match_player(view.scorers[s], squad);
            const std::string league_name =
                proposal.id != 0 ? first_name(players.names.at(proposal.id)) : std::string();
            // The squad is empty in this case, so the lack of a match is the club's doing. These
            // scorers are gathered in one line, not reported one by one.
            if (team == 0) {
                clubless.push_back(who);
            } else if (proposal.id == 0) {
                doubts.push_back("kein Treffer: " + who);
            } else if (!proposal.sure) {
                doubts.push_back("unsicher: " + who + " → \"" + lg::shown(league_name) + "\"?");
            } else {
                new_scorers.push_back({view.scorers[s], proposal.id, league_name});
                lines.push_back(who + " → \"" + lg::shown(league_name) + "\" (" +
                                std::to_string(proposal.id) + ")");
            }
        }
        if (!clubless.empty()) {
            std::string line = "kein Treffer, da ihr Verein nicht zugeordnet ist:";
            for (std::size_t i = 0; i < clubless.size(); ++i) {
                line += (i == 0 ? " " : ", ") + clubless[i];
            }
            doubts.push_back(std::move(line));
        }
    }
    for (const std::string& line : lines) {
        std::cout << line << '\n';
    }
    for (const std::string& line : doubts) {
        std::cout << line << '\n';
    }
    if (new_clubs.empty() && new_scorers.empty()) {
        std::cout << "Nichts Neues zuzuordnen.\n";
        // The status is 1 while doubts remain, so a caller can tell an unfinished mapping from a
        // complete one.
        return doubts.empty() ? 0 : 1;
    }
    // The proposals and doubts have been printed by now, so the user answers knowing both; the
    // doubts are not written.
    if (const std::optional<int> status = refusal_to_write(options)) {
        return *status;
    }
    const std::string before = season::season_text(pool.files.season, built_in_season(pool));
    std::string after = before;
    // The block must begin on a line of its own, even when the file's last line has no line break.
    if (!after.empty() && !after.ends_with('\n')) {
        after += '\n';
    }
    after += mapping_block(new_clubs, new_scorers);
    // The file with the block appended must still be a season the programs take.
    season::Problems problems;
    // Read only for the problems it reports; the season itself is dropped. Tippers are optional
    // here because the mapping may be made before there are any.
    if (view.scorer) {
        season::read_scorer_season(after, problems, season::Tippers::optional);
    } else {
        season::read_table_season(after, problems, season::Tippers::optional);
    }
    if (!problems.empty()) {
        throw Refused(pool.files.season + ": die Zuordnung ließe sich nicht anfügen (" +
                      problems.front().message + ")");
    }
    // Reached only when the extended text was read without problems, so a refusal leaves the
    // season file as it was.
    platform::replace_file(pool.files.season, after);
    std::cout << "Zuordnung in " << pool.files.season << " geschrieben: " << new_clubs.size()
              << " Vereine, " << new_scorers.size() << " Torschützen.\n";
    return 0;
}

// Loads the pool, gets the league's data, works out the changes, shows them, asks, and writes.
// Each stage throws Refused or returns before the data file is touched, so up to the call of
// save_values a run can end without any change to it.
int run(const common::Pool& pool, const Options& options) {
    // The mapping is made once the clubs and scorers are there, before the tippers may be.
    if (options.map) {
        read_season_for_tip_form(pool);
    } else {
        load_pool(pool);
    }
    const PoolView view = view_of(pool);
    const LeagueMapping mapping =
        read_league_mapping(season::season_text(pool.files.season, built_in_season(pool)));
    // Checked before anything is fetched, so a label that cannot be used ends the run at once.
    const std::optional<std::string> label =
        options.label ? std::optional(page_label(*options.label)) : std::nullopt;
    LeagueData data;
    if (options.files.empty()) {
        fetch_answers(data, mapping, view, options);
    } else {
        read_files(data, options.files);
    }
    // Must come before keep_answers: answers of the wrong league or season are then not stored in
    // place of good ones.
    check_league(data, mapping);
    keep_answers(data);
    if (options.map) {
        return propose_mapping(pool, data, mapping, view, options);
    }
    const Outcome outcome = outcome_of(data, mapping, view, options);
    // The values of a pasted list do not come from the matches, so gaps in their lists of goals do
    // not matter then.
    if (data.pasted.empty()) {
        note_missing_goals(data, options);
    }
    for (const std::string& line : outcome.changes) {
        std::cout << line << '\n';
    }
    for (const std::string& line : outcome.unmapped) {
        std::cout << line << '\n';
    }
    // One refused line is enough to write nothing, although the other changes have already been
    // shown; a half-taken list would be hard to notice later.
    if (!outcome.refused.empty()) {
        for (const std::string& line : outcome.refused) {
            std::cerr << line << '\n';
        }
        std::cerr << "Nichts geschrieben.\n";
        return 1;
    }
    if (outcome.changes.empty()) {
        std::cout << "Keine Änderung.\n";
        // With --seiten the run goes on without changes, as the pages may be wanted for unchanged
        // values; the question then concerns the pages alone.
        if (!label) {
            return 0;
        }
    }
    if (const std::optional<int> status = refusal_to_write(options)) {
        return *status;
    }
    if (!outcome.changes.empty()) {
        // Comes before the pages: their writers are given only the label, and it is here that the
        // new values reach the programs' tables.
        save_values(view, outcome.values);
        std::cout << "Geschrieben: " << pool.files.data << '\n';
    }
    if (label) {
        write_pages(pool, view, *label);
    }
    return 0;
}

}  // namespace

// Returns 0 when done or when there was nothing to do, 1 for refused input and nothing_written
// when nobody said yes. Other exceptions, such as those for files that cannot be written, are not
// caught here and go on to the caller.
int ergebnisse(const common::Pool& pool, const Arguments& arguments) {
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        return usage_error("ergebnisse");
    }
    try {
        return run(pool, *options);
    } catch (const Refused& refusal) {
        std::cerr << refusal.what() << "\nNichts geschrieben.\n";
    } catch (const lg::BadAnswer& bad) {
        std::cerr << bad.what() << "\nNichts geschrieben.\n";
    }
    return 1;
}

}  // namespace werkzeug
