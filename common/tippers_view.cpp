#include "common/tippers_view.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/honours.h"
#include "common/organiser_log.h"
#include "common/phone_page.h"
#include "files/files.h"
#include "history/history.h"

namespace common {

namespace {

// The pool's tables for the page with the roll of honour; a closed season left out of it is a
// line for the organiser.
PoolTables tables_with_honours(const Pool& pool) {
    PoolTables tables = pool.view_tables();
    Honours honours = honours_of(pool.phone);
    for (const std::string& line : honours.left_out) {
        tell_organiser(pool, line);
    }
    tables.honours = std::move(honours.section);
    return tables;
}

}  // namespace

void write_phone_view(const Pool& pool, const std::string& typed_date) {
    pool.refresh_standings();
    std::optional<std::string> line =
        pool.snapshot_refusal != nullptr ? pool.snapshot_refusal() : std::nullopt;
    if (!line) {
        line = write_phone_files(pool.phone, pool.other_phone, pool.files.history,
                                 pool.take_snapshot(typed_date), tables_with_honours(pool));
    }
    if (line) {
        tell_organiser(pool, *line);
    }
    pool.write_tip_form();
}

void write_phone_view_from_history(const Pool& pool) {
    const std::vector<history::Snapshot> all =
        history::History(pool.files.history, history::History::Values::of_the_last).snapshots();
    if (all.empty()) {
        // No snapshot left: the files go, and there are no standings to make tables of.
        write_phone_files_from(pool.phone, pool.other_phone, all, PoolTables{});
        return;
    }
    pool.restore_values(all.back().values);
    pool.refresh_standings();
    platform::write_with_one_sync([&] {
        write_phone_files_from(pool.phone, pool.other_phone, all, tables_with_honours(pool));
    });
}

}  // namespace common
