/*
 * Answers with an exit status whether a directory may be made into a new pool, and makes nothing
 * itself. The word given as directory is first held against the command names by an edit distance
 * that ignores case, then its parent directory is checked, and last the question is put on the
 * terminal. With asked_for set, the comparison and the question fall away, but the parent check
 * stays. Only 0 is a go-ahead.
 */
#include "werkzeug/new_pool.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "werkzeug/lines.h"

namespace werkzeug {

namespace {

// meant starts one above this and wants a smaller distance, so 2 still counts as a typo and 3 does
// not.
constexpr std::size_t closest_typo = 2;

// The inner cast matters because std::tolower is undefined for negative values, which a plain char
// holds for the bytes of an umlaut.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// row[j] is the distance between the first i bytes of a and the first j bytes of b. For "tipp" and
// "tpip" the swap at i = 3, j = 3 costs before[1] + 1 = 1, and the last equal letter leaves it at
// 1. Bytes are counted, so a two-byte letter can count twice.
std::size_t letters_apart(std::string_view a, std::string_view b) {
    // Three rows of the table: the one before the last, the last, and this one.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
            // A swap reaches back two rows and two columns, so before is read only from i = 2 on,
            // when it holds row i - 2.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Swapping rotates the rows without copying. The stale cells now in row are overwritten
        // before they are read, and the finished row ends up in last.
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

std::optional<std::string_view> meant(std::string_view word,
                                      std::span<const std::string_view> names) {
    if (word.empty() || word.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string_view> best;
    std::size_t best_distance = closest_typo + 1;
    for (const std::string_view name : names) {
        const std::size_t distance = letters_apart(word, name);
        // Strictly smaller, so of two names equally far away the earlier one in names wins.
        if (distance < best_distance) {
            best = name;
            best_distance = distance;
        }
    }
    return best;
}

int new_pool(std::span<const std::string_view> commands, const std::string& directory,
             bool asked_for) {
    namespace fs = std::filesystem;
    if (!asked_for) {
        if (const auto command = meant(directory, commands)) {
            std::cerr << "tippspiel: Meinten Sie \"" << *command << "\"? Ein Verzeichnis "
                      << directory << " gibt es nicht (ein neues Tippspiel darin: tippspiel --neu "
                      << directory << ")\n";
            return 2;
        }
    }
    std::error_code error;
    const fs::path path(directory);
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // The overload with an error code does not throw; a parent that cannot be examined counts as
    // missing.
    if (!fs::is_directory(parent, error)) {
        std::cerr << "tippspiel: das Verzeichnis " << parent.string() << " gibt es nicht; "
                  << directory << " wird nicht angelegt\n";
        return 1;
    }
    if (asked_for) {
        return 0;
    }
    const fs::path full = fs::weakly_canonical(fs::absolute(path, error), error);
    // Without a terminal on standard input nobody can answer, so it stops here instead of reading
    // piped data as a yes.
    if (::isatty(STDIN_FILENO) == 0) {
        std::cerr << "tippspiel: das Verzeichnis " << directory
                  << " gibt es nicht; ein neues Tippspiel darin legt tippspiel --neu " << directory
                  << " an\n";
        return 2;
    }
    // The question broken as the closing lines are, the answer typed behind it.
    std::string question =
        wrapped("Neues Tippspiel in " + full.string() + " anlegen? [j/N]\n", terminal_width());
    question.back() = ' ';
    std::cout << question << std::flush;
    std::string answer;
    // At the end of input answer stays empty, which counts as a no like anything but the four
    // spellings below.
    std::getline(std::cin, answer);
    if (answer == "j" || answer == "J" || answer == "ja" || answer == "Ja") {
        return 0;
    }
    std::cout << "Nichts angelegt.\n";
    return 1;
}

}  // namespace werkzeug
