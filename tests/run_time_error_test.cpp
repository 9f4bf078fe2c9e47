#include "runtime/run_time_error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Row {
    int number;
    std::string text;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.number << " " << row.text;
}

// The rows "| number | text | cause |" of the README's section on errors; a row without a cause
// is kept with an empty text, so that it fails.
std::vector<Row> readme_rows() {
    std::ifstream readme(README_FILE);
    const std::regex row(R"(^\| (\d+) \| ([^|]+) \| [^|]*\S[^|]* \|$)");
    std::vector<Row> rows;
    bool in_errors = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## ")) {
            in_errors = line == "## Errors";
        } else if (std::smatch found; in_errors && std::regex_match(line, found, row)) {
            rows.push_back({std::stoi(found[1]), found[2]});
        } else if (in_errors && std::regex_match(line, std::regex(R"(^\| \d+ \|.*)"))) {
            rows.push_back({std::stoi(line.substr(2)), ""});
        }
    }
    return rows;
}

TEST(RunTimeErrors, TheReadmesTableNamesEveryErrorWithItsTextInOrder) {
    std::vector<Row> expected;
    for (const platform::RunTimeErrorKind& kind : platform::run_time_errors) {
        EXPECT_NE(std::string(kind.cause), "") << kind.number;
        expected.push_back({kind.number, kind.text});
    }
    EXPECT_EQ(readme_rows(), expected);
}

TEST(RunTimeErrors, TheReportTakesItsTextFromTheTableAndAnUnlistedNumberIsAnInternalError) {
    EXPECT_EQ(platform::RunTimeError(platform::error_number::already_running, "/pool").report(),
              "Laufzeitfehler 32: Das Programm läuft in diesem Verzeichnis schon (/pool)");
    EXPECT_EQ(platform::RunTimeError(platform::error_number::write_failed, "").report(),
              "Laufzeitfehler 101: Schreibfehler (Datenträger voll oder E/A-Fehler)");
    EXPECT_EQ(platform::RunTimeError(7, "x").report(), "Laufzeitfehler 7: Interner Fehler (x)");
}

}  // namespace
