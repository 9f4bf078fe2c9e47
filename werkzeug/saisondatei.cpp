// tippspiel saisondatei: the next season file written from the league's open data, its clubs
// (with codes proposed from their short names) and, for VINDEL01, the leading scorers of the
// season before who still play in the league, with the mapping to the league filled in.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/files.h"
#include "history/history.h"
#include "season/scorer_season.h"
#include "season/season_file.h"
#include "season/table_season.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "werkzeug/einstellungen.h"
#include "werkzeug/help.h"
#include "werkzeug/league_answers.h"
#include "werkzeug/league_fetch.h"
#include "werkzeug/name_matching.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

namespace lg = league;

// The exit status when the proposal was fine but not confirmed, apart from the 1 of a refusal.
constexpr int nothing_written = 3;

// Ends a run from any depth below saisondatei, which prints the message and returns 1.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of the call. An empty league or a year of 0 means that the word was not given, which
// parse refuses; without scorers, run chooses their number itself.
struct Options {
    std::string league;
    long long year = 0;
    std::optional<std::size_t> scorers;
    bool yes = false;
};

// Four digits at most, so that stoll and stoul can neither throw nor overflow on a text that
// passed.
bool digits(std::string_view text) {
    return !text.empty() && text.size() <= 4 &&
           std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The league's word goes unescaped into the address and between quotes into the season file, so
// only characters that are plain in both are let through.
bool shortcut(std::string_view text) {
    return !text.empty() && text.size() <= 32 && std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Gives nothing for an unknown word, a missing value or one out of range, and the callers then
// show the usage. The test for value comes first in each condition because it guards arguments[i +
// 1]. A word given twice counts with its last value.
std::optional<Options> parse(const Arguments& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool value = i + 1 < arguments.size();
        if (word == "--ja") {
            options.yes = true;
        } else if (word == "--liga" && value && shortcut(arguments[i + 1])) {
            options.league = arguments[++i];
        } else if (word == "--jahr" && value && digits(arguments[i + 1]) &&
                   std::stoll(arguments[i + 1]) >= 1901 && std::stoll(arguments[i + 1]) <= 2200) {
            options.year = std::stoll(arguments[++i]);
        } else if (word == "--torschuetzen" && value && digits(arguments[i + 1])) {
            options.scorers = std::stoul(arguments[++i]);
        } else {
            return std::nullopt;
        }
    }
    if (options.league.empty() || options.year == 0) {
        return std::nullopt;
    }
    return options;
}

// Fetches one answer from the configured address, with path, league and year appended:
// getmatchdata, bl1 and 2024 end it in /getmatchdata/bl1/2024. Slashes at the end of the setting
// are removed first, so that none is doubled.
std::string answer(std::string_view path, const std::string& league, long long year) {
    const Settings settings = pool_settings();
    std::string address = settings.league_address;
    while (address.ends_with('/')) {
        address.pop_back();
    }
    address.append("/").append(path).append("/").append(league).append("/").append(
        std::to_string(year));
    try {
        // A failed fetch becomes a Refused, so it ends like any other reason not to write.
        return lg::fetch(address, settings.league_time_limit, lg::largest_answer);
    } catch (const lg::FetchError& error) {
        throw Refused(std::string("Ligadaten ") + error.what());
    }
}

// A name from the league that may go into the season file: no control or invisible character.
const std::string& plain(const std::string& name) {
    // A quote or a backslash would end or change the quoted string that text_of builds without
    // escaping. The name comes back by reference, so the argument must outlive the use of the
    // result.
    if (name.empty() || lg::shown(name) != name || name.find('"') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        throw Refused("Ligadaten: der Name \"" + lg::shown(name) +
                      "\" enthält Zeichen, die nicht in die Saisondatei gehören");
    }
    return name;
}

// A code of two or three capitals or digits, from the short name, unique among the taken ones.
std::string code_for(const lg::Team& team, std::set<std::string>& taken) {
    // Candidates are collected in order of preference and the first free one wins. The letters
    // bremen of a single word give BRE, then BRM and BRN from the later letters, then BR1 to BR9;
    // with two words or more, the initials come right after the first three letters.
    std::vector<std::string> words = words_of(team.short_name, true);
    std::string letters;
    for (const std::string& word : words) {
        letters += word;
    }
    // A short name of a number ("04") says less than the name.
    if (letters.size() < 3 || std::ranges::all_of(letters, [](char c) { return c < 'a'; })) {
        words = words_of(team.name, true);
        letters.clear();
        for (const std::string& word : words) {
            letters += word;
        }
    }
    const auto upper = [](std::string text) {
        for (char& c : text) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return text;
    };
    std::vector<std::string> tries;
    if (letters.size() >= 3) {
        tries.push_back(letters.substr(0, 3));
    }
    if (words.size() >= 2) {
        std::string initials;
        for (const std::string& word : words) {
            initials += word.front();
        }
        tries.push_back(initials.substr(0, 3));
    }
    // The first round repeats the first three letters, which does no harm: a candidate already
    // taken is passed over below.
    for (std::size_t k = 2; k < letters.size(); ++k) {
        tries.push_back(letters.substr(0, 2) + letters[k]);
    }
    // With one letter only, this still gives codes such as A1; with none it gives a bare digit,
    // which the length test below drops.
    for (char digit = '1'; digit <= '9'; ++digit) {
        tries.push_back(letters.substr(0, std::min<std::size_t>(2, letters.size())) + digit);
    }
    for (const std::string& candidate : tries) {
        std::string code = upper(candidate);
        if (code.size() >= 2 && !taken.contains(code)) {
            taken.insert(code);
            return code;
        }
    }
    throw Refused("Ligadaten: kein freies Kürzel für \"" + lg::shown(team.name) + "\"");
}

// The way back from code_points: names are cut as characters and not as bytes, so a cut cannot
// split an umlaut.
std::string utf8_of(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        platform::append_utf8(out, c);
    }
    return out;
}

// A scorer's name as the season file takes it, at most 13 characters: the whole name, else the
// last name, with the first name's initial where another scorer has that last name.
std::string scorer_name(const std::string& name, const std::set<std::string>& taken) {
    // Max Mustermann has 14 characters and becomes Mustermann; if that is in taken, it becomes M.
    // Mustermann, which has exactly 13. As taken holds only the scorers before this one, the first
    // with a last name keeps it without the initial.
    const std::u32string whole = platform::utf8::code_points(name);
    if (whole.size() <= season::scorer_name_length && !taken.contains(name)) {
        return name;
    }
    const std::size_t blank = name.rfind(' ');
    std::u32string last =
        platform::utf8::code_points(blank == std::string::npos ? name : name.substr(blank + 1));
    if (blank != std::string::npos && taken.contains(utf8_of(last))) {
        last = whole.substr(0, 1) + U". " + last;
    }
    // The min makes this a cut only; a bare resize would fill short names up with null characters.
    last.resize(std::min(last.size(), season::scorer_name_length));
    return utf8_of(last);
}

// A club of the new season. For the table pool, code holds the club's name as the season file
// lists it, not a short code.
struct Club {
    lg::Team team;
    std::string code;
};

// Builds the whole season file in memory; run checks the text before anything is written. The
// number beside each scorer is an index into clubs, so clubs must keep the order it had when the
// scorers were chosen. Names are put between quotes as they are and must have passed plain.
std::string text_of(bool scorer, const Options& options, const std::vector<Club>& clubs,
                    const std::vector<std::pair<lg::GoalGetter, std::size_t>>& scorers) {
    const std::string program = scorer ? "VINDEL01" : "marost01";
    // The second year is written digit by digit to keep a leading zero: 2025 gives 2025/26, 2008
    // gives 2008/09 and 2099 gives 2099/00.
    const std::string season_name = std::to_string(options.year) + "/" +
                                    std::to_string((options.year + 1) % 100 / 10) +
                                    std::to_string((options.year + 1) % 10);
    std::string text = "# Die Saison von " + program + ", vorgeschlagen aus den Daten der Liga \"" +
                       options.league + "\" " + std::to_string(options.year) +
                       " (tippspiel\n# saisondatei): vor dem Start prüfen und ändern. Text in "
                       "UTF-8 (mehr in: man tippspiel-saison).\n"
                       "saison = \"" +
                       season_name +
                       "\"\n"
                       "liga = \"" +
                       options.league +
                       "\"\n"
                       "liga_saison = " +
                       std::to_string(options.year) + "\n\n";
    if (scorer) {
        text +=
            "# Vereinskürzel, 2 oder 3 Buchstaben oder Ziffern, nach Vereinsnummer (ordnet die "
            "Toreingabe).\nvereine = [\n";
        for (const Club& club : clubs) {
            text += "    \"" + club.code + "\",  # " + club.team.name + "\n";
        }
        text +=
            "]\n\n# Die Torschützen (Namen mit höchstens 13 Zeichen) mit dem Kürzel ihres "
            "Vereins, nach ihren\n# Toren in der Saison davor.\n";
        for (const auto& [getter, club] : scorers) {
            text += "\n[[torschuetzen]]\nname = \"" + getter.name + "\"\nverein = \"" +
                    clubs[club].code + "\"\n";
        }
    } else {
        text += "# Vereinsnamen mit höchstens 20 Zeichen, nach Vereinsnummer.\nvereine = [\n";
        for (const Club& club : clubs) {
            // The full name follows as a comment only where the short name had to stand in for it.
            text += "    \"" + club.code + "\"," +
                    (club.code == club.team.name ? std::string() : "  # " + club.team.name) + "\n";
        }
        text += "]\n";
    }
    text +=
        "\n# Die Tipper kommen mit dem Tippschein dazu (tippspiel tippschein, tippspiel "
        "tipps).\n\n# Zuordnung zu den Ligadaten: jeder Verein";
    text += scorer ? " und Torschütze" : "";
    text += " mit seiner Nummer bei der Liga.\n[[zuordnung]]\n";
    // The code is quoted within the key because a club's name in the table pool may contain
    // blanks.
    for (const Club& club : clubs) {
        text += "vereine.\"" + club.code + "\" = " + std::to_string(club.team.id) + "\n";
    }
    // For the table pool scorers is empty, and nothing is added here.
    for (const auto& [getter, club] : scorers) {
        text += "torschuetzen.\"" + getter.name + "\" = " + std::to_string(getter.id) + "\n";
    }
    return text;
}

// The season in the pool is under way while it has a data file or a snapshot.
bool under_way(const common::Pool& pool) {
    // With an error code these tests do not throw: a path that cannot be examined counts as not
    // there.
    std::error_code unknown;
    if (std::filesystem::exists(pool.files.data, unknown)) {
        return true;
    }
    if (!std::filesystem::is_regular_file(pool.files.history, unknown)) {
        return false;
    }
    // One snapshot is enough to decide, so no more than one is asked for.
    return !history::History(pool.files.history).snapshots(1).empty();
}

// Fetches, chooses, checks, shows and asks, and replaces the season file only as the last step:
// whatever is thrown or declined before that leaves the old file as it was. The clubs come from
// the year asked for, the scorers from the year before it.
int run(const common::Pool& pool, const Options& options) {
    const bool scorer = pool.program == "VINDEL01";
    if (under_way(pool)) {
        throw Refused("Die Saison in diesem Tippspiel läuft noch (" + pool.files.data +
                      " oder Verlauf): zuerst tippspiel neue-saison");
    }
    const std::vector<lg::Team> teams = lg::read_teams(
        answer("getavailableteams", options.league, options.year), "getavailableteams");
    const auto& limits = scorer ? season::scorer_season_clubs : season::table_season_clubs;
    if (teams.size() < limits.least || teams.size() > limits.most) {
        throw Refused("Ligadaten: " + std::to_string(teams.size()) +
                      " Mannschaften; die Saison "
                      "nimmt " +
                      std::to_string(limits.least) + " bis " + std::to_string(limits.most));
    }
    std::vector<Club> clubs;
    std::set<std::string> codes;
    // From the league's number of a team to its index in clubs. It finds a team listed twice, and
    // later tells whether a scorer's club plays in the new season.
    std::map<long long, std::size_t> club_of_team;
    for (const lg::Team& team : teams) {
        // The full name is checked even where the short one will be used, since it goes into the
        // file's comments either way.
        plain(team.name);
        if (club_of_team.contains(team.id)) {
            throw Refused("Ligadaten: Mannschaft " + std::to_string(team.id) +
                          " steht zweimal darin");
        }
        // Taken before the push_back below, the size is the index this club is about to get.
        club_of_team[team.id] = clubs.size();
        std::string name = team.name;
        if (!scorer && platform::utf8::code_points(name).size() > season::table_name_length) {
            name = team.short_name;
        }
        // The short name may have replaced the checked one, so plain looks at the name that is
        // really used.
        clubs.push_back({team, scorer ? code_for(team, codes) : plain(name)});
    }
    std::vector<std::pair<lg::GoalGetter, std::size_t>> scorers;
    if (scorer) {
        // The number of scorers is the one from --torschuetzen, else as many as the present season
        // file has, else 45.
        std::size_t wanted = 45;
        const std::string current = season::season_text(pool.files.season, built_in_season(pool));
        // Faults in the present season file do not stop the run; they only keep its number of
        // scorers from being used.
        season::Problems problems;
        const season::ScorerSeason now =
            season::read_scorer_season(current, problems, season::Tippers::optional);
        if (problems.empty() && !now.scorers.empty()) {
            wanted = now.scorers.size();
        }
        wanted = options.scorers.value_or(wanted);
        if (wanted < season::scorer_season_scorers.least ||
            wanted > season::scorer_season_scorers.most) {
            throw Refused("--torschuetzen " + std::to_string(wanted) + ": die Saison nimmt " +
                          std::to_string(season::scorer_season_scorers.least) + " bis " +
                          std::to_string(season::scorer_season_scorers.most));
        }
        // For the year 2025 both answers are those of 2024: the list of scorers with their goals,
        // and the matches that show for which team each of them scored.
        std::vector<lg::GoalGetter> getters = lg::read_goal_getters(
            answer("getgoalgetters", options.league, options.year - 1), "getgoalgetters");
        const std::vector<lg::Match> matches = lg::read_matches(
            answer("getmatchdata", options.league, options.year - 1), "getmatchdata");
        // Each player's club: the one he last scored for, in the order of the matchdays.
        std::map<long long, std::pair<long long, long long>> last_club;  // matchday, team
        // The goals carry the score after them, not the team, so the team is found by comparing
        // with the score before; both counts start again at 0 with each match.
        for (const lg::Match& match : matches) {
            long long before1 = 0;
            long long before2 = 0;
            for (const lg::Goal& goal : match.goals) {
                // From 1:0 to 1:1 only the second count rises, so the goal is team2's. If neither
                // rises, the team stays 0 and the goal says nothing about the player's club.
                long long team = goal.score1 > before1   ? match.team1.id
                                 : goal.score2 > before2 ? match.team2.id
                                                         : 0;
                before1 = goal.score1;
                before2 = goal.score2;
                // An own goal raises the opponent's count, so the player belongs to the other
                // team.
                if (goal.own_goal && team != 0) {
                    team = team == match.team1.id ? match.team2.id : match.team1.id;
                }
                // A new entry starts as 0 and 0, so the first goal with a known team fills it. The
                // matches need not be sorted: an earlier matchday does not replace a later one,
                // and within the same matchday the goal read last counts.
                auto& [matchday, club] = last_club[goal.getter_id];
                if (team != 0 && match.matchday >= matchday) {
                    matchday = match.matchday;
                    club = team;
                }
            }
        }
        // Most goals first and equal goals by name, so the cut at the wanted number does not hang
        // on the order of the league's list.
        std::ranges::stable_sort(getters, [](const lg::GoalGetter& a, const lg::GoalGetter& b) {
            return a.goals != b.goals ? a.goals > b.goals : a.name < b.name;
        });
        std::set<std::string> names;
        for (lg::GoalGetter& getter : getters) {
            const auto club = last_club.find(getter.id);
            // Once enough are chosen, the rest are passed over, as is a player without a goal in
            // the matches, whose club is unknown.
            if (scorers.size() == wanted || club == last_club.end()) {
                continue;
            }
            // A club that is not among the new season's teams, for example after relegation, takes
            // its scorers out of the choice, and the next ones in the list move up.
            const auto in_league = club_of_team.find(club->second.second);
            if (in_league == club_of_team.end()) {
                continue;
            }
            // The shortened name replaces the league's before the copy into scorers, so the file's
            // entries, its mapping and the lines shown below all use the same spelling.
            getter.name = scorer_name(plain(getter.name), names);
            names.insert(getter.name);
            scorers.emplace_back(getter, in_league->second);
        }
        // Fewer than wanted is accepted as long as the season's least number is reached.
        if (scorers.size() < season::scorer_season_scorers.least) {
            throw Refused("Ligadaten: nur " + std::to_string(scorers.size()) +
                          " Torschützen der Saison davor spielen noch in der Liga; die Saison "
                          "braucht " +
                          std::to_string(season::scorer_season_scorers.least));
        }
    }
    const std::string text = text_of(scorer, options, clubs, scorers);
    // The proposal goes through the season reader before it is offered, so a fault in it is
    // reported with its line and does not reach the file. Tippers are optional here because the
    // text has none yet.
    season::Problems problems;
    if (scorer) {
        season::read_scorer_season(text, problems, season::Tippers::optional);
    } else {
        season::read_table_season(text, problems, season::Tippers::optional);
    }
    if (!problems.empty()) {
        throw Refused(pool.files.season + " aus den Ligadaten, Zeile " +
                      std::to_string(problems.front().line) + ": " + problems.front().message);
    }
    // The choice is shown before the question, with the league's numbers in brackets, so that
    // codes and names can be judged before the answer.
    for (const Club& club : clubs) {
        std::cout << "Verein " << club.code << ": " << club.team.name << " (" << club.team.id
                  << ")\n";
    }
    for (const auto& [getter, club] : scorers) {
        std::cout << "Torschütze " << getter.name << " (" << clubs[club].code << "), "
                  << getter.goals << " Tore (" << getter.id << ")\n";
    }
    if (!options.yes) {
        // Without a terminal nobody can answer, so the run ends after showing the proposal.
        if (::isatty(STDIN_FILENO) == 0) {
            std::cout << "Nichts geschrieben: ohne Terminal nur mit --ja.\n";
            return nothing_written;
        }
        std::cout << pool.files.season << " ersetzen? [j/N] " << std::flush;
        std::string reply;
        // At the end of input reply stays empty, which counts as no, like everything but the four
        // spellings below.
        std::getline(std::cin, reply);
        if (reply != "j" && reply != "J" && reply != "ja" && reply != "Ja") {
            std::cout << "Nichts geschrieben.\n";
            return nothing_written;
        }
    }
    platform::replace_file(pool.files.season, text);
    std::cout << "Geschrieben: " << pool.files.season << '\n';
    return 0;
}

}  // namespace

// Sorts the words into those for saisondatei and those for neue_saison, then runs the two in turn.
// With --liga bl1 --jahr 2025 and one further word, league gets the first four and closing the
// last.
int neue_saison_from_league(const common::Pool& pool, const Arguments& arguments) {
    // The words of the league go to the season file written after the season is closed.
    Arguments closing;
    Arguments league;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // One of these words without a value after it goes to closing, where neue_saison has to
        // deal with it.
        if ((word == "--liga" || word == "--jahr" || word == "--torschuetzen") &&
            i + 1 < arguments.size()) {
            league.push_back(word);
            league.push_back(arguments[++i]);
        } else if (word == "--ja") {
            league.push_back(word);
        } else {
            closing.push_back(word);
        }
    }
    // Without a word for the league this is the plain neue_saison, with its arguments unchanged.
    if (league.empty()) {
        return neue_saison(pool, arguments);
    }
    // Checked before the season is closed, so a mistyped league or year does not leave a closed
    // season without its new file.
    const std::optional<Options> options = parse(league);
    if (!options) {
        return usage_error("neue-saison");
    }
    // Closing has to come first, because run refuses while a data file or a snapshot is there; if
    // closing fails, its status is returned and no season file is proposed.
    const int closed = neue_saison(pool, closing);
    if (closed != 0) {
        return closed;
    }
    return saisondatei(pool, league);
}

// Returns 0 when the file was written, nothing_written when it was not confirmed and 1 after a
// refusal or an answer that could not be read. Other exceptions, such as those of a failed write,
// pass through to the caller.
int saisondatei(const common::Pool& pool, const Arguments& arguments) {
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        return usage_error("saisondatei");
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
