#include "common/organiser_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "scorertip/pool.h"
#include "support/working_directory.h"
#include "tabletip/pool.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkingDirectory;

TEST(OrganiserLog, EachNoteIsOneTimedLineAppendedToThePoolsOwnLog) {
    const WorkingDirectory directory;
    WorkingDirectory::write("VINDEL01.log", "2026-12-01 19:00:00 earlier\n");
    common::tell_organiser(scorertip::pool, "Stand \"3. Spieltag\" gibt es schon");
    common::tell_organiser(scorertip::pool, "zwei\nZeilen");
    common::tell_organiser(tabletip::pool, "Tabelle");

    const std::regex expected(
        "2026-12-01 19:00:00 earlier\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Stand \"3\\. Spieltag\" gibt es schon\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d zwei Zeilen\n");
    EXPECT_TRUE(std::regex_match(WorkingDirectory::read("VINDEL01.log"), expected))
        << WorkingDirectory::read("VINDEL01.log");
    EXPECT_NE(WorkingDirectory::read("marost01.log").find(" Tabelle\n"), std::string::npos);
}

TEST(OrganiserLog, ALogThatCannotBeWrittenLosesTheNoteAndNothingElse) {
    const WorkingDirectory directory;
    fs::create_directory("VINDEL01.log");
    EXPECT_NO_THROW(common::tell_organiser(scorertip::pool, "verloren"));
    EXPECT_TRUE(fs::is_directory("VINDEL01.log"));
}

}  // namespace
