#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "history/history.h"

// What the tippers' view (common/tippers_view.h) takes of this program's tables.
namespace scorertip {

// The standings and the entered values under the typed date (CP437), standings computed.
history::Snapshot take_snapshot(const std::string& typed_date);
// Every tipper's tips, who picked whom and the goals as entered, for the page.
common::PoolTables pool_tables();
// The entered values as a snapshot's values give them, by name.
void restore_values(const std::vector<history::Value>& values);

// The tippers' view of this pool: after the classic page, and again from the history.
void write_phone_view(const std::string& typed_date);
void write_phone_view_from_history();

}  // namespace scorertip
