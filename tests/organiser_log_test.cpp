/*
 * Checks the organiser's log through real files. The pool passed to tell_organiser decides which
 * file gets the note, VINDEL01.log or marost01.log, and notes_of takes the time stamps off so that
 * the texts can be compared without knowing the clock.
 */
#include "common/organiser_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "scorertip/pool.h"
#include "support/working_directory.h"
#include "tabletip/pool.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkingDirectory;

// The lines of a log with their time stamps ("YYYY-MM-DD HH:MM:SS ") checked and taken off.
std::vector<std::string> notes_of(const std::string& log) {
    std::vector<std::string> notes;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // 19 characters of date and time and the blank after them.
        const std::string stamp = line.substr(0, 20);
        for (std::size_t i = 0; i < stamp.size(); ++i) {
            // The form expected at each position; '0' stands for any digit.
            const char expected = i == 4 || i == 7     ? '-'
                                  : i == 10 || i == 19 ? ' '
                                  : i == 13 || i == 16 ? ':'
                                                       : '0';
            EXPECT_TRUE(expected == '0' ? std::isdigit(static_cast<unsigned char>(stamp[i])) != 0
                                        : stamp[i] == expected)
                << line;
        }
        // A line shorter than the stamp makes substr throw, which fails the test.
        notes.push_back(line.substr(20));
    }
    return notes;
}

TEST(OrganiserLog, EachNoteIsOneTimedLineAppendedToThePoolsOwnLog) {
    const WorkingDirectory directory;
    // This line must still come first afterwards, which shows that notes are appended.
    WorkingDirectory::write("VINDEL01.log", "2026-12-01 19:00:00 earlier\n");
    common::tell_organiser(scorertip::pool, "Stand \"3. Spieltag\" gibt es schon");
    // The line break inside the note has to become a blank, or one note would take two lines.
    common::tell_organiser(scorertip::pool, "zwei\nZeilen");
    common::tell_organiser(tabletip::pool, "Tabelle");

    EXPECT_EQ(notes_of(WorkingDirectory::read("VINDEL01.log")),
              (std::vector<std::string>{"earlier", "Stand \"3. Spieltag\" gibt es schon",
                                        "zwei Zeilen"}));
    EXPECT_EQ(notes_of(WorkingDirectory::read("marost01.log")),
              std::vector<std::string>{"Tabelle"});
}

TEST(OrganiserLog, ALogThatCannotBeWrittenLosesTheNoteAndNothingElse) {
    const WorkingDirectory directory;
    // A directory of that name keeps the log from being opened as a file for writing.
    fs::create_directory("VINDEL01.log");
    EXPECT_NO_THROW(common::tell_organiser(scorertip::pool, "verloren"));
    EXPECT_TRUE(fs::is_directory("VINDEL01.log"));
}

}  // namespace
