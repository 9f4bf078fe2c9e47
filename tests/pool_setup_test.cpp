/*
 * Runs werkzeug::set_up_pool on directories in different states and checks its return value, both
 * output streams and the files it leaves. The first test builds a small template tree for each
 * case, lets the case prepare "pool", and then compares what was announced and copied. Its later
 * checks use paths relative to the pool, so they depend on the call having changed the working
 * directory. The second test covers directories that cannot be made or used, where only the error
 * stream may be written.
 */
#include "werkzeug/pool_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/working_directory.h"

namespace {

using testing_support::WorkingDirectory;

const std::string seasons_line =
    "Saisondateien: VINDEL01.toml (Beispielsaison), marost01.toml (Beispielsaison); für die "
    "eigene Saison bearbeiten (man tippspiel-saison)\n";

// The before function runs once the templates exist, with the working directory still above
// "pool", so its paths start with "pool/".
struct Case {
    const char* what;
    void (*before)();
    const char* said;  // after "Neues Tippspiel in DIR/pool angelegt"; nullptr: nothing said
};

TEST(PoolSetup, MakesAPoolOnlyWhereThereIsNoneAndKeepsWhatIsThere) {
    const Case cases[] = {
        {"a directory not there yet", [] {}, ""},
        {"an empty directory", [] { ::mkdir("pool", 0700); }, ""},
        {"a directory with files of other kinds",
         [] {
             ::mkdir("pool", 0700);
             WorkingDirectory::write("pool/notizen.txt", "x");
         },
         ", zwischen den Dateien, die dort schon waren"},
        {"a pool already: nothing said, a file there kept, one missing provided",
         [] {
             ::mkdir("pool", 0700);
             ::mkdir("pool/D", 0700);
             // The text differs from the template's, so the last check can tell a kept file from
             // an overwritten one. VINDEL01.toml is left out here and has to come from the
             // templates.
             WorkingDirectory::write("pool/marost01.toml", "meine Saison");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        const WorkingDirectory here;
        // Parents come first in the list, since mkdir makes one level at a time.
        for (const char* folder : {"vorlagen", "vorlagen/web", "vorlagen/seasons"}) {
            ::mkdir(folder, 0700);
        }
        for (const char* file : {"web/formate.css", "web/butips.htm", "seasons/VINDEL01.toml",
                                 "seasons/marost01.toml"}) {
            // Each template holds its own path, so a file copied under the wrong name would show
            // in the comparison.
            WorkingDirectory::write(std::string("vorlagen/") + file,
                                    std::string("Vorlage ") + file);
        }
        c.before();
        std::ostringstream said;
        std::ostringstream errors;
        // The root is absolute so that it still names the templates after the working directory
        // has moved into the pool.
        const std::string root = (here.path() / "vorlagen").string();
        ASSERT_EQ(werkzeug::set_up_pool("pool", root, said, errors), 0) << c.what;
        EXPECT_EQ(errors.str(), "") << c.what;
        const std::string pool = (here.path() / "pool").string();
        std::string expected;
        // An empty string and a null pointer differ: "" expects the announcement with nothing
        // added to it, nullptr expects no output at all.
        if (c.said != nullptr) {
            expected = "Neues Tippspiel in " + pool + " angelegt";
            expected += c.said;
            expected += '\n';
            expected += seasons_line;
        }
        EXPECT_EQ(said.str(), expected) << c.what;
        EXPECT_EQ(std::filesystem::current_path(), pool) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory("D/HTML")) << c.what;
        EXPECT_EQ(WorkingDirectory::read("D/HTML/formate.css"), "Vorlage web/formate.css")
            << c.what;
        EXPECT_EQ(WorkingDirectory::read("D/HTML/butips.htm"), "Vorlage web/butips.htm") << c.what;
        EXPECT_EQ(WorkingDirectory::read("VINDEL01.toml"), "Vorlage seasons/VINDEL01.toml")
            << c.what;
        EXPECT_EQ(WorkingDirectory::read("marost01.toml"),
                  c.said == nullptr ? "meine Saison" : "Vorlage seasons/marost01.toml")
            << c.what;
    }
}

// One path lacks its parent directory, the other names a regular file. The final check makes sure
// that the missing parent was not created on the way to the refusal.
TEST(PoolSetup, NoPoolWhereNoDirectoryCanBe) {
    struct Refusal {
        const char* directory;
        const char* error;
    };
    const Refusal refusals[] = {
        {"fehlt/pool",
         "tippspiel: das Verzeichnis fehlt gibt es nicht; fehlt/pool wird nicht "
         "angelegt\n"},
        {"datei", "tippspiel: datei ist kein Verzeichnis\n"},
    };
    for (const Refusal& refusal : refusals) {
        const WorkingDirectory here;
        WorkingDirectory::write("datei", "x");
        std::ostringstream said;
        std::ostringstream errors;
        EXPECT_EQ(werkzeug::set_up_pool(refusal.directory, "vorlagen", said, errors), 1);
        EXPECT_EQ(errors.str(), refusal.error);
        EXPECT_EQ(said.str(), "");
        EXPECT_FALSE(std::filesystem::exists("fehlt"));
    }
}

}  // namespace
