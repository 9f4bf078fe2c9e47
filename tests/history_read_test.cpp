// Reading the history: a long season read back exactly as written and the pages made from it the
// same; what is kept between a read and a change the same as what the file gives back; and text
// planted in the file (snapshots, the season record, the journal) refused before anything is
// written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/phone_page.h"
#include "history/history.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkingDirectory;

// A relative name, so a WorkingDirectory must exist before anything opens it. The refusal texts
// checked below begin with the same name.
constexpr const char* file_name = "VINDEL01.sqlite";

// Read in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, so two missing files would compare equal.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Statements run on the file as another program would run them.
void run_sql(const std::string& sql) {
    // sqlite3_exec runs the statements in turn and stops at the first that fails. The ASSERT
    // macros return from this function alone: the calling test goes on after a failure here, with
    // the failure recorded.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_name, &db), SQLITE_OK);
    char* error = nullptr;
    const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases SQLite's text; the pointer stays null when all went
    // well. The status is judged last, because a failed ASSERT returns at once and would skip the
    // closing.
    const std::string message = error == nullptr ? "" : error;
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(status, SQLITE_OK) << message << "\n" << sql;
}

// Snapshot n of a season of 20 tippers and 66 scorers: the tippers in an order of their own at
// every snapshot, the values and points different each time.
history::Snapshot snapshot(int n) {
    history::Snapshot made;
    made.label = std::to_string(n) + ". Spieltag";
    // The day runs from 10 to 29, so it has two digits for each n.
    made.taken = "2026-08-" + std::to_string(10 + n % 20) + "T18:00:00Z";
    made.season = "2026/27";
    made.names_may_grow = true;
    for (int v = 1; v <= 66; ++v) {
        made.values.push_back({"Spieler " + std::to_string(v), (n + v) % 256});
    }
    for (int t = 0; t < 20; ++t) {
        // The order turns by one tipper per snapshot. For n = 1 the first line is Tipper 2 with 60
        // points at place 1 and the last is Tipper 1 with 41 points at place 20, so a read that
        // sorted by name would be caught.
        const int tipper = (t + n) % 20 + 1;
        made.standings.push_back({"Tipper " + std::to_string(tipper), n * 60 - t, t + 1});
    }
    return made;
}

// Every field of a snapshot as one line.
std::string line_of(const history::Snapshot& s) {
    // The order of values and standings goes into the line, so two swapped entries make it differ.
    // The flag names_may_grow does not appear in it.
    std::string line = s.label + "@" + s.taken + "@" + s.season + ":";
    for (const auto& v : s.values) {
        line += " " + v.name + "=" + std::to_string(v.value);
    }
    for (const auto& t : s.standings) {
        line += " " + t.tipper + "/" + std::to_string(t.points) + "/" + std::to_string(t.place);
    }
    return line;
}

std::vector<std::string> lines_of(const std::vector<history::Snapshot>& all) {
    std::vector<std::string> lines;
    lines.reserve(all.size());
    for (const auto& s : all) {
        lines.push_back(line_of(s));
    }
    return lines;
}

// The snapshot as a read without the values of the earlier snapshots gives it.
history::Snapshot without_values(history::Snapshot s) {
    // The parameter is a copy, so the caller's snapshot keeps its values.
    s.values.clear();
    return s;
}

// Snapshot n written by SQL, as a copy of an earlier history would have it.
std::string insert_sql(int n, const history::Snapshot& s) {
    // The snapshot's number serves as both id and position, and the lines within it count from 1.
    // Texts go between the quotes as they are, so they must not hold an apostrophe. The season is
    // not among the columns set here, although the tests compare it after reading.
    std::string sql = "INSERT INTO snapshot (id, position, label, taken) VALUES (" +
                      std::to_string(n) + ", " + std::to_string(n) + ", '" + s.label + "', '" +
                      s.taken + "');\n";
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        sql += "INSERT INTO value VALUES (" + std::to_string(n) + ", " + std::to_string(i + 1) +
               ", '" + s.values[i].name + "', " + std::to_string(s.values[i].value) + ");\n";
    }
    for (std::size_t i = 0; i < s.standings.size(); ++i) {
        const auto& t = s.standings[i];
        sql += "INSERT INTO standing VALUES (" + std::to_string(n) + ", " + std::to_string(i + 1) +
               ", '" + t.tipper + "', " + std::to_string(t.points) + ", " +
               std::to_string(t.place) + ");\n";
    }
    return sql;
}

// The phone page, chat text, spreadsheet and feed made from snapshots, as the pages write them.
std::vector<std::string> pages_of(const std::vector<history::Snapshot>& all) {
    // Writes into D/HTML under the current directory, which the test has to create first. The
    // files are read at once because the next call writes to the same names.
    common::write_phone_files_from(common::scorer_phone_pool, common::table_phone_pool, all, {});
    std::vector<std::string> pages;
    for (const char* name : {"tortip.html", "tortip.txt", "tortip-verlauf.csv", "tortip.xml"}) {
        pages.push_back(bytes_of(std::string("D/HTML/") + name));
    }
    return pages;
}

TEST(HistoryRead, ALongSeasonComesBackAsWrittenAndMakesTheSamePages) {
    WorkingDirectory directory("history-read");
    fs::create_directories("D/HTML");
    // Large enough for 224,400 values and 68,000 standings. The highest points, 3400 * 60 =
    // 204000, stay below the 206550 that the history allows.
    constexpr int count = 3400;
    std::vector<history::Snapshot> written;
    for (int n = 1; n <= count; ++n) {
        written.push_back(snapshot(n));
    }
    // The first snapshot goes through record, so that the file has its tables and its season
    // before plain SQL adds the other 3399.
    history::History("VINDEL01.sqlite").record(written[0]);
    // One transaction around some 296,000 statements; without it SQLite would commit each INSERT
    // by itself, which takes far longer.
    std::string sql = "BEGIN;\n";
    for (int n = 2; n <= count; ++n) {
        sql += insert_sql(n, written[static_cast<std::size_t>(n - 1)]);
    }
    // Rows written in another order than their lines: a snapshot's standings and another's
    // values written last line first.
    sql += "DELETE FROM standing WHERE snapshot = 17; DELETE FROM value WHERE snapshot = 1800;\n";
    // Line numbers stay right while the rows arrive from 20 down to 1, so a read that relied on
    // the order of insertion instead of the line would give this snapshot reversed. written[16] is
    // snapshot 17, as the list counts from 0.
    for (std::size_t i = 20; i >= 1; --i) {
        const auto& t = written[16].standings[i - 1];
        sql += "INSERT INTO standing VALUES (17, " + std::to_string(i) + ", '" + t.tipper + "', " +
               std::to_string(t.points) + ", " + std::to_string(t.place) + ");\n";
    }
    for (std::size_t i = 66; i >= 1; --i) {
        const auto& v = written[1799].values[i - 1];
        sql += "INSERT INTO value VALUES (1800, " + std::to_string(i) + ", '" + v.name + "', " +
               std::to_string(v.value) + ");\n";
    }
    run_sql(sql + "COMMIT;");
    for (auto& s : written) {
        s.names_may_grow = false;
    }

    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, which would print thousands of long
    // lines on a failure.
    EXPECT_TRUE(lines_of(history::History(file_name).snapshots()) == lines_of(written))
        << "not read back as written";
    const auto for_pages =
        history::History(file_name, history::History::Values::of_the_last).snapshots();
    std::vector<history::Snapshot> expected;
    // Stops one short of the end: the last snapshot is the one that keeps its values in this kind
    // of read.
    for (std::size_t i = 0; i + 1 < written.size(); ++i) {
        expected.push_back(without_values(written[i]));
    }
    expected.push_back(written.back());
    EXPECT_TRUE(lines_of(for_pages) == lines_of(expected)) << "not read back for the pages";
    // The left side lacks the values of 3399 snapshots and the right side has them all, so equal
    // pages show that the earlier values have no effect on them.
    EXPECT_TRUE(pages_of(for_pages) == pages_of(written)) << "the pages differ";
}

// Each change made through one history, on a history opened afresh each time: what it keeps
// for the pages is what the file then gives back.
TEST(HistoryRead, WhatIsKeptAfterAChangeIsWhatTheFileGivesBack) {
    WorkingDirectory directory("history-read");
    {
        history::History first(file_name);
        for (int n = 1; n <= 3; ++n) {
            first.record(snapshot(n));
        }
    }
    // Opens the file anew at each call, so the comparison is against what was stored and not
    // against what the changing history remembers.
    const auto fresh = [] { return lines_of(history::History(file_name).snapshots()); };
    struct Change {
        const char* what;
        void (*make)(history::History&);
    };
    // The steps build on each other and their order matters. From three snapshots the first pass
    // goes to 4, corrects the fourth, leaves the list alone for the known label 2, renames the
    // second, drops to 3 and returns to 4.
    const Change changes[] = {
        {"a snapshot added", [](history::History& h) { h.record(snapshot(4)); }},
        {"the last corrected",
         [](history::History& h) {
             // The figures of snapshot 7 under the last label, so the correction changes both
             // values and standings.
             history::Snapshot corrected = snapshot(7);
             corrected.label = "4. Spieltag";
             h.record(corrected);
         }},
        {"an earlier label again", [](history::History& h) { h.record(snapshot(2)); }},
        {"one renamed", [](history::History& h) { h.rename(2, "Zweiter"); }},
        {"one removed", [](history::History& h) { h.remove(1); }},
        {"the removal undone", [](history::History& h) { h.undo(); }},
    };
    const auto fresh_for_pages = [] {
        return lines_of(
            history::History(file_name, history::History::Values::of_the_last).snapshots());
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        history::History history(file_name);
        change.make(history);
        EXPECT_EQ(lines_of(history.snapshots()), fresh());
    }
    // The same for what the pages read, the last snapshot's values alone; the last removed too.
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.what) + ", for the pages");
        history::History history(file_name, history::History::Values::of_the_last);
        change.make(history);
        EXPECT_EQ(lines_of(history.snapshots()), fresh_for_pages());
    }
    {
        history::History history(file_name, history::History::Values::of_the_last);
        // The number comes from a full read and is 5 here. Once the last snapshot is gone, the one
        // before it becomes the last, and its values, which this history had not read, must now be
        // there.
        history.remove(history::History(file_name).snapshots().size());
        EXPECT_EQ(lines_of(history.snapshots()), fresh_for_pages());
    }
    // Another connection's snapshot between the read and the next change is read too.
    history::History history(file_name);
    history.record(snapshot(5));
    // The open history has not seen snapshot 6 when it records 8, so it has to notice the other
    // connection's change and not merely append to its own list.
    history::History(file_name).record(snapshot(6));
    history.record(snapshot(8));
    const auto kept = lines_of(history.snapshots());
    EXPECT_EQ(kept, fresh());
    // Four snapshots were left after the removal, and 5, 6 and 8 make seven.
    EXPECT_EQ(kept.size(), 7u);
}

// The first line a read of the history gives, or "" when it reads.
std::string refusal_of(const std::function<void()>& step) {
    // Checks the error number on the way, so callers need to compare only the text. Other
    // exception types pass through and fail the test.
    try {
        step();
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.number(), platform::error_number::history_failed);
        const std::string lines = error.lines();
        return lines.substr(0, lines.find('\n'));
    }
    return "";
}

TEST(HistoryRead, TextThatIsNoUtf8OrActsOnTheTerminalIsDamage) {
    struct Planted {
        const char* what;
        const char* sql;
        const char* reason;  // none: the history reads
    };
    // SQLite's char() takes decimal code points: 8238 is U+202E, 155 is U+009B and 8294 is U+2066.
    // Each reason is a part of the expected message and is searched for, not compared whole.
    const Planted cases[] = {
        {"an escape sequence in a label",
         "UPDATE snapshot SET label = char(27) || ']0;x' || "
         "char(7) WHERE position = 1",
         "Stand \"U+001B]0;xU+0007\": eine Bezeichnung mit dem Steuerzeichen U+001B"},
        {"a bidi override in a label",
         "UPDATE snapshot SET label = 'März' || char(8238) WHERE position = 1",
         "eine Bezeichnung mit dem Richtungszeichen U+202E"},
        {"a label that is no UTF-8",
         "UPDATE snapshot SET label = CAST(X'4DE4727A' AS TEXT) WHERE position = 1",
         "Stand \"MU+FFFDrz\": eine Bezeichnung mit Bytes, die kein UTF-8 sind"},
        {"a C1 control in a tipper's name", "UPDATE standing SET tipper = 'Anna' || char(155)",
         "ein Name mit dem Steuerzeichen U+009B"},
        {"an isolate in a scorer's name", "UPDATE value SET name = char(8294) || 'Kahn'",
         "ein Name mit dem Richtungszeichen U+2066"},
        {"a time with an escape", "UPDATE snapshot SET taken = char(27) || '[2J'",
         "eine Zeitangabe mit dem Steuerzeichen U+001B"},
        {"the season's name", "UPDATE season SET name = 'Saison' || char(27) || '[2J'",
         "die Saison: ein Name mit dem Steuerzeichen U+001B"},
        {"a scorer of the season record", "UPDATE season_entry SET name = CAST(X'FF' AS TEXT)",
         "die Saison: ein Name mit Bytes, die kein UTF-8 sind"},
        {"letters, marks and signs of any script",
         "UPDATE standing SET tipper = 'Zoë Ŝ' || "
         "char(769) || ' 李 ٣'",
         nullptr},
    };
    for (const Planted& planted : cases) {
        SCOPED_TRACE(planted.what);
        // A new directory for each case, since the damage planted by one would be reported again
        // in the next.
        WorkingDirectory directory("history-read");
        {
            history::History history(file_name);
            for (int n = 1; n <= 2; ++n) {
                history.record(snapshot(n));
            }
        }
        // The history above is closed by now, so the change comes from a separate connection, and
        // the bytes are taken after it.
        run_sql(planted.sql);
        const std::string before = bytes_of(file_name);
        const std::string read = refusal_of([] { history::History(file_name).snapshots(); });
        // Refused before anything is written: a new snapshot, a mend or an undo.
        const std::string recorded =
            refusal_of([] { history::History(file_name).record(snapshot(3)); });
        const std::string renamed =
            refusal_of([] { history::History(file_name).rename(1, "Erster"); });
        const std::string undone = refusal_of([] { history::History(file_name).undo(); });
        // Here the three changes above were free to go through, so neither their results nor the
        // file's bytes are compared.
        if (planted.reason == nullptr) {
            EXPECT_EQ(read, "");
            continue;
        }
        EXPECT_TRUE(read.starts_with("VINDEL01.sqlite ist beschädigt: ")) << read;
        EXPECT_NE(read.find(planted.reason), std::string::npos) << read;
        // The message names the control character as U+001B; the raw escape byte must not reach a
        // terminal through the error text.
        EXPECT_EQ(read.find('\x1b'), std::string::npos);
        // Each change has to stop at the same damage with the same words as a plain read.
        for (const std::string& refusal : {recorded, renamed, undone}) {
            EXPECT_EQ(refusal, read);
        }
        EXPECT_TRUE(bytes_of(file_name) == before) << "the file changed";
    }
}

TEST(HistoryRead, TheJournalsRowsAreCheckedBeforeAnUndoCommits) {
    struct Planted {
        const char* what;
        const char* sql;
        const char* reason;
    };
    // The limits the journal must meet: labels up to 20 characters, points 0 to 206550, places 1
    // to 20, values 0 to 255. SQLite's printf('%.300c', 'x') repeats the letter 300 times, and
    // MAX(step) picks the newest change, which the undo takes first.
    const Planted cases[] = {
        {"a label of 300 characters",
         "UPDATE change SET label = printf('%.300c', 'x') WHERE step = (SELECT MAX(step) FROM "
         "change)",
         "eine Bezeichnung mit 300 Zeichen (höchstens 20)"},
        {"a label with an escape sequence",
         "UPDATE change SET label = 'x' || char(27) || '[2J' WHERE step = (SELECT MAX(step) FROM "
         "change)",
         "eine Bezeichnung mit dem Steuerzeichen U+001B"},
        {"points of 999,999,999", "UPDATE change_standing SET points = 999999999",
         "Punktzahl 999999999 (erlaubt 0 bis 206550)"},
        {"place 77", "UPDATE change_standing SET place = 77 WHERE line = 1",
         "Platz 77 (erlaubt 1 bis 20)"},
        {"a value of 100,000", "UPDATE change_value SET value = 100000 WHERE line = 3",
         "Wert 100000 (erlaubt 0 bis 255)"},
        {"a tipper with a bidi override", "UPDATE change_standing SET tipper = char(8238) || 'x'",
         "ein Name mit dem Richtungszeichen U+202E"},
        {"a name of 300 bytes", "UPDATE change_value SET name = printf('%.300c', 'x')",
         "ein Name mit 300 Bytes"},
    };
    for (const Planted& planted : cases) {
        SCOPED_TRACE(planted.what);
        WorkingDirectory directory("history-read");
        {
            history::History history(file_name);
            history.record(snapshot(1));
            history.record(snapshot(2));
            // Carries the last label, so record corrects snapshot 2 and the journal gets standings
            // and values for the statements above to spoil.
            history::Snapshot corrected = snapshot(5);
            corrected.label = "2. Spieltag";
            history.record(corrected);  // the journal keeps snapshot 2 as it was
        }
        run_sql(planted.sql);
        const std::string before = bytes_of(file_name);
        const std::string refusal = refusal_of([] { history::History(file_name).undo(); });
        // The wording points to the journal: the snapshots themselves are sound, and the damage
        // comes to light when the undo reads the old rows.
        EXPECT_TRUE(
            refusal.starts_with("VINDEL01.sqlite ist beschädigt: das Protokoll der Änderungen, "))
            << refusal;
        EXPECT_NE(refusal.find(planted.reason), std::string::npos) << refusal;
        // Equal bytes show that the undo gave up without leaving half of the old snapshot in the
        // file.
        EXPECT_TRUE(bytes_of(file_name) == before) << "the file changed";
    }
}

TEST(HistoryRead, ASnapshotTheHistoryCouldNotGiveBackIsNotWritten) {
    WorkingDirectory directory("history-read");
    history::History(file_name).record(snapshot(1));
    const std::string before = bytes_of(file_name);
    history::Snapshot too_long = snapshot(2);
    // Four letters shown, 260 bytes: each of the 128 accents takes two.
    too_long.standings[3].tipper = "Anna";
    for (int i = 0; i < 128; ++i) {
        too_long.standings[3].tipper += "\u0301";
    }
    // The limit counts bytes, not letters shown: 4 + 128 * 2 = 260. The check comes before the
    // write, since a stored name of that length would make the history unreadable afterwards.
    const std::string refusal = refusal_of([&] { history::History(file_name).record(too_long); });
    EXPECT_EQ(refusal,
              "VINDEL01.sqlite: kein neuer Stand: Stand \"2. Spieltag\": ein Name mit "
              "260 Bytes; der Verlauf bleibt, wie er war");
    EXPECT_TRUE(bytes_of(file_name) == before) << "the file changed";
    // The history still opens and holds the first snapshot, so the refusal did no harm to it.
    EXPECT_EQ(history::History(file_name).snapshots().size(), 1u);
}

}  // namespace
