/*
 * Writes the classic page and the tippers' view for one date, either asked for or given. Both ways
 * end in write_dated_pages, so the pages come from the same steps.
 */
#include "common/pages_command.h"

#include "common/classic_page.h"
#include "common/tippers_view.h"
#include "files/files.h"
#include "toolkit/screen.h"

namespace common {

void write_pages(const Pool& pool,
                 std::vector<std::string> (*classic_page)(const std::string& date)) {
    const auto date = ask_page_date(toolkit::key_char);
    if (!date) {
        return;
    }
    write_dated_pages(pool, classic_page, *date);
}

void write_dated_pages(const Pool& pool,
                       std::vector<std::string> (*classic_page)(const std::string& date),
                       const std::string& date) {
    // Must come before classic_page runs, which makes its lines from these standings.
    pool.refresh_standings();
    // Every file of the command with one round of syncs.
    platform::write_with_one_sync([&] {
        write_page(pool.phone.classic_file, classic_page(date));
        write_phone_view(pool, date);
    });
}

}  // namespace common
