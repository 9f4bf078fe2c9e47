/*
 * Holds the table platform::run_time_errors against the documents that repeat it, the README's
 * section on errors and four manual pages. Each document is read into Rows of number and text, and
 * whole vectors are compared, so a missing, extra, reworded or misplaced error fails. The last
 * test checks the line that RunTimeError::report builds from a number and a detail.
 */
#include "runtime/run_time_error.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Row {
    int number;
    std::string text;
    bool operator==(const Row&) const = default;
};

// Found by GoogleTest when a comparison fails, so that the rows are printed readably instead of as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.number << " " << row.text;
}

// The cells of a table row "| a | b | c |"; none for a line that is no row.
std::vector<std::string> cells_of(const std::string& line) {
    if (!line.starts_with("| ") || !line.ends_with(" |")) {
        return {};
    }
    std::vector<std::string> cells;
    // Starts behind the opening bar and blank. In "| a | b |" the first closing bar is found at 3,
    // which gives "a"; the search goes on at 6 and ends at 7, where 7 + 2 is the line's length.
    for (std::size_t at = 2;;) {
        const std::size_t bar = line.find(" |", at);
        cells.push_back(line.substr(at, bar - at));
        if (bar + 2 == line.size()) {
            return cells;
        }
        at = bar + 3;
    }
}

// The rows "| number | text | cause |" of the README's section on errors; a row without a cause
// is kept with an empty text, so that it fails.
std::vector<Row> readme_rows() {
    std::ifstream readme(README_FILE);
    std::vector<Row> rows;
    bool in_errors = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## ")) {
            // Another "## " heading ends the section, while "### " headings leave it open.
            in_errors = line == "## Errors";
        }
        const std::vector<std::string> cells = cells_of(line);
        // The digits test drops the table's heading and its rule of dashes. An empty cell passes
        // that test and would make std::stoi throw, hence the check before it.
        if (!in_errors || cells.size() != 3 || cells[0].empty() ||
            cells[0].find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        rows.push_back({std::stoi(cells[0]), cells[2].empty() ? "" : cells[1]});
    }
    return rows;
}

TEST(RunTimeErrors, TheReadmesTableNamesEveryErrorWithItsTextInOrder) {
    std::vector<Row> expected;
    for (const platform::RunTimeErrorKind& kind : platform::run_time_errors) {
        // Only the presence of a cause is checked; its wording may differ from the README's.
        EXPECT_NE(std::string(kind.cause), "") << kind.number;
        expected.push_back({kind.number, kind.text});
    }
    EXPECT_EQ(readme_rows(), expected);
}

// A manual page's text with the groff escapes the pages use for letters beyond ASCII as UTF-8.
std::string plain_text(std::string text) {
    const std::pair<const char*, const char*> escapes[] = {
        {"\\(:a", "ä"},  {"\\[:a]", "ä"}, {"\\(:o", "ö"},  {"\\[:o]", "ö"}, {"\\(:u", "ü"},
        {"\\[:u]", "ü"}, {"\\(:A", "Ä"},  {"\\[:A]", "Ä"}, {"\\(:O", "Ö"},  {"\\[:O]", "Ö"},
        {"\\(:U", "Ü"},  {"\\[:U]", "Ü"}, {"\\(ss", "ß"},  {"\\[ss]", "ß"}, {"\\-", "-"}};
    for (const auto& [escape, letter] : escapes) {
        for (std::size_t at = text.find(escape); at != std::string::npos;
             at = text.find(escape, at)) {
            // No replacement contains a backslash, so searching again from the same place cannot
            // find the same escape twice.
            text.replace(at, std::string(escape).size(), letter);
        }
    }
    return text;
}

// The errors a manual page lists under its exit status: ".TP", ".B NUMBER", then the error's
// text before " \(em".
std::vector<Row> manual_rows(const std::string& page) {
    std::ifstream file(std::string(MAN_DIRECTORY) + "/" + page);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    std::vector<Row> rows;
    bool in_status = false;
    // Looks at three lines at a time; adding to i instead of subtracting from size() keeps a short
    // file from wrapping below zero.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].starts_with(".SH ")) {
            // The lines are still raw here, so the German heading is compared with its groff
            // escape.
            in_status = lines[i] == ".SH EXIT STATUS" || lines[i] == ".SH R\\[:U]CKGABEWERT";
        }
        const std::string& number = lines[i + 1];
        if (!in_status || lines[i] != ".TP" || !number.starts_with(".B ") || number.size() < 4 ||
            number.find_first_not_of("0123456789", 3) != std::string::npos) {
            continue;
        }
        const std::string& text = lines[i + 2];
        // A line without the dash is taken whole, because substr then gets npos as its length.
        rows.push_back(
            {std::stoi(number.substr(3)), plain_text(text.substr(0, text.find(" \\(em")))});
    }
    return rows;
}

TEST(RunTimeErrors, TheManualPagesListEveryErrorWithItsTextInOrder) {
    std::vector<Row> expected;
    for (const platform::RunTimeErrorKind& kind : platform::run_time_errors) {
        expected.push_back({kind.number, kind.text});
    }
    for (const char* page : {"VINDEL01.1", "marost01.1", "de/VINDEL01.1", "de/marost01.1"}) {
        EXPECT_EQ(manual_rows(page), expected) << page;
    }
}

TEST(RunTimeErrors, TheReportTakesItsTextFromTheTableAndAnUnlistedNumberIsAnInternalError) {
    // The detail is appended in parentheses; an empty one adds nothing, as the second case shows.
    EXPECT_EQ(platform::RunTimeError(platform::error_number::already_running, "/pool").report(),
              "Laufzeitfehler 32: Das Programm läuft in diesem Verzeichnis schon (/pool)");
    EXPECT_EQ(platform::RunTimeError(platform::error_number::write_failed, "").report(),
              "Laufzeitfehler 101: Schreibfehler (Datenträger voll oder E/A-Fehler)");
    EXPECT_EQ(platform::RunTimeError(7, "x").report(), "Laufzeitfehler 7: Interner Fehler (x)");
}

}  // namespace
