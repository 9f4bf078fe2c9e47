#include "terminal/size_notice.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace platform {

namespace {

// Longest first; each says what to do, the last only the size.
constexpr std::array<std::string_view, 3> notices = {
    "Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern.",
    "Fenster zu klein: mindestens 80 × 25",
    "80 × 25",
};

constexpr std::string_view how_to_grow =
    "Das Fenster größer ziehen oder maximieren, oder die Schrift verkleinern (oft mit Strg und "
    "Minus).";

int width_of(std::string_view text) { return static_cast<int>(utf8::character_count(text)); }

// The text broken between words into lines of at most columns; empty when a word is wider.
std::vector<std::string> wrapped(std::string_view text, int columns) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        if (width_of(word) > columns) {
            return {};
        }
        if (!line.empty() && width_of(line) + 1 + width_of(word) > columns) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
    }
    lines.push_back(line);
    return lines;
}

// The sentence's lines, then after a blank line each detail's, when all of it fits.
std::vector<std::string> with_details(std::string_view sentence,
                                      std::initializer_list<std::string_view> details, int columns,
                                      int rows) {
    std::vector<std::string> lines = wrapped(sentence, columns);
    if (lines.empty()) {
        return {};
    }
    if (details.size() != 0) {
        lines.emplace_back();
    }
    for (const std::string_view detail : details) {
        const std::vector<std::string> more = wrapped(detail, columns);
        if (more.empty()) {
            return {};
        }
        lines.insert(lines.end(), more.begin(), more.end());
    }
    if (static_cast<int>(lines.size()) > rows) {
        return {};
    }
    return lines;
}

}  // namespace

std::vector<std::string> size_notice(int columns, int rows) {
    const std::string found =
        "Das Fenster hat " + std::to_string(columns) + " × " + std::to_string(rows) + " Zeichen.";
    // The most that fits: the sentence with the size found and how to change it, the sentence
    // with the size, the sentence alone, then the shorter notices.
    for (const auto& details : {std::initializer_list<std::string_view>{found, how_to_grow},
                                std::initializer_list<std::string_view>{found}}) {
        if (std::vector<std::string> lines = with_details(notices[0], details, columns, rows);
            !lines.empty()) {
            return lines;
        }
    }
    for (const std::string_view notice : notices) {
        if (std::vector<std::string> lines = with_details(notice, {}, columns, rows);
            !lines.empty()) {
            return lines;
        }
    }
    return {};
}

}  // namespace platform
