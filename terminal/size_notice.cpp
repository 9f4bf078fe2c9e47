#include "terminal/size_notice.h"

#include <array>
#include <cstddef>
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

}  // namespace

std::vector<std::string> size_notice(int columns, int rows) {
    for (const std::string_view notice : notices) {
        std::vector<std::string> lines = wrapped(notice, columns);
        if (!lines.empty() && static_cast<int>(lines.size()) <= rows) {
            return lines;
        }
    }
    return {};
}

}  // namespace platform
