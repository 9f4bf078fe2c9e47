#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// The season's history: one snapshot each time the pages are written, kept in an SQLite file in
// the pool directory. It holds what was published, by name, so that a later season file that
// renames or reorders something leaves the old snapshots as they were.
namespace history {

// An entered value: a scorer's goals or a club's place.
struct Value {
    std::string name;  // UTF-8
    int value = 0;
};

// A tipper's line of the standings as the pages show it, in standings order.
struct Standing {
    std::string tipper;  // full name, UTF-8
    int points = 0;
    // The place he shares: the position of the first of the tippers with his points.
    int place = 0;
};

struct Snapshot {
    std::string label;  // the date as typed, trimmed, UTF-8
    std::string taken;  // UTC, as 2026-12-25T18:30:00Z
    std::vector<Value> values;
    std::vector<Standing> standings;
    // The season it belongs to: its name from the season file ("" when it gives none), and
    // whether scorers or clubs may be appended within it (new scorers in the scorer pool).
    std::string season{};
    bool names_may_grow = false;
};

// The season a history belongs to, recorded at its first snapshot: its name and the names of
// its scorers or clubs in their order. A history from before the record has none.
struct SeasonRecord {
    std::string name;
    std::vector<std::string> names;
};

// What record() did, and the number of the snapshot concerned (1 for the first).
struct Recorded {
    enum Outcome { added, corrected, exists } outcome = added;
    std::size_t number = 0;
};

// What a mend found.
enum class Mend { done, no_such_number, label_taken };

// A change of the history as the journal keeps it: its kind, and the snapshot's label before
// it (after it, for one added).
struct Change {
    enum Kind { added, corrected, renamed, removed } kind = added;
    std::string label;
};

// The label of a typed date: without the blanks around it.
std::string label_of(const std::string& typed);
// Now, in the form of Snapshot::taken.
std::string now_utc();

// An open history file. Every failure to open, read or write it is run-time error 110 naming
// the file.
class History {
public:
    // Which snapshots' values snapshots() gives: those of every snapshot, or of the last one
    // alone (what the pages take, and far fewer rows to read in a long season); the others'
    // values are then never read, and come out empty.
    enum class Values { of_every_snapshot, of_the_last };

    // Opens the file, creating it with its tables when there is none.
    explicit History(std::string path, Values values = Values::of_every_snapshot);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Records a snapshot in one transaction. A new label is added after the last snapshot; the
    // label of the last corrects it; the label of an earlier one changes nothing, so that a
    // label typed again by mistake cannot rewrite a matchday with today's figures. The first
    // snapshot of a history without a season record records its season; a snapshot of another
    // season (another name, other scorers or clubs than recorded, but for appended ones where
    // they may grow) is refused with run-time error 111, its explanation naming the first
    // difference.
    Recorded record(const Snapshot& snapshot);
    // The season's record; none recorded yet: an empty name and no names.
    SeasonRecord season() const;
    // The snapshots in their order, at most the last `last` of them (0: all), each with the
    // recorded season's name. The history is read whole once, in one read transaction, and
    // every row checked: a damaged or forged one is run-time error 110 before anything is
    // built from it, or written to the file.
    std::vector<Snapshot> snapshots(std::size_t last = 0) const;

    // A snapshot's label and time, as the list of the snapshots shows them.
    struct Listed {
        std::string label;
        std::string taken;
    };
    // The labels and times of the snapshots in their order, from the snapshots alone, each
    // checked as snapshots() checks it.
    std::vector<Listed> list() const;

    // The organiser's mends, each one transaction, each undone by undo(). Snapshots are
    // numbered from 1 in their order, as the list shows them.
    Mend rename(std::size_t number, const std::string& label);
    Mend remove(std::size_t number);
    // Undoes the last change of the history: a mend, a correction or a snapshot added, one
    // step further back with every call. The change undone, or nothing when none is left.
    std::optional<Change> undo();

private:
    [[noreturn]] void fail() const;
    // A failed step of a read: too long a text is a damaged history.
    [[noreturn]] void fail_read(int status) const;
    void execute(const char* sql) const;
    // The season's name as recorded.
    std::string check_season(const Snapshot& snapshot);
    void begin() const;
    void commit() const;
    // Ends the transaction in progress without a change.
    void roll_back() const;
    // Rolls back, then the run-time error of a history that cannot be written.
    [[noreturn]] void abandon() const;
    std::size_t count() const;
    // Within a mend's transaction: a history left without snapshots belongs to no season yet,
    // as before its first one, so that the next snapshot records the season anew.
    void forget_season_when_empty() const;
    // The snapshot with that number, 0 for none.
    std::int64_t id_of(std::size_t number) const;
    // Keeps the snapshot as it is now in the journal, under the kind of change about to be made.
    void journal(std::int64_t id, const char* kind) const;
    // Run-time error 110 (damaged) unless the snapshot the journal's step keeps, its label and
    // time and, with_rows, its values and standings, is one a snapshot read could be.
    void journalled(std::int64_t step, const std::string& label, const std::string& taken,
                    bool with_rows) const;

    // Every snapshot read and checked, one query for each table; read_all within a read
    // transaction of its own, which it keeps as read_ with the file's data_version.
    std::vector<Snapshot> read_rows() const;
    void read_all() const;
    // Within a write transaction, before anything is written: the snapshots read whole and
    // checked when they have not been yet, or when another connection changed the file since;
    // the transaction rolled back when they are refused.
    void check_read() const;
    // Counts the commits of other connections to the file.
    std::int64_t data_version() const;

    std::string path_;
    Values values_;
    sqlite3* db_ = nullptr;
    // The file's data_version when it was last read whole and found sound: this connection's
    // own changes are checked as they are made and leave it so.
    mutable std::optional<std::int64_t> checked_;
    // The snapshots as last read, kept as record and the mends change them, until snapshots()
    // hands them out.
    mutable std::optional<std::vector<Snapshot>> read_;
};

}  // namespace history
