/*
 * Records a snapshot in the season's history and rebuilds the phone page, chat text, spreadsheet
 * and feed from it. write_phone_files records first and rebuilds only if the history took the
 * snapshot; write_phone_files_from does the rebuilding from snapshots it is handed. With no
 * snapshots it removes the four files instead.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/classic_page.h"
#include "common/phone_page.h"
#include "files/files.h"
#include "history/history.h"
#include "runtime/run_time_error.h"

namespace common {

namespace {

// lstat does not follow links, so a dangling link counts as present; a failure of any kind counts
// as absent.
bool in_site(std::string_view file) {
    struct stat status {};
    return ::lstat(site_file(file).c_str(), &status) == 0;
}

}  // namespace

void write_phone_files_from(const PhonePool& pool, const PhonePool& other,
                            const std::vector<history::Snapshot>& all, PoolTables tables) {
    const std::string files[] = {site_file(pool.page_file), site_file(pool.chat_file),
                                 site_file(pool.csv_file), site_file(pool.feed_file)};
    // Must return before the page is built: phone_page and chat_text take the last snapshot
    // without checking that there is one. A file already gone is no error.
    if (all.empty()) {
        for (const std::string& file : files) {
            if (std::remove(file.c_str()) != 0 && errno != ENOENT) {
                platform::fail(platform::error_number::write_failed, file);
            }
        }
        return;
    }
    tables.other_page = in_site(other.page_file);
    tables.other_classic = in_site(other.classic_file);
    // With 12 snapshots and a limit of 10, begin is 2 and the two oldest are dropped from page and
    // chat.
    const std::size_t begin = all.size() > snapshots_shown ? all.size() - snapshots_shown : 0;
    const std::vector<history::Snapshot> shown(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                               all.end());
    platform::replace_file(files[0], phone_page(pool, other, shown, tables));
    platform::replace_file(
        files[1], chat_text(pool, shown, tables.page_address, tables.missing, tables.late));
    platform::replace_file(files[2], [&](const platform::Pieces& write) {
        history_csv(all, pool.fewest_points_lead, write);
    });
    // Gets the whole history and limits its entries itself: the oldest entry still needs the
    // snapshot before it to find the winners.
    platform::replace_file(files[3], history_feed(pool, all, tables.page_address));
}

std::optional<std::string> write_phone_files(const PhonePool& pool, const PhonePool& other,
                                             const std::string& history_file,
                                             const history::Snapshot& snapshot, PoolTables tables) {
    if (snapshot.label.empty()) {
        return "Stand ohne Datum: Verlauf nicht geändert, nur die klassische Seite geschrieben";
    }
    history::History history(history_file, history::History::Values::of_the_last);
    const history::Recorded recorded = history.record(snapshot);
    // A label already recorded leaves the four files as they were, too.
    if (recorded.outcome == history::Recorded::exists) {
        return "Stand \"" + snapshot.label + "\" gibt es schon (Nr. " +
               std::to_string(recorded.number) + "): Verlauf nicht geändert";
    }
    write_phone_files_from(pool, other, history.snapshots(), std::move(tables));
    return std::nullopt;
}

}  // namespace common
