/*
 * Keeps snapshots of standings and values in one SQLite file, in an order of their own, and lets
 * changes be undone from the newest back. The changes share one path: begin() locks the file and
 * has its contents checked, Statements write, journal() notes what was there, and commit() or a
 * rollback ends it. Reading goes through read_rows(), whose result stays in read_ with the file's
 * data version in checked_. A connection's own commits leave that version as it is, so a method
 * that changes the file must also bring read_ in step or drop it. Snapshot numbers taken and
 * returned are places in the order, counted from 1, not row ids.
 */
#include "history/history.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "files/links.h"
#include "history/safeguards.h"
#include "modules/module.h"
#include "runtime/run_time_error.h"
#include "text/utf8.h"

namespace history {

namespace {

// A snapshot's order is its position, kept apart from its row id so that a replaced snapshot
// stays where it was. Values and standings keep the order they were written in. Every change is
// journalled with the snapshot as it was before (its position and label only, for one added),
// so that the changes can be undone one by one, the last first.
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS snapshot (
    id INTEGER PRIMARY KEY,
    position INTEGER NOT NULL UNIQUE,
    label TEXT NOT NULL UNIQUE,
    taken TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS value (
    snapshot INTEGER NOT NULL REFERENCES snapshot(id) ON DELETE CASCADE,
    line INTEGER NOT NULL,
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (snapshot, line)
);
CREATE TABLE IF NOT EXISTS standing (
    snapshot INTEGER NOT NULL REFERENCES snapshot(id) ON DELETE CASCADE,
    line INTEGER NOT NULL,
    tipper TEXT NOT NULL,
    points INTEGER NOT NULL,
    place INTEGER NOT NULL,
    PRIMARY KEY (snapshot, line)
);
CREATE TABLE IF NOT EXISTS season (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS season_entry (
    line INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS change (
    step INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('added', 'corrected', 'renamed', 'removed')),
    position INTEGER NOT NULL,
    label TEXT NOT NULL,
    taken TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS change_value (
    step INTEGER NOT NULL REFERENCES change(step) ON DELETE CASCADE,
    line INTEGER NOT NULL,
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (step, line)
);
CREATE TABLE IF NOT EXISTS change_standing (
    step INTEGER NOT NULL REFERENCES change(step) ON DELETE CASCADE,
    line INTEGER NOT NULL,
    tipper TEXT NOT NULL,
    points INTEGER NOT NULL,
    place INTEGER NOT NULL,
    PRIMARY KEY (step, line)
);
)";

// SQLite, loaded when the first history is opened: a start that writes no pages does without it.
// The Debian package depends on it; a system without it refuses the history with run-time error
// 110 naming the library.
constexpr const char* sqlite_soname = "libsqlite3.so.0";

// The functions of SQLite the history calls, each named once: F(name) for sqlite3_name.
#define HISTORY_SQLITE_FUNCTIONS(F) \
    F(open_v2)                      \
    F(close)                        \
    F(busy_timeout)                 \
    F(exec)                         \
    F(prepare_v2)                   \
    F(finalize)                     \
    F(bind_int64)                   \
    F(bind_text)                    \
    F(step)                         \
    F(reset)                        \
    F(column_int64)                 \
    F(column_text)                  \
    F(column_bytes)                 \
    F(last_insert_rowid)

// One pointer for each function in the list above, its type taken by decltype from sqlite3.h.
// Since decltype does not evaluate its operand, no symbol of SQLite is needed at link time; a
// function added to the list gets its member here and its lookup in sqlite() together.
struct Sqlite {
#define HISTORY_SQLITE_MEMBER(name) \
    decltype(&sqlite3_##name) name;  // NOLINT(bugprone-macro-parentheses)
    HISTORY_SQLITE_FUNCTIONS(HISTORY_SQLITE_MEMBER)
#undef HISTORY_SQLITE_MEMBER
};

// Function is deduced from the member passed in, so the untyped address gets the exact signature
// the header declares. A symbol that is not found is refused here, before a null pointer could be
// called later.
template <typename Function>
void resolve(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(platform::symbol(library, name));
    if (function == nullptr) {
        platform::fail(platform::error_number::history_failed, sqlite_soname);
    }
}

const Sqlite& sqlite() {
    // A function-local static: the lambda runs at the first call, once even if several threads
    // arrive together. If it throws, the static stays uninitialized and the next call tries again.
    static const Sqlite loaded = [] {
        const platform::Loaded library = platform::open_system_library(sqlite_soname);
        if (library.handle == nullptr) {
            platform::fail(platform::error_number::history_failed, sqlite_soname);
        }
        Sqlite functions{};
// The # operator turns the listed name into text, so F(step) fills functions.step from the symbol
// "sqlite3_step".
#define HISTORY_SQLITE_RESOLVE(name) resolve(library.handle, functions.name, "sqlite3_" #name);
        HISTORY_SQLITE_FUNCTIONS(HISTORY_SQLITE_RESOLVE)
#undef HISTORY_SQLITE_RESOLVE
        return functions;
    }();
    return loaded;
}

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    // With -1 the SQL is read up to its terminating zero. A failed prepare leaves statement_ null,
    // which ok() reports; callers test it first in a chain of ||, so that nothing is bound to or
    // run on a statement that does not exist.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite().prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            sqlite().finalize(statement_);
            statement_ = nullptr;
        }
    }
    // Finalizing a null statement does nothing, so this also holds after a failed prepare. The
    // statements are locals of the methods that use them and so are gone before the connection
    // closes; sqlite3_close refuses to close one with statements left.
    ~Statement() { sqlite().finalize(statement_); }
    // Two copies would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    // Parameters count from 1 (?1 is index 1), while the columns in number() and text() count from
    // 0.
    bool bind(int index, std::int64_t number) {
        return sqlite().bind_int64(statement_, index, number) == SQLITE_OK;
    }
    bool bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes before it returns, so a temporary such as
        // the std::string(kind) in journal() may be bound.
        return sqlite().bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite().step(statement_); }
    // For statements that return no rows: one step carries them out and SQLITE_DONE means success.
    // The reset afterwards lets the same statement be bound and run again, as the loops over
    // values and standings in record() do; the bindings stay until they are replaced.
    bool run() {
        const bool done = step() == SQLITE_DONE;
        reset();
        return done;
    }
    void reset() { sqlite().reset(statement_); }
    std::int64_t number(int column) const { return sqlite().column_int64(statement_, column); }
    std::string text(int column) const {
        // The text is asked for before its length: column_text may convert the value, and
        // column_bytes then gives the size of the converted UTF-8. Taking that size keeps zero
        // bytes inside the text, and a NULL column becomes an empty string.
        const auto* bytes = sqlite().column_text(statement_, column);
        return bytes == nullptr
                   ? std::string()
                   : std::string(
                         reinterpret_cast<const char*>(bytes),
                         static_cast<std::size_t>(sqlite().column_bytes(statement_, column)));
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

// Trims blanks and tabs at both ends and leaves those inside. "  Runde 3\t" has first = 2 and last
// = 8, so 7 characters from index 2 remain: "Runde 3". A text of nothing but blanks and tabs gives
// an empty label.
std::string label_of(const std::string& typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = typed.find_last_not_of(" \t");
    return typed.substr(first, last - first + 1);
}

std::string now_utc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would share a static one between
    // threads.
    gmtime_r(&now, &utc);
    char text[32];
    // A year of four digits gives 20 characters and the terminating zero, which fit into the 32.
    // The fixed width and falling units make such texts sort in order of time.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

History::History(std::string path, Values values) : path_(std::move(path)), values_(values) {
    std::error_code unknown;
    // symlink_status looks at the link itself, so a link that points nowhere counts as existing.
    // So does a path whose status cannot be found out for another reason than absence; the cleanup
    // below then leaves it alone.
    const bool existed = std::filesystem::symlink_status(path_, unknown).type() !=
                         std::filesystem::file_type::not_found;
    sqlite();  // loaded before anything is made, so that a missing library leaves no file
    // Only a link of the user's own or of the directory's owner is followed, as for the data
    // files; SQLite follows none itself.
    const std::string target = platform::follow_links(path_).path;
    // Checked on the followed path, since SQLite names its journal after the file it opens, and
    // before the opening, since SQLite may play back a journal it finds there.
    refuse_foreign_side_files(target);
    try {
        if (sqlite().open_v2(target.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr) != SQLITE_OK) {
            fail();
        }
        limit_lengths(db_);
        // Another process holding the lock is waited for up to 2000 milliseconds before a call
        // gives up with SQLITE_BUSY.
        sqlite().busy_timeout(db_, 2000);
        // Nothing of the file's schema runs functions with side effects; and a schema that is
        // not the program's own is refused before anything is written.
        execute("PRAGMA trusted_schema = OFF");
        const bool complete = refuse_foreign_schema(db_, path_, schema);
        // A rollback journal with full syncs: whatever ends the process, the file holds every
        // snapshot committed before and none half. The history is read in one pass, table by
        // table, which a larger page cache would not speed up: half a megabyte is enough.
        execute(
            "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; "
            "PRAGMA cache_size = -512;");
        // IF NOT EXISTS lets the whole schema run over a file that has some of the tables: those
        // present keep their rows, the others are added.
        if (!complete) {
            execute(schema);
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here. sqlite3_open_v2 can leave a handle even when it fails, and closing a null one does
        // nothing.
        sqlite().close(db_);
        // A history that could not be made leaves nothing behind, not even an empty file.
        if (!existed) {
            // The form with an error code does not throw, so a failed removal cannot take the
            // place of the error being reported.
            std::filesystem::remove(path_, unknown);
        }
        throw;
    }
}

History::~History() { sqlite().close(db_); }

// Callers go on as if this does not return: after a failed ok() they would otherwise step a
// statement that is not there. It leaves an open transaction open; abandon() is the one that rolls
// back first.
void History::fail() const { platform::fail(platform::error_number::history_failed, path_); }

void History::fail_read(int status) const {
    // SQLite reports SQLITE_TOOBIG when a text is beyond the connection's length limit. That
    // speaks of the file's contents and not of a failed access, hence the message of its own. Like
    // fail(), this does not roll back, so within a transaction the caller does so before.
    if (status == SQLITE_TOOBIG) {
        damaged(path_, "ein Text, länger als ein Stand ihn haben kann");
    }
    fail();
}

void History::execute(const char* sql) const {
    if (sqlite().exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail();
    }
}

// Gives an empty record when no season has been written yet: no row leaves the name empty, and no
// entries leave the list empty. Each text read is checked before it is used.
SeasonRecord History::season() const {
    SeasonRecord record;
    Statement name(db_, "SELECT name FROM season WHERE id = 1");
    Statement names(db_, "SELECT name FROM season_entry ORDER BY line");
    if (!name.ok() || !names.ok()) {
        fail();
    }
    const auto check = [&](const std::string& text) {
        if (const std::string flaw = name_flaw(text); !flaw.empty()) {
            damaged(path_, "die Saison: " + flaw);
        }
        return text;
    };
    int row = name.step();
    if (row == SQLITE_ROW) {
        record.name = check(name.text(0));
    } else if (row != SQLITE_DONE) {
        fail_read(row);
    }
    // The step comes before the size test, so one name beyond most_values is kept and the loop
    // then ends with row still SQLITE_ROW. That is why SQLITE_ROW is no error below, and why the
    // size alone tells a list that is too long from one that just fits.
    while ((row = names.step()) == SQLITE_ROW && record.names.size() <= most_values) {
        record.names.push_back(check(names.text(0)));
    }
    if (row != SQLITE_DONE && row != SQLITE_ROW) {
        fail_read(row);
    }
    if (record.names.size() > most_values) {
        damaged(path_, "die Saison: mehr als " + std::to_string(most_values) + " Namen");
    }
    return record;
}

namespace {

// What makes a snapshot one of another season than the recorded one, "" when none does.
std::string first_difference(const SeasonRecord& recorded, bool has_record,
                             const Snapshot& snapshot) {
    // Needed because an empty record would otherwise differ from a snapshot with values: nothing
    // in common, and more names than recorded.
    if (!has_record) {
        return {};
    }
    // The names of the season are compared when both sides have one; a missing name on either side
    // is no difference.
    if (!recorded.name.empty() && !snapshot.season.empty() && recorded.name != snapshot.season) {
        return "im Verlauf steht die Saison \"" + recorded.name + "\", in der Saisondatei \"" +
               snapshot.season + "\"";
    }
    // The names must agree place by place over the shorter list; what is left over on one side is
    // judged after the loop. Recorded A, B, C against A, B gives common = 2 and a difference at
    // place 3, since a recorded name may not vanish. Recorded A, B against A, B, C is accepted if
    // names_may_grow is set.
    const std::size_t common = std::min(recorded.names.size(), snapshot.values.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (recorded.names[i] != snapshot.values[i].name) {
            return "an Stelle " + std::to_string(i + 1) + " steht im Verlauf \"" +
                   recorded.names[i] + "\", in der Saisondatei \"" + snapshot.values[i].name + "\"";
        }
    }
    if (recorded.names.size() > common) {
        return "an Stelle " + std::to_string(common + 1) + " steht im Verlauf \"" +
               recorded.names[common] + "\", in der Saisondatei nichts mehr";
    }
    if (snapshot.values.size() > common && !snapshot.names_may_grow) {
        return "an Stelle " + std::to_string(common + 1) + " steht in der Saisondatei \"" +
               snapshot.values[common].name + "\", im Verlauf nichts mehr";
    }
    return {};
}

}  // namespace

// Within the transaction of record: the season record is made, completed or found to differ.
std::string History::check_season(const Snapshot& snapshot) {
    bool has_record = false;
    {
        // The block finalizes the count before the season is read and written. Whether a record
        // exists is told by its row, not by its name, which may be empty.
        Statement count(db_, "SELECT COUNT(*) FROM season");
        if (!count.ok() || count.step() != SQLITE_ROW) {
            abandon();
        }
        has_record = count.number(0) > 0;
    }
    const SeasonRecord recorded = has_record ? season() : SeasonRecord{};
    if (const std::string difference = first_difference(recorded, has_record, snapshot);
        !difference.empty()) {
        // The transaction is ended before the throw, as no caller further up rolls back for this
        // error.
        roll_back();
        const std::string file = std::filesystem::path(path_).filename().string();
        throw platform::RunTimeError(
            platform::error_number::history_of_other_season, path_,
            file + " gehört zu einer anderen Saison: " + difference +
                ". Für eine neue Saison zuerst die alte abschließen: tippspiel neue-saison; "
                "wer mitten in der Saison hinzukommt, gehört ans Ende der Liste.");
    }
    // A recorded name stays; an empty one is filled in by the first snapshot that has one. Row 1
    // is then written in either case, which also makes it when there was none.
    std::string season_name = recorded.name.empty() ? snapshot.season : recorded.name;
    Statement name(db_, "INSERT OR REPLACE INTO season (id, name) VALUES (1, ?1)");
    if (!name.ok() || !name.bind(1, season_name) || !name.run()) {
        abandon();
    }
    Statement entry(db_, "INSERT INTO season_entry (line, name) VALUES (?1, ?2)");
    if (!entry.ok()) {
        abandon();
    }
    for (std::size_t i = recorded.names.size(); i < snapshot.values.size(); ++i) {
        if (!entry.bind(1, static_cast<std::int64_t>(i + 1)) ||
            !entry.bind(2, snapshot.values[i].name) || !entry.run()) {
            abandon();
        }
    }
    return season_name;
}

// IMMEDIATE takes the write lock at once, so no other process can change the file between the
// check and the writes that build on it. If the lock is not granted there is no transaction yet,
// so execute() may fail without a rollback. After a return the caller owes a commit() or
// roll_back().
void History::begin() const {
    refuse_foreign_side_files(platform::follow_links(path_).path);
    execute("BEGIN IMMEDIATE");
    // Nothing is written to a history that is damaged or forged.
    check_read();
}

void History::commit() const {
    // A COMMIT can fail, for instance while another process is still reading, and then leaves the
    // transaction open; abandon() ends it.
    if (sqlite().exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        abandon();
    }
}

// The result is ignored on purpose: after some errors SQLite has already rolled back by itself,
// and a second ROLLBACK then merely reports that no transaction is active.
void History::roll_back() const { sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

void History::abandon() const {
    roll_back();
    fail();
}

// For use within a transaction, since a failure abandons it.
std::size_t History::count() const {
    Statement counted(db_, "SELECT COUNT(*) FROM snapshot");
    if (!counted.ok() || counted.step() != SQLITE_ROW) {
        abandon();
    }
    return static_cast<std::size_t>(counted.number(0));
}

// Called after a snapshot was deleted and before the commit, so that both happen or neither. With
// the season gone, the next record() finds no record and writes its own season and names.
void History::forget_season_when_empty() const {
    if (count() == 0) {
        if (sqlite().exec(db_, "DELETE FROM season_entry; DELETE FROM season", nullptr, nullptr,
                          nullptr) != SQLITE_OK) {
            abandon();
        }
    }
}

// Turns a place in the order, counted from 1, into a row id, or 0 when there is none. Places are
// counted and not read from position, which keeps gaps after a removal: with positions 1, 2 and 4,
// number 3 skips two rows and finds the snapshot at position 4.
std::int64_t History::id_of(std::size_t number) const {
    // Without this, number - 1 would wrap round and reach SQLite as -1, which it takes as no
    // offset: number 0 would name the first snapshot.
    if (number == 0) {
        return 0;
    }
    Statement find(db_, "SELECT id FROM snapshot ORDER BY position LIMIT 1 OFFSET ?1");
    if (!find.ok() || !find.bind(1, static_cast<std::int64_t>(number - 1))) {
        abandon();
    }
    const int found = find.step();
    if (found == SQLITE_ROW) {
        return find.number(0);
    }
    if (found != SQLITE_DONE) {
        abandon();
    }
    return 0;
}

// Copies the snapshot as it stands in the file, so it must run before a correction, renaming or
// removal, but after the insertion of an added one. The snapshot has to exist: for an unknown id
// the INSERT ... SELECT writes no row and still succeeds.
void History::journal(std::int64_t id, const char* kind) const {
    Statement change(db_,
                     "INSERT INTO change (kind, position, label, taken) "
                     "SELECT ?2, position, label, taken FROM snapshot WHERE id = ?1");
    if (!change.ok() || !change.bind(1, id) || !change.bind(2, std::string(kind)) ||
        !change.run()) {
        abandon();
    }
    if (std::string_view(kind) == "added") {
        return;
    }
    // Read at once, because the inserts below would change it. A new step is one above the highest
    // present, so the highest step is the latest change; a step freed by undo() is used again.
    const std::int64_t step = sqlite().last_insert_rowid(db_);
    Statement values(db_,
                     "INSERT INTO change_value (step, line, name, value) "
                     "SELECT ?2, line, name, value FROM value WHERE snapshot = ?1");
    Statement standings(db_,
                        "INSERT INTO change_standing (step, line, tipper, points, place) "
                        "SELECT ?2, line, tipper, points, place FROM standing WHERE snapshot = ?1");
    if (!values.ok() || !values.bind(1, id) || !values.bind(2, step) || !values.run() ||
        !standings.ok() || !standings.bind(1, id) || !standings.bind(2, step) || !standings.run()) {
        abandon();
    }
}

// Throws if a journal entry could not stand as a snapshot. undo() calls it before it deletes
// anything, as its later INSERT ... SELECT copies the rows without looking at them.
void History::journalled(std::int64_t step, const std::string& label, const std::string& taken,
                         bool with_rows) const {
    Snapshot kept{label, taken, {}, {}};
    std::string flaw;
    // Keeps the first flaw found instead of throwing, so that the message at the end can name the
    // journal. The range is checked on the 64-bit number, before the cast to int could cut it;
    // after a flaw the numbers are 0, which does not matter as the entry is refused.
    const auto number = [&](const Statement& row, int column, std::int64_t least, std::int64_t most,
                            const char* what) {
        const std::int64_t read = row.number(column);
        if (flaw.empty()) {
            flaw = range_flaw(read, least, most, what);
        }
        return flaw.empty() ? static_cast<int>(read) : 0;
    };
    if (with_rows) {
        Statement values(db_, "SELECT name, value FROM change_value WHERE step = ?1 ORDER BY line");
        Statement standings(db_,
                            "SELECT tipper, points, place FROM change_standing WHERE step = ?1 "
                            "ORDER BY line");
        if (!values.ok() || !standings.ok() || !values.bind(1, step) || !standings.bind(1, step)) {
            fail();
        }
        int row = 0;
        // As in season(), one row beyond the limit is kept, so SQLITE_ROW after the loop means too
        // many rows and not a failed read.
        while ((row = values.step()) == SQLITE_ROW && kept.values.size() <= most_values) {
            kept.values.push_back(Value{values.text(0), number(values, 1, 0, most_value, "Wert")});
        }
        if (row != SQLITE_DONE && row != SQLITE_ROW) {
            fail_read(row);
        }
        while ((row = standings.step()) == SQLITE_ROW && kept.standings.size() <= most_tippers) {
            kept.standings.push_back(Standing{standings.text(0),
                                              number(standings, 1, 0, most_points, "Punktzahl"),
                                              number(standings, 2, 1, most_tippers, "Platz")});
        }
        if (row != SQLITE_DONE && row != SQLITE_ROW) {
            fail_read(row);
        }
    }
    if (flaw.empty()) {
        flaw = flaw_of(kept);
    }
    if (!flaw.empty()) {
        damaged(path_, "das Protokoll der Änderungen, " + flaw);
    }
}

Recorded History::record(const Snapshot& snapshot) {
    // A snapshot the history could not give back is refused before the file changes.
    std::string flaw = flaw_of(snapshot);
    // The season's flaw is reported when the snapshot itself has none, so the message names one
    // cause.
    if (const std::string season_flaw = name_flaw(snapshot.season);
        flaw.empty() && !season_flaw.empty()) {
        flaw = "die Saison: " + season_flaw;
    }
    if (!flaw.empty()) {
        platform::fail_explained(
            platform::error_number::history_failed, path_,
            path_ + ": kein neuer Stand: " + flaw + "; der Verlauf bleibt, wie er war");
    }
    begin();
    // Everything below either commits whole or is rolled back.
    std::int64_t id = 0;
    std::int64_t last = 0;
    std::size_t number = 0;
    {
        // Finds the label's id, its place in the order and whether it is the last. With positions
        // 1, 2 and 4, the label at 4 has three positions up to its own, hence number 3 and last 1;
        // the one at 2 gives number 2 and last 0. An unknown label gives no row and leaves id at
        // 0.
        Statement find(db_,
                       "SELECT id, (SELECT COUNT(*) FROM snapshot AS o "
                       "WHERE o.position <= s.position), "
                       "position = (SELECT MAX(position) FROM snapshot) "
                       "FROM snapshot AS s WHERE label = ?1");
        if (!find.ok() || !find.bind(1, snapshot.label)) {
            abandon();
        }
        const int found = find.step();
        if (found == SQLITE_ROW) {
            id = find.number(0);
            number = static_cast<std::size_t>(find.number(1));
            last = find.number(2);
        } else if (found == SQLITE_TOOBIG) {
            roll_back();
            fail_read(found);
        } else if (found != SQLITE_DONE) {
            abandon();
        }
    }
    // A snapshot that others follow is not overwritten: the caller learns its number and the file
    // stays as it was. The last one may be corrected, below.
    if (id != 0 && last == 0) {
        roll_back();
        return {Recorded::exists, number};
    }
    const std::string season_name = check_season(snapshot);
    Recorded recorded{Recorded::corrected, number};
    if (id != 0) {
        // Journalled first, while the old time, values and standings are still there to be copied.
        // The row itself is updated and not replaced, so it keeps its id and position; its values
        // and standings are deleted and written anew.
        journal(id, "corrected");
        Statement update(db_, "UPDATE snapshot SET taken = ?2 WHERE id = ?1");
        Statement clear_values(db_, "DELETE FROM value WHERE snapshot = ?1");
        Statement clear_standings(db_, "DELETE FROM standing WHERE snapshot = ?1");
        if (!update.ok() || !update.bind(1, id) || !update.bind(2, snapshot.taken) ||
            !update.run() || !clear_values.ok() || !clear_values.bind(1, id) ||
            !clear_values.run() || !clear_standings.ok() || !clear_standings.bind(1, id) ||
            !clear_standings.run()) {
            abandon();
        }
    } else {
        Statement insert(db_,
                         "INSERT INTO snapshot (position, label, taken) "
                         "VALUES ((SELECT COALESCE(MAX(position), 0) + 1 FROM snapshot), ?1, ?2)");
        if (!insert.ok() || !insert.bind(1, snapshot.label) || !insert.bind(2, snapshot.taken) ||
            !insert.run()) {
            abandon();
        }
        // Taken before journal(), whose own insert changes the last row id.
        id = sqlite().last_insert_rowid(db_);
        journal(id, "added");
        // The new snapshot has the highest position, so the count of all is its number.
        recorded = {Recorded::added, count()};
    }

    Statement value(db_, "INSERT INTO value (snapshot, line, name, value) VALUES (?1, ?2, ?3, ?4)");
    if (!value.ok()) {
        abandon();
    }
    // Lines start at 1 for each snapshot and keep the order of the vector; read_table() relies on
    // them rising from above 0.
    std::int64_t line = 0;
    for (const Value& v : snapshot.values) {
        if (!value.bind(1, id) || !value.bind(2, ++line) || !value.bind(3, v.name) ||
            !value.bind(4, v.value) || !value.run()) {
            abandon();
        }
    }
    Statement standing(db_,
                       "INSERT INTO standing (snapshot, line, tipper, points, place) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!standing.ok()) {
        abandon();
    }
    line = 0;
    for (const Standing& s : snapshot.standings) {
        if (!standing.bind(1, id) || !standing.bind(2, ++line) || !standing.bind(3, s.tipper) ||
            !standing.bind(4, s.points) || !standing.bind(5, s.place) || !standing.run()) {
            abandon();
        }
    }
    commit();
    // read_ is empty when nothing was read or snapshots() has handed it out; there is then nothing
    // to bring in step. Otherwise begin() has made sure that it matches the file before this
    // change.
    if (read_) {
        // As the file now gives it back.
        Snapshot kept = snapshot;
        kept.names_may_grow = false;
        // The season's name may have been filled in just now, and it holds for the earlier
        // snapshots too.
        for (Snapshot& earlier : *read_) {
            earlier.season = season_name;
        }
        kept.season = season_name;
        if (recorded.outcome == Recorded::added) {
            // In this mode a read fills the values of the last snapshot alone. The former last one
            // gives up its values so that read_ looks as a fresh read would.
            if (values_ == Values::of_the_last && !read_->empty()) {
                read_->back().values.clear();
            }
            read_->push_back(std::move(kept));
        } else {
            read_->at(number - 1) = std::move(kept);
        }
    }
    return recorded;
}

Mend History::rename(std::size_t number, const std::string& label) {
    if (const std::string flaw = flaw_of(Snapshot{label, {}, {}, {}}); !flaw.empty()) {
        platform::fail_explained(
            platform::error_number::history_failed, path_,
            path_ + ": kein neuer Name: " + flaw + "; der Verlauf bleibt, wie er war");
    }
    begin();
    const std::int64_t id = id_of(number);
    if (id == 0) {
        roll_back();
        return Mend::no_such_number;
    }
    {
        // Asked beforehand, so that a label in use is told to the caller as such and not as a
        // broken UNIQUE constraint. The snapshot itself is left out: giving it the label it
        // already has succeeds.
        Statement taken(db_, "SELECT 1 FROM snapshot WHERE label = ?1 AND id <> ?2");
        if (!taken.ok() || !taken.bind(1, label) || !taken.bind(2, id)) {
            abandon();
        }
        const int found = taken.step();
        if (found == SQLITE_ROW) {
            roll_back();
            return Mend::label_taken;
        }
        if (found != SQLITE_DONE) {
            abandon();
        }
    }
    // Before the update, so that the journal keeps the old label.
    journal(id, "renamed");
    Statement update(db_, "UPDATE snapshot SET label = ?2 WHERE id = ?1");
    if (!update.ok() || !update.bind(1, id) || !update.bind(2, label) || !update.run()) {
        abandon();
    }
    commit();
    if (read_) {
        read_->at(number - 1).label = label;
    }
    return Mend::done;
}

Mend History::remove(std::size_t number) {
    begin();
    const std::int64_t id = id_of(number);
    if (id == 0) {
        roll_back();
        return Mend::no_such_number;
    }
    journal(id, "removed");
    // The values and standings go with the snapshot through ON DELETE CASCADE, which is why
    // journal() had to copy them first. Positions are not closed up; the numbers of later
    // snapshots fall by one because they are counted.
    Statement removal(db_, "DELETE FROM snapshot WHERE id = ?1");
    if (!removal.ok() || !removal.bind(1, id) || !removal.run()) {
        abandon();
    }
    forget_season_when_empty();
    commit();
    if (read_ && values_ == Values::of_the_last && number == read_->size()) {
        read_.reset();  // the new last one's values were never read
    } else if (read_) {
        read_->erase(read_->begin() + static_cast<std::ptrdiff_t>(number - 1));
    }
    return Mend::done;
}

// Takes back the latest change and its journal entry, so that the next call reaches the one
// before. Gives nothing when the journal is empty.
std::optional<Change> History::undo() {
    begin();
    std::int64_t step = 0;
    std::int64_t position = 0;
    Change change;
    {
        Statement last(db_,
                       "SELECT step, kind, position, label, taken FROM change "
                       "ORDER BY step DESC LIMIT 1");
        if (!last.ok()) {
            abandon();
        }
        const int found = last.step();
        if (found == SQLITE_DONE) {
            roll_back();
            return std::nullopt;
        }
        if (found != SQLITE_ROW) {
            // fail_read() does not end the transaction, so it is ended here.
            roll_back();
            fail_read(found);
        }
        step = last.number(0);
        const std::string kind = last.text(1);
        position = last.number(2);
        change.label = last.text(3);
        // The table's CHECK admits four kinds, so what is none of the first three is a removal.
        change.kind = kind == "added"       ? Change::added
                      : kind == "corrected" ? Change::corrected
                      : kind == "renamed"   ? Change::renamed
                                            : Change::removed;
        // What comes back is checked as every snapshot read is, before anything changes.
        try {
            journalled(step, change.label, last.text(4), change.kind != Change::added);
        } catch (...) {
            roll_back();
            throw;
        }
    }
    // The snapshot now at that position goes (for one added, that is all); the one the journal
    // kept comes back in its place.
    Statement removal(db_, "DELETE FROM snapshot WHERE position = ?1");
    // Goes by position, since a snapshot that came back has a new id. After a removal nobody is at
    // that position and the DELETE touches no row. Had a new snapshot taken position 3 after the
    // old one there was removed, its "added" entry is the later one and is undone first, which
    // frees the position. The deletion must precede the insertion, as position and label are
    // UNIQUE.
    if (!removal.ok() || !removal.bind(1, position) || !removal.run()) {
        abandon();
    }
    if (change.kind != Change::added) {
        Statement restore(db_,
                          "INSERT INTO snapshot (position, label, taken) "
                          "SELECT position, label, taken FROM change WHERE step = ?1");
        if (!restore.ok() || !restore.bind(1, step) || !restore.run()) {
            abandon();
        }
        // The id of the restored snapshot, read before the inserts below change it; the copied
        // rows are tied to it and not to the id they once had.
        const std::int64_t id = sqlite().last_insert_rowid(db_);
        Statement values(db_,
                         "INSERT INTO value (snapshot, line, name, value) "
                         "SELECT ?2, line, name, value FROM change_value WHERE step = ?1");
        Statement standings(db_,
                            "INSERT INTO standing (snapshot, line, tipper, points, place) "
                            "SELECT ?2, line, tipper, points, place FROM change_standing "
                            "WHERE step = ?1");
        if (!values.ok() || !values.bind(1, step) || !values.bind(2, id) || !values.run() ||
            !standings.ok() || !standings.bind(1, step) || !standings.bind(2, id) ||
            !standings.run()) {
            abandon();
        }
    }
    // The values and standings kept for the step go with it by ON DELETE CASCADE, so this comes
    // after they were copied back.
    Statement forget(db_, "DELETE FROM change WHERE step = ?1");
    if (!forget.ok() || !forget.bind(1, step) || !forget.run()) {
        abandon();
    }
    forget_season_when_empty();
    commit();
    // The next snapshots() reads the file again. checked_ may stay, as this commit does not change
    // the data version and the entry was checked before it was put back.
    read_.reset();
    return change;
}

namespace {

// Where each snapshot's rows go: its index in the order, found by its id.
class SnapshotIndex {
public:
    void add(std::int64_t id, std::size_t index) { ids_.emplace_back(id, index); }
    void sort() { std::sort(ids_.begin(), ids_.end()); }
    // The index of the snapshot with that id; none for a row of no snapshot.
    std::optional<std::size_t> find(std::int64_t id) const {
        const auto found =
            std::lower_bound(ids_.begin(), ids_.end(), id,
                             [](const std::pair<std::int64_t, std::size_t>& entry,
                                std::int64_t wanted) { return entry.first < wanted; });
        if (found == ids_.end() || found->first != id) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    std::vector<std::pair<std::int64_t, std::size_t>> ids_;
};

// The queries of a table of rows of snapshots: every row, its first columns the snapshot and
// the line; and one snapshot's rows (?1, its id) by line.
struct Table {
    // Item columns start at 2 here and at 0 in by_line, which is why the reading function is told
    // the column to begin with.
    const char* every_row;
    const char* by_line;
};

// One snapshot's rows of the table by line, at most one beyond `most`: enough for the check to
// refuse it. read takes a row from its column given; failed a step's error.
template <typename Item, typename Read, typename Failed>
void read_ordered(sqlite3* db, const Table& table, std::int64_t id, std::vector<Item>& rows,
                  std::size_t most, const Read& read, const Failed& failed) {
    Statement ordered(db, table.by_line);
    if (!ordered.ok() || !ordered.bind(1, id)) {
        failed(SQLITE_ERROR);
    }
    // The list may already hold the same rows in the wrong order from read_table().
    rows.clear();
    int row = 0;
    while ((row = ordered.step()) == SQLITE_ROW && rows.size() <= most) {
        rows.push_back(read(ordered, 0));
    }
    if (row != SQLITE_DONE && row != SQLITE_ROW) {
        failed(row);
    }
}

// Every row of the table into its snapshot's list (a row of no snapshot is left out), in one
// query. Rows come in the order they were written, which is their lines' order unless the file
// was made otherwise; a snapshot whose lines come otherwise has its rows read again by line.
template <typename Item, typename Read, typename Failed>
void read_table(sqlite3* db, const Table& table, const std::vector<std::int64_t>& ids,
                const SnapshotIndex& index, std::vector<Snapshot>& found,
                std::vector<Item> Snapshot::*rows, std::size_t most, const Read& read,
                const Failed& failed) {
    // Starting at 0 means that a first line of 0 or below also counts as out of order, and the
    // snapshot is then read again by line.
    std::vector<std::int64_t> last_line(found.size(), 0);
    std::vector<bool> out_of_order(found.size(), false);
    {
        Statement every(db, table.every_row);
        if (!every.ok()) {
            failed(SQLITE_ERROR);
        }
        // Rows of one snapshot come together: its index is looked up once for them.
        std::int64_t id = 0;
        std::optional<std::size_t> at;
        int row = 0;
        while ((row = every.step()) == SQLITE_ROW) {
            // The test of at covers the first row, whose snapshot could carry the starting id.
            if (every.number(0) != id || !at) {
                // A snapshot's list made as long as the last one's: one allocation for each.
                const std::size_t last_size = at ? (found[*at].*rows).size() : 0;
                id = every.number(0);
                at = index.find(id);
                if (at && (found[*at].*rows).empty()) {
                    (found[*at].*rows).reserve(std::min(last_size, most + 1));
                }
            }
            if (!at) {
                continue;
            }
            std::vector<Item>& kept = found[*at].*rows;
            if (kept.size() > most) {
                continue;  // one beyond the most is enough for the check to refuse it
            }
            const std::int64_t line = every.number(1);
            out_of_order[*at] = out_of_order[*at] || line <= last_line[*at];
            last_line[*at] = line;
            kept.push_back(read(every, 2));
        }
        if (row != SQLITE_DONE) {
            failed(row);
        }
    }
    // Done after the block, when the query over the whole table is finalized. Only the marked
    // snapshots cost a further query.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (out_of_order[i]) {
            read_ordered(db, table, ids[i], found[i].*rows, most, read, failed);
        }
    }
}

}  // namespace

// SQLite changes this number when another connection has committed to the file, not for commits of
// this one. It is therefore comparable just with values read earlier from the same connection.
std::int64_t History::data_version() const {
    Statement version(db_, "PRAGMA data_version");
    if (!version.ok() || version.step() != SQLITE_ROW) {
        fail();
    }
    return version.number(0);
}

// Runs several queries that must see the same state, so the caller holds a transaction: read_all()
// opens one for reading, and check_read() runs within that of begin().
std::vector<Snapshot> History::read_rows() const {
    std::vector<Snapshot> found;
    std::vector<std::int64_t> ids;
    SnapshotIndex index;
    {
        Statement list(db_, "SELECT id, label, taken FROM snapshot ORDER BY position");
        if (!list.ok()) {
            fail();
        }
        int row = 0;
        while ((row = list.step()) == SQLITE_ROW) {
            ids.push_back(list.number(0));
            // The size before push_back is the index the snapshot is about to get.
            index.add(ids.back(), found.size());
            found.push_back(Snapshot{list.text(1), list.text(2), {}, {}});
        }
        if (row != SQLITE_DONE) {
            fail_read(row);
        }
    }
    index.sort();
    const auto failed = [this](int status) { fail_read(status); };
    const auto read_value = [this](const Statement& row, int column) {
        // The numbers are checked as 64-bit values against their ranges, so one that is too large
        // is not cut to a plausible one.
        return Value{row.text(column),
                     checked(row.number(column + 1), 0, most_value, path_, "Wert")};
    };
    const auto read_standing = [this](const Statement& row, int column) {
        return Standing{row.text(column),
                        checked(row.number(column + 1), 0, most_points, path_, "Punktzahl"),
                        checked(row.number(column + 2), 1, most_tippers, path_, "Platz")};
    };
    const Table values{"SELECT snapshot, line, name, value FROM value",
                       "SELECT name, value FROM value WHERE snapshot = ?1 ORDER BY line"};
    if (values_ == Values::of_every_snapshot) {
        read_table(db_, values, ids, index, found, &Snapshot::values, most_values, read_value,
                   failed);
    } else if (!found.empty()) {
        read_ordered(db_, values, ids.back(), found.back().values, most_values, read_value, failed);
    }
    read_table(db_,
               {"SELECT snapshot, line, tipper, points, place FROM standing",
                "SELECT tipper, points, place FROM standing WHERE snapshot = ?1 ORDER BY line"},
               ids, index, found, &Snapshot::standings, most_tippers, read_standing, failed);
    // Every snapshot of a history belongs to its one season.
    const std::string season_name = season().name;
    for (Snapshot& snapshot : found) {
        check_snapshot(snapshot, path_);
        snapshot.season = season_name;
    }
    return found;
}

// The transaction holds one state of the file for all queries, and the data version is read inside
// it so that it belongs to the rows just read.
void History::read_all() const {
    refuse_foreign_side_files(platform::follow_links(path_).path);
    execute("BEGIN");
    try {
        read_ = read_rows();
        checked_ = data_version();
    } catch (...) {
        read_.reset();
        roll_back();
        throw;
    }
    roll_back();  // nothing was written: the read ends without a change
}

void History::check_read() const {
    try {
        // Skipped when no other connection has committed since the last check: this object's own
        // changes were checked before they were written. A failure forgets both the rows and the
        // version, so that the next attempt reads again.
        if (!checked_ || data_version() != *checked_) {
            read_ = read_rows();
            checked_ = data_version();
        }
    } catch (...) {
        read_.reset();
        checked_.reset();
        roll_back();
        throw;
    }
}

// Gives the latest `last` snapshots, oldest first, or all of them for 0. With five in the file and
// last = 2, the first three are erased; a number of five or more erases none.
std::vector<Snapshot> History::snapshots(std::size_t last) const {
    if (!read_ || !checked_ || data_version() != *checked_) {
        read_all();
    }
    // Handed out without a copy. The reset is needed because a moved-from optional still counts as
    // filled, and the next call would take the emptied vector for the history; instead it reads
    // the file again.
    std::vector<Snapshot> all = std::move(*read_);
    read_.reset();
    if (last != 0 && all.size() > last) {
        all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(last));
    }
    return all;
}

// Reads labels and times without loading values or standings, and leaves read_ alone. It needs no
// transaction, as a single SELECT sees one state of the file.
std::vector<History::Listed> History::list() const {
    refuse_foreign_side_files(platform::follow_links(path_).path);
    std::vector<Listed> listed;
    Statement list(db_, "SELECT label, taken FROM snapshot ORDER BY position");
    if (!list.ok()) {
        fail();
    }
    int row = 0;
    while ((row = list.step()) == SQLITE_ROW) {
        // Wrapped in a snapshot with empty lists so that label and time pass the same check as in
        // a full read.
        Snapshot snapshot{list.text(0), list.text(1), {}, {}};
        check_snapshot(snapshot, path_);
        listed.push_back({std::move(snapshot.label), std::move(snapshot.taken)});
    }
    if (row != SQLITE_DONE) {
        fail_read(row);
    }
    return listed;
}

}  // namespace history
