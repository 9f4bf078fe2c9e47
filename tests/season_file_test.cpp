#include "season/season_file.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/run_time_error.h"
#include "support/working_directory.h"

namespace {

using testing_support::WorkingDirectory;

// The season file's text up to the limit, the run-time error and its line beyond it.
TEST(SeasonFileText, AFileOfUpTo1MiBIsReadALargerOneRefused) {
    WorkingDirectory directory;
    const std::string largest(season::longest_season_file, '#');
    WorkingDirectory::write("S.toml", largest);
    EXPECT_EQ(season::season_text("S.toml", "built-in"), largest);

    WorkingDirectory::write("S.toml", largest + "\n");
    testing::internal::CaptureStderr();
    try {
        season::season_text("S.toml", "built-in");
        ADD_FAILURE() << "no run-time error";
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.report(), "Laufzeitfehler 106: Saisondatei fehlerhaft (S.toml)");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "S.toml: größer als 1 MiB, also keine Saisondatei; die Saisondatei (wenige KiB) "
              "unter dem Namen S.toml hierher legen\n");
}

TEST(SeasonFileText, WithoutTheFileTheBuiltInSeasonApplies) {
    WorkingDirectory directory;
    EXPECT_EQ(season::season_text("S.toml", "built-in"), "built-in");
    // Another file whose name differs in more than case is no season file of this name.
    WorkingDirectory::write("S.toml.alt", "x");
    EXPECT_EQ(season::season_text("S.toml", "built-in"), "built-in");
}

}  // namespace
