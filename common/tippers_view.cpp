#include "common/tippers_view.h"

#include <optional>
#include <vector>

#include "common/organiser_log.h"
#include "common/phone_page.h"
#include "files/files.h"
#include "history/history.h"

namespace common {

void write_phone_view(const Pool& pool, const std::string& typed_date) {
    pool.refresh_standings();
    std::optional<std::string> line =
        pool.snapshot_refusal != nullptr ? pool.snapshot_refusal() : std::nullopt;
    if (!line) {
        line = write_phone_files(pool.phone, pool.other_phone, pool.files.history,
                                 pool.take_snapshot(typed_date), pool.view_tables());
    }
    if (line) {
        tell_organiser(pool, *line);
    }
    pool.write_tip_form();
}

void write_phone_view_from_history(const Pool& pool) {
    const std::vector<history::Snapshot> all =
        history::History(pool.files.history, history::History::Values::of_the_last).snapshots();
    if (!all.empty()) {
        pool.restore_values(all.back().values);
        pool.refresh_standings();
    }
    platform::write_with_one_sync(
        [&] { write_phone_files_from(pool.phone, pool.other_phone, all, pool.view_tables()); });
}

}  // namespace common
