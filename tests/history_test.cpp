/*
 * Exercises the history through its public calls: snapshots are added, corrected, renamed, removed
 * and undone, then read back and compared as labels or as lines of text. Each History test has its
 * own working directory, because they all use the same file name. Files that cannot be opened or
 * written must end in a run-time error. The last test runs a helper process on one file again and
 * again, kills it, and holds the file against what the helper had reported through a pipe.
 */
#include "history/history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/descriptor.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkingDirectory;

history::Snapshot snapshot(const std::string& label, std::vector<history::Value> values,
                           std::vector<history::Standing> standings) {
    // The time is the same for each snapshot, so the states compared by contents differ just in
    // what a test changed.
    history::Snapshot made{label, "2026-12-25T18:00:00Z", std::move(values), std::move(standings)};
    // A scorer pool's: scorers may be appended within the season.
    made.names_may_grow = true;
    return made;
}

std::vector<std::string> labels(const std::vector<history::Snapshot>& snapshots) {
    std::vector<std::string> found;
    found.reserve(snapshots.size());
    for (const auto& s : snapshots) {
        found.push_back(s.label);
    }
    return found;
}

// Gives 0 when the step raised no run-time error, which no caller here expects. Other exception
// types are not caught and fail the test.
int error_number_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.file(), "VINDEL01.sqlite");
        return error.number();
    }
    return 0;
}

TEST(HistoryLabel, TheTypedDateWithoutTheBlanksAroundIt) {
    // The inputs are 20 characters wide, filled up with blanks. Blanks inside a label stay, and a
    // field of blanks alone gives an empty label.
    EXPECT_EQ(history::label_of("  3.5.2001          "), "3.5.2001");
    EXPECT_EQ(history::label_of("12. Spieltag        "), "12. Spieltag");
    EXPECT_EQ(history::label_of("                    "), "");
}

TEST(History, ANewLabelAddsTheLastOneCorrectsAnEarlierOneChangesNothing) {
    WorkingDirectory directory("history");
    {
        history::History history("VINDEL01.sqlite");
        using R = history::Recorded;
        // The outcome and the number are compared as a pair: for a label already taken, the number
        // is that of the snapshot holding it, 2 in this test, and not that of the last.
        const auto recorded = [&](const history::Snapshot& s) {
            const R r = history.record(s);
            return std::pair{r.outcome, r.number};
        };
        EXPECT_EQ(recorded(snapshot("1. Spieltag", {{"Müller", 1}}, {{"Anna", 50, 1}})),
                  std::pair(R::added, std::size_t{1}));
        EXPECT_EQ(recorded(snapshot("2. Spieltag", {{"Müller", 2}}, {{"Anna", 100, 1}})),
                  std::pair(R::added, std::size_t{2}));
        EXPECT_EQ(recorded(snapshot("3. Spieltag", {{"Müller", 3}}, {{"Anna", 150, 1}})),
                  std::pair(R::added, std::size_t{3}));
        // The second's label again: today's figures must not rewrite that matchday.
        EXPECT_EQ(recorded(snapshot("2. Spieltag", {{"Müller", 9}}, {{"Anna", 999, 1}})),
                  std::pair(R::exists, std::size_t{2}));
        // The last one's label corrects it: new values, its place in the order kept.
        EXPECT_EQ(recorded(snapshot("3. Spieltag", {{"Müller", 4}, {"Kahn", 1}},
                                    {{"Bernd", 200, 1}, {"Anna", 200, 1}})),
                  std::pair(R::corrected, std::size_t{3}));
    }
    // Read back by a new connection, as the next run of the program does.
    const history::History history("VINDEL01.sqlite");
    // Still three snapshots: neither the repeated label nor the correction added one.
    const auto all = history.snapshots();
    EXPECT_EQ(labels(all), (std::vector<std::string>{"1. Spieltag", "2. Spieltag", "3. Spieltag"}));
    ASSERT_EQ(all.size(), 3u);
    const history::Snapshot& corrected = all[2];
    // A correction replaces the whole lists and does not merge them: one value became two, and
    // Anna's 150 points are gone.
    ASSERT_EQ(corrected.values.size(), 2u);
    EXPECT_EQ(corrected.values[0].name, "Müller");
    EXPECT_EQ(corrected.values[0].value, 4);
    EXPECT_EQ(corrected.values[1].name, "Kahn");
    EXPECT_EQ(corrected.values[1].value, 1);
    ASSERT_EQ(corrected.standings.size(), 2u);
    // Both share place 1 with 200 points, so the order is the recorded one; sorting by name would
    // put Anna first.
    EXPECT_EQ(corrected.standings[0].tipper, "Bernd");
    EXPECT_EQ(corrected.standings[1].tipper, "Anna");
    EXPECT_EQ(corrected.standings[1].points, 200);
    EXPECT_EQ(corrected.standings[1].place, 1);
    // The others untouched.
    EXPECT_EQ(all[0].values[0].value, 1);
    // 2 and 100 are the first figures; the refused second attempt carried 9 and 999.
    EXPECT_EQ(all[1].values[0].value, 2);
    EXPECT_EQ(all[1].standings[0].points, 100);
}

// The whole content of a history, to compare states before and after.
std::vector<std::string> contents(const history::History& history) {
    std::vector<std::string> found;
    for (const auto& s : history.snapshots()) {
        std::string line = s.label + "@" + s.taken + ":";
        for (const auto& v : s.values) {
            line += " " + v.name + "=" + std::to_string(v.value);
        }
        for (const auto& t : s.standings) {
            line += " " + t.tipper + "/" + std::to_string(t.points) + "/" + std::to_string(t.place);
        }
        found.push_back(line);
    }
    return found;
}

TEST(History, MendsAreUndoneOneByOneTheLastFirst) {
    WorkingDirectory directory("history");
    history::History history("VINDEL01.sqlite");
    // With nothing recorded there is nothing to take back, and undo answers with an empty optional
    // instead of an error.
    EXPECT_EQ(history.undo(), std::nullopt);
    history.record(snapshot("1. Spieltag", {{"Müller", 1}}, {{"Anna", 50, 1}}));
    history.record(snapshot("5. Spieltag, 82.09.", {{"Müller", 2}}, {{"Anna", 60, 1}}));
    history.record(snapshot("3. Spieltag", {{"Müller", 3}}, {{"Anna", 70, 1}, {"Bernd", 5, 2}}));
    const auto three = contents(history);

    // Snapshots are numbered from 1 in their order; a number beyond them or a label another
    // snapshot has is refused and changes nothing.
    EXPECT_EQ(history.rename(0, "x"), history::Mend::no_such_number);
    EXPECT_EQ(history.rename(4, "x"), history::Mend::no_such_number);
    EXPECT_EQ(history.remove(4), history::Mend::no_such_number);
    // Number 3 already has that label. Two snapshots with one label would leave record unable to
    // tell which is meant.
    EXPECT_EQ(history.rename(2, "3. Spieltag"), history::Mend::label_taken);
    EXPECT_EQ(contents(history), three);

    EXPECT_EQ(history.rename(2, "2. Spieltag"), history::Mend::done);
    EXPECT_EQ(labels(history.snapshots()),
              (std::vector<std::string>{"1. Spieltag", "2. Spieltag", "3. Spieltag"}));
    // Each state is kept under the name of the step that led to it, so that the undo steps below
    // can be compared with it in reverse.
    const auto renamed = contents(history);
    EXPECT_EQ(history.remove(1), history::Mend::done);
    EXPECT_EQ(labels(history.snapshots()),
              (std::vector<std::string>{"2. Spieltag", "3. Spieltag"}));
    // After a removal the numbers close up: 2 is now the last.
    const auto removed = contents(history);
    // This label belongs to the last snapshot, so the call corrects it; the next label is new and
    // adds one.
    history.record(snapshot("3. Spieltag", {{"Müller", 8}}, {{"Anna", 80, 1}}));
    history.record(snapshot("4. Spieltag", {{"Müller", 9}}, {{"Anna", 90, 1}}));
    EXPECT_EQ(labels(history.snapshots()),
              (std::vector<std::string>{"2. Spieltag", "3. Spieltag", "4. Spieltag"}));

    // Back step by step: the snapshot added, the correction, the removal, the renaming.
    const auto undone = [&] {
        // An empty answer becomes the pair added and "nichts", so a missing step shows as a failed
        // comparison instead of reading an empty optional.
        const auto change = history.undo();
        return change ? std::pair{change->kind, change->label}
                      : std::pair{history::Change::added, std::string("nichts")};
    };
    EXPECT_EQ(undone(), std::pair(history::Change::added, std::string("4. Spieltag")));
    EXPECT_EQ(undone(), std::pair(history::Change::corrected, std::string("3. Spieltag")));
    // Two steps back, the figures from before the correction have to return: 3 and 70 where 8 and
    // 80 stood.
    EXPECT_EQ(contents(history), removed);
    EXPECT_EQ(undone(), std::pair(history::Change::removed, std::string("1. Spieltag")));
    EXPECT_EQ(contents(history), renamed);
    // The label reported is the old one that comes back, not the new one that disappears.
    EXPECT_EQ(undone(), std::pair(history::Change::renamed, std::string("5. Spieltag, 82.09.")));
    EXPECT_EQ(contents(history), three);
    // Then the snapshots as they were added, to nothing.
    for (const char* label : {"3. Spieltag", "5. Spieltag, 82.09.", "1. Spieltag"}) {
        EXPECT_EQ(undone(), std::pair(history::Change::added, std::string(label)));
    }
    EXPECT_TRUE(history.snapshots().empty());
    EXPECT_EQ(history.undo(), std::nullopt);
}

TEST(History, TheLastSnapshotsInTheirOrder) {
    WorkingDirectory directory("history");
    history::History history("VINDEL01.sqlite");
    EXPECT_TRUE(history.snapshots().empty());
    for (int n = 1; n <= 45; ++n) {
        history.record(snapshot("Stand " + std::to_string(n), {}, {{"Anna", n, 1}}));
    }
    EXPECT_EQ(history.snapshots().size(), 45u);
    // The newest 40 of 45, still oldest first: they begin at 45 - 40 + 1 = 6.
    const auto last = history.snapshots(40);
    ASSERT_EQ(last.size(), 40u);
    EXPECT_EQ(last.front().label, "Stand 6");
    EXPECT_EQ(last.back().label, "Stand 45");
    EXPECT_EQ(last.back().standings[0].points, 45);
}

TEST(History, AFileThatCannotBeOpenedOrWrittenIsRunTimeError110) {
    // The preparation is kept as a function because it must run after the case's directory has
    // been set up.
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"a directory", [] { fs::create_directory("VINDEL01.sqlite"); }},
        {"not a database",
         [] { WorkingDirectory::write("VINDEL01.sqlite", std::string(4096, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingDirectory directory("history");
        c.prepare();
        // Opening and recording are both inside the step, since SQLite may notice a file that is
        // no database at the first access and not yet when opening it.
        EXPECT_EQ(error_number_of([] {
                      history::History history("VINDEL01.sqlite");
                      history.record(snapshot("1. Spieltag", {}, {}));
                  }),
                  platform::error_number::history_failed);
    }
}

TEST(History, AWriteProtectedFileIsReadButNotWritten) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    WorkingDirectory directory("history");
    {
        history::History history("VINDEL01.sqlite");
        history.record(snapshot("1. Spieltag", {}, {{"Anna", 1, 1}}));
    }
    // The first history is closed before the permission goes, so the next one has to open the file
    // without the right to write.
    fs::permissions("VINDEL01.sqlite", fs::perms::owner_read);
    history::History history("VINDEL01.sqlite");
    EXPECT_EQ(labels(history.snapshots()), std::vector<std::string>{"1. Spieltag"});
    EXPECT_EQ(error_number_of([&] { history.record(snapshot("2. Spieltag", {}, {})); }),
              platform::error_number::history_failed);
    // After the refused write the same history still reads, and shows no trace of the second
    // snapshot.
    EXPECT_EQ(labels(history.snapshots()), std::vector<std::string>{"1. Spieltag"});
}

// What the helper reported committed before it was killed: the last version of each snapshot.
void note_committed(const std::string& output, std::map<int, int>& versions) {
    std::istringstream lines(output);
    int number = 0;
    int version = 0;
    // Lines come as "n version", and a later line for the same n overwrites the earlier one: after
    // "7 1" and "7 2" the entry for 7 is 2.
    while (lines >> number >> version) {
        versions[number] = version;
    }
}

TEST(History, AProcessKilledInTheMiddleOfASnapshotLeavesEveryEarlierOne) {
    WorkingDirectory directory("history");
    // A fixed seed repeats the same waits from run to run, though the point at which the kill hits
    // the helper still varies.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> moment_ms(5, 60);
    // Lives outside the loop because all rounds share one file: each new helper goes on after the
    // snapshots it finds there.
    std::map<int, int> committed;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child turns its standard output into the pipe and becomes the helper. If that fails,
        // _exit leaves without running destructors or exit handlers, which belong to the test
        // process.
        if (child == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            ::execl(HISTORY_WRITER, HISTORY_WRITER, "VINDEL01.sqlite", nullptr);
            ::_exit(127);
        }
        const platform::Descriptor reader(output[0]);
        // The writing end is the helper's alone, so that the reading ends with the helper.
        platform::Descriptor(output[1]).reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Guards the test itself: a helper that could not start or stopped with an error was not
        // killed in its work.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended on its own: " << status;
        std::string printed;
        char buffer[4096];
        // What the helper printed stays in the pipe after its death. read returns 0 once the pipe
        // is empty and no writing end is open, which ends the loop.
        for (ssize_t got; (got = ::read(reader.get(), buffer, sizeof buffer)) > 0;) {
            printed.append(buffer, static_cast<std::size_t>(got));
        }
        note_committed(printed, committed);
        // The map is ordered, so its last key is the highest snapshot reported in this round or an
        // earlier one.
        const std::size_t known = committed.empty() ? 0 : committed.rbegin()->first;

        // Opened after the helper is gone and closed at the end of the round, so no SQLite
        // connection is open across the next fork.
        const history::History history("VINDEL01.sqlite");
        const auto all = history.snapshots();
        // Every snapshot reported committed is there, and at most the one being written after.
        ASSERT_GE(all.size(), known);
        // The helper prints after its commit, so a kill between the two leaves one snapshot in the
        // file that was not reported.
        ASSERT_LE(all.size(), known + 1);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const history::Snapshot& s = all[i];
            const int n = static_cast<int>(i + 1);
            ASSERT_EQ(s.label, "Stand " + std::to_string(n));
            ASSERT_EQ(s.values.size(), 66u);
            ASSERT_EQ(s.standings.size(), 20u);
            // One version throughout: never half of the correction.
            const int value = s.standings[0].points;
            ASSERT_TRUE(value == n * 100 + 1 || value == n * 100 + 2) << value;
            // Asking first keeps the [] below from adding an entry for a snapshot that was not
            // reported. The file may be ahead of the report but not behind it: if 7 was reported
            // with version 2, its points must be 702.
            if (committed.contains(n)) {
                ASSERT_GE(value, n * 100 + committed[n]);
            }
            for (const auto& v : s.values) {
                // The points carry the version as well: 702 for snapshot 7 means version 2, so
                // each of the 66 values must be 2.
                ASSERT_EQ(v.value, value - n * 100);
            }
            for (const auto& standing : s.standings) {
                ASSERT_EQ(standing.points, value);
            }
        }
    }
    // The helper got somewhere at all, or the test proved nothing.
    EXPECT_GT(committed.size(), 1u);
}

}  // namespace
