/*
 * Builds the roll of honour, an HTML list of the champions of closed seasons, from the history
 * files kept in the seasons' directories. honours_of lists the directories and asks season_row for
 * each one, which checks the directory and the file, summarises the history and returns a list
 * item. A season can end as a row, be skipped silently because it holds nothing for this pool, or
 * be left out with a reason that goes into left_out. Trouble with one season therefore costs only
 * its own row.
 */
#include "common/honours.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "files/descriptor.h"
#include "files/trust.h"
#include "history/history.h"
#include "history/season_summary.h"
#include "runtime/run_time_error.h"
#include "text/utf8.h"

namespace common {

namespace {

// Text that a page may show as it is: UTF-8 without control characters (an escape sequence) and
// without the marks that turn the direction of the text around it.
bool plain_text(std::string_view text) {
    const std::optional<std::u32string> characters = platform::utf8::strict_code_points(text);
    if (!characters) {
        return false;
    }
    // Tabs and line breaks fall under the control characters as well. Empty text passes, which
    // season_row relies on when a history records no season name.
    return std::none_of(characters->begin(), characters->end(), [](char32_t c) {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
               (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    });
}

// The names of the entries of a directory held open, those starting with a dot left out.
std::vector<std::string> entry_names(int directory) {
    std::vector<std::string> names;
    // closedir also closes the descriptor it works on, so the listing gets a duplicate and the
    // caller's stays open. Both share one read position, hence the rewind before reading.
    DIR* listing = ::fdopendir(::dup(directory));
    if (listing == nullptr) {
        return names;
    }
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    return names;
}

std::string what_failed(const platform::RunTimeError& error) {
    return error.explanation().empty() ? error.report()
                                       : error.explanation() + " (" + error.report() + ")";
}

// One closed season's row, none when it has no history of this pool or no champion; why says
// what keeps a season that is there out of the roll.
std::optional<std::string> season_row(const PhonePool& pool, const std::string& name,
                                      std::string& why) {
    const std::string directory = std::string(seasons_directory) + "/" + name;
    const std::optional<platform::CheckedDirectory> archive =
        platform::open_trusted_directory(directory);
    // No value means that there is nothing to open, which is no fault; a directory that fails the
    // check arrives with a reason instead and is reported.
    if (!archive) {
        return std::nullopt;
    }
    if (archive->why) {
        why = archive->why.message;
        return std::nullopt;
    }
    const platform::Descriptor held(archive->fd);
    const std::string file = archived_history_file(pool);
    struct stat status {};
    // With AT_SYMLINK_NOFOLLOW a symbolic link is described itself, not its target, so that
    // distrust judges the link.
    if (::fstatat(held.get(), file.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;  // a season of the other program of the pool
    }
    const std::string path = directory + "/" + file;
    if (const platform::Distrust distrusted = platform::distrust(status, path, {}); distrusted) {
        why = distrusted.message;
        return std::nullopt;
    }
    const history::History archived(path, history::History::Values::of_the_last);
    // The flag that says which end of the points leads also chose the file name above, so the two
    // belong together.
    const history::SeasonSummary summary =
        history::summary_of(archived.snapshots(), pool.fewest_points_lead);
    if (summary.champions.empty()) {
        return std::nullopt;
    }
    // The season's name as the season file wrote it, else its directory's.
    const std::string recorded = archived.season().name;
    // Escaping for HTML leaves control and direction characters in place, so names are checked
    // separately; a single bad champion's name keeps the whole season out.
    const bool plain =
        plain_text(recorded) &&
        std::all_of(summary.champions.begin(), summary.champions.end(),
                    [](const std::string& champion) { return plain_text(champion); });
    if (!plain) {
        why = path + " ist beschädigt: ein Name mit Steuerzeichen oder ungültigem UTF-8";
        return std::nullopt;
    }
    // Joint champions share one row, wins[i] belonging to champions[i]: "A (3 Spieltagssiege), B
    // (1 Spieltagssieg)".
    std::string champions;
    for (std::size_t i = 0; i < summary.champions.size(); ++i) {
        champions += std::string(i == 0 ? "" : ", ") + escape_html(summary.champions[i]) + " (" +
                     std::to_string(summary.wins[i]) +
                     (summary.wins[i] == 1 ? " Spieltagssieg)" : " Spieltagssiege)");
    }
    // The link uses the directory's name even when the history records another one for display:
    // directory "x" leads to "saison-x/" and the pool's page.
    const std::string link = archived_pages_directory(name) + "/" + std::string(pool.page_file);
    return "<li><a href=\"" + escape_html(link) + "\">Saison " +
           escape_html(recorded.empty() ? name : recorded) + "</a>: " + champions + ", " +
           std::to_string(summary.points) + (summary.points == 1 ? " Punkt" : " Punkte") +
           "</li>\n";
}

}  // namespace

std::string archived_pages_directory(const std::string& name) { return "saison-" + name; }

// The scoring rule doubles as the mark of the program, so a further kind of pool would need a
// distinction of its own here.
std::string archived_history_file(const PhonePool& pool) {
    return pool.fewest_points_lead ? "marost01.sqlite" : "VINDEL01.sqlite";
}

// Run-time errors from opening the directory or reading a season become lines in left_out, so the
// caller still gets whatever rows could be made.
Honours honours_of(const PhonePool& pool) {
    Honours honours;
    std::optional<platform::CheckedDirectory> seasons;
    try {
        seasons = platform::open_trusted_directory(seasons_directory);
    } catch (const platform::RunTimeError& error) {
        honours.left_out.push_back("Ehrentafel nicht geschrieben: " + what_failed(error));
        return honours;
    }
    // Without a seasons directory the result is empty and carries no message.
    if (!seasons) {
        return honours;
    }
    if (seasons->why) {
        honours.left_out.push_back("Ehrentafel nicht geschrieben: " + seasons->why.message);
        return honours;
    }
    const platform::Descriptor held(seasons->fd);
    std::vector<std::string> names = entry_names(held.get());
    // Sorting through reverse iterators gives descending order, independent of the order readdir
    // delivers. Names compare as text, so "9" comes before "10".
    std::sort(names.rbegin(), names.rend());
    std::string rows;
    for (const std::string& name : names) {
        struct stat entry {};
        // Only an entry known to be neither a directory nor a link is passed over silently; links
        // and failed lookups go on to season_row, where the directory check decides.
        if (::fstatat(held.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
            continue;  // a file beside the seasons is none of them
        }
        // Fresh for each season, so that one season's reason cannot be reported for the next.
        std::string why;
        try {
            if (const std::optional<std::string> row = season_row(pool, name, why)) {
                rows += *row;
            }
        } catch (const platform::RunTimeError& error) {
            why = what_failed(error);
        }
        if (!why.empty()) {
            std::string line = "Ehrentafel ohne die Saison ";
            line += name;
            line += ": ";
            line += why;
            honours.left_out.push_back(std::move(line));
        }
    }
    // Without rows the section stays empty, which avoids a heading above an empty list.
    if (!rows.empty()) {
        honours.section =
            "<section aria-labelledby=\"ehrentafel\">\n<h2 id=\"ehrentafel\">Ehrentafel</h2>\n"
            "<ul class=\"honours\">\n" +
            rows + "</ul>\n</section>\n";
    }
    return honours;
}

}  // namespace common
