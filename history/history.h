#pragma once

#include <cstddef>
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
};

// The label of a typed date: without the blanks around it.
std::string label_of(const std::string& typed);
// Now, in the form of Snapshot::taken.
std::string now_utc();

// An open history file. Every failure to open, read or write it is run-time error 110 naming
// the file.
class History {
public:
    // Opens the file, creating it with its tables when there is none.
    explicit History(std::string path);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Records a snapshot in one transaction: one with the same label is replaced and keeps its
    // place in the order, any other is added after the last.
    void record(const Snapshot& snapshot);
    // The snapshots in their order, at most the last `last` of them (0: all).
    std::vector<Snapshot> snapshots(std::size_t last = 0) const;

private:
    [[noreturn]] void fail() const;
    // A failed step of a read: too long a text is a damaged history.
    [[noreturn]] void fail_read(int status) const;
    void execute(const char* sql) const;

    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace history
