#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "files/files.h"
#include "history/history.h"
#include "runtime/run_time_error.h"
#include "season/season_file.h"
#include "season/tip_blocks.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

namespace {

// When a message was sent, when it says nothing itself: its file's last change, or now for
// standard input.
std::int64_t file_time(const std::string& name) {
    struct stat status {};
    if (name != "-" && ::stat(name.c_str(), &status) == 0) {
        return status.st_mtime;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A message as it came, from a file or (for "-") from standard input.
std::string message_of(const std::string& name) {
    if (name == "-") {
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        platform::fail(platform::error_number::file_not_found, name);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The label of the history's latest snapshot; none before the season is under way.
std::optional<std::string> latest_snapshot(const common::Pool& pool) {
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(pool.files.history, unknown)) {
        return std::nullopt;
    }
    const history::History history(pool.files.history);
    const std::vector<history::Snapshot> latest = history.snapshots(1);
    return latest.empty() ? std::nullopt : std::optional<std::string>(latest.back().label);
}

}  // namespace

// tipps: takes the tippers' blocks from chat exports or mail text into the season file: those
// sent after the deadline only with --nachreichen, a tipper added once the season is under way
// with the snapshot he joined after. Exit status 0 when every block was taken, 1 when some
// were, 2 when none was.
int tipps(const common::Pool& pool, const Arguments& arguments) {
    season::TipRules rules;
    std::vector<std::string> names;
    for (const std::string& argument : arguments) {
        if (argument == "--ersetzen") {
            rules.replace = true;
        } else if (argument == "--nachreichen") {
            rules.take_late = true;
        } else {
            names.push_back(argument);
        }
    }
    if (names.empty()) {
        std::cerr << "Aufruf: tippspiel tipps [VINDEL01|marost01] [-C VERZEICHNIS] [--ersetzen] "
                     "[--nachreichen] DATEI… (- für die Standardeingabe)\n";
        return 2;
    }
    std::vector<season::TipBlock> found;
    const season::SeasonForm form = season_form(pool);
    for (const std::string& name : names) {
        const std::string message = message_of(name);
        const std::int64_t sent = file_time(name);
        for (season::TipBlock& block : season::find_tips(message, form)) {
            block.sent = block.sent ? block.sent : sent;
            found.push_back(std::move(block));
        }
    }
    const std::vector<season::TipBlock> blocks = season::without_repeats(std::move(found));
    if (blocks.empty()) {
        std::cout << "Keine Tips gefunden: ein Tippschein beginnt mit der Zeile [[tipper]] "
                     "oder mit den Zeilen Name: … und Kürzel: ….\n";
        return 2;
    }
    std::error_code unknown;
    if (!std::filesystem::exists(pool.files.season, unknown)) {
        std::cerr << pool.files.season
                  << ": fehlt; die Saisondatei hierher legen (tippspiel legt sie beim Start an)\n";
        platform::fail(platform::error_number::file_not_found, pool.files.season);
    }
    const std::optional<std::string> latest = latest_snapshot(pool);
    rules.joined_after = latest.value_or("");
    const std::string before = season::season_text(pool.files.season, built_in_season(pool));
    const season::TipIntake intake = season::take_tips(before, blocks, form, rules);
    season::refuse_faulty(pool.files.season, intake.season_problems);
    const bool late = latest.has_value();
    std::size_t taken = 0;
    for (const season::TipVerdict& verdict : intake.verdicts) {
        std::cout << season::verdict_line(verdict, late) << '\n';
        taken += verdict.accepted ? 1 : 0;
    }
    if (taken > 0) {
        platform::replace_file(pool.files.season, intake.text);
    }
    return taken == intake.verdicts.size() ? 0 : taken > 0 ? 1 : 2;
}

}  // namespace werkzeug
