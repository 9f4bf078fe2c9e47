/*
 * Checks whether a start of either program accepts a data file, judged by the names recorded
 * beside it when it was saved. A case writes the data file and mostly a record into a directory of
 * its own, then reads the season with stderr captured and compares the message and the run-time
 * error. A refused start must leave the data file byte for byte as it was. An accepted one goes on
 * to build, load and save, in that order, and both files are compared again. The seasons live in
 * tables shared by the whole test program, so the fixtures bring the built-in ones back after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/run_time_error.h"
#include "scorertip/data.h"
#include "support/working_directory.h"
#include "tabletip/data.h"

namespace {

using testing_support::WorkingDirectory;

// A text that lacks the searched piece fails the test but is still returned unchanged. The
// searched piece must not be empty, since an empty one would be found again after each insertion.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    EXPECT_NE(text.find(from), std::string::npos) << from;
    // The search goes on behind the inserted text. The replacement for "# Die Tipper" ends in "#
    // Die Tipper" itself, so searching from the old position would find it again without end.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Each name ends in a newline, the last one too. That is the form a save is expected to write, so
// this builds both the records put in place and the ones compared afterwards.
std::string lines(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + '\n';
    }
    return text;
}

// Consecutive byte values: from 1 with a count of 45 they run 1, 2, ... 45, so each entry holds
// its own place number and a shifted or swapped load shows at once.
std::string bytes_from(int first, std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes += static_cast<char>(first + static_cast<int>(i));
    }
    return bytes;
}

// What a start makes of a data file with its record: the run-time error and its line, or the
// values read.
struct Start {
    std::optional<std::string> error;  // the report, none when the start went through
    std::string line;                  // on stderr before it
};

// Runs one season read and gathers what it reports. Only a RunTimeError becomes a result; any
// other exception passes through to the test.
Start start(const std::function<void()>& read_season_file) {
    testing::internal::CaptureStderr();
    Start result;
    try {
        read_season_file();
    } catch (const platform::RunTimeError& error) {
        result.error = error.report();
    }
    // Fetched after the try block so that the capture ends on both paths; gtest allows only one
    // stderr capture at a time.
    result.line = testing::internal::GetCapturedStderr();
    return result;
}

// The scorer program's start against a goal file of 45 bytes (1, 2, ... 45) and the record
// of the built-in season's scorers, edited by each case.
class ScorerRecord : public ::testing::Test {
protected:
    // With no season file in the directory the built-in season is read, and with no goal file
    // there is nothing to hold against it. Without this, a test that ends on the season with 46
    // scorers would hand it to the next one.
    void TearDown() override {
        WorkingDirectory empty;
        scorertip::read_season_file();
        scorertip::build_season_data();
    }
    static std::vector<std::string> built_in_names() {
        WorkingDirectory empty;
        scorertip::read_season_file();
        scorertip::build_season_data();
        return scorertip::scorer_names_as_written();
    }
};

TEST_F(ScorerRecord, TheSeasonMustBeTheOneTheGoalsWereSavedFor) {
    const std::vector<std::string> names = built_in_names();
    ASSERT_EQ(names.size(), 45U);
    std::vector<std::string> swapped = names;
    // The same names in another order are still another season, because a goal byte belongs to its
    // scorer by position alone.
    std::swap(swapped[0], swapped[1]);
    std::vector<std::string> renamed = names;
    // Index 4 is place 5 in the message, which counts from 1.
    renamed[4] = "Dorfler";
    // A record of 46 names against a season of 45 stands for a scorer taken out of the season file
    // since the last save.
    std::vector<std::string> longer = names;
    longer.push_back("Ackermann II");
    // The 40 names left agree with the season, so comparing place by place finds no wrong name.
    // The refusal comes from the counts: 45 goal bytes against 40 names.
    const std::vector<std::string> cut_short(names.begin(), names.begin() + 40);
    std::vector<std::string> marked = names;
    // A byte-order mark is skipped only at the start of the record. Inside it is part of the third
    // name, and as it is invisible the message has to spell out the differing character.
    marked[2] = "\uFEFF" + marked[2];
    std::vector<std::string> padded = names;
    // Blanks and tabs around a recorded name don't count as a difference, and the save at the end
    // of the case writes the name without them.
    padded[0] = "  " + padded[0] + " \t";
    const std::string other_season = lines({"Hansen", "Jensen", "Larsen"});
    const std::string built_in(scorertip::built_in_season);
    // Placed after the last scorer: the tippers' blocks follow the scorers' in the file.
    const std::string appended =
        replaced(built_in, "# Die Tipper",
                 "[[torschuetzen]]\nname = \"Ødegaard\"\nverein = \"FCB\"\n\n# Die Tipper");

    // A mismatch is reported at the first place that differs: the swapped record is wrong at
    // places 1 and 2 and the message names 1.
    const struct {
        const char* change;
        std::optional<std::string> season;  // none: the built-in season
        std::optional<std::string> record;  // none: no record
        std::string error_line;             // empty: the start goes through
    } cases[] = {
        {"the same scorers", std::nullopt, lines(names), ""},
        {"no record: the goal file is read as it is", std::nullopt, std::nullopt, ""},
        {"two scorers swapped", std::nullopt, lines(swapped),
         "VINDEL01.DAT gehört zu einer anderen Saison: an Stelle 1 steht in VINDEL01.DAT.saison "
         "\"Brandtner\", in VINDEL01.toml \"Rößler\". Für eine neue Saison VINDEL01.DAT und "
         "VINDEL01.DAT.saison der letzten umbenennen oder löschen; wer mitten in der Saison "
         "hinzukommt, gehört ans Ende der Liste.\n"},
        {"a scorer renamed", std::nullopt, lines(renamed),
         "VINDEL01.DAT gehört zu einer anderen Saison: an Stelle 5 steht in VINDEL01.DAT.saison "
         "\"Dorfler\", in VINDEL01.toml \"Dörfler\". Für eine neue Saison VINDEL01.DAT und "
         "VINDEL01.DAT.saison der letzten umbenennen oder löschen; wer mitten in der Saison "
         "hinzukommt, gehört ans Ende der Liste.\n"},
        {"the last scorer removed", std::nullopt, lines(longer),
         "VINDEL01.DAT gehört zu einer anderen Saison: an Stelle 46 steht in VINDEL01.DAT.saison "
         "\"Ackermann II\", in VINDEL01.toml kein Name. Für eine neue Saison VINDEL01.DAT und "
         "VINDEL01.DAT.saison der letzten umbenennen oder löschen; wer mitten in der Saison "
         "hinzukommt, gehört ans Ende der Liste.\n"},
        {"another season", std::nullopt, other_season,
         "VINDEL01.DAT gehört zu einer anderen Saison: an Stelle 1 steht in VINDEL01.DAT.saison "
         "\"Hansen\", in VINDEL01.toml \"Rößler\". Für eine neue Saison VINDEL01.DAT und "
         "VINDEL01.DAT.saison der letzten umbenennen oder löschen; wer mitten in der Saison "
         "hinzukommt, gehört ans Ende der Liste.\n"},
        {"a scorer appended in mid-season", appended, lines(names), ""},
        // The goals of scorers 41 to 45 belong to nobody the record knows: never zeroed.
        {"the record cut short", std::nullopt, lines(cut_short),
         "VINDEL01.DAT hält 45 Werte, VINDEL01.DAT.saison nennt nur 40 Namen: die Namen der "
         "übrigen fehlen. VINDEL01.DAT.saison vervollständigen (ein Name je Zeile, in der "
         "Reihenfolge der Datendatei) oder löschen; VINDEL01.DAT bleibt, wie sie ist.\n"},
        {"cut short with a scorer appended", appended, lines(cut_short),
         "VINDEL01.DAT hält 45 Werte, VINDEL01.DAT.saison nennt nur 40 Namen: die Namen der "
         "übrigen fehlen. VINDEL01.DAT.saison vervollständigen (ein Name je Zeile, in der "
         "Reihenfolge der Datendatei) oder löschen; VINDEL01.DAT bleibt, wie sie ist.\n"},
        {"a byte-order mark at the start", std::nullopt, "\xEF\xBB\xBF" + lines(names), ""},
        {"blank lines at the end", std::nullopt, lines(names) + "\n \r\n\n", ""},
        {"blanks around a name", std::nullopt, lines(padded), ""},
        {"a byte-order mark inside", std::nullopt, lines(marked),
         "VINDEL01.DAT gehört zu einer anderen Saison: an Stelle 3 steht in VINDEL01.DAT.saison "
         "\"\uFEFFKaltenbrunner\", in VINDEL01.toml \"Kaltenbrunner\" (verschieden im 1. Zeichen: "
         "U+FEFF (ZERO WIDTH NO-BREAK SPACE) in VINDEL01.DAT.saison, „K“ in VINDEL01.toml). Für "
         "eine "
         "neue Saison VINDEL01.DAT und VINDEL01.DAT.saison der letzten umbenennen oder löschen; "
         "wer mitten in der Saison hinzukommt, gehört ans Ende der Liste.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A new directory for each case, so that no season file or record of the case before is
        // found.
        WorkingDirectory directory;
        const std::string goals = bytes_from(1, 45);
        WorkingDirectory::write(scorertip::files.data, goals);
        if (c.season) {
            WorkingDirectory::write(scorertip::files.season, *c.season);
        }
        if (c.record) {
            WorkingDirectory::write("VINDEL01.DAT.saison", *c.record);
        }
        const Start result = start(scorertip::read_season_file);
        // Compared for accepted starts too, which must print nothing.
        EXPECT_EQ(result.line, c.error_line);
        if (!c.error_line.empty()) {
            EXPECT_EQ(result.error,
                      "Laufzeitfehler 107: Datendatei gehört zu einer anderen Saison "
                      "(VINDEL01.DAT)");
            // The goals can't be recovered once overwritten, so a refusal must not touch them.
            EXPECT_EQ(WorkingDirectory::read(scorertip::files.data), goals);
            continue;
        }
        ASSERT_EQ(result.error, std::nullopt);
        scorertip::build_season_data();
        scorertip::load_goal_file();
        // Scorers are numbered from 1, and goal byte s holds s. The loop stops at 45 even with a
        // scorer appended, whose goals are checked further down.
        for (std::size_t s = 1; s <= 45; ++s) {
            EXPECT_EQ(scorertip::scorers[s].goals, s) << s;
        }
        // Saving also writes the record: it must be there afterwards even in the case that began
        // without one, and in plain form where it began with a byte-order mark, blank lines or
        // padding.
        scorertip::save_goal_file();
        std::vector<std::string> saved = names;
        std::string saved_goals = goals;
        // Of the cases that get this far, only the one with the appended scorer brings its own
        // season file.
        if (c.season) {
            // The new scorer starts at 0 goals, and the longer file is written.
            ASSERT_EQ(scorertip::scorer_count, 46U);
            EXPECT_EQ(scorertip::scorers[46].goals, 0);
            saved.push_back("Ødegaard");
            // Added as a character, the zero counts as a byte and makes the file 46 long; as a
            // string literal it would add nothing.
            saved_goals += '\0';
        }
        EXPECT_EQ(WorkingDirectory::read(scorertip::files.data), saved_goals);
        EXPECT_EQ(WorkingDirectory::read("VINDEL01.DAT.saison"), lines(saved));
    }
}

// The table program's record: any change of its clubs, an added one too, is another season.
class TableRecord : public ::testing::Test {
protected:
    void TearDown() override {
        WorkingDirectory empty;
        tabletip::read_season_file();
        tabletip::build_season_data();
    }
};

TEST_F(TableRecord, TheSeasonMustBeTheOneThePlacesWereSavedFor) {
    std::vector<std::string> names;
    {
        // The names are declared outside this block and outlive it, while the empty directory ends
        // with it, before the cases set up theirs.
        WorkingDirectory empty;
        tabletip::read_season_file();
        tabletip::build_season_data();
        names = tabletip::club_names_as_written();
    }
    ASSERT_EQ(names.size(), 18U);
    EXPECT_EQ(names[1], "SV Mühlheide");  // as written, not padded
    // This record of 17 names serves two cases that only the data file tells apart: with 17 bytes
    // a club was added to the season, with 18 bytes the record has lost a name.
    std::vector<std::string> fewer(names.begin(), names.end() - 1);
    std::vector<std::string> changed = names;
    changed[17] = "SG Ohringsfeld";
    const struct {
        const char* change;
        std::string record;
        std::size_t stored;  // bytes of the table file
        std::string error_line;
    } cases[] = {
        {"the same clubs", lines(names), 18, ""},
        {"a club changed", lines(changed), 18,
         "marost01.dat gehört zu einer anderen Saison: an Stelle 18 steht in marost01.dat.saison "
         "\"SG Ohringsfeld\", in marost01.toml \"SG Öhringsfeld\". Für eine neue Saison "
         "marost01.dat und marost01.dat.saison der letzten umbenennen oder löschen.\n"},
        {"a club added", lines(fewer), 17,
         "marost01.dat gehört zu einer anderen Saison: an Stelle 18 steht in marost01.dat.saison "
         "kein Name, in marost01.toml \"SG Öhringsfeld\". Für eine neue Saison marost01.dat und "
         "marost01.dat.saison der letzten umbenennen oder löschen.\n"},
        {"the record cut short", lines(fewer), 18,
         "marost01.dat hält 18 Werte, marost01.dat.saison nennt nur 17 Namen: die Namen der "
         "übrigen fehlen. marost01.dat.saison vervollständigen (ein Name je Zeile, in der "
         "Reihenfolge der Datendatei) oder löschen; marost01.dat bleibt, wie sie ist.\n"},
        {"a byte-order mark and a blank line", "\xEF\xBB\xBF" + lines(names) + "\n", 18, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        WorkingDirectory directory;
        const std::string places = bytes_from(1, c.stored);
        WorkingDirectory::write(tabletip::files.data, places);
        WorkingDirectory::write("marost01.dat.saison", c.record);
        // The places and the record must both be in the directory by now, as it is reading the
        // season that compares them.
        const Start result = start(tabletip::read_season_file);
        EXPECT_EQ(result.line, c.error_line);
        if (!c.error_line.empty()) {
            EXPECT_EQ(result.error,
                      "Laufzeitfehler 107: Datendatei gehört zu einer anderen Saison "
                      "(marost01.dat)");
            EXPECT_EQ(WorkingDirectory::read(tabletip::files.data), places);
            continue;
        }
        ASSERT_EQ(result.error, std::nullopt);
        tabletip::build_season_data();
        tabletip::load_table_file();
        // The last club stands for the rest here; the comparison of the saved bytes below covers
        // the other places.
        EXPECT_EQ(tabletip::current_places[18], 18);
        tabletip::save_table_file();
        EXPECT_EQ(WorkingDirectory::read(tabletip::files.data), places);
        // The accepted record that had a byte-order mark and a blank line comes back without them.
        EXPECT_EQ(WorkingDirectory::read("marost01.dat.saison"), lines(names));
    }
}

}  // namespace
