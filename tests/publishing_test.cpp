/*
 * Checks what mark_for_publishing does with the file veroeffentlichen.ausstehend: it writes the
 * mark where none stands, keeps the text of one already there, and puts a file of its own in the
 * place of a symbolic link.
 */
#include "werkzeug/publishing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scorertip/pool.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& name) {
    return testing_support::WorkingDirectory::read(name);
}

TEST(Publishing, TheMarkIsLeftOnceAndAFailedPublishingsReasonKept) {
    const testing_support::WorkingDirectory pool("publishing");
    werkzeug::mark_for_publishing(scorertip::pool);
    EXPECT_EQ(contents("veroeffentlichen.ausstehend"), "neu geschrieben\n");
    // The launcher's mark of a publishing that failed says more than "rewritten": it stays.
    std::ofstream("veroeffentlichen.ausstehend") << "Status 3\n";
    werkzeug::mark_for_publishing(scorertip::pool);
    EXPECT_EQ(contents("veroeffentlichen.ausstehend"), "Status 3\n");
}

TEST(Publishing, AMarkThatIsALinkIsReplacedNotWrittenThrough) {
    const testing_support::WorkingDirectory pool("publishing");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // marking starts.
    std::ofstream("elsewhere") << "not the pool's\n";
    // The target is relative and therefore resolves beside the link.
    fs::create_symlink("elsewhere", "veroeffentlichen.ausstehend");
    werkzeug::mark_for_publishing(scorertip::pool);
    EXPECT_EQ(contents("elsewhere"), "not the pool's\n");
    EXPECT_FALSE(fs::is_symlink("veroeffentlichen.ausstehend"));
    EXPECT_EQ(contents("veroeffentlichen.ausstehend"), "neu geschrieben\n");
}

}  // namespace
