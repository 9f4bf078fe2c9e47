#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "history/history.h"

struct sqlite3;

// What keeps a history file that others may have put into the pool, or that is damaged, from
// acting as the organiser or blowing up the pages: the files SQLite keeps beside it, its schema,
// and the size of everything read from it.
namespace history {

// Run-time error 5 naming the file, with a line saying to remove it, when a rollback journal,
// write-ahead log or its index beside database is a link or belongs to another user: SQLite
// would roll the history back to it or merge it in.
void refuse_foreign_side_files(const std::string& database);

// The longest text or row SQLite hands out of the history; a longer one is an error of the read
// (SQLITE_TOOBIG) before it is loaded.
void limit_lengths(sqlite3* db);

// Run-time error 110 with the reason, before anything is written, when the history holds a table,
// index, view or trigger that the program's own ddl does not make, or makes otherwise. Entries
// the ddl makes and the file lacks are fine: ddl makes them. Whether the file has them all.
bool refuse_foreign_schema(sqlite3* db, const std::string& path, const char* ddl);

// What a snapshot can hold; anything beyond is a damaged or forged history.
inline constexpr std::size_t longest_label = 20;  // characters, the width of the date field
inline constexpr std::size_t longest_name = 255;  // bytes of a name as written, UTF-8
inline constexpr std::size_t most_tippers = 20;
inline constexpr std::size_t most_values = 66;   // scorers or clubs
inline constexpr std::int64_t most_value = 255;  // goals or a place, one byte of the data file
// The most a tipper can score: in VINDEL01 255 goals for each of his twenty scorers, times 50
// down to 31 for ranks 1 to 20; marost01's penalty stays far below (20 clubs, 254 places off).
inline constexpr std::int64_t most_points = 255 * (50 + 31) * 20 / 2;

// Run-time error 110, with a line saying the history is damaged and why.
[[noreturn]] void damaged(const std::string& path, const std::string& reason);

// A number read from the history that must lie within least..most, as an int; else damaged.
int checked(std::int64_t number, std::int64_t least, std::int64_t most, const std::string& path,
            const char* what);

// What is wrong with a text read from the history, "" when nothing is: bytes that are no UTF-8,
// or a character that would act on the terminal (a control, a bidi control).
std::string text_flaw(std::string_view text);
// What is wrong with a name, "" when nothing is: more than longest_name bytes, or a text flaw.
std::string name_flaw(std::string_view name);
// "what NUMBER (erlaubt LEAST bis MOST)" for a number outside least..most, else "".
std::string range_flaw(std::int64_t number, std::int64_t least, std::int64_t most,
                       const char* what);

// What keeps the snapshot from being one the programs can have taken, "" when nothing does: a
// label of more than longest_label characters, a name of more than longest_name bytes, more
// than most_tippers standings, a place outside 1 to their number, more than most_values values,
// a number out of its range, or a label, time or name with a text flaw. Said as the line of a
// damaged history says it, naming the snapshot.
std::string flaw_of(const Snapshot& snapshot);

// Run-time error 110 (damaged) when the snapshot has a flaw_of.
void check_snapshot(const Snapshot& snapshot, const std::string& path);

}  // namespace history
