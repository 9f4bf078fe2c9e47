#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/classic_page.h"
#include "common/phone_page.h"
#include "files/descriptor.h"
#include "files/files.h"
#include "files/text_file.h"
#include "history/history.h"
#include "history/safeguards.h"
#include "runtime/run_time_error.h"
#include "season/names.h"
#include "season/season_file.h"
#include "season/tip_blocks.h"
#include "werkzeug/help.h"
#include "werkzeug/pool_season.h"
#include "werkzeug/publishing.h"
#include "werkzeug/subcommands.h"

namespace werkzeug {

// The blocks' names reach the history at the next snapshot: every one the season check takes
// must fit it.
static_assert(season::longest_written_name <= history::longest_name);

namespace {

// A message is a mail or a chat's export: a few KiB for a block, some MiB for a season's chat.
constexpr std::size_t longest_message = std::size_t{16} * 1024 * 1024;

// A message as it came, and when it was sent as far as the file tells: its last change, or now
// for standard input.
struct Message {
    std::string text;
    std::int64_t changed = 0;
};

// A message from a file (a relative name from where the tool was called) or, for "-", from
// standard input; none, with the line why on stderr, when it is no regular file or larger than
// longest_message, of which no more is read than one byte past it.
std::optional<Message> message_of(const std::string& name) {
    std::int64_t changed = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    std::optional<platform::Descriptor> file;
    if (name != "-") {
        file.emplace(
            ::openat(called_in(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file->open()) {
            if (errno == ENOENT) {
                platform::fail(platform::error_number::file_not_found, name);
            }
            platform::fail_errno(errno, false, name);
        }
        struct stat status {};
        if (::fstat(file->get(), &status) != 0) {
            platform::fail_errno(errno, false, name);
        }
        if (!S_ISREG(status.st_mode)) {
            std::cerr << season::inert(name) << ": ist " << platform::kind_of_file(status.st_mode)
                      << ", keine Textdatei; die Nachricht als Datei speichern oder mit - über "
                         "die Standardeingabe geben\n";
            return std::nullopt;
        }
        changed = status.st_mtime;
    }
    const std::string shown = name == "-" ? "Standardeingabe" : season::inert(name);
    std::string text =
        platform::read_up_to(file ? file->get() : STDIN_FILENO, longest_message + 1, shown);
    if (text.size() > longest_message) {
        std::cerr << shown
                  << ": größer als 16 MiB, also keine Nachricht mit Tips; nur die Nachrichten "
                     "mit den Tips speichern und diese Datei angeben\n";
        return std::nullopt;
    }
    return Message{std::move(text), changed};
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

// The tip form names the tippers already in: once it is published, it is written again with
// the new ones, so that nobody else can take their names.
void rewrite_published_tip_form(const common::Pool& pool) {
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(common::site_file(common::tip_form_file(pool.phone)),
                                          unknown)) {
        return;
    }
    read_season_for_tip_form(pool);
    common::write_tip_form(tip_form(pool));
    std::cout << "Tippschein neu geschrieben: "
              << common::site_file(common::tip_form_file(pool.phone)) << '\n';
    mark_for_publishing(pool);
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
        return usage_error("tipps");
    }
    std::vector<season::TipBlock> found;
    const season::SeasonForm form = season_form(pool);
    for (const std::string& name : names) {
        const std::optional<Message> message = message_of(name);
        if (!message) {
            return 2;
        }
        for (season::TipBlock& block : season::find_tips(message->text, form)) {
            block.sent = block.sent ? block.sent : message->changed;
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
        rewrite_published_tip_form(pool);
    }
    return taken == intake.verdicts.size() ? 0 : taken > 0 ? 1 : 2;
}

}  // namespace werkzeug
