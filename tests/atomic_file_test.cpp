/*
 * Checks that a file is replaced whole or not at all, running the writers on real files in a
 * working directory. A writer collects its bytes under a hidden temporary name and a commit puts
 * them in place; a writer destroyed without a commit leaves the old file as it was. The last test
 * covers rounds, in which several replacements take effect together. Where a test compares the
 * full directory listing, a temporary file left behind fails it just as wrong contents do.
 */
#include "files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/files.h"
#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;
using testing_support::WorkingDirectory;

// Hidden files are listed too, so temporary files show up. A set, because the directory gives its
// entries in no fixed order.
std::set<std::string> names() {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(".")) {
        found.insert(entry.path().filename().string());
    }
    return found;
}

class AtomicFiles : public ::testing::Test {
protected:
    // The tests use relative names and compare whole listings, so each needs the current directory
    // to itself.
    WorkingDirectory directory_{"atomic-file"};
};

TEST_F(AtomicFiles, AStreamedFileAppearsWholeOnCommitAndNotAtAllWhenAbandoned) {
    WorkingDirectory::write("out.pdf", "old");
    {
        AtomicFile file = AtomicFile::replacing("out.pdf");
        file.write("new ");
        file.write("pdf");
        // While it is written the old file stands, and the new one is hidden beside it.
        EXPECT_EQ(WorkingDirectory::read("out.pdf"), "old");
        EXPECT_TRUE(fs::path(file.temporary_path()).filename().string().starts_with(".out.pdf."));
        EXPECT_TRUE(file.temporary_path().ends_with(".tmp"));
        file.commit();
    }
    EXPECT_EQ(WorkingDirectory::read("out.pdf"), "new pdf");
    {
        AtomicFile file = AtomicFile::replacing("out.pdf");
        file.write("lost");
        // Abandoned by going out of scope, as on an exception.
    }
    EXPECT_EQ(WorkingDirectory::read("out.pdf"), "new pdf");
    // The abandoned writer's temporary file has to be gone as well, not just its bytes.
    EXPECT_EQ(names(), std::set<std::string>{"out.pdf"});
}

TEST_F(AtomicFiles, ANewFileNeverReplacesOneOfItsName) {
    WorkingDirectory::write("Druck-1.pdf", "first");
    // Each call makes a writer of its own, which is destroyed on return, after commit_new has
    // given back the path it chose.
    const auto commit = [](const std::string& bytes) {
        AtomicFile file = AtomicFile::in_directory(".", "Druck-1");
        file.write(bytes);
        return file.commit_new("Druck-1", ".pdf");
    };
    // Druck-1.pdf is taken, so the number 2 is added; the next call finds that name taken as well
    // and gets 3.
    EXPECT_EQ(commit("second"), "./Druck-1-2.pdf");
    EXPECT_EQ(commit("third"), "./Druck-1-3.pdf");
    EXPECT_EQ(WorkingDirectory::read("Druck-1.pdf"), "first");
    EXPECT_EQ(WorkingDirectory::read("Druck-1-2.pdf"), "second");
    EXPECT_EQ(WorkingDirectory::read("Druck-1-3.pdf"), "third");
}

TEST_F(AtomicFiles, WhatCannotBeReplacedSaysWhy) {
    fs::create_directory("a-directory");
    // Gives the errno value and the run-time error number of the failure. 0 and 0 stand for no
    // exception, which matches neither expectation below.
    const auto error_of = [](const std::string& path) {
        try {
            AtomicFile::replacing(path);
        } catch (const platform::WriteError& error) {
            return std::pair{error.errno_value(), error.number()};
        }
        return std::pair{0, 0};
    };
    EXPECT_EQ(error_of("a-directory"), (std::pair{EISDIR, 5}));
    EXPECT_EQ(error_of("missing/file"), (std::pair{ENOENT, 0}));
    EXPECT_EQ(names(), std::set<std::string>{"a-directory"});
}

TEST_F(AtomicFiles, OnlyLeftoversThatNoWriterHoldsAreRemoved) {
    // This writer stays open across the clean-up, so its file has to survive although its name
    // matches the prefix.
    AtomicFile in_progress = AtomicFile::in_directory(".", "Druck-2");
    in_progress.write("being written");
    const std::string held = fs::path(in_progress.temporary_path()).filename().string();
    WorkingDirectory::write(".Druck-1.abcdef.tmp", "killed in the middle");
    WorkingDirectory::write(".Andere.abcdef.tmp", "not ours");
    WorkingDirectory::write("Druck-0.pdf", "finished");
    // One of the four files goes: the held one has a writer, .Andere has another prefix and
    // Druck-0.pdf is not a temporary file.
    EXPECT_EQ(platform::remove_abandoned_files(".", "Druck-"), 1);
    EXPECT_EQ(names(), (std::set<std::string>{held, ".Andere.abcdef.tmp", "Druck-0.pdf"}));
    EXPECT_EQ(in_progress.commit_new("Druck-2", ".pdf"), "./Druck-2.pdf");
    EXPECT_EQ(WorkingDirectory::read("Druck-2.pdf"), "being written");
}

TEST_F(AtomicFiles, AReplacingWriterRemovesTheLeftoversOfItsNameThatNoWriterHolds) {
    WorkingDirectory::write("tortip.html", "old page");
    // Opened before the leftover below is written, so that only the second writer can have removed
    // it.
    AtomicFile held = AtomicFile::replacing("tortip.html");
    held.write("being written");
    const std::string writing = fs::path(held.temporary_path()).filename().string();
    WorkingDirectory::write(".tortip.html.k3Xq9Z.tmp", "killed in the middle");
    // One letter short of the name being replaced, so a loose comparison of names would delete it.
    WorkingDirectory::write(".tortip.htm.k3Xq9Z.tmp", "another page's");
    {
        AtomicFile file = AtomicFile::replacing("tortip.html");
        file.write("new page");
        file.commit();
    }
    EXPECT_EQ(WorkingDirectory::read("tortip.html"), "new page");
    EXPECT_EQ(names(), (std::set<std::string>{"tortip.html", writing, ".tortip.htm.k3Xq9Z.tmp"}));
}

}  // namespace

namespace {

// Files replaced with one round of syncs: none in place before the round ends, then all; a file
// written twice once, with its last bytes; on a failure part way, those written before it.
TEST_F(AtomicFiles, ARoundPutsItsFilesInPlaceTogetherAtItsEnd) {
    WorkingDirectory::write("a.html", "old a");
    WorkingDirectory::write("b.csv", "old b");
    platform::write_with_one_sync([] {
        platform::replace_file("a.html", "new a");
        platform::replace_file("b.csv", [](const platform::Pieces& write) {
            write("new ");
            write("b");
        });
        // a.html for the second time in the round: the later bytes win, and the file is still not
        // touched before the round ends.
        platform::replace_file("a.html", "newer a");
        EXPECT_EQ(WorkingDirectory::read("a.html"), "old a");
        EXPECT_EQ(WorkingDirectory::read("b.csv"), "old b");
    });
    EXPECT_EQ(WorkingDirectory::read("a.html"), "newer a");
    EXPECT_EQ(WorkingDirectory::read("b.csv"), "new b");
    EXPECT_EQ(names(), (std::set<std::string>{"a.html", "b.csv"}));

    fs::create_directory("c.txt");  // no file can replace it
    int number = 0;
    try {
        // The order matters: a.html comes before the file that fails and is replaced, b.csv comes
        // after it and keeps its old bytes.
        platform::write_with_one_sync([] {
            platform::replace_file("a.html", "third a");
            platform::replace_file("c.txt", "c");
            platform::replace_file("b.csv", "third b");
        });
    } catch (const platform::RunTimeError& error) {
        number = error.number();
        EXPECT_EQ(error.file(), "c.txt");
    }
    EXPECT_EQ(number, platform::error_number::access_denied);
    EXPECT_EQ(WorkingDirectory::read("a.html"), "third a");
    EXPECT_EQ(WorkingDirectory::read("b.csv"), "new b");
    EXPECT_EQ(names(), (std::set<std::string>{"a.html", "b.csv", "c.txt"}));
}

}  // namespace
